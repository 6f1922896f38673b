# bash completion for trimora-cli
_trimora_cli() {
    local cur prev words cword
    _init_completion || return

    local commands="optimise print labels dxf cuts archive import"
    local settings="--unit --area-style --kerf --level --settings --defaults --language --help"
    local pdf="--pdf --per-page --dpi --cover --with-report --cuts"

    local command="" i
    for ((i = 1; i < cword; i++)); do
        if [[ " $commands " == *" ${words[i]} "* ]]; then
            command=${words[i]}
            break
        fi
    done

    case $prev in
        --out | --report | --bill | --pdf | --dxf | --csv)
            _filedir
            return
            ;;
        --settings)
            _filedir ini
            return
            ;;
        --per-page)
            COMPREPLY=($(compgen -W "1 2 4" -- "$cur"))
            return
            ;;
        --unit | --area-style)
            COMPREPLY=($(compgen -W "0 1 2 3 4 5" -- "$cur"))
            return
            ;;
        --level)
            COMPREPLY=($(compgen -W "0 1 2" -- "$cur"))
            return
            ;;
        --language)
            COMPREPLY=($(compgen -W "English Srpski" -- "$cur"))
            return
            ;;
        --alpha | --target | --time | --dpi | --kerf | --style | --dxf-version | --filter | \
            --sheets | --parts | --worksheet)
            [[ $command == labels && ($prev == --sheets || $prev == --parts) ]] || return
            ;;
    esac

    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "$commands --help" -- "$cur"))
        return
    fi

    if [[ $cur == -* ]]; then
        local options
        case $command in
            optimise) options="--out --report --bill --manual --alpha --target --best --time $pdf --dxf --dxf-version" ;;
            print) options="$pdf" ;;
            labels) options="--pdf --style --parts --sheets --offcuts" ;;
            dxf) options="--dxf-version" ;;
            cuts) options="--csv" ;;
            archive) options="--filter" ;;
            import) options="--sheets --parts --worksheet --out" ;;
        esac
        COMPREPLY=($(compgen -W "$options $settings" -- "$cur"))
        return
    fi

    case $command in
        archive) _filedir -d ;;
        import) _filedir '@(xlsx|ods|csv)' ;;
        *) _filedir '@(trp|xml|bdx|dxf)' ;;
    esac
} &&
    complete -F _trimora_cli trimora-cli

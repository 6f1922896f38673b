/*
 * Shared support for the command-line subcommands: parsing an argument list against a subcommand's
 * option table, checking small numbers, building the Context, reporting errors and writing
 * outputs. The Context holds the program folders, settings, language texts and band table, with
 * the command-line overrides applied. A subcommand's arguments go through ParseArguments first,
 * then Context::Create, whose Context then gives NewSession and LoadProject. CheckOutputs vets the
 * output names before any work. WriteOutputFile and WriteStandardOutput report their own failures,
 * so a caller only maps false to an exit code. Every message goes to standard error with the
 * "trimora-cli: " prefix.
 */
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "cli/cli.h"
#include "config/ini_file.h"
#include "core/length_units.h"
#include "core/program_folder.h"
#include "core/text_numbers.h"
#include "files/spreadsheet_import.h"

namespace fs = std::filesystem;

namespace trimora::cli {

// Returns a pointer into the map, so it stays valid only while this Arguments is unchanged; a flag
// gives a pointer to an empty string, an absent option null.
const std::string* Arguments::Value(std::string_view name) const {
    const auto found = options.find(name);
    return found == options.end() ? nullptr : &found->second;
}

namespace {

// How many single-character edits turn a into b (for a misspelt option).
size_t EditDistance(std::string_view a, std::string_view b) {
    // Levenshtein distance kept in one row: row[j] holds the distance from the first i characters
    // of a to the first j of b, and diagonal carries the previous row's row[j-1] before it is
    // overwritten. Example: "--ouy" against "--out" is 1, one substitution.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The option of the list that the text most likely meant, if one is close.
const OptionSpec* Nearest(std::string_view text, std::span<const OptionSpec> options) {
    const OptionSpec* nearest = nullptr;
    // Starting at 3 with a strict comparison lets only distances 0..2 qualify, and on a tie the
    // earlier option of the list is kept; nothing within two edits gives null and no suggestion.
    size_t best = 3;  // at most two edits away
    for (const OptionSpec& o : options) {
        const size_t d = EditDistance(text, o.name);
        if (d < best) {
            best = d;
            nearest = &o;
        }
    }
    return nearest;
}

// Falls back to "a value" when no option of that name has a takes text anywhere.
std::string TakesLine(std::string_view option) {
    const std::string_view takes = OptionTakes(option);
    return std::string(option) + " takes " + std::string(takes.empty() ? "a value" : takes);
}

}  // namespace

std::optional<Arguments> ParseArguments(std::span<const std::string> args,
                                        std::span<const OptionSpec> options, std::string& error) {
    Arguments parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An empty argument or one not starting with '-' is positional; a lone "-" is taken as an
        // option and, matching no name, is refused.
        if (a.empty() || a[0] != '-') {
            parsed.positional.push_back(a);
            continue;
        }
        const OptionSpec* known = nullptr;
        for (const OptionSpec& o : options)
            if (o.name == a) known = &o;
        // Only exact names match, so "--out=x" is unknown as well.
        if (known == nullptr) {
            error = "unknown option " + a;
            if (const OptionSpec* meant = Nearest(a, options))
                error += "; did you mean " + std::string(meant->name) + "?";
            return std::nullopt;
        }
        if (!known->takesValue) {
            // A flag is stored as the empty string; giving it twice just stores it again.
            parsed.options[a] = std::string();
            continue;
        }
        // An option right after one that takes a value means the value was left out.
        const auto isOption = [&](const std::string& next) {
            return std::any_of(options.begin(), options.end(),
                               [&](const OptionSpec& o) { return o.name == next; });
        };
        // Example: "--out --report r.txt" refuses --out as missing its value, while "--kerf -3"
        // keeps "-3" as the value because "-3" is no option name; the value is checked later.
        if (i + 1 >= args.size() || isOption(args[i + 1])) {
            error = TakesLine(a);
            return std::nullopt;
        }
        // A repeated option overwrites the earlier value, so the last one given wins.
        parsed.options[a] = args[++i];
    }
    return parsed;
}

std::optional<int> ParseSmallInt(const std::string& text, int low, int high) {
    // Four digits at most keeps v below 10000, so the sum cannot overflow; with no sign allowed,
    // "-1" and "+1" are refused, while leading zeros pass ("0012" is 12).
    if (text.empty() || text.size() > 4) return std::nullopt;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v < low || v > high) return std::nullopt;
    return v;
}

ExitCode UsageError(const std::string& line) {
    std::fprintf(stderr, "trimora-cli: %s\n", line.c_str());
    return ExitCode::Usage;
}

// Example: WrongValue("--per-page", "3") prints "--per-page takes 1, 2 or 4, not "3"" and returns
// ExitCode::Usage.
ExitCode WrongValue(std::string_view option, const std::string& value) {
    return UsageError(TakesLine(option) + ", not \"" + value + "\"");
}

// Settings options are searched first, then every command in Commands() order, skipping entries
// with no takes text. A name shared by several subcommands therefore gets the first non-empty text
// found, such as import's ranges text for the labels flag --sheets.
std::string_view OptionTakes(std::string_view option) {
    for (const OptionSpec& o : kSettingsOptions)
        if (o.name == option) return o.takes;
    for (const Command& command : Commands())
        for (const OptionSpec& o : command.options)
            if (o.name == option && !o.takes.empty()) return o.takes;
    return {};
}

std::optional<double> ParseBestSeconds(const std::string& text) {
    // Plain digits only: no sign, exponent, "inf" or "nan", and not so long that the number
    // means nothing.
    if (text.empty() || text.size() > 16) return std::nullopt;
    // Counting the characters first refuses what from_chars would otherwise accept, such as "1e3",
    // "inf" or "-1"; "1.2.3" fails the one-point rule.
    int digits = 0;
    int points = 0;
    for (char c : text) {
        if (c == '.')
            ++points;
        else if (c >= '0' && c <= '9')
            ++digits;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1) return std::nullopt;
    double seconds = 0;
    // The whole text must be consumed, so a partial parse is refused too.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Written as !(seconds > 0) so every non-positive result fails: "0" and "0.0" are refused,
    // "86400" is accepted and "86400.5" is not.
    if (!(seconds > 0) || seconds > 86400) return std::nullopt;
    return seconds;
}

namespace {

// /proc/self/exe names the running binary with links resolved; when reading it fails, argv0 is
// made absolute against the current directory, and the parent folder of the resulting path is
// returned.
fs::path ExecutableFolder(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) self = fs::absolute(argv0, ec);
    return self.parent_path();
}

}  // namespace

std::optional<Context> Context::Create(const Arguments& arguments, const char* argv0) {
    Context context;
    std::optional<int> unit, areaStyle, level;
    // The entries bind references to the local optionals, so the loop fills unit, areaStyle and
    // level in place.
    const struct {
        const char* option;
        int high;
        std::optional<int>& value;
    } numbers[] = {{"--unit", 5, unit}, {"--area-style", 5, areaStyle}, {"--level", 2, level}};
    // These numeric options are all validated before any file is read, so a bad --unit,
    // --area-style or --level fails at once with the usage line and nothing is loaded.
    for (const auto& n : numbers) {
        const std::string* v = arguments.Value(n.option);
        if (v == nullptr) continue;
        n.value = ParseSmallInt(*v, 0, n.high);
        if (!n.value) {
            WrongValue(n.option, *v);
            return std::nullopt;
        }
    }

    // The desktop program's settings file, another one, or none; only ever read here.
    const std::string* named = arguments.Value("--settings");
    // getenv is handed over as the environment lookup that OpenSettingsSource uses.
    const SettingsSource source = OpenSettingsSource(
        named ? std::optional<fs::path>(*named) : std::nullopt, arguments.Has("--defaults"),
        [](const char* name) { return static_cast<const char*>(std::getenv(name)); });
    // Only a file named with --settings that cannot be read stops the run; whether the path exists
    // but is no regular file only changes the message.
    if (source.choice == SettingsChoice::NamedFile && source.status != IniReadStatus::Ok) {
        std::error_code ec;
        const bool odd = fs::exists(source.file, ec) && !IsRegularFileOrLinkToOne(source.file);
        context.Fail("settings file " + source.file.string() +
                     (odd ? " is not a file (a pipe, a device or a folder) and was not read"
                          : " could not be read"));
        return std::nullopt;
    }
    // An unreadable settings file that was not named with --settings is reported, and the run goes
    // on with what LoadSettings makes of the store.
    if (source.status == IniReadStatus::Unreadable) context.Fail(DescribeSettingsSource(source));

    context.folders_ = ResolveProgramFolders(ExecutableFolder(argv0));
    const char* locale = std::getenv("LANG");
    IniFileStore store = source.store;
    const LoadedSettings loaded = LoadSettings(store, context.folders_, locale ? locale : "");
    // settings_ is a copy, so loaded.settings keeps the unit as stored, which ExpressBandTable
    // below needs as the unit to convert from.
    context.settings_ = loaded.settings;
    Settings& settings = context.settings_;
    if (unit) settings.JedMere = *unit;
    if (areaStyle) settings.AreaStyle = *areaStyle;
    // One level sets both the automatic and the manual search level.
    if (level) settings.autoparam = settings.manparam = *level;

    const std::string* chosen = arguments.Value("--language");
    // --language wins over the language the settings name. Neither language failure stops the run:
    // after a syntax error the missing texts are the built-in English ones.
    const std::string language = chosen ? *chosen : loaded.language;
    const LanguageLoadResult texts =
        LoadLanguageFile(context.folders_.program, language, context.texts_);
    if (texts.status == LanguageLoadStatus::SyntaxError)
        context.Fail(LanguageFileErrorMessage(texts) +
                     "; the texts it could not give are the built-in English ones");
    else if (texts.status != LanguageLoadStatus::Ok)
        context.Fail("language file " + language + " could not be read");

    if (const std::string* kerfText = arguments.Value("--kerf")) {
        // The kerf is read in the unit after --unit has been applied, so "--unit 1 --kerf 0.3"
        // reads 0.3 in that unit; the 0..65535 bound keeps it within the uint16_t it is stored as.
        const Tenths kerf = ParseLength(settings.JedMere, *kerfText);
        if (kerf < 0 || kerf > 65535) {
            WrongValue("--kerf", *kerfText);
            return std::nullopt;
        }
        settings.Testera = static_cast<uint16_t>(kerf);
    }
    if (const std::string* trimText = arguments.Value("--trim")) {
        // Without a comma the one length serves both: "10" sets the along-length trim and the end
        // trim to 10, "15,10" sets 15 and 10, and "10," leaves the second part empty and is
        // refused.
        const size_t comma = trimText->find(',');
        const std::string first = trimText->substr(0, comma);
        const std::string second = comma == std::string::npos ? first : trimText->substr(comma + 1);
        const Tenths alongLength = ParseLength(settings.JedMere, first);
        const Tenths ends = ParseLength(settings.JedMere, second);
        if (first.empty() || second.empty() || alongLength < 0 || ends < 0 ||
            alongLength > kMaxBoardTrim || ends > kMaxBoardTrim) {
            context.Fail("--trim " + *trimText + " is not a trim (a length of at most 100 mm)");
            return std::nullopt;
        }
        settings.TrimLength = alongLength;
        settings.TrimWidth = ends;
    }
    if (const std::string* v = arguments.Value("--stages")) {
        // "any" is stored as 0; a number must be 2, 3 or 4.
        if (*v == "any") {
            settings.MaxStages = 0;
        } else if (const std::optional<int> stages = ParseSmallInt(*v, 2, 4)) {
            settings.MaxStages = *stages;
        } else {
            context.Fail("--stages " + *v + ": give 2, 3, 4 or any");
            return std::nullopt;
        }
    }
    if (const std::string* v = arguments.Value("--first-cut")) {
        // The words map to 0 for any, 1 for length and 2 for width.
        if (*v == "any")
            settings.FirstCut = 0;
        else if (*v == "length")
            settings.FirstCut = 1;
        else if (*v == "width")
            settings.FirstCut = 2;
        else {
            context.Fail("--first-cut " + *v + ": give length, width or any");
            return std::nullopt;
        }
    }
    // Loaded after the settings so the bands can be re-expressed from the stored unit into the
    // unit now in effect.
    context.bands_ = LoadBandTypes(context.folders_.File(BandTypesFile).ReadPath()).table;
    // The band file is in the unit it records, or else in the unit of the settings as stored;
    // --unit re-expresses it like the tables.
    ExpressBandTable(context.bands_, settings.JedMere, loaded.settings.JedMere);
    return context;
}

// The lambda captures this, so a lookup, and any session holding one, is valid only while this
// Context object stays at its address.
TextLookup Context::Lookup() const {
    return [this](int n) { return texts_.LanguageText(n); };
}

void Context::Report(int number, const std::string& detail) const {
    // A missing text falls back to "error"; the number in brackets is printed either way, so
    // scripts can match on it.
    std::string line = texts_.LanguageText(number);
    if (line.empty()) line = "error";
    // In place of %1, or after the text (directly after a text that ends in a blank).
    line = MessageWithDetail(line, detail);
    std::fprintf(stderr, "trimora-cli: %s [%d]\n", line.c_str(), number);
}

void Context::Fail(const std::string& text) const {
    std::fprintf(stderr, "trimora-cli: %s\n", text.c_str());
}

ProjectSession Context::NewSession() const {
    return ProjectSession(settings_, bands_, Lookup(), folders_);
}

// Returns nullopt on success and an exit code only on failure, so a caller returns the code only
// when one is set.
std::optional<ExitCode> Context::LoadProject(ProjectSession& session,
                                             const std::string& path) const {
    const SessionLoadOutcome loaded = session.Load(path, false, LoadSource::CommandLine);
    if (loaded.file.status == LoadStatus::Loaded) {
        // The tables are loaded; the stored layouts could not be put back on their sheets.
        if (loaded.file.noticeText != 0) Report(loaded.file.noticeText, path);
        return std::nullopt;
    }
    const Refusal& refused = loaded.file.refusal;
    // A refusal carries its own text number, and any other failure uses the general cannot-open
    // text, both with the path as detail. A plain detail line follows when LoadFailureDetail gives
    // one.
    Report(refused.Refused() ? refused.text : kTextCannotOpenProject, path);
    if (const std::string detail = LoadFailureDetail(loaded.file, Lookup()); !detail.empty())
        Fail(detail);
    return ExitCode::Unreadable;
}

bool WriteStandardOutput(const Context& context, const std::string& text) {
    // Both the byte count and the flush are checked: a buffered write error only surfaces at
    // fflush, and ferror catches an error set earlier.
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) == 0 && written && !std::ferror(stdout)) return true;
    context.Fail("the standard output could not be written");
    return false;
}

namespace {

std::string LowerExtensionOf(const std::string& path) {
    // The extension keeps its dot and is lowered, so "Plan.PDF" matches ".pdf"; a name with no
    // extension gives an empty string.
    std::string ext = fs::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Whether two names reach the same file: the same file on disk (a link, a hard link, another
// spelling of the path), or, for files not written yet, the same place once links are
// followed.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    // fs::equivalent succeeds only when both files exist; for a file not yet written it sets an
    // error, and the names are then compared as paths.
    if (fs::equivalent(a, b, ec) && !ec) return true;
    const fs::path first = FollowLinks(a);
    const fs::path second = FollowLinks(b);
    // If FollowLinks gives an empty path for either name, the two are taken as different.
    if (first.empty() || second.empty()) return false;
    // weakly_canonical resolves the existing part and normalises the rest, so "out/../a.pdf" and
    // "a.pdf" compare equal.
    const fs::path one = fs::weakly_canonical(fs::absolute(first, ec), ec);
    if (ec) return false;
    const fs::path two = fs::weakly_canonical(fs::absolute(second, ec), ec);
    return !ec && one == two;
}

// Devices (/dev/null) and pipes are written into, never replaced: two outputs may share one.
bool IsDeviceOrPipe(const std::string& path) {
    std::error_code ec;
    // A folder counts as neither, so a folder name still goes through the extension check.
    return fs::exists(path, ec) && !IsRegularFileOrLinkToOne(path) && !fs::is_directory(path, ec);
}

}  // namespace

bool CheckOutputs(const Context& context, const std::string& input,
                  std::initializer_list<NamedFile> outputs) {
    // Outputs not given are dropped first, so i and j index only the given ones.
    std::vector<const NamedFile*> given;
    for (const NamedFile& output : outputs)
        if (output.path != nullptr) given.push_back(&output);
    for (size_t i = 0; i < given.size(); ++i) {
        const NamedFile& output = *given[i];
        const std::string& path = *output.path;
        const std::string name = std::string(output.option) + " " + path;
        // A device or a pipe (/dev/stdout) is written into under whatever name it has.
        const bool device = IsDeviceOrPipe(path);
        // The checks run in order: the extension, then the input, then earlier outputs. The first
        // problem is reported and ends the check.
        if (!output.extension.empty() && !device && LowerExtensionOf(path) != output.extension) {
            context.Fail(name + ": the name must end in " + std::string(output.extension));
            return false;
        }
        // Devices are checked against the input too; an empty input skips this check.
        if (!input.empty() && SameFile(path, input)) {
            context.Fail(name + ": this is the file being read; it is not written over");
            return false;
        }
        // Devices and pipes may be shared by several outputs, so they skip the comparison with
        // earlier outputs.
        if (device) continue;
        // Each output is compared only with those before it, so each pair is checked once and the
        // message names the later option.
        for (size_t j = 0; j < i; ++j) {
            if (SameFile(path, *given[j]->path)) {
                context.Fail(name + ": " + std::string(given[j]->option) + " names the same file");
                return false;
            }
        }
    }
    return true;
}

bool WriteOutputFile(const Context& context, const std::string& path, const std::string& content) {
    // ReadOnly gets the language text for a read-only file; Failed leaves the switch for the plain
    // message below.
    switch (WriteFileAtomically(path, content)) {
        case FileWriteStatus::Written:
            return true;
        case FileWriteStatus::ReadOnly:
            context.Report(kTextFileReadOnly, path);
            return false;
        case FileWriteStatus::Failed:
            break;
    }
    context.Fail(path + " could not be written");
    return false;
}

}  // namespace trimora::cli

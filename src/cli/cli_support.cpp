#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "cli/cli.h"
#include "config/ini_file.h"
#include "core/length_units.h"
#include "core/program_folder.h"
#include "files/spreadsheet_import.h"

namespace fs = std::filesystem;

namespace trimora::cli {

const std::string* Arguments::Value(std::string_view name) const {
    const auto found = options.find(name);
    return found == options.end() ? nullptr : &found->second;
}

std::optional<Arguments> ParseArguments(std::span<const std::string> args,
                                        std::span<const OptionSpec> options) {
    Arguments parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.empty() || a[0] != '-') {
            parsed.positional.push_back(a);
            continue;
        }
        const OptionSpec* known = nullptr;
        for (const OptionSpec& o : options)
            if (o.name == a) known = &o;
        if (known == nullptr) return std::nullopt;
        if (!known->takesValue) {
            parsed.options[a] = std::string();
            continue;
        }
        if (i + 1 >= args.size()) return std::nullopt;
        parsed.options[a] = args[++i];
    }
    return parsed;
}

std::optional<int> ParseSmallInt(const std::string& text, int low, int high) {
    if (text.empty() || text.size() > 3) return std::nullopt;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v < low || v > high) return std::nullopt;
    return v;
}

std::optional<double> ParseBestSeconds(const std::string& text) {
    // Plain digits only: no sign, exponent, "inf" or "nan", and not so long that the number
    // means nothing.
    if (text.empty() || text.size() > 16) return std::nullopt;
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
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (!(seconds > 0) || seconds > 86400) return std::nullopt;
    return seconds;
}

namespace {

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
    if (const std::string* v = arguments.Value("--unit"); v && !(unit = ParseSmallInt(*v, 0, 5)))
        return std::nullopt;
    if (const std::string* v = arguments.Value("--area-style");
        v && !(areaStyle = ParseSmallInt(*v, 0, 5)))
        return std::nullopt;
    if (const std::string* v = arguments.Value("--level"); v && !(level = ParseSmallInt(*v, 0, 2)))
        return std::nullopt;

    // The desktop program's settings file, another one, or none; only ever read here.
    const std::string* named = arguments.Value("--settings");
    const SettingsSource source = OpenSettingsSource(
        named ? std::optional<fs::path>(*named) : std::nullopt, arguments.Has("--defaults"),
        [](const char* name) { return static_cast<const char*>(std::getenv(name)); });
    if (source.choice == SettingsChoice::NamedFile && source.status != IniReadStatus::Ok) {
        context.Fail("settings file " + source.file.string() + " could not be read");
        return std::nullopt;
    }
    if (source.status == IniReadStatus::Unreadable) context.Fail(DescribeSettingsSource(source));

    context.programFolder_ = ResolveProgramFolder(ExecutableFolder(argv0));
    const char* locale = std::getenv("LANG");
    IniFileStore store = source.store;
    const LoadedSettings loaded = LoadSettings(store, context.programFolder_, locale ? locale : "");
    context.settings_ = loaded.settings;
    Settings& settings = context.settings_;
    if (unit) settings.JedMere = *unit;
    if (areaStyle) settings.AreaStyle = *areaStyle;
    if (level) settings.autoparam = settings.manparam = *level;

    const std::string* chosen = arguments.Value("--language");
    const std::string language = chosen ? *chosen : loaded.language;
    if (LoadLanguageFile(context.programFolder_, language, context.texts_).status !=
        LanguageLoadStatus::Ok)
        context.Fail("language file " + language + " could not be read");

    if (const std::string* kerfText = arguments.Value("--kerf")) {
        const Tenths kerf = ParseLength(settings.JedMere, *kerfText);
        if (kerf < 0 || kerf > 65535) {
            context.Fail("--kerf " + *kerfText + " is not a length");
            return std::nullopt;
        }
        settings.Testera = static_cast<uint16_t>(kerf);
    }
    context.bands_ = LoadBandTypes(BandTypesFile(context.programFolder_)).table;
    return context;
}

TextLookup Context::Lookup() const {
    return [this](int n) { return texts_.LanguageText(n); };
}

void Context::Report(int number, const std::string& detail) const {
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
    return ProjectSession(settings_, bands_, Lookup(), programFolder_);
}

std::optional<ExitCode> Context::LoadProject(ProjectSession& session,
                                             const std::string& path) const {
    const SessionLoadOutcome loaded = session.Load(path, false, LoadSource::CommandLine);
    if (loaded.file.status == LoadStatus::Loaded) {
        // The tables are loaded; the stored layouts could not be put back on their sheets.
        if (loaded.file.noticeText != 0) Report(loaded.file.noticeText, path);
        return std::nullopt;
    }
    Report(loaded.file.messageText != 0 ? loaded.file.messageText : kTextCannotOpenFile, path);
    if (const std::string detail = LoadFailureDetail(loaded.file, Lookup()); !detail.empty())
        Fail(detail);
    return ExitCode::Unreadable;
}

bool WriteOutputFile(const Context& context, const std::string& path, const std::string& content) {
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

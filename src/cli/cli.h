// trimora-cli: the subcommands share one option style ("--name VALUE" or a flag "--name"),
// one set of settings options, one way to report errors and one list of exit codes. A new
// subcommand is a Command in commands.cpp with its options and a Run function that drives a
// ProjectSession.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/pdf_output.h"
#include "config/band_table.h"
#include "config/language.h"
#include "config/settings.h"
#include "core/atomic_file.h"
#include "session/project_session.h"

namespace trimora::cli {

enum class ExitCode : int {
    Ok = 0,
    NotAllPlaced = 1,  // the result was written, but some pieces fit on no sheet
    Usage = 2,
    Unreadable = 3,  // the project file could not be read
    Refused = 4,     // the tables cannot be run (empty table, bad quantity)
    WriteFailed = 5,
    BillIncomplete = 6,  // the bill met a value it could not read; written as far as read
    NoLayouts = 7,       // the project holds no layouts to draw
};

// One option of a subcommand.
struct OptionSpec {
    std::string_view name;  // with its dashes: "--out"
    bool takesValue = true;
    // What the value may be, as the one line about a wrong value says it: "1, 2 or 4".
    std::string_view takes = {};
};

struct Arguments {
    std::vector<std::string> positional;
    // Options given, by name; a flag holds the empty text.
    std::map<std::string, std::string, std::less<>> options;

    bool Has(std::string_view name) const { return options.find(name) != options.end(); }
    const std::string* Value(std::string_view name) const;
};

// Parses the arguments after the subcommand's name. Unknown options and options without
// their value are refused with one line in `error` that names the option.
std::optional<Arguments> ParseArguments(std::span<const std::string> args,
                                        std::span<const OptionSpec> options, std::string& error);

// Options every subcommand that reads a project takes: they override the program settings.
inline constexpr OptionSpec kSettingsOptions[] = {
    {"--unit", true, "a length unit 0..5 (0 mm, 1 cm, 2 m, 3 in, 4 fractional in, 5 ft-in)"},
    {"--area-style", true, "an area style 0..5 (0 mm2, 1 cm2, 2 m2, 3 in2, 4 ft2, 5 yd2)"},
    {"--kerf", true, "a length in the unit, such as 4 or 3.2"},
    {"--level", true, "0, 1 or 2"},
    {"--language", true, "the name of a language file, such as English"},
    {"--settings", true, "the name of a settings file"},
    {"--defaults", false},
};
inline constexpr char kSettingsUsage[] =
    "  --unit N           length unit 0..5 (mm, cm, m, in, fractional in, ft-in);\n"
    "                     the tables are re-expressed in it\n"
    "  --area-style N     area style 0..5 (mm2, cm2, m2, in2, ft2, yd2)\n"
    "  --kerf LENGTH      saw kerf, a length in the unit\n"
    "  --level N          optimisation level 0..2 (automatic: 100, 200, 300 candidates;\n"
    "                     manual: 20000, 30000, 40000 combinations per generation)\n"
    "  --language NAME    language file of the texts (default: the desktop program's\n"
    "                     language, else from the system locale)\n"
    "  --settings FILE    read the settings from FILE instead of the desktop program's\n"
    "                     settings file\n"
    "  --defaults         use the program's default settings, reading no settings file\n"
    "\n"
    "Settings (kerf, unit, area style, prices, levels, language, company texts) come from the\n"
    "desktop program's settings file unless --settings or --defaults says otherwise; the\n"
    "options above override single values. The file is only read, never written.\n";

// What every subcommand works with: the program folder, its settings with the settings
// options applied, the language texts and the band table.
class Context {
public:
    // Reads the program folder and the settings (the desktop program's file, the one
    // --settings names, or none with --defaults); nullopt when a settings option has a wrong
    // value or the file --settings names cannot be read.
    static std::optional<Context> Create(const Arguments& arguments, const char* argv0);

    const std::filesystem::path& ProgramFolder() const { return folders_.program; }
    // The program folder with the user's copies of the files the desktop program changes:
    // every file is read from the user's copy when there is one, and never written.
    const ProgramFolders& Folders() const { return folders_; }
    const Settings& settings() const { return settings_; }
    const LanguageTable& Texts() const { return texts_; }
    const BandTable& Bands() const { return bands_; }
    TextLookup Lookup() const;

    // A message in the chosen language on the standard error stream, with its number for
    // scripts that match on it.
    void Report(int number, const std::string& detail = {}) const;
    // A message that is no language text.
    void Fail(const std::string& text) const;

    // A session over this context's settings; it must not outlive the context.
    ProjectSession NewSession() const;
    // Loads a project file into the session; on failure reports it and returns the code.
    std::optional<ExitCode> LoadProject(ProjectSession& session, const std::string& path) const;

private:
    ProgramFolders folders_;
    Settings settings_;
    LanguageTable texts_;
    BandTable bands_;
};

// Writes an output file through the safe file replacement; a failure is reported (a read-only
// file with its own text) and returns false.
bool WriteOutputFile(const Context& context, const std::string& path, const std::string& content);

// Writes text to the standard output and makes sure it got there; a failed write (a full
// disk behind a redirection, a device that takes nothing) is reported and returns false.
bool WriteStandardOutput(const Context& context, const std::string& text);

// The files a command reads and writes, checked before any work: an output must not be the
// project read nor another output of the same command (also not through a link), and an
// output option with an extension of its own must end in it (a device or a pipe such as
// /dev/stdout is taken under any name). Reports the first problem.
struct NamedFile {
    std::string_view option;     // "--pdf", or a name for a positional argument
    const std::string* path;     // null when not given
    std::string_view extension;  // ".pdf", or empty when any name will do
};
bool CheckOutputs(const Context& context, const std::string& input,
                  std::initializer_list<NamedFile> outputs);

// A whole number between low and high, written with at most four digits.
std::optional<int> ParseSmallInt(const std::string& text, int low, int high);

// A command line that cannot be run: one line on the standard error stream that says what is
// wrong; the program then points at the command's help. Returns ExitCode::Usage.
ExitCode UsageError(const std::string& line);
// The line for an option whose value cannot be used: "--per-page takes 1, 2 or 4, not "3"".
ExitCode WrongValue(std::string_view option, const std::string& value);
// What an option of any subcommand takes, as WrongValue says it ("1, 2 or 4").
std::string_view OptionTakes(std::string_view option);

// The --time of a best-yield run: a plain decimal number of seconds (digits with at most one
// full stop), greater than 0 and at most a day.
std::optional<double> ParseBestSeconds(const std::string& text);

struct Command {
    std::string_view name;
    // The arguments that are no options, as the synopsis names them: "PROJECT FILE".
    std::string_view operands;
    std::string_view usage;  // the synopsis and the subcommand's own options
    std::span<const OptionSpec> options;
    // The subcommand's own options; the settings options are parsed for every subcommand.
    ExitCode (*run)(const Context& context, const Arguments& arguments);
};

// Every subcommand, in the order of the usage text.
std::span<const Command> Commands();

ExitCode RunOptimise(const Context& context, const Arguments& arguments);
ExitCode RunArchive(const Context& context, const Arguments& arguments);
ExitCode RunPrint(const Context& context, const Arguments& arguments);
ExitCode RunImport(const Context& context, const Arguments& arguments);
ExitCode RunLabels(const Context& context, const Arguments& arguments);
ExitCode RunStore(const Context& context, const Arguments& arguments);

// The PDF options of optimise and print: unset without --pdf; wrong is set when an option
// has a wrong value or comes without --pdf.
std::optional<LayoutsPdfRequest> PdfRequestOf(const Arguments& arguments, bool& wrong);
// The session's last run as a PDF file.
ExitCode WritePdf(const Context& context, const ProjectSession& session,
                  const LayoutsPdfRequest& request);

ExitCode RunDxf(const Context& context, const Arguments& arguments);
ExitCode RunCuts(const Context& context, const Arguments& arguments);

// Writes the session's layouts as a DXF drawing in the named version (empty: the one chosen
// last in the DXF settings); reports a failure and returns its code.
ExitCode WriteDxf(const Context& context, const ProjectSession& session, const std::string& file,
                  const std::string& version);

}  // namespace trimora::cli

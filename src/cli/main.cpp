// trimora-cli: the program's jobs without a window. main only picks the subcommand, parses
// its options and hands over; the subcommands drive a ProjectSession.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "config/ini_file.h"
#include "core/atomic_file.h"

using namespace trimora;
using namespace trimora::cli;

namespace {

constexpr char kExitCodes[] =
    "\n"
    "exit codes: 0 done, 1 not every piece placed, 2 usage, 3 project or workbook\n"
    "            unreadable, 4 run or import refused, 5 output not written,\n"
    "            6 bill incomplete, 7 no layouts in the project\n";

constexpr char kFiles[] =
    "\n"
    "files: the shipped Config, Lang and Projects folders lie beside the program or in\n"
    "       ../share/trimora; the band table, label and DXF settings that the desktop\n"
    "       program changed are read from the user's copies in $XDG_DATA_HOME/Trimora\n"
    "       (~/.local/share/Trimora). TRIMORA_HOME names one folder for both.\n";

void PrintUsage(FILE* stream) {
    std::fputs("usage: trimora-cli COMMAND ARGUMENTS [options]\n", stream);
    for (const Command& command : Commands()) {
        std::fputs("\n", stream);
        std::fwrite(command.usage.data(), 1, command.usage.size(), stream);
    }
    std::fputs("\nsettings options (every command):\n", stream);
    std::fputs(kSettingsUsage, stream);
    std::fputs(kFiles, stream);
    std::fputs(kExitCodes, stream);
}

const Command* FindCommand(std::string_view name) {
    for (const Command& c : Commands())
        if (c.name == name) return &c;
    return nullptr;
}

// One command's part of the usage, with a pointer to what every command shares.
void PrintCommandUsage(const Command& command, FILE* stream) {
    std::fwrite(command.usage.data(), 1, command.usage.size(), stream);
    std::fputs(
        "\nThe settings options (--unit, --area-style, --kerf, --level, --language, --settings,\n"
        "--defaults) and the exit codes: trimora-cli --help\n",
        stream);
}

// --help anywhere on the line shows the usage (only the command's part after a command name)
// and which settings file a run would read, as --settings and --defaults on the same line
// choose it.
std::optional<int> Help(const std::vector<std::string>& args) {
    bool help = false;
    bool defaults = false;
    std::optional<std::filesystem::path> named;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") help = true;
        if (args[i] == "--defaults") defaults = true;
        if (args[i] == "--settings" && i + 1 < args.size()) named = args[++i];
    }
    if (!help) return std::nullopt;
    if (const Command* command = args.empty() ? nullptr : FindCommand(args[0]))
        PrintCommandUsage(*command, stdout);
    else
        PrintUsage(stdout);
    const SettingsSource source = OpenSettingsSource(named, defaults, [](const char* name) {
        return static_cast<const char*>(std::getenv(name));
    });
    std::printf("\n%s\n", DescribeSettingsSource(source).c_str());
    return static_cast<int>(ExitCode::Ok);
}

// After the line that said what is wrong: where to read more.
int Exit(ExitCode code, const Command* command) {
    if (code == ExitCode::Usage) {
        const std::string help = command == nullptr
                                     ? "trimora-cli --help"
                                     : "trimora-cli " + std::string(command->name) + " --help";
        std::fprintf(stderr, "see \"%s\" for the usage\n", help.c_str());
    }
    return static_cast<int>(code);
}

size_t WordCount(std::string_view text) {
    size_t words = 0;
    bool inWord = false;
    for (char c : text) {
        if (c != ' ' && !inWord) ++words;
        inWord = c != ' ';
    }
    return words;
}

// The arguments that are no options: exactly as many as the synopsis names, or, when its
// last word ends in "...", at least those before it (the command checks the rest).
std::optional<ExitCode> CheckOperands(const Command& command, const Arguments& arguments) {
    const size_t wanted = WordCount(command.operands);
    const auto& given = arguments.positional;
    if (command.operands.ends_with("...") && given.size() + 1 >= wanted) return std::nullopt;
    if (given.size() == wanted) return std::nullopt;
    const std::string name(command.name);
    const std::string operands(command.operands);
    if (given.size() < wanted) return UsageError(name + " needs " + operands);
    return UsageError(name + " takes " + operands + "; \"" + given[wanted] + "\" is one too many");
}

}  // namespace

int main(int argc, char* argv[]) {
    // A write beyond the file-size limit fails and cleans up instead of killing the program.
    trimora::IgnoreFileSizeSignal();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (const std::optional<int> help = Help(args)) return *help;
    if (args.empty()) {
        PrintUsage(stderr);
        return static_cast<int>(ExitCode::Usage);
    }
    const Command* command = FindCommand(args[0]);
    if (command == nullptr) {
        std::string names;
        for (const Command& c : Commands())
            names += (names.empty() ? "" : ", ") + std::string(c.name);
        UsageError("unknown command \"" + args[0] + "\"; the commands are " + names);
        return Exit(ExitCode::Usage, nullptr);
    }

    std::vector<OptionSpec> options(std::begin(kSettingsOptions), std::end(kSettingsOptions));
    options.insert(options.end(), command->options.begin(), command->options.end());
    std::string error;
    const std::optional<Arguments> arguments =
        ParseArguments(std::span(args).subspan(1), options, error);
    if (!arguments) return Exit(UsageError(error), command);
    if (const std::optional<ExitCode> wrong = CheckOperands(*command, *arguments))
        return Exit(*wrong, command);

    // A settings option with a wrong value: Create said which.
    const std::optional<Context> context = Context::Create(*arguments, argv[0]);
    if (!context) return Exit(ExitCode::Usage, command);
    return Exit(command->run(*context, *arguments), command);
}

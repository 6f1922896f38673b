// trimora-cli: the program's jobs without a window. main only picks the subcommand, parses
// its options and hands over; the subcommands drive a ProjectSession.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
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

// --help anywhere on the line shows the usage and which settings file a run would read, as
// --settings and --defaults on the same line choose it.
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
    PrintUsage(stdout);
    const SettingsSource source = OpenSettingsSource(named, defaults, [](const char* name) {
        return static_cast<const char*>(std::getenv(name));
    });
    std::printf("\n%s\n", DescribeSettingsSource(source).c_str());
    return static_cast<int>(ExitCode::Ok);
}

int Exit(ExitCode code) {
    if (code == ExitCode::Usage) PrintUsage(stderr);
    return static_cast<int>(code);
}

}  // namespace

int main(int argc, char* argv[]) {
    // A write beyond the file-size limit fails and cleans up instead of killing the program.
    trimora::IgnoreFileSizeSignal();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (const std::optional<int> help = Help(args)) return *help;
    if (args.empty()) return Exit(ExitCode::Usage);
    const Command* command = nullptr;
    for (const Command& c : Commands())
        if (c.name == args[0]) command = &c;
    if (command == nullptr) return Exit(ExitCode::Usage);

    std::vector<OptionSpec> options(std::begin(kSettingsOptions), std::end(kSettingsOptions));
    options.insert(options.end(), command->options.begin(), command->options.end());
    const std::optional<Arguments> arguments = ParseArguments(std::span(args).subspan(1), options);
    if (!arguments) return Exit(ExitCode::Usage);

    // A settings option with a wrong value: the usage follows what Create said about it.
    const std::optional<Context> context = Context::Create(*arguments, argv[0]);
    if (!context) return Exit(ExitCode::Usage);
    return Exit(command->run(*context, *arguments));
}

// trimora-cli: the program's jobs without a window. main only picks the subcommand, parses
// its options and hands over; the subcommands drive a ProjectSession.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli.h"

using namespace trimora::cli;

namespace {

constexpr char kExitCodes[] =
    "\n"
    "exit codes: 0 done, 1 not every piece placed, 2 usage, 3 project or workbook\n"
    "            unreadable, 4 run or import refused, 5 output not written, 6 bill incomplete\n";

void PrintUsage(FILE* stream) {
    std::fputs("usage: trimora-cli COMMAND ARGUMENTS [options]\n", stream);
    for (const Command& command : Commands()) {
        std::fputs("\n", stream);
        std::fwrite(command.usage.data(), 1, command.usage.size(), stream);
    }
    std::fputs("\nsettings options (every command):\n", stream);
    std::fputs(kSettingsUsage, stream);
    std::fputs(kExitCodes, stream);
}

int Exit(ExitCode code) {
    if (code == ExitCode::Usage) PrintUsage(stderr);
    return static_cast<int>(code);
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        PrintUsage(stdout);
        return static_cast<int>(ExitCode::Ok);
    }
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

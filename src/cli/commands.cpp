// The subcommands of trimora-cli with their options and usage lines.
#include "cli/cli.h"

namespace trimora::cli {

namespace {

constexpr OptionSpec kOptimiseOptions[] = {
    {"--out"}, {"--report"}, {"--bill"}, {"--manual", false}, {"--alpha"}, {"--target"},
};

constexpr char kOptimiseUsage[] =
    "trimora-cli optimise PROJECT [options]\n"
    "\n"
    "Reads PROJECT (.trp or .xml), computes the cutting layouts and writes the results.\n"
    "\n"
    "options:\n"
    "  --out FILE         write the project with its layouts (.trp or .xml)\n"
    "  --report FILE      write the report as text (default: standard output)\n"
    "  --bill FILE        write the bill as text\n"
    "  --manual           lay out sheet by sheet with the manual search, taking the best\n"
    "                     combination of every sheet\n"
    "  --alpha A          manual search: starting waste tolerance (default 0.001)\n"
    "  --target T         manual search: target yield in whole percent (default 92)\n";

constexpr Command kCommands[] = {
    {"optimise", kOptimiseUsage, kOptimiseOptions, &RunOptimise},
};

}  // namespace

std::span<const Command> Commands() {
    return kCommands;
}

}  // namespace trimora::cli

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
    "Reads PROJECT (.trp or .xml, or an older .trp or .bdx file), computes the cutting\n"
    "layouts and writes the results; --out turns an older file into a project document.\n"
    "\n"
    "options:\n"
    "  --out FILE         write the project with its layouts (.trp or .xml)\n"
    "  --report FILE      write the report as text (default: standard output)\n"
    "  --bill FILE        write the bill as text\n"
    "  --manual           lay out sheet by sheet with the manual search, taking the best\n"
    "                     combination of every sheet\n"
    "  --alpha A          manual search: starting waste tolerance (default 0.001)\n"
    "  --target T         manual search: target yield in whole percent (default 92)\n";

constexpr OptionSpec kArchiveOptions[] = {
    {"--filter"},
};

constexpr char kArchiveUsage[] =
    "trimora-cli archive FOLDER [options]\n"
    "\n"
    "Lists the project files of FOLDER (.trp and .bdx, sorted by name) with the area of their\n"
    "stock sheets, the sheet price and the amount, separated by tabs, and the grand total on\n"
    "the last line. A file that cannot be read names the reason in place of its area.\n"
    "\n"
    "options:\n"
    "  --filter TEXT      only files whose names contain TEXT (\"*\" and \"?\" are wildcards)\n";

constexpr Command kCommands[] = {
    {"optimise", kOptimiseUsage, kOptimiseOptions, &RunOptimise},
    {"archive", kArchiveUsage, kArchiveOptions, &RunArchive},
};

}  // namespace

std::span<const Command> Commands() {
    return kCommands;
}

}  // namespace trimora::cli

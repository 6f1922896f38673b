// The subcommands of trimora-cli with their options and usage lines.
#include "cli/cli.h"

namespace trimora::cli {

namespace {

constexpr OptionSpec kOptimiseOptions[] = {
    {"--out"},
    {"--report"},
    {"--bill"},
    {"--manual", false},
    {"--alpha"},
    {"--target"},
    {"--pdf"},
    {"--per-page"},
    {"--dpi"},
    {"--cover", false},
    {"--with-report", false},
    {"--dxf"},
    {"--dxf-version"},
};

constexpr OptionSpec kPrintOptions[] = {
    {"--pdf"}, {"--per-page"}, {"--dpi"}, {"--cover", false}, {"--with-report", false},
};

#define TRIMORA_PDF_USAGE                                                              \
    "  --pdf FILE         write the cover, report and diagrams as one PDF file (A4)\n" \
    "  --per-page N       layouts per page: 1, 2 or 4 (default 1)\n"                   \
    "  --cover            begin with the cover page of the project details\n"          \
    "  --with-report      put the report before the diagrams\n"                        \
    "  --dpi N            resolution of the PDF pages, 72..1200 (default 300)\n"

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
    "  --target T         manual search: target yield in whole percent (default "
    "92)\n" TRIMORA_PDF_USAGE
    "  --dxf FILE         write the layouts as a DXF drawing\n"
    "  --dxf-version NAME DXF version of the DXF settings, e.g. \"AutoCAD R14\"\n"
    "                     (default: the one chosen last in the export dialog)\n";

constexpr char kPrintUsage[] =
    "trimora-cli print PROJECT --pdf FILE [options]\n"
    "\n"
    "Writes the layouts that PROJECT holds as a PDF file, without a new run.\n"
    "\n"
    "options:\n" TRIMORA_PDF_USAGE;

#undef TRIMORA_PDF_USAGE

constexpr OptionSpec kDxfOptions[] = {{"--dxf-version"}};

constexpr char kDxfUsage[] =
    "trimora-cli dxf PROJECT FILE [options]\n"
    "\n"
    "Writes the layouts that PROJECT holds as the DXF drawing FILE.\n"
    "\n"
    "options:\n"
    "  --dxf-version NAME DXF version of the DXF settings, e.g. \"AutoCAD R14\"\n"
    "                     (default: the one chosen last in the export dialog)\n";

constexpr Command kCommands[] = {
    {"optimise", kOptimiseUsage, kOptimiseOptions, &RunOptimise},
    {"print", kPrintUsage, kPrintOptions, &RunPrint},
    {"dxf", kDxfUsage, kDxfOptions, &RunDxf},
};

}  // namespace

std::span<const Command> Commands() {
    return kCommands;
}

}  // namespace trimora::cli

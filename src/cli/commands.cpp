// The subcommands of trimora-cli with their options and usage lines.
#include "cli/cli.h"

namespace trimora::cli {

namespace {

// Shared takes texts keep the wrong-value line identical for every subcommand with that option;
// OptionTakes returns the first non-empty text it meets in command order, so options sharing a
// name should share a text.
constexpr char kTakesFile[] = "a file name";
// The --per-page values, shared by optimise and print.
constexpr char kTakesPerPage[] = "1, 2 or 4";
constexpr char kTakesDpi[] = "a whole number 72..1200";
// The quoted name is only an example; which names are accepted comes from the DXF settings.
constexpr char kTakesDxfVersion[] = "a DXF version of the DXF settings, such as \"AutoCAD R14\"";

// The options of optimise; ParseArguments refuses any option missing here, whatever the usage text
// says. --trim, --stages and --first-cut are read by Context::Create from the parsed arguments, so
// they can take effect only for a subcommand whose table holds them, here only optimise.
constexpr OptionSpec kOptimiseOptions[] = {
    {"--out", true, "a file name ending in .trp or .xml"},
    {"--report", true, kTakesFile},
    {"--bill", true, kTakesFile},
    {"--manual", false},
    {"--alpha", true, "a decimal number of 0 or more, such as 0.01"},
    {"--target", true, "a whole percent 0..100, such as 92"},
    {"--best", false},
    {"--time", true, "a number of seconds above 0 and up to 86400, such as 30 or 0.5"},
    {"--trim", true, "one or two lengths in the unit, such as 10 or 15,10"},
    {"--stages", true, "2, 3, 4 or any"},
    {"--first-cut", true, "length, width or any"},
    {"--material", true, "a material of the project's sheet or part rows"},
    {"--pdf", true, kTakesFile},
    {"--per-page", true, kTakesPerPage},
    {"--dpi", true, kTakesDpi},
    {"--cover", false},
    {"--with-report", false},
    {"--cuts", false},
    {"--dxf", true, kTakesFile},
    {"--dxf-version", true, kTakesDxfVersion},
};

// The PDF options of print, with the same names and takes texts as in optimise, so PdfRequestOf
// reads them alike for both subcommands.
constexpr OptionSpec kPrintOptions[] = {
    {"--pdf", true, kTakesFile}, {"--per-page", true, kTakesPerPage},
    {"--dpi", true, kTakesDpi},  {"--cover", false},
    {"--with-report", false},    {"--cuts", false},
};

// A string literal joined by adjacent-literal concatenation into both usage texts, so the PDF help
// of optimise and print stays identical; it is undefined right after its last use.
#define TRIMORA_PDF_USAGE                                                                \
    "  --pdf FILE         write the cover, report and diagrams as one PDF file (A4)\n"   \
    "  --per-page N       layouts per page: 1, 2 or 4 (default 1)\n"                     \
    "  --cover            begin with the cover page of the project details\n"            \
    "  --with-report      put the report before the diagrams\n"                          \
    "  --cuts             number the saw cuts on the diagrams and add a cut list page\n" \
    "                     after each page of diagrams\n"                                 \
    "  --dpi N            resolution of the PDF pages, 72..1200 (default 300)\n"

// The help of optimise, printed as one string; its option lines should follow kOptimiseOptions,
// since the table, not this text, decides what is accepted.
constexpr char kOptimiseUsage[] =
    "trimora-cli optimise PROJECT [options]\n"
    "\n"
    "Reads PROJECT (.trp or .xml, or an older .trp or .bdx file), computes the cutting\n"
    "layouts and writes the results; --out turns an older file into a project document.\n"
    "The parts of a material go only onto sheets of the same material (letter case and\n"
    "surrounding spaces aside; parts without a material only onto sheets without one): each\n"
    "material is laid out in turn and the results are joined, sheets numbered on.\n"
    "\n"
    "options:\n"
    "  --out FILE         write the project with its layouts (.trp or .xml)\n"
    "  --report FILE      write the report as text (default: standard output)\n"
    "  --bill FILE        write the bill as text\n"
    "  --manual           lay out sheet by sheet with the manual search; without --alpha\n"
    "                     each sheet is searched at alpha 0.001, then again with alpha\n"
    "                     raised by 0.01 while its best layout stays below the target\n"
    "                     yield and raising still improves it; the best layout is taken\n"
    "  --alpha A          manual search: one search per sheet at waste tolerance A, its\n"
    "                     best combination taken, alpha not raised\n"
    "  --target T         manual search: target yield in whole percent (default "
    "92)\n"
    "  --best             search for the layouts that use the least sheet material, for a\n"
    "                     time budget; every sheet is cut with through cuts\n"
    "  --time SECONDS     best-yield search: the budget, a number of seconds up to 86400\n"
    "                     such as 30 or 0.5 (default: BestTime of the settings, "
    "10);\n"
    "                     manual search: a bound on the searching, after which every\n"
    "                     remaining sheet gets one short search (a long manual run\n"
    "                     prints its progress on standard error)\n"
    "  --trim LENGTH[,WIDTH]  board trim of full boards, lengths in the unit: the strip\n"
    "                     taken off each edge along the length and (default: the same)\n"
    "                     off each end; sheet rows marked as offcuts are not trimmed\n"
    "  --stages N         most cut stages of a sheet: 2, 3, 4 or any\n"
    "  --first-cut WAY    the first cuts run along the length, across it (width) or\n"
    "                     either way: length, width or any\n"
    "  --material M       lay out only material M: the sheet and part rows of other\n"
    "                     materials are left out (also of the project --out writes); a\n"
    "                     material no row has is refused (exit code 2)\n" TRIMORA_PDF_USAGE
    "  --dxf FILE         write the layouts as a DXF drawing\n"
    "  --dxf-version NAME DXF version of the DXF settings, e.g. \"AutoCAD R14\"\n"
    "                     (default: the one chosen last in the export dialog)\n";

// ParseArguments has no notion of a required option, so an absent --pdf passes parsing even though
// the synopsis shows it as required.
constexpr char kPrintUsage[] =
    "trimora-cli print PROJECT --pdf FILE [options]\n"
    "\n"
    "Writes the layouts that PROJECT holds as a PDF file, without a new run.\n"
    "\n"
    "options:\n" TRIMORA_PDF_USAGE;

#undef TRIMORA_PDF_USAGE

// Here --sheets is a flag, unlike import's --sheets that takes ranges; each subcommand parses with
// its own table, so one name can be a flag in one and take a value in another.
constexpr OptionSpec kLabelsOptions[] = {
    {"--pdf", true, kTakesFile}, {"--style", true, "the name of a label style"},
    {"--parts", false},          {"--sheets", false},
    {"--offcuts", false},
};

// The label style and the classes printed come from the label settings file named here, which is
// only read.
constexpr char kLabelsUsage[] =
    "trimora-cli labels PROJECT --pdf FILE [options]\n"
    "\n"
    "Writes the labels of PROJECT as a PDF file, laid out by a label style of the label\n"
    "settings file Config/trmxlabels.xml (the user's copy when there is one; only read).\n"
    "Without a class option the classes switched on in that file are printed.\n"
    "\n"
    "options:\n"
    "  --pdf FILE         the PDF file to write (A4, or US Letter for a Letter style)\n"
    "  --style NAME       the label style of that name (default: the one chosen last)\n"
    "  --parts            a label for every piece of every part\n"
    "  --sheets           a label for every used sheet (needs a project with layouts)\n"
    "  --offcuts          a label for every good offcut (needs a project with layouts)\n";

// dxf takes its output file as the second positional argument, so the DXF version is its only
// option.
constexpr OptionSpec kDxfOptions[] = {{"--dxf-version", true, kTakesDxfVersion}};

constexpr char kDxfUsage[] =
    "trimora-cli dxf PROJECT FILE [options]\n"
    "\n"
    "Writes the layouts that PROJECT holds as the DXF drawing FILE.\n"
    "\n"
    "options:\n"
    "  --dxf-version NAME DXF version of the DXF settings, e.g. \"AutoCAD R14\"\n"
    "                     (default: the one chosen last in the export dialog)\n";

// cuts writes plain text on the standard output unless --csv names a file.
constexpr OptionSpec kCutsOptions[] = {{"--csv", true, kTakesFile}};

constexpr char kCutsUsage[] =
    "trimora-cli cuts PROJECT [options]\n"
    "\n"
    "Lists the saw cuts of every layout that PROJECT holds, numbered in the order they are\n"
    "made: number, stage (1 for the cuts through the whole sheet), direction, position (from\n"
    "the edge of the board being cut to the blade), length and the pieces each cut frees.\n"
    "\n"
    "options:\n"
    "  --csv FILE         write the list as CSV instead of text on the standard output\n";

// RunArchive hands the value to ListArchive as given, and an empty string when --filter is absent.
constexpr OptionSpec kArchiveOptions[] = {
    {"--filter", true, "a part of the file names, with * and ? as wildcards"},
};

// The format described here is what RunArchive writes: four tab-separated fields per file, then a
// last line of "Total:", a tab and the grand total.
constexpr char kArchiveUsage[] =
    "trimora-cli archive FOLDER [options]\n"
    "\n"
    "Lists the project files of FOLDER (.trp and .bdx, sorted by name) with the area of their\n"
    "stock sheets, the sheet price and the amount, separated by tabs, and the grand total on\n"
    "the last line. Rows with a board price of their own add their boards to the amount, and\n"
    "the price then shows what the amount comes to per area unit. A file that cannot be read\n"
    "names the reason in place of its area.\n"
    "\n"
    "options:\n"
    "  --filter TEXT      only files whose names contain TEXT (\"*\" and \"?\" are wildcards)\n";

// One takes text serves both --sheets and --parts of import.
constexpr char kTakesRanges[] =
    "up to five cell ranges, such as A2:A40,B2:B40,C2:C40,D2:D40,E2:E40";

// --out here has the same takes text as optimise's --out, so the wrong-value line reads the same
// whichever entry OptionTakes meets first.
constexpr OptionSpec kImportOptions[] = {
    {"--sheets", true, kTakesRanges},
    {"--parts", true, kTakesRanges},
    {"--worksheet", true, "the name of a worksheet"},
    {"--sheets-worksheet", true, "the name of a worksheet"},
    {"--parts-worksheet", true, "the name of a worksheet"},
    {"--out", true, "a file name ending in .trp or .xml"},
};

// The fifth range is optional and must cover the same rows as the first; header rows and blank
// rows at the end of a range are handled as this text says.
constexpr char kImportUsage[] =
    "trimora-cli import WORKBOOK --sheets RANGES --parts RANGES [--worksheet NAME] --out PROJECT\n"
    "\n"
    "Fills a new project from a spreadsheet workbook (.xlsx, .ods or .csv) and writes it\n"
    "(.trp or .xml), ready for optimise. RANGES are up to five comma-separated cell ranges,\n"
    "one per table column (sheets: length, width, quantity, description; parts: length,\n"
    "width, quantity, initials), such as A2:A40,B2:B40,C2:C40,D2:D40. The optional fifth\n"
    "range holds the material of each row (\"Melamine white 18\", at most 40 characters; an\n"
    "empty cell: any board) and must cover the same rows as the first, such as\n"
    "A2:A40,B2:B40,C2:C40,D2:D40,E2:E40. Lengths are plain numbers in the unit; decimal\n"
    "commas are read as points. When the first row of the ranges holds column headers\n"
    "(Length, Width, Qty, Name, Material, in English or Serbian), the columns are taken by\n"
    "them and that row is left out. Blank rows at the end of a range are ignored.\n"
    "\n"
    "options:\n"
    "  --sheets RANGES    ranges of the sheet table\n"
    "  --parts RANGES     ranges of the part table\n"
    "  --worksheet NAME   the worksheet to read (default: the first)\n"
    "  --sheets-worksheet NAME, --parts-worksheet NAME\n"
    "                     the worksheet of one table's ranges (default: --worksheet)\n"
    "  --out FILE         the project to write\n";

// Entries with only a name take a value and have no takes text of their own, so their wrong-value
// line borrows the first text of that name from another command. --material and --out get
// optimise's texts, while --min-length, --min-width, --quantity and --project fall back to "a
// value"; --all is the only flag.
constexpr OptionSpec kStoreOptions[] = {
    {"--all", false}, {"--material"}, {"--min-length"}, {"--min-width"},
    {"--quantity"},   {"--project"},  {"--out"},
};

// The four actions share one option table, so ParseArguments accepts every option for every
// action; the lines below say which action reads which option.
constexpr char kStoreUsage[] =
    "trimora-cli store list [--all] [--material NAME] [--min-length L] [--min-width W]\n"
    "trimora-cli store add LENGTH WIDTH [--quantity N] [--material NAME] [--project NAME]\n"
    "trimora-cli store take PROJECT CODE... --out FILE\n"
    "trimora-cli store release CODE...\n"
    "\n"
    "The offcut store shared by all projects (offcuts.xml in the user's data folder). Each\n"
    "offcut has a code such as R-000123 and is in stock, reserved by a project, or used.\n"
    "list shows the offcuts in stock (with --all every offcut), one a line: code, length,\n"
    "width, material, state, project it came from, date, project holding it, separated by\n"
    "tabs; lengths are in the unit, either way round for the minimum sizes. add puts new\n"
    "offcuts in stock and prints their codes. take reserves the offcuts for PROJECT, adds\n"
    "them to its sheet table and writes it as FILE; none is taken when one is not in stock.\n"
    "release puts reserved offcuts back into stock.\n"
    "\n"
    "options:\n"
    "  --all              list: every offcut, whatever its state\n"
    "  --material NAME    list: only this material (letter case ignored); add: its material\n"
    "  --min-length L     list: only offcuts at least this long\n"
    "  --min-width W      list: only offcuts at least this wide\n"
    "  --quantity N       add: this many offcuts of the size, 1..999 (default 1)\n"
    "  --project NAME     add: the project they came from\n"
    "  --out FILE         take: the project to write (.trp or .xml), not PROJECT itself\n";

// Each entry pairs the name, the operand synopsis, the usage text, the option table and the run
// function; the order is the order of the usage text.
constexpr Command kCommands[] = {
    {"optimise", "PROJECT", kOptimiseUsage, kOptimiseOptions, &RunOptimise},
    {"print", "PROJECT", kPrintUsage, kPrintOptions, &RunPrint},
    {"labels", "PROJECT", kLabelsUsage, kLabelsOptions, &RunLabels},
    {"dxf", "PROJECT FILE", kDxfUsage, kDxfOptions, &RunDxf},
    {"cuts", "PROJECT", kCutsUsage, kCutsOptions, &RunCuts},
    {"archive", "FOLDER", kArchiveUsage, kArchiveOptions, &RunArchive},
    {"import", "WORKBOOK", kImportUsage, kImportOptions, &RunImport},
    {"store", "ACTION ARGUMENTS...", kStoreUsage, kStoreOptions, &RunStore},
};

}  // namespace

// Returns a view of the constexpr array, valid for the whole run.
std::span<const Command> Commands() {
    return kCommands;
}

}  // namespace trimora::cli

// The project archive: the project files of one folder as a price list (name, area of the
// stock sheets, price per area unit, amount) with a grand total, and its printout. This part
// turns what was read from the files into the list's texts and pages; the files themselves
// are read by files/archive_files.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/length_units.h"
#include "core/text_numbers.h"
#include "output/report.h"

namespace trimora {

// The grid holds 9999 rows; a folder with more matching files lists the first ones.
inline constexpr size_t kMaxArchiveRows = 9999;

enum class ArchiveKind {
    ProjectDocument,  // .trp holding the project document
    TextProject,      // the older line-based .trp
    Bodrix,           // .bdx
};

struct ArchiveEntry {
    ArchiveKind kind = ArchiveKind::ProjectDocument;
    AreaTenths area = 0;  // sum of length x width x quantity over the sheet rows
    double price = 0;     // the stored sheet price per area unit
    // Rows with a board price of their own: their area (part of `area`, not priced by the
    // area) and what their boards cost, quantity times board price.
    AreaTenths boardPricedArea = 0;
    double boardCost = 0;
};

struct ArchiveRead {
    int error = 0;  // 0, kTextArchiveCannotOpen or kTextArchiveUnreadable
    ArchiveEntry entry;
};

// Whether a file name is listed under the filter: it matches "*" + filter + "*.bdx" or
// "*" + filter + "*.trp", letter case ignored; "*" and "?" in the filter are wildcards.
bool ArchiveNameMatches(std::string_view name, std::string_view filter);

struct ArchiveRow {
    std::string name;   // column 0
    std::string area;   // column 1: the area with its suffix, or the text of the error
    std::string price;  // column 2
    std::string total;  // column 3
    bool read = true;   // false: the file could not be read; the row has no price or total
    friend bool operator==(const ArchiveRow&, const ArchiveRow&) = default;
};

struct ArchiveList {
    std::vector<ArchiveRow> rows;  // empty when no file matched
    std::string grandTotal;        // Label17
};

// The four cells of one file's row in the current area style. With board prices of their own
// on some rows, the amount is the rest of the area as shown times the price plus those
// boards, and the price cell shows what that comes to per area unit.
ArchiveRow ArchiveRowOf(const std::string& name, const ArchiveRead& read, AreaStyle style,
                        const TextLookup& text);

// StringGrid3SetEditText: the new total of a row whose price became `priceText` (empty reads
// as 0), from the number at the start of its area cell. Unset when either is not a number.
std::optional<std::string> ArchivePriceEdited(std::string_view areaText,
                                              std::string_view priceText);

// The grand total of the total cells, grouped in thousands: "###,###,###.00". Cells that are
// not numbers are not counted.
std::string ArchiveGrandTotal(const std::vector<std::string>& totals);

// Number texts of the archive, with "." as decimal separator: `decimals` decimals, at least
// `integerDigits` integer digits ("0.00": 1, "00.00": 2, "###.00": 0), halves rounded away
// from zero; with `grouped` the integer part is grouped in thousands by ",".
std::string FormatFixed(double value, int decimals, int integerDigits, bool grouped = false);

struct ArchiveColumns {
    int widths[4] = {0, 0, 0, 0};
    int headingX[3] = {0, 0, 0};  // left edges of Label63, Label64, Label65
};

// ArrangeArchiveColumns: with w = grid width - 22, the columns take 0.6, 0.15, 0.1 and 0.15
// of w; each heading of columns 1..3 goes to its column's left edge plus half its own width.
ArchiveColumns ArrangeArchiveColumns(int gridWidth, const int headingWidths[3]);

// The lines of the printed list: heading lines and one line per listed row (name padded with
// hyphens to 50 characters, the other cells with blanks to 10). The grand total is not printed.
std::vector<std::string> ArchivePrintLines(const std::string& folder, const std::string& date,
                                           const std::vector<ArchiveRow>& rows,
                                           const TextLookup& text);

// The printed list as a text document, one plain line per line, for PrintRichDocument in
// the list style (Courier New of 13 screen pixels), as the sheet and part lists print.
RichText ArchiveListPrintout(const std::vector<std::string>& lines);

}  // namespace trimora

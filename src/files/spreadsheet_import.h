// Spreadsheet import: columns of a worksheet copied into the sheet table or the part table.
// Each table has its half of the import dialog with a remembered link (workbook file,
// worksheet, up to four column ranges) and a preview grid whose header row holds the ranges.
// Everything here works on a workbook already read into memory (files/workbook.h), so the
// window and the command line share it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "config/band_table.h"
#include "config/settings.h"
#include "core/project.h"
#include "core/tables.h"
#include "core/text_grid.h"
#include "files/workbook.h"

namespace trimora {

inline constexpr int kImportColumns = 4;  // preview columns 1..4

// Language texts of the import.
inline constexpr int kTextImportCaption = 163;        // caption of the information boxes
inline constexpr int kTextWorkbookNotFound = 234;     // followed by "(" path ")"
inline constexpr int kTextLinkFailed = 235;           // no worksheet to link to
inline constexpr int kTextImportNotNumber = 236;      // followed by column "," row
inline constexpr int kTextImportNotInteger = 237;     // followed by column "," row
inline constexpr int kTextTooManyColumns = 238;       // a selection wider than four columns
inline constexpr int kTextSelectionUnreadable = 242;  // nothing (rectangular) selected
inline constexpr int kTextImportTooManyRows = 172;    // the table would grow beyond its limit
inline constexpr int kTextImportCellTooLong = 394;    // followed by column "," row

// A table holds no more rows than a project document may carry, so whatever is imported
// can be saved and opened again.
inline constexpr int32_t kMaxImportTableRows = 100000;
// Longer texts are no cut-list values; a description this long is a pasted document.
inline constexpr std::size_t kMaxImportCellChars = 255;

// One half's remembered link, as kept in the settings (wbtable/wstable/tablecol1..4 for the
// sheet half, wbelem/wselem/elemcol1..4 for the part half).
struct ImportLink {
    std::string workbook = " ";  // " ": no workbook linked
    std::string worksheet;
    std::array<std::string, kImportColumns> ranges;

    bool HasWorkbook() const { return workbook != " " && !workbook.empty(); }
    bool operator==(const ImportLink&) const = default;
};

ImportLink ImportLinkOf(const Settings& settings, InputTable table);
void StoreImportLink(Settings& settings, InputTable table, const ImportLink& link);

// The preview grid: row 0 holds the four ranges, rows 1..rows the values.
struct ImportPreview {
    TextGrid grid{kImportColumns + 1};
    int32_t rows = 0;
};

// With XlConvComma a value that is a number written with a decimal comma ("12,5") gets a
// full stop instead; other texts ("Side, left") are left as they are.
std::string ConvertDecimalComma(std::string text, bool convert);

// Preview of a block selected in the worksheet: each of its columns becomes a range
// (address of its first cell, ":", address of its last) in the header cell and in `ranges`,
// and its values fill the rows below. A block wider than four columns gives
// kTextTooManyColumns and one taller than a table can be gives kTextImportTooManyRows; both
// leave the preview and the ranges as they were.
int PreviewSelection(const Worksheet& sheet, const CellRange& block, bool convertComma,
                     ImportPreview& preview, std::array<std::string, kImportColumns>& ranges);

// Re-reads remembered ranges: each non-empty range fills its column with the first column of
// that range. The preview gets as many rows as the longest range, so a shorter column shows
// empty cells below its data. A range that is not an address gives kTextRangeInvalid (the
// preview is then left as it was).
int ReadImportRanges(const Worksheet& sheet, const std::array<std::string, kImportColumns>& ranges,
                     bool convertComma, ImportPreview& preview);

// The first refused cell of a preview, or none.
struct ImportCheck {
    int error = 0;  // 0, kTextImportNotNumber, kTextImportNotInteger, kTextImportCellTooLong
                    // or kTextImportTooManyRows
    int column = 0;
    int32_t row = 0;

    bool Ok() const { return error == 0; }
    // The message: the language text, then column "," row directly after it (when a cell is
    // named).
    std::string Message(std::string_view languageText) const;
};

// Checks every data row, column by column and top to bottom: columns 1 and 2 must be plain
// decimal numbers above zero, column 3 a whole number not below zero, and no cell may be
// longer than kMaxImportCellChars. Then whether the table can take the rows: appended after
// its rows, or in place of them.
ImportCheck CheckImport(const Project& project, InputTable table, const ImportPreview& preview,
                        bool append);

// Copies the preview rows into the table after its filled rows (in replace mode the caller
// clears the table first, after the user agreed). Parts get grain "0" and band entry 0 on all
// four edges. The quantity total is recomputed. Call only after CheckImport passed.
void AppendImportedRows(Project& project, InputTable table, const ImportPreview& preview,
                        const BandTable& bands);

// What the dialog does with one half when it opens and a workbook is remembered.
struct ImportReopen {
    int error = 0;       // 0, kTextWorkbookNotFound, or a reader / range error
    std::string detail;  // text that follows the language text ("(" path ")" or a name)
    Workbook workbook;   // the workbook read (also when its worksheet or ranges failed)
    ImportPreview preview;
};

// Reads the remembered workbook and worksheet and re-reads the remembered ranges.
ImportReopen ReopenImportLink(const ImportLink& link, bool convertComma,
                              const WorkbookLimits& limits = {});

// The command line's import: reads `workbook` (the first worksheet, or `worksheet` when not
// empty), takes the sheet ranges into the sheet table and the part ranges into the part table
// (a comma-separated list of up to four ranges each; either may be empty), replacing or
// appending, all or nothing.
struct WorkbookImport {
    int error = 0;
    std::string detail;  // text that follows the language text, such as "2,3" or a name
    bool ok() const { return error == 0; }
};
WorkbookImport ImportWorkbookRanges(Project& project, const std::filesystem::path& workbook,
                                    std::string_view worksheet, std::string_view sheetRanges,
                                    std::string_view partRanges, bool convertComma, bool append,
                                    const BandTable& bands, const WorkbookLimits& limits = {});

// A message text with the detail that goes with it: directly after a text that ends with a
// blank, else after one blank.
std::string MessageWithDetail(std::string_view languageText, std::string_view detail);

// "A2:A40,B2:B40" into its ranges; more than four gives nothing.
std::optional<std::array<std::string, kImportColumns>> SplitRangeList(std::string_view list);

}  // namespace trimora

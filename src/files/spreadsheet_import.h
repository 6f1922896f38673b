// Spreadsheet import: columns of a worksheet copied into the sheet table or the part table.
// Each table has its half of the import dialog with a remembered link (workbook file,
// worksheet, up to five column ranges) and a preview grid whose header row holds the ranges.
// Everything here works on a workbook already read into memory (files/workbook.h), so the
// window and the command line share it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/band_table.h"
#include "config/language.h"
#include "config/settings.h"
#include "core/project.h"
#include "core/tables.h"
#include "core/text_grid.h"
#include "core/text_numbers.h"
#include "files/workbook.h"

namespace trimora {

// Preview columns 1..4 fill the first four fields of a row: length, width, quantity and the
// sheet's description or the part's initials; the optional column 5 fills its material.
inline constexpr int kImportColumns = 5;
inline constexpr int kImportLengthColumn = 1;
inline constexpr int kImportQuantityColumn = 3;
inline constexpr int kImportMaterialColumn = 5;

// A table holds no more rows than a project document may carry, so whatever is imported
// can be saved and opened again.
inline constexpr int32_t kMaxImportTableRows = 100000;
// Longer texts are no cut-list values; a description this long is a pasted document.
inline constexpr std::size_t kMaxImportCellChars = 255;

// One half's remembered link, as kept in the settings (wbtable/wstable/tablecol1..5 for the
// sheet half, wbelem/wselem/elemcol1..5 for the part half).
struct ImportLink {
    std::string workbook = " ";  // " ": no workbook linked
    std::string worksheet;
    std::array<std::string, kImportColumns> ranges;

    bool HasWorkbook() const { return workbook != " " && !workbook.empty(); }
    bool operator==(const ImportLink&) const = default;
};

ImportLink ImportLinkOf(const Settings& settings, InputTable table);
void StoreImportLink(Settings& settings, InputTable table, const ImportLink& link);

// The preview grid: row 0 holds the five ranges, rows 1..rows the values.
struct ImportPreview {
    TextGrid grid{kImportColumns + 1};
    int32_t rows = 0;
    // (column, row) of the preview cells whose worksheet cell holds a formula without a
    // computed value.
    std::set<std::pair<int, int32_t>> uncomputed;
};

// The worksheet cell a preview cell came from ("B4"), found from its column's range; empty
// when the column has none.
std::string PreviewCellAddress(const ImportPreview& preview, int column, int32_t row);

// The rows an import takes: up to the last row holding anything, so blank rows at the end of
// a range longer than the data end it.
int32_t ImportedRows(const ImportPreview& preview);

// What a header row may say for each of the five import columns, in lower case: the table's
// column captions and quick-entry captions of every language, and the words each language
// lists for a column.
struct ImportHeaderWords {
    std::array<std::vector<std::string>, kImportColumns> words;
};
// From every language file of the program folder.
ImportHeaderWords ImportHeaderWordsOf(const std::filesystem::path& programFolder, InputTable table);
// The same from one language table (added to `words`).
void AddImportHeaderWords(const LanguageTable& texts, InputTable table, ImportHeaderWords& words);
// A header cell as it is compared: trimmed, lower case (the Latin letters of both languages),
// without a trailing ":" or a unit in parentheses ("Length (mm):" -> "length").
std::string NormalizeHeaderText(std::string_view text);

// When the first row of the preview holds only header texts, each naming a different column
// (empty cells allowed), the columns are put where their headers say, the header row is left
// out and the ranges start one row lower. False (nothing changed) otherwise.
bool MapHeaderRow(const ImportHeaderWords& words, ImportPreview& preview);

// With XlConvComma a value that is a number written with a decimal comma ("12,5") gets a
// full stop instead; other texts ("Side, left") are left as they are.
std::string ConvertDecimalComma(std::string text, bool convert);

// Preview of a block selected in the worksheet: each of its columns becomes a range
// (address of its first cell, ":", address of its last) in the header cell and in `ranges`,
// and its values fill the rows below. A block wider than five columns gives
// kTextTooManyColumns and one taller than a table can be gives kTextImportTooManyRows; both
// leave the preview and the ranges as they were.
// With header words, a first row of headers maps the columns (MapHeaderRow).
int PreviewSelection(const Worksheet& sheet, const CellRange& block, bool convertComma,
                     ImportPreview& preview, std::array<std::string, kImportColumns>& ranges,
                     const ImportHeaderWords* words = nullptr);

// Re-reads remembered ranges: each non-empty range fills its column with the first column of
// that range. The preview gets as many rows as the longest range, so a shorter column shows
// empty cells below its data. A range that is not an address gives kTextRangeInvalid (the
// preview is then left as it was).
int ReadImportRanges(const Worksheet& sheet, const std::array<std::string, kImportColumns>& ranges,
                     bool convertComma, ImportPreview& preview,
                     const ImportHeaderWords* words = nullptr);

// The first refused cell of a preview, or none.
struct ImportCheck {
    int error = 0;  // 0, kTextImportNotNumber, kTextImportNotInteger, kTextImportCellTooLong,
                    // kTextImportNameTooLong, kTextImportMaterialTooLong, kTextImportFormula,
                    // kTextImportNoColumn, kTextImportMaterialRows or kTextImportTooManyRows
    int column = 0;
    int32_t row = 0;
    std::string cell;  // the worksheet cell, such as "B4"

    bool Ok() const { return error == 0; }
    // The language text with the cell in place of %1 (after the text when it has no %1; the
    // preview position column "," row when the cell is not known).
    std::string Message(std::string_view languageText) const;
};

// Checks the rows an import takes (ImportedRows), column by column and top to bottom: a
// formula cell without its value is refused, columns 1 and 2 must be plain decimal numbers
// above zero, column 3 a whole number not below zero, column 4 at most kMaxNameChars
// characters, column 5 (the material, empty for "any board") at most kMaxMaterialChars, and
// no cell longer than kMaxImportCellChars. When the preview comes from ranges, each of the
// columns 1..3 needs one (kTextImportNoColumn, `column` naming it), and a material range must
// span as many rows as the length range (kTextImportMaterialRows, `cell` naming it): a shorter
// one would leave the last parts silently without their material. Then whether the table
// can take the rows: appended after its rows, or in place of them.
ImportCheck CheckImport(const Project& project, InputTable table, const ImportPreview& preview,
                        bool append);

// The whole message of a refused import: the cell, or the caption of a column without a range.
std::string ImportCheckMessage(const ImportCheck& check, InputTable table,
                               const std::function<std::string(int)>& languageText);

// Whether the rows the import takes are already, in the same order, rows of the table.
bool ImportAlreadyInTable(const Project& project, InputTable table, const ImportPreview& preview);

// What an import added: table rows and the pieces they count.
struct ImportAdded {
    int32_t rows = 0;
    int64_t pieces = 0;
};
ImportAdded ImportedCounts(const ImportPreview& preview);

// Copies the preview rows into the table after its filled rows (in replace mode the caller
// clears the table first, after the user agreed), the material too when it has a column.
// Parts get grain "0" and band entry 0 on all four edges. The quantity total is recomputed. Call
// only after CheckImport passed.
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
// (a comma-separated list of up to five ranges each, the fifth the material; either list may
// be empty), replacing or appending, all or nothing.
struct WorkbookImport {
    int error = 0;
    std::string detail;  // text that goes with the language text, such as "B4" or a name
    int detailText = 0;  // or a language text that does (the caption of a missing column)
    bool ok() const { return error == 0; }
};
WorkbookImport ImportWorkbookRanges(Project& project, const std::filesystem::path& workbook,
                                    std::string_view worksheet, std::string_view sheetRanges,
                                    std::string_view partRanges, bool convertComma, bool append,
                                    const BandTable& bands, const WorkbookLimits& limits = {});

// The same with a worksheet of its own for each table (empty: `worksheet`) and header words
// that map a first row of headers.
struct WorkbookImportRequest {
    std::filesystem::path workbook;
    std::string worksheet;
    std::string sheetsWorksheet;
    std::string partsWorksheet;
    std::string sheetRanges;
    std::string partRanges;
    bool convertComma = false;
    bool append = true;
    const ImportHeaderWords* sheetWords = nullptr;
    const ImportHeaderWords* partWords = nullptr;
};
WorkbookImport ImportWorkbookRanges(Project& project, const WorkbookImportRequest& request,
                                    const BandTable& bands, const WorkbookLimits& limits = {});

// A message text with the detail that goes with it: in place of %1 when the text has one,
// else directly after a text that ends with a blank, else after one blank.
std::string MessageWithDetail(std::string_view languageText, std::string_view detail);

// "A2:A40,B2:B40" into its ranges; more than five gives nothing.
std::optional<std::array<std::string, kImportColumns>> SplitRangeList(std::string_view list);

}  // namespace trimora

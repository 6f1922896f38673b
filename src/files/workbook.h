// Reading spreadsheet workbooks without a spreadsheet application: Office Open XML (.xlsx),
// OpenDocument (.ods) and delimited text (.csv). A workbook is read whole into memory as the
// texts of its non-empty cells, converted the way a spreadsheet shows a value as text:
// numbers in their shortest form with a full stop, booleans as True/False, dates as their
// serial day number, formulas by their last computed value, merged cells (all but the first
// cell of the block) as empty.
//
// Every file may be damaged or hostile. The reader checks the size of the file, of every part
// it unpacks (as the bytes arrive, never trusting the archive's own figures), the amount of
// markup, the number of cells and the length of a cell; anything beyond refuses the whole
// workbook with a language text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text_numbers.h"

namespace trimora {

// The largest sheet a spreadsheet program makes.
inline constexpr int32_t kMaxWorkbookRows = 1048576;
inline constexpr int32_t kMaxWorkbookColumns = 16384;

struct WorkbookLimits {
    std::uintmax_t fileBytes = 32u << 20;  // the file as stored
    std::uint64_t partBytes = 16u << 20;   // one unpacked part of an archive
    std::uint64_t totalBytes = 48u << 20;  // all unpacked parts together
    std::int64_t archiveEntries = 10000;   // names listed in an archive
    std::uint64_t markup = 4000000;        // tags and attributes of one XML part
    std::int64_t cells = 1000000;          // non-empty cells of all worksheets
    std::size_t cellBytes = 32767;         // text of one cell
    int worksheets = 1000;
};

struct Worksheet {
    std::string name;
    // Non-empty cells keyed by (row, column), both 1-based.
    std::map<std::pair<int32_t, int32_t>, std::string> cells;
    // Cells keyed by (row, column) that hold a formula but no computed value, as some programs
    // write them, leaving the calculation to a spreadsheet program. They read as empty.
    std::set<std::pair<int32_t, int32_t>> uncomputed;

    // The text of a cell; empty where nothing is stored.
    const std::string& Cell(int32_t column, int32_t row) const;
    bool Uncomputed(int32_t column, int32_t row) const {
        return uncomputed.count({row, column}) != 0;
    }
    // The last used row and column (0 for an empty worksheet).
    int32_t UsedRows() const;
    int32_t UsedColumns() const;
};

struct Workbook {
    std::vector<Worksheet> sheets;

    const Worksheet* Find(std::string_view name) const;
    std::vector<std::string> SheetNames() const;
};

struct WorkbookRead {
    Workbook workbook;
    int error = 0;  // 0, kTextWorkbookUnreadable or kTextWorkbookTooLarge
};

enum class WorkbookFormat { Xlsx, Ods, Csv };

// The format of a file: a zip archive is told apart by its content, anything else is taken
// as delimited text.
WorkbookFormat DetectWorkbookFormat(const std::filesystem::path& path, std::string_view bytes);

// Reads the file whole; the worksheet of a text file is named after the file.
WorkbookRead ReadWorkbookFile(const std::filesystem::path& path, const WorkbookLimits& limits = {});

WorkbookRead ReadXlsx(std::string_view bytes, const WorkbookLimits& limits = {});
WorkbookRead ReadOds(std::string_view bytes, const WorkbookLimits& limits = {});
// Comma, semicolon or tab, found from the first lines; fields may be quoted with "..." (a
// doubled quote inside). UTF-8 with or without a byte order mark; other bytes are taken as
// Windows-1250 or Windows-1252, whichever reads as the more likely letters.
WorkbookRead ReadCsv(std::string_view bytes, std::string sheetName,
                     const WorkbookLimits& limits = {});

// ---- cell addresses --------------------------------------------------------------------

// 1 -> "A", 26 -> "Z", 27 -> "AA".
std::string ColumnName(int32_t column);
// Column and row as in "B7".
std::string CellAddress(int32_t column, int32_t row);

struct CellRange {
    int32_t column1 = 1;
    int32_t row1 = 1;
    int32_t column2 = 1;
    int32_t row2 = 1;

    int32_t Columns() const { return column2 - column1 + 1; }
    int32_t Rows() const { return row2 - row1 + 1; }
    bool operator==(const CellRange&) const = default;
};

// "A2:A40", "a2:a40", "$A$2:$A$40" or a single cell "B7"; corners in any order. Anything else,
// or an address beyond the largest sheet, gives nothing.
std::optional<CellRange> ParseRange(std::string_view address);
// "A2:A40" (a single cell as "B7:B7", as the range of one cell reads back).
std::string RangeAddress(const CellRange& range);

}  // namespace trimora

/*
 * Brings rows from a worksheet into the sheets or parts table. A selection or a set of stored
 * range addresses is read into an ImportPreview, a grid whose row 0 holds each column's range
 * address and rows 1 onward the cell texts, with decimal commas optionally converted and formula
 * cells without values noted. Row 1 may then be matched against caption words from every language
 * file and the columns reordered. CheckImport validates the preview and AppendImportedRows writes
 * it into the project; ImportWorkbookRanges runs the whole path for both tables on a copy.
 * ImportLinkOf and StoreImportLink keep each table's workbook, worksheet and ranges in Settings.
 */
#include "files/spreadsheet_import.h"

#include <algorithm>
#include <system_error>

#include "core/number_format.h"
#include "core/text_numbers.h"
#include "output/project_details.h"

namespace trimora {

namespace fs = std::filesystem;

// The five ranges go in column order, so link.ranges[0] feeds preview column 1.
ImportLink ImportLinkOf(const Settings& settings, InputTable table) {
    ImportLink link;
    if (table == InputTable::Sheets) {
        link.workbook = settings.wbtable;
        link.worksheet = settings.wstable;
        link.ranges = {settings.tablecol1, settings.tablecol2, settings.tablecol3,
                       settings.tablecol4, settings.tablecol5};
    } else {
        link.workbook = settings.wbelem;
        link.worksheet = settings.wselem;
        link.ranges = {settings.elemcol1, settings.elemcol2, settings.elemcol3, settings.elemcol4,
                       settings.elemcol5};
    }
    return link;
}

// The inverse of ImportLinkOf, field for field.
void StoreImportLink(Settings& settings, InputTable table, const ImportLink& link) {
    if (table == InputTable::Sheets) {
        settings.wbtable = link.workbook;
        settings.wstable = link.worksheet;
        settings.tablecol1 = link.ranges[0];
        settings.tablecol2 = link.ranges[1];
        settings.tablecol3 = link.ranges[2];
        settings.tablecol4 = link.ranges[3];
        settings.tablecol5 = link.ranges[4];
    } else {
        settings.wbelem = link.workbook;
        settings.wselem = link.worksheet;
        settings.elemcol1 = link.ranges[0];
        settings.elemcol2 = link.ranges[1];
        settings.elemcol3 = link.ranges[2];
        settings.elemcol4 = link.ranges[3];
        settings.elemcol5 = link.ranges[4];
    }
}

// "12,5" becomes "12.5", while "oak, light" stays as it is because the converted text is no
// number.
std::string ConvertDecimalComma(std::string text, bool convert) {
    if (!convert || text.find(',') == std::string::npos) return text;
    std::string converted = text;
    std::replace(converted.begin(), converted.end(), ',', '.');
    // Only a number written with a decimal comma changes; a comma in a description stays.
    return ParseDecimal(converted) ? converted : text;
}

namespace {

// Replaces every mark (such as %1) of a text.
std::string Fill(std::string text, std::string_view mark, std::string_view value) {
    // The search resumes after the inserted value, so a value that itself holds the mark is not
    // replaced again.
    for (std::size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}

// Notes the preview cells of one column whose worksheet cells hold formulas without values.
void NoteUncomputed(const Worksheet& sheet, const CellRange& range, int column, int32_t rows,
                    ImportPreview& preview) {
    // Preview row r is worksheet row range.row1 + r - 1; a range starting at row 4 checks rows 4
    // onward.
    if (sheet.uncomputed.empty()) return;
    for (int32_t r = 1; r <= rows; ++r)
        if (sheet.Uncomputed(range.column1, range.row1 + r - 1))
            preview.uncomputed.insert({column, r});
}

}  // namespace

// Reads a rectangular selection into a fresh preview, one column per selected column, and replaces
// preview and ranges only on success; on an error both stay as they were and the text number is
// returned.
int PreviewSelection(const Worksheet& sheet, const CellRange& block, bool convertComma,
                     ImportPreview& preview, std::array<std::string, kImportColumns>& ranges,
                     const ImportHeaderWords* words) {
    if (block.Columns() < 1 || block.Rows() < 1) return kTextSelectionUnreadable;
    if (block.Columns() > kImportColumns) return kTextTooManyColumns;
    if (block.Rows() > kMaxImportTableRows + 1) return kTextImportTooManyRows;
    ImportPreview fresh;
    fresh.rows = block.Rows();
    for (int c = 1; c <= block.Columns(); ++c) {
        const int32_t column = block.column1 + c - 1;
        const CellRange range{column, block.row1, column, block.row2};
        // Row 0 holds the column's own slice of the block, so a block over columns B to D and rows
        // 2 to 10 gives one range per column, each over rows 2 to 10.
        fresh.grid.SetCell(c, 0, RangeAddress(range));
        for (int32_t r = 1; r <= fresh.rows; ++r)
            fresh.grid.SetCell(
                c, r, ConvertDecimalComma(sheet.Cell(column, block.row1 + r - 1), convertComma));
        NoteUncomputed(sheet, range, c, fresh.rows, fresh);
    }
    if (words != nullptr) MapHeaderRow(*words, fresh);
    // Without a header row the limit is the table's; one row more is only allowed for it.
    if (fresh.rows > kMaxImportTableRows) return kTextImportTooManyRows;
    // A column the block does not cover is no longer linked: its old range would bring back
    // values the preview does not show.
    for (int c = 1; c <= kImportColumns; ++c)
        ranges[static_cast<std::size_t>(c - 1)] = fresh.grid.Cell(c, 0);
    preview = std::move(fresh);
    return 0;
}

// Every non-empty address is parsed first; one bad address fails the read before any cell is read.
// Columns may differ in length and the preview takes the longest: A1:A10 and B1:B12 give 12 rows,
// column 1 empty in rows 11 and 12.
int ReadImportRanges(const Worksheet& sheet, const std::array<std::string, kImportColumns>& ranges,
                     bool convertComma, ImportPreview& preview, const ImportHeaderWords* words) {
    std::array<std::optional<CellRange>, kImportColumns> parsed;
    int32_t rows = 0;
    for (int c = 0; c < kImportColumns; ++c) {
        const std::string& text = ranges[static_cast<std::size_t>(c)];
        if (text.empty()) continue;
        parsed[static_cast<std::size_t>(c)] = ParseRange(text);
        if (!parsed[static_cast<std::size_t>(c)]) return kTextRangeInvalid;
        rows = std::max(rows, parsed[static_cast<std::size_t>(c)]->Rows());
    }
    if (rows > kMaxImportTableRows + 1) return kTextImportTooManyRows;
    ImportPreview fresh;
    fresh.rows = rows;
    for (int c = 1; c <= kImportColumns; ++c) {
        // Addresses are copied as given, empty ones too, so row 0 shows exactly what the link
        // holds.
        fresh.grid.SetCell(c, 0, ranges[static_cast<std::size_t>(c - 1)]);
        const std::optional<CellRange>& range = parsed[static_cast<std::size_t>(c - 1)];
        if (!range) continue;
        for (int32_t r = 1; r <= range->Rows(); ++r)
            fresh.grid.SetCell(
                c, r,
                ConvertDecimalComma(sheet.Cell(range->column1, range->row1 + r - 1), convertComma));
        NoteUncomputed(sheet, *range, c, range->Rows(), fresh);
    }
    if (words != nullptr) MapHeaderRow(*words, fresh);
    if (fresh.rows > kMaxImportTableRows) return kTextImportTooManyRows;
    preview = std::move(fresh);
    return 0;
}

// Maps a preview row back to its worksheet cell through the column's range in row 0: a range
// starting at C5 and row 3 give the address of C7. A column without a readable range gives an
// empty text.
std::string PreviewCellAddress(const ImportPreview& preview, int column, int32_t row) {
    const std::optional<CellRange> range = ParseRange(preview.grid.Cell(column, 0));
    if (!range) return {};
    return CellAddress(range->column1, range->row1 + row - 1);
}

// Trailing rows with nothing in any column are not counted, and a formula cell without a value
// counts as content. A preview of 10 rows whose last filled cell is in row 7 gives 7; blank rows
// in between stay.
int32_t ImportedRows(const ImportPreview& preview) {
    for (int32_t row = preview.rows; row >= 1; --row) {
        for (int column = 1; column <= kImportColumns; ++column) {
            if (!preview.grid.Cell(column, row).empty() ||
                preview.uncomputed.count({column, row}) != 0)
                return row;
        }
    }
    return 0;
}

std::string NormalizeHeaderText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // ASCII capitals are lowered; other bytes are copied as they are, except the two-byte
        // capitals below.
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else if ((c == 0xC4 || c == 0xC5) && i + 1 < text.size()) {
            // Č Ć Đ (U+010C, U+0106, U+0110) and Š Ž (U+0160, U+017D): the capital is the even
            // code point, its small letter the next one.
            auto next = static_cast<unsigned char>(text[i + 1]);
            const bool capital = (c == 0xC4 && (next == 0x8C || next == 0x86 || next == 0x90)) ||
                                 (c == 0xC5 && (next == 0xA0 || next == 0xBD));
            if (capital) ++next;
            out += static_cast<char>(c);
            out += static_cast<char>(next);
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    // A unit in parentheses and a closing colon or arrow say nothing about the column.
    auto trim = [](std::string& t) {
        while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == ':' ||
                              t.back() == '>' || t.back() == '-'))
            t.pop_back();
        std::size_t start = 0;
        while (start < t.size() && (t[start] == ' ' || t[start] == '\t')) ++start;
        t.erase(0, start);
    };
    trim(out);
    // "Length (mm):" trims to "length (mm)", then loses "(mm)" and trims to "length". A
    // parenthesis opening at position 0 is kept.
    if (!out.empty() && out.back() == ')') {
        const std::size_t open = out.rfind('(');
        if (open != std::string::npos && open > 0) out.erase(open);
        trim(out);
    }
    return out;
}

void AddImportHeaderWords(const LanguageTable& texts, InputTable table, ImportHeaderWords& words) {
    // The table's column captions, the quick-entry captions, and the listed words.
    const bool parts = table == InputTable::Parts;
    const std::array<int, kImportColumns> columnCaptions =
        parts ? std::array<int, kImportColumns>{kTextPartColumnFirst, kTextPartColumnFirst + 1,
                                                kTextPartColumnFirst + 2, kTextPartColumnFirst + 3,
                                                kTextImportMaterialCaption}
              : std::array<int, kImportColumns>{
                    kTextSheetColumnFirst, kTextSheetColumnFirst + 1, kTextSheetColumnFirst + 2,
                    kTextSheetColumnFirst + 3, kTextImportMaterialCaption};
    const std::array<int, kImportColumns> entryCaptions =
        parts ? std::array<int, kImportColumns>{kTextPartLengthCaption, kTextPartWidthCaption,
                                                kTextPartQuantityCaption, kTextPartInitialsCaption,
                                                kTextImportMaterialCaption}
              : std::array<int, kImportColumns>{
                    kTextSheetLengthCaption, kTextSheetWidthCaption, kTextSheetQuantityCaption,
                    kTextSheetDescriptionCaption, kTextImportMaterialCaption};
    const std::array<int, kImportColumns> listedWords = {
        kTextHeaderWordsFirst, kTextHeaderWordsFirst + 1, kTextHeaderWordsFirst + 2,
        kTextHeaderWordsFirst + 3, kTextImportMaterialWords};
    for (std::size_t c = 0; c < kImportColumns; ++c) {
        std::vector<std::string>& list = words.words[c];
        // Each word is normalised as a header cell is, and empty or repeated words are skipped, so
        // each column's list holds distinct words.
        auto add = [&](std::string_view word) {
            std::string normal = NormalizeHeaderText(word);
            if (!normal.empty() && std::find(list.begin(), list.end(), normal) == list.end())
                list.push_back(std::move(normal));
        };
        add(texts.LanguageText(columnCaptions[c]));
        add(texts.LanguageText(entryCaptions[c]));
        const std::string& listed = texts.LanguageText(listedWords[c]);
        std::size_t start = 0;
        // Splits on semicolons; after the last piece the loop runs once more, and trailing or
        // doubled semicolons only give empty pieces that add drops. "len;length;" adds "len" and
        // "length".
        while (start <= listed.size()) {
            std::size_t end = listed.find(';', start);
            if (end == std::string::npos) end = listed.size();
            add(std::string_view(listed).substr(start, end - start));
            start = end + 1;
        }
    }
}

// Words from every language file that loads are merged, so a header in any installed language is
// recognised; a file that fails to load is skipped.
ImportHeaderWords ImportHeaderWordsOf(const fs::path& programFolder, InputTable table) {
    ImportHeaderWords words;
    for (const std::string& name : LanguageNames(programFolder)) {
        LanguageTable texts;
        if (LoadLanguageFile(programFolder, name, texts).status == LanguageLoadStatus::Ok)
            AddImportHeaderWords(texts, table, words);
    }
    return words;
}

// Row 1 counts as a header only if each non-empty cell in it matches a different table column; an
// unknown or repeated header, or no header at all, leaves the preview unchanged and returns false.
bool MapHeaderRow(const ImportHeaderWords& words, ImportPreview& preview) {
    if (preview.rows < 1) return false;
    // Where each preview column goes; 0 for a column without a header.
    std::array<int, kImportColumns + 1> target{};
    std::array<bool, kImportColumns + 1> taken{};
    bool any = false;
    for (int c = 1; c <= kImportColumns; ++c) {
        const std::string header = NormalizeHeaderText(preview.grid.Cell(c, 1));
        if (header.empty()) continue;
        int found = 0;
        // The first column whose word list holds the header wins.
        for (int t = 1; t <= kImportColumns && found == 0; ++t) {
            const auto& list = words.words[static_cast<std::size_t>(t - 1)];
            if (std::find(list.begin(), list.end(), header) != list.end()) found = t;
        }
        if (found == 0 || taken[static_cast<std::size_t>(found)]) return false;
        taken[static_cast<std::size_t>(found)] = true;
        target[static_cast<std::size_t>(c)] = found;
        any = true;
    }
    if (!any) return false;
    ImportPreview mapped;
    // The header row is dropped: rows 2 onward become rows 1 onward, and each column lands at its
    // matched position. Columns without a header are left out.
    mapped.rows = preview.rows - 1;
    for (int c = 1; c <= kImportColumns; ++c) {
        const int t = target[static_cast<std::size_t>(c)];
        if (t == 0) continue;
        std::optional<CellRange> range = ParseRange(preview.grid.Cell(c, 0));
        // The address starts one row lower so it no longer covers the header; a one-row range, the
        // header alone, leaves row 0 empty.
        if (range && range->Rows() > 1) {
            ++range->row1;
            mapped.grid.SetCell(t, 0, RangeAddress(*range));
        }
        for (int32_t r = 2; r <= preview.rows; ++r) {
            mapped.grid.SetCell(t, r - 1, preview.grid.Cell(c, r));
            if (preview.uncomputed.count({c, r}) != 0) mapped.uncomputed.insert({t, r - 1});
        }
    }
    preview = std::move(mapped);
    return true;
}

std::string ImportCheck::Message(std::string_view languageText) const {
    std::string where = cell;
    // Falls back to column,row when no cell address is known, such as "3,12".
    if (where.empty() && column > 0) where = std::to_string(column) + "," + std::to_string(row);
    return MessageWithDetail(languageText, where);
}

// Returns the first problem found, column by column and top to bottom; a default ImportCheck means
// the preview may be imported.
ImportCheck CheckImport(const Project& project, InputTable table, const ImportPreview& preview,
                        bool append) {
    const int32_t rows = ImportedRows(preview);
    bool fromRanges = false;
    for (int column = 1; column <= kImportColumns; ++column)
        fromRanges = fromRanges || !preview.grid.Cell(column, 0).empty();
    // Only a preview read from ranges needs the first three columns linked, and a linked material
    // range must have as many rows as the length range.
    if (fromRanges && rows > 0) {
        for (int column = 1; column <= 3; ++column)
            if (preview.grid.Cell(column, 0).empty()) return {kTextImportNoColumn, column, 0, {}};
        const std::string& material = preview.grid.Cell(kImportMaterialColumn, 0);
        const std::optional<CellRange> materialRange = ParseRange(material);
        const std::optional<CellRange> lengthRange =
            ParseRange(preview.grid.Cell(kImportLengthColumn, 0));
        if (materialRange && lengthRange && materialRange->Rows() != lengthRange->Rows())
            return {kTextImportMaterialRows, kImportMaterialColumn, 0, material};
    }
    for (int column = 1; column <= kImportColumns; ++column) {
        for (int32_t row = 1; row <= rows; ++row) {
            const auto refuse = [&](int error) {
                return ImportCheck{error, column, row, PreviewCellAddress(preview, column, row)};
            };
            const std::string& text = preview.grid.Cell(column, row);
            if (preview.uncomputed.count({column, row}) != 0) return refuse(kTextImportFormula);
            if (text.size() > kMaxImportCellChars) return refuse(kTextImportCellTooLong);
            if (column == 1 || column == 2) {
                // A length must be a plain number; zero or less is no size at all.
                const std::optional<double> value = ParseDecimal(text);
                if (!value || !(*value > 0)) return refuse(kTextImportNotNumber);
            } else if (column == 3) {
                const std::optional<int32_t> quantity = ParseQuantity(text);
                // Zero pieces is accepted; only a negative or unreadable quantity is refused.
                if (!quantity || *quantity < 0) return refuse(kTextImportNotInteger);
            } else if (column == kImportMaterialColumn) {
                if (CharacterCount(text) > kMaxMaterialChars)
                    return refuse(kTextImportMaterialTooLong);
            } else if (CharacterCount(text) > kMaxNameChars) {
                return refuse(kTextImportNameTooLong);
            }
        }
    }
    // When appending, the table's rows count against the limit: if the limit were 1000, 950
    // existing and 60 imported rows would be refused.
    const int64_t existing = append ? RowCount(project, table) : 0;
    if (existing + rows > kMaxImportTableRows) return {kTextImportTooManyRows, 0, 0, {}};
    return {};
}

std::string ImportCheckMessage(const ImportCheck& check, InputTable table,
                               const std::function<std::string(int)>& languageText) {
    if (check.error == kTextImportNoColumn) {
        // A missing column is named by its table caption: column 2 of the parts table uses
        // kTextPartColumnFirst + 1.
        const int caption =
            (table == InputTable::Parts ? kTextPartColumnFirst : kTextSheetColumnFirst) +
            check.column - 1;
        return MessageWithDetail(languageText(check.error), languageText(caption));
    }
    return check.Message(languageText(check.error));
}

// The field of a row that preview column `column` fills: the first four fields in order, then
// the material.
template <class Row>
std::string& ImportedField(Row& row, std::span<const RowField<Row>> fields, int column) {
    // The material column is found by field kind wherever it sits; every other column, and the
    // material column when no field has that kind, uses fields[column - 1].
    if (column == kImportMaterialColumn)
        for (const RowField<Row>& field : fields)
            if (field.kind == FieldKind::Material) return field.text(row);
    return fields[static_cast<size_t>(column - 1)].text(row);
}

// Whether table rows first.. hold the preview's rows in the fields the import fills.
template <class Row>
bool SameRows(const RowTable<Row>& table, std::span<const RowField<Row>> fields, int32_t first,
              const ImportPreview& preview, int32_t rows) {
    for (int32_t r = 1; r <= rows; ++r) {
        // Each row is compared as a copy, so the table is not changed.
        Row row = table[first + r - 1];
        for (int column = 1; column <= kImportColumns; ++column)
            if (ImportedField(row, fields, column) != preview.grid.Cell(column, r)) return false;
    }
    return true;
}

// Slides the preview over the table looking for its rows as one contiguous block; 3 rows against a
// table of 5 try starting rows 1, 2 and 3.
bool ImportAlreadyInTable(const Project& project, InputTable table, const ImportPreview& preview) {
    const int32_t rows = ImportedRows(preview);
    const int32_t tableRows = RowCount(project, table);
    if (rows == 0 || rows > tableRows) return false;
    for (int32_t first = 1; first + rows - 1 <= tableRows; ++first) {
        const bool same = table == InputTable::Parts
                              ? SameRows(project.parts, PartRowFields(), first, preview, rows)
                              : SameRows(project.sheets, SheetRowFields(), first, preview, rows);
        if (same) return true;
    }
    return false;
}

ImportAdded ImportedCounts(const ImportPreview& preview) {
    ImportAdded added;
    added.rows = ImportedRows(preview);
    for (int32_t r = 1; r <= added.rows; ++r)
        added.pieces += ParseQuantity(preview.grid.Cell(kImportQuantityColumn, r)).value_or(0);
    return added;
}

void AppendImportedRows(Project& project, InputTable table, const ImportPreview& preview,
                        const BandTable& bands) {
    const bool parts = table == InputTable::Parts;
    int32_t& count = parts ? project.PartRowCount : project.SheetRowCount;
    // Rows are written after the current last row, and the count grows only after all are in.
    const int32_t rows = ImportedRows(preview);
    for (int32_t r = 1; r <= rows; ++r) {
        const int32_t row = count + r;
        for (int column = 1; column <= kImportColumns; ++column) {
            std::string text = preview.grid.Cell(column, r);
            if (parts)
                ImportedField(project.parts.At(row), PartRowFields(), column) = std::move(text);
            else
                ImportedField(project.sheets.At(row), SheetRowFields(), column) = std::move(text);
        }
        if (parts) {
            PartRow& part = project.parts.At(row);
            // Imported parts get grain "0" and each edge band set to entry 0 of the band table, as
            // the import fills neither.
            part.grain.text = "0";
            for (EdgeBand& edge : part.edges) SetEdgeBand(edge, bands, 0);
        }
    }
    count += rows;
    // Totals are recomputed once all rows are in.
    RecomputeQuantityTotals(project);
}

ImportReopen ReopenImportLink(const ImportLink& link, bool convertComma,
                              const WorkbookLimits& limits) {
    ImportReopen reopen;
    std::error_code error;
    // No workbook name, or a name that does not exist, is reported with the name in parentheses as
    // detail.
    if (!link.HasWorkbook() || !fs::exists(fs::path(link.workbook), error)) {
        reopen.error = kTextWorkbookNotFound;
        reopen.detail = "(" + link.workbook + ")";
        return reopen;
    }
    WorkbookRead read = ReadWorkbookFile(link.workbook, limits);
    if (read.error != 0) {
        reopen.error = read.error;
        reopen.detail = "(" + link.workbook + ")";
        return reopen;
    }
    reopen.workbook = std::move(read.workbook);
    const Worksheet* sheet = reopen.workbook.Find(link.worksheet);
    if (sheet == nullptr) {
        // The workbook stays, so another of its worksheets can be chosen.
        reopen.error = kTextWorksheetMissing;
        reopen.detail = link.worksheet;
        return reopen;
    }
    // Read without header words, so a stored link maps columns only by position.
    reopen.error = ReadImportRanges(*sheet, link.ranges, convertComma, reopen.preview);
    return reopen;
}

// Puts the detail at every %1; without a mark it is appended after one space, so "Not found:" and
// "(a.xlsx)" give "Not found: (a.xlsx)".
std::string MessageWithDetail(std::string_view languageText, std::string_view detail) {
    std::string text(languageText);
    if (text.find("%1") != std::string::npos) return Fill(std::move(text), "%1", detail);
    if (detail.empty()) return text;
    if (!text.empty() && text.back() != ' ') text += ' ';
    text += detail;
    return text;
}

// Splits a comma list into at most kImportColumns trimmed addresses; one more gives nullopt.
// Missing pieces stay empty, so "A1:A9, B1:B9" fills columns 1 and 2 only, and an empty list gives
// all empty.
std::optional<std::array<std::string, kImportColumns>> SplitRangeList(std::string_view list) {
    std::array<std::string, kImportColumns> ranges;
    std::size_t count = 0;
    std::size_t start = 0;
    while (start <= list.size() && !list.empty()) {
        std::size_t end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        if (count == ranges.size()) return std::nullopt;
        std::string_view piece = list.substr(start, end - start);
        while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
        ranges[count++] = std::string(piece);
        start = end + 1;
    }
    return ranges;
}

WorkbookImport ImportWorkbookRanges(Project& project, const fs::path& workbook,
                                    std::string_view worksheet, std::string_view sheetRanges,
                                    std::string_view partRanges, bool convertComma, bool append,
                                    const BandTable& bands, const WorkbookLimits& limits) {
    // Packs the arguments into a request; per-table worksheets and header words are not set here.
    WorkbookImportRequest request;
    request.workbook = workbook;
    request.worksheet = worksheet;
    request.sheetRanges = sheetRanges;
    request.partRanges = partRanges;
    request.convertComma = convertComma;
    request.append = append;
    return ImportWorkbookRanges(project, request, bands, limits);
}

WorkbookImport ImportWorkbookRanges(Project& project, const WorkbookImportRequest& request,
                                    const BandTable& bands, const WorkbookLimits& limits) {
    WorkbookRead read = ReadWorkbookFile(request.workbook, limits);
    if (read.error != 0) return {read.error, "(" + request.workbook.string() + ")"};
    // Both tables are checked before either changes, so a refused half leaves everything.
    Project result = project;
    struct Half {
        InputTable table;
        const std::string& ranges;
        const std::string& worksheet;
        const ImportHeaderWords* words;
    };
    const Half halves[] = {
        {InputTable::Sheets, request.sheetRanges, request.sheetsWorksheet, request.sheetWords},
        {InputTable::Parts, request.partRanges, request.partsWorksheet, request.partWords}};
    for (const Half& half : halves) {
        if (half.ranges.empty()) continue;
        // Each table may name its own worksheet; otherwise the shared one is used, and with no
        // name at all the workbook's first worksheet.
        const std::string& name = half.worksheet.empty() ? request.worksheet : half.worksheet;
        const Worksheet* sheet =
            name.empty() ? (read.workbook.sheets.empty() ? nullptr : &read.workbook.sheets.front())
                         : read.workbook.Find(name);
        if (sheet == nullptr) return {kTextWorksheetMissing, name};
        const auto ranges = SplitRangeList(half.ranges);
        // More ranges than kImportColumns.
        if (!ranges) return {kTextTooManyColumns, half.ranges};
        ImportPreview preview;
        const int error =
            ReadImportRanges(*sheet, *ranges, request.convertComma, preview, half.words);
        if (error != 0) return {error, half.ranges};
        const ImportCheck check = CheckImport(result, half.table, preview, request.append);
        if (!check.Ok()) {
            // A missing column returns its caption's text number instead of a cell, as
            // ImportCheckMessage names it.
            if (check.error == kTextImportNoColumn)
                return {check.error,
                        {},
                        (half.table == InputTable::Parts ? kTextPartColumnFirst
                                                         : kTextSheetColumnFirst) +
                            check.column - 1};
            return {check.error, check.cell};
        }
        // Without append the table is emptied first, so the import replaces its rows.
        if (!request.append) ClearTable(result, half.table);
        AppendImportedRows(result, half.table, preview, bands);
    }
    // project changes only here, after every half with ranges has passed.
    project = std::move(result);
    return {};
}

}  // namespace trimora

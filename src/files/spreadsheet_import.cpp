#include "files/spreadsheet_import.h"

#include <algorithm>
#include <system_error>

#include "core/number_format.h"

namespace trimora {

namespace fs = std::filesystem;

ImportLink ImportLinkOf(const Settings& settings, InputTable table) {
    ImportLink link;
    if (table == InputTable::Sheets) {
        link.workbook = settings.wbtable;
        link.worksheet = settings.wstable;
        link.ranges = {settings.tablecol1, settings.tablecol2, settings.tablecol3,
                       settings.tablecol4};
    } else {
        link.workbook = settings.wbelem;
        link.worksheet = settings.wselem;
        link.ranges = {settings.elemcol1, settings.elemcol2, settings.elemcol3, settings.elemcol4};
    }
    return link;
}

void StoreImportLink(Settings& settings, InputTable table, const ImportLink& link) {
    if (table == InputTable::Sheets) {
        settings.wbtable = link.workbook;
        settings.wstable = link.worksheet;
        settings.tablecol1 = link.ranges[0];
        settings.tablecol2 = link.ranges[1];
        settings.tablecol3 = link.ranges[2];
        settings.tablecol4 = link.ranges[3];
    } else {
        settings.wbelem = link.workbook;
        settings.wselem = link.worksheet;
        settings.elemcol1 = link.ranges[0];
        settings.elemcol2 = link.ranges[1];
        settings.elemcol3 = link.ranges[2];
        settings.elemcol4 = link.ranges[3];
    }
}

std::string ConvertDecimalComma(std::string text, bool convert) {
    if (!convert || text.find(',') == std::string::npos) return text;
    std::string converted = text;
    std::replace(converted.begin(), converted.end(), ',', '.');
    // Only a number written with a decimal comma changes; a comma in a description stays.
    return ParseDecimal(converted) ? converted : text;
}

int PreviewSelection(const Worksheet& sheet, const CellRange& block, bool convertComma,
                     ImportPreview& preview, std::array<std::string, kImportColumns>& ranges) {
    if (block.Columns() < 1 || block.Rows() < 1) return kTextSelectionUnreadable;
    if (block.Columns() > kImportColumns) return kTextTooManyColumns;
    if (block.Rows() > kMaxImportTableRows) return kTextImportTooManyRows;
    ImportPreview fresh;
    fresh.rows = block.Rows();
    for (int c = 1; c <= block.Columns(); ++c) {
        const int32_t column = block.column1 + c - 1;
        const std::string range =
            CellAddress(column, block.row1) + ":" + CellAddress(column, block.row2);
        fresh.grid.SetCell(c, 0, range);
        for (int32_t r = 1; r <= fresh.rows; ++r)
            fresh.grid.SetCell(
                c, r, ConvertDecimalComma(sheet.Cell(column, block.row1 + r - 1), convertComma));
    }
    // A column the block does not cover is no longer linked: its old range would bring back
    // values the preview does not show.
    for (int c = 1; c <= kImportColumns; ++c)
        ranges[static_cast<std::size_t>(c - 1)] = fresh.grid.Cell(c, 0);
    preview = std::move(fresh);
    return 0;
}

int ReadImportRanges(const Worksheet& sheet, const std::array<std::string, kImportColumns>& ranges,
                     bool convertComma, ImportPreview& preview) {
    std::array<std::optional<CellRange>, kImportColumns> parsed;
    int32_t rows = 0;
    for (int c = 0; c < kImportColumns; ++c) {
        const std::string& text = ranges[static_cast<std::size_t>(c)];
        if (text.empty()) continue;
        parsed[static_cast<std::size_t>(c)] = ParseRange(text);
        if (!parsed[static_cast<std::size_t>(c)]) return kTextRangeInvalid;
        rows = std::max(rows, parsed[static_cast<std::size_t>(c)]->Rows());
    }
    if (rows > kMaxImportTableRows) return kTextImportTooManyRows;
    ImportPreview fresh;
    fresh.rows = rows;
    for (int c = 1; c <= kImportColumns; ++c) {
        fresh.grid.SetCell(c, 0, ranges[static_cast<std::size_t>(c - 1)]);
        const std::optional<CellRange>& range = parsed[static_cast<std::size_t>(c - 1)];
        if (!range) continue;
        for (int32_t r = 1; r <= range->Rows(); ++r)
            fresh.grid.SetCell(
                c, r,
                ConvertDecimalComma(sheet.Cell(range->column1, range->row1 + r - 1), convertComma));
    }
    preview = std::move(fresh);
    return 0;
}

std::string ImportCheck::Message(std::string_view languageText) const {
    std::string text(languageText);
    if (column > 0) text += std::to_string(column) + "," + std::to_string(row);
    return text;
}

ImportCheck CheckImport(const Project& project, InputTable table, const ImportPreview& preview,
                        bool append) {
    for (int column = 1; column <= kImportColumns; ++column) {
        for (int32_t row = 1; row <= preview.rows; ++row) {
            const std::string& text = preview.grid.Cell(column, row);
            if (text.size() > kMaxImportCellChars) return {kTextImportCellTooLong, column, row};
            if (column == 1 || column == 2) {
                // A length must be a plain number; zero or less is no size at all.
                const std::optional<double> value = ParseDecimal(text);
                if (!value || !(*value > 0)) return {kTextImportNotNumber, column, row};
            } else if (column == 3) {
                const std::optional<int32_t> quantity = ParseQuantity(text);
                if (!quantity || *quantity < 0) return {kTextImportNotInteger, column, row};
            }
        }
    }
    const int64_t existing = append ? RowCount(project, table) : 0;
    if (existing + preview.rows > kMaxImportTableRows) return {kTextImportTooManyRows, 0, 0};
    return {};
}

void AppendImportedRows(Project& project, InputTable table, const ImportPreview& preview,
                        const BandTable& bands) {
    const bool parts = table == InputTable::Parts;
    TextGrid& grid = parts ? project.parts : project.sheets;
    int32_t& count = parts ? project.PartRowCount : project.SheetRowCount;
    for (int32_t r = 1; r <= preview.rows; ++r) {
        const int32_t row = count + r;
        for (int column = 1; column <= kImportColumns; ++column)
            grid.SetCell(column, row, preview.grid.Cell(column, r));
        if (parts) {
            grid.SetCell(kGrainColumn, row, "0");
            for (int column = kFirstBandColumn; column <= kLastBandColumn; ++column)
                SetBandCells(grid, bands, column, 0, row);
        }
    }
    count += preview.rows;
    RecomputeQuantityTotals(project);
}

ImportReopen ReopenImportLink(const ImportLink& link, bool convertComma,
                              const WorkbookLimits& limits) {
    ImportReopen reopen;
    std::error_code error;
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
    reopen.error = ReadImportRanges(*sheet, link.ranges, convertComma, reopen.preview);
    return reopen;
}

std::string MessageWithDetail(std::string_view languageText, std::string_view detail) {
    std::string text(languageText);
    if (detail.empty()) return text;
    if (!text.empty() && text.back() != ' ') text += ' ';
    text += detail;
    return text;
}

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
    WorkbookRead read = ReadWorkbookFile(workbook, limits);
    if (read.error != 0) return {read.error, "(" + workbook.string() + ")"};
    const Worksheet* sheet =
        worksheet.empty() ? &read.workbook.sheets.front() : read.workbook.Find(worksheet);
    if (sheet == nullptr) return {kTextWorksheetMissing, std::string(worksheet)};

    // Both tables are checked before either changes, so a refused half leaves everything.
    Project result = project;
    const std::pair<InputTable, std::string_view> halves[] = {{InputTable::Sheets, sheetRanges},
                                                              {InputTable::Parts, partRanges}};
    for (const auto& [table, list] : halves) {
        if (list.empty()) continue;
        const auto ranges = SplitRangeList(list);
        if (!ranges) return {kTextTooManyColumns, std::string(list)};
        ImportPreview preview;
        const int error = ReadImportRanges(*sheet, *ranges, convertComma, preview);
        if (error != 0) return {error, std::string(list)};
        const ImportCheck check = CheckImport(result, table, preview, append);
        if (!check.Ok()) return {check.error, check.Message("")};
        if (!append) ClearTable(result, table);
        AppendImportedRows(result, table, preview, bands);
    }
    project = std::move(result);
    return {};
}

}  // namespace trimora

#include "files/spreadsheet_import.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config/memory_store.h"

namespace trimora {
namespace {

namespace fs = std::filesystem;

fs::path Fixture(const char* name) {
    return fs::path(TRIMORA_TEST_DATA_DIR) / "workbooks" / name;
}

BandTable Bands() {
    BandTable bands;
    bands.records.push_back({"none", "0", "-", "0", "0"});
    bands.records.push_back({"ABS 2", "2", "=", "1", "0.5"});
    return bands;
}

Worksheet Sheet(std::initializer_list<std::tuple<int32_t, int32_t, const char*>> cells) {
    Worksheet sheet;
    for (const auto& [column, row, text] : cells) sheet.cells[{row, column}] = text;
    return sheet;
}

ImportPreview PreviewOf(std::initializer_list<std::array<const char*, 4>> rows) {
    ImportPreview preview;
    for (const auto& row : rows) {
        ++preview.rows;
        for (int c = 1; c <= 4; ++c)
            preview.grid.SetCell(c, preview.rows, row[static_cast<std::size_t>(c - 1)]);
    }
    return preview;
}

Project PartsProject(int32_t rows) {
    Project project;
    for (int32_t row = 1; row <= rows; ++row) {
        project.parts.SetCell(1, row, "100");
        project.parts.SetCell(2, row, "50");
        project.parts.SetCell(3, row, "1");
        project.parts.SetCell(4, row, "P" + std::to_string(row));
        project.parts.SetCell(5, row, "1");
    }
    project.PartRowCount = rows;
    RecomputeQuantityTotals(project);
    return project;
}

TEST(SpreadsheetImportPreview, SelectionFillsRangesAndValues) {
    const Worksheet sheet = Sheet({{2, 7, "720"}, {3, 7, "12,5"}, {2, 8, "600"}, {5, 8, "x"}});
    ImportPreview preview;
    std::array<std::string, 4> ranges = {"old1", "old2", "old3", "old4"};
    ASSERT_EQ(PreviewSelection(sheet, CellRange{2, 7, 4, 9}, true, preview, ranges), 0);
    EXPECT_EQ(ranges, (std::array<std::string, 4>{"B7:B9", "C7:C9", "D7:D9", ""}));
    EXPECT_EQ(preview.rows, 3);
    EXPECT_EQ(preview.grid.Cell(1, 0), "B7:B9");
    EXPECT_EQ(preview.grid.Cell(4, 0), "");
    EXPECT_EQ(preview.grid.Cell(1, 1), "720");
    EXPECT_EQ(preview.grid.Cell(2, 1), "12.5");
    EXPECT_EQ(preview.grid.Cell(1, 2), "600");
    EXPECT_EQ(preview.grid.Cell(3, 3), "");

    ImportPreview kept;
    ASSERT_EQ(PreviewSelection(sheet, CellRange{3, 7, 3, 7}, false, kept, ranges), 0);
    EXPECT_EQ(kept.grid.Cell(1, 1), "12,5");
    EXPECT_EQ(kept.grid.Cell(1, 0), "C7:C7");
}

TEST(SpreadsheetImportPreview, DecimalCommasOnlyInNumbers) {
    EXPECT_EQ(ConvertDecimalComma("12,5", true), "12.5");
    EXPECT_EQ(ConvertDecimalComma("12,5", false), "12,5");
    EXPECT_EQ(ConvertDecimalComma(",5", true), ".5");
    EXPECT_EQ(ConvertDecimalComma("Side, left", true), "Side, left");
    EXPECT_EQ(ConvertDecimalComma("1,234,5", true), "1,234,5");
    EXPECT_EQ(ConvertDecimalComma("720", true), "720");
}

TEST(SpreadsheetImportPreview, WideOrTallSelectionLeavesThePreview) {
    const Worksheet sheet = Sheet({{1, 1, "1"}});
    ImportPreview preview = PreviewOf({{"1", "2", "3", "a"}});
    std::array<std::string, 4> ranges = {"A1:A1", "", "", ""};
    EXPECT_EQ(PreviewSelection(sheet, CellRange{1, 1, 5, 3}, true, preview, ranges),
              kTextTooManyColumns);
    EXPECT_EQ(
        PreviewSelection(sheet, CellRange{1, 1, 1, kMaxImportTableRows + 1}, true, preview, ranges),
        kTextImportTooManyRows);
    EXPECT_EQ(preview.rows, 1);
    EXPECT_EQ(preview.grid.Cell(4, 1), "a");
    EXPECT_EQ(ranges[0], "A1:A1");
}

TEST(SpreadsheetImportPreview, RememberedRangesTakeTheLongestRange) {
    const Worksheet sheet =
        Sheet({{1, 2, "10"}, {1, 3, "11"}, {1, 4, "12"}, {2, 2, "5"}, {3, 2, "1,5"}});
    ImportPreview preview;
    ASSERT_EQ(ReadImportRanges(sheet, {"A2:A4", "B2:B2", "", "c2:c2"}, true, preview), 0);
    EXPECT_EQ(preview.rows, 3);
    EXPECT_EQ(preview.grid.Cell(1, 3), "12");
    EXPECT_EQ(preview.grid.Cell(2, 1), "5");
    EXPECT_EQ(preview.grid.Cell(2, 2), "");
    EXPECT_EQ(preview.grid.Cell(3, 0), "");
    EXPECT_EQ(preview.grid.Cell(4, 1), "1.5");
    EXPECT_EQ(preview.grid.Cell(4, 0), "c2:c2");

    EXPECT_EQ(ReadImportRanges(sheet, {"A2:A4", "nonsense", "", ""}, true, preview),
              kTextRangeInvalid);
    EXPECT_EQ(preview.rows, 3);
}

TEST(SpreadsheetImportCheck, FirstRefusedCellColumnByColumn) {
    struct Case {
        ImportPreview preview;
        int error;
        int column;
        int32_t row;
    };
    const std::string longText(kMaxImportCellChars + 1, 'x');
    const Case cases[] = {
        {PreviewOf({{"720", "560", "2", "Side"}, {"12.5", "1e2", "0", ""}}), 0, 0, 0},
        {PreviewOf({{"720", "560", "2", ""}, {"12,5", "x", "y", ""}}), kTextImportNotNumber, 1, 2},
        {PreviewOf({{"720", "2750 mm", "x", ""}}), kTextImportNotNumber, 2, 1},
        {PreviewOf({{"720", "", "2", ""}}), kTextImportNotNumber, 2, 1},
        {PreviewOf({{"0", "1", "2", ""}}), kTextImportNotNumber, 1, 1},
        {PreviewOf({{"1", "1", "1.5", ""}}), kTextImportNotInteger, 3, 1},
        {PreviewOf({{"1", "1", "", ""}}), kTextImportNotInteger, 3, 1},
        {PreviewOf({{"1", "1", "-1", ""}}), kTextImportNotInteger, 3, 1},
        {PreviewOf({{"1", "1", "1", longText.c_str()}}), kTextImportCellTooLong, 4, 1},
    };
    const Project project;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const ImportCheck check = CheckImport(project, InputTable::Parts, cases[i].preview, true);
        EXPECT_EQ(check.error, cases[i].error) << i;
        EXPECT_EQ(check.column, cases[i].column) << i;
        EXPECT_EQ(check.row, cases[i].row) << i;
    }
    EXPECT_EQ((ImportCheck{kTextImportNotNumber, 1, 2}).Message("Bad: "), "Bad: 1,2");
    EXPECT_EQ(MessageWithDetail("Not found ", "(a.xlsx)"), "Not found (a.xlsx)");
    EXPECT_EQ(MessageWithDetail("Missing:", "Parts"), "Missing: Parts");
    EXPECT_EQ(MessageWithDetail("Bad", ""), "Bad");
}

TEST(SpreadsheetImportCheck, RowsBeyondTheTableLimitAreRefused) {
    ImportPreview preview = PreviewOf({{"1", "1", "1", ""}, {"1", "1", "1", ""}});
    const Project full = PartsProject(kMaxImportTableRows - 1);
    EXPECT_EQ(CheckImport(full, InputTable::Parts, preview, true).error, kTextImportTooManyRows);
    // In place of the rows it fits.
    EXPECT_TRUE(CheckImport(full, InputTable::Parts, preview, false).Ok());
}

TEST(SpreadsheetImportFill, AppendedPartsGetGrainAndNoBandOnEveryEdge) {
    Project project = PartsProject(10);
    const ImportPreview preview = PreviewOf(
        {{"720", "560", "2", "Side"}, {"600", "300", "1", "Shelf"}, {"12.5", "40", "3", ""}});
    ASSERT_TRUE(CheckImport(project, InputTable::Parts, preview, true).Ok());
    AppendImportedRows(project, InputTable::Parts, preview, Bands());
    EXPECT_EQ(project.PartRowCount, 13);
    EXPECT_EQ(project.PartQuantityTotal, 10 + 6);
    EXPECT_EQ(project.parts.Cell(4, 10), "P10");
    EXPECT_EQ(project.parts.Cell(5, 10), "1");
    EXPECT_EQ(project.parts.Cell(1, 11), "720");
    EXPECT_EQ(project.parts.Cell(4, 12), "Shelf");
    EXPECT_EQ(project.parts.Cell(1, 13), "12.5");
    for (int32_t row = 11; row <= 13; ++row) {
        EXPECT_EQ(project.parts.Cell(kGrainColumn, row), "0");
        for (int column = 6; column <= 9; ++column) {
            EXPECT_EQ(project.parts.Cell(column, row), "none");
            EXPECT_EQ(project.parts.Cell(column + 4, row), "0");
            EXPECT_EQ(project.parts.Cell(column + 8, row), "-");
        }
    }
}

TEST(SpreadsheetImportFill, SheetsInPlaceOfTheTable) {
    Project project;
    project.sheets.SetCell(1, 1, "9");
    project.sheets.SetCell(3, 1, "4");
    project.SheetRowCount = 1;
    RecomputeQuantityTotals(project);
    const ImportPreview preview = PreviewOf({{"2750", "1830", "3", "Oak"}});
    ClearTable(project, InputTable::Sheets);
    AppendImportedRows(project, InputTable::Sheets, preview, Bands());
    EXPECT_EQ(project.SheetRowCount, 1);
    EXPECT_EQ(project.SheetQuantityTotal, 3);
    EXPECT_EQ(project.sheets.Cell(1, 1), "2750");
    EXPECT_EQ(project.sheets.Cell(4, 1), "Oak");
}

TEST(SpreadsheetImportLink, SettingsRoundTripAndReopen) {
    Settings settings;
    EXPECT_FALSE(ImportLinkOf(settings, InputTable::Parts).HasWorkbook());
    ImportLink link;
    link.workbook = Fixture("cutlist.xlsx").string();
    link.worksheet = "Parts";
    link.ranges = {"A2:A3", "B2:B3", "C2:C3", "D2:D3"};
    StoreImportLink(settings, InputTable::Parts, link);
    EXPECT_EQ(settings.elemcol3, "C2:C3");
    EXPECT_EQ(settings.wbtable, " ");

    // The twelve values survive the settings store.
    MemoryStore store;
    SaveImportSettings(store, settings);
    Settings read;
    LoadImportSettings(store, read);
    EXPECT_EQ(ImportLinkOf(read, InputTable::Parts), link);

    const ImportReopen reopen = ReopenImportLink(link, true);
    ASSERT_EQ(reopen.error, 0);
    EXPECT_EQ(reopen.preview.rows, 2);
    EXPECT_EQ(reopen.preview.grid.Cell(4, 2), "Top shelf");
    EXPECT_EQ(reopen.preview.grid.Cell(1, 2), "0.3");

    ImportLink missing = link;
    missing.workbook = "/no/such/book.xlsx";
    const ImportReopen gone = ReopenImportLink(missing, true);
    EXPECT_EQ(gone.error, kTextWorkbookNotFound);
    EXPECT_EQ(gone.detail, "(/no/such/book.xlsx)");

    ImportLink otherSheet = link;
    otherSheet.worksheet = "Gone";
    EXPECT_EQ(ReopenImportLink(otherSheet, true).error, kTextWorksheetMissing);
}

TEST(SpreadsheetImportCommandLine, AllOrNothing) {
    Project project = PartsProject(2);
    const BandTable bands = Bands();
    WorkbookImport done = ImportWorkbookRanges(project, Fixture("cutlist.xlsx"), "Parts", "",
                                               "A2:A3,B2:B3,C2:C3,D2:D3", true, true, bands);
    ASSERT_TRUE(done.ok()) << done.error;
    EXPECT_EQ(project.PartRowCount, 4);
    EXPECT_EQ(project.parts.Cell(4, 4), "Top shelf");

    // Row 4 has no width: the part half is refused, and so is the sheet half with it.
    const Project before = project;
    WorkbookImport refused =
        ImportWorkbookRanges(project, Fixture("cutlist.xlsx"), "Stock sheets",
                             "A2:A3,B2:B3,C2:C3,D2:D3", "A2:A4,B2:B4,C2:C4", true, false, bands);
    EXPECT_EQ(refused.error, kTextImportNotNumber);
    refused =
        ImportWorkbookRanges(project, Fixture("cutlist.xlsx"), "Parts", "A2:A3,B2:B3,C2:C3,D2:D3",
                             "A2:A4,B2:B4,C2:C4", true, false, bands);
    EXPECT_EQ(refused.error, kTextImportNotNumber);
    EXPECT_EQ(refused.detail, "2,3");
    EXPECT_EQ(project.PartRowCount, before.PartRowCount);
    EXPECT_EQ(project.SheetRowCount, 0);

    // The default worksheet is the first; the ranges list takes at most four.
    EXPECT_EQ(ImportWorkbookRanges(project, Fixture("cutlist.xlsx"), "", "A1,A2,A3,A4,A5", "", true,
                                   true, bands)
                  .error,
              kTextTooManyColumns);
    EXPECT_EQ(
        ImportWorkbookRanges(project, Fixture("bomb.xlsx"), "", "", "A1:A2", true, true, bands)
            .error,
        kTextWorkbookTooLarge);
    EXPECT_EQ(ImportWorkbookRanges(project, Fixture("cutlist.xlsx"), "Nope", "", "A1:A2", true,
                                   true, bands)
                  .error,
              kTextWorksheetMissing);

    // Sheets in place of the table, from the semicolon text file.
    Project fresh;
    done = ImportWorkbookRanges(fresh, Fixture("semicolon_utf8.csv"), "", "A2:A3,B2:B3,C2:C3,D2:D3",
                                "", true, false, bands);
    ASSERT_TRUE(done.ok()) << done.error;
    EXPECT_EQ(fresh.SheetRowCount, 2);
    EXPECT_EQ(fresh.sheets.Cell(1, 2), "12.5");
    EXPECT_EQ(fresh.sheets.Cell(4, 2), "Leđa; zadnja");
}

}  // namespace
}  // namespace trimora

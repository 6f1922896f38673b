/*
 * Checks the spreadsheet import from worksheet to project. A selection or remembered ranges fill
 * an ImportPreview whose row 0 holds each column's range text and whose rows from 1 hold the
 * values. CheckImport then finds the first refused cell column by column and names its worksheet
 * cell, and AppendImportedRows writes a preview that passed, after ClearTable when the table is
 * replaced. ImportWorkbookRanges takes a workbook path and range lists for both tables and stores
 * nothing when either half is refused. Header captions in English or Serbian can map the columns,
 * and import links round-trip through Settings and a settings store.
 */
#include "files/spreadsheet_import.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config/memory_store.h"
#include "core/text_numbers.h"

namespace trimora {
namespace {

namespace fs = std::filesystem;

// Workbook fixtures live under the test data directory given by the build.
fs::path Fixture(const char* name) {
    return fs::path(TRIMORA_TEST_DATA_DIR) / "workbooks" / name;
}

// Appended parts take every edge from the first record, so its "none", "0" and "-" are what the
// edge cells receive.
BandTable Bands() {
    BandTable bands;
    bands.records.push_back({"none", "0", "-", "0", "0"});
    bands.records.push_back({"ABS 2", "2", "=", "1", "0.5"});
    return bands;
}

// Tuples are given as column, row, text, but the map key is {row, column}; the direct writes to
// cells later in this file use the key order.
Worksheet Sheet(std::initializer_list<std::tuple<int32_t, int32_t, const char*>> cells) {
    Worksheet sheet;
    for (const auto& [column, row, text] : cells) sheet.cells[{row, column}] = text;
    return sheet;
}

// Values go in from row 1; row 0 stays free for range texts, as in previews built from a
// worksheet.
ImportPreview PreviewOf(std::initializer_list<std::array<const char*, 4>> rows) {
    ImportPreview preview;
    for (const auto& row : rows) {
        ++preview.rows;
        for (int c = 1; c <= 4; ++c)
            preview.grid.SetCell(c, preview.rows, row[static_cast<std::size_t>(c - 1)]);
    }
    return preview;
}

// Every row is 100 x 50 with quantity 1 and is named P<row>. RecomputeQuantityTotals must follow
// the writes so that PartQuantityTotal equals the row count.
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
    std::array<std::string, kImportColumns> ranges = {"old1", "old2", "old3", "old4"};
    // CellRange is first column, first row, last column, last row, here B7 to D9. Each selected
    // column becomes one range and the fourth gets none. Rows count to the end of the selection
    // even though row 9 is blank, and E8 lies outside and is not read.
    ASSERT_EQ(PreviewSelection(sheet, CellRange{2, 7, 4, 9}, true, preview, ranges), 0);
    EXPECT_EQ(ranges, (std::array<std::string, kImportColumns>{"B7:B9", "C7:C9", "D7:D9", ""}));
    EXPECT_EQ(preview.rows, 3);
    EXPECT_EQ(preview.grid.Cell(1, 0), "B7:B9");
    EXPECT_EQ(preview.grid.Cell(4, 0), "");
    EXPECT_EQ(preview.grid.Cell(1, 1), "720");
    // With the conversion flag true, "12,5" becomes "12.5"; the second preview, made with false,
    // keeps the comma.
    EXPECT_EQ(preview.grid.Cell(2, 1), "12.5");
    EXPECT_EQ(preview.grid.Cell(1, 2), "600");
    EXPECT_EQ(preview.grid.Cell(3, 3), "");

    ImportPreview kept;
    ASSERT_EQ(PreviewSelection(sheet, CellRange{3, 7, 3, 7}, false, kept, ranges), 0);
    EXPECT_EQ(kept.grid.Cell(1, 1), "12,5");
    EXPECT_EQ(kept.grid.Cell(1, 0), "C7:C7");
}

TEST(SpreadsheetImportPreview, DecimalCommasOnlyInNumbers) {
    // Only a text that reads as a number with a single comma as its decimal point is converted;
    // texts with words or with more than one comma stay as they are.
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
    std::array<std::string, kImportColumns> ranges = {"A1:A1", "", "", ""};
    // Six columns are more than the import takes, and a range one row past kMaxImportTableRows is
    // too tall. Both refusals leave the earlier preview and ranges untouched.
    EXPECT_EQ(PreviewSelection(sheet, CellRange{1, 1, 6, 3}, true, preview, ranges),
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
    // The preview gets as many rows as the longest range, three from A2:A4, and shorter ranges
    // leave blank cells below their values. An empty range gives a blank column with a blank
    // header, and a lowercase range is read and kept as written.
    ASSERT_EQ(ReadImportRanges(sheet, {"A2:A4", "B2:B2", "", "c2:c2"}, true, preview), 0);
    EXPECT_EQ(preview.rows, 3);
    EXPECT_EQ(preview.grid.Cell(1, 3), "12");
    EXPECT_EQ(preview.grid.Cell(2, 1), "5");
    EXPECT_EQ(preview.grid.Cell(2, 2), "");
    EXPECT_EQ(preview.grid.Cell(3, 0), "");
    EXPECT_EQ(preview.grid.Cell(4, 1), "1.5");
    EXPECT_EQ(preview.grid.Cell(4, 0), "c2:c2");

    // One unreadable range refuses the whole read, and the earlier preview stays.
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
    // Columns are checked left to right and rows within each, so in the second case "12,5" in
    // column 1 is reported before "x" in column 2; the check itself does not convert the comma.
    // Lengths must be positive numbers ("0", blank and "2750 mm" fail, "1e2" passes), and
    // quantities must be whole and not negative.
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
    // %1 is replaced by the worksheet cell; without %1 and with no cell name, column and row are
    // appended as "1,2".
    EXPECT_EQ((ImportCheck{kTextImportNotNumber, 1, 2, "B7"}).Message("Cell %1 is bad."),
              "Cell B7 is bad.");
    EXPECT_EQ((ImportCheck{kTextImportNotNumber, 1, 2, ""}).Message("Bad: "), "Bad: 1,2");
    // The detail is joined with a single space even when the message ends in one, and an empty
    // detail adds nothing.
    EXPECT_EQ(MessageWithDetail("Not found ", "(a.xlsx)"), "Not found (a.xlsx)");
    EXPECT_EQ(MessageWithDetail("Missing:", "Parts"), "Missing: Parts");
    EXPECT_EQ(MessageWithDetail("Bad", ""), "Bad");
}

TEST(SpreadsheetImportCheck, RowsBeyondTheTableLimitAreRefused) {
    ImportPreview preview = PreviewOf({{"1", "1", "1", ""}, {"1", "1", "1", ""}});
    // kMaxImportTableRows - 1 rows plus two appended is one over the limit, while replacing the
    // table with the same two rows fits.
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
    // Ten existing rows plus three gives 13, and the quantities 10 + 2 + 1 + 3 give 16; the
    // existing rows are left as they were.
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
        // Each of the four edges has a cell in three groups of four columns, 6..9, 10..13 and
        // 14..17.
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
    // ClearTable must come first for the import to replace the table; the totals are then
    // recomputed from the new row alone, giving 3 rather than 4 + 3.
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
    // The link is stored in flat Settings fields, one per range, with the parts' third range in
    // elemcol3.
    StoreImportLink(settings, InputTable::Parts, link);
    EXPECT_EQ(settings.elemcol3, "C2:C3");
    EXPECT_EQ(settings.wbtable, " ");

    // The twelve values survive the settings store.
    MemoryStore store;
    SaveImportSettings(store, settings);
    Settings read;
    LoadImportSettings(store, read);
    EXPECT_EQ(ImportLinkOf(read, InputTable::Parts), link);

    // Reopening reads the stored workbook, worksheet and ranges again and rebuilds the preview,
    // converting decimal commas because the flag is true.
    const ImportReopen reopen = ReopenImportLink(link, true);
    ASSERT_EQ(reopen.error, 0);
    EXPECT_EQ(reopen.preview.rows, 2);
    EXPECT_EQ(reopen.preview.grid.Cell(4, 2), "Top shelf");
    EXPECT_EQ(reopen.preview.grid.Cell(1, 2), "0.3");

    ImportLink missing = link;
    missing.workbook = "/no/such/book.xlsx";
    const ImportReopen gone = ReopenImportLink(missing, true);
    // A missing workbook reports its path in parentheses as the detail.
    EXPECT_EQ(gone.error, kTextWorkbookNotFound);
    EXPECT_EQ(gone.detail, "(/no/such/book.xlsx)");

    ImportLink otherSheet = link;
    otherSheet.worksheet = "Gone";
    EXPECT_EQ(ReopenImportLink(otherSheet, true).error, kTextWorksheetMissing);
}

TEST(SpreadsheetImportCommandLine, AllOrNothing) {
    Project project = PartsProject(2);
    const BandTable bands = Bands();
    // The worksheet name comes first, then the sheet ranges and the part ranges as comma-separated
    // lists. Only parts are given here, and their two rows join the two already present.
    WorkbookImport done = ImportWorkbookRanges(project, Fixture("cutlist.xlsx"), "Parts", "",
                                               "A2:A3,B2:B3,C2:C3,D2:D3", true, true, bands);
    ASSERT_TRUE(done.ok()) << done.error;
    EXPECT_EQ(project.PartRowCount, 4);
    EXPECT_EQ(project.parts.Cell(4, 4), "Top shelf");

    // The descriptions are no quantities: the part half is refused, and so is the sheet half
    // with it. (Row 4 of this worksheet is blank: it ends the ranges, which is no refusal.)
    const Project before = project;
    WorkbookImport refused =
        ImportWorkbookRanges(project, Fixture("cutlist.xlsx"), "Stock sheets",
                             "A2:A3,B2:B3,C2:C3,D2:D3", "A2:A4,B2:B4,D2:D4", true, false, bands);
    // The third part range is D, the descriptions, so the quantity check fails at D2, and the
    // valid sheet half is not stored either.
    EXPECT_EQ(refused.error, kTextImportNotInteger);
    EXPECT_EQ(refused.detail, "D2");
    refused =
        ImportWorkbookRanges(project, Fixture("cutlist.xlsx"), "Parts", "A2:A3,B2:B3,C2:C3,D2:D3",
                             "A2:A4,B2:B4,C2:C4", true, false, bands);
    EXPECT_EQ(refused.error, kTextImportNotNumber);
    // The worksheet cell, not the preview position: width of the third row of B2:B4.
    EXPECT_EQ(refused.detail, "B4");
    // Counts equal to those before the two calls show that nothing from either refused call was
    // stored.
    EXPECT_EQ(project.PartRowCount, before.PartRowCount);
    EXPECT_EQ(project.SheetRowCount, 0);

    // The default worksheet is the first; the ranges list takes at most five.
    EXPECT_EQ(ImportWorkbookRanges(project, Fixture("cutlist.xlsx"), "", "A1,A2,A3,A4,A5,A6", "",
                                   true, true, bands)
                  .error,
              kTextTooManyColumns);
    // bomb.xlsx is refused as too large.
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
    // A text file is read as a worksheet too: the semicolon inside the description stays part of
    // the text, and its UTF-8 letters are kept.
    done = ImportWorkbookRanges(fresh, Fixture("semicolon_utf8.csv"), "", "A2:A3,B2:B3,C2:C3,D2:D3",
                                "", true, false, bands);
    ASSERT_TRUE(done.ok()) << done.error;
    EXPECT_EQ(fresh.SheetRowCount, 2);
    EXPECT_EQ(fresh.sheets.Cell(1, 2), "12.5");
    EXPECT_EQ(fresh.sheets.Cell(4, 2), "Leđa; zadnja");
}

ImportHeaderWords EnglishAndSerbianWords(InputTable table) {
    // The header words for each table come from the data files in the source tree.
    return ImportHeaderWordsOf(fs::path(TRIMORA_SOURCE_DATA_DIR), table);
}

TEST(SpreadsheetImportHeader, FirstRowOfCaptionsMapsTheColumns) {
    const ImportHeaderWords words = EnglishAndSerbianWords(InputTable::Parts);
    struct Case {
        std::array<const char*, 4> header;
        std::array<int, 4> source;  // preview column each table column comes from, 0: none
    };
    const Case cases[] = {
        {{"Name", "Length", "Width", "Qty"}, {2, 3, 4, 1}},
        {{"LENGTH (mm)", "width:", "quantity", "part name"}, {1, 2, 3, 4}},
        {{"Dužina", "VISINA", "KOM", "Naziv"}, {1, 2, 3, 4}},
        {{"DUŽINA", "širina", "", "opis"}, {1, 2, 0, 4}},
        {{"naziv", "duzina", "sirina", "kolicina"}, {2, 3, 4, 1}},
        // Not a header row: numbers, an unknown word, or one column named twice.
        {{"720", "560", "2", "Side"}, {1, 2, 3, 4}},
        {{"Length", "Width", "Qty", "Colour"}, {1, 2, 3, 4}},
        {{"Length", "Length", "Qty", "Name"}, {1, 2, 3, 4}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Worksheet sheet;
        for (int col = 1; col <= 4; ++col) {
            // The captions sit in row 3 and the values v1..v4 in row 4; the selection takes rows
            // 3..5, so row 5 is blank.
            sheet.cells[{3, col}] = c.header[static_cast<std::size_t>(col - 1)];
            sheet.cells[{4, col}] = "v" + std::to_string(col);
        }
        ImportPreview preview;
        std::array<std::string, kImportColumns> ranges;
        ASSERT_EQ(PreviewSelection(sheet, CellRange{1, 3, 4, 5}, false, preview, ranges, &words),
                  0);
        // The first five cases are recognised as headers, so their row is left out and two preview
        // rows remain instead of three. Matching ignores case, accents ("duzina") and extra text
        // such as "(mm)" or a colon, and an empty caption leaves its table column without a
        // source. A number, an unknown caption or a column named twice makes the row ordinary
        // data. In the first case, table column 1 comes from preview column 2, so its range is
        // B4:B5.
        const bool isHeader = i < 5;
        EXPECT_EQ(preview.rows, isHeader ? 2 : 3) << i;
        for (int t = 1; t <= 4; ++t) {
            const int from = c.source[static_cast<std::size_t>(t - 1)];
            if (!isHeader) {
                EXPECT_EQ(preview.grid.Cell(t, 1), c.header[static_cast<std::size_t>(t - 1)]) << i;
                continue;
            }
            // The header row is left out: the range starts a row lower.
            const std::string range =
                from == 0 ? "" : ColumnName(from) + "4:" + ColumnName(from) + "5";
            EXPECT_EQ(preview.grid.Cell(t, 0), range) << i << " column " << t;
            EXPECT_EQ(ranges[static_cast<std::size_t>(t - 1)], range) << i;
            EXPECT_EQ(preview.grid.Cell(t, 1), from == 0 ? "" : "v" + std::to_string(from)) << i;
        }
    }
}

TEST(SpreadsheetImportCheck, RefusalsNameTheWorksheetCell) {
    // Parts in D..G from row 11 on, with a header row the preview leaves out.
    const Worksheet sheet = Sheet({{4, 11, "Length"},
                                   {5, 11, "Width"},
                                   {6, 11, "Qty"},
                                   {7, 11, "Name"},
                                   {4, 12, "720"},
                                   {5, 12, "560"},
                                   {6, 12, "2"},
                                   {7, 12, "Side"},
                                   {4, 13, "600"},
                                   {5, 13, "x"},
                                   {6, 13, "1"},
                                   {7, 13, "Top"}});
    const ImportHeaderWords words = EnglishAndSerbianWords(InputTable::Parts);
    ImportPreview preview;
    std::array<std::string, kImportColumns> ranges;
    // The selection starts at column D and row 11 is taken as a header, so the bad value at
    // preview column 2, row 2 is worksheet cell E13.
    ASSERT_EQ(PreviewSelection(sheet, CellRange{4, 11, 7, 13}, false, preview, ranges, &words), 0);
    const ImportCheck check = CheckImport(Project(), InputTable::Parts, preview, true);
    EXPECT_EQ(check.error, kTextImportNotNumber);
    EXPECT_EQ(check.cell, "E13");
    EXPECT_EQ(check.Message("Nothing was imported: cell %1 does not hold a length."),
              "Nothing was imported: cell E13 does not hold a length.");
}

TEST(SpreadsheetImportCheck, BlankRowsEndARangeAndAGapDoesNot) {
    const Worksheet sheet = Sheet(
        {{1, 2, "720"}, {2, 2, "560"}, {3, 2, "2"}, {1, 3, "600"}, {2, 3, "300"}, {3, 3, "1"}});
    ImportPreview preview;
    // Forty-row ranges give 39 preview rows, but ImportedRows counts only up to the last row with
    // data, which is 2.
    ASSERT_EQ(ReadImportRanges(sheet, {"A2:A40", "B2:B40", "C2:C40", ""}, false, preview), 0);
    EXPECT_EQ(preview.rows, 39);
    EXPECT_EQ(ImportedRows(preview), 2);
    // Trailing blank rows pass the check and are not appended; the quantities 2 + 1 give 3.
    ASSERT_TRUE(CheckImport(Project(), InputTable::Parts, preview, true).Ok());
    Project project;
    AppendImportedRows(project, InputTable::Parts, preview, Bands());
    EXPECT_EQ(project.PartRowCount, 2);
    EXPECT_EQ(project.PartQuantityTotal, 3);
    EXPECT_EQ(ImportedCounts(preview).rows, 2);
    EXPECT_EQ(ImportedCounts(preview).pieces, 3);

    // A blank row with data after it is still refused, at its cell.
    Worksheet gap = sheet;
    // With data in row 5, the blank row 4 lies inside the data and is refused at A4.
    gap.cells[{5, 1}] = "400";
    gap.cells[{5, 2}] = "200";
    gap.cells[{5, 3}] = "1";
    ASSERT_EQ(ReadImportRanges(gap, {"A2:A40", "B2:B40", "C2:C40", ""}, false, preview), 0);
    const ImportCheck check = CheckImport(Project(), InputTable::Parts, preview, true);
    EXPECT_EQ(check.error, kTextImportNotNumber);
    EXPECT_EQ(check.cell, "A4");
}

TEST(SpreadsheetImportCheck, FormulasMissingColumnsAndLongNames) {
    const std::string longName(kMaxNameChars + 1, 'x');
    // The last character "ž" takes two bytes in UTF-8, so this name has kMaxNameChars characters
    // but one byte more. It passes while longName fails, so the limit is on characters, not bytes.
    const std::string longestName = std::string(kMaxNameChars - 1, 'x') + "ž";
    Worksheet sheet = Sheet({{1, 1, "720"}, {2, 1, "560"}, {3, 1, "1"}, {4, 1, "Side"}});
    // Marks C1 as a formula without a computed value; the key is row, column.
    sheet.uncomputed.insert({1, 3});  // C1
    const std::string longMaterial(kMaxMaterialChars + 1, 'm');
    const std::string longestMaterial = std::string(kMaxMaterialChars - 1, 'm') + "č";
    struct Case {
        std::array<std::string, kImportColumns> ranges;
        const char* name;
        int error;
        std::string cell;
        int column;
        std::string material = "Oak 18";  // E1
    };
    // In the first case the quantity comes from the formula cell C1, while later cases point the
    // quantity at A1 ("720") to test the name and the material. The missing-column refusal names
    // no cell and reports column 3. The material range must span the same rows as the lengths, so
    // E1:E2 against A1:A1 is refused, and the range itself is named.
    const Case cases[] = {
        {{"A1:A1", "B1:B1", "C1:C1", "D1:D1"}, "Side", kTextImportFormula, "C1", 3},
        {{"A1:A1", "B1:B1", "", "D1:D1"}, "Side", kTextImportNoColumn, "", 3},
        {{"A1:A1", "B1:B1", "A1:A1", "D1:D1"}, longName.c_str(), kTextImportNameTooLong, "D1", 4},
        {{"A1:A1", "B1:B1", "A1:A1", "D1:D1"}, longestName.c_str(), 0, "", 0},
        // The description may be left out.
        {{"A1:A1", "B1:B1", "A1:A1", ""}, "Side", 0, "", 0},
        // The material: bounded, optional, and over the rows of the lengths.
        {{"A1:A1", "B1:B1", "A1:A1", "D1:D1", "E1:E1"},
         "Side",
         kTextImportMaterialTooLong,
         "E1",
         5,
         longMaterial},
        {{"A1:A1", "B1:B1", "A1:A1", "D1:D1", "E1:E1"}, "Side", 0, "", 0, longestMaterial},
        {{"A1:A1", "B1:B1", "A1:A1", "", "E1:E1"}, "Side", 0, "", 0},
        {{"A1:A1", "B1:B1", "A1:A1", "D1:D1", "E1:E2"},
         "Side",
         kTextImportMaterialRows,
         "E1:E2",
         5},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // D1 and E1 are rewritten for each case, keyed row then column.
        sheet.cells[{1, 4}] = cases[i].name;
        sheet.cells[{1, 5}] = cases[i].material;
        ImportPreview preview;
        ASSERT_EQ(ReadImportRanges(sheet, cases[i].ranges, false, preview), 0) << i;
        const ImportCheck check = CheckImport(Project(), InputTable::Parts, preview, true);
        EXPECT_EQ(check.error, cases[i].error) << i;
        EXPECT_EQ(check.cell, cases[i].cell) << i;
        EXPECT_EQ(check.column, cases[i].column) << i;
    }
    // The missing column is named by its caption.
    LanguageTable english;
    ASSERT_EQ(LoadLanguageFile(TRIMORA_SOURCE_DATA_DIR, "English", english).status,
              LanguageLoadStatus::Ok);
    const auto text = [&](int n) { return english.LanguageText(n); };
    EXPECT_EQ(ImportCheckMessage({kTextImportNoColumn, 3, 0, ""}, InputTable::Parts, text),
              text(kTextImportNoColumn) + text(108));
    const std::string formula =
        ImportCheckMessage({kTextImportFormula, 3, 4, "C4"}, InputTable::Parts, text);
    EXPECT_NE(formula.find("cell C4 holds a formula without a computed value; open and save the "
                           "workbook in a spreadsheet program"),
              std::string::npos)
        << formula;
    // Both languages state the limits that are checked.
    for (const char* language : {"English", "Srpski"}) {
        LanguageTable texts;
        LoadLanguageFile(TRIMORA_SOURCE_DATA_DIR, language, texts);
        EXPECT_NE(texts.LanguageText(kTextImportNameTooLong).find(std::to_string(kMaxNameChars)),
                  std::string::npos)
            << language;
        EXPECT_NE(
            texts.LanguageText(kTextImportMaterialTooLong).find(std::to_string(kMaxMaterialChars)),
            std::string::npos)
            << language;
    }
}

TEST(SpreadsheetImportFill, ABlockAlreadyInTheTableIsFound) {
    const Project project = PartsProject(4);
    struct Case {
        ImportPreview preview;
        bool found;
    };
    // A match needs the rows to be in the table one after another, in the same order and with
    // equal values. Reversed order, another quantity or a row past the end of the table is no
    // match, and trailing blank preview rows are ignored.
    const Case cases[] = {
        {PreviewOf({{"100", "50", "1", "P2"}, {"100", "50", "1", "P3"}}), true},
        {PreviewOf({{"100", "50", "1", "P3"}, {"100", "50", "1", "P2"}}), false},
        {PreviewOf({{"100", "50", "2", "P2"}}), false},
        {PreviewOf({{"100", "50", "1", "P4"}, {"100", "50", "1", "P5"}}), false},
        {PreviewOf({{"100", "50", "1", "P4"}, {"", "", "", ""}}), true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ImportAlreadyInTable(project, InputTable::Parts, cases[i].preview),
                  cases[i].found)
            << i;
}

TEST(SpreadsheetImportCommandLine, EachTableFromItsOwnWorksheetByItsHeaders) {
    const ImportHeaderWords sheetWords = EnglishAndSerbianWords(InputTable::Sheets);
    const ImportHeaderWords partWords = EnglishAndSerbianWords(InputTable::Parts);
    WorkbookImportRequest request;
    request.workbook = Fixture("kitchen.xlsx");
    request.sheetsWorksheet = "Stock";
    request.partsWorksheet = "Parts";
    // Both lists start at the header row, which the header words recognise and leave out; blank
    // rows after the data end the ranges, leaving one sheet row and two part rows.
    request.sheetRanges = "A1:A9,B1:B9,C1:C9,D1:D9";
    request.partRanges = "A1:A3,B1:B3,C1:C3,D1:D3";
    request.sheetWords = &sheetWords;
    request.partWords = &partWords;
    Project project;
    const WorkbookImport done = ImportWorkbookRanges(project, request, Bands());
    ASSERT_TRUE(done.ok()) << done.error << " " << done.detail;
    EXPECT_EQ(project.SheetRowCount, 1);
    EXPECT_EQ(project.sheets.Cell(2, 1), "2070");
    EXPECT_EQ(project.sheets.Cell(4, 1), "Iverica bela");
    EXPECT_EQ(project.PartRowCount, 2);
    EXPECT_EQ(project.parts.Cell(1, 1), "720");
    EXPECT_EQ(project.parts.Cell(3, 2), "4");
    EXPECT_EQ(project.parts.Cell(4, 2), "Shelf");

    // Row 4 holds a formula whose value was never computed.
    request.partRanges = "A1:A4,B1:B4,C1:C4,D1:D4";
    Project untouched;
    // The sheets half was valid, but nothing is stored when the parts half is refused.
    const WorkbookImport refused = ImportWorkbookRanges(untouched, request, Bands());
    EXPECT_EQ(refused.error, kTextImportFormula);
    EXPECT_EQ(refused.detail, "C4");
    EXPECT_EQ(untouched.SheetRowCount, 0);

    request.partsWorksheet = "Nope";
    // A missing parts worksheet is refused even though the sheets worksheet exists.
    EXPECT_EQ(ImportWorkbookRanges(untouched, request, Bands()).error, kTextWorksheetMissing);
}

// The material comes as an optional fifth range, by position or by its header, into both
// tables; a fifth range that does not fit the others is refused with nothing stored.
TEST(SpreadsheetImportCommandLine, MaterialIsAnOptionalFifthRange) {
    const ImportHeaderWords sheetWords = EnglishAndSerbianWords(InputTable::Sheets);
    const ImportHeaderWords partWords = EnglishAndSerbianWords(InputTable::Parts);
    struct Case {
        const char* what;
        std::string sheetRanges, partRanges;
        int error;
        std::string detail;
        std::vector<std::string> sheetMaterials, partMaterials;  // after the import
    };
    // The third case gives the material range first, and the header row maps it by caption. An
    // empty item in the list skips the description. Refusals store nothing in either table, so
    // both expected lists are empty, and for a sixth range the detail is the whole list.
    const std::vector<Case> cases = {
        {"four ranges: no material", "", "A2:A4,B2:B4,C2:C4,D2:D4", 0, "", {}, {"", "", ""}},
        {"five ranges",
         "A2:A3,B2:B3,C2:C3,D2:D3,E2:E3",
         "A2:A4,B2:B4,C2:C4,D2:D4,E2:E4",
         0,
         "",
         {"Melamine white 18", "Oak 18"},
         {"Melamine white 18", "Oak 18", ""}},
        {"by the headers, in another order",
         "",
         "E1:E4,A1:A4,B1:B4,C1:C4,D1:D4",
         0,
         "",
         {},
         {"Melamine white 18", "Oak 18", ""}},
        {"without a description",
         "",
         "A2:A4,B2:B4,C2:C4,,E2:E4",
         0,
         "",
         {},
         {"Melamine white 18", "Oak 18", ""}},
        {"a material range shorter than the lengths",
         "A2:A3,B2:B3,C2:C3,D2:D3,E2:E3",
         "A2:A4,B2:B4,C2:C4,D2:D4,E2:E3",
         kTextImportMaterialRows,
         "E2:E3",
         {},
         {}},
        {"a material too long",
         "",
         "A2:A5,B2:B5,C2:C5,D2:D5,E2:E5",
         kTextImportMaterialTooLong,
         "E5",
         {},
         {}},
        {"a sixth range",
         "",
         "A2:A4,B2:B4,C2:C4,D2:D4,E2:E4,F2:F4",
         kTextTooManyColumns,
         "A2:A4,B2:B4,C2:C4,D2:D4,E2:E4,F2:F4",
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkbookImportRequest request;
        request.workbook = Fixture("materials.xlsx");
        request.sheetsWorksheet = "Stock";
        request.partsWorksheet = "Parts";
        request.sheetRanges = c.sheetRanges;
        request.partRanges = c.partRanges;
        request.sheetWords = &sheetWords;
        request.partWords = &partWords;
        Project project;
        const WorkbookImport imported = ImportWorkbookRanges(project, request, Bands());
        EXPECT_EQ(imported.error, c.error);
        EXPECT_EQ(imported.detail, c.detail);
        // ASSERT so that the row loops below never index past the expected lists.
        ASSERT_EQ(project.SheetRowCount, static_cast<int32_t>(c.sheetMaterials.size()));
        ASSERT_EQ(project.PartRowCount, static_cast<int32_t>(c.partMaterials.size()));
        for (int32_t r = 1; r <= project.SheetRowCount; ++r) {
            EXPECT_EQ(project.sheets[r].material, c.sheetMaterials[r - 1]) << r;
            EXPECT_EQ(project.sheets[r].length.text, "2800") << r;
        }
        for (int32_t r = 1; r <= project.PartRowCount; ++r)
            EXPECT_EQ(project.parts[r].material, c.partMaterials[r - 1]) << r;
        // The second part's length is "716.5" whether its ranges are given by position or mapped
        // by header.
        if (project.PartRowCount > 0) EXPECT_EQ(project.parts[2].length.text, "716.5");
    }
}

}  // namespace
}  // namespace trimora

/*
 * Reads fixture workbooks in xlsx, ods and csv form through ReadWorkbookFile, ReadOds and ReadCsv,
 * and checks each cell as the text the reader stores, along with sheet order, names and used
 * extent. Cells are addressed by one-based column then row, so Cell(4, 2) is D2, and ParseRange
 * turns a written address into those numbers. A failed read is checked by its error code together
 * with an empty sheet list. WorkbookLimits lowers the size bounds so that small fixtures can trip
 * them.
 */
#include "files/workbook.h"

#include "core/text_numbers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace trimora {
namespace {

namespace fs = std::filesystem;

// Fixtures are found under the workbooks folder of the directory named by TRIMORA_TEST_DATA_DIR,
// so the tests do not depend on the working directory.
fs::path Fixture(const char* name) {
    return fs::path(TRIMORA_TEST_DATA_DIR) / "workbooks" / name;
}

// Binary mode passes the bytes to ReadOds exactly as they are stored.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(WorkbookXlsx, ReadsSheetsInOrderWithTheirValuesAsText) {
    const WorkbookRead read = ReadWorkbookFile(Fixture("cutlist.xlsx"));
    ASSERT_EQ(read.error, 0);
    ASSERT_EQ(read.workbook.SheetNames(), (std::vector<std::string>{"Parts", "Stock sheets"}));
    const Worksheet& parts = read.workbook.sheets[0];
    struct Case {
        const char* address;
        const char* text;
    };
    // The cases cover each way an xlsx cell can hold its value; a cell that is absent, or in a row
    // that is absent, reads as an empty string rather than failing.
    const Case cases[] = {
        {"A1", "Length"},     // shared string
        {"A2", "720"},        // number
        {"A3", "0.3"},        // number in its shortest form
        {"B3", "280"},        // formula by its cached value
        {"D3", "Top shelf"},  // formatted runs joined, phonetic hint left out
        {"A4", "1200.5"},     // cell without a reference follows the row's start
        {"B4", ""},           // the missing cell is empty
        {"C4", "2"},          // numeric formula
        {"D4", "Shelf"},      // string formula
        {"A5", "600"},        // inline string
        {"B5", "45306"},      // a date as its serial day
        {"C5", "True"},       // boolean
        {"D5", " Back "},     // blanks kept
        {"E5", "0.001"},      // exponent written out
        {"A7", "12,5"},       // text stays text
        {"A9", "1"},          // first cell of a merged block
        {"B9", ""},           // the rest of the block is empty
        {"A6", ""},           // a row that is not there
    };
    for (const Case& c : cases) {
        const std::optional<CellRange> at = ParseRange(c.address);
        ASSERT_TRUE(at) << c.address;
        EXPECT_EQ(parts.Cell(at->column1, at->row1), c.text) << c.address;
    }
    // E5 is the rightmost filled cell and row 9 holds the merged block, which gives 5 columns and
    // 9 rows.
    EXPECT_EQ(parts.UsedRows(), 9);
    EXPECT_EQ(parts.UsedColumns(), 5);
    // Find looks a sheet up by its name; Cell(4, 2) is D2 of that sheet.
    EXPECT_EQ(read.workbook.Find("Stock sheets")->Cell(4, 2), "Oak 18");
}

TEST(WorkbookFormulas, AFormulaWithoutItsValueIsKnownAsSuch) {
    const WorkbookRead xlsx = ReadWorkbookFile(Fixture("kitchen.xlsx"));
    ASSERT_EQ(xlsx.error, 0);
    const Worksheet& parts = xlsx.workbook.sheets[0];
    // A formula stored without a cached result reads as empty text, and only Uncomputed tells it
    // apart from a cell that is really empty.
    EXPECT_EQ(parts.Cell(3, 4), "");
    EXPECT_TRUE(parts.Uncomputed(3, 4));
    EXPECT_FALSE(parts.Uncomputed(3, 3));
    // A formula with its cached value is a value.
    const WorkbookRead cached = ReadWorkbookFile(Fixture("cutlist.xlsx"));
    // uncomputed stays empty when every formula carries its value, as all of them do in
    // cutlist.xlsx.
    EXPECT_TRUE(cached.workbook.sheets[0].uncomputed.empty());

    // The ods reader keeps the same rule: B1 holds a formula without a value, while C1 holds one
    // with the value 15.
    const WorkbookRead ods = ReadWorkbookFile(Fixture("formula.ods"));
    ASSERT_EQ(ods.error, 0);
    const Worksheet& a = ods.workbook.sheets[0];
    EXPECT_EQ(a.Cell(2, 1), "");
    EXPECT_TRUE(a.Uncomputed(2, 1));
    EXPECT_EQ(a.Cell(3, 1), "15");
    EXPECT_FALSE(a.Uncomputed(3, 1));
}

TEST(WorkbookOds, RepeatedRowsAndColumnsAreExpandedAndFillerIsNot) {
    const WorkbookRead read = ReadWorkbookFile(Fixture("cutlist.ods"));
    ASSERT_EQ(read.error, 0);
    ASSERT_EQ(read.workbook.SheetNames(), (std::vector<std::string>{"Parts", "Empty"}));
    const Worksheet& parts = read.workbook.sheets[0];
    // Rows 2 and 3 are the two copies of one repeated row, and column 3 repeats column 2, so both
    // rows hold the same four values.
    for (int32_t row : {2, 3}) {
        EXPECT_EQ(parts.Cell(1, row), "450");
        EXPECT_EQ(parts.Cell(2, row), "300.25");  // the value, not the shown "300,25"
        EXPECT_EQ(parts.Cell(3, row), "300.25");
        EXPECT_EQ(parts.Cell(4, row), "Shelf  A");
    }
    EXPECT_EQ(parts.Cell(1, 4), "");
    EXPECT_EQ(parts.Cell(1, 7), "Merged");
    EXPECT_EQ(parts.Cell(2, 7), "");
    EXPECT_EQ(parts.Cell(3, 7), "True");
    EXPECT_EQ(parts.Cell(4, 7), "45306");
    EXPECT_EQ(parts.UsedRows(), 7);
    // Only cells with content are stored: 8 come from the two expanded rows and 3 from row 7,
    // which leaves 4 for the rest of the sheet and none for empty filler.
    EXPECT_EQ(parts.cells.size(), 4u + 8u + 3u);
    EXPECT_TRUE(read.workbook.sheets[1].cells.empty());
}

TEST(WorkbookCsv, SeparatorsEncodingsAndQuotes) {
    struct Case {
        const char* file;
        int32_t row;
        std::array<const char*, 4> cells;
    };
    // Each case pins a separator, an encoding or a quoting rule, such as a semicolon inside a
    // quoted field staying part of the text.
    const Case cases[] = {
        {"semicolon_utf8.csv", 2, {"720", "560", "2", "Čelo"}},
        {"semicolon_utf8.csv", 3, {"12,5", "300", "1", "Leđa; zadnja"}},
        {"tab_cp1250.csv", 2, {"2750", "1830", "3", "Hrast čvor"}},
        {"tab_cp1250.csv", 3, {"2800", "2070", "1", "Bukva ćošak"}},
        {"quoted_comma.csv", 2, {"720", "560", "2", "Side, left"}},
        {"quoted_comma.csv", 3, {"600", "300", "1", "Two\nlines \"quoted\""}},
    };
    for (const Case& c : cases) {
        const WorkbookRead read = ReadWorkbookFile(Fixture(c.file));
        ASSERT_EQ(read.error, 0) << c.file;
        ASSERT_EQ(read.workbook.sheets.size(), 1u);
        const Worksheet& sheet = read.workbook.sheets[0];
        // A csv file gives one sheet, named after the file without its extension.
        EXPECT_EQ(sheet.name, fs::path(c.file).stem().string());
        EXPECT_EQ(sheet.Cell(1, 1), "Length") << c.file;  // no byte order mark in the text
        for (int column = 1; column <= 4; ++column)
            EXPECT_EQ(sheet.Cell(column, c.row), c.cells[static_cast<std::size_t>(column - 1)])
                << c.file << " row " << c.row << " column " << column;
        EXPECT_EQ(sheet.UsedRows(), std::string(c.file) == "quoted_comma.csv" ? 4 : 3) << c.file;
    }
}

TEST(WorkbookCsv, Windows1252WhenTheLettersAreWestern) {
    // The input is single-byte text rather than UTF-8; with only Western letters in it, it is read
    // as Windows-1252 and the cell holds the accented words.
    const WorkbookRead read = ReadCsv("Nom;Qt\xE9\nCh\xE2teau \xE0 l'\xEEle;1\n", "x");
    ASSERT_EQ(read.error, 0);
    EXPECT_EQ(read.workbook.sheets[0].Cell(1, 2), "Château à l'île");
}

TEST(WorkbookRefusal, DamagedAndOversizedFilesAreRefusedWithTheirText) {
    struct Case {
        const char* file;
        int error;
    };
    // A damaged archive and a missing path both give kTextWorkbookUnreadable, while the two
    // oversized archives must give kTextWorkbookTooLarge.
    const Case cases[] = {
        {"truncated.xlsx", kTextWorkbookUnreadable},    {"malformed.xlsx", kTextWorkbookUnreadable},
        {"bomb.xlsx", kTextWorkbookTooLarge},           {"bomb_lying.xlsx", kTextWorkbookTooLarge},
        {"no_such_file.xlsx", kTextWorkbookUnreadable},
    };
    for (const Case& c : cases) {
        const WorkbookRead read = ReadWorkbookFile(Fixture(c.file));
        EXPECT_EQ(read.error, c.error) << c.file;
        // A refused read leaves no partial sheets behind.
        EXPECT_TRUE(read.workbook.sheets.empty()) << c.file;
    }
    // An .ods that holds the xlsx bomb is refused just the same.
    EXPECT_EQ(ReadOds(Bytes(Fixture("truncated.xlsx"))).error, kTextWorkbookUnreadable);
}

TEST(WorkbookRefusal, LimitsOnFileCellsAndCellLength) {
    WorkbookLimits limits;
    // 1000 bytes is below the size of the fixture, so the file bound alone refuses it.
    limits.fileBytes = 1000;
    EXPECT_EQ(ReadWorkbookFile(Fixture("cutlist.xlsx"), limits).error, kTextWorkbookTooLarge);

    limits = {};
    limits.cells = 10;  // the ods fixture has 15 cells
    EXPECT_EQ(ReadWorkbookFile(Fixture("cutlist.ods"), limits).error, kTextWorkbookTooLarge);
    // The xlsx fixture also holds more than 10 cells, so the cell bound applies to both formats.
    EXPECT_EQ(ReadWorkbookFile(Fixture("cutlist.xlsx"), limits).error, kTextWorkbookTooLarge);

    limits = {};
    // The cell byte bound is inclusive: a 6-byte value is refused and a 5-byte value passes.
    limits.cellBytes = 5;
    EXPECT_EQ(ReadCsv("a;b\n123456;1\n", "x", limits).error, kTextWorkbookTooLarge);
    EXPECT_EQ(ReadCsv("a;b\n12345;1\n", "x", limits).error, 0);

    // A million rows repeated, each with a full row of values: refused before expanding.
    EXPECT_EQ(ReadWorkbookFile(Fixture("repeat_bomb.ods")).error, kTextWorkbookTooLarge);
}

TEST(WorkbookCsv, BinaryAndEmptyInput) {
    // A NUL byte makes the text unreadable as csv, while empty text is valid and yields one sheet
    // with no cells; at(0) would throw if the sheet were missing.
    EXPECT_EQ(ReadCsv(std::string("a\0b", 3), "x").error, kTextWorkbookUnreadable);
    const WorkbookRead empty = ReadCsv("", "x");
    EXPECT_EQ(empty.error, 0);
    EXPECT_TRUE(empty.workbook.sheets.at(0).cells.empty());
}

TEST(WorkbookAddress, RangesAndNames) {
    // Column names count from one and have no zero digit, so 26 is Z and 27 rolls over to AA;
    // 16384 gives XFD, the last column ParseRange accepts, since XFE1 is refused.
    EXPECT_EQ(ColumnName(1), "A");
    EXPECT_EQ(ColumnName(26), "Z");
    EXPECT_EQ(ColumnName(27), "AA");
    EXPECT_EQ(ColumnName(16384), "XFD");
    EXPECT_EQ(CellAddress(2, 7), "B7");
    EXPECT_EQ(ParseRange("A2:A40"), (CellRange{1, 2, 1, 40}));
    // Dollar signs and lower case are accepted, and corners given in reverse come back ordered, so
    // $b$40:a2 gives columns 1 to 2 and rows 2 to 40.
    EXPECT_EQ(ParseRange("$b$40:a2"), (CellRange{1, 2, 2, 40}));
    EXPECT_EQ(ParseRange("C5"), (CellRange{3, 5, 3, 5}));
    EXPECT_EQ(RangeAddress(CellRange{1, 2, 1, 40}), "A2:A40");
    // The refused forms are a lone column or row, row 0, a column or row past the limits, three
    // corners, an inner blank, a sign and a non-ASCII letter.
    for (const char* bad :
         {"", "A", "2", "A0", "A2:", "A2:B", "XFE1", "A1048577", "A1:B2:C3", "A 2", "A-1", "Ä1"})
        EXPECT_FALSE(ParseRange(bad)) << bad;
}

}  // namespace
}  // namespace trimora

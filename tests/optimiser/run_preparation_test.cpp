/*
 * Tests how PrepareOptimiserInput turns a Project's sheet and part tables into optimiser input, in
 * tenths of a millimetre. Sheets sort by ascending area and parts by descending area, and equal
 * areas may swap. Sheet rows expand into numbered instances, and part sizes gain the kerf and lose
 * their edge bands. The helpers fill rows through SetCell and raise the row counts. A preparation
 * call then either fills p.input and empties p.result, or returns a Refusal with a text number
 * and, where one cell is at fault, its table, its row after the sort and its column.
 */
#include "optimiser/run_preparation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_numbers.h"
#include "optimiser/automatic_layout.h"

namespace trimora {
namespace {

// Unit handed to every preparation call; under it a cell of "1000" becomes 10000 tenths, as the
// expected sizes below show.
constexpr LengthUnit kMm = 0;

// Row numbers start at 1 because the count is raised before use; columns 1 to 4 hold length,
// width, quantity and description as text.
void AddSheet(Project& p, std::string length, std::string width, std::string quantity,
              std::string description = "") {
    const int r = ++p.SheetRowCount;
    p.sheets.SetCell(1, r, std::move(length));
    p.sheets.SetCell(2, r, std::move(width));
    p.sheets.SetCell(3, r, std::move(quantity));
    p.sheets.SetCell(4, r, std::move(description));
}

// Columns 10 to 13 get "0" so that, unless a test sets them, the edge bands subtract nothing from
// the prepared size.
void AddPart(Project& p, std::string length, std::string width, std::string quantity,
             std::string initials = "", std::string grain = "0") {
    const int r = ++p.PartRowCount;
    p.parts.SetCell(1, r, std::move(length));
    p.parts.SetCell(2, r, std::move(width));
    p.parts.SetCell(3, r, std::move(quantity));
    p.parts.SetCell(4, r, std::move(initials));
    p.parts.SetCell(5, r, std::move(grain));
    for (int c = 10; c <= 13; ++c) p.parts.SetCell(c, r, "0");
}

// Reads rows 1 to rows of one column, so a test can check a sort by the order of one field.
std::vector<std::string> Column(const TableGrid& grid, int column, int rows) {
    std::vector<std::string> out;
    for (int r = 1; r <= rows; ++r) out.push_back(grid.Cell(column, r));
    return out;
}

using Strings = std::vector<std::string>;

// Areas are 5, 5 and 3; A and B tie, and B ending ahead of A shows the sort may reorder equal
// areas.
TEST(SortTables, SheetsAscendingAndNotStable) {
    Project p;
    AddSheet(p, "5", "1", "1", "A");
    AddSheet(p, "1", "5", "1", "B");
    AddSheet(p, "3", "1", "1", "C");
    // Labels in column 0 show that the sort moves the data columns but leaves column 0 in place.
    for (int r = 1; r <= 3; ++r) p.sheets.SetCell(0, r, "h" + std::to_string(r));
    SortSheetTable(p, kMm);
    EXPECT_EQ(Column(p.sheets, 4, 3), (Strings{"C", "B", "A"}));
    EXPECT_EQ(Column(p.sheets, 1, 3), (Strings{"3", "1", "5"}));
    EXPECT_EQ(Column(p.sheets, 0, 3), (Strings{"h1", "h2", "h3"}));  // column 0 stays
}

// Areas are 3, 3 and 5: C leads, then the tied rows B and A in swapped order.
TEST(SortTables, PartsDescendingAndNotStable) {
    Project p;
    AddPart(p, "3", "1", "1", "A");
    AddPart(p, "1", "3", "2", "B");
    AddPart(p, "5", "1", "3", "C");
    // A mark on C's column 12 must follow C to row 1.
    p.parts.SetCell(12, 3, "0.5");
    SortPartTable(p, kMm);
    EXPECT_EQ(Column(p.parts, 4, 3), (Strings{"C", "B", "A"}));
    EXPECT_EQ(Column(p.parts, 3, 3), (Strings{"3", "2", "1"}));
    EXPECT_EQ(p.parts.Cell(12, 1), "0.5");  // every column travels with its row
}

TEST(SortTables, AreasAreUnsigned32BitProducts) {
    Project p;
    // 10000 x 10000 tenths is 10^8, well above the wrapped area of 0.
    AddSheet(p, "1000", "1000", "1", "plain");
    // 65536 x 65536 tenths is 2^32, which wraps to 0 and so sorts as the smallest sheet.
    AddSheet(p, "6553.6", "6553.6", "1", "wrapped");
    SortSheetTable(p, kMm);
    EXPECT_EQ(Column(p.sheets, 4, 2), (Strings{"wrapped", "plain"}));
}

// The part table is empty, so the run is refused with text 19 before any sort or clearing of the
// result.
TEST(PrepareOptimiserInput, EmptyTableRefusesWithoutChanges) {
    Project p;
    AddSheet(p, "10", "10", "1");
    AddSheet(p, "5", "5", "1");
    p.result.Offcuts.push_back({1, 0, 0, 1, 1});
    const Refusal prep = PrepareOptimiserInput(p, kMm, 40);
    EXPECT_TRUE(prep.Refused());
    EXPECT_EQ(prep.text, 19);
    EXPECT_FALSE(prep.cell);                                  // no cell is at fault
    EXPECT_EQ(Column(p.sheets, 1, 2), (Strings{"10", "5"}));  // not sorted
    EXPECT_EQ(p.result.Offcuts.size(), 1u);
}

// Each instance holds length and width in tenths, its row's quantity, a running number from 1 and
// its row after the sort; the zero-quantity row takes row 1 yet adds no instance.
TEST(PrepareOptimiserInput, ExpandsSheetRowsIntoInstances) {
    Project p;
    AddSheet(p, "2800", "2070", "3");
    AddSheet(p, "1000", "500", "1");
    AddSheet(p, "900", "400", "0");
    AddPart(p, "100", "100", "2");
    ASSERT_FALSE(PrepareOptimiserInput(p, kMm, 40).Refused());
    // Sorted: 900 x 400 (none), 1000 x 500, then the three full sheets of row 3.
    const std::vector<SheetInstance> expected = {{10000, 5000, 1, 1, 2},
                                                 {28000, 20700, 3, 2, 3},
                                                 {28000, 20700, 3, 3, 3},
                                                 {28000, 20700, 3, 4, 3}};
    EXPECT_EQ(p.input.SheetInstances, expected);
}

// Worked for the first part: length 10000 + 40 kerf - 10 for column 12's 1 mm gives 10030; width
// 5000 + 40 - 20 - 5 for columns 10 and 11 gives 5015.
TEST(PrepareOptimiserInput, PreparedSizesAddKerfAndSubtractBands) {
    Project p;
    AddSheet(p, "2800", "2070", "1");
    AddPart(p, "1000", "500", "2", "P", "1");
    p.parts.SetCell(10, 1, "2");  // edges along the length make it narrower
    p.parts.SetCell(11, 1, "0.5");
    p.parts.SetCell(12, 1, "1");  // edges along the width make it shorter
    p.parts.SetCell(13, 1, "");   // banding off: empty subtracts nothing
    AddPart(p, "300", "200", "5");
    ASSERT_FALSE(PrepareOptimiserInput(p, kMm, 40).Refused());
    const std::vector<PartInput> expected = {{10000 + 40 - 10, 5000 + 40 - 20 - 5, 2, 1, 1},
                                             {3000 + 40, 2000 + 40, 5, 2, 0}};
    EXPECT_EQ(p.input.PartInputs, expected);
    // PartWorks starts equal to PartInputs; the layout run lowers its quantities as pieces are
    // placed, as the exact-fit test checks.
    EXPECT_EQ(p.input.PartWorks, expected);
    // 2 + 5 pieces from the two rows.
    EXPECT_EQ(p.input.TotalPieces, 7);
}

TEST(PrepareOptimiserInput, SuccessEmptiesThePreviousResult) {
    Project p;
    AddSheet(p, "100", "100", "1");
    AddPart(p, "10", "10", "1");
    p.result.PlacedParts.push_back({1, 0, 0, 1, 1, 0, 1});
    p.result.Offcuts.push_back({1, 0, 0, 1, 1});
    ASSERT_FALSE(PrepareOptimiserInput(p, kMm, 0).Refused());
    EXPECT_TRUE(p.result.PlacedParts.empty());
    EXPECT_TRUE(p.result.Offcuts.empty());
}

// Each case spoils row 1 of one table: 207 marks a quantity that is not whole, 2 a negative
// quantity, and 272 any other unreadable value, including a part quantity of 100000 and a price
// with a comma or below zero.
TEST(PrepareOptimiserInput, UnreadableCellsStopTheRunAndKeepThePreviousResult) {
    struct Case {
        const char* name;
        bool partTable;
        int column;
        const char* text;
        int expectedText;
    };
    const Case cases[] = {
        {"sheet quantity 1.5", false, 3, "1.5", 207},
        {"part quantity x", true, 3, "x", 207},
        {"negative part quantity", true, 3, "-2", 2},
        {"sheet length unreadable", false, 1, "abc", 272},
        {"part width unreadable", true, 2, "", 272},
        {"grain flag not a number", true, 5, "?", 272},
        {"a quantity beyond the limit", true, 3, "100000", 272},
        {"board price with a decimal comma", false, 7, "12,5", 272},
        {"negative board price", false, 7, "-3", 272},
    };
    for (const Case& c : cases) {
        Project p;
        AddSheet(p, "100", "100", "1");
        AddSheet(p, "50", "50", "1");
        AddPart(p, "10", "10", "1");
        Grid(p, c.partTable ? InputTable::Parts : InputTable::Sheets).SetCell(c.column, 1, c.text);
        // Sentinel values: a refusal must leave the piece count and the last layout as they were.
        p.input.TotalPieces = 99;
        p.result.PlacedParts.push_back({1, 0, 0, 1, 1, 0, 1});
        const Refusal prep = PrepareOptimiserInput(p, kMm, 40);
        EXPECT_TRUE(prep.Refused()) << c.name;
        EXPECT_EQ(prep.text, c.expectedText) << c.name;
        ASSERT_TRUE(prep.cell) << c.name;
        EXPECT_EQ(prep.cell->table, c.partTable ? InputTable::Parts : InputTable::Sheets) << c.name;
        EXPECT_EQ(prep.cell->column, c.column) << c.name;
        EXPECT_EQ(p.input.TotalPieces, 99) << c.name;
        EXPECT_EQ(p.result.PlacedParts.size(), 1u) << c.name;
    }
}

TEST(PrepareOptimiserInput, BoardPricesThatReadAsNumbersReachTheRun) {
    Project p;
    AddSheet(p, "100", "100", "1");
    AddSheet(p, "50", "50", "1");
    AddPart(p, "10", "10", "1");
    p.sheets.SetCell(7, 1, " 12.5 ");  // sorted last: the larger sheet
    p.sheets.SetCell(7, 2, "  ");      // blank: the sheet price setting
    ASSERT_FALSE(PrepareOptimiserInput(p, kMm, 0).Refused());
    // SheetRows follow the sorted order and keep the price text as typed, spaces included.
    ASSERT_EQ(p.input.SheetRows.size(), 2u);
    EXPECT_EQ(p.input.SheetRows[0].price, "  ");
    EXPECT_EQ(p.input.SheetRows[1].price, " 12.5 ");
}

TEST(PrepareOptimiserInput, TheSortComesBeforeTheCellChecks) {
    Project p;
    // The 1.5 quantity is typed on row 1, but 100 x 100 sorts after 50 x 50, so the refusal names
    // row 2.
    AddSheet(p, "100", "100", "1.5");
    AddSheet(p, "50", "50", "1");
    AddPart(p, "10", "10", "1");
    const Refusal prep = PrepareOptimiserInput(p, kMm, 0);
    EXPECT_EQ(prep.text, 207);
    ASSERT_TRUE(prep.cell);
    EXPECT_EQ(prep.cell->row, 2);  // the faulty row, after sorting
    EXPECT_EQ(Column(p.sheets, 1, 2), (Strings{"50", "100"}));
}

TEST(PrepareOptimiserInput, TooManyPiecesAreRefused) {
    Project p;
    AddSheet(p, "100", "100", "1");
    // A quantity of 99999 passes alone, but the refusal names row 11, where the total reaches
    // 1,099,989 after 999,990 from the ten rows before it.
    for (int i = 0; i < 11; ++i) AddPart(p, "10", "10", "99999");
    const Refusal prep = PrepareOptimiserInput(p, kMm, 0);
    EXPECT_TRUE(prep.Refused());
    EXPECT_EQ(prep.text, 272);
    ASSERT_TRUE(prep.cell);
    EXPECT_EQ(prep.cell->row, 11);
}

// A part as long as the sheet fits exactly without kerf, and not with one.
TEST(PrepareOptimiserInput, ExactFitWithAndWithoutKerf) {
    // The prepared length is 28000 + kerf: 28000 fits the 28000 sheet exactly, while 28040 exceeds
    // both its length and its 20700 width, so the part stays unplaced and its work quantity stays
    // 1.
    for (Tenths kerf : {0, 40}) {
        Project p;
        AddSheet(p, "2800", "2070", "1");
        AddPart(p, "2800", "500", "1", "", "1");
        ASSERT_FALSE(PrepareOptimiserInput(p, kMm, kerf).Refused());
        LayoutRandom random;
        RunAutomaticLayout(p.input, p.result, 100, random);
        if (kerf == 0) {
            ASSERT_EQ(p.result.PlacedParts.size(), 1u);
            EXPECT_EQ(p.result.PlacedParts[0], (PlacedPart{1, 0, 0, 28000, 5000, 0, 1}));
            EXPECT_EQ(p.input.PartWorks[0].quantity, 0);
        } else {
            EXPECT_TRUE(p.result.PlacedParts.empty());
            EXPECT_EQ(p.input.PartWorks[0].quantity, 1);
        }
    }
}

// Rows with such sizes can come from a file (which keeps them, so nothing stored is lost);
// the run refuses them and names the row in the message.
TEST(PrepareOptimiserInput, SizesOfZeroOrLessStopTheRunAtTheirRow) {
    struct Case {
        InputTable table;
        int column;
        const char* text;
        int row;  // after the sort
    };
    // Parts sort descending, so a zero area goes last and -60, read as a huge unsigned area, goes
    // first; sheets sort ascending, so zero goes first and -0.5 goes last; 0.04 mm, under one
    // tenth, goes last like zero.
    const Case cases[] = {
        // A size that is not read as a length sorts as a huge unsigned area.
        {InputTable::Parts, 2, "0", 2},    {InputTable::Parts, 1, "-60", 1},
        {InputTable::Sheets, 1, "0", 1},   {InputTable::Sheets, 2, "-0.5", 2},
        {InputTable::Parts, 1, "0.04", 2},
    };
    // Maps text number n to "T" followed by n, so the message shows which texts it joins.
    const auto text = [](int n) { return "T" + std::to_string(n); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Project p;
        AddSheet(p, "2800", "2070", "1");
        AddSheet(p, "1000", "500", "1");
        AddPart(p, "600", "400", "1", "A");
        AddPart(p, "600", "400", "1", "B");
        // The second row of the table as typed; the sort puts it where `row` says.
        TableGrid& grid = Grid(p, c.table);
        grid.SetCell(c.column, 2, c.text);
        const Refusal prep = PrepareOptimiserInput(p, kMm, 40);
        EXPECT_TRUE(prep.Refused());
        EXPECT_EQ(prep.text, kTextSizeNotPositive);
        EXPECT_EQ(prep.cell, (RefusedCell{c.table, c.row, c.column}));
        EXPECT_EQ(grid.Cell(c.column, c.row), c.text);  // the cell keeps what the file held
        // Title 130 names the sheet table and 131 the part table; the message is text 33, a line
        // break, the title, text 26 and the row number.
        const std::string title = c.table == InputTable::Sheets ? "T130" : "T131";
        EXPECT_EQ(PreparationMessage(prep, text),
                  "T33\n" + title + ", T26" + std::to_string(c.row));
    }
    // Other refusals keep their plain text.
    Refusal other;
    other.text = kTextNotANumber;
    other.cell = RefusedCell{InputTable::Sheets, 3, 1};
    EXPECT_EQ(PreparationMessage(other, text), "T272");
}

}  // namespace
}  // namespace trimora

namespace trimora {
namespace {

// Beyond the old fixed capacities (5,000 sheets, 10,000 pieces) the records simply grow.
TEST(RunPreparation, RunsBeyondTheOldCapacities) {
    Project p;
    // With no kerf, a 200 x 100 sheet holds two 100 x 100 parts, so 12000 parts fill all 6000
    // sheets and the last one lands on sheet 6000.
    AddSheet(p, "200", "100", "6000");
    AddPart(p, "100", "100", "12000", "Q");
    ASSERT_FALSE(PrepareOptimiserInput(p, kMm, 0).Refused());
    EXPECT_EQ(p.input.SheetInstances.size(), 6000u);
    EXPECT_EQ(p.input.TotalPieces, 12000);
    LayoutRandom random;
    RunAutomaticLayout(p.input, p.result, 2, random);
    ASSERT_EQ(p.result.PlacedParts.size(), 12000u);
    EXPECT_EQ(p.result.PlacedParts.back().sheet, 6000);
    EXPECT_EQ(p.input.PartWorks[0].quantity, 0);
}

}  // namespace
}  // namespace trimora

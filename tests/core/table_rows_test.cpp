#include "core/table_rows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace trimora {
namespace {

// Every grid column shows the field it names, both ways: a cell written lands in the field,
// and the field reads back through the cell.
TEST(GridModel, EveryColumnShowsItsField) {
    struct Case {
        int column;
        std::function<std::string&(PartRow&)> field;
    };
    const Case parts[] = {
        {1, [](PartRow& r) -> std::string& { return r.length.text; }},
        {2, [](PartRow& r) -> std::string& { return r.width.text; }},
        {3, [](PartRow& r) -> std::string& { return r.quantity.text; }},
        {4, [](PartRow& r) -> std::string& { return r.initials; }},
        {5, [](PartRow& r) -> std::string& { return r.grain.text; }},
        {6, [](PartRow& r) -> std::string& { return r.edges[0].band; }},
        {9, [](PartRow& r) -> std::string& { return r.edges[3].band; }},
        {11, [](PartRow& r) -> std::string& { return r.edges[1].thickness.text; }},
        {12, [](PartRow& r) -> std::string& { return r.edges[2].thickness.text; }},
        {14, [](PartRow& r) -> std::string& { return r.edges[0].mark; }},
        {17, [](PartRow& r) -> std::string& { return r.edges[3].mark; }},
        {18, [](PartRow& r) -> std::string& { return r.material; }},
    };
    for (const Case& c : parts) {
        SCOPED_TRACE(c.column);
        PartTable table;
        table.SetCell(c.column, 2, "typed");
        EXPECT_EQ(c.field(table.At(2)), "typed");
        c.field(table.At(2)) = "changed";
        EXPECT_EQ(table.Cell(c.column, 2), "changed");
        EXPECT_EQ(ColumnOf(table[2], c.field(table.At(2))), c.column);
    }
    SheetTable sheets;
    sheets.SetCell(4, 1, "Oak");
    sheets.SetCell(5, 1, "1");
    sheets.SetCell(6, 1, "Oak decor 18");
    sheets.SetCell(7, 1, "42.5");
    EXPECT_EQ(sheets[1].description, "Oak");
    EXPECT_TRUE(sheets[1].NoTrim());
    EXPECT_EQ(sheets[1].material, "Oak decor 18");
    EXPECT_EQ(sheets[1].price, "42.5");
    EXPECT_EQ(sheets.ColumnCount(), 8);
    EXPECT_EQ(PartTable().ColumnCount(), 19);
}

// Rows move as records; the grid's own header column stays in place.
TEST(GridModel, RowsMoveWholeAndColumnZeroStays) {
    SheetTable table;
    for (int r = 1; r <= 3; ++r) {
        table.SetCell(0, r, "h" + std::to_string(r));
        table.At(r).description = "row" + std::to_string(r);
    }
    table.SwapRows(1, 3);
    EXPECT_EQ(table[1].description, "row3");
    EXPECT_EQ(table.Cell(0, 1), "h1");
    table.RemoveRow(1);
    EXPECT_EQ(table[1].description, "row2");
    EXPECT_EQ(table[3].description, "");
    EXPECT_EQ(table.Cell(0, 3), "h3");
    EXPECT_EQ(table.RowCount(), 4);
    EXPECT_EQ(table.Cell(4, 9), "");  // beyond the stored rows
}

// A length is read in the unit asked for, so the same text stands for another length in
// another unit, and a text that is no length reads as -1.
TEST(LengthField, ReadsInTheUnitAsked) {
    const LengthField field{"12.5"};
    EXPECT_EQ(field.In(0), 125);   // mm
    EXPECT_EQ(field.In(1), 1250);  // cm
    EXPECT_EQ(LengthField{"abc"}.In(0), -1);
    EXPECT_EQ(WholeField{"7"}.Value(), 7);
    EXPECT_FALSE(WholeField{"1.5"}.Value());
}

}  // namespace
}  // namespace trimora

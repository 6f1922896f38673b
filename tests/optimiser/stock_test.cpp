/*
 * Checks the stock bookkeeping that follows a run. It covers how much of an offcut is usable once
 * the kerf is counted, turning large enough offcuts into new sheet rows, and taking sheets that
 * carry parts off the sheet table. MakeProject fills both the sheet table and its expanded
 * instances, and Rows reads the table back as text so that whole tables can be compared.
 * operator== and PrintTo let gtest compare and print those rows. After a successful operation its
 * own StockActions flag is off and the other flag is on.
 */
#include "optimiser/stock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/project.h"
#include "core/tables.h"
#include "core/text_numbers.h"

namespace trimora {
namespace {

// The four text cells of one sheet-table row, columns 1 to 4, as typed.
struct SheetRow {
    std::string length, width, quantity, description;
};

// Sheet rows in millimetres, expanded into one instance per sheet as a run does.
Project MakeProject(const std::vector<SheetRow>& rows) {
    Project project;
    for (const SheetRow& row : rows) {
        // Rows are numbered from 1, so the count is raised before it is used as the row index.
        const int32_t r = ++project.SheetRowCount;
        project.sheets.SetCell(1, r, row.length);
        project.sheets.SetCell(2, r, row.width);
        project.sheets.SetCell(3, r, row.quantity);
        project.sheets.SetCell(4, r, row.description);
        const int32_t q = std::stoi(row.quantity);
        for (int32_t k = 0; k < q; ++k) {
            // Instance numbers run on across rows: rows of 2 and 3 sheets give numbers 1 to 2 and
            // 3 to 5.
            const auto number = static_cast<int32_t>(project.input.SheetInstances.size()) + 1;
            // Sizes are stored in tenths of a millimetre, so 2800 becomes 28000. They are followed
            // by the row's quantity, the running number and the row.
            project.input.SheetInstances.push_back(
                {std::stoi(row.length) * 10, std::stoi(row.width) * 10, q, number, r});
        }
    }
    project.SheetQuantityTotal = QuantityTotal(project.sheets, project.SheetRowCount);
    return project;
}

std::vector<SheetRow> Rows(const Project& project) {
    std::vector<SheetRow> rows;
    for (int32_t r = 1; r <= project.SheetRowCount; ++r) {
        rows.push_back({project.sheets.Cell(1, r), project.sheets.Cell(2, r),
                        project.sheets.Cell(3, r), project.sheets.Cell(4, r)});
    }
    return rows;
}

bool operator==(const SheetRow& a, const SheetRow& b) {
    return a.length == b.length && a.width == b.width && a.quantity == b.quantity &&
           a.description == b.description;
}

void PrintTo(const SheetRow& row, std::ostream* out) {
    *out << row.length << " x " << row.width << " x" << row.quantity << " '" << row.description
         << "'";
}

TEST(Stock, UsableSizeGainsTheKerfBackOnlyAtTheFarEdges) {
    // With a kerf of 40, a side that reaches the sheet's far edge keeps its full size and an inner
    // side loses one kerf. Enclosed: 4000 - 40 = 3960 and 2000 - 40 = 1960. Far end only: the
    // width stops inside at 15000, so 15000 - 40 = 14960. A strip 30 wide gives -10, because the
    // result is not clamped at zero.
    const SheetInstance sheet{28000, 20700, 1, 1, 1};
    struct Case {
        Offcut offcut;
        UsableSize size;
    };
    const Case cases[] = {
        {{1, 20000, 15000, 28000, 20700}, {8000, 5700}},  // far corner: full size
        {{1, 1000, 1000, 5000, 3000}, {3960, 1960}},      // enclosed by parts
        {{1, 20000, 0, 28000, 15000}, {8000, 14960}},     // at the far end only
        {{1, 1000, 0, 1030, 20700}, {-10, 20700}},        // thinner than the kerf
    };
    for (const Case& c : cases) EXPECT_EQ(OffcutUsableSize(c.offcut, sheet, 40), c.size);
}

TEST(Stock, GoodOffcutsBecomeRemnantRows) {
    Project project = MakeProject({{"2800", "2070", "2", "Iverica"}});
    project.result.Offcuts = {
        {1, 20000, 0, 28000, 20700},      // 800 x 2070 at the sheet's end
        {1, 0, 18000, 19960, 20000},      // 1992 x 196: too narrow
        {1, 0, 10000, 3040, 12040},       // exactly 300 x 200 usable
        {2, 25000, 18700, 28000, 20700},  // repeat of layout 1, far corner: 300 x 200
        {1, 1000, 0, 1039, 20700},        // thinner than the kerf
    };
    StockActions actions;
    actions.EnableAfterRun();
    const int32_t layoutSheets[] = {1};
    // The values are the kerf of 40, minimums of 3000 by 2000, length unit 0 and the new rows'
    // description. The second offcut gives 196 of the 200 needed. The third gives exactly 3000 by
    // 2000, so the minimum is inclusive. The offcut on sheet 2 is kept too, although only sheet 1
    // is listed. The total goes from 2 to 5.
    const GoodOffcutRules rules{40, 3000, 2000, 0, "Ostatak"};
    EXPECT_EQ(TransferGoodOffcuts(project, layoutSheets, rules, actions), 3);
    EXPECT_EQ(Rows(project), (std::vector<SheetRow>{{"2800", "2070", "2", "Iverica"},
                                                    {"800", "2070", "1", "Ostatak"},
                                                    {"300", "200", "1", "Ostatak"},
                                                    {"300", "200", "1", "Ostatak"}}));
    EXPECT_EQ(project.SheetQuantityTotal, 5);
    // Remnants are offcut rows: the board trim is not for them, the stock row is.
    EXPECT_FALSE(SheetRowNoTrim(project, 1));
    for (int32_t r = 2; r <= 4; ++r) EXPECT_TRUE(SheetRowNoTrim(project, r)) << r;
    EXPECT_FALSE(actions.transferGoodOffcuts);
    EXPECT_TRUE(actions.subtractUsedSheets);
}

TEST(Stock, GoodOffcutSizesFollowTheLengthUnit) {
    Project project = MakeProject({{"2800", "2070", "1", ""}});
    project.result.Offcuts = {{1, 20000, 0, 28000, 20700}};
    StockActions actions;
    const int32_t layoutSheets[] = {1};
    // Minimums of 0 keep any offcut, and unit 1 gives a tenth of the millimetre figure, so 8000
    // tenths becomes "80".
    TransferGoodOffcuts(project, layoutSheets, {40, 0, 0, 1, "R"}, actions);
    EXPECT_EQ(Rows(project).back(), (SheetRow{"80", "207", "1", "R"}));
}

TEST(Stock, SubtractUsedSheetsTakesTheFirstRowOfTheSizeAndDropsEmptyRows) {
    Project project = MakeProject({{"1000", "500", "1", "A"},
                                   {"2800", "2070", "2", "B"},
                                   {"2800", "2070", "3", "C"},
                                   {"500", "500", "4", "D"}});
    // Sheets 1 to 4 carry parts: row A once, row B twice (then empty), row C once.
    for (int32_t s : {1, 2, 2, 3, 4}) project.result.PlacedParts.push_back({s, 0, 0, 10, 10, 0, 1});
    // A sheet of a size no row has any more changes nothing.
    project.input.SheetInstances.push_back({9990, 9990, 1, 11, 5});
    project.result.PlacedParts.push_back({11, 0, 0, 10, 10, 0, 1});
    StockActions actions;
    actions.EnableAfterRun();
    // The call returns 0. Sheet 2 carries two parts but uses one sheet, so row B loses two sheets
    // for sheets 2 and 3. Row A loses one, both rows reach 0 and both are removed. Row C ends at 3
    // - 1 = 2, and the total is 2 + 4 = 6.
    EXPECT_EQ(SubtractUsedSheets(project, 0, actions), 0);
    EXPECT_EQ(Rows(project),
              (std::vector<SheetRow>{{"2800", "2070", "2", "C"}, {"500", "500", "4", "D"}}));
    EXPECT_EQ(project.SheetQuantityTotal, 6);
    EXPECT_FALSE(actions.subtractUsedSheets);
    EXPECT_TRUE(actions.transferGoodOffcuts);
}

TEST(Stock, SubtractUsedSheetsRefusesAQuantityThatIsNoWholeNumber) {
    Project project = MakeProject({{"1000", "500", "1", "A"}, {"2800", "2070", "2", "B"}});
    project.sheets.SetCell(3, 2, "2.5");
    project.result.PlacedParts.push_back({1, 0, 0, 10, 10, 0, 1});
    StockActions actions;
    actions.EnableAfterRun();
    // Nothing changes, not even row A, which comes first and carries a used sheet, and the action
    // stays enabled.
    EXPECT_EQ(SubtractUsedSheets(project, 0, actions), kTextNotANumber);
    EXPECT_EQ(Rows(project),
              (std::vector<SheetRow>{{"1000", "500", "1", "A"}, {"2800", "2070", "2.5", "B"}}));
    EXPECT_TRUE(actions.subtractUsedSheets);
}

}  // namespace
}  // namespace trimora

#include "output/run_finish.h"

#include <gtest/gtest.h>

#include <string>

#include "optimiser/run_preparation.h"

namespace trimora {
namespace {

TEST(StatisticsPanelOf, StoredValuesWithCaptionsOfTheCurrentUnits) {
    const StatisticsTexts stored{"16", "15", "3", "5.796", "58.45", "20.56", "2593.9", "0"};
    const auto text = [](int n) { return "T" + std::to_string(n); };
    const StatisticsPanel panel = StatisticsPanelOf(stored, 0, 2, text);
    // The values come back as the document holds them.
    EXPECT_EQ(StatisticsTextsOf(panel), stored);
    EXPECT_EQ(panel.Label26, "T53 (m²)");
    EXPECT_EQ(panel.Label27, "T54 (%)");
    EXPECT_EQ(panel.Label28, "T55 (%)");
    EXPECT_EQ(panel.Label40, "T56 (mm)");
    EXPECT_EQ(panel.Label54, "T57 (mm)");
}

// A prepared run over part rows (length, width, quantity, grain), with `placed[r]` pieces of
// row r + 1 on sheet 1.
Project RunWith(const std::vector<PartInput>& rows, const std::vector<int>& placed) {
    Project p;
    p.input.SheetInstances = {{1000, 500, 2, 1, 1}, {1000, 500, 2, 2, 1}};
    for (size_t i = 0; i < rows.size(); ++i) {
        const int32_t r = static_cast<int32_t>(i) + 1;
        PartInput part = rows[i];
        part.row = r;
        p.input.PartInputs.push_back(part);
        p.input.TotalPieces += part.quantity;
        p.parts.SetCell(1, r, std::to_string(part.length / 10));
        p.parts.SetCell(2, r, std::to_string(part.width / 10));
        p.parts.SetCell(4, r, "P" + std::to_string(r));
        for (int k = 0; k < placed[i]; ++k) p.result.PlacedParts.push_back({1, 0, 0, 1, 1, 0, r});
    }
    p.PartRowCount = static_cast<int32_t>(rows.size());
    return p;
}

TEST(UnplacedRowsMessage, ListsTheRowsThatKeptPieces) {
    const auto text = [](int n) { return "T" + std::to_string(n); };
    // Row 2 is complete; row 3 may turn and then fits; row 4 keeps its grain and fits on no
    // sheet; row 5 fits in neither orientation.
    const Project p = RunWith({{600, 400, 3, 0, 1},
                               {300, 200, 2, 0, 0},
                               {400, 900, 1, 0, 0},
                               {400, 800, 2, 0, 1},
                               {1100, 600, 1, 0, 0}},
                              {1, 2, 0, 0, 0});
    EXPECT_EQ(UnplacedRowsMessage(p, text),
              "T20\n"
              "\nT26"
              "1  P1  60 x 40T28"
              "1 / 3"
              "\nT26"
              "3  P3  40 x 90T28"
              "0 / 1"
              "\nT26"
              "4  P4  40 x 80T32"
              "\nT26"
              "5  P5  110 x 60T32");
    // Beyond the rows a box holds, the rest is counted.
    EXPECT_EQ(UnplacedRowsMessage(p, text, 2),
              "T20\n"
              "\nT26"
              "1  P1  60 x 40T28"
              "1 / 3"
              "\nT26"
              "3  P3  40 x 90T28"
              "0 / 1"
              "\nT30"
              "2");
    const std::vector<UnplacedRow> rows = UnplacedRows(p);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_FALSE(rows[1].fitsNoSheet);
    EXPECT_TRUE(rows[2].fitsNoSheet);
}

TEST(UnplacedRowsMessage, ACompleteRunHasNoList) {
    const auto text = [](int n) { return "T" + std::to_string(n); };
    const Project p = RunWith({{600, 400, 2, 0, 1}}, {2});
    EXPECT_TRUE(UnplacedRows(p).empty());
    EXPECT_EQ(UnplacedRowsMessage(p, text), "T20");
}

}  // namespace
}  // namespace trimora

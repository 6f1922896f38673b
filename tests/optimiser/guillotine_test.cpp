#include "optimiser/guillotine.h"

#include <gtest/gtest.h>

#include <vector>

namespace trimora {
namespace {

PlacedPart P(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return {1, x1, y1, x2, y2, 0, 1};
}
Offcut O(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return {1, x1, y1, x2, y2};
}

bool Cuttable(int32_t length, int32_t width, const std::vector<PlacedPart>& parts,
              const std::vector<Offcut>& offcuts = {}) {
    return IsGuillotineCuttable({length, width, parts, offcuts});
}

TEST(IsGuillotineCuttable, CuttableLayouts) {
    struct Case {
        const char* name;
        std::vector<PlacedPart> parts;
        std::vector<Offcut> offcuts;
    };
    const Case cases[] = {
        {"empty sheet", {}, {}},
        {"one part filling the sheet exactly", {P(0, 0, 100, 60)}, {}},
        {"two exact halves", {P(0, 0, 50, 60), P(50, 0, 100, 60)}, {}},
        // Strips along the length, each cut across into pieces, one strip cut again along.
        {"nested strips",
         {P(0, 0, 40, 20), P(40, 0, 70, 20), P(0, 20, 30, 45), P(30, 20, 30 + 35, 32),
          P(30, 32, 65, 45), P(0, 45, 100, 60)},
         {O(70, 0, 100, 20), O(65, 20, 100, 45)}},
        // Prepared sizes carry the kerf (here 4 + 1 kerf): the pieces touch, and the cut
        // between them runs along their common edge.
        {"kerf carried by the pieces",
         {P(0, 0, 25, 30), P(25, 0, 50, 30), P(50, 0, 75, 30), P(0, 30, 75, 60)},
         {O(75, 0, 100, 60)}},
        {"parts only, the remainder not recorded", {P(0, 0, 30, 30), P(0, 30, 20, 50)}, {}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Cuttable(100, 60, c.parts, c.offcuts)) << c.name;
}

// Five rectangles turning round a middle one: every line through the sheet crosses one.
TEST(IsGuillotineCuttable, PinwheelIsNotCuttable) {
    const std::vector<PlacedPart> pinwheel{P(0, 0, 20, 10), P(20, 0, 30, 20), P(10, 20, 30, 30),
                                           P(0, 10, 10, 30), P(10, 10, 20, 20)};
    EXPECT_FALSE(Cuttable(30, 30, pinwheel));
    // The same shape on a larger sheet, beside a part that a first cut separates.
    std::vector<PlacedPart> beside = pinwheel;
    beside.push_back(P(30, 0, 50, 30));
    EXPECT_FALSE(Cuttable(50, 40, beside));
    // Four parts and one offcut in the middle: the offcut is part of the layout too.
    const std::vector<PlacedPart> four{P(0, 0, 20, 10), P(20, 0, 30, 20), P(10, 20, 30, 30),
                                       P(0, 10, 10, 30)};
    EXPECT_TRUE(Cuttable(30, 30, {P(0, 0, 20, 10)}, {O(10, 10, 20, 20)}));
    EXPECT_FALSE(Cuttable(30, 30, four, {O(10, 10, 20, 20)}));
    // Offcuts that interlock around a part: the parts alone could be cut, but the offcuts
    // the layout records could not be obtained whole.
    const std::vector<PlacedPart> parts{P(0, 0, 58, 32), P(0, 32, 58, 64), P(0, 64, 58, 96),
                                        P(58, 0, 99, 45), P(58, 45, 94, 96)};
    const std::vector<Offcut> offcuts{O(99, 0, 100, 45), O(94, 45, 100, 100), O(0, 96, 94, 100)};
    EXPECT_TRUE(Cuttable(100, 100, parts));
    EXPECT_FALSE(Cuttable(100, 100, parts, offcuts));
}

TEST(IsGuillotineCuttable, LayoutsNoSawCanCut) {
    EXPECT_FALSE(Cuttable(100, 60, {P(0, 0, 50, 60), P(40, 0, 100, 60)})) << "overlap";
    EXPECT_FALSE(Cuttable(100, 60, {P(0, 0, 50, 30), P(0, 0, 50, 30)})) << "same place twice";
    EXPECT_FALSE(Cuttable(100, 60, {P(0, 0, 101, 60)})) << "beyond the sheet";
    EXPECT_FALSE(Cuttable(100, 60, {P(0, 0, 0, 60)})) << "a part without area";
    EXPECT_FALSE(Cuttable(100, 60, {P(-1, 0, 10, 10)})) << "before the sheet's corner";
}

TEST(AllSheetsGuillotineCuttable, ChecksEachSheetAgainstItsOwnSize) {
    const std::vector<SheetInstance> sheets{{100, 60, 1, 1, 1}, {30, 30, 1, 2, 2}};
    std::vector<PlacedPart> parts{P(0, 0, 100, 60), {2, 0, 0, 30, 30, 0, 1}};
    EXPECT_TRUE(AllSheetsGuillotineCuttable(sheets, parts, {}));
    // The large part does not lie within the second sheet.
    parts[1] = {2, 0, 0, 100, 60, 0, 1};
    EXPECT_FALSE(AllSheetsGuillotineCuttable(sheets, parts, {}));
    // A sheet number the sheets do not have.
    EXPECT_FALSE(AllSheetsGuillotineCuttable(sheets, {{3, 0, 0, 10, 10, 0, 1}}, {}));
    // Sheets numbered otherwise than by position are found by their number.
    const std::vector<SheetInstance> renumbered{{30, 30, 1, 7, 1}};
    EXPECT_TRUE(AllSheetsGuillotineCuttable(renumbered, {{7, 0, 0, 30, 30, 0, 1}}, {}));
}

}  // namespace
}  // namespace trimora

/*
 * Checks the cut list of a layout's parts and offcuts as a text table and as CSV. It also covers
 * what happens when no cutting order is found and how the heading text splits into columns. Texts
 * looks numbers up in kTexts and returns an empty string for any other number.
 */
#include "output/cut_list.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace trimora {
namespace {

// Text 233 holds all six headings in one string, separated by semicolons.
const std::map<int, std::string> kTexts{
    {196, "Cut list"},         {233, "No.;Stage;Direction;Position;Length;Pieces freed"},
    {398, "along the length"}, {399, "across the length"},
    {56, "Cutting length"},
};

TextLookup Texts() {
    return [](int n) {
        const auto found = kTexts.find(n);
        return found == kTexts.end() ? std::string() : found->second;
    };
}

// Unit 0 gives millimetres, as the "mm" in the expected output shows.
constexpr LengthUnit kMm = 0;

// A 300 x 200 mm sheet, kerf 4 mm: a strip of two parts ("A" and one without initials) and an
// offcut strip along the far side.
Project TwoPartsAndAnOffcut() {
    Project p;
    p.SheetRowCount = 1;
    p.sheets.SetCell(1, 1, "300");
    p.sheets.SetCell(2, 1, "200");
    p.PartRowCount = 2;
    p.parts.SetCell(4, 1, "A");
    p.input.SheetInstances.push_back({3000, 2000, 1, 1, 1});
    // Each part includes one kerf, so part 1 spans 1540 tenths, which is 150 mm plus 4. Part 2 has
    // no initials and is named by its size: 3000 - 1540 - 40 = 1420 tenths, so 142x100.
    p.result.PlacedParts = {{1, 0, 0, 1540, 1040, 0, 1}, {1, 1540, 0, 3000, 1040, 0, 2}};
    p.result.Offcuts = {{1, 0, 1040, 3000, 2000}};
    return p;
}

TEST(CutList, TextListsEveryCutOfEveryLayout) {
    const Project p = TwoPartsAndAnOffcut();
    LayoutList layouts;
    layouts.layouts = {{1, 2}};
    // Cut 1 runs along at 100 mm for 300 and frees the offcut, shown in brackets. Cut 2 runs
    // across at 150 for 100. The cutting length is 300 + 100 = 400 mm.
    EXPECT_EQ(CutListText(p, layouts, kMm, 40, Texts()),
              "Cut list 1 (x2)  300 x 200 mm\n"
              "  No.  Stage  Direction          Position  Length  Pieces freed\n"
              "    1      1  along the length        100     300  [300x96]\n"
              "    2      2  across the length       150     100  A, 142x100\n"
              "  Cutting length: 400 mm\n");
}

TEST(CutList, CsvHasOneLineACutWithFixedColumnNames) {
    Project p = TwoPartsAndAnOffcut();
    p.parts.SetCell(4, 2, "B, \"big\"");
    LayoutList layouts;
    layouts.layouts = {{1, 1}};
    // The line is the position plus the kerf, 100 + 4 = 104. A field holding a comma or quotes is
    // quoted, with its own quotes doubled.
    EXPECT_EQ(CutListCsv(p, layouts, kMm, 40, Texts()),
              "layout,sheet,repeat,number,stage,direction,position,line,length,kerf,pieces\n"
              "1,1,1,1,1,along,100,104,300,4,[300x96]\n"
              "1,1,1,2,2,across,150,154,100,4,\"A, B, \"\"big\"\"\"\n");
}

TEST(CutList, ALayoutNoSawCanCutHasNoCuts) {
    Project p = TwoPartsAndAnOffcut();
    // With its top moved up to 50 mm the offcut overlaps the parts, so no cuts are found.
    p.result.Offcuts[0].y1 = 500;  // overlaps the parts
    LayoutList layouts;
    layouts.layouts = {{1, 1}};
    EXPECT_FALSE(CutsOfSheet(p, 1, 40).cuts.has_value());
    EXPECT_EQ(CutListCsv(p, layouts, kMm, 40, Texts()),
              "layout,sheet,repeat,number,stage,direction,position,line,length,kerf,pieces\n");
    // The CSV keeps only its header, while the text marks the layout with "-".
    EXPECT_NE(CutListText(p, layouts, kMm, 40, Texts()).find("  -\n"), std::string::npos);
    // A layout naming no sheet has no cuts either.
    EXPECT_FALSE(CutsOfSheet(p, 7, 40).cuts.has_value());
}

TEST(CutList, HeadingsAreSixWhateverTheText) {
    EXPECT_EQ(CutListHeadings(Texts())[5], "Pieces freed");
    // With fewer than six pieces, the missing headings are empty. Each piece is trimmed, so "
    // Stage" gives "Stage".
    const auto few = CutListHeadings([](int) { return std::string("No.; Stage"); });
    ASSERT_EQ(few.size(), 6u);
    EXPECT_EQ(few[1], "Stage");
    EXPECT_EQ(few[2], "");
}

}  // namespace
}  // namespace trimora

/*
 * Checks PreparedPartSize on single part rows. The kerf is added to both sizes, limited to
 * 0..65535. Band thicknesses on the edges along one side are taken off the other size, skipping
 * unreadable or negative cells. The results stay within the Tenths range.
 */
#include "core/table_columns.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace trimora {
namespace {

constexpr LengthUnit kMm = 0;

// Sizes are in tenths with millimetre cells: bands 2 and 1 on columns 10 and 11 remove 30 from the
// width, 4000 + 40 - 30 = 4010. Bands 2 and 0.5 on columns 12 and 13 remove 25 from the length,
// 6000 - 25 = 5975.
TEST(PreparedPartSize, AddsTheKerfAndTakesOffTheBandsOfTheCrossingEdges) {
    struct Case {
        const char* name;
        std::string bands[4];  // columns 10, 11 (along the length), 12, 13 (along the width)
        Tenths kerf;
        PreparedSize expected;
    };
    const Case cases[] = {
        {"no bands", {"", "", "", ""}, 40, {6040, 4040}},
        {"length edges narrow it", {"2", "1", "", ""}, 40, {6040, 4010}},
        {"width edges shorten it", {"", "", "2", "0.5"}, 0, {5975, 4000}},
        {"unreadable and negative cells subtract nothing",
         {"abc", "-3", "x", ""},
         40,
         {6040, 4040}},
        {"the kerf is a 16-bit value", {"", "", "", ""}, 70000, {6000 + 65535, 4000 + 65535}},
        {"a negative kerf adds nothing", {"", "", "", ""}, -5, {6000, 4000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PartTable parts;
        // Band cells are written from kFirstBandThicknessColumn, so the four entries land on
        // columns 10 to 13 of row 2.
        for (int k = 0; k < 4; ++k) parts.SetCell(kFirstBandThicknessColumn + k, 2, c.bands[k]);
        const PreparedSize size = PreparedPartSize(parts[2], 6000, 4000, c.kerf, kMm);
        EXPECT_EQ(size.length, c.expected.length);
        EXPECT_EQ(size.width, c.expected.width);
    }
}

TEST(PreparedPartSize, StaysWithinTheLengthRange) {
    PartTable parts;
    // A huge band on column 12 shortens the length, while the width only gains the kerf.
    parts.SetCell(12, 1, "99999999");
    const PreparedSize size = PreparedPartSize(parts[1], std::numeric_limits<Tenths>::max(),
                                               std::numeric_limits<Tenths>::max(), 65535, kMm);
    // The width is the Tenths maximum plus 65535, held at the maximum. The length must drop well
    // below it, since the band outweighs the kerf.
    EXPECT_EQ(size.width, std::numeric_limits<Tenths>::max());
    EXPECT_LT(size.length, std::numeric_limits<Tenths>::max());
}

}  // namespace
}  // namespace trimora

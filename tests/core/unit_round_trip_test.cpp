// Lengths taken through the display units and back: each step may lose at most what the
// target unit can show, and going back and forth again changes nothing more.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/length_units.h"

namespace trimora {
namespace {

// Typical shop sizes in Tenths: sheets, parts, thicknesses, kerfs, offcut minima, the
// imperial sheet sizes, and a few values that sit between two 1/64 inch steps.
constexpr Tenths kSizes[] = {28000, 20700, 18300, 24400, 12200, 41000, 5995, 6000, 3500,
                             1234,  720,   180,   160,   60,    40,    30,   4,    1,
                             24384, 12192, 3048,  254,   3175,  16764, 9525, 11,   2,
                             127,   9999,  4321,  30480, 21,    13,    50001};

// The largest change one Format-then-Parse may make, in Tenths: the decimal units keep every
// tenth; the fractional units keep 1/64 inch, so a length moves to the nearest 1/64 inch
// (at most 1/128 inch, 1.98 Tenths, rounded to whole Tenths: 2).
Tenths Resolution(LengthUnit unit) {
    return unit >= 4 ? 2 : 0;
}

Tenths Through(LengthUnit unit, Tenths value) {
    return ParseLength(unit, FormatLength(value, unit));
}

TEST(UnitRoundTrip, EachUnitKeepsItsResolution) {
    for (LengthUnit unit = 0; unit <= 5; ++unit) {
        for (Tenths size : kSizes) {
            SCOPED_TRACE(testing::Message() << "unit " << unit << " size " << size);
            const Tenths back = Through(unit, size);
            ASSERT_GE(back, 0);
            EXPECT_LE(std::abs(back - size), Resolution(unit));
            // A length that came from the unit's own text shows that text again.
            EXPECT_EQ(FormatLength(back, unit), FormatLength(size, unit));
            EXPECT_EQ(Through(unit, back), back);
        }
    }
}

TEST(UnitRoundTrip, BackAndForthDoesNotDrift) {
    for (LengthUnit a = 0; a <= 5; ++a) {
        for (LengthUnit b = 0; b <= 5; ++b) {
            for (Tenths size : kSizes) {
                SCOPED_TRACE(testing::Message()
                             << "unit " << a << " <-> " << b << " size " << size);
                // The length as typed in unit a, then switched to b and back, five times.
                Tenths value = Through(a, size);
                const std::string first = FormatLength(value, a);
                std::string textA;
                std::string textB;
                for (int round = 0; round < 5; ++round) {
                    const Tenths inB = Through(b, value);
                    EXPECT_LE(std::abs(inB - value), Resolution(b));
                    const Tenths inA = Through(a, inB);
                    EXPECT_LE(std::abs(inA - inB), Resolution(a));
                    if (round > 0) {
                        EXPECT_EQ(FormatLength(inB, b), textB);
                        EXPECT_EQ(FormatLength(inA, a), textA);
                    }
                    textB = FormatLength(inB, b);
                    textA = FormatLength(inA, a);
                    value = inA;
                }
                EXPECT_LE(std::abs(value - size), Resolution(a) + Resolution(b));
                if (Resolution(b) == 0) {
                    EXPECT_EQ(textA, first);
                }
            }
        }
    }
}

TEST(UnitRoundTrip, NamedShopSizes) {
    // mm -> fractional inch -> mm and cm -> feet and inches -> cm with common sizes.
    EXPECT_EQ(FormatLength(28000, 4), "110 15/64\"");
    EXPECT_EQ(FormatLength(ParseLength(4, "110 15/64\""), 0), "2800");
    EXPECT_EQ(FormatLength(18300, 5), "6' 3/64\"");
    EXPECT_EQ(FormatLength(ParseLength(5, "6' 3/64\""), 1), "183");
    EXPECT_EQ(FormatLength(24384, 5), "8' ");
    EXPECT_EQ(FormatLength(ParseLength(5, "8' "), 1), "243.84");
    EXPECT_EQ(FormatLength(ParseLength(5, FormatLength(ParseLength(1, "243.84"), 5)), 1), "243.84");
    EXPECT_EQ(FormatLength(180, 4), "45/64\"");
    EXPECT_EQ(FormatLength(ParseLength(4, "45/64\""), 0), "17.9");
}

}  // namespace
}  // namespace trimora

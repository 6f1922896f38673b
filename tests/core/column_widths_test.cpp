#include "core/column_widths.h"

#include <gtest/gtest.h>

#include <numeric>

namespace trimora {
namespace {

TEST(FitColumnWidthsTest, NarrowColumnsTakeTheirMinimumFromTheColumnsWithRoom) {
    struct Case {
        const char* name;
        std::vector<int> proposed, minimum, expected;
    };
    const Case cases[] = {
        {"all wide enough", {100, 50, 30}, {40, 20, 10}, {100, 50, 30}},
        // 20 short: taken from the room of the other two (60 and 30), two to one.
        {"one too narrow", {100, 50, 10}, {40, 20, 30}, {86, 44, 30}},
        {"leftover pixel from the most room", {100, 100, 10}, {50, 50, 13}, {98, 99, 13}},
        // The minimums alone are wider than the total: every column gets its minimum.
        {"too little room", {30, 30, 30}, {40, 25, 50}, {40, 25, 50}},
    };
    for (const Case& c : cases) {
        const std::vector<int> widths = FitColumnWidths(c.proposed, c.minimum);
        EXPECT_EQ(widths, c.expected) << c.name;
        for (size_t i = 0; i < widths.size(); ++i) EXPECT_GE(widths[i], c.minimum[i]) << c.name;
        const int total = std::accumulate(c.proposed.begin(), c.proposed.end(), 0);
        const int minimums = std::accumulate(c.minimum.begin(), c.minimum.end(), 0);
        if (minimums <= total) {
            EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), total) << c.name;
        }
    }
}

}  // namespace
}  // namespace trimora

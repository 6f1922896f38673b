#include "optimiser/best_yield_fill.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "optimiser/best_yield.h"
#include "optimiser/best_yield_bound.h"
#include "optimiser/cut_sequence.h"

namespace trimora {
namespace {

using best::Bin;
using best::BoardFiller;
using best::Problem;

PartInput Part(int32_t row, int32_t length, int32_t width, int32_t quantity, int32_t grain = 0) {
    return {length, width, quantity, row, grain};
}

std::vector<SheetInstance> Boards(int32_t length, int32_t width, int32_t count, int32_t trim = 0) {
    std::vector<SheetInstance> sheets;
    for (int32_t n = 1; n <= count; ++n)
        sheets.push_back({length, width, count, n, 1, trim, trim, false});
    return sheets;
}

std::vector<int32_t> AllPieces(const Problem& problem) {
    std::vector<int32_t> all(problem.Items().size());
    std::iota(all.begin(), all.end(), 0);
    return all;
}

std::vector<double> Areas(const Problem& problem) {
    std::vector<double> value;
    for (const best::Item& it : problem.Items()) value.push_back(static_cast<double>(it.area));
    return value;
}

// The first sheet filled from every piece at its area.
Bin FillFirstSheet(const Problem& problem) {
    BoardFiller filler(problem);
    best::Rng rng(1);
    Bin bin;
    filler.Fill(0, AllPieces(problem), Areas(problem), rng, bin);
    return bin;
}

// The sheet of one bin as records: pieces at their size, each inside the board (trim kept),
// none overlapping another piece or an offcut, turned only where allowed, and cut within the
// rules.
void ExpectSoundSheet(const Problem& problem, const Bin& bin, const CutRules& rules) {
    const best::SheetType& type = problem.Types()[static_cast<size_t>(bin.type)];
    std::vector<PlacedPart> parts;
    std::vector<Offcut> offcuts;
    std::vector<char> seen(problem.Items().size(), 0);
    for (const best::Place& p : bin.places) {
        const best::Item& it = problem.Items()[static_cast<size_t>(p.item)];
        EXPECT_FALSE(seen[static_cast<size_t>(p.item)]++) << "piece " << p.item << " twice";
        EXPECT_TRUE(!p.rot || it.turn) << "a locked piece turned";
        const int32_t w = p.rot ? it.h : it.w, h = p.rot ? it.w : it.h;
        EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + w <= type.length && p.y + h <= type.width);
        parts.push_back({1, p.x + type.trimX, p.y + type.trimY, p.x + type.trimX + w,
                         p.y + type.trimY + h, p.rot ? 1 : 0, it.row});
    }
    for (const best::Rect& r : bin.free)
        offcuts.push_back(
            {1, r.x1 + type.trimX, r.y1 + type.trimY, r.x2 + type.trimX, r.y2 + type.trimY});
    std::vector<Offcut> boxes = offcuts;
    for (const PlacedPart& p : parts) boxes.push_back({1, p.x1, p.y1, p.x2, p.y2});
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Offcut& a = boxes[i];
            const Offcut& b = boxes[j];
            EXPECT_FALSE(a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2)
                << "rectangles " << i << " and " << j << " overlap";
        }
    const SheetInstance& board = {type.length + 2 * type.trimX,
                                  type.width + 2 * type.trimY,
                                  1,
                                  1,
                                  1,
                                  type.trimX,
                                  type.trimY,
                                  false};
    EXPECT_TRUE(AllSheetsMeetCutRules({board}, parts, offcuts, rules))
        << "stages " << rules.maxStages << ", first cut " << static_cast<int>(rules.firstCut);
    int64_t filled = 0;
    for (const best::Place& p : bin.places)
        filled += problem.Items()[static_cast<size_t>(p.item)].area;
    EXPECT_EQ(bin.filled, filled);
}

TEST(BoardFiller, FillsOneSheetWithinEveryRule) {
    // Mixed sizes, some locked, on a trimmed board: strips, stacks and the rest.
    const std::vector<PartInput> parts = {Part(1, 3000, 2000, 10), Part(2, 2500, 4000, 5, 1),
                                          Part(3, 1200, 900, 30), Part(4, 7100, 1300, 3)};
    const CutRules cases[] = {
        {0, FirstCut::kEither},       {2, FirstCut::kEither},       {3, FirstCut::kAlongLength},
        {3, FirstCut::kAcrossLength}, {4, FirstCut::kAcrossLength}, {0, FirstCut::kAlongLength},
    };
    for (const CutRules& rules : cases) {
        SCOPED_TRACE(testing::Message() << "stages " << rules.maxStages << " first cut "
                                        << static_cast<int>(rules.firstCut));
        const Problem problem(Boards(10100, 8100, 3, 50), parts, rules);
        BoardFiller filler(problem);
        best::Rng rng(3);
        Bin bin;
        filler.Fill(0, AllPieces(problem), Areas(problem), rng, bin);
        ASSERT_FALSE(bin.places.empty());
        ExpectSoundSheet(problem, bin, rules);
        // Without a stage limit the sheet is filled well beyond the largest pieces alone.
        if (rules.maxStages == 0) EXPECT_GT(bin.filled, 80 * problem.Types()[0].area / 100);
    }
}

TEST(BoardFiller, TakesTheFillWorthMost) {
    // One 1000 x 1000 piece or four 500 x 500 ones fill the sheet: the values decide.
    const Problem problem(Boards(1000, 1000, 2), {Part(1, 1000, 1000, 1), Part(2, 500, 500, 6)});
    BoardFiller filler(problem);
    best::Rng rng(1);
    for (const bool bigWorthMore : {true, false}) {
        std::vector<double> value;
        for (const best::Item& it : problem.Items())
            value.push_back(it.w == 1000 ? (bigWorthMore ? 10.0 : 1.0) : (bigWorthMore ? 1 : 10));
        Bin bin;
        const double worth = filler.Fill(0, AllPieces(problem), value, rng, bin);
        EXPECT_EQ(bin.places.size(), bigWorthMore ? 1u : 4u);
        EXPECT_DOUBLE_EQ(worth, bigWorthMore ? 10.0 : 40.0);
        ExpectSoundSheet(problem, bin, {});
    }
}

TEST(BoardFiller, FillsTheSheetExactlyFromManySizes) {
    // Forty full-height pieces of widths 101 to 140, none of which may turn: only a choice of
    // widths that adds up to the board's exactly fills it (eight of them do, e.g. 121..127
    // and 132).
    std::vector<PartInput> parts;
    for (int32_t w = 101; w <= 140; ++w) parts.push_back(Part(w - 100, w, 1000, 1, 1));
    for (const FirstCut first :
         {FirstCut::kEither, FirstCut::kAlongLength, FirstCut::kAcrossLength}) {
        SCOPED_TRACE(testing::Message() << "first cut " << static_cast<int>(first));
        const CutRules rules{0, first};
        const Problem problem(Boards(1000, 1000, 8), parts, rules);
        const Bin bin = FillFirstSheet(problem);
        ExpectSoundSheet(problem, bin, rules);
        EXPECT_EQ(bin.filled, problem.Types()[0].area);
    }
}

TEST(BoardFiller, StacksPiecesOfTwoSizesInOneColumn) {
    // The board is full only as two strips: 300 + 700 wide pieces, and a 400 wide piece
    // beside a column of a 300 and a 200 high piece of the same width. Alone in its column
    // each of those two loses against the 580 wide piece, which leaves a gap; nothing turns,
    // and no layout whose first cuts run the other way fills the board.
    const std::vector<PartInput> parts = {Part(1, 400, 500, 1, 1), Part(2, 600, 200, 1, 1),
                                          Part(3, 600, 300, 1, 1), Part(4, 580, 500, 1, 1),
                                          Part(5, 300, 500, 1, 1), Part(6, 700, 500, 1, 1)};
    const CutRules cases[] = {{0, FirstCut::kEither},
                              {3, FirstCut::kEither},
                              {4, FirstCut::kAlongLength},
                              {0, FirstCut::kAlongLength}};
    for (const CutRules& rules : cases) {
        SCOPED_TRACE(testing::Message() << "stages " << rules.maxStages << " first cut "
                                        << static_cast<int>(rules.firstCut));
        const Problem problem(Boards(1000, 1000, 2), parts, rules);
        const Bin bin = FillFirstSheet(problem);
        ExpectSoundSheet(problem, bin, rules);
        EXPECT_EQ(bin.filled, problem.Types()[0].area);
        EXPECT_EQ(bin.places.size(), 5u);
    }
}

TEST(BoardFiller, LaysOutManyCopiesSheetBySheet) {
    // Nine 850 x 700 pieces tile a 2550 x 2100 board; 100 of them need 12 boards.
    const Problem problem(Boards(25500, 21000, 20), {Part(1, 8500, 7000, 100, 1)});
    BoardFiller filler(problem);
    best::Rng rng(1);
    const best::Solution s = best::BuildSheetBySheet(problem, filler, Areas(problem), rng);
    EXPECT_TRUE(s.pool.empty());
    ASSERT_EQ(s.bins.size(), 12u);
    for (size_t b = 0; b + 1 < s.bins.size(); ++b) EXPECT_EQ(s.bins[b].places.size(), 9u);
    for (const Bin& bin : s.bins) ExpectSoundSheet(problem, bin, {});
    EXPECT_EQ(problem.LowerBound(), 12);
}

TEST(BoardFiller, TakesTheSheetSizeWorthMostPerArea) {
    // Two small boards hold the four pieces exactly; the large board would hold them too
    // but less fully.
    std::vector<SheetInstance> sheets = Boards(1000, 500, 2);
    sheets.push_back({2000, 2000, 1, 3, 2, 0, 0, false});
    const Problem problem(sheets, {Part(1, 500, 500, 4, 1)});
    BoardFiller filler(problem);
    best::Rng rng(1);
    const best::Solution s = best::BuildSheetBySheet(problem, filler, Areas(problem), rng);
    EXPECT_TRUE(s.pool.empty());
    ASSERT_EQ(s.bins.size(), 2u);
    for (const Bin& bin : s.bins)
        EXPECT_EQ(problem.Types()[static_cast<size_t>(bin.type)].length, 1000);
}

TEST(SheetCountBound, DualFeasibleFunctionsAndPiecesThatCannotShareASheet) {
    struct Case {
        const char* name;
        int32_t length, width;
        std::vector<best::BoundPiece> pieces;
        int64_t bound;
    };
    const Case cases[] = {
        {"area", 1000, 1000, {{300, 300, true, 23}}, 3},
        {"nothing fits", 1000, 1000, {{1100, 300, false, 5}}, 0},
        // Over half the length, so one column of three a sheet: the area says one sheet.
        {"pieces over half the length stack in one column", 1000, 1000, {{510, 300, false, 6}}, 2},
        {"over half the sheet both ways, one a sheet", 1000, 1000, {{510, 510, true, 3}}, 3},
        // No two of the three share a sheet, yet the weights of the functions need only two.
        {"three pieces no two of which share a sheet",
         1000,
         1000,
         {{600, 450, false, 1}, {450, 600, false, 1}, {700, 560, false, 1}},
         3},
        {"the same three free to turn share sheets",
         1000,
         1000,
         {{600, 450, true, 1}, {450, 600, true, 1}, {700, 560, true, 1}},
         2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(best::SheetCountBound(c.length, c.width, c.pieces), c.bound) << c.name;
}

TEST(SheetCostBound, EachPieceOnTheSizeWhereItWeighsLeast) {
    struct Case {
        const char* name;
        std::vector<best::BoundPiece> pieces;
        int64_t bound;
    };
    // A 1000 x 1000 board counts 1000000, a 600 x 600 one 360000.
    const std::vector<best::BoundSheet> sizes = {{1000, 1000, 1000000}, {600, 600, 360000}};
    const Case cases[] = {
        {"area of small pieces", {{500, 500, false, 4}}, 1000000},
        // On the large board it would count as a whole board (over half of it both ways).
        {"a piece that fills the small board", {{600, 600, false, 1}}, 360000},
        {"pieces over half the large board that fit only it", {{700, 700, true, 2}}, 2000000},
        {"fits only turned", {{400, 1000, true, 1}}, 400000},
        {"fits no size", {{1100, 300, true, 5}}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(best::SheetCostBound(sizes, c.pieces), c.bound) << c.name;
}

}  // namespace
}  // namespace trimora

/*
 * Tests the automatic layout optimiser from its parts to whole runs. LayoutRandom must follow a
 * fixed sequence, and Skip must match drawing. ChooseBestCandidate is checked case by case on its
 * ordering rules. FreeRectangles is checked on scoring, splitting, merging, fit queries and offcut
 * collection. ComputeAutomaticLayout and RunAutomaticLayout are checked against a hand-worked
 * sheet, cancellation and grain cases, and, on several threads, against the reference
 * implementation's placements, offcuts, chosen candidate and final generator state.
 */
#include "optimiser/automatic_layout.h"

#include <gtest/gtest.h>

#include <atomic>

#include <random>
#include <vector>

#include "optimiser/guillotine.h"
#include "optimiser/run_preparation.h"
#include "reference_automatic_layout.h"

namespace trimora {
namespace {

// Each sheet becomes its own one-piece row, with instance number and sheet row both equal to its
// 1-based position.
std::vector<SheetInstance> Sheets(std::initializer_list<std::pair<int32_t, int32_t>> sizes) {
    std::vector<SheetInstance> sheets;
    for (const auto& [l, w] : sizes) {
        const int32_t n = static_cast<int32_t>(sheets.size()) + 1;
        sheets.push_back({l, w, 1, n, n});
    }
    return sheets;
}

// The arguments put the row first, but PartInput holds it fourth, after length, width and
// quantity.
PartInput Part(int32_t row, int32_t length, int32_t width, int32_t quantity, int32_t grain) {
    return {length, width, quantity, row, grain};
}

// ---- generator --------------------------------------------------------------------------

TEST(LayoutRandom, FollowsTheSequenceFromItsSeed) {
    // A default-built generator starts from a fixed state, so these five values and the state
    // after them are the same on every run.
    LayoutRandom random;
    for (int32_t expected : {1410184549, 672584604, 1915668986, 576821944, 167078712})
        EXPECT_EQ(random.Next(), expected);
    EXPECT_EQ(random.State(), 717597606550537403ull);
}

TEST(LayoutRandom, SkipEqualsDrawing) {
    // n = 0 is included: Skip(0) must leave the state as built.
    for (uint64_t n : {0ull, 1ull, 2ull, 7ull, 1000ull, 123457ull}) {
        LayoutRandom drawn(987654321), skipped(987654321);
        for (uint64_t i = 0; i < n; ++i) drawn.Next();
        skipped.Skip(n);
        EXPECT_EQ(drawn.State(), skipped.State()) << n;
    }
}

TEST(AutomaticLayout, CandidateCountAndProgress) {
    // Each autoparam step adds 100 candidates.
    EXPECT_EQ(CandidateCountForAutoparam(0), 100);
    EXPECT_EQ(CandidateCountForAutoparam(1), 200);
    EXPECT_EQ(CandidateCountForAutoparam(2), 300);
    EXPECT_EQ(ProgressPosition(0, 300), 0);
    // The position is rounded down: 5 x 100 / 300 = 1.67 gives 1, and 299 of 300 gives 99, never
    // 100.
    EXPECT_EQ(ProgressPosition(5, 300), 1);
    EXPECT_EQ(ProgressPosition(299, 300), 99);
    EXPECT_EQ(ProgressPosition(99, 100), 99);
}

// ---- choice rules -----------------------------------------------------------------------

TEST(ChooseBestCandidate, Rules) {
    // A record is {sheets used, yield, index, cut measure}. The expected index says whether the
    // candidate replaced the best.
    struct Case {
        const char* name;
        CandidateRecord best, candidate;
        int expectedIndex;
    };
    // With equal sheets, a candidate wins on equal yield or on a smaller cut measure. With fewer
    // sheets, these cases accept only a lower yield. More sheets never win.
    const Case cases[] = {
        {"more sheets is never taken", {2, 50, 0, 100}, {3, 10, 1, 5}, 0},
        {"fewer sheets, higher yield and larger cut is not taken",
         {2, 50, 0, 100},
         {1, 60, 1, 200},
         0},
        {"fewer sheets with lower yield is taken", {2, 50, 0, 100}, {1, 40, 1, 200}, 1},
        {"same yield replaces even with larger cut", {2, 50, 0, 100}, {2, 50, 1, 900}, 1},
        {"smaller cut replaces even with higher yield", {2, 50, 0, 100}, {2, 70, 1, 90}, 1},
        {"higher yield and larger cut is not taken", {2, 50, 0, 100}, {2, 70, 1, 110}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseBestCandidate(c.best, c.candidate).index, c.expectedIndex) << c.name;
    // Candidate 0 takes itself and brings its cut measure into the record.
    const CandidateRecord first = ChooseBestCandidate({1, 68, 0, 0}, {1, 68, 0, 340});
    EXPECT_EQ(first.cutMeasure, 340);
}

TEST(ChooseBestCandidate, CuttableFirstThenPiecesPlacedThenTheYieldRules) {
    // Two more record fields come into play. Cuttable outranks everything, then more pieces placed
    // outranks sheets and yield, and only a tie on both falls back to the rules above.
    struct Case {
        const char* name;
        CandidateRecord best, candidate;
        int expectedIndex;
    };
    // sheets, yield, index, cut measure, pieces placed, cuttable
    const Case cases[] = {
        {"cuttable replaces a best that is not, whatever the rest",
         {2, 50, 0, 100, 28, false},
         {3, 90, 1, 900, 20, true},
         1},
        {"not cuttable never replaces a cuttable best",
         {3, 90, 0, 900, 20, true},
         {2, 10, 1, 10, 28, false},
         0},
        {"more pieces replaces, even on more sheets with a higher yield",
         {3, 20, 0, 100, 26, true},
         {3, 95, 1, 500, 28, true},
         1},
        {"fewer pieces never replaces, even with the yield rules for it",
         {3, 95, 0, 500, 28, true},
         {3, 20, 1, 100, 26, true},
         0},
        {"among non-cuttable ones, more pieces still win",
         {3, 20, 0, 100, 26, false},
         {3, 95, 1, 500, 27, false},
         1},
        {"equal in both: the yield rules (same yield replaces)",
         {2, 50, 0, 100, 28, true},
         {2, 50, 1, 900, 28, true},
         1},
        {"equal in both: the yield rules (more sheets never)",
         {2, 50, 0, 100, 28, true},
         {3, 10, 1, 5, 28, true},
         0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseBestCandidate(c.best, c.candidate).index, c.expectedIndex) << c.name;
}

// ---- free rectangles --------------------------------------------------------------------

TEST(FreeRectangles, ScoresBestShortSideAndPrefersTheLowerIndexOnTies) {
    // Reset leaves one free rectangle, the whole 100 x 50 sheet. 60 x 30 leaves 40 and 20, and the
    // score is the shorter leftover, 20.
    FreeRectangles free;
    free.Reset(100, 50);
    RectangleFit fit;
    ASSERT_TRUE(free.ScoreFreeRectangles(60, 30, 1, fit));
    EXPECT_EQ(fit.score, 20);
    free.PlaceAndSplit(fit, 1);
    ASSERT_EQ(free.Rectangles().size(), 2u);
    EXPECT_EQ(free.Rectangles()[0], (FreeRect{60, 0, 100, 30}));
    EXPECT_EQ(free.Rectangles()[1], (FreeRect{0, 30, 100, 50}));
    // Rectangle 0 is 40 x 30 and rectangle 1 is 100 x 20. 40 x 20 leaves 0 on one side of each, a
    // tie that goes to index 0.
    ASSERT_TRUE(free.ScoreFreeRectangles(40, 20, 0, fit));
    EXPECT_EQ(fit.index, 0);  // both score 0
    EXPECT_EQ(fit.rotated, 0);
}

TEST(FreeRectangles, TurnsOnlyForAStrictlyBetterScoreAndHonoursGrain) {
    FreeRectangles free;
    free.Reset(100, 50);
    RectangleFit fit;
    // 40 x 80 fits only turned: taken with grain 0, refused with grain 1.
    ASSERT_TRUE(free.ScoreFreeRectangles(40, 80, 0, fit));
    EXPECT_EQ(fit.rotated, 1);
    EXPECT_EQ(fit.length, 80);
    EXPECT_EQ(fit.width, 40);
    EXPECT_FALSE(free.ScoreFreeRectangles(40, 80, 1, fit));
    // 30 x 30 scores the same both ways: stays normal.
    ASSERT_TRUE(free.ScoreFreeRectangles(30, 30, 0, fit));
    EXPECT_EQ(fit.rotated, 0);
    // 45 x 20: normal min(30, 55) = 30, turned min(5, 80) = 5, so it turns.
    ASSERT_TRUE(free.ScoreFreeRectangles(45, 20, 0, fit));
    EXPECT_EQ(fit.rotated, 1);
    EXPECT_EQ(fit.score, 5);
}

TEST(FreeRectangles, SplitPreferences) {
    // With preference 0 the right piece takes the full height and the top piece stops at x 60.
    // With preference 1 the right piece stops at y 30 and the top piece takes the full length.
    for (int preference : {0, 1}) {
        FreeRectangles free;
        free.Reset(100, 50);
        RectangleFit fit;
        ASSERT_TRUE(free.ScoreFreeRectangles(60, 30, 1, fit));
        free.PlaceAndSplit(fit, preference);
        ASSERT_EQ(free.Rectangles().size(), 2u);
        if (preference == 0) {
            EXPECT_EQ(free.Rectangles()[0], (FreeRect{60, 0, 100, 50}));
            EXPECT_EQ(free.Rectangles()[1], (FreeRect{0, 30, 60, 50}));
        } else {
            EXPECT_EQ(free.Rectangles()[0], (FreeRect{60, 0, 100, 30}));
            EXPECT_EQ(free.Rectangles()[1], (FreeRect{0, 30, 100, 50}));
        }
        // EntryCount is 2 here, and 1 after the exact fit below, where the list is empty.
        EXPECT_EQ(free.EntryCount(), 2);
    }
}

TEST(FreeRectangles, ExactFitUsesUpTheRectangle) {
    FreeRectangles free;
    free.Reset(100, 50);
    RectangleFit fit;
    // An exact fit leaves 0 on both sides and removes the rectangle without splitting it.
    ASSERT_TRUE(free.ScoreFreeRectangles(100, 50, 1, fit));
    EXPECT_EQ(fit.score, 0);
    free.PlaceAndSplit(fit, 0);
    EXPECT_TRUE(free.Rectangles().empty());
    EXPECT_EQ(free.EntryCount(), 1);
    EXPECT_FALSE(free.ScoreFreeRectangles(1, 1, 0, fit));
    std::vector<Offcut> offcuts;
    EXPECT_EQ(free.CollectOffcuts(1, offcuts), 0);
    EXPECT_TRUE(offcuts.empty());
}

TEST(FreeRectangles, MergeJoinsEachWithTheFirstLaterRectangleAboveOrRight) {
    struct Case {
        const char* name;
        std::vector<FreeRect> list;
        int64_t held;
        std::vector<FreeRect> expected;
    };
    // Each rectangle joins the first later one that continues it upward with the same x extent, or
    // rightward with the same y extent. Rectangles lying below or left of an earlier one, or with
    // a different extent, stay apart. The second value passed to Assign is the entry count held,
    // and merging needs at least 4.
    const Case cases[] = {
        {"above and right, each with the first partner",
         {{0, 0, 50, 20}, {60, 0, 100, 20}, {0, 20, 50, 40}, {100, 0, 120, 20}},
         4,
         {{0, 0, 50, 40}, {60, 0, 120, 20}}},
        {"a merged rectangle merges on when its turn comes",
         {{0, 0, 10, 10}, {10, 0, 20, 10}, {20, 0, 30, 10}, {50, 50, 60, 60}},
         4,
         {{0, 0, 30, 10}, {50, 50, 60, 60}}},
        {"below or left of the earlier one is not merged",
         {{0, 20, 50, 40}, {0, 0, 50, 20}, {60, 0, 70, 10}, {50, 0, 60, 10}},
         4,
         {{0, 20, 50, 40}, {0, 0, 50, 20}, {60, 0, 70, 10}, {50, 0, 60, 10}}},
        {"different extent is not merged",
         {{0, 0, 50, 20}, {0, 20, 40, 40}, {50, 0, 60, 30}, {90, 90, 95, 95}},
         4,
         {{0, 0, 50, 20}, {0, 20, 40, 40}, {50, 0, 60, 30}, {90, 90, 95, 95}}},
        {"a list that has held three entries is left alone",
         {{0, 0, 10, 10}, {10, 0, 20, 10}},
         3,
         {{0, 0, 10, 10}, {10, 0, 20, 10}}},
        {"used-up entries count towards the threshold",
         {{0, 0, 10, 10}, {10, 0, 20, 10}},
         4,
         {{0, 0, 20, 10}}},
    };
    for (const Case& c : cases) {
        FreeRectangles free;
        free.Assign(c.list, c.held);
        free.MergeFreeRectangles();
        EXPECT_EQ(free.Rectangles(), c.expected) << c.name;
    }
}

TEST(FreeRectangles, OffcutsOnlyWhenTheListHasHeldTwoEntries) {
    FreeRectangles free;
    std::vector<Offcut> offcuts;
    free.Assign({{0, 30, 100, 50}}, 1);  // strips across the whole length
    // With one entry held, the free rectangle is not recorded as an offcut.
    EXPECT_EQ(free.CollectOffcuts(4, offcuts), 0);
    EXPECT_TRUE(offcuts.empty());
    free.Assign({{0, 30, 100, 50}}, 2);
    // The offcut is stamped with sheet 4. The return value 120 equals its 100 + 20 sides.
    EXPECT_EQ(free.CollectOffcuts(4, offcuts), 120);
    EXPECT_EQ(offcuts, (std::vector<Offcut>{{4, 0, 30, 100, 50}}));
}

TEST(FreeRectangles, FitTestsAgreeWithTheRectangles) {
    // Checks FitsKept and FitsTurnable against a direct scan of the rectangles, on a 15-unit grid
    // up to 300 x 300. The list is changed by 40 random placements and a merge after every fifth,
    // and the loop stops early once a piece finds no place.
    std::mt19937 gen(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    FreeRectangles free;
    free.Reset(300, 200);
    for (int step = 0; step < 40; ++step) {
        for (int a = 0; a <= 300; a += 15)
            for (int b = 0; b <= 300; b += 15) {
                bool kept = false, turn = false;
                for (const FreeRect& r : free.Rectangles()) {
                    const int dx = r.x2 - r.x1, dy = r.y2 - r.y1;
                    // kept means the piece fits some rectangle as it stands. turn means it fits
                    // with the shorter sides and the longer sides compared, in either orientation.
                    kept = kept || (dx >= a && dy >= b);
                    turn = turn || (std::min(dx, dy) >= std::min(a, b) &&
                                    std::max(dx, dy) >= std::max(a, b));
                }
                ASSERT_EQ(free.FitsKept(a, b), kept) << step << " " << a << " x " << b;
                // FitsTurnable takes the shorter side first.
                ASSERT_EQ(free.FitsTurnable(std::min(a, b), std::max(a, b)), turn)
                    << step << " " << a << " x " << b;
            }
        RectangleFit fit;
        if (!free.ScoreFreeRectangles(pick(5, 60), pick(5, 60), pick(0, 1), fit)) break;
        free.PlaceAndSplit(fit, pick(0, 1));
        if (step % 5 == 4) free.MergeFreeRectangles();
    }
}

// ---- whole runs --------------------------------------------------------------------------

// Sheet 100 x 50; part row 1: 60 x 30 keeping its grain; row 2: two pieces 40 x 20.
// Candidate 0 splits along the top edge first: the big piece leaves (60,0)-(100,30) and
// (0,30)-(100,50); the first small piece fits both with score 0 and takes the lower index,
// the second goes above the big one. Candidate 1 splits along the right edge first, so both
// small pieces stack at x = 60. Both use one sheet with the same yield (3400 / 50 = 68 %), so
// the later candidate replaces the earlier one.
class HandWorked : public ::testing::Test {
protected:
    std::vector<SheetInstance> sheets = Sheets({{100, 50}});
    std::vector<PartInput> parts = {Part(1, 60, 30, 1, 1), Part(2, 40, 20, 2, 0)};
};

TEST_F(HandWorked, CandidateZeroSplitsAlongTheTopEdge) {
    LayoutRandom random;
    const AutomaticLayout layout = ComputeAutomaticLayout(sheets, parts, 1, random);
    // PlacedPart is {sheet, x1, y1, x2, y2, rotated, part row}. The big piece of row 1 is placed
    // first, at the origin.
    EXPECT_EQ(layout.PlacedParts,
              (std::vector<PlacedPart>{
                  {1, 0, 0, 60, 30, 0, 1}, {1, 60, 0, 100, 20, 0, 2}, {1, 0, 30, 40, 50, 0, 2}}));
    // The leftovers beside the second piece (x 60 to 100, y 20 to 30) and right of the third piece
    // (from x 40, y 30 to 50).
    EXPECT_EQ(layout.Offcuts, (std::vector<Offcut>{{1, 60, 20, 100, 30}, {1, 40, 30, 100, 50}}));
    EXPECT_EQ(layout.chosen.sheetsUsed, 1);
    EXPECT_DOUBLE_EQ(layout.chosen.lastSheetYield, 68.0);
    EXPECT_EQ(layout.chosen.cutMeasure, 90 + 60 + 60 + 50 + 80);
    LayoutRandom expected;
    expected.Skip(3);  // one draw per placement, even when the preference is forced
    EXPECT_EQ(random.State(), expected.State());
}

TEST_F(HandWorked, CandidateOneSplitsAlongTheRightEdgeAndWinsTheTie) {
    LayoutRandom random;
    // Two candidates of three placements each draw 6 values.
    const AutomaticLayout layout = ComputeAutomaticLayout(sheets, parts, 2, random);
    EXPECT_EQ(layout.chosen.index, 1);
    EXPECT_EQ(layout.PlacedParts,
              (std::vector<PlacedPart>{
                  {1, 0, 0, 60, 30, 0, 1}, {1, 60, 0, 100, 20, 0, 2}, {1, 60, 20, 100, 40, 0, 2}}));
    EXPECT_EQ(layout.Offcuts, (std::vector<Offcut>{{1, 60, 40, 100, 50}, {1, 0, 30, 60, 50}}));
    LayoutRandom expected;
    expected.Skip(6);
    EXPECT_EQ(random.State(), expected.State());
}

TEST_F(HandWorked, TheFirstTwoCandidatesDoNotDependOnTheDraws) {
    // The offcuts stay the same whatever the seed, though the draws still advance the generator.
    for (uint64_t seed : {1ull, 5ull, 123456789ull}) {
        LayoutRandom random(seed);
        const AutomaticLayout one = ComputeAutomaticLayout(sheets, parts, 1, random);
        EXPECT_EQ(one.Offcuts, (std::vector<Offcut>{{1, 60, 20, 100, 30}, {1, 40, 30, 100, 50}}));
        const AutomaticLayout two = ComputeAutomaticLayout(sheets, parts, 2, random);
        EXPECT_EQ(two.Offcuts, (std::vector<Offcut>{{1, 60, 40, 100, 50}, {1, 0, 30, 60, 50}}));
    }
}

TEST_F(HandWorked, RunFillsTheResultAndLowersTheRemainingQuantities) {
    OptimiserInput input;
    input.SheetInstances = sheets;
    input.PartInputs = parts;
    input.PartWorks = parts;
    input.TotalPieces = 3;
    RunResult result;
    // The marker offcut is gone afterwards, since exactly the two new offcuts remain.
    result.Offcuts.push_back({9, 9, 9, 9, 9});
    LayoutRandom random;
    std::vector<int> progress;
    RunAutomaticLayout(input, result, 100, random, [&](int c) { progress.push_back(c); });
    EXPECT_EQ(result.PlacedParts.size(), 3u);
    EXPECT_EQ(result.Offcuts.size(), 2u);
    // PartWorks quantities drop to 0 as pieces are placed, while PartInputs keeps the requested 2.
    EXPECT_EQ(input.PartWorks[0].quantity, 0);
    EXPECT_EQ(input.PartWorks[1].quantity, 0);
    EXPECT_EQ(input.PartInputs[1].quantity, 2);
    ASSERT_EQ(progress.size(), 100u);
    // Progress is reported once per candidate, 0 through 99 in order.
    for (int c = 0; c < 100; ++c) EXPECT_EQ(progress[c], c);
}

// Cancel is seen after the candidate being reported, on one thread or two: the run ends there
// and leaves the input and the result records as they were.
TEST_F(HandWorked, CancelEndsTheRunAtTheNextCandidateAndChangesNothing) {
    for (const int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        std::atomic<bool> cancel{false};
        std::vector<int> progress;
        const auto report = [&](int c) {
            progress.push_back(c);
            // Cancelling inside the report for candidate 4 must stop the run before candidate 5 is
            // reported, on either thread count.
            if (c == 4) cancel = true;
        };
        LayoutRandom random;
        EXPECT_FALSE(ComputeAutomaticLayout(sheets, parts, 100, random, report, threads, &cancel));
        EXPECT_EQ(progress, (std::vector<int>{0, 1, 2, 3, 4}));
    }
    OptimiserInput input;
    input.SheetInstances = sheets;
    input.PartInputs = parts;
    input.PartWorks = parts;
    input.TotalPieces = 3;
    // A copy to compare against after the cancelled run.
    const OptimiserInput before = input;
    RunResult result;
    result.Offcuts.push_back({9, 9, 9, 9, 9});
    // Cancelled before the first candidate: the earlier offcut remains, nothing is placed and
    // PartWorks is unchanged.
    std::atomic<bool> cancel{true};
    LayoutRandom random;
    EXPECT_FALSE(RunAutomaticLayout(input, result, 100, random, {}, &cancel));
    EXPECT_EQ(result.Offcuts, (std::vector<Offcut>{{9, 9, 9, 9, 9}}));
    EXPECT_TRUE(result.PlacedParts.empty());
    EXPECT_EQ(input.PartWorks, before.PartWorks);
    // Not cancelled: the run of every candidate, as without the flag.
    cancel = false;
    EXPECT_TRUE(RunAutomaticLayout(input, result, 100, random, {}, &cancel));
    EXPECT_EQ(result.PlacedParts.size(), 3u);
}

TEST(AutomaticLayout, GrainLockedPieceThatFitsOnlyTurnedStaysUnplaced) {
    const auto sheets = Sheets({{100, 50}, {100, 50}});
    for (int32_t grain : {0, 1}) {
        LayoutRandom random;
        const AutomaticLayout layout =
            ComputeAutomaticLayout(sheets, {Part(1, 40, 80, 1, grain)}, 3, random);
        // 40 x 80 fits a 100 x 50 sheet only turned. Grain 1 forbids turning; grain 0 places it as
        // 80 x 40 with rotated set.
        if (grain == 1) {
            EXPECT_TRUE(layout.PlacedParts.empty());
            // Every sheet is visited and counted, each with a yield of 0.
            EXPECT_EQ(layout.chosen.sheetsUsed, 2);
            EXPECT_EQ(layout.chosen.lastSheetYield, 0);
            EXPECT_TRUE(layout.Offcuts.empty());
        } else {
            EXPECT_EQ(layout.PlacedParts, (std::vector<PlacedPart>{{1, 0, 0, 80, 40, 1, 1}}));
            EXPECT_EQ(layout.chosen.sheetsUsed, 1);
        }
    }
}

TEST(AutomaticLayout, ExactFitsAndFullLengthStripsLeaveNoOffcut) {
    // Two sheet-sized pieces fill two sheets exactly; strips across the whole length of the
    // third leave one free rectangle, which is not recorded.
    const auto sheets = Sheets({{100, 50}, {100, 50}, {100, 50}});
    LayoutRandom random;
    // Rows give 2 + 3 = 5 pieces. Strips 3, 4 and 5 stack on sheet 3 at y 0, 10 and 20, which
    // covers 3000 of 5000, the 60 % yield.
    const AutomaticLayout layout =
        ComputeAutomaticLayout(sheets, {Part(1, 100, 50, 2, 1), Part(2, 100, 10, 3, 1)}, 5, random);
    ASSERT_EQ(layout.PlacedParts.size(), 5u);
    EXPECT_EQ(layout.PlacedParts[1], (PlacedPart{2, 0, 0, 100, 50, 0, 1}));
    EXPECT_EQ(layout.PlacedParts[4], (PlacedPart{3, 0, 20, 100, 30, 0, 2}));
    EXPECT_TRUE(layout.Offcuts.empty());
    EXPECT_EQ(layout.chosen.sheetsUsed, 3);
    EXPECT_DOUBLE_EQ(layout.chosen.lastSheetYield, 60.0);
}

TEST(AutomaticLayout, PiecesWithoutAreaAreNeverPlaced) {
    const auto sheets = Sheets({{100, 50}});
    LayoutRandom random;
    const AutomaticLayout layout = ComputeAutomaticLayout(
        sheets, {Part(1, 0, 20, 1, 0), Part(2, 30, -1, 1, 0), Part(3, 10, 10, 1, 0)}, 3, random);
    EXPECT_EQ(layout.PlacedParts, (std::vector<PlacedPart>{{1, 0, 0, 10, 10, 0, 3}}));
}

TEST(AutomaticLayout, ARunContinuesTheSequenceOfTheRunBefore) {
    std::vector<SheetInstance> sheets;
    for (int i = 1; i <= 20; ++i) sheets.push_back({2800, 2070, 20, i, 1});
    const std::vector<PartInput> parts = {Part(1, 900, 600, 12, 0), Part(2, 700, 450, 20, 0),
                                          Part(3, 500, 310, 30, 1), Part(4, 230, 170, 40, 0)};
    // Two generators start from the same default state.
    LayoutRandom first, again;
    const AutomaticLayout a = ComputeAutomaticLayout(sheets, parts, 100, first);
    const AutomaticLayout b = ComputeAutomaticLayout(sheets, parts, 100, again);
    EXPECT_EQ(a.PlacedParts, b.PlacedParts);  // same start, same layout
    const AutomaticLayout second = ComputeAutomaticLayout(sheets, parts, 100, first);
    // After its first run, again holds the state that first started its second run with. The
    // reference seeded from it must give the same placements and end state.
    const auto reference = reference::ReferenceAutomaticLayout(sheets, parts, 100, again.State());
    EXPECT_EQ(second.PlacedParts, reference.placedParts);
    EXPECT_EQ(first.State(), reference.randomState);
}

// ---- against the plain implementation ---------------------------------------------------

struct RandomInstance {
    std::vector<SheetInstance> sheets;
    std::vector<PartInput> parts;
};

// Sheet rows have 1 to 4 instances of one size each, and now and then a zero length. The size pool
// mixes random sizes with the last sheet's full size and a half-by-third of it, so exact fits and
// repeated sizes occur. Quantities run 0 to 9, and the grain value is sometimes 2.
RandomInstance MakeInstance(std::mt19937& gen) {
    RandomInstance in;
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    const int sheetRows = pick(1, 3);
    for (int r = 1; r <= sheetRows; ++r) {
        int32_t l = pick(60, 300), w = pick(40, 200);
        if (pick(0, 9) == 0) l = 0;  // a sheet without area now and then
        const int q = pick(1, 4);
        for (int k = 0; k < q; ++k) {
            const int32_t n = static_cast<int32_t>(in.sheets.size()) + 1;
            in.sheets.push_back({l, w, q, n, r});
        }
    }
    const int partRows = pick(1, 12);
    // A small pool of sizes, so that rows repeat sizes and pieces fit exactly now and then.
    std::vector<std::pair<int32_t, int32_t>> pool;
    for (int i = 0; i < 6; ++i) pool.push_back({pick(5, 160), pick(5, 120)});
    const SheetInstance& last = in.sheets.back();
    pool.push_back({last.length, last.width});
    pool.push_back({last.length / 2, last.width / 3});
    for (int r = 1; r <= partRows; ++r) {
        const auto [l, w] = pool[pick(0, static_cast<int>(pool.size()) - 1)];
        in.parts.push_back(Part(r, l, w, pick(0, 9), pick(0, 9) == 0 ? 2 : pick(0, 1)));
    }
    return in;
}

TEST(AutomaticLayout, MatchesThePlainImplementation) {
    std::mt19937 gen(20240611);
    for (int i = 0; i < 60; ++i) {
        const RandomInstance in = MakeInstance(gen);
        // Each instance gets its own seed, and candidate counts run 1 to 13, with 60 on every
        // tenth instance.
        const uint64_t seed = 22695478 + static_cast<uint64_t>(i) * 7919;
        const int candidates = i % 10 == 9 ? 60 : 1 + i % 13;
        const auto expected =
            reference::ReferenceAutomaticLayout(in.sheets, in.parts, candidates, seed);
        // Thread count must not change anything, the final generator state included.
        for (int threads : {1, 2, 3}) {
            LayoutRandom random(seed);
            const AutomaticLayout got =
                ComputeAutomaticLayout(in.sheets, in.parts, candidates, random, {}, threads);
            ASSERT_EQ(got.PlacedParts, expected.placedParts)
                << "instance " << i << " threads " << threads;
            ASSERT_EQ(got.Offcuts, expected.offcuts) << "instance " << i;
            EXPECT_EQ(got.chosen.index, expected.chosen) << "instance " << i;
            EXPECT_EQ(got.chosen.cutMeasure, expected.cutMeasure) << "instance " << i;
            EXPECT_EQ(random.State(), expected.randomState) << "instance " << i;
        }
    }
}

// Stock too short for every piece: sheets 244 x 122 x 1 and 280 x 207 x 2 cm, kerf 4 mm,
// 28 pieces in eight rows. Every candidate uses all three sheets, and the yield rules alone
// prefer the emptiest last sheet, a candidate that placed 26; others of the same run place
// all 28, and those are taken.
TEST(AutomaticLayout, ShortStockKeepsTheCandidateThatPlacesTheMostPieces) {
    Project p;
    auto sheet = [&](const char* l, const char* w, const char* q) {
        const int r = ++p.SheetRowCount;
        p.sheets.SetCell(1, r, l);
        p.sheets.SetCell(2, r, w);
        p.sheets.SetCell(3, r, q);
    };
    auto part = [&](const char* l, const char* w, const char* q) {
        const int r = ++p.PartRowCount;
        p.parts.SetCell(1, r, l);
        p.parts.SetCell(2, r, w);
        p.parts.SetCell(3, r, q);
        // Column 5 is set to "0" for every part row.
        p.parts.SetCell(5, r, "0");
    };
    sheet("244", "122", "1");
    sheet("280", "207", "2");
    part("91", "91", "4");
    part("84", "66", "4");
    part("121", "35", "2");
    part("95", "40", "1");
    part("160", "23", "5");
    part("63", "57", "2");
    part("58", "49", "5");
    part("70", "24", "5");
    constexpr LengthUnit kCm = 1;
    // 40 is passed with cm as the unit, and the block comment calls the kerf 4 mm. The quantities
    // sum to 4 + 4 + 2 + 1 + 5 + 2 + 5 + 5 = 28.
    ASSERT_FALSE(PrepareOptimiserInput(p, kCm, 40).Refused());
    ASSERT_EQ(p.input.TotalPieces, 28);
    for (int candidates : {100, 300}) {
        LayoutRandom random;
        const AutomaticLayout layout = ComputeAutomaticLayout(
            p.input.SheetInstances, p.input.PartInputs, candidates, random, {}, 1);
        EXPECT_EQ(layout.PlacedParts.size(), 28u) << candidates;
        EXPECT_TRUE(layout.chosen.cuttable);
        const auto expected = reference::ReferenceAutomaticLayout(
            p.input.SheetInstances, p.input.PartInputs, candidates, LayoutRandom::kStartState);
        EXPECT_EQ(layout.PlacedParts, expected.placedParts);
    }
}

// Kerf 0 and tight sizes: the yield rules alone choose candidate 11, whose first sheet holds
// offcuts that interlock around a part, so the saw cannot give the layout it records. The
// best cuttable candidate is taken instead.
TEST(AutomaticLayout, ABestCandidateTheSawCannotCutGivesWayToTheBestCuttableOne) {
    std::vector<SheetInstance> sheets;
    // Forty 100 x 100 instances of one row, far more stock than the 3 + 1 + 5 + 4 + 4 + 1 + 6 = 24
    // pieces need, so the choice turns on cuttability rather than on pieces placed.
    for (int32_t n = 1; n <= 40; ++n) sheets.push_back({100, 100, 40, n, 1});
    const std::vector<PartInput> parts{
        Part(1, 58, 32, 3, 0), Part(2, 45, 41, 1, 0), Part(3, 51, 36, 5, 0), Part(4, 35, 36, 4, 0),
        Part(5, 34, 23, 4, 1), Part(6, 26, 26, 1, 0), Part(7, 19, 11, 6, 1)};
    for (int threads : {1, 2}) {
        LayoutRandom random;
        const AutomaticLayout layout =
            ComputeAutomaticLayout(sheets, parts, 20, random, {}, threads);
        EXPECT_EQ(layout.chosen.index, 5);
        EXPECT_TRUE(layout.chosen.cuttable);
        // The chosen layout must pass the guillotine check on every sheet, offcuts included.
        EXPECT_TRUE(AllSheetsGuillotineCuttable(sheets, layout.PlacedParts, layout.Offcuts));
        EXPECT_EQ(layout.PlacedParts.size(), 24u);
    }
}

// Short stock and kerf 0, where candidates differ in the pieces they place and now and then
// in whether their sheets can be cut: the product still makes the plain implementation's
// choice, on one thread or several.
TEST(AutomaticLayout, MatchesThePlainImplementationWhenCandidatesDiffer) {
    std::mt19937 gen(77031);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    int notAllPlaced = 0;
    for (int i = 0; i < 40; ++i) {
        std::vector<SheetInstance> sheets;
        const int sheetCount = pick(1, 6);
        // 1 to 6 sheets of 100 x 100 against 3 to 10 rows of up to 6 pieces of 10 to 60, so the
        // stock often runs short.
        for (int32_t n = 1; n <= sheetCount; ++n) sheets.push_back({100, 100, sheetCount, n, 1});
        std::vector<PartInput> parts;
        const int rows = pick(3, 10);
        for (int32_t r = 1; r <= rows; ++r)
            parts.push_back(Part(r, pick(10, 60), pick(10, 60), pick(1, 6), pick(0, 1)));
        const int candidates = 1 + i % 25;
        const auto expected = reference::ReferenceAutomaticLayout(sheets, parts, candidates,
                                                                  LayoutRandom::kStartState);
        int64_t total = 0;
        for (const PartInput& p : parts) total += p.quantity;
        // Counts instances where the reference leaves pieces unplaced, so that the final check can
        // show the short-stock rules were exercised.
        if (static_cast<int64_t>(expected.placedParts.size()) < total) ++notAllPlaced;
        for (int threads : {1, 2}) {
            LayoutRandom random;
            const AutomaticLayout got =
                ComputeAutomaticLayout(sheets, parts, candidates, random, {}, threads);
            ASSERT_EQ(got.PlacedParts, expected.placedParts) << "instance " << i;
            ASSERT_EQ(got.Offcuts, expected.offcuts) << "instance " << i;
            EXPECT_EQ(got.chosen.index, expected.chosen) << "instance " << i;
            EXPECT_EQ(random.State(), expected.randomState) << "instance " << i;
        }
    }
    EXPECT_GT(notAllPlaced, 5);  // the instances do reach the short-stock case
}

}  // namespace
}  // namespace trimora

// The shop's rules for every layout: the board trim, the most cut stages and the direction of
// the first cuts, and offcuts in stock used before new boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/project.h"
#include "optimiser/automatic_layout.h"
#include "optimiser/best_yield.h"
#include "optimiser/cut_sequence.h"
#include "optimiser/manual_search.h"
#include "optimiser/run_preparation.h"
#include "part_order.h"

namespace trimora {
namespace {

TEST(CutRules, SettingsValues) {
    EXPECT_EQ(CutRulesOf(0, 0), (CutRules{0, FirstCut::kEither}));
    EXPECT_EQ(CutRulesOf(3, 1), (CutRules{3, FirstCut::kAlongLength}));
    EXPECT_EQ(CutRulesOf(4, 2), (CutRules{4, FirstCut::kAcrossLength}));
    // Values no setting can hold count as no rule.
    EXPECT_EQ(CutRulesOf(1, 7), (CutRules{0, FirstCut::kEither}));
    EXPECT_EQ(CutRulesOf(9, -1), (CutRules{0, FirstCut::kEither}));
}

void AddSheet(Project& p, const std::string& length, const std::string& width,
              const std::string& quantity, bool offcut) {
    const int r = ++p.SheetRowCount;
    p.sheets.SetCell(1, r, length);
    p.sheets.SetCell(2, r, width);
    p.sheets.SetCell(3, r, quantity);
    p.sheets.SetCell(4, r, offcut ? "rest" : "board");
    SetSheetRowNoTrim(p, r, offcut);
}

void AddPart(Project& p, const std::string& length, const std::string& width,
             const std::string& quantity) {
    const int r = ++p.PartRowCount;
    p.parts.SetCell(1, r, length);
    p.parts.SetCell(2, r, width);
    p.parts.SetCell(3, r, quantity);
    p.parts.SetCell(5, r, "0");
    for (int c = 10; c <= 13; ++c) p.parts.SetCell(c, r, "0");
}

// A kitchen job in mm on 2800 x 2070 boards and one offcut row, which the trim leaves alone.
Project Kitchen() {
    Project p;
    AddSheet(p, "2800", "2070", "3", false);
    AddSheet(p, "1200", "900", "1", true);
    AddPart(p, "720", "560", "8");
    AddPart(p, "800", "300", "6");
    AddPart(p, "2000", "600", "2");
    AddPart(p, "500", "400", "5");
    return p;
}

BestYieldOptions FixedBest(int64_t steps) {
    BestYieldOptions options;
    options.seconds = 0;
    options.maxSteps = steps;
    options.threads = 1;
    options.automaticCandidates = 30;
    return options;
}

TEST(BoardTrim, EveryMethodLaysOutInsideTheTrim) {
    enum Method { kAutomatic, kManual, kBest };
    for (Method method : {kAutomatic, kManual, kBest}) {
        SCOPED_TRACE(method);
        Project p = Kitchen();
        // 15 mm off the long edges, 10 mm off the ends (tenths of a millimetre).
        ASSERT_FALSE(PrepareOptimiserInput(p, 0, 40, {150, 100}).Refused());
        const auto& sheets = p.input.SheetInstances;
        for (const SheetInstance& s : sheets) {
            EXPECT_EQ(s.offcut, s.length == 12000);
            EXPECT_EQ(s.trimX, s.offcut ? 0 : 100);
            EXPECT_EQ(s.trimY, s.offcut ? 0 : 150);
        }
        if (method == kAutomatic) {
            LayoutRandom random;
            RunAutomaticLayout(p.input, p.result, 100, random);
        } else if (method == kManual) {
            ManualLayoutOptions options;
            options.steer = true;
            ASSERT_EQ(RunManualLayout(p, options), 0);
        } else {
            RunBestYieldLayout(p.input, p.result, FixedBest(300));
        }
        EXPECT_EQ(static_cast<int32_t>(p.result.PlacedParts.size()), p.input.TotalPieces);
        bool onBoard = false;
        for (const PlacedPart& part : p.result.PlacedParts) {
            const SheetInstance& s = sheets[static_cast<size_t>(part.sheet) - 1];
            onBoard = onBoard || !s.offcut;
            // The record carries the kerf on its far sides: the trim cut takes it there.
            EXPECT_GE(part.x1, s.trimX);
            EXPECT_GE(part.y1, s.trimY);
            EXPECT_LE(part.x2, s.length - s.trimX);
            EXPECT_LE(part.y2, s.width - s.trimY);
        }
        EXPECT_TRUE(onBoard);
        for (const Offcut& o : p.result.Offcuts) {
            const SheetInstance& s = sheets[static_cast<size_t>(o.sheet) - 1];
            EXPECT_TRUE(o.x1 >= s.trimX && o.y1 >= s.trimY && o.x2 <= s.length - s.trimX &&
                        o.y2 <= s.width - s.trimY);
        }
        EXPECT_TRUE(AllSheetsMeetCutRules(sheets, p.result.PlacedParts, p.result.Offcuts, {}));
    }
}

// A random cabinet job on 2800 x 2070 boards (prepared sizes with a 4 mm kerf).
struct Job {
    std::vector<SheetInstance> sheets;
    std::vector<PartInput> parts;
};

Job RandomShopJob(uint32_t seed) {
    LayoutRandom random(seed * 7919u + 11u);
    auto below = [&random](int32_t n) { return random.Next() % n; };
    Job job;
    const int32_t trim = seed % 3 == 0 ? 100 : 0;
    for (int32_t n = 1; n <= 30; ++n) job.sheets.push_back({28000, 20700, 30, n, 1, trim, trim});
    const int32_t rows = 4 + below(8);
    for (int32_t r = 1; r <= rows; ++r) {
        PartInput p;
        p.length = 2000 + below(18000) + 40;
        p.width = 1000 + below(8000) + 40;
        p.quantity = 1 + below(4);
        p.grain = below(3) == 0 ? 1 : 0;
        p.row = r;
        job.parts.push_back(p);
    }
    SortPartsLargestFirst(job.parts);
    return job;
}

int32_t HighestStageOf(const std::vector<SheetInstance>& sheets,
                       const std::vector<PlacedPart>& parts, const std::vector<Offcut>& offcuts,
                       const CutRules& rules) {
    std::map<int32_t, std::pair<std::vector<PlacedPart>, std::vector<Offcut>>> bySheet;
    for (const PlacedPart& p : parts) bySheet[p.sheet].first.push_back(p);
    for (const Offcut& o : offcuts) bySheet[o.sheet].second.push_back(o);
    int32_t highest = 0;
    for (const auto& [number, records] : bySheet) {
        const SheetInstance& s = sheets[static_cast<size_t>(number) - 1];
        const auto cuts = BuildCutSequence(
            {s.length, s.width, records.first, records.second, s.trimX, s.trimY}, 40, rules);
        if (!cuts) return 99;
        for (const SawCut& c : *cuts) highest = std::max(highest, c.stage);
    }
    return highest;
}

TEST(CutStages, BestYieldAndTheCutSequenceKeepThreeStagesOnRandomShopJobs) {
    const CutRules three{3, FirstCut::kEither};
    const CutRules threeAlong{3, FirstCut::kAlongLength};
    int unlimitedDeeper = 0;
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE(seed);
        const Job job = RandomShopJob(seed);
        int64_t pieces = 0;
        for (const PartInput& p : job.parts) pieces += p.quantity;
        BestYieldOptions options = FixedBest(200);
        const BestYieldLayout unlimited = ComputeBestYieldLayout(job.sheets, job.parts, options);
        if (HighestStageOf(job.sheets, unlimited.PlacedParts, unlimited.Offcuts, {}) > 3)
            ++unlimitedDeeper;
        options.rules = seed % 2 == 0 ? three : threeAlong;
        const BestYieldLayout best = ComputeBestYieldLayout(job.sheets, job.parts, options);
        EXPECT_EQ(static_cast<int64_t>(best.PlacedParts.size()), pieces);
        EXPECT_LE(HighestStageOf(job.sheets, best.PlacedParts, best.Offcuts, options.rules), 3);
        EXPECT_TRUE(
            AllSheetsMeetCutRules(job.sheets, best.PlacedParts, best.Offcuts, options.rules));

        // The automatic layout under the limit says truly whether it kept it.
        LayoutRandom random;
        const AutomaticLayout automatic =
            ComputeAutomaticLayout(job.sheets, job.parts, 30, random, {}, 1, options.rules);
        EXPECT_EQ(automatic.chosen.cuttable,
                  AllSheetsMeetCutRules(job.sheets, automatic.PlacedParts, automatic.Offcuts,
                                        options.rules));
    }
    // The limit had work to do.
    EXPECT_GT(unlimitedDeeper, 0);
}

TEST(BestYield, UsesOffcutRowsFirstWhenTheyCostNoMoreBoardArea) {
    // A new board, and two offcut rows of half a board each: six cabinet sides fit either on
    // the board or three to each offcut. The board comes first, so the automatic layout takes
    // it; the search must move the job onto the offcuts the shop already holds.
    const std::vector<SheetInstance> sheets{{28000, 20700, 1, 1, 1, 0, 0, false},
                                            {28000, 10350, 1, 2, 2, 0, 0, true},
                                            {28000, 10350, 1, 3, 3, 0, 0, true}};
    const std::vector<PartInput> parts{{9000, 10000, 6, 1, 0}};
    LayoutRandom random;
    const AutomaticLayout automatic = ComputeAutomaticLayout(sheets, parts, 30, random, {}, 1);
    for (const PlacedPart& p : automatic.PlacedParts) ASSERT_EQ(p.sheet, 1);

    const BestYieldLayout best = ComputeBestYieldLayout(sheets, parts, FixedBest(3000));
    ASSERT_EQ(best.PlacedParts.size(), 6u);
    for (const PlacedPart& p : best.PlacedParts) EXPECT_NE(p.sheet, 1);
    EXPECT_EQ(best.summary.areaUsed, int64_t{28000} * 20700);
    EXPECT_FALSE(best.automatic);

    // Where the offcuts would cost more board area, the new board stays.
    const std::vector<PartInput> wide{{20000, 11000, 1, 1, 1}, {9000, 10000, 2, 2, 0}};
    const BestYieldLayout board = ComputeBestYieldLayout(sheets, wide, FixedBest(3000));
    ASSERT_EQ(board.PlacedParts.size(), 3u);
    EXPECT_EQ(board.summary.areaUsed, int64_t{28000} * 20700);
}

}  // namespace
}  // namespace trimora

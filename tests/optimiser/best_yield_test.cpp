#include "optimiser/best_yield.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "optimiser/automatic_layout.h"
#include "optimiser/guillotine.h"

namespace trimora {
namespace {

struct SheetRow {
    int32_t length = 0;
    int32_t width = 0;
    int32_t quantity = 0;
};

// One instance per physical sheet, numbered in order, as a run expands the sheet table.
std::vector<SheetInstance> Stock(const std::vector<SheetRow>& rows) {
    std::vector<SheetInstance> sheets;
    for (size_t r = 0; r < rows.size(); ++r)
        for (int32_t q = 0; q < rows[r].quantity; ++q) {
            const int32_t number = static_cast<int32_t>(sheets.size()) + 1;
            sheets.push_back({rows[r].length, rows[r].width, rows[r].quantity, number,
                              static_cast<int32_t>(r) + 1});
        }
    return sheets;
}

PartInput Part(int32_t row, int32_t length, int32_t width, int32_t quantity, int32_t grain = 0) {
    return {length, width, quantity, row, grain};
}

// A part as a run prepares it: the typed size plus the saw kerf.
PartInput KerfPart(int32_t row, int32_t typedLength, int32_t typedWidth, int32_t quantity,
                   int32_t kerf, int32_t grain = 0) {
    return Part(row, typedLength + kerf, typedWidth + kerf, quantity, grain);
}

// With no time limit and one thread the result depends only on the input and the seed.
BestYieldOptions Fixed(int64_t steps = 3000) {
    BestYieldOptions options;
    options.seconds = 0;
    options.maxSteps = steps;
    options.threads = 1;
    return options;
}

const SheetInstance* FindSheet(const std::vector<SheetInstance>& sheets, int32_t number) {
    for (const SheetInstance& s : sheets)
        if (s.number == number) return &s;
    return nullptr;
}

struct Usage {
    int32_t sheets = 0;
    int64_t area = 0;
    int64_t placed = 0;
};

Usage UsageOf(const std::vector<SheetInstance>& sheets, const std::vector<PlacedPart>& placed) {
    std::set<int32_t> used;
    for (const PlacedPart& p : placed) used.insert(p.sheet);
    Usage usage;
    usage.sheets = static_cast<int32_t>(used.size());
    usage.placed = static_cast<int64_t>(placed.size());
    for (int32_t number : used)
        if (const SheetInstance* s = FindSheet(sheets, number))
            usage.area += static_cast<int64_t>(s->length) * s->width;
    return usage;
}

int64_t PieceCount(const std::vector<PartInput>& parts) {
    int64_t count = 0;
    for (const PartInput& p : parts) count += std::max(p.quantity, 0);
    return count;
}

bool Overlap(int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2, int32_t bx1, int32_t by1,
             int32_t bx2, int32_t by2) {
    return ax1 < bx2 && bx1 < ax2 && ay1 < by2 && by1 < ay2;
}

// What every result must be, whatever the input: each piece on a real sheet, inside it, at
// its own size (turned only where its row allows), no two pieces or offcuts overlapping, no
// row placed more often than its quantity, every sheet cuttable by through cuts, and a
// summary that tells the truth about the records.
void ExpectSound(const std::vector<SheetInstance>& sheets, const std::vector<PartInput>& parts,
                 const BestYieldLayout& layout) {
    std::map<int32_t, int64_t> placedOfRow;
    for (const PlacedPart& p : layout.PlacedParts) {
        const SheetInstance* sheet = FindSheet(sheets, p.sheet);
        ASSERT_NE(sheet, nullptr) << "piece on sheet " << p.sheet << " that does not exist";
        EXPECT_TRUE(p.x1 >= 0 && p.y1 >= 0 && p.x2 <= sheet->length && p.y2 <= sheet->width)
            << "piece of row " << p.row << " reaches beyond sheet " << p.sheet;
        ASSERT_TRUE(p.row >= 1 && p.row <= static_cast<int32_t>(parts.size())) << p.row;
        const PartInput& part = parts[static_cast<size_t>(p.row - 1)];
        const int32_t along = p.rotated ? part.width : part.length;
        const int32_t across = p.rotated ? part.length : part.width;
        EXPECT_EQ(p.x2 - p.x1, along) << "row " << p.row << " rotated " << p.rotated;
        EXPECT_EQ(p.y2 - p.y1, across) << "row " << p.row << " rotated " << p.rotated;
        if (part.grain == 1) {
            EXPECT_EQ(p.rotated, 0) << "grain-locked row " << p.row << " turned";
        }
        ++placedOfRow[p.row];
    }
    for (const auto& [row, count] : placedOfRow)
        EXPECT_LE(count, parts[static_cast<size_t>(row - 1)].quantity) << "row " << row;

    for (const Offcut& o : layout.Offcuts) {
        const SheetInstance* sheet = FindSheet(sheets, o.sheet);
        ASSERT_NE(sheet, nullptr) << "offcut on sheet " << o.sheet << " that does not exist";
        EXPECT_TRUE(o.x1 >= 0 && o.y1 >= 0 && o.x1 < o.x2 && o.y1 < o.y2 && o.x2 <= sheet->length &&
                    o.y2 <= sheet->width)
            << "offcut on sheet " << o.sheet;
    }

    struct Box {
        int32_t sheet, x1, y1, x2, y2;
    };
    std::vector<Box> boxes;
    for (const PlacedPart& p : layout.PlacedParts)
        boxes.push_back({p.sheet, p.x1, p.y1, p.x2, p.y2});
    for (const Offcut& o : layout.Offcuts) boxes.push_back({o.sheet, o.x1, o.y1, o.x2, o.y2});
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            EXPECT_FALSE(a.sheet == b.sheet &&
                         Overlap(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2))
                << "records " << i << " and " << j << " overlap on sheet " << a.sheet;
        }

    EXPECT_TRUE(AllSheetsGuillotineCuttable(sheets, layout.PlacedParts, layout.Offcuts));

    const Usage usage = UsageOf(sheets, layout.PlacedParts);
    EXPECT_EQ(layout.summary.placedCount, usage.placed);
    EXPECT_EQ(layout.summary.sheetsUsed, usage.sheets);
    EXPECT_EQ(layout.summary.areaUsed, usage.area);
    EXPECT_EQ(layout.summary.totalPieces, PieceCount(parts));
}

// ---- known optimum ----------------------------------------------------------------------

TEST(BestYield, ReachesTheKnownOptimumOfExactTilings) {
    struct Case {
        const char* name;
        std::vector<SheetRow> stock;
        std::vector<PartInput> parts;
        int32_t sheetsUsed;
        bool automaticNeedsMore;  // the case shows the search beating the automatic layout
    };
    const Case cases[] = {
        {"four 500 x 500 tile one sheet", {{1000, 1000, 3}}, {Part(1, 500, 500, 4)}, 1, false},
        {"four 497 x 497 with kerf 3 tile one sheet",
         {{1000, 1000, 3}},
         {KerfPart(1, 497, 497, 4, 3)},
         1,
         false},
        {"four 498 x 498 with kerf 3 take a sheet each",
         {{1000, 1000, 5}},
         {KerfPart(1, 498, 498, 4, 3)},
         4,
         false},
        {"sixteen panels with kerf 32 tile a 2800 x 2070 board",
         {{28000, 20700, 3}},
         {KerfPart(1, 6968, 5143, 16, 32, 1)},
         1,
         false},
        {"a mixed tiling, the oblong pieces locked",
         {{1000, 1000, 3}},
         {Part(1, 600, 400, 1, 1), Part(2, 400, 600, 1, 1), Part(3, 600, 600, 1),
          Part(4, 400, 400, 1)},
         1,
         false},
        {"the mixed tiling twice with kerf 3",
         {{1000, 1000, 4}},
         {KerfPart(1, 597, 397, 2, 3, 1), KerfPart(2, 397, 597, 2, 3, 1),
          KerfPart(3, 597, 597, 2, 3), KerfPart(4, 397, 397, 2, 3)},
         2,
         false},
        // Two sheets cut into guillotine pieces and shuffled.
        {"a two-sheet tiling the automatic layout spreads over three",
         {{1000, 1000, 5}},
         {Part(1, 250, 700, 1), Part(2, 300, 350, 1), Part(3, 250, 350, 1), Part(4, 250, 1000, 1),
          Part(5, 250, 500, 1), Part(6, 250, 1000, 1), Part(7, 700, 650, 1), Part(8, 250, 300, 1),
          Part(9, 550, 350, 1), Part(10, 250, 500, 1), Part(11, 300, 300, 1),
          Part(12, 200, 350, 1)},
         2,
         true},
        {"a two-sheet tiling with kerf 5 the automatic layout spreads over three",
         {{1000, 1000, 5}},
         {KerfPart(1, 195, 345, 1, 5), KerfPart(2, 795, 495, 1, 5), KerfPart(3, 195, 345, 1, 5),
          KerfPart(4, 345, 245, 1, 5), KerfPart(5, 495, 245, 1, 5), KerfPart(6, 795, 445, 1, 5),
          KerfPart(7, 495, 245, 1, 5), KerfPart(8, 295, 245, 1, 5), KerfPart(9, 295, 245, 1, 5),
          KerfPart(10, 195, 295, 1, 5), KerfPart(11, 795, 295, 1, 5), KerfPart(12, 195, 195, 1, 5),
          KerfPart(13, 645, 245, 1, 5), KerfPart(14, 195, 345, 1, 5), KerfPart(15, 195, 195, 1, 5)},
         2,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SheetInstance> sheets = Stock(c.stock);
        const BestYieldOptions options = Fixed();
        const BestYieldLayout layout = ComputeBestYieldLayout(sheets, c.parts, options);
        ExpectSound(sheets, c.parts, layout);
        EXPECT_EQ(layout.summary.placedCount, PieceCount(c.parts));
        EXPECT_EQ(UsageOf(sheets, layout.PlacedParts).sheets, c.sheetsUsed);
        if (c.automaticNeedsMore) {
            LayoutRandom random(options.automaticRandomState);
            const AutomaticLayout automatic =
                ComputeAutomaticLayout(sheets, c.parts, options.automaticCandidates, random, {}, 1);
            EXPECT_GT(UsageOf(sheets, automatic.PlacedParts).sheets, c.sheetsUsed)
                << "the automatic layout reaches the optimum now: the case shows nothing";
        }
    }
}

// ---- grain --------------------------------------------------------------------------------

// A 1000 x 400 sheet takes two 400 x 300 pieces side by side, three when they are turned.
// Kept as they are, the three pieces need two sheets that leave room for only four of the
// 400 x 200 pieces (one of them turned into the 200 x 400 strip beside two locked pieces),
// so the fifth opens a third sheet. Turned, they share one sheet and the five 400 x 200
// pieces fill the second.
TEST(BestYield, KeepsGrainLockedPiecesUnturnedAndStillFindsTheOptimum) {
    for (int32_t grain : {1, 0}) {
        SCOPED_TRACE(grain == 1 ? "locked" : "free");
        const std::vector<SheetInstance> sheets = Stock({{1000, 400, 4}});
        const std::vector<PartInput> parts = {Part(1, 400, 300, 3, grain), Part(2, 400, 200, 5)};
        const BestYieldLayout layout = ComputeBestYieldLayout(sheets, parts, Fixed());
        ExpectSound(sheets, parts, layout);
        EXPECT_EQ(layout.summary.placedCount, 8);
        EXPECT_EQ(UsageOf(sheets, layout.PlacedParts).sheets, grain == 1 ? 3 : 2);
    }
}

// ---- several sheet sizes ----------------------------------------------------------------

TEST(BestYield, UsesTheLeastSheetAreaWithinTheStockOfEachSize) {
    struct Case {
        const char* name;
        std::vector<SheetRow> stock;
        std::vector<PartInput> parts;
        int32_t sheetsUsed;
        int64_t areaUsed;
    };
    const Case cases[] = {
        {"the large sheet alone, not the small ones and the large",
         {{600, 600, 2}, {1000, 1000, 1}},
         {Part(1, 500, 500, 4)},
         1,
         1000000},
        {"three small sheets would be cheaper, but there are only two",
         {{500, 500, 2}, {1000, 1000, 1}},
         {Part(1, 500, 500, 3)},
         1,
         1000000},
        {"neither size suffices alone: the large and one small",
         {{600, 600, 2}, {1000, 1000, 1}},
         {Part(1, 500, 500, 5)},
         2,
         1360000},
        // Sheets of one size give way to a different number of sheets of another size when
        // that saves area, whichever order the sizes are listed in.
        {"two small sheets give way to one larger sheet of less area",
         {{500, 500, 3}, {900, 450, 2}},
         {Part(1, 450, 450, 2)},
         1,
         405000},
        {"one large sheet listed first gives way to three small ones",
         {{1000, 1000, 1}, {500, 500, 3}},
         {Part(1, 500, 500, 3)},
         3,
         750000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SheetInstance> sheets = Stock(c.stock);
        const BestYieldLayout layout = ComputeBestYieldLayout(sheets, c.parts, Fixed());
        ExpectSound(sheets, c.parts, layout);
        EXPECT_EQ(layout.summary.placedCount, PieceCount(c.parts));
        const Usage usage = UsageOf(sheets, layout.PlacedParts);
        EXPECT_EQ(usage.sheets, c.sheetsUsed);
        EXPECT_EQ(usage.area, c.areaUsed);
        // Every sheet number is an instance of its size: never more sheets of a size than
        // the table holds.
        std::map<int32_t, std::set<int32_t>> usedOfRow;
        for (const PlacedPart& p : layout.PlacedParts)
            usedOfRow[FindSheet(sheets, p.sheet)->row].insert(p.sheet);
        for (const auto& [row, numbers] : usedOfRow)
            EXPECT_LE(static_cast<int32_t>(numbers.size()),
                      c.stock[static_cast<size_t>(row - 1)].quantity)
                << "sheet row " << row;
    }
}

// A sheet the search emptied is no part of the result: the summary (and so the progress
// shown and the area the search compares) counts the sheets the records use, no more.
TEST(BestYield, SummaryCountsOnlySheetsThatHoldPieces) {
    const std::vector<SheetInstance> sheets = Stock({{400, 600, 3}, {1100, 1000, 2}});
    const std::vector<PartInput> parts = {Part(1, 2, 150, 2),      Part(2, 152, 400, 1),
                                          Part(3, 602, 300, 3),    Part(4, 401, 150, 3),
                                          Part(5, 553, 600, 3, 1), Part(6, 401, 250, 1, 1),
                                          Part(7, 100, 350, 3)};
    const BestYieldLayout layout = ComputeBestYieldLayout(sheets, parts, Fixed());
    ExpectSound(sheets, parts, layout);
    EXPECT_EQ(layout.summary.placedCount, 15);  // the fifth 553 x 600 fits nowhere
}

// ---- short stock and pieces that fit nowhere ----------------------------------------------

TEST(BestYield, PlacesAsManyPiecesAsTheStockAllows) {
    struct Case {
        const char* name;
        std::vector<SheetRow> stock;
        std::vector<PartInput> parts;
        int64_t placed;
        std::vector<int32_t> rowsNeverPlaced;
    };
    const Case cases[] = {
        // One 600 x 600 leaves an L of 400 that holds three 400 x 400; the second 600 x 600
        // fits nowhere beside the first.
        {"one sheet, more pieces than it holds",
         {{1000, 1000, 1}},
         {Part(1, 600, 600, 2), Part(2, 400, 400, 3), Part(3, 1200, 300, 1), Part(4, 0, 300, 2),
          Part(5, 300, 0, 1)},
         4,
         {3, 4, 5}},
        {"a fifth piece is worth a second sheet",
         {{500, 500, 1}, {1000, 1000, 1}},
         {Part(1, 500, 500, 5)},
         5,
         {}},
        {"a locked piece that fits only turned",
         {{1000, 500, 2}},
         {Part(1, 400, 800, 1, 1), Part(2, 400, 800, 1, 0), Part(3, 1100, 100, 1, 0)},
         1,
         {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SheetInstance> sheets = Stock(c.stock);
        const BestYieldLayout layout = ComputeBestYieldLayout(sheets, c.parts, Fixed());
        ExpectSound(sheets, c.parts, layout);
        EXPECT_EQ(layout.summary.placedCount, c.placed);
        for (const PlacedPart& p : layout.PlacedParts)
            EXPECT_EQ(std::count(c.rowsNeverPlaced.begin(), c.rowsNeverPlaced.end(), p.row), 0)
                << "row " << p.row << " placed";
    }
}

// ---- against the automatic layout --------------------------------------------------------

struct Job {
    std::vector<SheetInstance> sheets;
    std::vector<PartInput> parts;
};

// A shop-like job in tenths of a millimetre: a few board sizes, the smallest first as a run
// sorts them, and part rows of cabinet sizes with the kerf added.
Job RandomJob(std::mt19937& random, int sheetsPerSize) {
    const SheetRow boards[] = {{28000, 20700, 0},
                               {24400, 12200, 0},
                               {20700, 18300, 0},
                               {30500, 18300, 0},
                               {21000, 10000, 0}};
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<SheetRow> rows;
    const int sizes = 1 + below(3);
    std::vector<int> chosen;
    while (static_cast<int>(chosen.size()) < sizes) {
        const int b = below(5);
        if (std::find(chosen.begin(), chosen.end(), b) == chosen.end()) chosen.push_back(b);
    }
    for (int b : chosen) {
        SheetRow row = boards[b];
        row.quantity = sheetsPerSize;
        rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end(), [](const SheetRow& a, const SheetRow& b) {
        return static_cast<int64_t>(a.length) * a.width < static_cast<int64_t>(b.length) * b.width;
    });
    Job job;
    job.sheets = Stock(rows);
    const int partRows = 10 + below(31);
    for (int r = 1; r <= partRows; ++r) {
        const int32_t length = 1500 + below(150) * 100;
        const int32_t width = 800 + below(70) * 100;
        job.parts.push_back(KerfPart(r, length, width, 1 + below(4), 32, below(4) == 0 ? 1 : 0));
    }
    return job;
}

TEST(BestYield, NeverWorseThanTheAutomaticLayout) {
    std::mt19937 random(20261212);
    for (int j = 0; j < 5; ++j) {
        SCOPED_TRACE("job " + std::to_string(j));
        // The last job has too few sheets for its pieces.
        const Job job = RandomJob(random, j == 4 ? 1 : 20);
        const BestYieldOptions options = Fixed(1500);
        const BestYieldLayout layout = ComputeBestYieldLayout(job.sheets, job.parts, options);
        ExpectSound(job.sheets, job.parts, layout);

        LayoutRandom automaticRandom(options.automaticRandomState);
        const AutomaticLayout automatic = ComputeAutomaticLayout(
            job.sheets, job.parts, options.automaticCandidates, automaticRandom, {}, 1);
        const Usage best = UsageOf(job.sheets, layout.PlacedParts);
        const Usage reference = UsageOf(job.sheets, automatic.PlacedParts);
        EXPECT_GE(best.placed, reference.placed);
        if (best.placed != reference.placed) continue;
        EXPECT_LE(best.area, reference.area);
        // With one board size less area is fewer sheets; with several, fewer sheets only
        // decide between results of the same area.
        const bool oneSize = job.sheets.front().row == job.sheets.back().row;
        if (oneSize || best.area == reference.area) {
            EXPECT_LE(best.sheets, reference.sheets);
        }
    }
}

// ---- cancellation and progress -------------------------------------------------------------

TEST(BestYield, StopFromTheProgressCallbackEndsTheSearchWithACompleteResult) {
    std::mt19937 random(7);
    Job job;
    job.sheets = Stock({{28000, 20700, 60}});
    for (int32_t r = 1; r <= 40; ++r)
        job.parts.push_back(KerfPart(r, 1500 + static_cast<int32_t>(random() % 120) * 100,
                                     800 + static_cast<int32_t>(random() % 60) * 100, 5, 32,
                                     r % 5 == 0 ? 1 : 0));
    ASSERT_EQ(PieceCount(job.parts), 200);

    BestYieldOptions options;
    options.seconds = 30;
    std::atomic<bool> stop{false};
    const std::thread::id caller = std::this_thread::get_id();
    int calls = 0;
    int callsElsewhere = 0;
    const auto started = std::chrono::steady_clock::now();
    const BestYieldLayout layout = ComputeBestYieldLayout(
        job.sheets, job.parts, options, &stop, [&](const BestYieldProgress& progress) {
            ++calls;
            if (std::this_thread::get_id() != caller) ++callsElsewhere;
            EXPECT_LE(progress.placedCount, progress.totalPieces);
            stop = true;
        });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_LT(seconds, 10.0);
    EXPECT_GE(calls, 1);
    EXPECT_EQ(callsElsewhere, 0);
    ExpectSound(job.sheets, job.parts, layout);
    EXPECT_EQ(layout.summary.placedCount, 200);

    // A stop given before the start still yields the complete starting result.
    std::atomic<bool> stopped{true};
    const BestYieldLayout early = ComputeBestYieldLayout(job.sheets, job.parts, options, &stopped);
    ExpectSound(job.sheets, job.parts, early);
    EXPECT_EQ(early.summary.placedCount, 200);
}

// ---- lower bound ------------------------------------------------------------------------

TEST(SheetCountLowerBound, AreaAndPiecesMoreThanHalfTheSheet) {
    struct Case {
        const char* name;
        int32_t length, width;
        std::vector<PartInput> parts;
        int64_t bound;
    };
    const Case cases[] = {
        {"nothing to place", 1000, 1000, {}, 0},
        {"area: 23 x 90,000 on 1,000,000 rounds up", 1000, 1000, {Part(1, 300, 300, 23)}, 3},
        {"area: an exact fill", 1000, 1000, {Part(1, 500, 500, 4)}, 1},
        {"more than half both ways: one a sheet", 1000, 1000, {Part(1, 510, 510, 3)}, 3},
        {"big pieces plus small ones: the larger bound",
         1000,
         1000,
         {Part(1, 600, 700, 2), Part(2, 100, 100, 10)},
         2},
        // Turned, 310 x 510 pieces lie two side by side on a 1000 x 600 sheet.
        {"big only as it lies, and free to turn", 1000, 600, {Part(1, 510, 310, 2, 0)}, 1},
        {"big only as it lies, and locked", 1000, 600, {Part(1, 510, 310, 2, 1)}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SheetCountLowerBound(c.length, c.width, c.parts), c.bound) << c.name;
}

// ---- the run step ---------------------------------------------------------------------------

TEST(RunBestYieldLayout, ReplacesTheResultAndLowersTheRemainingQuantities) {
    OptimiserInput input;
    input.SheetInstances = Stock({{1000, 1000, 1}});
    input.PartInputs = {Part(1, 600, 600, 2), Part(2, 400, 400, 3), Part(3, 1200, 300, 1)};
    input.PartWorks = input.PartInputs;
    input.TotalPieces = 6;
    RunResult result;
    result.PlacedParts = {{9, 0, 0, 10, 10, 0, 1}};
    result.Offcuts = {{9, 0, 0, 5, 5}};

    const BestYieldOptions options = Fixed();
    RunBestYieldLayout(input, result, options);

    const BestYieldLayout expected =
        ComputeBestYieldLayout(input.SheetInstances, input.PartInputs, options);
    EXPECT_EQ(result.PlacedParts, expected.PlacedParts);
    EXPECT_EQ(result.Offcuts, expected.Offcuts);
    ASSERT_EQ(input.PartWorks.size(), 3u);
    EXPECT_EQ(input.PartWorks[0].quantity, 1);
    EXPECT_EQ(input.PartWorks[1].quantity, 0);
    EXPECT_EQ(input.PartWorks[2].quantity, 1);
    EXPECT_EQ(input.PartInputs[0].quantity, 2);  // the rows themselves stay as typed
}

}  // namespace
}  // namespace trimora

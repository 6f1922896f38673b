#include "optimiser/cut_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/project.h"
#include "optimiser/automatic_layout.h"
#include "optimiser/manual_search.h"

namespace trimora {
namespace {

constexpr auto kAcross = CutDirection::kAcrossLength;
constexpr auto kAlong = CutDirection::kAlongLength;

PlacedPart P(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return {1, x1, y1, x2, y2, 0, 1};
}
Offcut O(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return {1, x1, y1, x2, y2};
}

SawCut Cut(int32_t number, int32_t stage, CutDirection d, Tenths position, Tenths offset,
           Tenths from, Tenths to, Tenths sawn, Tenths kerf, std::vector<int32_t> parts,
           std::vector<int32_t> offcuts = {}) {
    return {number,
            stage,
            d,
            position,
            offset,
            from,
            to,
            sawn,
            kerf,
            std::move(parts),
            std::move(offcuts)};
}

std::vector<SawCut> Cuts(Tenths length, Tenths width, const std::vector<PlacedPart>& parts,
                         const std::vector<Offcut>& offcuts, Tenths kerf) {
    const auto cuts = BuildCutSequence({length, width, parts, offcuts}, kerf);
    EXPECT_TRUE(cuts.has_value());
    return cuts.value_or(std::vector<SawCut>{});
}

TEST(CutSequence, TwoStripsOfThreePieces) {
    // Strips along the length; the second strip's pieces are not in line with the first's,
    // so only the cut between the strips runs through the whole sheet.
    const std::vector<PlacedPart> parts{P(0, 0, 100, 100),     P(100, 0, 200, 100),
                                        P(200, 0, 300, 100),   P(0, 100, 120, 200),
                                        P(120, 100, 240, 200), P(240, 100, 300, 200)};
    const std::vector<SawCut> expected{
        Cut(1, 1, kAlong, 100, 96, 0, 300, 300, 4, {}),
        Cut(2, 2, kAcross, 100, 96, 0, 100, 96, 4, {0}),
        Cut(3, 2, kAcross, 200, 96, 0, 100, 96, 4, {1, 2}),
        Cut(4, 2, kAcross, 120, 116, 100, 200, 100, 4, {3}),
        Cut(5, 2, kAcross, 240, 116, 100, 200, 100, 4, {4, 5}),
    };
    const auto cuts = Cuts(300, 200, parts, {}, 4);
    EXPECT_EQ(cuts, expected);
    EXPECT_EQ(TotalCutLength(cuts), 700);
    EXPECT_EQ(TotalSawnLength(cuts), 692);  // the first strip is 96 wide once cut off
}

TEST(CutSequence, NestedStripsThreeStagesDeep) {
    const std::vector<PlacedPart> parts{P(0, 0, 150, 100), P(0, 100, 120, 200),
                                        P(120, 100, 300, 200)};
    const std::vector<Offcut> offcuts{O(150, 0, 300, 50), O(150, 50, 300, 100)};
    const std::vector<SawCut> expected{
        Cut(1, 1, kAlong, 100, 97, 0, 300, 300, 3, {}),
        Cut(2, 2, kAcross, 150, 147, 0, 100, 97, 3, {0}),
        Cut(3, 3, kAlong, 50, 47, 150, 300, 150, 3, {}, {0, 1}),
        Cut(4, 2, kAcross, 120, 117, 100, 200, 100, 3, {1, 2}),
    };
    const auto cuts = Cuts(300, 200, parts, offcuts, 3);
    EXPECT_EQ(cuts, expected);
    // Every rectangle's length plus width, less the sheet's: 150+100 + 120+100 + 180+100 +
    // 2 x (150+50) - (300+200).
    EXPECT_EQ(TotalCutLength(cuts), 650);
}

TEST(CutSequence, ExactFitsNeedNoCutAtTheSheetEdge) {
    EXPECT_EQ(Cuts(200, 100, {P(0, 0, 100, 100), P(100, 0, 200, 100)}, {}, 4),
              (std::vector<SawCut>{Cut(1, 1, kAcross, 100, 96, 0, 100, 100, 4, {0, 1})}));
    EXPECT_TRUE(Cuts(200, 100, {P(0, 0, 200, 100)}, {}, 4).empty());
    EXPECT_TRUE(Cuts(200, 100, {}, {}, 4).empty());
}

TEST(CutSequence, OnePieceOnASheet) {
    // With the offcuts recorded, the piece is freed at the second cut.
    EXPECT_EQ(Cuts(200, 100, {P(0, 0, 120, 80)}, {O(120, 0, 200, 100), O(0, 80, 120, 100)}, 4),
              (std::vector<SawCut>{Cut(1, 1, kAcross, 120, 116, 0, 100, 100, 4, {}, {0}),
                                   Cut(2, 2, kAlong, 80, 76, 0, 120, 116, 4, {0}, {1})}));
    // Without them the waste is cut off all the same.
    EXPECT_EQ(Cuts(200, 100, {P(0, 0, 120, 80)}, {}, 4),
              (std::vector<SawCut>{Cut(1, 1, kAcross, 120, 116, 0, 100, 100, 4, {}),
                                   Cut(2, 2, kAlong, 80, 76, 0, 120, 116, 4, {0})}));
    // A piece away from the corner: the waste before it goes first.
    EXPECT_EQ(Cuts(200, 100, {P(50, 0, 200, 100)}, {}, 4),
              (std::vector<SawCut>{Cut(1, 1, kAcross, 50, 46, 0, 100, 100, 4, {0})}));
}

TEST(CutSequence, KerfPositions) {
    // The blade takes the kerf the piece before the line carries: the piece of 0..100 keeps
    // 0..96 at kerf 4. A waste strip narrower than the blade loses only its own width.
    struct Case {
        Tenths kerf;
        std::vector<PlacedPart> parts;
        Tenths position, kerfTaken;
    };
    const Case cases[] = {
        {4, {P(0, 0, 100, 100), P(100, 0, 200, 100)}, 100, 4},
        {0, {P(0, 0, 100, 100), P(100, 0, 200, 100)}, 100, 0},
        {40, {P(0, 0, 100, 100), P(100, 0, 200, 100)}, 100, 40},
        {4, {P(2, 0, 200, 100)}, 2, 2},
        {-5, {P(2, 0, 200, 100)}, 2, 0},
    };
    for (const Case& c : cases) {
        const auto cuts = Cuts(200, 100, c.parts, {}, c.kerf);
        ASSERT_EQ(cuts.size(), 1u) << c.kerf;
        EXPECT_EQ(cuts[0].position, c.position) << c.kerf;
        EXPECT_EQ(cuts[0].kerf, c.kerfTaken) << c.kerf;
    }
}

TEST(CutSequence, LayoutsNoSawCanCutGiveNoSequence) {
    // A pinwheel, an overlap, a piece beyond the sheet and one without area.
    const std::vector<PlacedPart> pinwheel{P(0, 0, 200, 100), P(200, 0, 300, 200),
                                           P(100, 200, 300, 300), P(0, 100, 100, 300)};
    EXPECT_FALSE(BuildCutSequence({300, 300, pinwheel, {}}, 4).has_value());
    const std::vector<PlacedPart> overlap{P(0, 0, 100, 100), P(50, 50, 150, 150)};
    EXPECT_FALSE(BuildCutSequence({300, 300, overlap, {}}, 4).has_value());
    const std::vector<PlacedPart> beyond{P(0, 0, 400, 100)};
    EXPECT_FALSE(BuildCutSequence({300, 300, beyond, {}}, 4).has_value());
    const std::vector<PlacedPart> flat{P(0, 0, 100, 0)};
    EXPECT_FALSE(BuildCutSequence({300, 300, flat, {}}, 4).has_value());
}

// Makes the cuts one after the other on the boards they meet: each must run through exactly
// one board from edge to edge and cross no piece; at the end every piece is a board of its
// own, freed by exactly one cut.
struct Seen {
    int cuts = 0, covered = 0, deepest = 0;  // what the random layouts exercised
};

void ExpectCompleteSequence(Tenths length, Tenths width, const std::vector<PlacedPart>& parts,
                            const std::vector<Offcut>& offcuts, const std::string& where,
                            Seen& counts) {
    SCOPED_TRACE(where);
    const auto built = BuildCutSequence({length, width, parts, offcuts}, 4);
    ASSERT_TRUE(built.has_value());
    const std::vector<SawCut>& cuts = *built;
    struct Rect {
        Tenths x1, y1, x2, y2;
        bool operator==(const Rect&) const = default;
    };
    std::vector<Rect> pieces;
    for (const PlacedPart& p : parts) pieces.push_back({p.x1, p.y1, p.x2, p.y2});
    for (const Offcut& o : offcuts) pieces.push_back({o.x1, o.y1, o.x2, o.y2});
    std::vector<Rect> boards{{0, 0, length, width}};
    std::vector<int> freed(pieces.size(), 0);
    for (size_t n = 0; n < cuts.size(); ++n) {
        const SawCut& c = cuts[n];
        ASSERT_EQ(c.number, static_cast<int32_t>(n) + 1);
        const bool across = c.direction == CutDirection::kAcrossLength;
        int hits = 0;
        for (size_t b = 0; b < boards.size(); ++b) {
            const Rect r = boards[b];
            const bool through =
                across ? (r.x1 < c.position && c.position < r.x2 && r.y1 == c.from && r.y2 == c.to)
                       : (r.y1 < c.position && c.position < r.y2 && r.x1 == c.from && r.x2 == c.to);
            if (!through) continue;
            ++hits;
            Rect second = r;
            (across ? boards[b].x2 : boards[b].y2) = c.position;
            (across ? second.x1 : second.y1) = c.position;
            boards.push_back(second);
            break;
        }
        ASSERT_EQ(hits, 1) << "cut " << c.number << " runs through no board";
        for (const Rect& p : pieces) {
            const bool crosses =
                across ? (p.x1 < c.position && c.position < p.x2 && p.y1 < c.to && c.from < p.y2)
                       : (p.y1 < c.position && c.position < p.y2 && p.x1 < c.to && c.from < p.x2);
            EXPECT_FALSE(crosses) << "cut " << c.number;
        }
        EXPECT_LE(c.sawn, c.Length()) << "cut " << c.number;
        EXPECT_GE(c.sawn, c.Length() - 4) << "cut " << c.number;
        for (int32_t i : c.freedParts) ++freed[static_cast<size_t>(i)];
        for (int32_t i : c.freedOffcuts) ++freed[parts.size() + static_cast<size_t>(i)];
    }
    int64_t sides = 0, area = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Rect& p = pieces[i];
        EXPECT_NE(std::find(boards.begin(), boards.end(), p), boards.end()) << "piece " << i;
        if (!cuts.empty()) {
            EXPECT_EQ(freed[i], 1) << "piece " << i;
        }
        sides += (p.x2 - p.x1) + (p.y2 - p.y1);
        area += int64_t{p.x2 - p.x1} * (p.y2 - p.y1);
    }
    if (area == int64_t{length} * width) {
        EXPECT_EQ(TotalCutLength(cuts), sides - length - width);
        ++counts.covered;
    }
    counts.cuts += static_cast<int>(cuts.size());
    for (const SawCut& c : cuts) counts.deepest = std::max(counts.deepest, c.stage);
}

template <typename Record>
std::vector<Record> OnSheet(const std::vector<Record>& all, int32_t sheet) {
    std::vector<Record> out;
    for (const Record& r : all)
        if (r.sheet == sheet) out.push_back(r);
    return out;
}

TEST(BoardTrim, CutSequenceStartsWithTheTrimCuts) {
    // A 1000 x 500 board trimmed 10 at its ends and 15 along its long edges: two parts side
    // by side and an offcut above them fill the board inside the trim.
    const std::vector<PlacedPart> parts{P(10, 15, 510, 265), P(510, 15, 990, 265)};
    const std::vector<Offcut> offcuts{O(10, 265, 990, 485)};
    const auto cuts = BuildCutSequence({1000, 500, parts, offcuts, 10, 15}, 4);
    ASSERT_TRUE(cuts.has_value());
    ASSERT_EQ(cuts->size(), 6u);
    struct Expected {
        CutDirection direction;
        Tenths position, offset, from, to, sawn;
    };
    // Along the length first, through the whole board; then across the board left between.
    const Expected trims[] = {{kAlong, 15, 11, 0, 1000, 1000},
                              {kAlong, 485, 466, 0, 1000, 1000},
                              {kAcross, 10, 6, 15, 485, 466},
                              {kAcross, 990, 976, 15, 485, 466}};
    for (size_t i = 0; i < 4; ++i) {
        const SawCut& c = (*cuts)[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(c.number, static_cast<int32_t>(i) + 1);
        EXPECT_EQ(c.stage, 0);
        EXPECT_EQ(c.direction, trims[i].direction);
        EXPECT_EQ(c.position, trims[i].position);
        EXPECT_EQ(c.offset, trims[i].offset);
        EXPECT_EQ(c.from, trims[i].from);
        EXPECT_EQ(c.to, trims[i].to);
        EXPECT_EQ(c.sawn, trims[i].sawn);
        EXPECT_TRUE(c.freedParts.empty() && c.freedOffcuts.empty());
    }
    // Then the layout inside: the strip of parts off the offcut, then the two parts apart.
    EXPECT_EQ((*cuts)[4].number, 5);
    EXPECT_EQ((*cuts)[4].stage, 1);
    EXPECT_EQ((*cuts)[4].direction, kAlong);
    EXPECT_EQ((*cuts)[4].position, 265);
    EXPECT_EQ((*cuts)[5].stage, 2);
    EXPECT_EQ((*cuts)[5].position, 510);

    // Nothing may lie in a trim strip, and no trim may take the whole board.
    const std::vector<PlacedPart> inStrip{P(5, 15, 510, 265)};
    EXPECT_FALSE(BuildCutSequence({1000, 500, inStrip, {}, 10, 15}, 4).has_value());
    EXPECT_FALSE(BuildCutSequence({1000, 500, {}, {}, 500, 0}, 4).has_value());
}

TEST(CutStages, FirstCutDirectionNumbersTheStages) {
    // Two columns of two: cuts across the length split the columns, cuts along split pieces.
    const std::vector<PlacedPart> parts{P(0, 0, 50, 40), P(0, 40, 50, 100), P(50, 0, 100, 60),
                                        P(50, 60, 100, 100)};
    const SheetCutLayout sheet{100, 100, parts, {}};
    struct Case {
        FirstCut first;
        int32_t stages;
        CutDirection firstCut;
        int32_t firstStage;
    };
    // Along the length first: no cut runs along through the whole board, so stage 1 has no
    // cut and the columns come apart at stage 2.
    const Case cases[] = {{FirstCut::kEither, 2, kAcross, 1},
                          {FirstCut::kAcrossLength, 2, kAcross, 1},
                          {FirstCut::kAlongLength, 3, kAcross, 2}};
    for (const Case& c : cases) {
        const CutRules rules{0, c.first};
        SCOPED_TRACE(static_cast<int>(c.first));
        EXPECT_EQ(SheetStages(sheet, rules), c.stages);
        const auto cuts = BuildCutSequence(sheet, 0, rules);
        ASSERT_TRUE(cuts.has_value());
        EXPECT_EQ(cuts->front().direction, c.firstCut);
        EXPECT_EQ(cuts->front().stage, c.firstStage);
        EXPECT_EQ(MeetsCutRules(sheet, {2, c.first}), c.stages <= 2);
    }
}

TEST(CutSequence, AutomaticLayoutsOfRandomJobsComeApartCompletely) {
    std::mt19937 gen(4711);
    Seen seen;
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    for (int job = 0; job < 25; ++job) {
        std::vector<SheetInstance> sheets;
        const int32_t l = pick(1000, 2800), w = pick(600, 2070);
        for (int32_t n = 1; n <= 6; ++n) sheets.push_back({l, w, 6, n, 1});
        std::vector<PartInput> parts;
        const int rows = pick(2, 9);
        for (int32_t r = 1; r <= rows; ++r)
            parts.push_back({pick(50, 900), pick(40, 600), pick(1, 5), r, pick(0, 1)});
        std::sort(parts.begin(), parts.end(), [](const PartInput& a, const PartInput& b) {
            return int64_t{a.length} * a.width > int64_t{b.length} * b.width;
        });
        for (size_t r = 0; r < parts.size(); ++r) parts[r].row = static_cast<int32_t>(r) + 1;
        LayoutRandom random(static_cast<uint64_t>(job) * 7919 + 1);
        const AutomaticLayout layout = ComputeAutomaticLayout(sheets, parts, 20, random, {}, 1);
        ASSERT_FALSE(layout.PlacedParts.empty());
        for (const SheetInstance& s : sheets)
            ExpectCompleteSequence(
                s.length, s.width, OnSheet(layout.PlacedParts, s.number),
                OnSheet(layout.Offcuts, s.number),
                "automatic job " + std::to_string(job) + " sheet " + std::to_string(s.number),
                seen);
    }
    EXPECT_GT(seen.cuts, 200);
    EXPECT_GT(seen.covered, 10);
    EXPECT_GE(seen.deepest, 3);
}

TEST(CutSequence, ManualLayoutsOfRandomJobsComeApartCompletely) {
    std::mt19937 gen(1913);
    Seen seen;
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    for (int job = 0; job < 8; ++job) {
        Project project;
        for (int32_t n = 1; n <= 6; ++n)
            project.input.SheetInstances.push_back({1200, 900, 6, n, 1});
        const int rows = pick(3, 7);
        for (int32_t r = 1; r <= rows; ++r) {
            Tenths a = pick(40, 600), b = pick(30, 400);
            if (b > a) std::swap(a, b);
            project.input.PartInputs.push_back({a, b, pick(1, 4), r, pick(0, 2) == 0 ? 1 : 0});
        }
        auto& in = project.input.PartInputs;
        std::sort(in.begin(), in.end(), [](const PartInput& a, const PartInput& b) {
            return int64_t{a.length} * a.width > int64_t{b.length} * b.width;
        });
        for (size_t r = 0; r < in.size(); ++r) in[r].row = static_cast<int32_t>(r) + 1;
        project.input.PartWorks = in;
        for (const PartInput& p : in) project.input.TotalPieces += p.quantity;
        project.PartRowCount = rows;
        project.SheetRowCount = 1;
        ManualLayoutOptions options;
        options.manualDuplicate = job % 2 == 0;
        ASSERT_EQ(RunManualLayout(project, options), 0);
        ASSERT_FALSE(project.result.PlacedParts.empty());
        for (const SheetInstance& s : project.input.SheetInstances)
            ExpectCompleteSequence(
                s.length, s.width, OnSheet(project.result.PlacedParts, s.number),
                OnSheet(project.result.Offcuts, s.number),
                "manual job " + std::to_string(job) + " sheet " + std::to_string(s.number), seen);
    }
    EXPECT_GT(seen.cuts, 100);
    EXPECT_GE(seen.deepest, 3);
}

}  // namespace
}  // namespace trimora

/*
 * Builds one candidate layout by filling sheets in order with rows of identical pieces, turns it
 * into placed-part records, and keeps the best candidate seen. Problem gives each row a block of
 * consecutive piece indices. RowTree is a tree over rows holding per-node minimum sizes, so
 * FillCandidate can jump past rows that fit no free rectangle, and it drops rows as they run out.
 * BestKeeper checks cuttability only when a candidate could change the choice.
 */
#include "optimiser/candidate_filling.h"

#include "optimiser/guillotine.h"

#include <algorithm>
#include <utility>

namespace trimora::automatic {

Problem::Problem(const std::vector<SheetInstance>& sheetList, const std::vector<PartInput>& parts)
    : sheets(sheetList) {
    for (const PartInput& p : parts) {
        // With quantities 3 and 2, the runs get firstPiece 0 and 3 and pieceCount ends at 5.
        if (p.quantity <= 0) continue;
        RowRun run;
        run.length = p.length;
        run.width = p.width;
        run.grain = p.grain == 1 ? 1 : 0;
        run.row = p.row;
        run.count = p.quantity;
        run.firstPiece = pieceCount;
        pieceCount += p.quantity;
        rows.push_back(run);
    }
}

RowTree::RowTree(const std::vector<RowRun>& rows) {
    // Leaves are a power of two of at least 1: 5 rows give 8 leaves at nodes 8..15, inner nodes
    // 1..7, node 0 unused.
    size_ = 1;
    while (size_ < static_cast<int>(rows.size())) size_ *= 2;
    initial_.assign(2 * size_, Node{});
    for (size_t i = 0; i < rows.size(); ++i) {
        const RowRun& r = rows[i];
        if (r.length <= 0 || r.width <= 0) continue;  // never fits
        Node& leaf = initial_[size_ + i];
        const int64_t area = int64_t{r.length} * r.width;
        // Grain 1 keeps the piece as given; other rows store the shorter and longer side so both
        // turns are tested.
        if (r.grain == 1) {
            leaf.keptL = r.length;
            leaf.keptW = r.width;
            leaf.keptArea = area;
        } else {
            leaf.turnS = std::min(r.length, r.width);
            leaf.turnG = std::max(r.length, r.width);
            leaf.turnArea = area;
        }
    }
    // Inner nodes hold the child minimums, so a node passing MightFit only suggests that a row
    // beneath may fit.
    for (int n = size_ - 1; n >= 1; --n) initial_[n] = Join(initial_[2 * n], initial_[2 * n + 1]);
}

void RowTree::Remove(int row) {
    int n = size_ + row;
    // A finished row becomes an empty node, and its ancestors are joined again from the leaf up.
    nodes_[n] = Node{};
    // Above a node that did not change, nothing changes.
    for (n /= 2; n >= 1; n /= 2) {
        const Node joined = Join(nodes_[2 * n], nodes_[2 * n + 1]);
        if (joined == nodes_[n]) break;
        nodes_[n] = joined;
    }
}

// Returns the first row at index pos or later whose leaf fits, or -1. For pos 2 with 8 leaves:
// leaf 10 fails, 10 is even so n becomes 11 (row 3); if that fails, it climbs 11→5→2 and steps to
// node 3, rows 4 to 7.
int RowTree::FindFrom(int pos, const FreeRectangles& free) const {
    if (pos >= size_) return -1;
    int n = size_ + pos;
    if (MightFit(nodes_[n], free)) return pos;  // a leaf's test is exact
    for (;;) {
        while (n & 1) n >>= 1;  // up while a right child
        // Climbing past the odd root gives 0: no subtree lies to the right.
        if (n == 0) return -1;
        ++n;  // the subtree just right of everything seen
        if (!MightFit(nodes_[n], free)) continue;
        while (n < size_) {
            if (MightFit(nodes_[2 * n], free))
                n = 2 * n;
            else if (MightFit(nodes_[2 * n + 1], free))
                n = 2 * n + 1;
            else
                break;  // the node's minimum fitted but none of its rows does
        }
        // When descent stops at an inner node, the loop climbs on from it, so rows are still tried
        // in increasing order.
        if (n >= size_) return n - size_;
    }
}

RowTree::Node RowTree::Join(const Node& x, const Node& y) {
    Node n;
    n.keptL = std::min(x.keptL, y.keptL);
    n.keptW = std::min(x.keptW, y.keptW);
    n.turnS = std::min(x.turnS, y.turnS);
    n.turnG = std::min(x.turnG, y.turnG);
    // An absent side has area 0; take the smaller area of those present.
    n.keptArea = x.keptL == kNone   ? y.keptArea
                 : y.keptL == kNone ? x.keptArea
                                    : std::min(x.keptArea, y.keptArea);
    n.turnArea = x.turnS == kNone   ? y.turnArea
                 : y.turnS == kNone ? x.turnArea
                                    : std::min(x.turnArea, y.turnArea);
    return n;
}

bool RowTree::MightFit(const Node& n, const FreeRectangles& free) {
    return (n.keptL != kNone && free.FitsKept(n.keptL, n.keptW, n.keptArea)) ||
           (n.turnS != kNone && free.FitsTurnable(n.turnS, n.turnG, n.turnArea));
}

// Candidate c 0 always splits with preference 1 and c 1 with 0; others draw it, taking 1 when
// Next() % 10 is 6 to 9.
void CandidateFiller::FillCandidate(int c, LayoutRandom& random, CandidateState& out) {
    const std::vector<RowRun>& rows = problem_.rows;
    out.places.resize(problem_.pieceCount);
    out.placedInRow.assign(rows.size(), 0);
    out.offcuts.clear();
    out.placedCount = 0;
    out.sheetsUsed = 0;
    out.lastSheetYield = 0;
    out.cutMeasure = 0;
    out.mergedSheets.clear();
    rowTree_.Reset();

    // Sheets are filled in the problem's order, each from an empty free list, and filling stops
    // once every piece is placed.
    for (const SheetInstance& sheet : problem_.sheets) {
        if (out.placedCount == problem_.pieceCount) break;
        free_.Reset(sheet.length, sheet.width);
        int64_t usedArea = 0;
        bool merged = false;
        bool placedInPass;
        do {
            // A pass offers every unplaced piece once, in order. The pieces of a row are
            // alike, so the row is offered again until it no longer fits; and rows that
            // fit nowhere are skipped by the tree, as their pieces would be refused.
            placedInPass = false;
            int pos = 0;
            int again = -1;  // the row just placed from, while it has pieces left
            for (;;) {
                RectangleFit fit;
                int idx = -1;
                // The row just placed from is tried first by its own scan, which is
                // cheaper than the tree's test after the free list has changed.
                if (again >= 0 && free_.ScoreFreeRectangles(rows[again].length, rows[again].width,
                                                            rows[again].grain, fit)) {
                    idx = again;
                } else {
                    idx = rowTree_.FindFrom(pos, free_);
                    if (idx < 0) break;
                    // The score is not checked here because the tree's leaf test is exact, so the
                    // row found has a fitting rectangle.
                    free_.ScoreFreeRectangles(rows[idx].length, rows[idx].width, rows[idx].grain,
                                              fit);
                }
                const RowRun& row = rows[idx];
                const FreeRect& r = free_.Rectangles()[fit.index];
                int32_t& done = out.placedInRow[idx];
                // A row's pieces are placed in index order, so placedInRow counts the filled
                // prefix of its block from firstPiece.
                out.places[row.firstPiece + done] = {sheet.number, r.x1, r.y1, fit.rotated};
                usedArea += static_cast<int64_t>(fit.length) * fit.width;
                // The cut measure grows by length plus width of each piece placed.
                out.cutMeasure += static_cast<int64_t>(fit.length) + fit.width;
                int preference = random.Next() % 10 > 5 ? 1 : 0;
                if (c == 0) preference = 1;
                if (c == 1) preference = 0;
                free_.PlaceAndSplit(fit, preference);
                ++out.placedCount;
                placedInPass = true;
                // A spent row leaves the tree; otherwise it is tried first next time. The scan
                // resumes after this row either way.
                if (++done == row.count) {
                    rowTree_.Remove(idx);
                    again = -1;
                } else {
                    again = idx;
                }
                pos = idx + 1;
            }
            // Merging after a pass may make room for another pass; the sheet is done when a pass
            // places nothing. Merged sheets are remembered for the cuttability check.
            merged = free_.MergeFreeRectangles() || merged;
        } while (placedInPass);
        if (merged) out.mergedSheets.push_back(sheet.number);
        out.cutMeasure += free_.CollectOffcuts(sheet.number, out.offcuts);
        // Yield in percent: on a 2000 x 1000 sheet hundredth is 20000, so 1500000 used gives 75.
        // It is overwritten per sheet, leaving the last sheet's value.
        const int64_t hundredth = static_cast<int64_t>(sheet.length) * sheet.width / 100;
        out.lastSheetYield =
            hundredth > 0 ? static_cast<double>(usedArea) / static_cast<double>(hundredth) : 0;
        out.sheetsUsed += 1;
    }
}

AutomaticLayout ExtractLayout(const Problem& problem, const CandidateState& state,
                              const CandidateRecord& record) {
    AutomaticLayout layout;
    layout.chosen = record;
    layout.PlacedParts.reserve(state.placedCount);
    for (size_t i = 0; i < problem.rows.size(); ++i) {
        const RowRun& row = problem.rows[i];
        for (int32_t k = 0; k < state.placedInRow[i]; ++k) {
            const PiecePlace& p = state.places[row.firstPiece + k];
            // A turned piece swaps its extents: a 600 x 400 row turned lies 400 along x and 600
            // along y.
            const int32_t l = p.rotated ? row.width : row.length;
            const int32_t w = p.rotated ? row.length : row.width;
            layout.PlacedParts.push_back(
                {p.sheet, p.x1, p.y1, p.x1 + l, p.y1 + w, p.rotated, row.row});
        }
    }
    layout.Offcuts = state.offcuts;
    return layout;
}

bool BestKeeper::Cuttable(const CandidateState& state) const {
    if (rules_.Limited()) {
        // Every sheet counts: splitting alone may need more stages than allowed.
        const AutomaticLayout layout = ExtractLayout(problem_, state, {});
        return AllSheetsMeetCutRules(problem_.sheets, layout.PlacedParts, layout.Offcuts, rules_);
    }
    // Without a stage limit, only sheets whose free rectangles were merged are checked; the others
    // count as cuttable.
    if (state.mergedSheets.empty()) return true;
    // The sheets to check, renumbered 1..k in the order of their numbers.
    std::vector<int32_t> numbers = state.mergedSheets;
    std::sort(numbers.begin(), numbers.end());
    auto position = [&numbers](int32_t sheet) -> int32_t {
        const auto found = std::lower_bound(numbers.begin(), numbers.end(), sheet);
        if (found == numbers.end() || *found != sheet) return 0;
        return static_cast<int32_t>(found - numbers.begin()) + 1;
    };
    sheets_.assign(numbers.size(), SheetInstance{});
    for (const SheetInstance& sheet : problem_.sheets)
        if (const int32_t k = position(sheet.number); k > 0) {
            sheets_[static_cast<size_t>(k - 1)] = sheet;
            sheets_[static_cast<size_t>(k - 1)].number = k;
        }
    parts_.clear();
    for (size_t i = 0; i < problem_.rows.size(); ++i) {
        const RowRun& row = problem_.rows[i];
        for (int32_t k = 0; k < state.placedInRow[i]; ++k) {
            const PiecePlace& p = state.places[row.firstPiece + k];
            const int32_t sheet = position(p.sheet);
            if (sheet == 0) continue;
            const int32_t l = p.rotated ? row.width : row.length;
            const int32_t w = p.rotated ? row.length : row.width;
            parts_.push_back({sheet, p.x1, p.y1, p.x1 + l, p.y1 + w, p.rotated, row.row});
        }
    }
    offcuts_.clear();
    for (const Offcut& o : state.offcuts)
        if (const int32_t sheet = position(o.sheet); sheet > 0)
            offcuts_.push_back({sheet, o.x1, o.y1, o.x2, o.y2});
    return AllSheetsGuillotineCuttable(sheets_, parts_, offcuts_);
}

// Candidate 0 sets the baseline; later ones are checked for cuttability only when the best is not
// cuttable or the record would win unchecked. The record is then compared again with its cuttable
// flag set.
std::unique_ptr<CandidateState> BestKeeper::Offer(int c, std::unique_ptr<CandidateState> state) {
    CandidateRecord record = state->Record(c);
    if (c == 0) {
        record.cuttable = Cuttable(*state);
        best_ = record;
        best_.index = 0;
        best_.cutMeasure = 0;
    } else if (!best_.cuttable || ChooseBestCandidate(best_, record).index == c) {
        record.cuttable = Cuttable(*state);
    }
    const CandidateRecord next = ChooseBestCandidate(best_, record);
    best_ = next;
    // The winning state is kept in state_; the caller gets back whichever state is not kept.
    if (next.index == c) std::swap(state, state_);
    return state;
}

}  // namespace trimora::automatic

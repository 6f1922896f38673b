// The filling of one candidate of the automatic layout, shared by the serial and the
// threaded runner: the problem as rows of identical pieces, a candidate's state, the filler
// that places the pieces sheet by sheet, and the keeper of the best candidate so far.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/run_records.h"
#include "optimiser/automatic_layout.h"
#include "optimiser/free_rectangles.h"

namespace trimora::automatic {

// One part row with a positive quantity. Its pieces are identical, so within a row they are
// always placed as a prefix: a pass places them in order until one does not fit.
struct RowRun {
    int32_t length = 0, width = 0, grain = 0, row = 0;
    int32_t count = 0;
    int64_t firstPiece = 0;
};

struct Problem {
    const std::vector<SheetInstance>& sheets;
    std::vector<RowRun> rows;
    int64_t pieceCount = 0;

    Problem(const std::vector<SheetInstance>& sheetList, const std::vector<PartInput>& parts);
};

struct PiecePlace {
    int32_t sheet = 0, x1 = 0, y1 = 0, rotated = 0;
};

struct CandidateState {
    std::vector<PiecePlace> places;    // by piece; valid for the placed prefix of each row
    std::vector<int32_t> placedInRow;  // by row run
    std::vector<Offcut> offcuts;
    int64_t placedCount = 0;
    int32_t sheetsUsed = 0;
    double lastSheetYield = 0;
    int64_t cutMeasure = 0;
    uint64_t startDraw = 0;  // draws before this candidate that it was computed with
    // Numbers of the sheets on which free rectangles were merged. Splitting alone cuts each
    // rectangle by through cuts, so only these sheets can be ones the saw cannot cut.
    std::vector<int32_t> mergedSheets;

    CandidateRecord Record(int index) const {
        return {sheetsUsed, lastSheetYield, index, cutMeasure, placedCount, true};
    }
};

// Finds, in row order, the next row with unplaced pieces that fits the free rectangles. Each
// node holds the smallest sides and the smallest area of the rows below it, separately for
// pieces that keep their grain and for turnable ones (sides as short and long side): when
// no free rectangle is that large, no row below fits, and the whole range is skipped.
class RowTree {
public:
    explicit RowTree(const std::vector<RowRun>& rows);

    void Reset() { nodes_ = initial_; }

    void Remove(int row);

    // First row at or after pos that fits, or -1. The search starts at the leaf and climbs
    // only as far as needed, since the next fitting row is usually near.
    int FindFrom(int pos, const FreeRectangles& free) const;

private:
    static constexpr int32_t kNone = kNoFitScore;
    struct Node {
        int32_t keptL = kNone, keptW = kNone, turnS = kNone, turnG = kNone;
        int64_t keptArea = 0, turnArea = 0;
        bool operator==(const Node&) const = default;
    };

    static Node Join(const Node& x, const Node& y);

    // A row fits a rectangle only when both its sides and its area do; the node's smallest
    // sides and area bound every row below it.
    static bool MightFit(const Node& n, const FreeRectangles& free);

    int size_ = 1;
    std::vector<Node> initial_, nodes_;
};

class CandidateFiller {
public:
    explicit CandidateFiller(const Problem& problem) : problem_(problem), rowTree_(problem.rows) {}

    // Fills candidate c; draws one number from `random` per placement.
    void FillCandidate(int c, LayoutRandom& random, CandidateState& out);

private:
    const Problem& problem_;
    FreeRectangles free_;
    RowTree rowTree_;
};

AutomaticLayout ExtractLayout(const Problem& problem, const CandidateState& state,
                              const CandidateRecord& record);

// Keeps the best candidate so far and applies the choice rules as candidates arrive in order.
class BestKeeper {
public:
    explicit BestKeeper(const Problem& problem, const CutRules& rules = {})
        : problem_(problem), rules_(rules) {}

    // Returns the state to reuse: the loser of the comparison. Whether a candidate's sheets
    // can be cut is found out only when it matters: when the candidate would otherwise win,
    // or when the best so far cannot be cut.
    std::unique_ptr<CandidateState> Offer(int c, std::unique_ptr<CandidateState> state);
    const CandidateRecord& Record() const { return best_; }
    const CandidateState& State() const { return *state_; }

private:
    bool Cuttable(const CandidateState& state) const;

    const Problem& problem_;
    const CutRules rules_;
    // Reused by Cuttable.
    mutable std::vector<SheetInstance> sheets_;
    mutable std::vector<PlacedPart> parts_;
    mutable std::vector<Offcut> offcuts_;
    CandidateRecord best_;
    std::unique_ptr<CandidateState> state_;
};

}  // namespace trimora::automatic

// The free rectangles of the sheet being filled by the automatic layout: the best-short-side
// scoring, the split after a placement, the merge after a pass and the offcuts of a sheet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/run_records.h"

namespace trimora {

// The score of a rectangle that does not take the piece.
inline constexpr int32_t kNoFitScore = 2147483647;

// A free rectangle: x along the sheet length, y along its width.
struct FreeRect {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    friend bool operator==(const FreeRect&, const FreeRect&) = default;
};

// Where a piece goes: the index of the rectangle, the piece's extent in the chosen
// orientation and that orientation.
struct RectangleFit {
    int index = -1;
    int32_t length = 0, width = 0;
    int32_t rotated = 0;
    int32_t score = 0;
};

// Free rectangles of the sheet being filled, in list order. Used-up entries are dropped
// from the storage, but the list remembers how many entries it has held, since the merge
// and the offcut collection depend on that count.
class FreeRectangles {
public:
    void Reset(int32_t sheetLength, int32_t sheetWidth);
    // Sets the list directly (empty rectangles are dropped); `held` is the entry count.
    void Assign(std::vector<FreeRect> rects, int64_t held);

    // Finds the rectangle with the lowest best-short-side score for a piece of prepared
    // length and width (lowest index on equal scores). False when it fits nowhere.
    bool ScoreFreeRectangles(int32_t length, int32_t width, int32_t grain, RectangleFit& fit) const;
    // Cuts the piece out of the fitted rectangle; preference 0 cuts first along the piece's
    // right edge, 1 first along its top edge.
    void PlaceAndSplit(const RectangleFit& fit, int preference);
    // One sweep joining each rectangle with the first later one that lies directly above
    // it with the same x-extent or directly right of it with the same y-extent. Returns
    // whether any two were joined.
    bool MergeFreeRectangles();
    // Appends the remaining rectangles as offcuts of the sheet and returns the sum of their
    // widths and heights (their share of the cut measure).
    int64_t CollectOffcuts(int32_t sheetNumber, std::vector<Offcut>& offcuts) const;

    // Tests without a scoring scan: some rectangle is at least length x width (the piece
    // kept as it is), or at least shortSide x longSide in some orientation, and has at least
    // the given area (which a single piece's sides already imply).
    bool FitsKept(int32_t length, int32_t width, int64_t area = 0) const;
    bool FitsTurnable(int32_t shortSide, int32_t longSide, int64_t area = 0) const;

    // A rectangle's sides as (dx, dy), or as (short, long) for turnable pieces.
    struct Corner {
        int32_t a = 0, b = 0;
    };

    const std::vector<FreeRect>& Rectangles() const { return rects_; }
    // Entries the list has held on this sheet, used-up ones included.
    int64_t EntryCount() const { return entryCount_; }

private:
    void UpdateStairs() const;

    std::vector<FreeRect> rects_;
    int64_t entryCount_ = 0;
    // The maximal (dx, dy) and (short side, long side) pairs over the rectangles: the two fit
    // tests only need these few corners.
    mutable bool keptValid_ = false, turnValid_ = false;
    mutable std::vector<Corner> keptStair_, turnStair_;  // storage; the counts say what is valid
    mutable size_t keptCount_ = 0, turnCount_ = 0;
};

}  // namespace trimora

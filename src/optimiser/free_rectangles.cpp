#include "optimiser/free_rectangles.h"

#include <algorithm>
#include <utility>

namespace trimora {

void FreeRectangles::Reset(int32_t sheetLength, int32_t sheetWidth) {
    rects_.clear();
    // A sheet without area still counts as one entry, but nothing can be placed in it.
    if (sheetLength > 0 && sheetWidth > 0) rects_.push_back({0, 0, sheetLength, sheetWidth});
    entryCount_ = 1;
    keptValid_ = turnValid_ = false;
}

void FreeRectangles::Assign(std::vector<FreeRect> rects, int64_t held) {
    rects.erase(std::remove_if(rects.begin(), rects.end(),
                               [](const FreeRect& r) { return r.x2 <= r.x1 || r.y2 <= r.y1; }),
                rects.end());
    rects_ = std::move(rects);
    entryCount_ = held;
    keptValid_ = turnValid_ = false;
}

namespace {

using Corner = FreeRectangles::Corner;

// Adds a corner to the first k corners of a stair of mutually undominated corners (in no
// particular order) and returns the new count.
inline size_t AddToStair(Corner* stair, size_t k, Corner c) {
    // One pass: drop the corners c covers; if a corner covers c, none was dropped (the
    // corners do not cover each other), so the stair is left as it was.
    size_t kept = 0;
    for (size_t i = 0; i < k; ++i) {
        const Corner s = stair[i];
        if (s.a >= c.a && s.b >= c.b) return k;
        if (c.a < s.a || c.b < s.b) stair[kept++] = s;
    }
    stair[kept++] = c;
    return kept;
}

inline bool Dominated(const Corner* stair, size_t k, int32_t a, int32_t b, int64_t area) {
    for (size_t i = 0; i < k; ++i)
        if (stair[i].a >= a && stair[i].b >= b && int64_t{stair[i].a} * stair[i].b >= area)
            return true;
    return false;
}

// True when another corner of the stair covers this one, so that removing a rectangle with
// this corner leaves the stair as it is.
inline bool StrictlyBelow(const Corner* stair, size_t k, int32_t a, int32_t b) {
    bool covered = false;
    for (size_t i = 0; i < k; ++i) {
        if (stair[i].a == a && stair[i].b == b) return false;
        covered = covered || (stair[i].a >= a && stair[i].b >= b);
    }
    return covered;
}

}  // namespace

void FreeRectangles::UpdateStairs() const {
    const size_t n = rects_.size();
    if (keptStair_.size() < n) keptStair_.resize(n);
    if (turnStair_.size() < n) turnStair_.resize(n);
    const bool kept = !keptValid_, turn = !turnValid_;
    size_t k = 0, t = 0;
    for (const FreeRect& r : rects_) {
        const int32_t dx = r.x2 - r.x1, dy = r.y2 - r.y1;
        if (kept) k = AddToStair(keptStair_.data(), k, {dx, dy});
        if (turn) t = AddToStair(turnStair_.data(), t, {std::min(dx, dy), std::max(dx, dy)});
    }
    if (kept) keptCount_ = k;
    if (turn) turnCount_ = t;
    keptValid_ = turnValid_ = true;
}

bool FreeRectangles::FitsKept(int32_t length, int32_t width, int64_t area) const {
    if (!keptValid_) UpdateStairs();
    return Dominated(keptStair_.data(), keptCount_, length, width, area);
}

bool FreeRectangles::FitsTurnable(int32_t shortSide, int32_t longSide, int64_t area) const {
    if (!turnValid_) UpdateStairs();
    return Dominated(turnStair_.data(), turnCount_, shortSide, longSide, area);
}

bool FreeRectangles::ScoreFreeRectangles(int32_t L, int32_t W, int32_t grain,
                                         RectangleFit& fit) const {
    if (L <= 0 || W <= 0) return false;
    const size_t n = rects_.size();
    int32_t best = kNoFitScore;
    int bestIndex = -1;
    int32_t bestRotated = 0;
    if (grain == 1) {
        for (size_t j = 0; j < n; ++j) {
            const FreeRect& r = rects_[j];
            const int32_t dx = r.x2 - r.x1, dy = r.y2 - r.y1;
            if (L <= dx && W <= dy) {
                const int32_t s = std::min(dy - W, dx - L);
                if (s < best) {
                    best = s;
                    bestIndex = static_cast<int>(j);
                }
            }
        }
    } else {
        for (size_t j = 0; j < n; ++j) {
            const FreeRect& r = rects_[j];
            const int32_t dx = r.x2 - r.x1, dy = r.y2 - r.y1;
            const bool normal = L <= dx && W <= dy;
            const bool turned = W <= dx && L <= dy;
            // The turned orientation wins only with a strictly smaller score.
            int32_t s = kNoFitScore;
            int32_t rotated = 0;
            if (normal) s = std::min(dy - W, dx - L);
            if (turned) {
                const int32_t t = std::min(dy - L, dx - W);
                if (t < s) {
                    s = t;
                    rotated = 1;
                }
            }
            if (s < best) {
                best = s;
                bestIndex = static_cast<int>(j);
                bestRotated = rotated;
            }
        }
    }
    if (bestIndex < 0) return false;
    fit.index = bestIndex;
    fit.rotated = bestRotated;
    fit.length = bestRotated ? W : L;
    fit.width = bestRotated ? L : W;
    fit.score = best;
    return true;
}

void FreeRectangles::PlaceAndSplit(const RectangleFit& fit, int preference) {
    const FreeRect r = rects_[fit.index];
    // What is left of the rectangle lies inside it, so a stair only changes when the
    // rectangle's corner is on it.
    const int32_t dx = r.x2 - r.x1, dy = r.y2 - r.y1;
    if (keptValid_) keptValid_ = StrictlyBelow(keptStair_.data(), keptCount_, dx, dy);
    if (turnValid_)
        turnValid_ =
            StrictlyBelow(turnStair_.data(), turnCount_, std::min(dx, dy), std::max(dx, dy));
    const int32_t X = r.x1 + fit.length, Y = r.y1 + fit.width;
    FreeRect& chosen = rects_[fit.index];
    if (X < r.x2 && Y < r.y2) {
        FreeRect added;
        if (preference == 0) {
            chosen = {X, r.y1, r.x2, r.y2};
            added = {r.x1, Y, X, r.y2};
        } else {
            chosen = {X, r.y1, r.x2, Y};
            added = {r.x1, Y, r.x2, r.y2};
        }
        rects_.push_back(added);
        ++entryCount_;
    } else if (X < r.x2) {
        chosen = {X, r.y1, r.x2, r.y2};
    } else if (Y < r.y2) {
        chosen = {r.x1, Y, r.x2, r.y2};
    } else {
        rects_.erase(rects_.begin() + fit.index);
    }
}

bool FreeRectangles::MergeFreeRectangles() {
    if (entryCount_ <= 3) return false;
    const size_t n = rects_.size();
    if (n < 2) return false;
    // Stored rectangles are never empty, so an all-zero entry marks one merged away.
    const FreeRect gone{};
    bool merged = false;
    for (size_t i = 0; i + 1 < n; ++i) {
        const FreeRect a = rects_[i];
        if (a == gone) continue;
        for (size_t j = i + 1; j < n; ++j) {
            FreeRect& b = rects_[j];
            if ((a.y2 == b.y1 && a.x1 == b.x1 && a.x2 == b.x2) ||
                (a.x2 == b.x1 && a.y1 == b.y1 && a.y2 == b.y2)) {
                b = {a.x1, a.y1, b.x2, b.y2};
                rects_[i] = gone;
                merged = true;
                break;
            }
        }
    }
    if (merged) {
        rects_.erase(std::remove(rects_.begin(), rects_.end(), gone), rects_.end());
        keptValid_ = turnValid_ = false;
    }
    return merged;
}

int64_t FreeRectangles::CollectOffcuts(int32_t sheetNumber, std::vector<Offcut>& offcuts) const {
    if (entryCount_ <= 1) return 0;
    int64_t measure = 0;
    for (const FreeRect& r : rects_) {
        offcuts.push_back({sheetNumber, r.x1, r.y1, r.x2, r.y2});
        measure += static_cast<int64_t>(r.x2 - r.x1) + (r.y2 - r.y1);
    }
    return measure;
}

}  // namespace trimora

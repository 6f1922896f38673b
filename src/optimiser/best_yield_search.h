// The pieces of the best-yield search: the problem as the search sees it (pieces, sheet
// sizes with their stock), one-sheet packers that make only through cuts, and the search
// itself, run by one or more threads that share the best result.
//
// The search works with a fixed set of open sheets and a pool of pieces that are on none of
// them. A result with an empty pool is complete; the search then closes its weakest sheet (or
// swaps it for a cheaper size), puts that sheet's pieces into the pool and tries to empty the
// pool again by repacking sheets with pool pieces. Each pool piece carries a weight that
// grows while it waits, so the pieces that are hard to place are taken first and the pieces
// that are easy to place are the ones pushed back to the pool. Some repacks and new sheets
// are filled as a knapsack of those weights (best_yield_fill.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "core/run_records.h"
#include "optimiser/cut_sequence.h"

namespace trimora::best {

struct Item {
    int32_t w = 0, h = 0;  // extent along the sheet's length and width when not turned
    bool turn = false;     // may be turned by a quarter
    int32_t row = 0;
    int64_t area = 0;
};

// Sheets of one size and kind. The search lays out inside the board trim: length, width and
// area are those of the trimmed board; what the sheet costs is its full area.
struct SheetType {
    int32_t length = 0, width = 0;
    int64_t area = 0;
    int64_t boardArea = 0;
    int32_t trimX = 0, trimY = 0;
    bool offcut = false;           // a stock offcut: used before new boards
    std::vector<int32_t> numbers;  // the sheet instances of this size, in order
};

struct Place {
    int32_t item = 0;
    int32_t x = 0, y = 0;
    bool rot = false;
};

// Which way the cut that made a free rectangle runs: lines x = c (across the length), lines
// y = c (along it), or none yet (the whole board, when the first cuts may run either way).
enum : int8_t { kLineX = 0, kLineY = 1, kLineAny = 2 };

// A free rectangle and the stage of the cut that made it: a further cut the same way is of
// that stage, a cut the other way of the next. With a stage limit, a rectangle whose making
// is not known (taken from an outside layout) is given kLockedStage: nothing is cut in it.
inline constexpr int16_t kLockedStage = 1000;
struct Rect {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int16_t stage = 1;
    int8_t line = kLineAny;
};

// One open sheet: which pieces lie on it and where, and what is left as offcuts.
struct Bin {
    int32_t type = 0;
    std::vector<Place> places;
    std::vector<Rect> free;
    int64_t filled = 0;  // area of its pieces
};

struct Solution {
    std::vector<Bin> bins;
    std::vector<int32_t> pool;  // placeable pieces on no sheet
    int64_t area = 0;           // sum of the open sheets' full board areas
};

class Problem {
public:
    Problem(const std::vector<SheetInstance>& sheets, const std::vector<PartInput>& parts,
            const CutRules& rules = {});

    const std::vector<Item>& Items() const { return items_; }
    const std::vector<SheetType>& Types() const { return types_; }
    int64_t PlaceableCount() const { return static_cast<int64_t>(items_.size()); }
    int64_t TotalPieces() const { return totalPieces_; }
    // Whether the piece fits the empty sheet of the type in some allowed orientation.
    bool Fits(int32_t item, int32_t type) const;
    // Sorts pieces by decreasing area.
    void SortLargestFirst(std::vector<int32_t>& pieces) const;
    // Sorts pieces by decreasing longer side.
    void SortLongestSideFirst(std::vector<int32_t>& pieces) const;
    // The piece is more than half the sheet both ways (however it is turned): no two such
    // pieces share a sheet of the type.
    bool Alone(int32_t item, int32_t type) const;
    // Sheets of one size: no result uses fewer (0 when sizes differ).
    int64_t LowerBound() const { return lowerBound_; }
    // No complete result uses less board area.
    int64_t AreaBound() const { return areaBound_; }
    // Nothing can beat this complete result.
    bool Optimal(const Solution& s) const;

    // A result in the records' terms, and back. Sheets whose layout the saw cannot cut are
    // packed anew, or their pieces go to the pool.
    Solution FromLayout(const std::vector<PlacedPart>& parts,
                        const std::vector<Offcut>& offcuts) const;
    void ToLayout(const Solution& s, std::vector<PlacedPart>& parts,
                  std::vector<Offcut>& offcuts) const;

    // a is strictly better than b: more pieces placed; less board area; of that, less on
    // new boards (more on stock offcuts); fewer stages; a shorter cutting length; a larger
    // largest offcut.
    bool Better(const Solution& a, const Solution& b) const;

    const CutRules& Rules() const { return rules_; }
    // The empty board of a type as the first free rectangle.
    Rect Board(const SheetType& type) const;
    // Whether a w x h piece in the corner of r can be cut within `limit` stages (0: any),
    // and how: acrossFirst cuts the strip above the piece off first (a line y = c),
    // otherwise the strip beside it (a line x = c).
    static bool Allowed(const Rect& r, int32_t w, int32_t h, bool acrossFirst, int32_t limit);
    static bool CanPlace(const Rect& r, int32_t w, int32_t h, int32_t limit) {
        return limit <= 0 || Allowed(r, w, h, true, limit) || Allowed(r, w, h, false, limit);
    }
    // The free rectangle that takes the piece with the least left over along its shorter
    // side (the first such, unturned before turned); index -1 when none takes it.
    struct FreeChoice {
        int index = -1;
        bool turned = false;
    };
    static FreeChoice BestFit(const std::vector<Rect>& free, const Item& it, int32_t limit);
    // The remainders of r once a w x h piece is cut from its corner, with their stages.
    static void Remainders(const Rect& r, int32_t w, int32_t h, bool acrossFirst, Rect& first,
                           Rect& second, int32_t& highest);
    // The sheet's highest stage and its cutting length (stages -1 when no saw can cut it).
    std::pair<int32_t, int64_t> CutsOf(const Bin& bin) const;

private:
    std::vector<Item> items_;
    std::vector<SheetType> types_;
    int64_t totalPieces_ = 0;
    int64_t lowerBound_ = 0;
    int64_t areaBound_ = 0;
    CutRules rules_;
};

// A small generator of the search's own (xorshift*).
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL) {
        if (s_ == 0) s_ = 1;
    }
    uint64_t Next() {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return s_ * 2685821657736338717ULL;
    }
    // 0 <= value < n (n > 0).
    int32_t Below(int32_t n) {
        return static_cast<int32_t>((Next() >> 33) % static_cast<uint64_t>(n));
    }
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

private:
    uint64_t s_;
};

// Adapts Rng for std::shuffle.
struct ShuffleRng {
    using result_type = uint64_t;
    Rng& rng;
    static constexpr uint64_t min() { return 0; }
    static constexpr uint64_t max() { return ~uint64_t{0}; }
    uint64_t operator()() { return rng.Next(); }
};

// One-sheet packers. Every split is a through cut of the free rectangle it divides, so what
// they lay out is cuttable by construction.
class Packer {
public:
    explicit Packer(const Problem& problem)
        : problem_(problem), limit_(problem.Rules().maxStages) {}

    // The most stages of the sheets it packs (0: any); the rules' limit unless set.
    void SetStageLimit(int32_t limit) { limit_ = limit; }

    // Places the pieces in the given order, each in the free rectangle that fits it best;
    // with mustAll it gives up at the first piece that fits nowhere (returns -1), otherwise
    // it skips such pieces. Returns the number placed. `rule` picks the fit and split rules.
    int PackInOrder(const SheetType& type, const std::vector<int32_t>& order, int rule,
                    bool mustAll, Rng& rng, Bin& out);
    // Fills the sheet rectangle by rectangle, always the narrowest free rectangle first,
    // with the heaviest candidate that fits it. Returns the number placed.
    int FillRectangles(const SheetType& type, const std::vector<int32_t>& candidates,
                       const std::vector<double>& weight, int rule, Rng& rng, Bin& out);

    // Tries every way of placing the pieces one by one into the free rectangles (or leaving a
    // rectangle empty) until all lie on the sheet or `nodeLimit` tries are spent.
    bool SearchAll(const SheetType& type, const std::vector<int32_t>& items, int64_t nodeLimit,
                   Bin& out);

    // Cuts a w x h piece out of the corner of r and adds the remainders to `into`, keeping the
    // larger remainder as large as it can be.
    void SplitInto(const Rect& r, int32_t w, int32_t h, Rng& rng, std::vector<Rect>& into) {
        Split(r, w, h, 0, rng, into);
    }

private:
    void Split(const Rect& r, int32_t w, int32_t h, int split, Rng& rng, std::vector<Rect>& into);
    bool Dfs(int left, int64_t leftArea, int64_t freeArea);

    const Problem& problem_;
    int32_t limit_ = 0;
    std::vector<Rect> free_;
    std::vector<char> used_;
    std::vector<int32_t> dfsItems_;
    std::vector<char> dfsUsed_;
    std::vector<Place> dfsPlaces_;
    int64_t nodes_ = 0, nodeLimit_ = 0;
};

// The best result of all threads.
class Shared {
public:
    explicit Shared(const Problem& problem) : problem_(problem) {}
    // Keeps the offered result when it is better. Returns whether it was.
    bool Offer(const Solution& s);
    // A copy of the best, and how many times the best has changed.
    std::pair<Solution, int64_t> Snapshot() const;
    int64_t Version() const { return version_.load(std::memory_order_acquire); }
    bool Optimal() const { return optimal_.load(std::memory_order_acquire); }

private:
    const Problem& problem_;
    mutable std::mutex mutex_;
    Solution best_;
    bool has_ = false;
    std::atomic<int64_t> version_{0};
    std::atomic<bool> optimal_{false};
};

class BoardFiller;

class Search {
public:
    // Threads pass their number as the variant: they search with different settings.
    Search(const Problem& problem, Shared& shared, uint64_t seed, int variant = 0);
    ~Search();
    // Runs until maxSteps steps (0: no limit) or until keepGoing says no.
    void Run(int64_t maxSteps, const std::function<bool()>& keepGoing);
    // Repacks each sheet of a complete result where that needs fewer stages, or as many
    // with a shorter cutting length, keeping every piece on its sheet. Returns whether any
    // sheet changed.
    bool Polish(Solution& s);

private:
    void Restart();
    bool OpenSheetsForPool(Solution& s);
    bool Tighten(Solution& s);
    // Sheets that hold nothing are not used: they leave the result.
    void DropEmptySheets(Solution& s) const;
    // The pool's pieces need more area than the open sheets have left.
    bool Hopeless(const Solution& s) const;
    void Step(Solution& s);
    bool TryInsert(Solution& s, int32_t poolIndex);
    bool TryExchange(Solution& s, int32_t poolIndex);
    bool TryPairExchange(Solution& s, int32_t poolIndex);
    bool TryConcentrate(Solution& s);
    // Replaces the layouts of the given sheets; the pool gains and loses pieces to match.
    // Two different open sheets, drawn at random (there must be two).
    std::pair<size_t, size_t> TwoSheets(const Solution& s);
    void SortHeaviestFirst(std::vector<int32_t>& pieces) const;
    // Swaps each pair of neighbours one time in `share`: an order near the given one.
    void Jitter(std::vector<int32_t>& order, int32_t share);
    // The order of order_'s pieces for the attempt-th try to pack them: by area, by the
    // longer side, then near the order before.
    void OrderForAttempt(int attempt);
    void Commit(Solution& s, std::initializer_list<std::pair<size_t, Bin*>> changes);
    double WeightOf(const Bin& b) const;
    int32_t UsedOfType(const Solution& s, int32_t type) const;
    void ResetWeights();

    const Problem& problem_;
    Shared& shared_;
    Rng rng_;
    Packer packer_;
    Solution cur_, best_;
    double growth_;
    std::vector<double> weight_;
    std::vector<int32_t> order_, rest_;
    std::vector<char> mark_;
    Bin trial_, trial2_, keep_;
    // Fills a sheet as a knapsack of the pieces' weights.
    std::unique_ptr<BoardFiller> filler_;
};

}  // namespace trimora::best

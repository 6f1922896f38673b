/*
 * Turns sheet instances and part lists into sheet types and one item per piece, and serves a
 * search that places those items on sheets with through cuts. Problem holds the types (trimmed
 * size, stock numbers, cheapest board first), the items, lower bounds, fit and stage tests, the
 * order of results, and conversion to and from saw layouts. Packer fills one sheet by splitting
 * free rectangles. Shared keeps the best result behind a mutex. A Search repeatedly moves heavy
 * pool pieces onto sheets by insertion or repacking; each complete result is offered to Shared,
 * and then a weak sheet is closed so its pieces must be placed again.
 */
#include "optimiser/best_yield_search.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <numeric>
#include <optional>
#include <span>
#include <tuple>

#include "optimiser/best_yield_bound.h"
#include "optimiser/best_yield_fill.h"
#include "optimiser/guillotine.h"

namespace trimora::best {

namespace {

// Steps without a complete result before a search goes back to the best one and closes
// another sheet: a fixed part and a part per piece. Long searches pay with one sheet size;
// with several, trying other mixes of sizes pays sooner.
constexpr double kStallBase = 300;
// The stall limit is kStallBase plus this times the placeable pieces: 20 pieces give 300 + 500 *
// 20 = 10300 steps before a restart. With several sizes it is 300 + 50 * 20 = 1300.
constexpr double kStallPerPiece = 500;
constexpr double kStallPerPieceSizes = 50;
// The share of its area a waiting piece gains in weight at every step.
constexpr double kWeightGrowth = 0.01;
// Every second thread lets them grow faster: searches that differ find different layouts.
constexpr double kWeightGrowthOther = 0.05;
// Orders tried when a piece is to join a sheet's pieces.
constexpr int kInsertAttempts = 3;
// Sheets repacked for a piece in one step.
constexpr size_t kInsertSheets = 4;
// One step in so many repacks two sheets together instead of one.
constexpr int kPairShare = 3;
// Shares of the other moves: pulling two sheets' pieces onto one of them, so that the other
// has room for a large piece, and repacking one sheet.
constexpr int kConcentrateShare = 2;
// Step draws below 9: 0 and 1 call TryConcentrate, 2 to 4 call TryPairExchange, and 5 to 8 call
// TryExchange. So a failed insert leads to these moves 2, 3 and 4 times in 9.
constexpr int kMoveShares = 9;
// A repack that keeps the weight on the sheet is taken one time in so many.
constexpr int kEqualShare = 4;
// A second pool piece joins a repack one time in so many.
constexpr int kJoinShare = 2;
// The exhaustive packer: tried one time in so many where the orders failed, on sheets of at
// most so many pieces, for at most so many placements. Exact tilings need it.
constexpr int kExhaustiveShare = 16;
// A sheet whose pieces plus the new one come to more than this is never handed to the depth-first
// search.
constexpr size_t kExhaustiveMaxPieces = 10;
// The node budget is per call. Dfs counts every entry past the empty case and gives up once the
// count passes the budget.
constexpr int64_t kExhaustiveNodes = 400;
// The knapsack filler: one sheet opened for the pool in so many, one repack for a pool
// piece in so many.
constexpr int kFillerOpenShare = 4;
// One exchange in 8 makes a fourth attempt through the knapsack filler. The others make three.
constexpr int kFillerExchangeShare = 8;
// The last polish of a result: orders and packing rules tried per sheet and stage count.
constexpr int kPolishOrders = 4;
// Rules 0 to 7 cover both scoring modes (bit 0) and all four split choices ((rule >> 1) % 4) of
// PackInOrder.
constexpr int kPolishRules = 8;

}  // namespace

// ---- problem ------------------------------------------------------------------------------

Problem::Problem(const std::vector<SheetInstance>& sheets, const std::vector<PartInput>& parts,
                 const CutRules& rules)
    : rules_(rules) {
    // The key is the untrimmed board, the clamped trims and the offcut flag. Instances that agree
    // on all five merge into one type, whose numbers list collects every instance number. The
    // indices stored here are used only inside this loop, before the sort reorders types_.
    std::map<std::tuple<int32_t, int32_t, int32_t, int32_t, bool>, size_t> typeOf;
    for (const SheetInstance& s : sheets) {
        const int32_t trimX = std::max(s.trimX, 0), trimY = std::max(s.trimY, 0);
        // The sums are in 64 bits so twice a large trim cannot overflow. A 2800 x 2070 board with
        // trims of 10 gives 2780 x 2050, and a trim that eats the board leaves length or width at
        // or below zero, which skips the instance.
        const int64_t length = static_cast<int64_t>(s.length) - 2 * static_cast<int64_t>(trimX);
        const int64_t width = static_cast<int64_t>(s.width) - 2 * static_cast<int64_t>(trimY);
        if (length <= 0 || width <= 0) continue;
        auto [it, added] =
            typeOf.try_emplace({s.length, s.width, trimX, trimY, s.offcut}, types_.size());
        if (added) {
            SheetType t;
            t.length = static_cast<int32_t>(length);
            t.width = static_cast<int32_t>(width);
            t.area = length * width;
            // boardArea is the untrimmed size. It is what a result's area counts, and what decides
            // the order of the types.
            t.boardArea = static_cast<int64_t>(s.length) * s.width;
            t.trimX = trimX;
            t.trimY = trimY;
            t.offcut = s.offcut;
            types_.push_back(t);
        }
        // Each instance adds its number, so numbers.size() is the stock of that type. That stock
        // caps how many bins of the type the search opens.
        types_[it->second].numbers.push_back(s.number);
    }
    // Cheapest first: where the search opens a sheet it looks for the first that fits. Of
    // equal boards, the offcuts the shop holds come before new ones.
    std::stable_sort(types_.begin(), types_.end(), [](const SheetType& a, const SheetType& b) {
        if (a.boardArea != b.boardArea) return a.boardArea < b.boardArea;
        return a.offcut && !b.offcut;
    });

    for (const PartInput& p : parts) {
        // Every positive quantity counts here, even parts that are later skipped for bad size or
        // for fitting no sheet.
        if (p.quantity > 0) totalPieces_ += p.quantity;
        if (p.length <= 0 || p.width <= 0 || p.quantity <= 0) continue;
        Item item;
        item.w = p.length;
        item.h = p.width;
        // A grain value of 1 fixes the piece's orientation. Any other value lets it turn by 90
        // degrees.
        item.turn = p.grain != 1;
        item.row = p.row;
        item.area = static_cast<int64_t>(p.length) * p.width;
        bool fitsSome = false;
        // The item is pushed for a moment only so that Fits can look it up by index. It is popped
        // before the copies are added.
        items_.push_back(item);
        for (int32_t t = 0; t < static_cast<int32_t>(types_.size()) && !fitsSome; ++t)
            fitsSome = Fits(static_cast<int32_t>(items_.size() - 1), t);
        items_.pop_back();
        if (!fitsSome) continue;
        // Each copy becomes its own item with the same row, so a quantity of 5 gives five
        // identical items at consecutive indices.
        for (int32_t q = 0; q < p.quantity; ++q) items_.push_back(item);
    }

    // Pieces of one size and turn count together.
    std::map<std::tuple<int32_t, int32_t, bool>, int64_t> counts;
    // Pieces are counted by width, height and turn flag, which is the form the bound functions
    // take.
    for (const Item& it : items_) ++counts[{it.w, it.h, it.turn}];
    std::vector<BoundPiece> pieces;
    for (const auto& [size, count] : counts)
        pieces.push_back({std::get<0>(size), std::get<1>(size), std::get<2>(size), count});
    // With one type the bound is a sheet count, and the area bound is that count times the board
    // area. With several types only an area bound is set here.
    if (types_.size() == 1) {
        lowerBound_ = SheetCountBound(types_[0].length, types_[0].width, pieces);
        areaBound_ = lowerBound_ * types_[0].boardArea;
    } else if (!types_.empty() && !pieces.empty()) {
        std::vector<BoundSheet> sizes;
        for (const SheetType& t : types_) sizes.push_back({t.length, t.width, t.boardArea});
        areaBound_ = SheetCostBound(sizes, pieces);
    }
}

// Length runs along x and width along y. For a 3000 x 600 piece on a 2780 x 2050 sheet, 3000 >
// 2780 fails as it stands, and turned it gives 600 by 3000, where 3000 > 2050 also fails.
bool Problem::Fits(int32_t item, int32_t type) const {
    const Item& it = items_[static_cast<size_t>(item)];
    const SheetType& t = types_[static_cast<size_t>(type)];
    if (it.w <= t.length && it.h <= t.width) return true;
    return it.turn && it.h <= t.length && it.w <= t.width;
}

// The sort is descending on the longer side. std::sort is not stable, so pieces with equal long
// sides come out in no fixed order.
void Problem::SortLongestSideFirst(std::vector<int32_t>& pieces) const {
    std::sort(pieces.begin(), pieces.end(), [this](int32_t a, int32_t b) {
        const Item& x = items_[static_cast<size_t>(a)];
        const Item& y = items_[static_cast<size_t>(b)];
        return std::max(x.w, x.h) > std::max(y.w, y.h);
    });
}

void Problem::SortLargestFirst(std::vector<int32_t>& pieces) const {
    std::sort(pieces.begin(), pieces.end(), [this](int32_t a, int32_t b) {
        return items_[static_cast<size_t>(a)].area > items_[static_cast<size_t>(b)].area;
    });
}

// True when the piece is over half the sheet both ways in every orientation it may take, so no
// second such piece can share the sheet. On 2780 x 2050, a 1500 x 1100 piece is big as it lies
// (3000 > 2780 and 2200 > 2050), but turned 2200 <= 2780, so a turnable one is not alone.
bool Problem::Alone(int32_t item, int32_t type) const {
    const Item& it = items_[static_cast<size_t>(item)];
    const SheetType& t = types_[static_cast<size_t>(type)];
    const bool bigKept =
        2 * static_cast<int64_t>(it.w) > t.length && 2 * static_cast<int64_t>(it.h) > t.width;
    const bool bigTurned =
        2 * static_cast<int64_t>(it.h) > t.length && 2 * static_cast<int64_t>(it.w) > t.width;
    return bigKept && (!it.turn || bigTurned);
}

// Only a complete result can be optimal: it must match the sheet-count bound with one type, or the
// area bound otherwise.
bool Problem::Optimal(const Solution& s) const {
    if (!s.pool.empty()) return false;
    if (lowerBound_ > 0) return static_cast<int64_t>(s.bins.size()) <= lowerBound_;
    return areaBound_ > 0 && s.area <= areaBound_;
}

namespace {

// The largest free rectangle over all sheets. It is the last tie-break in Better, where a bigger
// reusable offcut wins.
int64_t LargestOffcut(const Solution& s) {
    int64_t largest = 0;
    for (const Bin& b : s.bins)
        for (const Rect& r : b.free)
            largest = std::max(largest, static_cast<int64_t>(r.x2 - r.x1) * (r.y2 - r.y1));
    return largest;
}

// Counts only boards whose type is not an offcut, so using stock offcuts instead of new boards can
// rank higher.
int64_t NewBoardArea(const Solution& s, const std::vector<SheetType>& types) {
    int64_t area = 0;
    for (const Bin& b : s.bins) {
        const SheetType& t = types[static_cast<size_t>(b.type)];
        if (!t.offcut) area += t.boardArea;
    }
    return area;
}

}  // namespace

// The whole usable rectangle at stage 1. Its line follows the first-cut rule, so the first cut may
// run only that way at stage 1; kLineAny leaves both ways open.
Rect Problem::Board(const SheetType& type) const {
    Rect r{0, 0, type.length, type.width};
    r.stage = 1;
    r.line = rules_.firstCut == FirstCut::kAlongLength    ? kLineY
             : rules_.firstCut == FirstCut::kAcrossLength ? kLineX
                                                          : kLineAny;
    return r;
}

// The piece goes at r's lower-left corner, and the two leftovers are returned with the stage of
// the cut that makes each. highest is the largest stage used, unclamped.
void Problem::Remainders(const Rect& r, int32_t w, int32_t h, bool acrossFirst, Rect& first,
                         Rect& second, int32_t& highest) {
    auto stageOf = [](int32_t stage, int8_t line, int8_t cut) {
        // A cut along the rect's own line, or the first cut of a rect open to any line, stays at
        // its stage. A cut the other way goes one stage deeper.
        return line == kLineAny || line == cut ? stage : stage + 1;
    };
    // A side the piece fills exactly needs no cut, and its remainder stays empty (zero size).
    const bool right = r.x2 - r.x1 > w, top = r.y2 - r.y1 > h;
    int32_t stage = r.stage;
    int8_t line = r.line;
    highest = 0;
    // The first cut runs through r; the second through the strip the piece lies in.
    auto cut = [&](int8_t way) {
        stage = stageOf(stage, line, way);
        line = way;
        highest = std::max(highest, stage);
        return Rect{0, 0, 0, 0, static_cast<int16_t>(std::min<int32_t>(stage, kLockedStage)), way};
    };
    first = second = Rect{};
    // Across first, the top strip spans r's full width and the right strip is only h high. Along
    // first, the right strip spans r's full height and the top strip is only w wide.
    if (acrossFirst) {
        if (top) {
            first = cut(kLineY);
            first.x1 = r.x1, first.y1 = r.y1 + h, first.x2 = r.x2, first.y2 = r.y2;
        }
        if (right) {
            second = cut(kLineX);
            second.x1 = r.x1 + w, second.y1 = r.y1, second.x2 = r.x2, second.y2 = r.y1 + h;
        }
    } else {
        if (right) {
            first = cut(kLineX);
            first.x1 = r.x1 + w, first.y1 = r.y1, first.x2 = r.x2, first.y2 = r.y2;
        }
        if (top) {
            second = cut(kLineY);
            second.x1 = r.x1, second.y1 = r.y1 + h, second.x2 = r.x1 + w, second.y2 = r.y2;
        }
    }
}

// A limit of zero or less means no stage limit.
bool Problem::Allowed(const Rect& r, int32_t w, int32_t h, bool acrossFirst, int32_t limit) {
    if (limit <= 0) return true;
    Rect first, second;
    int32_t highest = 0;
    Remainders(r, w, h, acrossFirst, first, second, highest);
    return highest <= limit;
}

// Builds saw records for the bin as sheet 1 in trimmed coordinates, and asks for a cut sequence
// under the rules. It returns {-1, 0} when there is none; otherwise it returns the deepest stage
// and the total cut length.
std::pair<int32_t, int64_t> Problem::CutsOf(const Bin& bin) const {
    const SheetType& t = types_[static_cast<size_t>(bin.type)];
    std::vector<PlacedPart> records;
    std::vector<Offcut> offs;
    for (const Place& pl : bin.places) {
        const Item& it = items_[static_cast<size_t>(pl.item)];
        const int32_t w = pl.rot ? it.h : it.w, h = pl.rot ? it.w : it.h;
        records.push_back({1, pl.x, pl.y, pl.x + w, pl.y + h, pl.rot ? 1 : 0, it.row});
    }
    for (const Rect& r : bin.free)
        if (r.x2 > r.x1 && r.y2 > r.y1) offs.push_back({1, r.x1, r.y1, r.x2, r.y2});
    const std::optional<std::vector<SawCut>> cuts =
        BuildCutSequence({t.length, t.width, records, offs}, 0, rules_);
    if (!cuts) return {-1, 0};
    int32_t stages = 0;
    for (const SawCut& c : *cuts) stages = std::max(stages, c.stage);
    return {stages, TotalCutLength(*cuts)};
}

// Best short-side fit: the lowest leftover on the tighter side wins, and the first candidate is
// kept on ties. In a 1000 x 500 free rectangle, a 400 x 480 piece leaves 600 and 20 and scores 20.
Problem::FreeChoice Problem::BestFit(const std::vector<Rect>& free, const Item& it, int32_t limit) {
    FreeChoice best;
    int32_t bestScore = 0;
    for (size_t f = 0; f < free.size(); ++f) {
        const Rect& r = free[f];
        const int32_t fw = r.x2 - r.x1, fh = r.y2 - r.y1;
        for (int o = 0; o < (it.turn ? 2 : 1); ++o) {
            const int32_t w = o ? it.h : it.w, h = o ? it.w : it.h;
            if (w > fw || h > fh || !CanPlace(r, w, h, limit)) continue;
            const int32_t score = std::min(fw - w, fh - h);
            if (best.index < 0 || score < bestScore) {
                best = {static_cast<int>(f), o != 0};
                bestScore = score;
            }
        }
    }
    return best;
}

// Fewer waiting pieces first, then less board area, then less new-board area, then fewer stages,
// then a shorter cutting length, then the larger largest offcut. Complete ties return false.
bool Problem::Better(const Solution& a, const Solution& b) const {
    if (a.pool.size() != b.pool.size()) return a.pool.size() < b.pool.size();
    if (a.area != b.area) return a.area < b.area;
    const int64_t newA = NewBoardArea(a, types_), newB = NewBoardArea(b, types_);
    if (newA != newB) return newA < newB;
    // The rest costs a cut sequence per sheet: only for results equal so far.
    int32_t stagesA = 0, stagesB = 0;
    int64_t lengthA = 0, lengthB = 0;
    for (const Bin& bin : a.bins) {
        const auto [stages, length] = CutsOf(bin);
        stagesA = std::max(stagesA, stages);
        lengthA += length;
    }
    for (const Bin& bin : b.bins) {
        const auto [stages, length] = CutsOf(bin);
        stagesB = std::max(stagesB, stages);
        lengthB += length;
    }
    if (stagesA != stagesB) return stagesA < stagesB;
    if (lengthA != lengthB) return lengthA < lengthB;
    return LargestOffcut(a) > LargestOffcut(b);
}

Solution Problem::FromLayout(const std::vector<PlacedPart>& parts,
                             const std::vector<Offcut>& offcuts) const {
    Solution s;
    // Sheet number -> type.
    std::map<int32_t, int32_t> typeOfNumber;
    for (size_t t = 0; t < types_.size(); ++t)
        for (int32_t n : types_[t].numbers) typeOfNumber[n] = static_cast<int32_t>(t);
    // Pieces of each row not yet matched to a record.
    std::map<int32_t, std::vector<int32_t>> free;
    // Filling from the last item down means back() hands out the lowest index of each row first.
    for (int32_t i = static_cast<int32_t>(items_.size()) - 1; i >= 0; --i)
        free[items_[static_cast<size_t>(i)].row].push_back(i);

    std::map<int32_t, size_t> binOfNumber;
    for (const PlacedPart& p : parts) {
        auto type = typeOfNumber.find(p.sheet);
        auto pieces = free.find(p.row);
        // Records for an unknown sheet number, or for a row whose items are all matched, are
        // skipped.
        if (type == typeOfNumber.end() || pieces == free.end() || pieces->second.empty()) continue;
        const int32_t item = pieces->second.back();
        pieces->second.pop_back();
        auto [it, added] = binOfNumber.try_emplace(p.sheet, s.bins.size());
        if (added) {
            s.bins.emplace_back();
            s.bins.back().type = type->second;
        }
        Bin& bin = s.bins[it->second];
        const SheetType& t = types_[static_cast<size_t>(type->second)];
        // Layout coordinates include the trim, and places are kept relative to the usable area.
        bin.places.push_back({item, p.x1 - t.trimX, p.y1 - t.trimY, p.rotated != 0});
        bin.filled += items_[static_cast<size_t>(item)].area;
    }
    for (const Offcut& o : offcuts) {
        auto it = binOfNumber.find(o.sheet);
        if (it == binOfNumber.end()) continue;
        Bin& bin = s.bins[it->second];
        const SheetType& t = types_[static_cast<size_t>(bin.type)];
        // How the layout's cuts made it is not known: with a stage limit nothing is cut in it.
        Rect r{o.x1 - t.trimX, o.y1 - t.trimY, o.x2 - t.trimX, o.y2 - t.trimY};
        // A locked stage stops Remainders-based placement from cutting into the rectangle under a
        // stage limit.
        if (rules_.maxStages > 0) r.stage = kLockedStage;
        bin.free.push_back(r);
    }
    for (auto& [row, pieces] : free)
        for (int32_t item : pieces) s.pool.push_back(item);

    // A sheet the saw cannot cut is packed anew or given up.
    Packer packer(*this);
    // A fixed seed makes the repack of a given layout come out the same each time.
    Rng rng(7);
    std::vector<Bin> kept;
    for (Bin& bin : s.bins) {
        std::vector<PlacedPart> records;
        std::vector<Offcut> offs;
        const SheetType& t = types_[static_cast<size_t>(bin.type)];
        for (const Place& pl : bin.places) {
            const Item& it = items_[static_cast<size_t>(pl.item)];
            const int32_t w = pl.rot ? it.h : it.w, h = pl.rot ? it.w : it.h;
            records.push_back({1, pl.x, pl.y, pl.x + w, pl.y + h, pl.rot ? 1 : 0, it.row});
        }
        for (const Rect& r : bin.free) offs.push_back({1, r.x1, r.y1, r.x2, r.y2});
        // Only a sheet that passes the cut rules (or plain guillotine cutting when nothing is
        // limited) is kept as given. Others are repacked from their pieces.
        if (rules_.Limited() ? MeetsCutRules({t.length, t.width, records, offs}, rules_)
                             : IsGuillotineCuttable({t.length, t.width, records, offs})) {
            kept.push_back(std::move(bin));
            continue;
        }
        std::vector<int32_t> order;
        for (const Place& pl : bin.places) order.push_back(pl.item);
        SortLargestFirst(order);
        Bin packed;
        packed.type = bin.type;
        bool done = false;
        // Twelve rules: bit 0 picks the score, and (rule >> 1) % 4 runs 0 to 3 and then 0 and 1
        // again. Split 3 is random, so the repeats can still differ.
        for (int rule = 0; rule < 12 && !done; ++rule)
            done = packer.PackInOrder(t, order, rule, true, rng, packed) >= 0;
        if (done) {
            kept.push_back(std::move(packed));
        } else {
            // When no rule fits all the pieces, the sheet is dropped and all its pieces wait in
            // the pool.
            for (int32_t item : order) s.pool.push_back(item);
        }
    }
    s.bins = std::move(kept);
    // The area counts only the sheets kept after repacking.
    for (const Bin& b : s.bins) s.area += types_[static_cast<size_t>(b.type)].boardArea;
    return s;
}

void Problem::ToLayout(const Solution& s, std::vector<PlacedPart>& parts,
                       std::vector<Offcut>& offcuts) const {
    parts.clear();
    offcuts.clear();
    // Within a size the fullest sheets take the first numbers, so the weakest sheet comes
    // last, where a shop expects the remainder.
    std::vector<std::pair<int32_t, size_t>> numbered;  // sheet number, bin
    for (size_t t = 0; t < types_.size(); ++t) {
        std::vector<size_t> bins;
        for (size_t b = 0; b < s.bins.size(); ++b)
            if (s.bins[b].type == static_cast<int32_t>(t) && !s.bins[b].places.empty())
                bins.push_back(b);
        // The fullest sheets come first. Equal fills keep bin order.
        std::stable_sort(bins.begin(), bins.end(),
                         [&s](size_t a, size_t b) { return s.bins[a].filled > s.bins[b].filled; });
        // A type hands out at most as many numbers as it has in stock, and only numbered bins are
        // written out.
        for (size_t k = 0; k < bins.size() && k < types_[t].numbers.size(); ++k)
            numbered.push_back({types_[t].numbers[k], bins[k]});
    }
    std::sort(numbered.begin(), numbered.end());
    for (const auto& [number, b] : numbered) {
        const Bin& bin = s.bins[b];
        const SheetType& t = types_[static_cast<size_t>(bin.type)];
        // Places are stored trimmed, so the trim is added back for the saw.
        const int32_t dx = t.trimX, dy = t.trimY;
        for (const Place& pl : bin.places) {
            const Item& it = items_[static_cast<size_t>(pl.item)];
            const int32_t w = pl.rot ? it.h : it.w, h = pl.rot ? it.w : it.h;
            parts.push_back({number, pl.x + dx, pl.y + dy, pl.x + dx + w, pl.y + dy + h,
                             pl.rot ? 1 : 0, it.row});
        }
        for (const Rect& r : bin.free)
            if (r.x2 > r.x1 && r.y2 > r.y1)
                offcuts.push_back({number, r.x1 + dx, r.y1 + dy, r.x2 + dx, r.y2 + dy});
    }
}

// ---- packers ------------------------------------------------------------------------------

void Packer::Split(const Rect& r, int32_t w, int32_t h, int split, Rng& rng,
                   std::vector<Rect>& into) {
    // rw and rh are the leftover width and height beside and above the piece, and either can be
    // zero.
    const int32_t rw = r.x2 - r.x1 - w, rh = r.y2 - r.y1 - h;
    // Across first: the strip above the piece runs the whole width of the rectangle. Along
    // first: the strip right of the piece runs its whole height.
    bool across;
    switch (split) {
        case 0: {
            // Keep the larger remainder as large as it can be.
            const int64_t a =
                std::max(static_cast<int64_t>(r.x2 - r.x1) * rh, static_cast<int64_t>(rw) * h);
            const int64_t b =
                std::max(static_cast<int64_t>(rw) * (r.y2 - r.y1), static_cast<int64_t>(w) * rh);
            across = a >= b;
            break;
        }
        case 1:
            // With rw = 600 and rh = 400 this gives along first, while case 2 gives across.
            across = rw <= rh;  // cut along the shorter leftover side
            break;
        case 2:
            across = rw > rh;
            break;
        default:
            across = rng.Below(2) == 0;
            break;
    }
    // Under a stage limit the other way round where the chosen one needs too many stages.
    if (!Problem::Allowed(r, w, h, across, limit_)) across = !across;
    Rect first, second;
    int32_t highest = 0;
    Problem::Remainders(r, w, h, across, first, second, highest);
    // A side filled exactly gives an empty remainder, which is not kept.
    if (first.x2 > first.x1 && first.y2 > first.y1) into.push_back(first);
    if (second.x2 > second.x1 && second.y2 > second.y1) into.push_back(second);
}

// Places pieces in the given order, each in the free rectangle that scores best. It returns -1 at
// the first piece that fits nowhere when mustAll holds; otherwise it skips such pieces and returns
// how many were placed.
int Packer::PackInOrder(const SheetType& type, const std::vector<int32_t>& order, int rule,
                        bool mustAll, Rng& rng, Bin& out) {
    out.places.clear();
    out.free.clear();
    out.filled = 0;
    free_.clear();
    free_.push_back(problem_.Board(type));
    const bool byArea = (rule & 1) != 0;
    const int split = (rule >> 1) % 4;
    const auto& items = problem_.Items();
    int placed = 0;
    for (int32_t index : order) {
        const Item& it = items[static_cast<size_t>(index)];
        int best = -1;
        bool bestRot = false;
        // By area, the score is the rectangle's waste and ties go to the short leftover. Otherwise
        // the score is the short leftover and ties go to the long leftover.
        int64_t bestScore = 0, bestTie = 0;
        for (size_t f = 0; f < free_.size(); ++f) {
            const Rect& r = free_[f];
            const int32_t fw = r.x2 - r.x1, fh = r.y2 - r.y1;
            for (int o = 0; o < (it.turn ? 2 : 1); ++o) {
                const int32_t w = o ? it.h : it.w, h = o ? it.w : it.h;
                if (w > fw || h > fh || !Problem::CanPlace(r, w, h, limit_)) continue;
                const int64_t shortSide = std::min(fw - w, fh - h);
                const int64_t longSide = std::max(fw - w, fh - h);
                const int64_t waste = static_cast<int64_t>(fw) * fh - it.area;
                const int64_t score = byArea ? waste : shortSide;
                const int64_t tie = byArea ? shortSide : longSide;
                if (best < 0 || score < bestScore || (score == bestScore && tie < bestTie)) {
                    best = static_cast<int>(f);
                    bestRot = o != 0;
                    bestScore = score;
                    bestTie = tie;
                }
            }
        }
        if (best < 0) {
            if (mustAll) return -1;
            continue;
        }
        // Swap-and-pop removes the rectangle in constant time, which reorders free_. The scan
        // above keeps the first best, so that order affects ties.
        const Rect r = free_[static_cast<size_t>(best)];
        free_[static_cast<size_t>(best)] = free_.back();
        free_.pop_back();
        const int32_t w = bestRot ? it.h : it.w, h = bestRot ? it.w : it.h;
        out.places.push_back({index, r.x1, r.y1, bestRot});
        out.filled += it.area;
        // On a -1 return, out keeps the places made so far and no free list. Callers test the
        // return before using out.
        Split(r, w, h, split, rng, free_);
        ++placed;
    }
    out.free = free_;
    return placed;
}

// Works rectangle first: it takes the narrowest free rectangle and puts in the best unused
// candidate, or leaves the rectangle as an offcut. It ends when no free rectangle is left, so
// every candidate is tried against every rectangle.
int Packer::FillRectangles(const SheetType& type, const std::vector<int32_t>& candidates,
                           const std::vector<double>& weight, int rule, Rng& rng, Bin& out) {
    out.places.clear();
    out.free.clear();
    out.filled = 0;
    free_.clear();
    free_.push_back(problem_.Board(type));
    used_.assign(candidates.size(), 0);
    const auto& items = problem_.Items();
    const int split = (rule >> 1) % 4;
    const bool widest = (rule & 1) != 0;
    int placed = 0;
    while (!free_.empty()) {
        // The most constrained rectangle: the one with the shortest side.
        size_t pick = 0;
        for (size_t f = 1; f < free_.size(); ++f) {
            const Rect& a = free_[f];
            const Rect& b = free_[pick];
            const int32_t sa = std::min(a.x2 - a.x1, a.y2 - a.y1);
            const int32_t sb = std::min(b.x2 - b.x1, b.y2 - b.y1);
            // Equal narrow sides go to the lowest y, then the lowest x, so the layout fills from
            // the bottom left.
            if (sa < sb || (sa == sb && (a.y1 < b.y1 || (a.y1 == b.y1 && a.x1 < b.x1)))) pick = f;
        }
        const Rect r = free_[pick];
        free_[pick] = free_.back();
        free_.pop_back();
        const int32_t fw = r.x2 - r.x1, fh = r.y2 - r.y1;
        int best = -1;
        bool bestRot = false;
        double bestScore = 0;
        int32_t bestFill = 0;
        for (size_t c = 0; c < candidates.size(); ++c) {
            if (used_[c]) continue;
            const Item& it = items[static_cast<size_t>(candidates[c])];
            for (int o = 0; o < (it.turn ? 2 : 1); ++o) {
                const int32_t w = o ? it.h : it.w, h = o ? it.w : it.h;
                if (w > fw || h > fh || !Problem::CanPlace(r, w, h, limit_)) continue;
                // How much of the rectangle's short side the piece spans.
                const int32_t fill = fw <= fh ? w : h;
                const double score = weight[static_cast<size_t>(candidates[c])];
                bool better;
                if (best < 0) {
                    better = true;
                } else if (widest) {
                    // Odd rules prefer the piece that spans most of the short side and use weight
                    // for ties. Even rules prefer weight and use span for ties.
                    better = fill > bestFill || (fill == bestFill && score > bestScore);
                } else {
                    better = score > bestScore || (score == bestScore && fill > bestFill);
                }
                if (better) {
                    best = static_cast<int>(c);
                    bestRot = o != 0;
                    bestScore = score;
                    bestFill = fill;
                }
            }
        }
        if (best < 0) {
            // A rectangle no candidate fits becomes an offcut and is not revisited.
            out.free.push_back(r);
            continue;
        }
        used_[static_cast<size_t>(best)] = 1;
        const int32_t index = candidates[static_cast<size_t>(best)];
        const Item& it = items[static_cast<size_t>(index)];
        const int32_t w = bestRot ? it.h : it.w, h = bestRot ? it.w : it.h;
        out.places.push_back({index, r.x1, r.y1, bestRot});
        out.filled += it.area;
        Split(r, w, h, split, rng, free_);
        ++placed;
    }
    return placed;
}

bool Packer::SearchAll(const SheetType& type, const std::vector<int32_t>& items, int64_t nodeLimit,
                       Bin& out) {
    dfsItems_ = items;
    dfsUsed_.assign(items.size(), 0);
    dfsPlaces_.clear();
    free_.clear();
    free_.push_back(problem_.Board(type));
    int64_t remaining = 0;
    for (int32_t i : items) remaining += problem_.Items()[static_cast<size_t>(i)].area;
    nodes_ = 0;
    nodeLimit_ = nodeLimit;
    // The free area starts at the usable sheet area and falls with each placed piece or each
    // rectangle left empty.
    if (!Dfs(static_cast<int>(items.size()), remaining, type.area)) return false;
    out.places = dfsPlaces_;
    out.free = free_;
    out.filled = 0;
    for (const Place& p : out.places)
        out.filled += problem_.Items()[static_cast<size_t>(p.item)].area;
    return true;
}

// Returns true once every piece is placed, with dfsPlaces_ holding the places and free_ holding
// the offcuts. It prunes when the pieces left need more area than is still free.
bool Packer::Dfs(int left, int64_t leftArea, int64_t freeArea) {
    if (left == 0) return true;
    if (++nodes_ > nodeLimit_ || leftArea > freeArea || free_.empty()) return false;
    const auto& items = problem_.Items();
    // The narrowest free rectangle: it takes the fewest pieces, so it branches least.
    size_t pick = 0;
    for (size_t f = 1; f < free_.size(); ++f) {
        const Rect& a = free_[f];
        const Rect& b = free_[pick];
        if (std::min(a.x2 - a.x1, a.y2 - a.y1) < std::min(b.x2 - b.x1, b.y2 - b.y1)) pick = f;
    }
    const Rect r = free_[pick];
    free_[pick] = free_.back();
    free_.pop_back();
    const int32_t fw = r.x2 - r.x1, fh = r.y2 - r.y1;
    const int64_t rArea = static_cast<int64_t>(fw) * fh;
    for (size_t c = 0; c < dfsItems_.size(); ++c) {
        if (dfsUsed_[c]) continue;
        const Item& it = items[static_cast<size_t>(dfsItems_[c])];
        // Pieces of the same size are interchangeable: try the first unused one only.
        bool seen = false;
        for (size_t d = 0; d < c && !seen; ++d) {
            const Item& o = items[static_cast<size_t>(dfsItems_[d])];
            seen = !dfsUsed_[d] && o.w == it.w && o.h == it.h && o.turn == it.turn;
        }
        if (seen) continue;
        // A square piece turned is the same piece, so it is tried once.
        for (int o = 0; o < (it.turn && it.w != it.h ? 2 : 1); ++o) {
            const int32_t w = o ? it.h : it.w, h = o ? it.w : it.h;
            if (w > fw || h > fh || !Problem::CanPlace(r, w, h, limit_)) continue;
            // When the piece fills one side exactly, only one remainder exists and both split
            // orders give the same result.
            const int splits = (w == fw || h == fh) ? 1 : 2;
            for (int sp = 0; sp < splits; ++sp) {
                const size_t base = free_.size();
                Rng unused(1);
                // Splits 1 and 2 choose by leftover sides and never draw from rng.
                Split(r, w, h, sp == 0 ? 1 : 2, unused, free_);
                dfsUsed_[c] = 1;
                dfsPlaces_.push_back({dfsItems_[c], r.x1, r.y1, o != 0});
                if (Dfs(left - 1, leftArea - it.area, freeArea - it.area)) return true;
                dfsPlaces_.pop_back();
                dfsUsed_[c] = 0;
                // Undoes the split and the place before the next choice is tried.
                free_.resize(base);
                if (nodes_ > nodeLimit_) {
                    // Puts r back at index pick, so the caller's free_ is as it was before the
                    // call.
                    free_.push_back(r);
                    std::swap(free_[pick], free_.back());
                    return false;
                }
            }
        }
    }
    // Or the rectangle stays empty.
    if (freeArea - rArea >= leftArea && Dfs(left, leftArea, freeArea - rArea)) {
        free_.push_back(r);  // it is an offcut of the result
        return true;
    }
    free_.push_back(r);
    std::swap(free_[pick], free_.back());
    return false;
}

// ---- shared best --------------------------------------------------------------------------

bool Shared::Offer(const Solution& s) {
    // Under the mutex a result replaces the best only if Better ranks it above it. The first offer
    // is always taken.
    std::lock_guard<std::mutex> lock(mutex_);
    if (has_ && !problem_.Better(s, best_)) return false;
    best_ = s;
    has_ = true;
    // The version grows by one per accepted result.
    version_.fetch_add(1, std::memory_order_acq_rel);
    if (problem_.Optimal(best_)) optimal_.store(true, std::memory_order_release);
    return true;
}

// Returns a copy of the best result with its version under the lock. Callers get no reference into
// shared state.
std::pair<Solution, int64_t> Shared::Snapshot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {best_, version_.load(std::memory_order_acquire)};
}

// ---- search -------------------------------------------------------------------------------

Search::Search(const Problem& problem, Shared& shared, uint64_t seed, int variant)
    : problem_(problem),
      shared_(shared),
      rng_(seed),
      packer_(problem),
      growth_(variant % 2 == 0 ? kWeightGrowth : kWeightGrowthOther),
      filler_(std::make_unique<BoardFiller>(problem)) {}

Search::~Search() = default;

// Every weight restarts at the piece's area. Step then grows weights of waiting pieces from there.
void Search::ResetWeights() {
    const auto& items = problem_.Items();
    weight_.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) weight_[i] = static_cast<double>(items[i].area);
}

int32_t Search::UsedOfType(const Solution& s, int32_t type) const {
    int32_t used = 0;
    for (const Bin& b : s.bins)
        if (b.type == type) ++used;
    return used;
}

double Search::WeightOf(const Bin& b) const {
    double w = 0;
    for (const Place& p : b.places) w += weight_[static_cast<size_t>(p.item)];
    return w;
}

// Opens sheets until the pool is empty, no type with stock left takes any waiting piece, or a
// sheet comes out empty. It returns whether any sheet was added.
bool Search::OpenSheetsForPool(Solution& s) {
    bool opened = false;
    const auto& items = problem_.Items();
    const auto& types = problem_.Types();
    while (!s.pool.empty()) {
        // The largest waiting piece decides the size: the cheapest sheet in stock that takes it.
        std::vector<int32_t> byArea = s.pool;
        problem_.SortLargestFirst(byArea);
        int32_t chosen = -1;
        for (int32_t item : byArea) {
            // Types are cheapest first, so the first fitting type with stock left is the cheapest
            // for the largest piece that has one. Pieces with no such type are passed over.
            for (int32_t t = 0; t < static_cast<int32_t>(types.size()) && chosen < 0; ++t)
                if (problem_.Fits(item, t) &&
                    UsedOfType(s, t) <
                        static_cast<int32_t>(types[static_cast<size_t>(t)].numbers.size()))
                    chosen = t;
            if (chosen >= 0) break;
        }
        if (chosen < 0) break;
        trial_.type = chosen;
        // One sheet in 4 is laid out by the knapsack filler, and the rest by FillRectangles from
        // the whole pool.
        if (rng_.Below(kFillerOpenShare) == 0)
            filler_->Fill(chosen, byArea, weight_, rng_, trial_);
        else
            packer_.FillRectangles(types[static_cast<size_t>(chosen)], byArea, weight_, 0, rng_,
                                   trial_);
        // A sheet with no piece would not shrink the pool, so the loop stops.
        if (trial_.places.empty()) break;
        s.bins.push_back(trial_);
        s.area += types[static_cast<size_t>(chosen)].boardArea;
        mark_.assign(items.size(), 0);
        for (const Place& p : trial_.places) mark_[static_cast<size_t>(p.item)] = 1;
        // Pieces now placed are marked and removed from the pool in one pass.
        std::erase_if(s.pool, [this](int32_t i) { return mark_[static_cast<size_t>(i)] != 0; });
        opened = true;
    }
    return opened;
}

// Closes one or two of the weaker sheets and puts their pieces in the pool, sometimes adding
// cheaper or equal empty sheets in their place. It returns false without a change when there are
// no sheets, or when every sheet would close with no replacement.
bool Search::Tighten(Solution& s) {
    DropEmptySheets(s);
    if (s.bins.empty()) return false;
    const auto& types = problem_.Types();
    // Weakest sheets first; the first is taken most often, the next ones now and then.
    std::vector<size_t> order(s.bins.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // A sheet holding a piece that needs a sheet to itself (more than half of it both ways)
    // can only close if that piece finds a sheet without such a piece: those come last.
    std::vector<double> key(s.bins.size());
    for (size_t b = 0; b < s.bins.size(); ++b) {
        const Bin& bin = s.bins[b];
        // The key is the fill ratio, plus 1 for a sheet with an Alone piece. A 0.9-full sheet
        // holding such a piece sorts at 1.9, after every sheet without one.
        key[b] = static_cast<double>(bin.filled) /
                 static_cast<double>(types[static_cast<size_t>(bin.type)].area);
        for (const Place& p : bin.places)
            if (problem_.Alone(p.item, bin.type)) {
                key[b] += 1;
                break;
            }
    }
    std::sort(order.begin(), order.end(), [&key](size_t a, size_t b) { return key[a] < key[b]; });
    const bool sizes = types.size() > 1;
    // With several sizes in stock, two sheets may give way to one of another size.
    const size_t victims = sizes && order.size() >= 2 && rng_.Below(3) == 0 ? 2 : 1;
    std::vector<size_t> chosen;
    std::vector<char> taken(order.size(), 0);
    while (chosen.size() < victims) {
        // Starts at the weakest untaken sheet and moves on with probability one half each time.
        // The weakest is chosen half the time, the next a quarter, and so on.
        size_t k = 0;
        while (taken[k]) ++k;
        for (;;) {
            size_t next = k + 1;
            while (next < order.size() && taken[next]) ++next;
            if (next >= order.size() || rng_.Below(2) != 0) break;
            k = next;
        }
        taken[k] = 1;
        chosen.push_back(order[k]);
    }
    int64_t removedArea = 0;
    bool removedNew = false;  // a new board closes: offcuts of as much area may replace it
    for (size_t v : chosen) {
        const SheetType& type = types[static_cast<size_t>(s.bins[v].type)];
        removedArea += type.boardArea;
        removedNew = removedNew || !type.offcut;
    }

    // Their place may go to other sizes in stock, on less material in all (or as much
    // material on fewer sheets, or on offcuts instead of new boards). Without a replacement
    // every closed sheet must be saved.
    std::vector<int32_t> used(types.size(), 0);
    for (const Bin& b : s.bins) ++used[static_cast<size_t>(b.type)];
    for (size_t v : chosen) --used[static_cast<size_t>(s.bins[v].type)];
    std::vector<int32_t> added;
    // True when every sheet would close. Then the pieces can only go somewhere if at least one new
    // sheet is added.
    const bool mustReplace = chosen.size() == s.bins.size();
    if (sizes && (mustReplace || rng_.Below(2) == 0)) {
        int64_t budget = removedArea;
        std::vector<int32_t> options;
        for (int round = 0; round < 4; ++round) {
            options.clear();
            for (int32_t t = 0; t < static_cast<int32_t>(types.size()); ++t) {
                const SheetType& type = types[static_cast<size_t>(t)];
                if (used[static_cast<size_t>(t)] >= static_cast<int32_t>(type.numbers.size()))
                    continue;
                // Each added type must cost less than the area still in the budget, or equal it
                // when that still means fewer sheets or an offcut replacing a new board. Closing a
                // 10 m² board and adding a 6 m² one leaves a budget of 4, so a further sheet must
                // be under 4.
                const bool cheaper = type.boardArea < budget;
                const bool fewer = type.boardArea == budget && added.size() + 1 < chosen.size();
                const bool stock = type.boardArea == budget && type.offcut && removedNew;
                if (cheaper || fewer || stock) options.push_back(t);
            }
            if (options.empty()) break;
            const int32_t t =
                options[static_cast<size_t>(rng_.Below(static_cast<int32_t>(options.size())))];
            added.push_back(t);
            ++used[static_cast<size_t>(t)];
            budget -= types[static_cast<size_t>(t)].boardArea;
            // After each addition the loop stops with probability one half, so one replacement is
            // most likely and four is the most.
            if (rng_.Below(2) == 0) break;
        }
    }
    // Nothing has changed yet, so returning false here leaves s as it was.
    if (mustReplace && added.empty()) return false;

    // Erasing from the highest index down keeps the lower indices in chosen valid.
    std::sort(chosen.begin(), chosen.end(), std::greater<size_t>());
    for (size_t v : chosen) {
        for (const Place& p : s.bins[v].places) s.pool.push_back(p.item);
        s.area -= types[static_cast<size_t>(s.bins[v].type)].boardArea;
        s.bins.erase(s.bins.begin() + static_cast<std::ptrdiff_t>(v));
    }
    for (int32_t t : added) {
        Bin empty;
        empty.type = t;
        // A new sheet starts empty with its whole board free. TryInsert can then place pool pieces
        // into it with BestFit.
        empty.free.push_back(problem_.Board(types[static_cast<size_t>(t)]));
        s.bins.push_back(empty);
        s.area += types[static_cast<size_t>(t)].boardArea;
    }
    return true;
}

// Runs from the back so erasing does not shift the indices still to visit, and takes each empty
// sheet's board area off the result.
void Search::DropEmptySheets(Solution& s) const {
    const auto& types = problem_.Types();
    for (size_t b = s.bins.size(); b-- > 0;) {
        if (!s.bins[b].places.empty()) continue;
        s.area -= types[static_cast<size_t>(s.bins[b].type)].boardArea;
        s.bins.erase(s.bins.begin() + static_cast<std::ptrdiff_t>(b));
    }
}

// Installs new packings for the listed bins and moves pieces between the pool and the sheets. Bit
// 1 marks a piece that was on a changed bin, and bit 2 marks one that is on a new packing.
void Search::Commit(Solution& s, std::initializer_list<std::pair<size_t, Bin*>> changes) {
    mark_.assign(problem_.Items().size(), 0);
    for (const auto& [b, packed] : changes) {
        for (const Place& p : s.bins[b].places) mark_[static_cast<size_t>(p.item)] |= 1;
        for (const Place& p : packed->places) mark_[static_cast<size_t>(p.item)] |= 2;
    }
    // Pool pieces now on a sheet leave the pool; pieces on none of the sheets any more enter it.
    std::erase_if(s.pool, [this](int32_t i) { return (mark_[static_cast<size_t>(i)] & 2) != 0; });
    for (const auto& [b, packed] : changes)
        for (const Place& p : s.bins[b].places)
            if (mark_[static_cast<size_t>(p.item)] == 1) s.pool.push_back(p.item);
    for (const auto& [b, packed] : changes) {
        Bin& bin = s.bins[b];
        // Swapping hands the old contents to the trial bins, which are scratch. The type is not
        // copied, so a trial must be for the same type as its bin.
        std::swap(bin.places, packed->places);
        std::swap(bin.free, packed->free);
        bin.filled = packed->filled;
    }
}

// Draws b from one fewer index and skips a, giving a uniformly random pair of distinct sheets. It
// needs at least two bins.
std::pair<size_t, size_t> Search::TwoSheets(const Solution& s) {
    const size_t a = static_cast<size_t>(rng_.Below(static_cast<int32_t>(s.bins.size())));
    size_t b = static_cast<size_t>(rng_.Below(static_cast<int32_t>(s.bins.size() - 1)));
    if (b >= a) ++b;
    return {a, b};
}

void Search::SortHeaviestFirst(std::vector<int32_t>& pieces) const {
    std::sort(pieces.begin(), pieces.end(), [this](int32_t a, int32_t b) {
        return weight_[static_cast<size_t>(a)] > weight_[static_cast<size_t>(b)];
    });
}

// Each neighbour pair swaps with probability 1/share. Swaps run left to right, so one piece can
// move forward several places.
void Search::Jitter(std::vector<int32_t>& order, int32_t share) {
    for (size_t i = 0; i + 1 < order.size(); ++i)
        if (rng_.Below(share) == 0) std::swap(order[i], order[i + 1]);
}

void Search::OrderForAttempt(int attempt) {
    if (attempt == 0) {
        problem_.SortLargestFirst(order_);
    } else if (attempt == 1) {
        problem_.SortLongestSideFirst(order_);
    } else {
        // A random swap of neighbours in the area order.
        Jitter(order_, 3);
    }
}

// Tries to place one pool piece without removing anything: first in an existing free rectangle,
// then by repacking a few sheets with the piece added. It returns true on the first success.
bool Search::TryInsert(Solution& s, int32_t poolIndex) {
    const int32_t item = s.pool[static_cast<size_t>(poolIndex)];
    const auto& items = problem_.Items();
    const auto& types = problem_.Types();
    const int64_t area = items[static_cast<size_t>(item)].area;
    const size_t count = s.bins.size();
    if (count == 0) return false;
    const size_t start = static_cast<size_t>(rng_.Below(static_cast<int32_t>(count)));
    // First without moving anything: an offcut of some sheet that takes the piece as it is.
    const Item& it = items[static_cast<size_t>(item)];
    for (size_t k = 0; k < count; ++k) {
        const size_t b = (start + k) % count;
        const Bin& bin = s.bins[b];
        // A sheet whose filled area plus the piece exceeds its usable area cannot take it,
        // whatever the layout.
        if (bin.filled + area > types[static_cast<size_t>(bin.type)].area) continue;
        const Problem::FreeChoice choice =
            Problem::BestFit(bin.free, it, problem_.Rules().maxStages);
        if (choice.index < 0) continue;
        const int best = choice.index;
        const bool bestRot = choice.turned;
        trial_.places = bin.places;
        trial_.free = bin.free;
        const Rect r = trial_.free[static_cast<size_t>(best)];
        trial_.free[static_cast<size_t>(best)] = trial_.free.back();
        trial_.free.pop_back();
        trial_.places.push_back({item, r.x1, r.y1, bestRot});
        trial_.filled = bin.filled + area;
        // The split uses the packer's stage limit and split choice, so the new remainders follow
        // the same cut rules as a repack.
        packer_.SplitInto(r, bestRot ? it.h : it.w, bestRot ? it.w : it.h, rng_, trial_.free);
        Commit(s, {{b, &trial_}});
        return true;
    }
    size_t repacks = 0;
    for (size_t k = 0; k < count && repacks < kInsertSheets; ++k) {
        const size_t b = (start + k) % count;
        Bin& bin = s.bins[b];
        const SheetType& type = types[static_cast<size_t>(bin.type)];
        if (bin.filled + area > type.area || !problem_.Fits(item, bin.type)) continue;
        ++repacks;
        order_.clear();
        for (const Place& p : bin.places) order_.push_back(p.item);
        order_.push_back(item);
        for (int attempt = 0; attempt < kInsertAttempts; ++attempt) {
            OrderForAttempt(attempt);
            // The first attempt is always area order with rule 0, so the default repack is tried
            // before random ones.
            const int rule = attempt == 0 ? 0 : rng_.Below(8);
            if (packer_.PackInOrder(type, order_, rule, true, rng_, trial_) >= 0) {
                Commit(s, {{b, &trial_}});
                return true;
            }
        }
        // The exhaustive search runs one time in 16 on small sheets, for exact tilings the greedy
        // orders miss.
        if (order_.size() <= kExhaustiveMaxPieces && rng_.Below(kExhaustiveShare) == 0 &&
            packer_.SearchAll(type, order_, kExhaustiveNodes, trial_)) {
            Commit(s, {{b, &trial_}});
            return true;
        }
    }
    return false;
}

// Repacks one random sheet with the pool piece, and maybe a second one, where pieces may also be
// dropped. The repack is kept when the weight on the sheet rises, or one time in 4 when it stays
// equal.
bool Search::TryExchange(Solution& s, int32_t poolIndex) {
    const int32_t item = s.pool[static_cast<size_t>(poolIndex)];
    const auto& types = problem_.Types();
    if (s.bins.empty()) return false;
    const size_t b = static_cast<size_t>(rng_.Below(static_cast<int32_t>(s.bins.size())));
    Bin& bin = s.bins[b];
    if (!problem_.Fits(item, bin.type)) return false;
    const SheetType& type = types[static_cast<size_t>(bin.type)];
    order_.clear();
    for (const Place& p : bin.places) order_.push_back(p.item);
    order_.push_back(item);
    // Now and then another pool piece joins.
    if (s.pool.size() > 1 && rng_.Below(kJoinShare) == 0) {
        const int32_t other =
            s.pool[static_cast<size_t>(rng_.Below(static_cast<int32_t>(s.pool.size())))];
        if (other != item && problem_.Fits(other, bin.type)) order_.push_back(other);
    }
    const double old = WeightOf(bin);
    double bestWeight = -1;
    const int attempts = rng_.Below(kFillerExchangeShare) == 0 ? 4 : 3;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // trial_ holds the best so far. Later attempts fill trial2_ and are swapped into trial_
        // when they weigh more.
        Bin& trial = attempt == 0 ? trial_ : trial2_;
        if (attempt < 2) {
            SortHeaviestFirst(order_);
            if (attempt == 1) Jitter(order_, 3);
            packer_.PackInOrder(type, order_, rng_.Below(8), false, rng_, trial);
        } else if (attempt == 2) {
            packer_.FillRectangles(type, order_, weight_, rng_.Below(8), rng_, trial);
        } else {
            filler_->Fill(bin.type, order_, weight_, rng_, trial);
        }
        const double w = WeightOf(trial);
        if (w > bestWeight) {
            bestWeight = w;
            if (attempt > 0) std::swap(trial_, trial2_);
        }
    }
    // The relative tolerances keep rounding in the weight sums from counting as a gain or a loss.
    if (bestWeight > old * (1 + 1e-12) ||
        (bestWeight >= old * (1 - 1e-12) && rng_.Below(kEqualShare) == 0)) {
        Commit(s, {{b, &trial_}});
        return true;
    }
    return false;
}

// Packs the pieces of two sheets plus the pool piece onto the first sheet, and the rest onto the
// second. The move is kept only if the total weight on the two sheets rises, and pieces left out
// go to the pool.
bool Search::TryPairExchange(Solution& s, int32_t poolIndex) {
    if (s.bins.size() < 2) return false;
    const int32_t item = s.pool[static_cast<size_t>(poolIndex)];
    const auto& types = problem_.Types();
    const auto [a, b] = TwoSheets(s);
    // The piece need fit only one of the two sheets.
    if (!problem_.Fits(item, s.bins[a].type) && !problem_.Fits(item, s.bins[b].type)) return false;
    order_.clear();
    for (const Place& p : s.bins[a].places) order_.push_back(p.item);
    for (const Place& p : s.bins[b].places) order_.push_back(p.item);
    order_.push_back(item);
    const double old = WeightOf(s.bins[a]) + WeightOf(s.bins[b]);
    SortHeaviestFirst(order_);
    Jitter(order_, 4);
    const SheetType& ta = types[static_cast<size_t>(s.bins[a].type)];
    const SheetType& tb = types[static_cast<size_t>(s.bins[b].type)];
    if (rng_.Below(2) == 0)
        packer_.FillRectangles(ta, order_, weight_, rng_.Below(8), rng_, trial_);
    else
        packer_.PackInOrder(ta, order_, rng_.Below(8), false, rng_, trial_);
    mark_.assign(problem_.Items().size(), 0);
    for (const Place& p : trial_.places) mark_[static_cast<size_t>(p.item)] = 1;
    // Pieces not on the first sheet are offered to the second. Those it cannot take return to the
    // pool through Commit.
    std::vector<int32_t> rest;
    for (int32_t i : order_)
        if (!mark_[static_cast<size_t>(i)]) rest.push_back(i);
    if (rng_.Below(2) == 0)
        packer_.FillRectangles(tb, rest, weight_, rng_.Below(8), rng_, trial2_);
    else
        packer_.PackInOrder(tb, rest, rng_.Below(8), false, rng_, trial2_);
    const double now = WeightOf(trial_) + WeightOf(trial2_);
    if (now > old * (1 + 1e-12)) {
        Commit(s, {{a, &trial_}, {b, &trial2_}});
        return true;
    }
    return false;
}

// Pulls the pieces of two sheets onto the first so that it holds more area than the fuller of the
// two did. The second sheet must then take every remaining piece, or nothing changes.
bool Search::TryConcentrate(Solution& s) {
    if (s.bins.size() < 2) return false;
    const auto& types = problem_.Types();
    const auto [a, b] = TwoSheets(s);
    order_.clear();
    for (const Place& p : s.bins[a].places) order_.push_back(p.item);
    for (const Place& p : s.bins[b].places) order_.push_back(p.item);
    const int64_t before = std::max(s.bins[a].filled, s.bins[b].filled);
    const SheetType& ta = types[static_cast<size_t>(s.bins[a].type)];
    const SheetType& tb = types[static_cast<size_t>(s.bins[b].type)];
    const auto& items = problem_.Items();
    problem_.SortLargestFirst(order_);
    Jitter(order_, 3);
    if (rng_.Below(2) == 0)
        packer_.FillRectangles(ta, order_, weight_, rng_.Below(8), rng_, trial_);
    else
        packer_.PackInOrder(ta, order_, rng_.Below(8), false, rng_, trial_);
    // Without a gain in filled area there is nothing to concentrate, and the second packing is not
    // tried.
    if (trial_.filled <= before) return false;
    mark_.assign(items.size(), 0);
    for (const Place& p : trial_.places) mark_[static_cast<size_t>(p.item)] = 1;
    std::vector<int32_t>& rest = rest_;
    rest.clear();
    for (int32_t i : order_)
        if (!mark_[static_cast<size_t>(i)]) rest.push_back(i);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (packer_.PackInOrder(tb, rest, attempt == 0 ? 0 : rng_.Below(8), true, rng_, trial2_) >=
            0) {
            Commit(s, {{a, &trial_}, {b, &trial2_}});
            return true;
        }
        // The first attempt keeps the jittered area order of the rest. The second attempt packs a
        // random order.
        std::shuffle(rest.begin(), rest.end(), ShuffleRng{rng_});
    }
    return false;
}

// Repacks each sheet of two or more pieces under tighter stage limits, keeping a layout that needs
// fewer stages, or as many stages and less cutting length. The set of pieces on each sheet is
// unchanged.
bool Search::Polish(Solution& s) {
    const auto& types = problem_.Types();
    const int32_t ruleLimit = problem_.Rules().maxStages;
    bool changed = false;
    for (Bin& bin : s.bins) {
        if (bin.places.size() < 2) continue;
        auto [stages, length] = problem_.CutsOf(bin);
        if (stages < 0) continue;
        const SheetType& type = types[static_cast<size_t>(bin.type)];
        order_.clear();
        for (const Place& p : bin.places) order_.push_back(p.item);
        bool improved = false;
        // The fewest stages first; at the sheet's own count only a shorter cutting length.
        for (int32_t limit = 2; limit <= stages && !improved; ++limit) {
            if (ruleLimit > 0 && limit > ruleLimit) break;
            packer_.SetStageLimit(limit);
            for (int attempt = 0; attempt < kPolishOrders && !improved; ++attempt) {
                OrderForAttempt(attempt);
                for (int rule = 0; rule < kPolishRules && !improved; ++rule) {
                    if (packer_.PackInOrder(type, order_, rule, true, rng_, trial_) < 0) continue;
                    // CutsOf reads the bin's type, which PackInOrder does not set.
                    trial_.type = bin.type;
                    const auto [trialStages, trialLength] = problem_.CutsOf(trial_);
                    if (trialStages < 0 ||
                        !(trialStages < stages || (trialStages == stages && trialLength < length)))
                        continue;
                    std::swap(bin.places, trial_.places);
                    std::swap(bin.free, trial_.free);
                    improved = true;
                }
            }
        }
        // Restores the rule's limit, so later packing follows the configured stages.
        packer_.SetStageLimit(ruleLimit);
        changed = changed || improved;
    }
    return changed;
}

// Needs a non-empty pool, since it draws pool indices below its size.
void Search::Step(Solution& s) {
    // The heavier of two random pool pieces.
    const int32_t n = static_cast<int32_t>(s.pool.size());
    // Of two random pool pieces the heavier one is tried. Pieces that waited longest are favoured,
    // without always picking the same one.
    int32_t pick = rng_.Below(n);
    const int32_t other = rng_.Below(n);
    if (weight_[static_cast<size_t>(s.pool[static_cast<size_t>(other)])] >
        weight_[static_cast<size_t>(s.pool[static_cast<size_t>(pick)])])
        pick = other;
    if (!TryInsert(s, pick)) {
        const int32_t move = rng_.Below(kMoveShares);
        if (move < kConcentrateShare)
            TryConcentrate(s);
        else if (move < kConcentrateShare + kPairShare)
            TryPairExchange(s, pick);
        else
            TryExchange(s, pick);
    }
    // Pieces that wait grow heavier.
    const auto& items = problem_.Items();
    // Each waiting piece gains growth_ times its area. At 0.01, a piece of area 1000 gains 10 per
    // step it stays in the pool.
    for (int32_t i : s.pool)
        weight_[static_cast<size_t>(i)] +=
            growth_ * static_cast<double>(items[static_cast<size_t>(i)].area);
}

// Takes the shared best if it ranks above this search's best, and resumes from it with fresh
// weights. An incomplete start gets new sheets for its pool; a complete one has a sheet closed at
// once.
void Search::Restart() {
    auto [global, version] = shared_.Snapshot();
    (void)version;
    if (problem_.Better(global, best_)) best_ = std::move(global);
    cur_ = best_;
    ResetWeights();
    if (!cur_.pool.empty()) {
        // Opening sheets may complete the result, and a better one is offered right away.
        if (OpenSheetsForPool(cur_) && problem_.Better(cur_, best_)) {
            best_ = cur_;
            shared_.Offer(best_);
        }
    }
    if (cur_.pool.empty()) {
        DropEmptySheets(cur_);
        Tighten(cur_);
    }
}

// True when the waiting pieces need more area than all open sheets have left unfilled. No repack
// of these sheets can then place them all.
bool Search::Hopeless(const Solution& s) const {
    const auto& items = problem_.Items();
    const auto& types = problem_.Types();
    int64_t waiting = 0, room = 0;
    for (int32_t i : s.pool) waiting += items[static_cast<size_t>(i)].area;
    for (const Bin& b : s.bins) room += types[static_cast<size_t>(b.type)].area - b.filled;
    return waiting > room;
}

// Runs steps until maxSteps (0 or less: no limit), until keepGoing says no, until an optimal
// result is known, or until no sheet can be closed.
void Search::Run(int64_t maxSteps, const std::function<bool()>& keepGoing) {
    best_ = shared_.Snapshot().first;
    ResetWeights();
    Restart();
    const double perPiece = problem_.Types().size() > 1 ? kStallPerPieceSizes : kStallPerPiece;
    const int64_t stallLimit = static_cast<int64_t>(
        kStallBase + perPiece * static_cast<double>(problem_.PlaceableCount()));
    // A try that cannot succeed (the waiting pieces need more room than the open sheets have
    // left) is given up at the next step.
    auto startStall = [&]() { return best_.pool.empty() && Hopeless(cur_) ? stallLimit : 0; };
    int64_t steps = 0, stall = startStall();
    // keepGoing is asked only every 32 steps, and also at step 0.
    while ((maxSteps <= 0 || steps < maxSteps) && ((steps & 31) != 0 || keepGoing())) {
        ++steps;
        if (cur_.pool.empty()) {
            DropEmptySheets(cur_);
            if (problem_.Better(cur_, best_)) {
                best_ = cur_;
                shared_.Offer(best_);
            }
            if (shared_.Optimal() || problem_.Optimal(best_)) break;
            // With no sheet left to close, the search cannot go on.
            if (!Tighten(cur_)) break;
            ResetWeights();
            stall = startStall();
            continue;
        }
        Step(cur_);
        ++stall;
        // Here only a result with fewer waiting pieces is offered. Complete results are offered at
        // the top of the loop.
        if (cur_.pool.size() < best_.pool.size() && problem_.Better(cur_, best_)) {
            best_ = cur_;
            DropEmptySheets(best_);
            shared_.Offer(best_);
        }
        if (stall > stallLimit) {
            Restart();
            stall = startStall();
        }
    }
}

}  // namespace trimora::best

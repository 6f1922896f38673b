#include "optimiser/best_yield_fill.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <tuple>

namespace trimora::best {

namespace {

// The knapsack over a strip's length works in steps of a common divisor of the extents;
// beyond this many steps it rounds the pieces up and the strip down, which only wastes.
constexpr int32_t kMostSteps = 1024;
// The strip heights tried for each strip, at most: those of the most valuable sizes.
constexpr size_t kMostHeights = 40;
// Of those, the knapsack proper runs for at most so many.
constexpr size_t kExactHeights = 6;
// Where the knapsack of a strip would take more than kCoreWork steps, it runs over at least
// kCoreUnits of the densest columns, and beyond that over as many as cover the strip
// kCoreSpan times over.
constexpr int64_t kCoreWork = 1 << 16;
constexpr size_t kCoreUnits = 24;
constexpr int64_t kCoreSpan = 4;
// The knapsack of a column's height works in at most so many steps.
constexpr int32_t kMostColumnSteps = 512;
// Value correction: how far a value moves towards its new target in one round, and how
// much noise keeps rounds from repeating themselves.
constexpr double kCorrection = 0.3;
constexpr double kNoise = 0.1;

// Extent along x and y of a piece as it lies.
inline int32_t ExtentX(int32_t w, int32_t h, bool rot) {
    return rot ? h : w;
}
inline int32_t ExtentY(int32_t w, int32_t h, bool rot) {
    return rot ? w : h;
}

// The steps of a knapsack over `length`: a common divisor of it and the extents (`divisor`),
// or where that makes more than `most` steps, the length / `most` rounded up; the extents are
// then rounded up and the length down, which only wastes.
struct Steps {
    int32_t step = 1, cap = 0;
    bool rounded = false;
    int32_t Of(int32_t extent) const {
        return rounded ? (extent + step - 1) / step : extent / step;
    }
};

Steps StepsOver(int32_t length, int32_t divisor, int32_t most) {
    Steps s;
    s.step = divisor;
    if (length / divisor > most) {
        s.step = (length + most - 1) / most;
        s.rounded = true;
    }
    s.cap = length / s.step;
    return s;
}

template <typename Layers>
bool SameLayers(const Layers& a, const Layers& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.kind == y.kind && x.rot == y.rot && x.count == y.count;
    });
}

}  // namespace

BoardFiller::BoardFiller(const Problem& problem) : problem_(problem), packer_(problem) {}

double BoardFiller::Fill(int32_t type, const std::vector<int32_t>& pieces,
                         const std::vector<double>& value, Rng& rng, Bin& out) {
    const auto& items = problem_.Items();
    kinds_.clear();
    std::map<std::tuple<int32_t, int32_t, bool>, size_t> kindOf;
    for (int32_t i : pieces) {
        if (!problem_.Fits(i, type)) continue;
        const Item& it = items[static_cast<size_t>(i)];
        auto [at, added] = kindOf.try_emplace({it.w, it.h, it.turn}, kinds_.size());
        if (added) {
            Kind k;
            k.w = it.w;
            k.h = it.h;
            k.turn = it.turn;
            kinds_.push_back(k);
        }
        kinds_[at->second].items.push_back(i);
    }
    for (Kind& k : kinds_) {
        std::stable_sort(k.items.begin(), k.items.end(), [&value](int32_t a, int32_t b) {
            return value[static_cast<size_t>(a)] > value[static_cast<size_t>(b)];
        });
        double sum = 0;
        for (int32_t i : k.items) sum += value[static_cast<size_t>(i)];
        k.value = sum / static_cast<double>(k.items.size());
    }
    const SheetType& sheet = problem_.Types()[static_cast<size_t>(type)];
    const int8_t line = problem_.Board(sheet).line;
    double best = -1;
    Bin trial;
    for (int frame = 0; frame < 2; ++frame) {
        const bool alongX = frame == 0;
        // Strips along x are parted by lines y = c: the first cuts run along the length.
        if ((alongX && line == kLineX) || (!alongX && line == kLineY)) continue;
        trial.type = type;
        const double v = FillFrame(sheet, alongX, rng, trial);
        if (v > best) {
            best = v;
            std::swap(out, trial);
        }
    }
    out.type = type;
    return std::max(best, 0.0);
}

double BoardFiller::StripBound(int32_t height, bool alongX, int32_t along) const {
    const int32_t limit = problem_.Rules().maxStages;
    std::vector<std::pair<double, double>> dense;  // value per length, length available
    for (const Kind& kind : kinds_) {
        if (kind.left <= 0) continue;
        double bestDensity = -1, length = 0;
        for (int o = 0; o < (kind.turn && kind.w != kind.h ? 2 : 1); ++o) {
            const int32_t ex = ExtentX(kind.w, kind.h, o != 0),
                          ey = ExtentY(kind.w, kind.h, o != 0);
            const int32_t ea = alongX ? ex : ey, eb = alongX ? ey : ex;
            if (ea > along || eb > height || (limit == 2 && eb != height)) continue;
            const int32_t count = limit == 2 ? 1 : std::min(height / eb, kind.left);
            const double density = kind.value * count / ea;
            if (density > bestDensity) {
                bestDensity = density;
                length = static_cast<double>(ea) * ((kind.left + count - 1) / count);
            }
        }
        if (bestDensity > 0) dense.push_back({bestDensity, length});
    }
    // The densest first; the strip is usually full after a few, so a heap beats a sort.
    auto lighter = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::make_heap(dense.begin(), dense.end(), lighter);
    double room = along, value = 0;
    while (!dense.empty() && room > 0) {
        std::pop_heap(dense.begin(), dense.end(), lighter);
        const auto [density, length] = dense.back();
        dense.pop_back();
        const double take = std::min(room, length);
        value += take * density;
        room -= take;
    }
    return value;
}

void BoardFiller::Settle(Strip& strip, bool alongX) {
    // Columns chosen apart may ask for the same pieces: each copy takes what is left, the
    // copies that find nothing are dropped, and the strip is worth what it then holds.
    settled_.clear();
    strip.value = 0;
    for (Kind& k : kinds_) k.spare = k.left;
    for (const Column& col : strip.columns) {
        for (int32_t copy = 0; copy < col.columns; ++copy) {
            Column one{0, 1, {}};
            for (const Layer& layer : col.layers) {
                Kind& k = kinds_[static_cast<size_t>(layer.kind)];
                const int32_t n = std::min(layer.count, k.spare);
                if (n <= 0) continue;
                k.spare -= n;
                one.layers.push_back({layer.kind, layer.rot, n});
                one.width = std::max(one.width, alongX ? ExtentX(k.w, k.h, layer.rot)
                                                       : ExtentY(k.w, k.h, layer.rot));
                strip.value += k.value * n;
            }
            if (one.layers.empty()) break;
            if (!settled_.empty() && settled_.back().width == one.width &&
                SameLayers(settled_.back().layers, one.layers))
                ++settled_.back().columns;
            else
                settled_.push_back(std::move(one));
        }
    }
    std::swap(strip.columns, settled_);
}

void BoardFiller::MixedColumns(int32_t height, bool alongX, int32_t along) {
    mixed_.clear();
    mixedValue_.clear();
    const int32_t limit = problem_.Rules().maxStages;
    if (limit == 2) return;
    // A fourth stage trims a piece narrower than its column; with three, a column stacks only
    // pieces of its own width.
    const bool trim = limit == 0 || limit >= 4;
    groups_.clear();
    for (size_t k = 0; k < kinds_.size(); ++k) {
        const Kind& kind = kinds_[k];
        if (kind.left <= 0) continue;
        for (int o = 0; o < (kind.turn && kind.w != kind.h ? 2 : 1); ++o) {
            const int32_t ex = ExtentX(kind.w, kind.h, o != 0),
                          ey = ExtentY(kind.w, kind.h, o != 0);
            const int32_t ea = alongX ? ex : ey, eb = alongX ? ey : ex;
            if (ea > along || eb > height) continue;
            for (int32_t n = std::min(kind.left, height / eb), m = 1; n > 0; m *= 2) {
                const int32_t take = std::min(m, n);
                groups_.push_back(
                    {static_cast<int32_t>(k), take, ea, eb, o != 0, kind.value * take});
                n -= take;
            }
        }
    }
    if (groups_.size() < 2) return;
    std::stable_sort(groups_.begin(), groups_.end(),
                     [](const Group& a, const Group& b) { return a.along < b.along; });
    int32_t divisor = height;
    for (const Group& g : groups_) divisor = std::gcd(divisor, g.across);
    const Steps steps = StepsOver(height, divisor, kMostColumnSteps);
    const int32_t cap = steps.cap;
    const size_t row = static_cast<size_t>(cap) + 1;
    auto size = [&](const Group& g) { return static_cast<int64_t>(steps.Of(g.across)) * g.count; };
    stack_.assign(row, 0.0);
    stackTake_.resize(std::max(stackTake_.size(), groups_.size() * row));
    double last = 0;
    for (size_t g = 0; g < groups_.size();) {
        const int32_t width = groups_[g].along;
        size_t first = 0;
        if (!trim) {
            std::fill(stack_.begin(), stack_.end(), 0.0);
            first = g;
            last = 0;
        }
        size_t end = g;
        while (end < groups_.size() && groups_[end].along == width) ++end;
        for (; g < end; ++g) {
            const int64_t e = size(groups_[g]);
            uint8_t* take = &stackTake_[g * row];
            const double v = groups_[g].value;
            for (int64_t c = cap; c >= 0; --c) {
                const bool taken = c >= e && stack_[static_cast<size_t>(c - e)] + v >
                                                 stack_[static_cast<size_t>(c)];
                if (taken) stack_[static_cast<size_t>(c)] = stack_[static_cast<size_t>(c - e)] + v;
                take[c] = taken ? 1 : 0;
            }
        }
        const double v = stack_[static_cast<size_t>(cap)];
        if (v <= last * (1 + 1e-12)) continue;
        last = v;
        Column col{0, 0, {}};
        int64_t c = cap;
        for (size_t q = end; q-- > first;) {
            const Group& grp = groups_[q];
            if (!stackTake_[q * row + static_cast<size_t>(c)]) continue;
            c -= size(grp);
            auto same = std::find_if(col.layers.begin(), col.layers.end(), [&](const Layer& l) {
                return l.kind == grp.kind && l.rot == grp.rot;
            });
            if (same != col.layers.end())
                same->count += grp.count;
            else
                col.layers.push_back({grp.kind, grp.rot, grp.count});
            col.width = std::max(col.width, grp.along);
        }
        // A column of one kind is among the columns of BestStrip already.
        if (col.layers.size() < 2) continue;
        // Copies of the column the pieces left allow (a kind may lie there both ways).
        int32_t copies = along / col.width;
        double worth = 0;
        for (const Layer& l : col.layers) {
            int32_t used = 0;
            for (const Layer& o : col.layers)
                if (o.kind == l.kind) used += o.count;
            copies = std::min(copies, kinds_[static_cast<size_t>(l.kind)].left / used);
            worth += kinds_[static_cast<size_t>(l.kind)].value * l.count;
        }
        if (copies <= 0) continue;
        col.columns = copies;
        mixed_.push_back(std::move(col));
        mixedValue_.push_back(worth);
    }
}

BoardFiller::Strip BoardFiller::BestStrip(int32_t height, bool alongX, int32_t along) {
    const int32_t limit = problem_.Rules().maxStages;
    struct Unit {
        int32_t kind;  // -1: the mixed column `count` of mixed_
        bool rot;
        int32_t count, columns, extent;
        double value;
    };
    std::vector<Unit> units;
    for (size_t k = 0; k < kinds_.size(); ++k) {
        const Kind& kind = kinds_[k];
        if (kind.left <= 0) continue;
        int bestO = -1;
        double bestDensity = 0;
        int32_t bestCount = 0, bestExtent = 0;
        for (int o = 0; o < (kind.turn && kind.w != kind.h ? 2 : 1); ++o) {
            const int32_t ex = ExtentX(kind.w, kind.h, o != 0),
                          ey = ExtentY(kind.w, kind.h, o != 0);
            const int32_t ea = alongX ? ex : ey, eb = alongX ? ey : ex;
            if (ea > along || eb > height) continue;
            // Two stages leave no cut to stack pieces or to trim them to the strip.
            if (limit == 2 && eb != height) continue;
            const int32_t count = limit == 2 ? 1 : std::min(height / eb, kind.left);
            const double density = kind.value * count / ea;
            if (bestO < 0 || density > bestDensity) {
                bestO = o;
                bestDensity = density;
                bestCount = count;
                bestExtent = ea;
            }
        }
        if (bestO < 0) continue;
        int32_t full = kind.left / bestCount;
        const int32_t rest = kind.left % bestCount;
        full = std::min(full, along / bestExtent);
        for (int32_t m = 1; full > 0; m *= 2) {
            const int32_t take = std::min(m, full);
            units.push_back({static_cast<int32_t>(k), bestO != 0, bestCount, take, bestExtent,
                             kind.value * bestCount * take});
            full -= take;
        }
        if (rest > 0)
            units.push_back(
                {static_cast<int32_t>(k), bestO != 0, rest, 1, bestExtent, kind.value * rest});
    }
    MixedColumns(height, alongX, along);
    for (size_t m = 0; m < mixed_.size(); ++m) {
        const Column& col = mixed_[m];
        for (int32_t full = std::min(col.columns, along / col.width), n = 1; full > 0; n *= 2) {
            const int32_t take = std::min(n, full);
            units.push_back(
                {-1, false, static_cast<int32_t>(m), take, col.width, mixedValue_[m] * take});
            full -= take;
        }
    }
    auto ColumnOf = [this](const Unit& u) {
        if (u.kind < 0) {
            Column col = mixed_[static_cast<size_t>(u.count)];
            col.columns = u.columns;
            return col;
        }
        return Column{u.extent, u.columns, {{u.kind, u.rot, u.count}}};
    };
    Strip strip;
    strip.height = height;
    if (units.empty()) return strip;
    // With many sizes left on a long strip, the densest columns that cover the strip a few times
    // over are the ones a best strip is made of: the knapsack runs over those only.
    if (units.size() > kCoreUnits &&
        static_cast<int64_t>(units.size()) * std::min(along, kMostSteps) > kCoreWork) {
        std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) {
            return a.value * b.extent * b.columns > b.value * a.extent * a.columns;
        });
        int64_t span = 0;
        size_t keep = 0;
        for (; keep < units.size() && (keep < kCoreUnits || span < kCoreSpan * int64_t{along});
             ++keep)
            span += static_cast<int64_t>(units[keep].extent) * units[keep].columns;
        units.resize(keep);
    }
    // Steps of the knapsack.
    int32_t divisor = along;
    for (const Unit& u : units) divisor = std::gcd(divisor, u.extent);
    const Steps steps = StepsOver(along, divisor, kMostSteps);
    const int32_t cap = steps.cap;
    auto width = [&](const Unit& u) {
        return static_cast<int64_t>(steps.Of(u.extent)) * u.columns;
    };
    // When every column fits, the strip takes them all.
    int64_t sum = 0;
    for (const Unit& u : units) sum += width(u);
    if (sum <= cap) {
        for (size_t u = units.size(); u-- > 0;)
            if (units[u].value > 0) strip.columns.push_back(ColumnOf(units[u]));
        Settle(strip, alongX);
        return strip;
    }
    best_.assign(static_cast<size_t>(cap) + 1, 0.0);
    // Every entry a reconstruction reads is written below: no need to clear them.
    take_.resize(std::max(take_.size(), units.size() * (static_cast<size_t>(cap) + 1)));
    // Up to `reach` (the width of the columns so far, at most the strip) the table is
    // filled; a longer strip holds all of them, as one of length `reach` does.
    reach_.assign(units.size(), 0);
    int64_t reach = 0;
    for (size_t u = 0; u < units.size(); ++u) {
        const int64_t w = width(units[u]);
        if (w > cap) {
            reach_[u] = reach;
            continue;
        }
        const double v = units[u].value;
        uint8_t* take = &take_[u * (static_cast<size_t>(cap) + 1)];
        const int64_t next = std::min<int64_t>(cap, reach + w);
        for (int64_t c = next; c >= w; --c) {
            const double with = best_[static_cast<size_t>(c - w)] + v;
            const double without = best_[static_cast<size_t>(std::min(c, reach))];
            const bool taken = with > without;
            best_[static_cast<size_t>(c)] = taken ? with : without;
            take[c] = taken ? 1 : 0;
        }
        for (int64_t c = std::min(w - 1, next); c > reach; --c)
            best_[static_cast<size_t>(c)] = best_[static_cast<size_t>(reach)];
        reach = next;
        reach_[u] = reach;
    }
    int64_t c = reach;
    for (size_t u = units.size(); u-- > 0;) {
        const Unit& unit = units[u];
        c = std::min(c, reach_[u]);
        if (width(unit) > c || !take_[u * (static_cast<size_t>(cap) + 1) + static_cast<size_t>(c)])
            continue;
        strip.columns.push_back(ColumnOf(unit));
        c -= width(unit);
    }
    Settle(strip, alongX);
    return strip;
}

double BoardFiller::FillFrame(const SheetType& type, bool alongX, Rng& rng, Bin& out) {
    const auto& items = problem_.Items();
    out.places.clear();
    out.free.clear();
    out.filled = 0;
    for (Kind& k : kinds_) k.left = static_cast<int32_t>(k.items.size());
    taken_.assign(kinds_.size(), 0);
    const int32_t along = alongX ? type.length : type.width;
    const int32_t across = alongX ? type.width : type.length;
    const int8_t stripCut = alongX ? kLineY : kLineX;
    const int8_t columnCut = alongX ? kLineX : kLineY;
    // A rectangle of the frame (a along the strips, b across them) in sheet terms.
    auto rect = [&](int32_t a1, int32_t b1, int32_t a2, int32_t b2, int16_t stage, int8_t line) {
        return alongX ? Rect{a1, b1, a2, b2, stage, line} : Rect{b1, a1, b2, a2, stage, line};
    };
    double total = 0;
    int32_t used = 0;
    std::vector<std::pair<double, int32_t>> heights;
    for (;;) {
        // Candidate heights: the extents across of the sizes left, the most valuable first.
        heights.clear();
        for (const Kind& k : kinds_) {
            if (k.left <= 0) continue;
            for (int o = 0; o < (k.turn && k.w != k.h ? 2 : 1); ++o) {
                const int32_t ex = ExtentX(k.w, k.h, o != 0), ey = ExtentY(k.w, k.h, o != 0);
                const int32_t ea = alongX ? ex : ey, eb = alongX ? ey : ex;
                if (ea > along || eb > across - used) continue;
                heights.push_back({k.value * k.left, eb});
            }
        }
        if (heights.empty()) break;
        std::sort(heights.begin(), heights.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        // Each height's strip is first valued as a fractional knapsack (an upper bound); the
        // knapsack proper runs for the most promising heights only.
        std::vector<std::pair<double, int32_t>> promise;
        for (const auto& [worth, h] : heights) {
            if (std::find_if(promise.begin(), promise.end(),
                             [h](const auto& p) { return p.second == h; }) != promise.end())
                continue;
            if (promise.size() >= kMostHeights) break;
            promise.push_back({StripBound(h, alongX, along) / h, h});
        }
        std::sort(promise.begin(), promise.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        // What the rest of the sheet could hold after a strip, as strips valued by their
        // bounds: a strip that leaves an awkward rest loses against one that does not.
        const int32_t room = across - used;
        int32_t divisor = room;
        for (const auto& [density, h] : promise) divisor = std::gcd(divisor, h);
        const Steps steps = StepsOver(room, divisor, kMostSteps);
        const int32_t cap = steps.cap;
        // Each height once, in steps, with the value of a strip of it.
        pieces_.clear();
        for (const auto& [density, h] : promise) {
            const int32_t e = steps.Of(h);
            if (e <= cap) pieces_.push_back({e, density * h});
        }
        // A height no lower than another and worth no more never makes the rest worth more.
        std::sort(pieces_.begin(), pieces_.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : a.second > b.second;
        });
        double most = -1;
        std::erase_if(pieces_, [&most](const auto& p) {
            if (p.second <= most) return true;
            most = p.second;
            return false;
        });
        rest_.assign(static_cast<size_t>(cap) + 1, 0.0);
        for (int32_t c = 1; c <= cap; ++c) {
            double r = rest_[static_cast<size_t>(c - 1)];
            for (const auto& [e, v] : pieces_)
                if (e <= c) r = std::max(r, rest_[static_cast<size_t>(c - e)] + v);
            rest_[static_cast<size_t>(c)] = r;
        }
        Strip best;
        double bestScore = 0;
        for (size_t k = 0; k < promise.size() && k < kExactHeights; ++k) {
            const int32_t h = promise[k].second;
            const double rest = rest_[static_cast<size_t>((room - h) / steps.step)];
            // No strip of this height can beat the best so far: its knapsack is not needed.
            if (!best.columns.empty() &&
                (promise[k].first * h + rest) * (1 + 1e-9) + 1e-9 < bestScore)
                continue;
            Strip strip = BestStrip(h, alongX, along);
            if (strip.value <= 0) continue;
            const double score = strip.value + rest;
            if (best.columns.empty() || score > bestScore ||
                (score == bestScore && strip.value * best.height > best.value * h)) {
                best = std::move(strip);
                bestScore = score;
            }
        }
        // The rest of the sheet as one strip: its columns, cut through all of it, stack
        // pieces of any kinds. A knapsack over the whole rest, where the strips one after
        // another may leave an awkward rest.
        if (problem_.Rules().maxStages != 2 &&
            std::none_of(promise.begin(), promise.end(),
                         [room](const auto& p) { return p.second == room; })) {
            Strip strip = BestStrip(room, alongX, along);
            if (strip.value > 0 && (best.columns.empty() || strip.value > bestScore))
                best = std::move(strip);
        }
        if (best.columns.empty()) break;
        int32_t a = 0;
        for (const Column& col : best.columns) {
            for (int32_t copy = 0; copy < col.columns; ++copy) {
                int32_t b = used;
                for (const Layer& layer : col.layers) {
                    Kind& k = kinds_[static_cast<size_t>(layer.kind)];
                    const int32_t ex = ExtentX(k.w, k.h, layer.rot),
                                  ey = ExtentY(k.w, k.h, layer.rot);
                    const int32_t ea = alongX ? ex : ey, eb = alongX ? ey : ex;
                    for (int32_t n = 0; n < layer.count && k.left > 0; ++n) {
                        const int32_t item =
                            k.items[static_cast<size_t>(taken_[static_cast<size_t>(layer.kind)]++)];
                        --k.left;
                        const int32_t x = alongX ? a : b, y = alongX ? b : a;
                        out.places.push_back({item, x, y, layer.rot});
                        out.filled += items[static_cast<size_t>(item)].area;
                        total += k.value;
                        // A piece narrower than the column: trimmed by a cut the columns'
                        // way, within its own layer (or the column, when it is all of it).
                        if (ea < col.width) {
                            const bool whole = b == used && eb == best.height;
                            out.free.push_back(
                                rect(a + ea, b, a + col.width, b + eb, whole ? 2 : 4, columnCut));
                        }
                        b += eb;
                    }
                }
                if (b < used + best.height)
                    out.free.push_back(rect(a, b, a + col.width, used + best.height, 3, stripCut));
                a += col.width;
            }
        }
        if (a < along) out.free.push_back(rect(a, used, along, used + best.height, 2, columnCut));
        used += best.height;
    }
    if (used < across) out.free.push_back(rect(0, used, along, across, 1, stripCut));

    // What is left goes into the offcuts piece by piece, the most valuable first.
    std::vector<std::pair<double, int32_t>> rest;
    for (size_t k = 0; k < kinds_.size(); ++k)
        for (int32_t n = taken_[k]; n < static_cast<int32_t>(kinds_[k].items.size()); ++n)
            rest.push_back({kinds_[k].value, kinds_[k].items[static_cast<size_t>(n)]});
    std::stable_sort(rest.begin(), rest.end(), [&items](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        return items[static_cast<size_t>(a.second)].area >
               items[static_cast<size_t>(b.second)].area;
    });
    const int32_t limit = problem_.Rules().maxStages;
    for (const auto& [v, item] : rest) {
        const Item& it = items[static_cast<size_t>(item)];
        const Problem::FreeChoice choice = Problem::BestFit(out.free, it, limit);
        if (choice.index < 0) continue;
        const int bestF = choice.index;
        const bool bestRot = choice.turned;
        const Rect r = out.free[static_cast<size_t>(bestF)];
        out.free[static_cast<size_t>(bestF)] = out.free.back();
        out.free.pop_back();
        out.places.push_back({item, r.x1, r.y1, bestRot});
        out.filled += it.area;
        total += v;
        packer_.SplitInto(r, bestRot ? it.h : it.w, bestRot ? it.w : it.h, rng, out.free);
    }
    return total;
}

Solution BuildSheetBySheet(const Problem& problem, BoardFiller& filler,
                           const std::vector<double>& value, Rng& rng,
                           const std::function<bool()>& keepGoing) {
    const auto& types = problem.Types();
    Solution s;
    std::vector<int32_t> left(problem.Items().size());
    std::iota(left.begin(), left.end(), 0);
    std::vector<int32_t> used(types.size(), 0);
    std::vector<char> placed(problem.Items().size(), 0);
    Bin trial, chosen;
    while (!left.empty() && (!keepGoing || keepGoing())) {
        double bestScore = -1;
        for (int32_t t = 0; t < static_cast<int32_t>(types.size()); ++t) {
            const SheetType& type = types[static_cast<size_t>(t)];
            if (used[static_cast<size_t>(t)] >= static_cast<int32_t>(type.numbers.size())) continue;
            const double v = filler.Fill(t, left, value, rng, trial);
            if (trial.places.empty()) continue;
            const double score = v / static_cast<double>(type.boardArea);
            if (score > bestScore) {
                bestScore = score;
                std::swap(chosen, trial);
            }
        }
        if (bestScore < 0) break;
        ++used[static_cast<size_t>(chosen.type)];
        for (const Place& p : chosen.places) placed[static_cast<size_t>(p.item)] = 1;
        std::erase_if(left, [&placed](int32_t i) { return placed[static_cast<size_t>(i)] != 0; });
        s.area += types[static_cast<size_t>(chosen.type)].boardArea;
        s.bins.push_back(std::move(chosen));
        chosen = Bin{};
    }
    s.pool = std::move(left);
    return s;
}

void CorrectValues(const Problem& problem, const Solution& s, Rng& rng,
                   std::vector<double>& value) {
    const auto& items = problem.Items();
    const auto& types = problem.Types();
    value.resize(items.size(), 0);
    for (const Bin& b : s.bins) {
        const double fill =
            std::max(0.05, static_cast<double>(b.filled) /
                               static_cast<double>(types[static_cast<size_t>(b.type)].area));
        for (const Place& p : b.places) {
            double& v = value[static_cast<size_t>(p.item)];
            const double target =
                static_cast<double>(items[static_cast<size_t>(p.item)].area) / fill;
            v = (1 - kCorrection) * v + kCorrection * target;
            v *= 1 + kNoise * (rng.Unit() - 0.5);
        }
    }
    // Pieces no sheet took are worth much more.
    for (int32_t i : s.pool) value[static_cast<size_t>(i)] *= 2;
}

void RunValueCorrection(const Problem& problem, Shared& shared, uint64_t seed, int rounds,
                        int patience, const std::function<bool()>& keepGoing,
                        const std::function<bool()>& moreRounds) {
    const auto& items = problem.Items();
    if (items.empty()) return;
    BoardFiller filler(problem);
    Rng rng(seed);
    std::vector<double> value(items.size());
    for (size_t i = 0; i < items.size(); ++i) value[i] = static_cast<double>(items[i].area);
    Solution best;
    bool has = false;
    int idle = 0;
    // The first round runs to its end whatever moreRounds says.
    for (int round = 0; (rounds <= 0 || round < rounds) && idle < patience && keepGoing() &&
                        (round == 0 || !moreRounds || moreRounds());
         ++round) {
        Solution s = BuildSheetBySheet(problem, filler, value, rng, keepGoing);
        if (!s.pool.empty() && !keepGoing()) return;
        if (!has || problem.Better(s, best)) {
            best = s;
            has = true;
            idle = 0;
            if (s.pool.empty()) shared.Offer(s);
            if (shared.Optimal()) return;
        } else {
            ++idle;
        }
        CorrectValues(problem, s, rng, value);
    }
}

}  // namespace trimora::best

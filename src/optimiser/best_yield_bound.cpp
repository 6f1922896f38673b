#include "optimiser/best_yield_bound.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

namespace trimora::best {

namespace {

// A dual-feasible function on 0..cap, in integers: values of pieces side by side along one
// side of the sheet add up to at most Top() when their extents add up to at most cap.
struct Dff {
    enum Kind { kIdentity, kThreshold, kStaircase } kind = kIdentity;
    int64_t cap = 0;
    int64_t k = 0;  // kThreshold: small pieces below k count nothing, those above cap - k all
                    // of it; kStaircase: the function u(k) of Fekete and Schepers

    int64_t Top() const { return kind == kStaircase ? cap * k : cap; }
    int64_t operator()(int64_t x) const {
        switch (kind) {
            case kIdentity:
                return x;
            case kThreshold:
                if (x > cap - k) return cap;
                return x < k ? 0 : x;
            case kStaircase:
                if (((k + 1) * x) % cap == 0) return x * k;
                return ((k + 1) * x / cap) * cap;
        }
        return x;
    }
};

std::vector<Dff> Family(int64_t cap, const std::set<int64_t>& extents) {
    std::vector<Dff> family{{Dff::kIdentity, cap, 0}};
    // Thresholds at the pieces' own extents (at most half the side), as many as stay cheap.
    std::vector<int64_t> ks;
    for (int64_t e : extents)
        if (e > 0 && 2 * e <= cap) ks.push_back(e);
    constexpr size_t kMost = 60;
    if (ks.size() > kMost) {
        std::vector<int64_t> some;
        for (size_t i = 0; i < kMost; ++i) some.push_back(ks[i * ks.size() / kMost]);
        ks = std::move(some);
    }
    // Half the side, rounded down, makes every piece over half of it count as a whole.
    ks.push_back(cap / 2);
    for (int64_t k : ks) family.push_back({Dff::kThreshold, cap, k});
    for (int64_t k = 1; k <= 8; ++k) family.push_back({Dff::kStaircase, cap, k});
    return family;
}

int64_t CeilDiv(__int128 a, __int128 b) {
    return static_cast<int64_t>((a + b - 1) / b);
}

// Greedy cliques of the pieces no two of which share a sheet: two pieces share one only when
// a straight line across the sheet parts them, side by side or one above the other.
int64_t ConflictBound(int64_t length, int64_t width, const std::vector<BoundPiece>& pieces) {
    auto fits = [&](int64_t w, int64_t h) { return w <= length && h <= width; };
    auto share = [&](const BoundPiece& a, const BoundPiece& b) {
        for (int oa = 0; oa < (a.turn ? 2 : 1); ++oa)
            for (int ob = 0; ob < (b.turn ? 2 : 1); ++ob) {
                const int64_t aw = oa ? a.h : a.w, ah = oa ? a.w : a.h;
                const int64_t bw = ob ? b.h : b.w, bh = ob ? b.w : b.h;
                if (!fits(aw, ah) || !fits(bw, bh)) continue;
                if (aw + bw <= length && std::max(ah, bh) <= width) return true;
                if (ah + bh <= width && std::max(aw, bw) <= length) return true;
            }
        return false;
    };
    const size_t n = pieces.size();
    std::vector<char> conflict(n * n, 0);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i; j < n; ++j)
            conflict[i * n + j] = conflict[j * n + i] = share(pieces[i], pieces[j]) ? 0 : 1;
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return static_cast<int64_t>(pieces[a].w) * pieces[a].h >
               static_cast<int64_t>(pieces[b].w) * pieces[b].h;
    });
    int64_t best = 0;
    constexpr size_t kSeeds = 40;
    for (size_t s = 0; s < n && s < kSeeds; ++s) {
        std::vector<size_t> clique;
        int64_t size = 0;
        for (size_t k = 0; k < n; ++k) {
            const size_t c = order[(s + k) % n];
            bool all = true;
            for (size_t m : clique) all = all && conflict[c * n + m];
            if (!all) continue;
            clique.push_back(c);
            // Copies of a size clash with each other only when the size clashes with itself.
            size += conflict[c * n + c] ? pieces[c].count : 1;
        }
        best = std::max(best, size);
    }
    return best;
}

}  // namespace

int64_t SheetCountBound(int32_t length, int32_t width, const std::vector<BoundPiece>& all) {
    if (length <= 0 || width <= 0) return 0;
    std::vector<BoundPiece> pieces;
    for (const BoundPiece& p : all) {
        if (p.count <= 0 || p.w <= 0 || p.h <= 0) continue;
        BoundPiece q = p;
        const bool kept = p.w <= length && p.h <= width;
        const bool turned = p.turn && p.h <= length && p.w <= width;
        if (!kept && !turned) continue;
        q.turn = kept && turned;
        if (!kept) std::swap(q.w, q.h);
        pieces.push_back(q);
    }
    if (pieces.empty()) return 0;

    std::set<int64_t> alongLength, alongWidth;
    for (const BoundPiece& p : pieces) {
        alongLength.insert(p.w);
        alongWidth.insert(p.h);
        if (p.turn) {
            alongLength.insert(p.h);
            alongWidth.insert(p.w);
        }
    }
    const std::vector<Dff> fs = Family(length, alongLength);
    const std::vector<Dff> gs = Family(width, alongWidth);
    int64_t best = 0;
    for (const Dff& f : fs)
        for (const Dff& g : gs) {
            __int128 sum = 0;
            for (const BoundPiece& p : pieces) {
                // A piece counts as it lies: the lighter way round when it may turn.
                __int128 v = static_cast<__int128>(f(p.w)) * g(p.h);
                if (p.turn) v = std::min(v, static_cast<__int128>(f(p.h)) * g(p.w));
                sum += v * p.count;
            }
            best = std::max(best, CeilDiv(sum, static_cast<__int128>(f.Top()) * g.Top()));
        }
    return std::max(best, ConflictBound(length, width, pieces));
}

int64_t SheetCostBound(const std::vector<BoundSheet>& sheets, const std::vector<BoundPiece>& all) {
    std::vector<BoundSheet> sizes;
    for (const BoundSheet& s : sheets)
        if (s.length > 0 && s.width > 0 && s.cost > 0) sizes.push_back(s);
    std::vector<BoundPiece> pieces;
    for (const BoundPiece& p : all)
        if (p.count > 0 && p.w > 0 && p.h > 0) pieces.push_back(p);
    if (sizes.empty() || pieces.empty()) return 0;
    // Per size: the area itself, and the function that makes a piece over half of a side
    // count as all of it, along either side or both. Every combination of one pair per size
    // gives a bound; with many sizes only the area.
    auto pairsOf = [](const BoundSheet& s) {
        const Dff id{Dff::kIdentity, s.length, 0}, idW{Dff::kIdentity, s.width, 0};
        const Dff half{Dff::kThreshold, s.length, s.length / 2};
        const Dff halfW{Dff::kThreshold, s.width, s.width / 2};
        return std::vector<std::pair<Dff, Dff>>{{id, idW}, {half, halfW}, {id, halfW}, {half, idW}};
    };
    constexpr size_t kMostCombinations = 256;
    size_t combinations = 1;
    bool every = true;
    for (size_t t = 0; t < sizes.size() && every; ++t) {
        combinations *= 4;
        every = combinations <= kMostCombinations;
    }
    if (!every) combinations = 1;
    long double best = 0;
    std::vector<std::pair<Dff, Dff>> chosen(sizes.size());
    for (size_t c = 0; c < combinations; ++c) {
        size_t code = c;
        for (size_t t = 0; t < sizes.size(); ++t) {
            chosen[t] = pairsOf(sizes[t])[every ? code % 4 : 0];
            code /= 4;
        }
        long double sum = 0;
        for (const BoundPiece& p : pieces) {
            long double least = -1;
            for (size_t t = 0; t < sizes.size(); ++t) {
                const BoundSheet& s = sizes[t];
                const auto& [f, g] = chosen[t];
                for (int o = 0; o < (p.turn ? 2 : 1); ++o) {
                    const int64_t w = o ? p.h : p.w, h = o ? p.w : p.h;
                    if (w > s.length || h > s.width) continue;
                    const long double share = static_cast<long double>(f(w)) * g(h) /
                                              (static_cast<long double>(f.Top()) * g.Top());
                    const long double weight = share * static_cast<long double>(s.cost);
                    if (least < 0 || weight < least) least = weight;
                }
            }
            if (least < 0) continue;  // fits no size
            sum += least * static_cast<long double>(p.count);
        }
        best = std::max(best, sum);
    }
    // Costs are whole numbers, so the bound rounds up; first a little down, so that what
    // the arithmetic may have added does not count.
    return static_cast<int64_t>(std::ceil(best * (1 - 1e-12L)));
}

}  // namespace trimora::best

// A plain, literal version of the manual combination search: every combination is a record
// of its own with one count per part entry and its triples, joins are tried pair by pair in
// the order the search defines, and duplicates are found by a linear scan. It is slow on
// purpose; the benchmark and the tests hold the product implementation against it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/run_records.h"
#include "optimiser/manual_search.h"

namespace trimora::reference {

// Grows rectangular combinations of parts, generation by generation. InitSearch seeds each part
// that fits the sheet. Each RunGeneration joins every pooled combination with each partner from
// the last generation, side by side along the width and end to end along the length. A join is
// kept only if its waste stays within alpha times its bounding area, and a join is dropped when a
// pooled combination has the same waste, length and width. Run stops when a generation finds
// nothing or reaches the target yield, and ChooseBest and Alternatives then pick from the pool.
struct Combination {
    int32_t length = 0;
    int32_t width = 0;
    int64_t waste = 0;
    std::vector<int32_t> counts;
    std::vector<ManualTriple> triples;

    // Gap triples added by a join carry id 0, so only real pieces are counted.
    int32_t Pieces() const {
        int32_t n = 0;
        for (const ManualTriple& t : triples) n += t.id != 0 ? 1 : 0;
        return n;
    }
};

class ReferenceManualSearch {
public:
    // Every field is reset, so one object can run several searches. Seeds go into both the pool
    // and the partner list, so the first generation joins every seed with every seed.
    void InitSearch(const std::vector<PartInput>& parts, int32_t n, float alpha,
                    int32_t sheetLength, int32_t sheetWidth, int32_t targetYield,
                    int32_t rowOffset) {
        parts_ = parts;
        n_ = n;
        alpha_ = alpha;
        L_ = sheetLength;
        W_ = sheetWidth;
        S_ = int64_t{sheetLength} * sheetWidth;
        T_ = targetYield;
        generation_ = 0;
        found_ = true;
        target_ = false;
        all_.clear();
        partners_.clear();
        new_.clear();
        bounds_.assign(parts.size(), 0);
        for (size_t i = 0; i < parts.size(); ++i) {
            const PartInput& p = parts[i];
            if (p.length <= L_ && p.width <= W_) AddBasic(i, p.length, p.width, p.row);
            // A part with grain 0 is also seeded turned, with its row shifted by rowOffset so the
            // turned piece has an id of its own.
            if (p.grain == 0 && p.width <= L_ && p.length <= W_)
                AddBasic(i, p.width, p.length, p.row + rowOffset);
            const int64_t area = int64_t{p.length} * p.width;
            // A part entry's bound is its quantity, capped by how many fit in the sheet by area.
            // For example, a 1000 by 1000 part with quantity 10 on a 2800 by 2070 sheet gets
            // 5796000 / 1000000 = 5; a zero area keeps the quantity.
            bounds_[i] = area > 0 ? static_cast<int32_t>(std::min<int64_t>(p.quantity, S_ / area))
                                  : p.quantity;
        }
    }

    // One generation; true when the search goes on with another.
    bool RunGeneration() {
        found_ = false;
        new_.clear();
        ++generation_;
        // The pool does not change until Merge, so this pass sees only earlier generations. A
        // false from any join ends the whole generation.
        for (size_t i = 0; i < all_.size(); ++i) {
            bool stop = false;
            for (size_t j = 0; j < partners_.size(); ++j) {
                if (!TryCombine(all_[i], partners_[j])) {
                    stop = true;
                    break;
                }
            }
            if (stop) break;
        }
        if (!found_) return false;
        // Merge still runs after an early stop, so the joins made before the stop are kept.
        Merge();
        if (target_) return false;
        // The next generation pairs the pool with all of this generation's joins, including those
        // Merge dropped as duplicates.
        partners_ = new_;
        return true;
    }

    void Run() {
        while (RunGeneration()) {
        }
    }

    int32_t ChooseBest() const {
        int32_t best = -1;
        int64_t bestSheetWaste = 0;
        for (size_t k = 0; k < all_.size(); ++k) {
            const Combination& c = all_[k];
            // Sheet waste adds the sheet area outside the bounding rectangle to the inner holes.
            // Ties go to less inner waste, then to the lower index, and an empty pool gives -1.
            const int64_t sheetWaste = c.waste + S_ - int64_t{c.length} * c.width;
            if (best < 0 || sheetWaste < bestSheetWaste ||
                (sheetWaste == bestSheetWaste && c.waste < all_[best].waste)) {
                best = static_cast<int32_t>(k);
                bestSheetWaste = sheetWaste;
            }
        }
        return best;
    }

    std::vector<int32_t> Alternatives() const {
        std::vector<int32_t> result;
        if (all_.empty()) return result;
        result.push_back(ChooseBest());
        // After the best come at most as many picks as the rest of the pool, each the untaken
        // combination with the most pieces, earliest on ties.
        const int32_t m = std::min<int32_t>(kManualAlternatives, int32_t(all_.size()) - 1);
        std::vector<bool> taken(all_.size(), false);
        for (int32_t e = 1; e <= m; ++e) {
            int32_t pick = -1;
            for (size_t k = 0; k < all_.size(); ++k) {
                if (taken[k]) continue;
                if (pick < 0 || all_[k].Pieces() > all_[pick].Pieces()) pick = int32_t(k);
            }
            taken[pick] = true;
            result.push_back(pick);
        }
        return result;
    }

    const std::vector<Combination>& All() const { return all_; }
    int32_t Generation() const { return generation_; }
    bool TargetReached() const { return target_; }
    float Alpha() const { return alpha_; }

private:
    void AddBasic(size_t entry, int32_t l, int32_t w, int32_t id) {
        Combination c;
        c.length = l;
        c.width = w;
        c.counts.assign(parts_.size(), 0);
        c.counts[entry] = 1;
        c.triples.push_back({id, 0, 0});
        all_.push_back(c);
        partners_.push_back(c);
    }

    // false means "stop".
    bool TryCombine(const Combination& a, const Combination& b) {
        // A pair that would exceed a part's bound is skipped with true, so the generation goes on.
        for (size_t t = 0; t < parts_.size(); ++t)
            if (a.counts[t] + b.counts[t] > bounds_[t]) return true;
        // Both joins are made; either may ask to stop.
        const bool widthGoesOn = Stack(a, b, true);
        const bool lengthGoesOn = Stack(a, b, false);
        return widthGoesOn && lengthGoesOn;
    }

    bool Stack(const Combination& a, const Combination& b, bool alongWidth) {
        int32_t l = 0, w = 0;
        ManualTriple g1{}, g2{};
        int64_t gap = 0;
        if (alongWidth) {
            if (a.width + b.width > W_) return true;
            l = std::max(a.length, b.length);
            w = a.width + b.width;
            // For a 600 by 300 and a 400 by 200 joined along the width, l is 600 and w is 500. The
            // hole runs from x 400, y 300 to x 600, y 500, so gap is 200 × 200 = 40000.
            if (b.length < a.length) {
                g1 = {0, b.length, a.width};
                g2 = {0, a.length, a.width + b.width};
            } else {
                g1 = {0, a.length, 0};
                g2 = {0, b.length, a.width};
            }
        } else {
            if (a.length + b.length > L_) return true;
            l = a.length + b.length;
            w = std::max(a.width, b.width);
            // Along the length, when b is narrower, the hole lies past a's end above b's width, up
            // to a's width.
            if (b.width < a.width) {
                g1 = {0, a.length, b.width};
                g2 = {0, a.length + b.length, a.width};
            } else {
                g1 = {0, 0, a.width};
                g2 = {0, a.length, b.width};
            }
        }
        gap = int64_t{g2.x - g1.x} * (g2.y - g1.y);
        const int64_t waste = a.waste + gap + b.waste;
        // An over-limit join is skipped, not a stop. The limit is truncated to an integer, so
        // alpha 0.1 on 600 by 500 allows 30000.
        if (waste > static_cast<int64_t>(static_cast<double>(alpha_) * l * w)) return true;
        found_ = true;
        // found_ is set before the capacity test, so a full generation still counts as finding
        // something and the search continues.
        if (int64_t(new_.size()) >= n_) return false;
        Combination c;
        c.length = l;
        c.width = w;
        c.waste = waste;
        c.counts.resize(parts_.size());
        for (size_t t = 0; t < parts_.size(); ++t) c.counts[t] = a.counts[t] + b.counts[t];
        c.triples = a.triples;
        // b's pieces move past a along the joined side. The hole's two corner triples are added
        // only when there is a hole.
        for (ManualTriple t : b.triples) {
            if (alongWidth)
                t.y += a.width;
            else
                t.x += a.length;
            c.triples.push_back(t);
        }
        if (gap != 0) {
            c.triples.push_back(g1);
            c.triples.push_back(g2);
        }
        new_.push_back(std::move(c));
        const int64_t percentBase = std::max<int64_t>(1, S_ / 100);
        // Yield is counted in whole percent, rounded down. On a 2800 by 2070 sheet the base is
        // 57960, so 5000000 used area gives 86, which passes a target of 85 but not 86; the join
        // is stored before this test.
        if (T_ < (int64_t{l} * w - waste) / percentBase) {
            target_ = true;
            return false;
        }
        return true;
    }

    void Merge() {
        // Alpha grows by a fifth after each generation that found a join, so later generations
        // accept more waste.
        alpha_ = static_cast<float>(alpha_ * 1.2);
        for (const Combination& c : new_) {
            bool known = false;
            for (const Combination& k : all_) {
                // A combination counts as known by waste and size alone, whatever its parts, and
                // new joins are also checked against those appended earlier in this loop.
                if (k.waste == c.waste && k.length == c.length && k.width == c.width) {
                    known = true;
                    break;
                }
            }
            if (!known) all_.push_back(c);
        }
    }

    std::vector<PartInput> parts_;
    std::vector<int32_t> bounds_;
    // The most joins stored in one generation; reaching it ends that generation.
    int64_t n_ = 0;
    float alpha_ = 0;
    int32_t L_ = 0, W_ = 0;
    int64_t S_ = 0;
    int32_t T_ = 0;
    int32_t generation_ = 0;
    bool found_ = false;
    bool target_ = false;
    // The pool, the last generation's joins used as partners, and this generation's joins.
    std::vector<Combination> all_, partners_, new_;
};

}  // namespace trimora::reference

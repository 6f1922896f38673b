// How many boards a job would need if each board pattern the best-yield machinery can lay out
// could be cut a fractional number of times: the linear programme of Gilmore and Gomory, fewest
// boards such that every size is cut as often as asked, solved with patterns found as they are
// needed. New patterns come from the board filler and the search's packers at the sizes' current
// prices (the programme's dual values); the boards of a result can be given as a start.
//
// Not a lower bound (better patterns than those may exist), but it shows how far recombining
// the boards our layout methods make could go beyond a result.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "optimiser/best_yield_fill.h"
#include "optimiser/best_yield_search.h"

namespace trimora::best::programme {

constexpr double kEps = 1e-9;
// Entries of a direction below this are no pivot: dividing by them blows the inverse up.
constexpr double kPivot = 1e-7;
// The basis is inverted afresh every so many pivots, so that rounding does not pile up.
constexpr int kRefresh = 25;
// A priced pattern joins only when it is worth this much more than a board.
constexpr double kGain = 1e-6;

// The pieces that fit the type, by kind (size and turn), in item order.
struct Kinds {
    std::vector<int32_t> of;                   // kind by item, -1 when it does not fit
    std::vector<std::vector<int32_t>> pieces;  // items by kind
};

inline Kinds KindsFor(const Problem& problem, int32_t type) {
    const auto& items = problem.Items();
    Kinds kinds;
    kinds.of.assign(items.size(), -1);
    std::map<std::tuple<int32_t, int32_t, bool>, int32_t> index;
    for (int32_t i = 0; i < static_cast<int32_t>(items.size()); ++i) {
        if (!problem.Fits(i, type)) continue;
        const Item& it = items[static_cast<size_t>(i)];
        auto [at, added] =
            index.try_emplace({it.w, it.h, it.turn}, static_cast<int32_t>(kinds.pieces.size()));
        if (added) kinds.pieces.emplace_back();
        kinds.of[static_cast<size_t>(i)] = at->second;
        kinds.pieces[static_cast<size_t>(at->second)].push_back(i);
    }
    return kinds;
}

// The inverse of the basis (columns: pattern counts, or minus a unit column for a surplus)
// by Gauss-Jordan elimination with partial pivoting, and x = B^-1 d. False when singular.
inline bool Invert(const std::vector<std::vector<int32_t>>& counts,
                   const std::vector<int32_t>& basis, const std::vector<double>& demand,
                   std::vector<double>& inverse, std::vector<double>& x) {
    const size_t m = basis.size();
    std::vector<double> a(m * m, 0.0);
    for (size_t j = 0; j < m; ++j) {
        for (size_t i = 0; i < m; ++i) {
            if (basis[j] >= 0)
                a[i * m + j] = counts[static_cast<size_t>(basis[j])][i];
            else
                a[i * m + j] = static_cast<size_t>(-1 - basis[j]) == i ? -1.0 : 0.0;
        }
    }
    inverse.assign(m * m, 0.0);
    for (size_t i = 0; i < m; ++i) inverse[i * m + i] = 1;
    for (size_t c = 0; c < m; ++c) {
        size_t pivot = c;
        for (size_t r = c + 1; r < m; ++r)
            if (std::abs(a[r * m + c]) > std::abs(a[pivot * m + c])) pivot = r;
        if (std::abs(a[pivot * m + c]) < 1e-12) return false;
        if (pivot != c) {
            for (size_t k = 0; k < m; ++k) {
                std::swap(a[pivot * m + k], a[c * m + k]);
                std::swap(inverse[pivot * m + k], inverse[c * m + k]);
            }
        }
        const double p = a[c * m + c];
        for (size_t k = 0; k < m; ++k) {
            a[c * m + k] /= p;
            inverse[c * m + k] /= p;
        }
        for (size_t r = 0; r < m; ++r) {
            const double f = a[r * m + c];
            if (r == c || f == 0) continue;
            for (size_t k = 0; k < m; ++k) {
                a[r * m + k] -= f * a[c * m + k];
                inverse[r * m + k] -= f * inverse[c * m + k];
            }
        }
    }
    // Row j of the inverse belongs to basic column j.
    x.assign(m, 0.0);
    for (size_t j = 0; j < m; ++j) {
        double v = 0;
        for (size_t i = 0; i < m; ++i) v += inverse[j * m + i] * demand[i];
        x[j] = std::max(v, 0.0);
    }
    return true;
}

struct Programme {
    double boards = 0;    // boards the programme's solution cuts, fractionally
    bool solved = false;  // no pattern found at the last prices is worth more than a board
    size_t patterns = 0;  // patterns it ended up with
};

// The programme for sheets of one type, starting with the boards `seeds` (of that type);
// stops after `maxPatterns` new patterns or when keepGoing says no.
inline Programme SolvePatterns(const Problem& problem, BoardFiller& filler, int32_t type, Rng& rng,
                               int maxPatterns, const std::function<bool()>& keepGoing,
                               const std::vector<Bin>& seeds) {
    Programme plan;
    const auto& items = problem.Items();
    const Kinds kinds = KindsFor(problem, type);
    const size_t m = kinds.pieces.size();
    if (m == 0) return plan;

    std::vector<Bin> layouts;
    std::vector<std::vector<int32_t>> counts;  // per pattern, pieces of each kind
    auto countsOf = [&](const Bin& b) {
        std::vector<int32_t> c(m, 0);
        for (const Place& p : b.places)
            ++c[static_cast<size_t>(kinds.of[static_cast<size_t>(p.item)])];
        return c;
    };

    // Start from one pattern per kind, as many of it as one board holds: the basis is
    // diagonal and every kind is cut.
    std::vector<double> value(items.size(), 0.0);
    std::vector<int32_t> basis(m);  // pattern index, or -1 - k for the surplus of kind k
    std::vector<double> inverse, x;
    for (size_t k = 0; k < m; ++k) {
        for (int32_t i : kinds.pieces[k]) value[static_cast<size_t>(i)] = 1;
        Bin b;
        filler.Fill(type, kinds.pieces[k], value, rng, b);
        for (int32_t i : kinds.pieces[k]) value[static_cast<size_t>(i)] = 0;
        std::vector<int32_t> c = countsOf(b);
        if (c[k] <= 0) return plan;
        basis[k] = static_cast<int32_t>(layouts.size());
        layouts.push_back(std::move(b));
        counts.push_back(std::move(c));
    }

    for (const Bin& b : seeds) {
        if (b.type != type || b.places.empty()) continue;
        layouts.push_back(b);
        counts.push_back(countsOf(b));
    }
    std::vector<double> demand(m);
    for (size_t k = 0; k < m; ++k) demand[k] = static_cast<double>(kinds.pieces[k].size());
    if (!Invert(counts, basis, demand, inverse, x)) return plan;
    std::vector<double> y(m), column(m), direction(m);
    Packer packer(problem);
    const int most = static_cast<int>(layouts.size()) + std::max(maxPatterns, 0);
    for (int iteration = 0; iteration < 50 * most && keepGoing(); ++iteration) {
        // Prices: y = c_B B^-1, a board costs 1, a surplus nothing.
        std::fill(y.begin(), y.end(), 0.0);
        for (size_t j = 0; j < m; ++j) {
            if (basis[j] < 0) continue;
            const double* row = &inverse[j * m];
            for (size_t i = 0; i < m; ++i) y[i] += row[i];
        }
        int32_t entering = -1;
        bool surplus = false;
        for (size_t i = 0; i < m && entering < 0; ++i) {
            if (y[i] < -kEps) {
                entering = static_cast<int32_t>(i);
                surplus = true;
            }
        }
        if (entering < 0) {
            double best = -kEps;
            for (size_t p = 0; p < counts.size(); ++p) {
                double worth = 0;
                for (size_t i = 0; i < m; ++i) worth += counts[p][i] * y[i];
                if (1 - worth < best) {
                    best = 1 - worth;
                    entering = static_cast<int32_t>(p);
                }
            }
        }
        if (entering < 0) {
            if (static_cast<int>(layouts.size()) >= most) break;
            for (size_t i = 0; i < items.size(); ++i) {
                const int32_t k = kinds.of[i];
                value[i] = k < 0 ? 0.0 : y[static_cast<size_t>(k)];
            }
            std::vector<int32_t> all;
            for (const auto& group : kinds.pieces)
                all.insert(all.end(), group.begin(), group.end());
            Bin b;
            filler.Fill(type, all, value, rng, b);
            std::vector<int32_t> c = countsOf(b);
            double worth = 0;
            for (size_t i = 0; i < m; ++i) worth += c[i] * y[i];
            {
                // The packers' greedy boards, dearest per area first.
                std::vector<int32_t> order = all;
                std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t bb) {
                    const double da = value[static_cast<size_t>(a)] /
                                      static_cast<double>(items[static_cast<size_t>(a)].area);
                    const double db = value[static_cast<size_t>(bb)] /
                                      static_cast<double>(items[static_cast<size_t>(bb)].area);
                    if (da != db) return da > db;
                    return items[static_cast<size_t>(a)].area > items[static_cast<size_t>(bb)].area;
                });
                std::vector<double> weight(items.size());
                for (size_t i = 0; i < items.size(); ++i)
                    weight[i] = value[i] / static_cast<double>(items[i].area);
                for (int rule = 0; rule < 16; ++rule) {
                    Bin t;
                    t.type = type;
                    if (rule < 8)
                        packer.PackInOrder(problem.Types()[static_cast<size_t>(type)], order, rule,
                                           false, rng, t);
                    else
                        packer.FillRectangles(problem.Types()[static_cast<size_t>(type)], order,
                                              rule < 12 ? value : weight, rule, rng, t);
                    std::vector<int32_t> tc = countsOf(t);
                    double tw = 0;
                    for (size_t i = 0; i < m; ++i) tw += tc[i] * y[i];
                    if (tw > worth) {
                        worth = tw;
                        c = std::move(tc);
                        b = std::move(t);
                    }
                }
            }
            if (worth <= 1 + kGain) {
                plan.solved = true;
                break;
            }
            entering = static_cast<int32_t>(layouts.size());
            layouts.push_back(std::move(b));
            counts.push_back(std::move(c));
        }
        // The entering column, and its direction B^-1 a.
        if (surplus) {
            std::fill(column.begin(), column.end(), 0.0);
            column[static_cast<size_t>(entering)] = -1;
        } else {
            for (size_t i = 0; i < m; ++i) column[i] = counts[static_cast<size_t>(entering)][i];
        }
        for (size_t j = 0; j < m; ++j) {
            double d = 0;
            const double* row = &inverse[j * m];
            for (size_t i = 0; i < m; ++i) d += row[i] * column[i];
            direction[j] = d;
        }
        size_t leave = m;
        double step = 0;
        for (size_t j = 0; j < m; ++j) {
            if (direction[j] <= kPivot) continue;
            const double t = x[j] / direction[j];
            if (leave == m || t < step - kEps ||
                (t < step + kEps && direction[j] > direction[leave])) {
                leave = j;
                step = t;
            }
        }
        if (leave == m) break;  // cannot happen: every kind is cut by a basic pattern
        for (size_t j = 0; j < m; ++j) x[j] -= step * direction[j];
        x[leave] = step;
        basis[leave] = surplus ? -1 - entering : entering;
        const double pivot = direction[leave];
        double* pivotRow = &inverse[leave * m];
        for (size_t i = 0; i < m; ++i) pivotRow[i] /= pivot;
        for (size_t j = 0; j < m; ++j) {
            if (j == leave || direction[j] == 0) continue;
            double* row = &inverse[j * m];
            const double f = direction[j];
            for (size_t i = 0; i < m; ++i) row[i] -= f * pivotRow[i];
        }
        if ((iteration + 1) % kRefresh == 0 && !Invert(counts, basis, demand, inverse, x)) {
            plan.solved = false;
            break;
        }
    }

    plan.patterns = layouts.size();
    if (!Invert(counts, basis, demand, inverse, x)) {
        plan.solved = false;
        plan.boards = std::nan("");
        return plan;
    }
    for (size_t j = 0; j < m; ++j)
        if (basis[j] >= 0) plan.boards += x[j];
    return plan;
}

}  // namespace trimora::best::programme

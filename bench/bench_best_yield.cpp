// The classic two-dimensional bin packing instances (classes I-X, 500 instances) laid out by
// the automatic algorithm and by the best-yield search with a fixed budget per instance, with
// our own lower bound, per class and in total.
//
//   bench_best_yield [--file PATH] [--seconds S] [--threads T] [--jobs J] [--classes 1,7]
//                    [--per-class N] [--every K] [--steps N] [--verbose]
//   bench_best_yield --shop [--pieces P] [--factory N] [--factory-only] [--programme]
//                    [--seconds S] [--threads T] [--steps N]
//   either with [--stages any,3] [--first-cut length|width|any]
//
// --shop lays out generated shop-size jobs (100 to 500 pieces on one to three board sizes)
// instead and shows the automatic layout, the best-yield search's first report, its result
// after half a second and at the end of the budget, with the bound (boards with one board
// size, board area with several); then N factory-like jobs (20 unless told; --factory-only runs
// just those): one board size each, 2550 x 2100 or 2750 x 1220 mm, kerf 0, 13 to about 800 pieces
// of one to over a hundred sizes, with the boards of the bound, the automatic layout and best yield
// and the share of boards best yield saves, per job, in total and as the median; the area column
// is the pieces' area in boards. --programme adds under each factory job the boards of the
// pattern programme (pattern_programme.h) started from best yield's boards: how far recombining
// the boards our methods lay out could go (no bound: better patterns may exist).
//
// --every K takes every K-th instance of each class (for tuning on a subset); --pieces P
// runs only the shop jobs of P pieces.
//
// --steps stops each search after that many steps (with --seconds 0 the figures then depend
// only on the input: for comparing changes to the search).
//
// --stages runs the best-yield search once per listed limit of cut stages (any, 2, 3, 4) and
// shows the results side by side; --first-cut sets the direction of the first cuts.
//
// --jobs runs that many instances side by side (each with --threads threads); the figures of
// record use one job with two threads, as a user's machine runs one search.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "optimiser/automatic_layout.h"
#include "optimiser/best_yield.h"
#include "optimiser/cut_sequence.h"
#include "optimiser/guillotine.h"
#include "part_order.h"
#include "pattern_programme.h"

namespace {

// Patterns the programme may add beyond its start.
constexpr int kProgrammePatterns = 3000;

using namespace trimora;
using Clock = std::chrono::steady_clock;

struct Instance {
    std::string name;
    int cls = 0;
    int32_t binW = 0, binH = 0;
    std::vector<PartInput> parts;
    int32_t pieces = 0;
};

bool ParseInstance(const std::string& line, Instance& out) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, ';');) fields.push_back(f);
    if (fields.size() < 4) return false;
    out.name = fields[0];
    if (out.name.size() < 4 || out.name.rfind("cl", 0) != 0) return false;
    out.cls = std::atoi(out.name.substr(2, 2).c_str());
    out.binW = std::atoi(fields[2].c_str());
    out.binH = std::atoi(fields[3].c_str());
    for (size_t i = 4; i < fields.size(); ++i) {
        int w = 0, h = 0, c = 1;
        const int n = std::sscanf(fields[i].c_str(), "%d,%d,%d", &w, &h, &c);
        if (n < 2) return false;
        if (n == 2) c = 1;
        PartInput p;
        p.length = w;
        p.width = h;
        p.quantity = c;
        p.row = static_cast<int32_t>(out.parts.size()) + 1;
        p.grain = 0;
        out.parts.push_back(p);
        out.pieces += c;
    }
    // The program hands the optimisers its part rows largest first.
    std::stable_sort(out.parts.begin(), out.parts.end(),
                     [](const PartInput& a, const PartInput& b) {
                         return static_cast<int64_t>(a.length) * a.width >
                                static_cast<int64_t>(b.length) * b.width;
                     });
    for (size_t i = 0; i < out.parts.size(); ++i) out.parts[i].row = static_cast<int32_t>(i) + 1;
    return out.binW > 0 && out.binH > 0 && !out.parts.empty();
}

std::vector<SheetInstance> SheetsFor(const Instance& inst) {
    std::vector<SheetInstance> sheets;
    for (int32_t i = 0; i < inst.pieces; ++i)
        sheets.push_back({inst.binW, inst.binH, inst.pieces, i + 1, 1});
    return sheets;
}

int32_t SheetsUsed(const std::vector<PlacedPart>& parts) {
    std::set<int32_t> used;
    for (const PlacedPart& p : parts) used.insert(p.sheet);
    return static_cast<int32_t>(used.size());
}

// The searches to compare: one per stage limit (0 any).
struct Limits {
    std::vector<int32_t> stages{0};
    FirstCut firstCut = FirstCut::kEither;
    CutRules Rules(size_t k) const { return {stages[k], firstCut}; }
};

BestYieldOptions SearchOptions(double seconds, int threads, int64_t steps, const CutRules& rules) {
    BestYieldOptions options;
    options.seconds = seconds;
    options.threads = threads;
    options.maxSteps = steps;
    options.rules = rules;
    return options;
}

std::string LimitName(int32_t stages) {
    return stages == 0 ? std::string("any") : std::to_string(stages);
}

struct Outcome {
    int64_t lower = 0;
    int32_t automatic = 0;
    double automaticSeconds = 0;
    // Per stage limit.
    std::vector<int32_t> best;
    std::vector<double> bestSeconds;
    bool complete = true, cuttable = true;
};

Outcome Run(const Instance& inst, double seconds, int threads, int64_t steps,
            const Limits& limits) {
    Outcome o;
    const std::vector<SheetInstance> sheets = SheetsFor(inst);
    o.lower = SheetCountLowerBound(inst.binW, inst.binH, inst.parts);

    Clock::time_point t0 = Clock::now();
    LayoutRandom random;
    const AutomaticLayout automatic =
        ComputeAutomaticLayout(sheets, inst.parts, 300, random, {}, threads);
    o.automaticSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    o.automatic = SheetsUsed(automatic.PlacedParts);

    for (size_t k = 0; k < limits.stages.size(); ++k) {
        const BestYieldOptions options = SearchOptions(seconds, threads, steps, limits.Rules(k));
        t0 = Clock::now();
        const BestYieldLayout best = ComputeBestYieldLayout(sheets, inst.parts, options);
        o.bestSeconds.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        o.best.push_back(SheetsUsed(best.PlacedParts));
        o.complete = o.complete && static_cast<int32_t>(best.PlacedParts.size()) == inst.pieces;
        o.cuttable = o.cuttable &&
                     AllSheetsMeetCutRules(sheets, best.PlacedParts, best.Offcuts, options.rules);
    }
    return o;
}

// Shop-size jobs: cabinet parts on a few board sizes, a 3.2 mm kerf in the prepared sizes.
struct ShopJob {
    std::string name;
    std::vector<SheetInstance> sheets;
    std::vector<PartInput> parts;
};

ShopJob MakeShopJob(int pieces, int sizes, uint64_t seed) {
    LayoutRandom random(seed * 7919 + 17);
    auto below = [&random](int32_t n) { return random.Next() % n; };
    static const int32_t kBoards[3][2] = {{28000, 20700}, {24400, 12200}, {30500, 18300}};
    ShopJob job;
    job.name = std::to_string(pieces) + " pieces, " + std::to_string(sizes) + " size(s)";
    // Smallest board first, as the program orders its sheet rows.
    std::vector<int> boards;
    for (int s = 0; s < sizes; ++s) boards.push_back(s);
    std::sort(boards.begin(), boards.end(), [](int a, int b) {
        return static_cast<int64_t>(kBoards[a][0]) * kBoards[a][1] <
               static_cast<int64_t>(kBoards[b][0]) * kBoards[b][1];
    });
    int32_t number = 0;
    for (size_t r = 0; r < boards.size(); ++r)
        for (int32_t q = 0; q < 200; ++q)
            job.sheets.push_back({kBoards[boards[r]][0], kBoards[boards[r]][1], 200, ++number,
                                  static_cast<int32_t>(r) + 1});
    int placed = 0;
    while (placed < pieces) {
        PartInput p;
        p.length = 1000 + below(20000) + 32;
        p.width = 500 + below(9000) + 32;
        p.quantity = std::min(1 + below(4), pieces - placed);
        p.grain = below(3) == 0 ? 1 : 0;
        p.row = static_cast<int32_t>(job.parts.size()) + 1;
        placed += p.quantity;
        job.parts.push_back(p);
    }
    SortPartsLargestFirst(job.parts);
    return job;
}

// Factory-like jobs: furniture parts cut on one board size, 2550 x 2100 or 2750 x 1220 mm,
// kerf 0, from one to over a hundred part sizes with quantities up to about 140 of a size,
// 13 to about 800 pieces. Many parts share a few depths, as carcass parts do.
ShopJob MakeFactoryJob(int index) {
    LayoutRandom random(((static_cast<uint64_t>(index) + 1) * 0x9E3779B97F4A7C15ULL) >> 20);
    for (int warm = 0; warm < 8; ++warm) random.Next();
    auto unit = [&random]() { return static_cast<double>(random.Next() % 1000000) / 1e6; };
    auto between = [&unit](int32_t lo, int32_t hi) {
        return lo + static_cast<int32_t>(unit() * (hi - lo + 1));
    };
    const bool wide = index % 2 == 0;
    const int32_t boardL = wide ? 25500 : 27500, boardW = wide ? 21000 : 12200;
    const double u = unit();
    const int sizes = 1 + static_cast<int>(u * u * 133);
    std::vector<int32_t> depths;
    for (int d = between(2, 5); d > 0; --d) depths.push_back(between(25, 65) * 100);
    ShopJob job;
    int32_t total = 0;
    for (int k = 0; k < sizes; ++k) {
        PartInput p;
        p.grain = between(0, 2) == 0 ? 1 : 0;
        const double l = unit();
        p.length = 2000 + static_cast<int32_t>(l * l * 220) * 100 +
                   (between(0, 1) ? 0 : between(0, 9) * 10);
        p.width =
            between(0, 9) < 6
                ? depths[static_cast<size_t>(between(0, static_cast<int32_t>(depths.size()) - 1))]
                : between(6, 90) * 100 + between(0, 9) * 10;
        if (p.width > p.length) std::swap(p.length, p.width);
        p.length = std::min(p.length, boardL);
        p.width = std::min(p.width, boardW);
        const double q = unit();
        p.quantity = 1 + static_cast<int32_t>(std::pow(q, 12) * 139);
        total += p.quantity;
        job.parts.push_back(p);
    }
    // 13 to 800 pieces.
    for (size_t k = job.parts.size(); total > 800 && k-- > 0;) {
        const int32_t cut = std::min(job.parts[k].quantity - 1, total - 800);
        job.parts[k].quantity -= cut;
        total -= cut;
    }
    for (size_t k = 0; total < 13; k = (k + 1) % job.parts.size()) {
        ++job.parts[k].quantity;
        ++total;
    }
    SortPartsLargestFirst(job.parts);
    for (int32_t q = 0; q < total; ++q) job.sheets.push_back({boardL, boardW, total, q + 1, 1});
    job.name = std::to_string(total) + " pcs " + std::to_string(sizes) + " sz " +
               (wide ? "2550x2100" : "2750x1220");
    return job;
}

int64_t AreaUsed(const std::vector<SheetInstance>& sheets, const std::vector<PlacedPart>& parts) {
    std::set<int32_t> used;
    for (const PlacedPart& p : parts) used.insert(p.sheet);
    int64_t area = 0;
    for (const SheetInstance& s : sheets)
        if (used.count(s.number)) area += static_cast<int64_t>(s.length) * s.width;
    return area;
}

// The shop jobs under each stage limit, side by side: sheets, board area and seconds.
int RunShopLimits(double seconds, int threads, int64_t steps, const Limits& limits,
                  int onlyPieces) {
    std::printf("%-24s", "job");
    for (int32_t stages : limits.stages)
        std::printf(" %24s", ("stages " + LimitName(stages)).c_str());
    std::printf("\n");
    std::vector<int64_t> totalArea(limits.stages.size(), 0);
    std::vector<double> totalSeconds(limits.stages.size(), 0);
    auto m2 = [](int64_t area) { return static_cast<double>(area) / 1e8; };
    for (int pieces : {100, 300, 500}) {
        if (onlyPieces > 0 && pieces != onlyPieces) continue;
        for (int sizes = 1; sizes <= 3; ++sizes) {
            const ShopJob job = MakeShopJob(pieces, sizes, static_cast<uint64_t>(pieces + sizes));
            std::printf("%-24s", job.name.c_str());
            for (size_t k = 0; k < limits.stages.size(); ++k) {
                const BestYieldOptions options =
                    SearchOptions(seconds, threads, steps, limits.Rules(k));
                const Clock::time_point t0 = Clock::now();
                const BestYieldLayout best = ComputeBestYieldLayout(job.sheets, job.parts, options);
                const double took = std::chrono::duration<double>(Clock::now() - t0).count();
                const bool sound =
                    AllSheetsMeetCutRules(job.sheets, best.PlacedParts, best.Offcuts,
                                          options.rules) &&
                    static_cast<int64_t>(best.PlacedParts.size()) == best.summary.totalPieces;
                totalArea[k] += best.summary.areaUsed;
                totalSeconds[k] += took;
                std::printf(" %3d sh %7.2f m2 %6.2f s%s", best.summary.sheetsUsed,
                            m2(best.summary.areaUsed), took, sound ? "" : "!");
            }
            std::printf("\n");
            std::fflush(stdout);
        }
    }
    std::printf("%-24s", "total");
    for (size_t k = 0; k < limits.stages.size(); ++k)
        std::printf("        %7.2f m2 %6.1f s", m2(totalArea[k]), totalSeconds[k]);
    std::printf("\n(! marks a result that breaks the limit or leaves pieces out)\n");
    return 0;
}

// The factory-like jobs: boards of the automatic layout, of best yield and the bound.
void RunFactoryJobs(int count, double seconds, int threads, int64_t steps, const Limits& limits,
                    bool programme) {
    std::printf("\nfactory-like jobs (kerf 0): boards\n%-32s %7s %6s %9s %6s %7s %7s\n", "job",
                "area", "bound", "automatic", "best", "fewer", "best s");
    int64_t bounds = 0, autos = 0, bests = 0;
    double programmeBoards = 0;
    std::vector<double> fewer;
    for (int k = 0; k < count; ++k) {
        const ShopJob job = MakeFactoryJob(k);
        const int64_t bound =
            SheetCountLowerBound(job.sheets[0].length, job.sheets[0].width, job.parts);
        LayoutRandom random;
        const AutomaticLayout automatic =
            ComputeAutomaticLayout(job.sheets, job.parts, 300, random, {}, threads);
        const BestYieldOptions options = SearchOptions(seconds, threads, steps, limits.Rules(0));
        const Clock::time_point t0 = Clock::now();
        const BestYieldLayout best = ComputeBestYieldLayout(job.sheets, job.parts, options);
        const double took = std::chrono::duration<double>(Clock::now() - t0).count();
        const int32_t a = SheetsUsed(automatic.PlacedParts), b = best.summary.sheetsUsed;
        const bool sound =
            AllSheetsMeetCutRules(job.sheets, best.PlacedParts, best.Offcuts, options.rules) &&
            static_cast<int64_t>(best.PlacedParts.size()) == best.summary.totalPieces;
        bounds += bound;
        autos += a;
        bests += b;
        fewer.push_back(a > 0 ? 100.0 * (a - b) / a : 0);
        double area = 0;
        for (const PartInput& p : job.parts)
            area += static_cast<double>(p.length) * p.width * p.quantity;
        area /= static_cast<double>(job.sheets[0].length) * job.sheets[0].width;
        std::printf("%-32s %7.2f %6lld %9d %6d %6.1f%% %7.2f%s\n", job.name.c_str(), area,
                    static_cast<long long>(bound), a, b, fewer.back(), took,
                    sound ? "" : "  UNSOUND");
        if (programme) {
            // Seeded with the result's boards: what recombining them with more of the same
            // making would give.
            const best::Problem problem(job.sheets, job.parts);
            best::BoardFiller filler(problem);
            best::Rng rng(1);
            const best::programme::Programme plan = best::programme::SolvePatterns(
                problem, filler, 0, rng, kProgrammePatterns, [] { return true; },
                problem.FromLayout(best.PlacedParts, best.Offcuts).bins);
            programmeBoards += plan.boards;
            std::printf("%-32s %7s programme %.2f boards%s\n", "", "", plan.boards,
                        plan.solved ? "" : " (stopped)");
        }
        std::fflush(stdout);
    }
    std::sort(fewer.begin(), fewer.end());
    const double median = fewer.empty() ? 0
                          : fewer.size() % 2
                              ? fewer[fewer.size() / 2]
                              : (fewer[fewer.size() / 2 - 1] + fewer[fewer.size() / 2]) / 2;
    std::printf("%-32s %7s %6lld %9lld %6lld %6.1f%%  (median fewer %.1f%%)\n", "total", "",
                static_cast<long long>(bounds), static_cast<long long>(autos),
                static_cast<long long>(bests), autos > 0 ? 100.0 * (autos - bests) / autos : 0,
                median);
    if (programme) std::printf("%-32s %7s programme %.2f boards\n", "", "", programmeBoards);
}

int RunShopJobs(double seconds, int threads, int64_t steps, const Limits& limits, int factory,
                bool factoryOnly, bool programme, int onlyPieces) {
    if (factoryOnly) {
        RunFactoryJobs(factory, seconds, threads, steps, limits, programme);
        return 0;
    }
    std::printf(
        "shop jobs: best-yield budget %.1f s, %lld steps, %d thread(s); area in square "
        "metres\n",
        seconds, static_cast<long long>(steps), threads);
    if (limits.stages.size() > 1) return RunShopLimits(seconds, threads, steps, limits, onlyPieces);
    std::printf("%-24s %9s %14s %8s %16s %8s %26s %10s\n", "job", "bound", "automatic", "auto s",
                "first report", "at s", "at 0.5 s / end", "sheets at s");
    for (int pieces : {100, 300, 500}) {
        if (onlyPieces > 0 && pieces != onlyPieces) continue;
        for (int sizes = 1; sizes <= 3; ++sizes) {
            const ShopJob job = MakeShopJob(pieces, sizes, static_cast<uint64_t>(pieces + sizes));
            Clock::time_point t0 = Clock::now();
            LayoutRandom random;
            const AutomaticLayout automatic =
                ComputeAutomaticLayout(job.sheets, job.parts, 300, random, {}, threads);
            const double autoSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
            std::vector<BestYieldProgress> reports;
            const BestYieldOptions options =
                SearchOptions(seconds, threads, steps, limits.Rules(0));
            const BestYieldLayout best = ComputeBestYieldLayout(
                job.sheets, job.parts, options, nullptr,
                [&reports](const BestYieldProgress& p) { reports.push_back(p); });
            BestYieldProgress atHalf = reports.front();
            for (const BestYieldProgress& p : reports)
                if (p.elapsed <= 0.5) atHalf = p;
            // When the final sheet count was first reached.
            double reached = 0;
            for (auto r = reports.rbegin(); r != reports.rend(); ++r)
                if (r->sheetsUsed == best.summary.sheetsUsed) reached = r->elapsed;
            auto m2 = [](int64_t area) { return static_cast<double>(area) / 1e8; };
            // The bound: boards with one size, board area with several.
            char bound[32];
            if (sizes == 1)
                std::snprintf(bound, sizeof bound, "%lld",
                              static_cast<long long>(SheetCountLowerBound(
                                  job.sheets[0].length, job.sheets[0].width, job.parts)));
            else
                std::snprintf(bound, sizeof bound, "%.2f m2",
                              m2(BoardAreaLowerBound(job.sheets, job.parts)));
            std::printf(
                "%-24s %9s %3d sh %7.2f %8.3f %3d sh %9.2f %8.3f %3d sh %7.2f / %3d sh %7.2f "
                "%6.2f%s\n",
                job.name.c_str(), bound, SheetsUsed(automatic.PlacedParts),
                m2(AreaUsed(job.sheets, automatic.PlacedParts)), autoSeconds,
                reports.front().sheetsUsed, m2(reports.front().areaUsed), reports.front().elapsed,
                atHalf.sheetsUsed, m2(atHalf.areaUsed), best.summary.sheetsUsed,
                m2(best.summary.areaUsed), reached,
                AllSheetsMeetCutRules(job.sheets, best.PlacedParts, best.Offcuts, options.rules)
                    ? ""
                    : "  UNCUTTABLE");
            std::fflush(stdout);
        }
    }
    RunFactoryJobs(factory, seconds, threads, steps, limits, programme);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string file = "../shared/bench/classes-1-10.txt";
    double seconds = 2;
    int threads = 2, jobs = 1, perClass = 50, every = 1, onlyPieces = 0;
    bool verbose = false, shop = false, factoryOnly = false, programme = false;
    int factory = 20;
    int64_t steps = 0;
    std::set<int> classes;
    Limits limits;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--file") {
            file = next();
        } else if (a == "--seconds") {
            seconds = std::atof(next().c_str());
        } else if (a == "--threads") {
            threads = std::max(1, std::atoi(next().c_str()));
        } else if (a == "--jobs") {
            jobs = std::max(1, std::atoi(next().c_str()));
        } else if (a == "--per-class") {
            perClass = std::max(1, std::atoi(next().c_str()));
        } else if (a == "--every") {
            every = std::max(1, std::atoi(next().c_str()));
        } else if (a == "--pieces") {
            onlyPieces = std::max(0, std::atoi(next().c_str()));
        } else if (a == "--classes") {
            std::stringstream in(next());
            for (std::string c; std::getline(in, c, ',');) classes.insert(std::atoi(c.c_str()));
        } else if (a == "--steps") {
            steps = std::atoll(next().c_str());
        } else if (a == "--stages") {
            limits.stages.clear();
            std::stringstream in(next());
            for (std::string v; std::getline(in, v, ',');)
                limits.stages.push_back(v == "any" ? 0 : std::clamp(std::atoi(v.c_str()), 2, 4));
            if (limits.stages.empty()) limits.stages.push_back(0);
        } else if (a == "--first-cut") {
            const std::string v = next();
            limits.firstCut = v == "length"  ? FirstCut::kAlongLength
                              : v == "width" ? FirstCut::kAcrossLength
                                             : FirstCut::kEither;
        } else if (a == "--shop") {
            shop = true;
        } else if (a == "--factory") {
            factory = std::max(0, std::atoi(next().c_str()));
        } else if (a == "--factory-only") {
            shop = factoryOnly = true;
        } else if (a == "--programme") {
            programme = true;
        } else if (a == "--verbose") {
            verbose = true;
        } else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (shop)
        return RunShopJobs(seconds, threads, steps, limits, factory, factoryOnly, programme,
                           onlyPieces);
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "cannot read %s (give --file)\n", file.c_str());
        return 2;
    }
    std::vector<Instance> instances;
    std::map<int, int> taken;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        Instance inst;
        if (!ParseInstance(line, inst)) {
            std::fprintf(stderr, "unreadable line: %.40s\n", line.c_str());
            return 2;
        }
        if (!classes.empty() && !classes.count(inst.cls)) continue;
        const int seen = taken[inst.cls]++;
        if (seen % every != 0 || seen / every >= perClass) continue;
        instances.push_back(std::move(inst));
    }

    std::vector<Outcome> outcomes(instances.size());
    std::atomic<size_t> nextIndex{0};
    std::mutex printMutex;
    std::vector<std::thread> pool;
    for (int j = 0; j < jobs; ++j) {
        pool.emplace_back([&]() {
            for (size_t k = nextIndex++; k < instances.size(); k = nextIndex++) {
                outcomes[k] = Run(instances[k], seconds, threads, steps, limits);
                if (verbose) {
                    std::lock_guard<std::mutex> lock(printMutex);
                    const Outcome& o = outcomes[k];
                    std::printf("%-12s lb %3lld auto %3d best %3d  %.2fs%s%s%s\n",
                                instances[k].name.c_str(), static_cast<long long>(o.lower),
                                o.automatic, o.best[0], o.bestSeconds[0],
                                o.best[0] > o.automatic ? "  WORSE" : "",
                                o.complete ? "" : "  INCOMPLETE", o.cuttable ? "" : "  UNCUTTABLE");
                    std::fflush(stdout);
                }
            }
        });
    }
    for (std::thread& t : pool) t.join();

    const size_t limitCount = limits.stages.size();
    struct Row {
        int count = 0;
        int64_t lower = 0, automatic = 0;
        std::vector<int64_t> best;
        std::vector<double> bestSeconds;
        double automaticSeconds = 0;
        int worse = 0, faults = 0;
    };
    std::map<int, Row> rows;
    Row total;
    for (size_t k = 0; k < instances.size(); ++k) {
        const Outcome& o = outcomes[k];
        for (Row* r : {&rows[instances[k].cls], &total}) {
            r->best.resize(limitCount, 0);
            r->bestSeconds.resize(limitCount, 0);
            ++r->count;
            r->lower += o.lower;
            r->automatic += o.automatic;
            r->automaticSeconds += o.automaticSeconds;
            for (size_t l = 0; l < limitCount; ++l) {
                r->best[l] += o.best[l];
                r->bestSeconds[l] += o.bestSeconds[l];
            }
            r->worse += o.best[0] > o.automatic ? 1 : 0;
            r->faults += (!o.complete || !o.cuttable) ? 1 : 0;
        }
    }
    std::printf("best-yield budget %.2f s per instance, %d thread(s), %d job(s)\n", seconds,
                threads, jobs);
    std::printf("%-6s %5s %8s %10s %9s", "class", "inst", "lower", "automatic", "auto s");
    for (int32_t stages : limits.stages) {
        const std::string name = limitCount > 1 ? "st " + LimitName(stages) : "best";
        std::printf(" %10s %9s", name.c_str(), "s");
    }
    std::printf(" %6s %7s\n", "worse", "faults");
    auto print = [limitCount](const char* name, const Row& r) {
        std::printf("%-6s %5d %8lld %10lld %9.2f", name, r.count, static_cast<long long>(r.lower),
                    static_cast<long long>(r.automatic), r.automaticSeconds);
        for (size_t l = 0; l < limitCount && l < r.best.size(); ++l)
            std::printf(" %10lld %9.1f", static_cast<long long>(r.best[l]), r.bestSeconds[l]);
        std::printf(" %6d %7d\n", r.worse, r.faults);
    };
    static const char* const kRoman[] = {"",   "I",   "II",   "III", "IV", "V",
                                         "VI", "VII", "VIII", "IX",  "X"};
    for (const auto& [cls, r] : rows) print(cls >= 1 && cls <= 10 ? kRoman[cls] : "?", r);
    print("total", total);
    return 0;
}

#include "optimiser/best_yield.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <numeric>
#include <thread>
#include <utility>

#include "optimiser/automatic_layout.h"
#include "optimiser/best_yield_fill.h"
#include "optimiser/best_yield_search.h"
#include "optimiser/guillotine.h"

namespace trimora {

namespace {

using Clock = std::chrono::steady_clock;

// The share of the budget one thread spends building results sheet by sheet, and the rounds
// it builds when the search has no time limit; it stops sooner after so many rounds in a row
// without a better result.
constexpr double kBuildShare = 0.4;
constexpr int kBuildRoundsUntimed = 6;
constexpr int kBuildPatience = 40;
// From this many pieces on every thread builds such results first.
constexpr int64_t kBuildAllFrom = 150;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

}  // namespace

BestYieldLayout ComputeBestYieldLayout(const std::vector<SheetInstance>& sheets,
                                       const std::vector<PartInput>& parts,
                                       const BestYieldOptions& options,
                                       const std::atomic<bool>* stop,
                                       const BestYieldProgressFn& progress) {
    const Clock::time_point start = Clock::now();
    best::Problem problem(sheets, parts, options.rules);

    // The automatic layout is the first result: the search only ever replaces it with a
    // better one, so it is never worse than what the automatic button would give.
    LayoutRandom random(options.automaticRandomState);
    const AutomaticLayout automatic =
        ComputeAutomaticLayout(sheets, parts, std::max(options.automaticCandidates, 1), random, {},
                               options.threads, options.rules);

    int threads = options.threads;
    if (threads <= 0) {
        const unsigned cores = std::thread::hardware_concurrency();
        threads = cores >= 2 ? 2 : 1;
    }
    threads = std::clamp(threads, 1, 8);

    best::Shared shared(problem);
    shared.Offer(problem.FromLayout(automatic.PlacedParts, automatic.Offcuts));

    const bool timed = options.seconds > 0;
    const Clock::time_point deadline =
        start + std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double>(timed ? options.seconds : 0));
    const Clock::time_point buildUntil =
        start + std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double>(timed ? options.seconds * kBuildShare : 0));
    std::atomic<bool> finish{false};
    auto keepGoing = [&]() {
        if (finish.load(std::memory_order_relaxed)) return false;
        if (stop && stop->load(std::memory_order_relaxed)) return false;
        if (timed && Clock::now() >= deadline) return false;
        return true;
    };

    auto summaryOf = [&](const best::Solution& s) {
        BestYieldProgress p;
        p.sheetsUsed = static_cast<int32_t>(s.bins.size());
        p.areaUsed = s.area;
        p.placedCount = problem.PlaceableCount() - static_cast<int64_t>(s.pool.size());
        p.totalPieces = problem.TotalPieces();
        p.elapsed = Seconds(start);
        p.fraction = timed ? std::clamp(p.elapsed / options.seconds, 0.0, 1.0) : 0.0;
        return p;
    };

    // The first result is there: a window can show it at once.
    if (progress) progress(summaryOf(shared.Snapshot().first));

    if (!shared.Optimal() && keepGoing()) {
        std::mutex doneMutex;
        std::condition_variable doneSignal;
        int running = threads;
        std::vector<std::thread> workers;
        workers.reserve(static_cast<size_t>(threads));
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&, t]() {
                best::Search search(problem, shared,
                                    options.seed * 0x9E3779B97F4A7C15ULL + static_cast<uint64_t>(t),
                                    t);
                // One thread first builds results sheet by sheet, each sheet filled as well
                // as it can be, for a share of the budget; the search goes on from the best.
                // On large jobs, where those rounds find more than the search, every thread
                // does, each with its own values (the rounds depend much on chance).
                if (t == threads - 1 || problem.PlaceableCount() >= kBuildAllFrom) {
                    auto building = [&]() { return !timed || Clock::now() < buildUntil; };
                    best::RunValueCorrection(
                        problem, shared, options.seed + 1 + static_cast<uint64_t>(threads - 1 - t),
                        timed ? 0 : kBuildRoundsUntimed, kBuildPatience, keepGoing, building);
                }
                search.Run(options.maxSteps, keepGoing);
                {
                    std::lock_guard<std::mutex> lock(doneMutex);
                    --running;
                }
                doneSignal.notify_all();
            });
        }
        {
            std::unique_lock<std::mutex> lock(doneMutex);
            while (running > 0) {
                doneSignal.wait_for(lock, std::chrono::milliseconds(50));
                if (running == 0) break;
                lock.unlock();
                if (shared.Optimal()) finish = true;
                if (progress) progress(summaryOf(shared.Snapshot().first));
                lock.lock();
            }
        }
        for (std::thread& w : workers) w.join();
    }

    auto [chosen, version] = shared.Snapshot();
    // At last each sheet is cut with as few stages and as short a cutting length as its
    // pieces allow.
    bool polished = false;
    if (chosen.pool.empty() && !(stop && stop->load(std::memory_order_relaxed))) {
        best::Search polisher(problem, shared, options.seed);
        polished = polisher.Polish(chosen);
    }
    BestYieldLayout layout;
    problem.ToLayout(chosen, layout.PlacedParts, layout.Offcuts);
    layout.summary = summaryOf(chosen);
    layout.summary.fraction = 1;
    // The first offer is the automatic layout; any later one is the search's.
    layout.automatic = version <= 1 && !polished;
    // Whatever the search did, the shop gets layouts its saw can cut: a result that is not
    // falls back to the automatic layout (which the choice of candidates keeps cuttable).
    // Every piece placed comes first: a result that places fewer than the automatic layout
    // (whose sheets may break a stage limit that the search could not keep) gives way to it.
    if (!AllSheetsMeetCutRules(sheets, layout.PlacedParts, layout.Offcuts, options.rules) ||
        layout.PlacedParts.size() < automatic.PlacedParts.size()) {
        layout.automatic = true;
        layout.PlacedParts = automatic.PlacedParts;
        layout.Offcuts = automatic.Offcuts;
        layout.summary = summaryOf(problem.FromLayout(automatic.PlacedParts, automatic.Offcuts));
        layout.summary.fraction = 1;
    }
    if (progress) progress(layout.summary);
    return layout;
}

bool RunBestYieldLayout(OptimiserInput& input, RunResult& result, const BestYieldOptions& options,
                        const std::atomic<bool>* stop, const BestYieldProgressFn& progress) {
    BestYieldLayout layout =
        ComputeBestYieldLayout(input.SheetInstances, input.PartInputs, options, stop, progress);
    TakeLayout(input, result, std::move(layout.PlacedParts), std::move(layout.Offcuts));
    return layout.automatic;
}

int64_t SheetCountLowerBound(int32_t sheetLength, int32_t sheetWidth,
                             const std::vector<PartInput>& parts) {
    std::vector<SheetInstance> sheets{{sheetLength, sheetWidth, 1, 1, 1}};
    const best::Problem problem(sheets, parts);
    return problem.LowerBound();
}

int64_t BoardAreaLowerBound(const std::vector<SheetInstance>& sheets,
                            const std::vector<PartInput>& parts) {
    const best::Problem problem(sheets, parts);
    return problem.AreaBound();
}

}  // namespace trimora

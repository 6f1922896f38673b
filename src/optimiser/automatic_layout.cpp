/*
 * Runs the automatic layout. Each candidate packs the sheets, a BestKeeper keeps the best by the
 * choice rules, and the winner is extracted. The file also holds the generator's skip-ahead and
 * the helpers for candidate count and progress. Trimmed sheets are first reduced to their usable
 * area and the placements are moved back onto the boards afterwards. TakeLayout writes a layout
 * into the run result and lowers the remaining quantities.
 */
#include "optimiser/automatic_layout.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "optimiser/board_trim.h"
#include "optimiser/candidate_filling.h"
#include "optimiser/candidate_runner.h"

namespace trimora {

// ---- generator ---------------------------------------------------------------------------

void LayoutRandom::Skip(uint64_t draws) {
    // s' = a*s + c applied n times is again an affine map; square it bit by bit.
    uint64_t accMult = 1, accPlus = 0;
    // cur holds the map for 2^k draws and acc the product of the maps for the bits taken so far.
    // All arithmetic wraps modulo 2^64, like Next.
    uint64_t curMult = kMultiplier, curPlus = 1;
    while (draws > 0) {
        if (draws & 1u) {
            accMult *= curMult;
            accPlus = accPlus * curMult + curPlus;
        }
        // Composing s -> a*s + c with itself gives a^2*s + (a+1)*c, so curPlus must be updated
        // before curMult is squared. For 2 draws this yields a^2*s + a + 1, the same as two calls
        // to Next.
        curPlus = (curMult + 1) * curPlus;
        curMult *= curMult;
        draws >>= 1;
    }
    state_ = accMult * state_ + accPlus;
}

LayoutRandom& DefaultLayoutRandom() {
    // This function-local static is built once with kStartState on the first call, and every later
    // call returns the same object.
    static LayoutRandom random;
    return random;
}

int CandidateCountForAutoparam(int autoparam) {
    // Zero or negative values give 100, and anything of 2 or more gives 300.
    if (autoparam <= 0) return 100;
    if (autoparam == 1) return 200;
    return 300;
}

int ProgressPosition(int candidate, int candidateCount) {
    // With 100 or more candidates, every step candidates move the bar one place, so 300 candidates
    // with candidate 150 gives 50. Below 100 the position is scaled instead, in 64 bits so that
    // candidate * 100 cannot overflow. For example, 50 candidates with candidate 25 gives 50.
    const int step = candidateCount / 100;
    int position =
        step > 0
            ? candidate / step
            : static_cast<int>(static_cast<int64_t>(candidate) * 100 / std::max(candidateCount, 1));
    return std::clamp(position, 0, 99);
}

CandidateRecord ChooseBestCandidate(const CandidateRecord& best, const CandidateRecord& candidate) {
    if (candidate.cuttable != best.cuttable) return candidate.cuttable ? candidate : best;
    if (candidate.placedCount != best.placedCount)
        return candidate.placedCount > best.placedCount ? candidate : best;
    // From here on the candidate's sheet count is at most the best's. It then wins if its
    // last-sheet yield is equal or lower, or if its cut measure is smaller. For example, a best at
    // 60% with cut measure 500 loses to a candidate at 70% with 400. On an equal yield the later
    // candidate wins.
    if (candidate.sheetsUsed > best.sheetsUsed) return best;
    CandidateRecord next = best;
    if (candidate.lastSheetYield == next.lastSheetYield || candidate.cutMeasure < next.cutMeasure)
        next = candidate;
    if (candidate.lastSheetYield < next.lastSheetYield) next = candidate;
    return next;
}

AutomaticLayout ComputeAutomaticLayout(const std::vector<SheetInstance>& sheets,
                                       const std::vector<PartInput>& parts, int candidateCount,
                                       LayoutRandom& random, const CandidateProgress& progress,
                                       int threads, const CutRules& rules) {
    return *ComputeAutomaticLayout(sheets, parts, candidateCount, random, progress, threads,
                                   nullptr, rules);
}

std::optional<AutomaticLayout> ComputeAutomaticLayout(const std::vector<SheetInstance>& sheets,
                                                      const std::vector<PartInput>& parts,
                                                      int candidateCount, LayoutRandom& random,
                                                      const CandidateProgress& progress,
                                                      int threads,
                                                      const std::atomic<bool>* cancel,
                                                      const CutRules& rules) {
    // A count of 0 or less still runs one candidate.
    const int count = std::max(candidateCount, 1);
    const bool trimmed = AnyTrim(sheets);
    // When any sheet is trimmed, packing happens on the usable areas only. MoveOntoBoards then
    // shifts the placements and offcuts back onto the full sheets.
    const std::vector<SheetInstance> usable =
        trimmed ? UsableSheets(sheets) : std::vector<SheetInstance>{};
    const automatic::Problem problem(trimmed ? usable : sheets, parts);
    if (threads <= 0) {
        // hardware_concurrency may report 0, which gives one thread. Two or more cores give two
        // threads.
        const unsigned cores = std::thread::hardware_concurrency();
        threads = cores >= 2 ? 2 : 1;
    }
    // Fewer than 3 candidates always run on the caller's thread alone.
    if (count < 3) threads = 1;

    automatic::BestKeeper keeper(problem, rules);
    // A cancelled run returns here, before any layout is extracted.
    if (!automatic::RunCandidates(problem, count, random, progress, threads, keeper, cancel))
        return std::nullopt;
    AutomaticLayout layout = automatic::ExtractLayout(problem, keeper.State(), keeper.Record());
    if (trimmed) MoveOntoBoards(sheets, layout.PlacedParts, layout.Offcuts);
    return layout;
}

void TakeLayout(OptimiserInput& input, RunResult& result, std::vector<PlacedPart> placed,
                std::vector<Offcut> offcuts) {
    for (const PlacedPart& p : placed) {
        // Rows are 1-based. A placed piece whose row lies outside PartWorks changes no quantity.
        const int64_t index = static_cast<int64_t>(p.row) - 1;
        if (index >= 0 && index < static_cast<int64_t>(input.PartWorks.size()))
            input.PartWorks[static_cast<size_t>(index)].quantity -= 1;
    }
    result.PlacedParts = std::move(placed);
    result.Offcuts = std::move(offcuts);
}

bool RunAutomaticLayout(OptimiserInput& input, RunResult& result, int candidateCount,
                        LayoutRandom& random, const CandidateProgress& progress,
                        const std::atomic<bool>* cancel, const CutRules& rules) {
    std::optional<AutomaticLayout> layout =
        ComputeAutomaticLayout(input.SheetInstances, input.PartInputs, candidateCount, random,
                               progress, 0, cancel, rules);
    // On cancel, TakeLayout is never reached, so neither the input nor the result is touched.
    if (!layout) return false;
    TakeLayout(input, result, std::move(layout->PlacedParts), std::move(layout->Offcuts));
    return true;
}

}  // namespace trimora

#include "optimiser/best_yield.h"

#include <chrono>

#include "optimiser/automatic_layout.h"

namespace trimora {

BestYieldLayout ComputeBestYieldLayout(const std::vector<SheetInstance>& sheets,
                                       const std::vector<PartInput>& parts,
                                       const BestYieldOptions& options,
                                       const std::atomic<bool>* /*stop*/,
                                       const BestYieldProgressFn& progress) {
    LayoutRandom random(LayoutRandom::kStartState + options.seed);
    AutomaticLayout automatic = ComputeAutomaticLayout(sheets, parts, options.automaticCandidates,
                                                       random, {}, options.threads);
    BestYieldLayout layout;
    layout.PlacedParts = std::move(automatic.PlacedParts);
    layout.Offcuts = std::move(automatic.Offcuts);
    layout.summary.placedCount = static_cast<int64_t>(layout.PlacedParts.size());
    for (const PartInput& p : parts) layout.summary.totalPieces += p.quantity;
    std::vector<bool> used(sheets.size() + 1, false);
    for (const PlacedPart& p : layout.PlacedParts)
        if (p.sheet >= 1 && static_cast<size_t>(p.sheet) <= sheets.size()) used[p.sheet] = true;
    for (const SheetInstance& s : sheets)
        if (s.number >= 1 && static_cast<size_t>(s.number) < used.size() && used[s.number]) {
            ++layout.summary.sheetsUsed;
            layout.summary.areaUsed += static_cast<int64_t>(s.length) * s.width;
        }
    layout.summary.fraction = 1;
    if (progress) progress(layout.summary);
    return layout;
}

void RunBestYieldLayout(OptimiserInput& input, RunResult& result, const BestYieldOptions& options,
                        const std::atomic<bool>* stop, const BestYieldProgressFn& progress) {
    BestYieldLayout layout =
        ComputeBestYieldLayout(input.SheetInstances, input.PartInputs, options, stop, progress);
    for (const PlacedPart& p : layout.PlacedParts) {
        const int64_t index = static_cast<int64_t>(p.row) - 1;
        if (index >= 0 && index < static_cast<int64_t>(input.PartWorks.size()))
            input.PartWorks[index].quantity -= 1;
    }
    result.PlacedParts = std::move(layout.PlacedParts);
    result.Offcuts = std::move(layout.Offcuts);
}

}  // namespace trimora

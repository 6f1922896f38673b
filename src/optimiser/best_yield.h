// The best-yield layout: a search that spends a time budget on using as little sheet material
// as it can. It starts from the automatic layout and then repeatedly takes a sheet away and
// tries to fit its pieces onto the other sheets (or onto a cheaper sheet), repacking sheets as
// it goes. Every sheet it lays out is cut by through cuts only, so a panel saw can cut it.
//
// Order of merit between two results, as a shop sees it: more pieces placed; then less board
// area used (the full boards, trim included); of equal area, less of it on new boards, so the
// stock offcuts go first; then fewer cut stages; then a shorter cutting length; then a larger
// largest offcut. Trimmed boards are laid out inside their trim, and with a stage limit every
// sheet stays within it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/run_records.h"
#include "optimiser/cut_sequence.h"

namespace trimora {

struct BestYieldOptions {
    // Wall-clock budget of the whole search, the start included.
    double seconds = 10;
    // 0 uses the machine's cores (at most 2).
    int threads = 0;
    // Stops after this many search steps per thread (0: no limit). With one thread and no
    // time limit (seconds <= 0) the result depends only on the input and the seed: tests use it.
    int64_t maxSteps = 0;
    uint64_t seed = 1;
    // The automatic layout the search starts from: its candidates and where its generator
    // starts (the program's generator starts here too).
    int automaticCandidates = 300;
    uint64_t automaticRandomState = 22695478;
    CutRules rules;
};

// How the best result found so far looks.
struct BestYieldProgress {
    int32_t sheetsUsed = 0;
    int64_t areaUsed = 0;     // sum of the used sheets' full areas, in square tenths
    int64_t placedCount = 0;  // pieces placed
    int64_t totalPieces = 0;  // pieces that were to be placed
    double elapsed = 0;       // seconds since the start
    double fraction = 0;      // share of the budget spent, 0..1
};

// Called on the caller's thread, at least every tenth of a second while the search runs and
// whenever it finds a better result. The caller may use it to keep a window responsive and
// to set the stop flag.
using BestYieldProgressFn = std::function<void(const BestYieldProgress&)>;

struct BestYieldLayout {
    std::vector<PlacedPart> PlacedParts;  // sheet by sheet
    std::vector<Offcut> Offcuts;          // sheet by sheet
    BestYieldProgress summary;
    // The search found nothing better than the automatic layout it started from, which is
    // then the result.
    bool automatic = false;
};

// Runs the search over the sheets (each a physical sheet, as the automatic layout takes them)
// and the part rows expanded by their quantities. A piece without area is never placed; a
// grain flag other than 1 lets a piece turn. Setting `stop` (checked often) ends the search
// early with the best result so far.
BestYieldLayout ComputeBestYieldLayout(const std::vector<SheetInstance>& sheets,
                                       const std::vector<PartInput>& parts,
                                       const BestYieldOptions& options,
                                       const std::atomic<bool>* stop = nullptr,
                                       const BestYieldProgressFn& progress = {});

// The whole best-yield step of a run: computes the layout from the prepared input, replaces
// the result records with it and lowers each placed piece's remaining quantity in PartWorks.
// Returns whether the automatic layout it started from is the result (nothing better found).
bool RunBestYieldLayout(OptimiserInput& input, RunResult& result, const BestYieldOptions& options,
                        const std::atomic<bool>* stop = nullptr,
                        const BestYieldProgressFn& progress = {});

// No layout of these pieces on sheets of this one size uses fewer sheets: the best of the area
// bound, the bounds of dual-feasible functions and the largest set found of pieces no two of
// which share a sheet.
int64_t SheetCountLowerBound(int32_t sheetLength, int32_t sheetWidth,
                             const std::vector<PartInput>& parts);

// No layout of these pieces on sheets of the given sizes (as many of each as wanted) uses less
// board area, in square tenths: with one size the count bound times the board, with several
// the dual-feasible weights of each piece on the size where it weighs least.
int64_t BoardAreaLowerBound(const std::vector<SheetInstance>& sheets,
                            const std::vector<PartInput>& parts);

}  // namespace trimora

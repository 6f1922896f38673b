// The automatic layout: a randomised greedy free-rectangle packer run as many candidates, of
// which the best is kept. Candidates differ only in how each used free rectangle is split,
// which is forced for the first two candidates and drawn from the generator for the others.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/run_records.h"
#include "optimiser/cut_sequence.h"
#include "optimiser/free_rectangles.h"

namespace trimora {

// 64-bit linear congruential generator. One number is drawn for every placement of every
// candidate, so a run's layouts depend on where the sequence stands when it starts.
class LayoutRandom {
public:
    static constexpr uint64_t kStartState = 22695478;
    static constexpr uint64_t kMultiplier = 1486058704437ULL;  // 346 * 2^32 + 20021

    explicit LayoutRandom(uint64_t state = kStartState) : state_(state) {}

    // Bits 32..62 of the next state.
    int32_t Next() {
        state_ = state_ * kMultiplier + 1;
        return static_cast<int32_t>((state_ >> 32) & 0x7FFFFFFFu);
    }
    // Advances the state by `draws` draws in O(log draws).
    void Skip(uint64_t draws);
    uint64_t State() const { return state_; }

private:
    uint64_t state_;
};

// The generator the program uses: seeded once per process and never reseeded.
LayoutRandom& DefaultLayoutRandom();

// 100, 200 or 300 candidates for autoparam 0, 1 or 2 (values beyond are clamped).
int CandidateCountForAutoparam(int autoparam);
// Position 0..99 of the progress bar after candidate `candidate` of `candidateCount`.
int ProgressPosition(int candidate, int candidateCount);

// What the choice between candidates looks at.
struct CandidateRecord {
    int32_t sheetsUsed = 0;
    double lastSheetYield = 0;  // percent
    int index = 0;
    int64_t cutMeasure = 0;
    int64_t placedCount = 0;  // pieces placed
    bool cuttable = true;     // every sheet can be cut by through cuts (within the rules)
};
// Applies the choice rules to one more candidate and returns the new best. The first best
// is candidate 0's sheets and yield with index 0 and cut measure 0; candidate 0 is then
// passed through this function like every other.
//
// A shop must be able to cut the result and expects every piece it can get: a candidate
// whose sheets can all be cut replaces one that has a sheet the saw cannot cut (and is never
// replaced by one), and between those alike a candidate that places more pieces replaces one
// that places fewer (and fewer never replaces more). Only between candidates equal in both
// do the sheets used, the last-sheet yield and the cut measure decide, so when every
// candidate is cuttable and places every piece the choice is the yield rules' alone.
CandidateRecord ChooseBestCandidate(const CandidateRecord& best, const CandidateRecord& candidate);

struct AutomaticLayout {
    std::vector<PlacedPart> PlacedParts;  // in piece order
    std::vector<Offcut> Offcuts;          // sheet by sheet, list order within a sheet
    CandidateRecord chosen;
};

// Called on the caller's thread after each candidate, in candidate order.
using CandidateProgress = std::function<void(int candidate)>;

// Runs `candidateCount` candidates over the sheets in order and the part rows expanded by
// their quantities in order, and returns the chosen one. The generator is advanced by one
// draw per placement of every candidate. `threads` 0 uses the machine's cores (at most 2);
// the result does not depend on it. A piece without area (a prepared side of 0 or less) is
// never placed; a grain flag other than 1 lets a piece turn. Trimmed sheets are laid out
// inside their trim. With limiting rules a candidate counts as cuttable only when every
// sheet meets them.
AutomaticLayout ComputeAutomaticLayout(const std::vector<SheetInstance>& sheets,
                                       const std::vector<PartInput>& parts, int candidateCount,
                                       LayoutRandom& random, const CandidateProgress& progress = {},
                                       int threads = 0, const CutRules& rules = {});
// The same, ended after the candidate being reported once `cancel` is set: then no layout.
std::optional<AutomaticLayout> ComputeAutomaticLayout(const std::vector<SheetInstance>& sheets,
                                                      const std::vector<PartInput>& parts,
                                                      int candidateCount, LayoutRandom& random,
                                                      const CandidateProgress& progress,
                                                      int threads, const std::atomic<bool>* cancel,
                                                      const CutRules& rules = {});

// The end of every layout step of a run: the computed records replace the result records and
// each placed piece lowers its row's remaining quantity in PartWorks.
void TakeLayout(OptimiserInput& input, RunResult& result, std::vector<PlacedPart> placed,
                std::vector<Offcut> offcuts);

// The whole automatic step of a run: computes the layout from the prepared input, replaces
// the result records with it and lowers each placed piece's remaining quantity in PartWorks.
// Setting `cancel` ends the run after the candidate being reported: the input and the result
// records are left as they were and false is returned.
bool RunAutomaticLayout(OptimiserInput& input, RunResult& result, int candidateCount,
                        LayoutRandom& random = DefaultLayoutRandom(),
                        const CandidateProgress& progress = {},
                        const std::atomic<bool>* cancel = nullptr, const CutRules& rules = {});

}  // namespace trimora

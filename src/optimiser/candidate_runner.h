// Runs the candidates of the automatic layout in candidate order, on the caller's thread or
// on several threads, and hands each to the keeper of the best one. The threaded run gives
// exactly the serial result, generator state included.
#pragma once

#include <atomic>

#include "optimiser/automatic_layout.h"
#include "optimiser/candidate_filling.h"

namespace trimora::automatic {

// Candidates 0..count-1 over the problem; `threads` 1 runs them on the caller's thread. The
// generator ends advanced by one draw per placement of every candidate. When `cancel` is set
// the run ends after the candidate being reported (the keeper then holds no complete choice)
// and false is returned.
bool RunCandidates(const Problem& problem, int count, LayoutRandom& random,
                   const CandidateProgress& progress, int threads, BestKeeper& keeper,
                   const std::atomic<bool>* cancel = nullptr);

}  // namespace trimora::automatic

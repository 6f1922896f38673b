// Runs by material: the parts of a material go only onto the sheets of that material. Each
// layout method runs once per material of the project (in the order ProjectMaterials gives)
// and the results are joined into one, whose sheet numbers are those of the prepared sheet
// instances. Run preparation lists the instances material by material, so the sheets of one
// material are numbered on from those of the material before it. A project with one material
// (or none) runs exactly as a single run over all its sheets and parts.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/project.h"
#include "core/text_numbers.h"
#include "optimiser/automatic_layout.h"
#include "optimiser/best_yield.h"

namespace trimora {

// One material's share of the prepared input.
struct MaterialShare {
    std::string material;  // as ProjectMaterials spells it
    // Its sheet instances, numbered 1..n, and the number each has in the whole input.
    std::vector<SheetInstance> sheets;
    std::vector<int32_t> numbers;
    // Every prepared part row, those of other materials with quantity 0 (rows keep their
    // place, so a result's rows are those of the whole input).
    std::vector<PartInput> parts;
    int64_t pieces = 0;
    double partArea = 0;  // of its pieces, in square tenths
};

// The index of the material in `materials` (compared with SameMaterial), or -1.
int MaterialIndex(const std::vector<std::string>& materials, std::string_view material);

// The shares of a prepared input, one per material of the project in order; empty when the
// project has fewer than two materials (then the whole input is the one run).
std::vector<MaterialShare> MaterialShares(const Project& project);

// Orders the sheet instances material by material (ProjectMaterials order; within one
// material as before) and renumbers them. Nothing moves when the project has one material.
void GroupSheetInstancesByMaterial(Project& project);

// The automatic step of a run, material by material, with the generator running on from one
// material to the next. The candidate progress goes once from 0 to candidateCount - 1 over
// all materials. Setting `cancel` ends it: then the input and the result are as before and
// false is returned.
bool RunAutomaticByMaterial(Project& project, int candidateCount,
                            LayoutRandom& random = DefaultLayoutRandom(),
                            const CandidateProgress& progress = {},
                            const std::atomic<bool>* cancel = nullptr, const CutRules& rules = {});

// The best-yield step of a run, one search per material. The time budget is shared out by
// the part area of the materials still to search, so time one material leaves goes to the
// next; every search starts from its automatic layout at once. Returns whether every
// material's result is its automatic layout.
bool RunBestYieldByMaterial(Project& project, const BestYieldOptions& options,
                            const std::atomic<bool>* stop = nullptr,
                            const BestYieldProgressFn& progress = {});

// Keeps only the sheet and part rows of the material (compared with SameMaterial) and drops
// the result. False, with nothing changed, when no row of the project has that material.
bool KeepOnlyMaterial(Project& project, std::string_view material);

}  // namespace trimora

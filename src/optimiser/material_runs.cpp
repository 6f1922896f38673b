/*
 * Splits a project's sheets and parts by material, runs the automatic or best-yield layout on each
 * material's share on its own, and joins the results under the input's sheet numbers.
 * MaterialShares is the basis of all of it: an empty list, when materials are not used or there
 * are fewer than two, sends callers to the whole-input run instead. Each share numbers its sheets
 * 1..n locally and records the input numbers that JoinShare maps back to. Parts of other materials
 * stay in a share at quantity zero, so row positions line up with PartInputs.
 * GroupSheetInstancesByMaterial and KeepOnlyMaterial rework the project itself rather than running
 * a layout.
 */
#include "optimiser/material_runs.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

#include "core/materials.h"
#include "core/tables.h"

namespace trimora {

namespace {

using Clock = std::chrono::steady_clock;

// The shares that have something to lay out: sheets and pieces.
std::vector<const MaterialShare*> Runnable(const std::vector<MaterialShare>& shares) {
    std::vector<const MaterialShare*> out;
    for (const MaterialShare& share : shares)
        if (!share.sheets.empty() && share.pieces > 0) out.push_back(&share);
    return out;
}

// Appends one share's records with the sheet numbers of the whole input.
void JoinShare(const MaterialShare& share, std::vector<PlacedPart>& parts,
               std::vector<Offcut>& offcuts, std::vector<PlacedPart> shareParts,
               std::vector<Offcut> shareOffcuts) {
    // With numbers {3, 7}, local sheet 2 becomes 7. A number outside 1..size is kept as it is.
    auto global = [&share](int32_t local) {
        return local >= 1 && local <= static_cast<int32_t>(share.numbers.size())
                   ? share.numbers[static_cast<size_t>(local) - 1]
                   : local;
    };
    for (PlacedPart& p : shareParts) {
        p.sheet = global(p.sheet);
        parts.push_back(p);
    }
    for (Offcut& o : shareOffcuts) {
        o.sheet = global(o.sheet);
        offcuts.push_back(o);
    }
}

}  // namespace

// Returns the first entry SameMaterial matches, or -1 when none does.
int MaterialIndex(const std::vector<std::string>& materials, std::string_view material) {
    for (size_t i = 0; i < materials.size(); ++i)
        if (SameMaterial(materials[i], material)) return static_cast<int>(i);
    return -1;
}

// One share per project material, in ProjectMaterials order. A share may end up with no sheets or
// no pieces, and Runnable filters those out later.
std::vector<MaterialShare> MaterialShares(const Project& project) {
    std::vector<MaterialShare> shares;
    if (!UsesMaterials(project)) return shares;
    const std::vector<std::string> materials = ProjectMaterials(project);
    if (materials.size() < 2) return shares;
    const OptimiserInput& input = project.input;
    for (const std::string& material : materials) {
        MaterialShare share;
        share.material = material;
        for (const SheetInstance& sheet : input.SheetInstances) {
            if (!SameMaterial(RunSheetMaterial(project, sheet.row), material)) continue;
            SheetInstance local = sheet;
            // Local numbering restarts at 1 in every share, and the input number is kept at the
            // same position in numbers.
            local.number = static_cast<int32_t>(share.sheets.size()) + 1;
            share.sheets.push_back(local);
            share.numbers.push_back(sheet.number);
        }
        share.parts = input.PartInputs;
        for (PartInput& part : share.parts) {
            if (!SameMaterial(project.parts[part.row].material, material)) {
                part.quantity = 0;
                continue;
            }
            if (part.quantity <= 0) continue;
            share.pieces += part.quantity;
            // Computed in double, so length x width x quantity cannot overflow an integer.
            share.partArea += static_cast<double>(part.length) * part.width * part.quantity;
        }
        shares.push_back(std::move(share));
    }
    return shares;
}

// Groups sheets with an unknown material (-1) first, then follows the order of the material list,
// keeping the input order within each group, and renumbers them 1..n. With materials {A, B}, the
// sheets B, A, B become A, B, B numbered 1, 2, 3.
void GroupSheetInstancesByMaterial(Project& project) {
    if (!UsesMaterials(project)) return;
    const std::vector<std::string> materials = ProjectMaterials(project);
    if (materials.size() < 2) return;
    std::vector<SheetInstance>& sheets = project.input.SheetInstances;
    std::vector<int> order(sheets.size());
    for (size_t k = 0; k < sheets.size(); ++k)
        order[k] = MaterialIndex(materials, RunSheetMaterial(project, sheets[k].row));
    std::vector<SheetInstance> grouped;
    grouped.reserve(sheets.size());
    for (int m = -1; m < static_cast<int>(materials.size()); ++m)
        for (size_t k = 0; k < sheets.size(); ++k)
            if (order[k] == m) grouped.push_back(sheets[k]);
    for (size_t k = 0; k < grouped.size(); ++k) grouped[k].number = static_cast<int32_t>(k) + 1;
    sheets = std::move(grouped);
}

bool RunAutomaticByMaterial(Project& project, int candidateCount, LayoutRandom& random,
                            const CandidateProgress& progress, const std::atomic<bool>* cancel,
                            const CutRules& rules) {
    const std::vector<MaterialShare> shares = MaterialShares(project);
    if (shares.empty())
        return RunAutomaticLayout(project.input, project.result, candidateCount, random, progress,
                                  cancel, rules);
    const std::vector<const MaterialShare*> runs = Runnable(shares);
    // count and runCount are at least 1, so the progress division is defined even with no runnable
    // share.
    const int count = std::max(candidateCount, 1);
    const int runCount = std::max(static_cast<int>(runs.size()), 1);
    std::vector<PlacedPart> parts;
    std::vector<Offcut> offcuts;
    for (size_t i = 0; i < runs.size(); ++i) {
        CandidateProgress shareProgress;
        if (progress)
            shareProgress = [&progress, i, count, runCount](int candidate) {
                // Spreads each share's candidates over the whole run. With 2 shares of 100
                // candidates, candidate 50 of the second share reports (100 + 50) / 2 = 75.
                const int64_t overall = (static_cast<int64_t>(i) * count + candidate) / runCount;
                progress(static_cast<int>(overall));
            };
        std::optional<AutomaticLayout> layout =
            ComputeAutomaticLayout(runs[i]->sheets, runs[i]->parts, candidateCount, random,
                                   shareProgress, 0, cancel, rules);
        // One failed share returns false before TakeLayout, so project.result is left untouched.
        if (!layout) return false;
        JoinShare(*runs[i], parts, offcuts, std::move(layout->PlacedParts),
                  std::move(layout->Offcuts));
    }
    TakeLayout(project.input, project.result, std::move(parts), std::move(offcuts));
    return true;
}

// Returns true only if every share's layout reports automatic. With no runnable share it is true,
// and an empty layout is taken.
bool RunBestYieldByMaterial(Project& project, const BestYieldOptions& options,
                            const std::atomic<bool>* stop, const BestYieldProgressFn& progress) {
    const std::vector<MaterialShare> shares = MaterialShares(project);
    if (shares.empty())
        return RunBestYieldLayout(project.input, project.result, options, stop, progress);
    const std::vector<const MaterialShare*> runs = Runnable(shares);
    const Clock::time_point start = Clock::now();
    const bool timed = options.seconds > 0;
    double areaLeft = 0;
    int64_t piecesLeft = 0;
    for (const MaterialShare* share : runs) {
        areaLeft += share->partArea;
        piecesLeft += share->pieces;
    }
    // What the materials searched so far give, and the pieces of those still to come.
    BestYieldProgress done;
    bool automatic = true;
    std::vector<PlacedPart> parts;
    std::vector<Offcut> offcuts;
    for (const MaterialShare* share : runs) {
        BestYieldOptions shareOptions = options;
        if (timed) {
            const double spent = std::chrono::duration<double>(Clock::now() - start).count();
            const double left = std::max(options.seconds - spent, 0.0);
            // The time left is split by each share's fraction of the remaining part area. With 60
            // s and areas 3 and 1, the first share gets 45 s and the last gets whatever is left,
            // since its fraction is 1.
            const double part = areaLeft > 0 ? share->partArea / areaLeft : 1.0;
            // Never 0, which would be a search without a time limit.
            shareOptions.seconds = std::max(left * std::clamp(part, 0.0, 1.0), 1e-3);
        }
        areaLeft -= share->partArea;
        // Decremented before the search, so piecesLeft holds only the pieces of later shares while
        // the progress callback runs.
        piecesLeft -= share->pieces;
        BestYieldProgressFn shareProgress;
        if (progress)
            shareProgress = [&](const BestYieldProgress& p) {
                BestYieldProgress whole = p;
                whole.sheetsUsed += done.sheetsUsed;
                whole.areaUsed += done.areaUsed;
                whole.placedCount += done.placedCount;
                // Adds the finished shares and the pieces still to come, so totalPieces covers the
                // whole run.
                whole.totalPieces += done.totalPieces + piecesLeft;
                whole.elapsed = std::chrono::duration<double>(Clock::now() - start).count();
                whole.fraction =
                    timed ? std::clamp(whole.elapsed / options.seconds, 0.0, 1.0) : 0.0;
                progress(whole);
            };
        BestYieldLayout layout =
            ComputeBestYieldLayout(share->sheets, share->parts, shareOptions, stop, shareProgress);
        automatic = automatic && layout.automatic;
        done.sheetsUsed += layout.summary.sheetsUsed;
        done.areaUsed += layout.summary.areaUsed;
        done.placedCount += layout.summary.placedCount;
        done.totalPieces += layout.summary.totalPieces;
        JoinShare(*share, parts, offcuts, std::move(layout.PlacedParts), std::move(layout.Offcuts));
    }
    TakeLayout(project.input, project.result, std::move(parts), std::move(offcuts));
    if (progress) {
        done.elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        done.fraction = 1;
        progress(done);
    }
    return automatic;
}

// Returns false and changes nothing when the material is not among the project's materials. Rows
// are removed from the last to the first, so the row numbers still to be visited do not shift.
bool KeepOnlyMaterial(Project& project, std::string_view material) {
    if (MaterialIndex(ProjectMaterials(project), material) < 0) return false;
    for (int32_t r = project.SheetRowCount; r >= 1; --r)
        if (!SameMaterial(project.sheets[r].material, material)) {
            project.sheets.RemoveRow(r);
            --project.SheetRowCount;
        }
    for (int32_t r = project.PartRowCount; r >= 1; --r)
        if (!SameMaterial(project.parts[r].material, material)) {
            project.parts.RemoveRow(r);
            --project.PartRowCount;
        }
    project.SheetQuantityTotal = QuantityTotal(project.sheets, project.SheetRowCount);
    project.PartQuantityTotal = QuantityTotal(project.parts, project.PartRowCount);
    // The optimiser input and result are emptied because they no longer match the remaining rows.
    project.input = OptimiserInput{};
    project.result = RunResult{};
    return true;
}

}  // namespace trimora

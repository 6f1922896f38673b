// The main window's manual run over the sheets, and the same run without a user.
#include "core/text_numbers.h"
#include "optimiser/manual_search.h"

#include <algorithm>

#include "core/canvas.h"
#include "core/project.h"
#include "optimiser/board_trim.h"
#include "optimiser/material_runs.h"

namespace trimora {

namespace {

// Both RebuildParts and FindSheet skip a row unless it still has pieces and both sides are
// positive, so rows run down to zero by earlier sheets drop out of later searches.
bool RowUsable(const PartInput& p) {
    return p.quantity > 0 && p.length > 0 && p.width > 0;
}

}  // namespace

// When IndexMaterials leaves the table empty (a single material), every sheet reads as index 0, as
// does any index past the table's end.
int ManualRun::SheetMaterialIndex(size_t sheetIndex) const {
    return sheetIndex < sheetMaterial_.size() ? sheetMaterial_[sheetIndex] : 0;
}

// Parts fall back to 0 the same way, so with empty tables every part matches every sheet. A
// material missing from the list is -1 and matches only other -1 entries.
bool ManualRun::SameMaterialAs(size_t sheetIndex, size_t partIndex) const {
    const int part = partIndex < partMaterial_.size() ? partMaterial_[partIndex] : 0;
    return SheetMaterialIndex(sheetIndex) == part;
}

// sheet_.number is 1-based, so number - 1 is the sheet's index into SheetInstances and the
// material table. remainingPieces_ counts the positive quantities of every row, whatever its
// material, while parts_ receives copies of only the rows this sheet can take.
void ManualRun::RebuildParts(const Project& project) {
    parts_.clear();
    remainingPieces_ = 0;
    const auto sheet = static_cast<size_t>(sheet_.number - 1);
    const auto& works = project.input.PartWorks;
    for (size_t i = 0; i < works.size(); ++i) {
        const PartWork& w = works[i];
        if (w.quantity > 0) remainingPieces_ += w.quantity;
        // A sheet takes only the parts of its own material.
        if (RowUsable(w) && SameMaterialAs(sheet, i)) parts_.push_back(w);
    }
}

// index is 0-based and is stored as number index + 1. Length and width come from UsableSheet,
// while the trims are kept apart, clamped at 0, and become the offset that Accept adds to every
// record of this sheet.
void ManualRun::SelectSheet(const Project& project, int32_t index) {
    const SheetInstance& board = project.input.SheetInstances[index];
    const SheetInstance s = UsableSheet(board);
    sheet_ = {index + 1, s.length, s.width, std::max(board.trimX, 0), std::max(board.trimY, 0)};
    RebuildParts(project);
}

// Returns the 0-based index of the first sheet from `from` on that has at least one usable part of
// its material fitting unturned, or -1. Accept passes the current 1-based number, which is exactly
// the 0-based index of the following sheet.
int32_t ManualRun::FindSheet(const Project& project, size_t from) const {
    const auto& sheets = project.input.SheetInstances;
    const auto& works = project.input.PartWorks;
    for (size_t k = from; k < sheets.size(); ++k) {
        const SheetInstance usable = UsableSheet(sheets[k]);
        for (size_t i = 0; i < works.size(); ++i) {
            const PartWork& w = works[i];
            if (RowUsable(w) && w.length <= usable.length && w.width <= usable.width &&
                SameMaterialAs(k, i))
                return static_cast<int32_t>(k);
        }
    }
    return -1;
}

// Fills one material index per sheet instance and one per PartWorks row, in the order of the share
// list. The part's material is looked up through its row in project.parts.
void ManualRun::IndexMaterials(const Project& project) {
    sheetMaterial_.clear();
    partMaterial_.clear();
    const std::vector<MaterialShare> shares = MaterialShares(project);
    if (shares.empty()) return;  // one material: every sheet takes every part
    std::vector<std::string> materials;
    for (const MaterialShare& share : shares) materials.push_back(share.material);
    for (const SheetInstance& sheet : project.input.SheetInstances)
        sheetMaterial_.push_back(MaterialIndex(materials, RunSheetMaterial(project, sheet.row)));
    for (const PartInput& part : project.input.PartWorks)
        partMaterial_.push_back(MaterialIndex(materials, project.parts[part.row].material));
}

// Resets the search and clears any earlier result before laying out. Returns kTextNoSheetFits with
// active_ left false when no sheet takes any part, and returns 0 once the first sheet is selected.
int ManualRun::Begin(Project& project) {
    search_.FreeSearch();
    active_ = false;
    stopRequested_ = false;
    project.result.PlacedParts.clear();
    project.result.Offcuts.clear();
    // Layout ids above rowOffset_ mark turned pieces. With 5 rows, id 7 is row 2 turned.
    rowOffset_ = static_cast<int32_t>(project.input.PartInputs.size());
    // rowSizes_ keeps the row sizes for drawing and rule checks, independent of the PartWorks
    // quantities that Accept lowers.
    rowSizes_ = project.input.PartInputs;
    initials_.clear();
    for (const PartInput& row : rowSizes_) {
        std::string initials = project.parts[row.row].initials;
        const size_t begin = initials.find_first_not_of(" \t");
        const size_t end = initials.find_last_not_of(" \t");
        // Spaces and tabs are trimmed from both ends, so "  AB \t" becomes "AB", and an all-blank
        // entry becomes empty.
        initials_.push_back(begin == std::string::npos ? std::string()
                                                       : initials.substr(begin, end - begin + 1));
    }
    IndexMaterials(project);
    const int32_t first = FindSheet(project, 0);
    if (first < 0) return kTextNoSheetFits;
    SelectSheet(project, first);
    sheetsUsed_ = 1;
    active_ = true;
    return 0;
}

// Returns kTextNotANumber and starts nothing when either text fails to parse. Only InitSearch runs
// here: the caller drives the generations and then calls FinishSearch.
int ManualRun::StartSearch(std::string_view alphaText, std::string_view targetText, int manparam) {
    const std::optional<float> alpha = ParseManualAlpha(alphaText);
    const std::optional<int32_t> target = ParseTargetYield(targetText);
    if (!alpha || !target) return kTextNotANumber;
    stopRequested_ = false;
    search_.InitSearch(parts_, ManualCombinationLimit(manparam), *alpha, sheet_.length,
                       sheet_.width, *target, rowOffset_);
    return 0;
}

void ManualRun::FinishSearch() {
    search_.FinishSearch();
}

// Runs one whole search without a user: generations repeat until RunGeneration returns false.
void ManualRun::Search(float alpha, int32_t targetYield, int32_t n) {
    search_.InitSearch(parts_, n, alpha, sheet_.length, sheet_.width, targetYield, rowOffset_);
    while (search_.RunGeneration()) {
    }
    search_.FinishSearch();
}

// Reads and clears in one step, so each stop request is seen once.
bool ManualRun::TakeStopRequest() {
    const bool stopped = stopRequested_;
    stopRequested_ = false;
    return stopped;
}

// Assigning a fresh log3 drops the search's lists, and steering state is cleared along with the
// run.
void ManualRun::Abandon() {
    search_ = log3();
    steer_ = Steer{};
    active_ = false;
    stopRequested_ = false;
}

// An index outside the alternatives gives 0 here and in AlternativeYield.
int32_t ManualRun::AlternativePieces(int32_t alternative) const {
    const auto& alts = search_.Alternatives();
    if (alternative < 0 || alternative >= static_cast<int32_t>(alts.size())) return 0;
    return search_.AllEntry(alts[alternative]).pieces;
}

int32_t ManualRun::AlternativeYield(int32_t alternative) const {
    const auto& alts = search_.Alternatives();
    if (alternative < 0 || alternative >= static_cast<int32_t>(alts.size())) return 0;
    return search_.YieldPercent(alts[alternative]);
}

// Returns nullopt when the run is not active, there is no search data or the index is out of
// range. Otherwise it hands the chosen alternative's entry and triples to the layout overload.
std::optional<ManualAdvance> ManualRun::Accept(Project& project, int32_t alternative,
                                               bool manualDuplicate) {
    const auto& alts = search_.Alternatives();
    if (!active_ || !search_.HasData() || alternative < 0 ||
        alternative >= static_cast<int32_t>(alts.size()))
        return std::nullopt;
    const int32_t k = alts[alternative];
    return Accept(project, {search_.AllEntry(k), search_.AllTriples(k)}, manualDuplicate);
}

// Turns a layout into records on the current sheet, shifted by dx and dy. A part id maps to row r
// in 1..count, unturned, or to id - rowOffset_ with length and width swapped. Rows outside that
// range are dropped.
void ManualRun::LayoutRecords(const ManualLayout& layout, const std::vector<PartInput>& rows,
                              size_t rowCount, int32_t dx, int32_t dy,
                              std::vector<PlacedPart>& parts, std::vector<Offcut>& offcuts) const {
    const CombinationInfo& info = layout.info;
    const std::vector<ManualTriple>& triples = layout.triples;
    const int32_t s = sheet_.number;
    const auto count = static_cast<int32_t>(std::min(rowCount, rows.size()));
    for (size_t t = 0; t < triples.size(); ++t) {
        const ManualTriple& d = triples[t];
        if (d.id == 0) {
            // A gap takes two triples: its corners.
            if (t + 1 < triples.size()) {
                offcuts.push_back(
                    {s, d.x + dx, d.y + dy, triples[t + 1].x + dx, triples[t + 1].y + dy});
                // Skips the second corner, so a lone final id-0 triple adds nothing.
                ++t;
            }
            continue;
        }
        const bool turned = d.id > rowOffset_;
        const int32_t r = turned ? d.id - rowOffset_ : d.id;
        if (r < 1 || r > count) continue;
        const PartInput& row = rows[static_cast<size_t>(r) - 1];
        const Tenths l = turned ? row.width : row.length;
        const Tenths w = turned ? row.length : row.width;
        parts.push_back({s, d.x + dx, d.y + dy, d.x + dx + l, d.y + dy + w, turned ? 1 : 0, r});
    }
    // Covers the area outside the combination's bounding box with two strips that do not overlap.
    // On a 2800 x 2070 sheet with a 2000 x 1500 box, one strip is 800 x 1500 to the right and the
    // other is 2800 x 570 across the bottom.
    if (info.length < sheet_.length)
        offcuts.push_back({s, info.length + dx, dy, sheet_.length + dx, info.width + dy});
    if (info.width < sheet_.width)
        offcuts.push_back({s, dx, info.width + dy, sheet_.length + dx, sheet_.width + dy});
}

// Without a cut-rule limit every layout passes. Otherwise the layout is rebuilt unshifted from
// rowSizes_ and checked against the rules.
bool ManualRun::MeetsRules(const ManualLayout& layout) const {
    if (!rules_.Limited()) return true;
    std::vector<PlacedPart> parts;
    std::vector<Offcut> offcuts;
    LayoutRecords(layout, rowSizes_, rowSizes_.size(), 0, 0, parts, offcuts);
    return MeetsCutRules({sheet_.length, sheet_.width, parts, offcuts}, rules_);
}

// Index of the first alternative meeting the rules. When there is no limit, no data or no
// alternative passes, it is 0, so callers fall back to the first alternative.
int32_t ManualRun::FirstMeetingRules() const {
    if (!rules_.Limited() || !search_.HasData()) return 0;
    const auto& alts = search_.Alternatives();
    for (size_t a = 0; a < alts.size(); ++a)
        if (MeetsRules({search_.AllEntry(alts[a]), search_.AllTriples(alts[a])}))
            return static_cast<int32_t>(a);
    return 0;
}

// Records are added with the sheet's trims as the offset. The row bound is PartWorks.size(), so
// each new part's row - 1 is a valid PartWorks index for the quantity decrement.
std::optional<ManualAdvance> ManualRun::Accept(Project& project, const ManualLayout& layout,
                                               bool manualDuplicate) {
    if (!active_) return std::nullopt;
    auto& parts = project.result.PlacedParts;
    const size_t firstNew = parts.size();
    LayoutRecords(layout, project.input.PartInputs, project.input.PartWorks.size(), sheet_.trimX,
                  sheet_.trimY, parts, project.result.Offcuts);
    for (size_t i = firstNew; i < parts.size(); ++i)
        project.input.PartWorks[static_cast<size_t>(parts[i].row) - 1].quantity -= 1;
    search_.FreeSearch();

    const auto sheetCount = static_cast<int32_t>(project.input.SheetInstances.size());
    // Ends the run on the two terminal outcomes. Only kNextSheet leaves the run active.
    auto finish = [&](ManualAdvance how) {
        active_ = false;
        search_ = log3();  // gives the lists' memory back
        return how;
    };
    // The order matters. If the current sheet is the last, the run ends. Next, duplication may
    // advance sheet_.number up to the last sheet. Only after that is the next sheet searched,
    // starting after wherever duplication stopped.
    if (sheet_.number >= sheetCount) return finish(ManualAdvance::kLastSheetUsed);
    if (manualDuplicate && DuplicateSheetLayout(project) && sheet_.number >= sheetCount)
        return finish(ManualAdvance::kLastSheetUsed);
    const int32_t next = FindSheet(project, static_cast<size_t>(sheet_.number));
    if (next < 0) return finish(ManualAdvance::kFinished);
    SelectSheet(project, next);
    ++sheetsUsed_;
    return ManualAdvance::kNextSheet;
}

// Copies this sheet's parts and offcuts onto each following sheet that matches the original in
// size, trims and material, as long as every row still has as many pieces as the sheet used.
// Returns whether at least one copy was made.
bool ManualRun::DuplicateSheetLayout(Project& project) {
    const int32_t s = sheet_.number;
    const auto& sheets = project.input.SheetInstances;
    auto& works = project.input.PartWorks;
    std::vector<PlacedPart> placed;
    std::vector<Offcut> cut;
    for (const PlacedPart& p : project.result.PlacedParts)
        if (p.sheet == s) placed.push_back(p);
    for (const Offcut& o : project.result.Offcuts)
        if (o.sheet == s) cut.push_back(o);
    std::vector<int32_t> used(works.size(), 0);
    for (const PlacedPart& p : placed)
        if (p.row >= 1 && p.row <= static_cast<int32_t>(used.size())) ++used[p.row - 1];
    auto enoughLeft = [&] {
        for (size_t r = 0; r < used.size(); ++r)
            if (works[r].quantity < used[r]) return false;
        return true;
    };
    bool copied = false;
    // sheets[sheet_.number] is the next sheet, since the number is 1-based. Each copy lowers
    // quantities and advances sheet_.number and sheetsUsed_, so the loop stops at the last sheet
    // or at the first mismatch.
    while (sheet_.number < static_cast<int32_t>(sheets.size())) {
        const SheetInstance& next = sheets[sheet_.number];
        if (next.length != sheets[s - 1].length || next.width != sheets[s - 1].width ||
            next.trimX != sheets[s - 1].trimX || next.trimY != sheets[s - 1].trimY ||
            SheetMaterialIndex(static_cast<size_t>(s - 1)) !=
                SheetMaterialIndex(static_cast<size_t>(sheet_.number)) ||
            !enoughLeft())
            break;
        const int32_t number = sheet_.number + 1;
        for (PlacedPart p : placed) {
            p.sheet = number;
            project.result.PlacedParts.push_back(p);
            works[p.row - 1].quantity -= 1;
        }
        for (Offcut o : cut) {
            o.sheet = number;
            project.result.Offcuts.push_back(o);
        }
        sheet_.number = number;
        ++sheetsUsed_;
        copied = true;
    }
    return copied;
}

void ManualRun::DrawPreview(Canvas& canvas, int32_t alternative, int previewWidth,
                            int previewHeight) const {
    const auto& alts = search_.Alternatives();
    if (!search_.HasData() || alternative < 0 || alternative >= static_cast<int32_t>(alts.size()) ||
        previewWidth <= 0 || previewHeight <= 0)
        return;
    // The larger ratio makes the whole sheet fit. A 28000 x 20700 sheet in a 400 x 300 preview
    // gives ratios of 70 and 69, so the scale is 70 and the sheet is drawn 400 x 295.
    const double scale = std::max(static_cast<double>(sheet_.length) / previewWidth,
                                  static_cast<double>(sheet_.width) / previewHeight);
    // A zero-sized sheet gives scale 0 and nothing is drawn.
    if (scale <= 0) return;
    auto px = [scale](Tenths v) { return static_cast<int>(v / scale); };
    canvas.SetPen(Pen{});
    canvas.FillRect(0, 0, px(sheet_.length), px(sheet_.width), kWhite);
    canvas.FrameRect(0, 0, px(sheet_.length), px(sheet_.width));
    canvas.SetTextColor(kBlack);
    for (const ManualTriple& d : search_.AllTriples(alts[alternative])) {
        if (d.id == 0) continue;
        const bool turned = d.id > rowOffset_;
        const int32_t r = turned ? d.id - rowOffset_ : d.id;
        if (r < 1 || r > static_cast<int32_t>(rowSizes_.size())) continue;
        const PartInput& row = rowSizes_[r - 1];
        const Tenths l = turned ? row.width : row.length;
        const Tenths w = turned ? row.length : row.width;
        canvas.FillRect(px(d.x), px(d.y), px(d.x + l), px(d.y + w), kWhite);
        canvas.FrameRect(px(d.x), px(d.y), px(d.x + l), px(d.y + w));
        // The row number, followed by the part's initials where both fit into the piece.
        const std::string number = std::to_string(r);
        const std::string& initials = initials_[static_cast<size_t>(r - 1)];
        const std::string named = initials.empty() ? number : number + " " + initials;
        // Text starts 5 px inside the piece and must fit within the piece less 6 px in both
        // directions. Otherwise only the row number is drawn.
        const int room = px(d.x + l) - px(d.x) - 6;
        const bool fits = canvas.TextWidth(named) <= room &&
                          canvas.TextHeight(named) <= px(d.y + w) - px(d.y) - 6;
        canvas.TextOut(px(d.x) + 5, px(d.y) + 5, fits ? named : number);
    }
}

// Compares the first alternative's yield with the target. Without alternatives it is false.
bool ManualRun::ChosenBelowTarget() const {
    if (!search_.HasData() || search_.Alternatives().empty()) return false;
    return AlternativeYield(0) < search_.TargetYield();
}

// ---- headless run --------------------------------------------------------------------------

void ManualRun::BeginSteering(float alpha, int32_t targetYield, int32_t n, bool keepBestSearch) {
    // Starts from a fresh Steer so the step, best layout and counters of the previous sheet do not
    // carry over. keepBestSearch decides whether SteerAfterSearch also keeps a copy of the best
    // search.
    steer_ = Steer{};
    steer_.active = true;
    steer_.alpha = alpha;
    steer_.targetYield = targetYield;
    steer_.n = n;
    steer_.keepBestSearch = keepBestSearch;
    // Once the best layout holds every remaining piece that fits the sheet, no alpha can
    // place more.
    steer_.fitting = FittingPieces();
}

// Counts the pieces of parts_ that fit the sheet as given or, only when grain is 0, turned. On a
// 2800 x 2070 sheet a 600 x 2500 part fits only turned, so it counts only with grain 0.
int64_t ManualRun::FittingPieces() const {
    int64_t fitting = 0;
    for (const PartInput& p : parts_) {
        const bool fits = (p.length <= sheet_.length && p.width <= sheet_.width) ||
                          (p.grain == 0 && p.width <= sheet_.length && p.length <= sheet_.width);
        if (fits) fitting += p.quantity;
    }
    return fitting;
}

// True only when the alternative falls short of the target and still leaves fitting pieces off the
// sheet. An out-of-range index gives false.
bool ManualRun::AcceptBelowTarget(int32_t alternative) const {
    const auto& alts = search_.Alternatives();
    if (!search_.HasData() || alternative < 0 || alternative >= static_cast<int32_t>(alts.size()))
        return false;
    return AlternativeYield(alternative) < search_.TargetYield() &&
           AlternativePieces(alternative) < FittingPieces();
}

// The value is computed from the base alpha each time rather than added step by step, so float
// rounding does not build up.
float ManualRun::SteeringAlpha() const {
    // The value a user reaches by pressing +0.010 `step` times.
    const int32_t step = steer_.active ? steer_.step : steer_.bestStep;
    // While steering is active the current step is used. Afterwards bestStep is used, so the alpha
    // reported is the one of the best layout.
    return static_cast<float>(static_cast<double>(steer_.alpha) + step * kSteerAlphaStep);
}

void ManualRun::StartSteeredSearch() {
    stopRequested_ = false;
    search_.InitSearch(parts_, steer_.n, SteeringAlpha(), sheet_.length, sheet_.width,
                       steer_.targetYield, rowOffset_);
}

// Returns kTextNotANumber on bad input. keepBestSearch is true here so that EndSteering can
// restore the best search's alternatives for the window.
int ManualRun::StartSteering(std::string_view alphaText, std::string_view targetText,
                             int manparam) {
    const std::optional<float> alpha = ParseManualAlpha(alphaText);
    const std::optional<int32_t> target = ParseTargetYield(targetText);
    if (!alpha || !target) return kTextNotANumber;
    BeginSteering(*alpha, *target, ManualCombinationLimit(manparam), true);
    StartSteeredSearch();
    return 0;
}

// Called after each search and returns whether to search again at the next step. It stops on: no
// alternatives, patience used up, too many joining searches, target or fitting count reached,
// alpha at 1, or the step limit. Searches that make no joins count toward neither patience nor the
// search limit.
bool ManualRun::SteerAfterSearch() {
    Steer& s = steer_;
    ++s.searches;
    if (search_.Alternatives().empty()) return false;
    const AreaTenths sheetArea = AreaTenths{sheet_.length} * sheet_.width;
    // percentBase is 1% of the sheet area, at least 1 so the yield division never divides by zero.
    const AreaTenths percentBase = std::max<AreaTenths>(1, sheetArea / 100);
    // A search in which no two pieces could be joined offers single pieces only; a user
    // keeps raising alpha until joins appear, and such searches cost next to nothing.
    const bool joined = search_.Generation() > 1 || search_.LastNewCount() > 0;
    // Under a stage limit the first alternative that keeps it.
    const int32_t k = search_.Alternatives()[static_cast<size_t>(FirstMeetingRules())];
    const CombinationInfo info = search_.AllEntry(k);
    const AreaTenths sheetWaste = info.waste + sheetArea - AreaTenths{info.length} * info.width;
    if (!s.best || sheetWaste < s.bestSheetWaste) {
        s.best = ManualLayout{info, search_.AllTriples(k)};
        s.bestSheetWaste = sheetWaste;
        s.bestStep = s.step;
        s.withoutBetter = 0;
        // The search object is copied here so that its alternatives outlive the following
        // searches.
        if (s.keepBestSearch) s.bestSearch = search_;
    } else if (joined && ++s.withoutBetter >= kSteerPatience) {
        return false;
    }
    if (joined && ++s.joiningSearches >= kSteerMaxSearches) return false;
    const AreaTenths bestYield = 100 - s.bestSheetWaste / percentBase;
    if (bestYield >= s.targetYield || s.best->info.pieces >= s.fitting) return false;
    // From alpha 1 on every join is allowed from the first generation: a larger one
    // changes nothing.
    if (!(SteeringAlpha() < 1.0f)) return false;
    // Only this line advances the step, so the step count is also bounded by kSteerMaxSteps.
    return ++s.step < kSteerMaxSteps;
}

// Does nothing unless steering is active. With a best layout the kept search replaces the current
// one, and bestSearch is then emptied to release its lists.
void ManualRun::EndSteering() {
    if (!steer_.active) return;
    steer_.active = false;
    if (steer_.keepBestSearch && steer_.best) search_ = std::move(steer_.bestSearch);
    steer_.bestSearch = log3();
}

// Always runs at least one full search. It returns the best layout, or nullopt when no search gave
// alternatives, and leaves steer_ inactive.
std::optional<ManualLayout> ManualRun::SteeredSearch(float alpha, int32_t targetYield, int32_t n) {
    BeginSteering(alpha, targetYield, n, false);
    // Once the deadline has passed, no further search of this sheet.
    do {
        Search(SteeringAlpha(), targetYield, n);
    } while (SteerAfterSearch() && !PastDeadline());
    std::optional<ManualLayout> best = std::move(steer_.best);
    steer_ = Steer{};
    return best;
}

// Lays out sheet after sheet without a user. Returns Begin's error, or 0 once the loop ends.
int RunManualLayout(Project& project, const ManualLayoutOptions& options) {
    ManualRun run;
    run.SetCutRules(options.rules);
    if (const int error = run.Begin(project); error != 0) return error;
    // Fractional seconds are allowed. Zero or less sets no deadline.
    if (options.seconds > 0)
        run.SetDeadline(std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(options.seconds)));
    for (;;) {
        // Once the bound is spent, every further sheet gets one search with fewer
        // combinations per generation: still whole searches, only shorter ones.
        const int32_t n = run.PastDeadline() ? std::min(ManualCombinationLimit(options.manparam),
                                                        kBoundedCombinationLimit)
                                             : ManualCombinationLimit(options.manparam);
        std::optional<ManualAdvance> advance;
        if (options.steer) {
            const std::optional<ManualLayout> layout =
                run.SteeredSearch(options.alpha, options.targetYield, n);
            // Without a layout, advance stays empty and the loop ends.
            if (layout) advance = run.Accept(project, *layout, options.manualDuplicate);
        } else {
            run.Search(options.alpha, options.targetYield, n);
            advance = run.Accept(project, run.FirstMeetingRules(), options.manualDuplicate);
        }
        // The placed count includes pieces copied by duplication.
        if (advance && options.progress)
            options.progress(static_cast<int64_t>(project.result.PlacedParts.size()),
                             project.input.TotalPieces);
        // Stops on any outcome other than kNextSheet, including nullopt from an inactive run or an
        // empty search.
        if (!advance || *advance != ManualAdvance::kNextSheet) break;
    }
    return 0;
}

}  // namespace trimora

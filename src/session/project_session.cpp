/*
 * Holds the open project together with its last result, the run steps, the stock commands with
 * their undo, the offcut store reservations, and loading and saving. Modified compares a snapshot
 * of the tables, details and result with the one kept at the last MarkSaved. A run goes through
 * PrepareRun, which keeps a BeforeRun copy for restoring, then one layout method, then FinishRun,
 * which rebuilds the reports and may enable the stock commands. reserved_ lists store offcuts held
 * under a holder name; MoveReservations changes their state in the store and drops them from the
 * list. Loading and a new project reset the run state.
 */
#include "session/project_session.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>
#include <utility>

#include "core/program_folder.h"
#include "core/table_columns.h"
#include "core/tables.h"
#include "core/text_numbers.h"
#include "optimiser/material_runs.h"
#include "output/date_format.h"
#include "output/layout_list.h"

namespace trimora {

ProjectSession::ProjectSession(const Settings& settings, const BandTable& bands, TextLookup text,
                               ProgramFolders folders)
    : settings_(&settings),
      bands_(&bands),
      text_(std::move(text)),
      folders_(std::move(folders)),
      store_(OffcutStore::InFolder(ResolveUserDataFolder())) {
    // The fresh, empty project is marked as saved before any edit.
    MarkSaved();
}

// ---- modified -----------------------------------------------------------------------------

namespace {

template <class Row>
std::vector<Row> FilledRows(const RowTable<Row>& table, int32_t rows) {
    // Rows beyond the filled ones are not the project's.
    std::vector<Row> filled;
    // Table rows are numbered from 1: rows 1 to `rows` inclusive are copied, and zero gives an
    // empty vector.
    for (int32_t row = 1; row <= rows; ++row) filled.push_back(table[row]);
    return filled;
}

}  // namespace

ProjectSession::Snapshot ProjectSession::TakeSnapshot() const {
    Snapshot snapshot;
    snapshot.sheetRows = FilledRows(project_.sheets, project_.SheetRowCount);
    snapshot.partRows = FilledRows(project_.parts, project_.PartRowCount);
    snapshot.details = project_.details;
    snapshot.placed = project_.result.PlacedParts;
    snapshot.offcuts = project_.result.Offcuts;
    snapshot.kerf = project_.input.kerf;
    // The statistics texts are compared too, so a changed result counts as a modification.
    snapshot.statistics = texts_.statistics;
    return snapshot;
}

bool ProjectSession::Modified() const {
    // Compared rather than flagged: every way of editing the tables counts, and undoing an
    // edit by hand leaves nothing to save.
    return !(TakeSnapshot() == saved_);
}

// ---- new project and runs -----------------------------------------------------------------

void ProjectSession::ForgetResult() {
    // Clears the result and everything derived from it: the run report, its texts, the stock
    // commands, their undo, the pre-run copy and the method text; the input tables stay.
    project_.result.PlacedParts.clear();
    project_.result.Offcuts.clear();
    lastRun_ = FinishedRun{};
    texts_ = ProjectTexts{};
    stock_.Disable();
    offcutCodes_.clear();
    stockUndo_.reset();
    beforeRun_.reset();
    methodText_ = 0;
}

void ProjectSession::DiscardResult() {
    ForgetResult();
}

void ProjectSession::NewProject() {
    ClearTable(project_, InputTable::Sheets);
    ClearTable(project_, InputTable::Parts);
    // The name is cleared as well, so the next save asks for a file.
    ForgetResult();
    project_.fileName.clear();
    ownFileName_.clear();
    MarkSaved();
}

namespace {

std::string WithNumbers(std::string text, int64_t first, int64_t second) {
    const std::pair<const char*, std::string> values[] = {{"%1", std::to_string(first)},
                                                          {"%2", std::to_string(second)}};
    for (const auto& [mark, value] : values)
        if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace

std::string ManualProgressLine(std::string_view text, int64_t placed, int64_t total) {
    return WithNumbers(std::string(text), placed, total);
}

bool ProjectSession::KeepOnlyMaterial(std::string_view material) {
    // Works on a copy: when no row qualifies the project stays as it was, and the result is
    // discarded only after the change is taken.
    Project restricted = project_;
    if (!trimora::KeepOnlyMaterial(restricted, material)) return false;
    project_ = std::move(restricted);
    DiscardResult();
    return true;
}

Refusal ProjectSession::PrepareRun() {
    // Copied before PrepareOptimiserInput changes the project, so a refusal for capacity or a
    // cancelled run can put the project, the stock state and its undo back.
    BeforeRun before{project_, stock_, stockUndo_};
    Refusal preparation = PrepareOptimiserInput(project_, settings_->JedMere, settings_->Testera,
                                                BoardTrimOfSettings(*settings_));
    if (preparation.Refused()) return preparation;
    project_.input.MaxStages = settings_->MaxStages;
    project_.input.FirstCut = settings_->FirstCut;
    methodText_ = 0;
    // A result that no project file could hold is refused before minutes of computing, not
    // when the user tries to save it.
    const DocumentCapacity capacity = DocumentCapacityOf(DocumentSettings().limits);
    // Rows are checked before pieces, so a job over both limits reports its rows; the larger of
    // the two tables decides.
    const int32_t rows = std::max(project_.SheetRowCount, project_.PartRowCount);
    if (project_.input.TotalPieces > capacity.pieces || rows > capacity.tableRows) {
        Refusal refused;
        if (rows > capacity.tableRows) {
            refused.text = kTextJobTooManyRows;
            // Example: 5000 rows against a limit of 4000 put 5000 in %1 and 4000 in %2 of the
            // message.
            refused.message = WithNumbers(Text(refused.text), rows, capacity.tableRows);
        } else {
            refused.text = kTextJobTooManyPieces;
            refused.message =
                WithNumbers(Text(refused.text), project_.input.TotalPieces, capacity.pieces);
        }
        // The project goes back to its state before preparation, unchanged by the refused run.
        project_ = std::move(before.project);
        return refused;
    }
    // The previous result is replaced: its stock bookkeeping no longer applies.
    stock_.Disable();
    stockUndo_.reset();
    // Kept until FinishRun clears it or a cancelled automatic run restores it.
    beforeRun_ = std::move(before);
    return preparation;
}

bool ProjectSession::LayOutAutomatically(const CandidateProgress& progress,
                                         const std::atomic<bool>* cancel) {
    methodText_ = 0;
    // False from the automatic run means it was cancelled; the project then returns to its state
    // before PrepareRun.
    if (RunAutomaticByMaterial(project_, CandidateCountForAutoparam(settings_->autoparam),
                               DefaultLayoutRandom(), progress, cancel,
                               CutRulesOfSettings(*settings_)))
        return true;
    // beforeRun_ is only set after a PrepareRun that was not refused.
    if (beforeRun_) {
        project_ = std::move(beforeRun_->project);
        stock_ = beforeRun_->stock;
        stockUndo_ = std::move(beforeRun_->stockUndo);
        beforeRun_.reset();
    }
    return false;
}

CutRules CutRulesOfSettings(const Settings& settings) {
    return CutRulesOf(settings.MaxStages, settings.FirstCut);
}

BoardTrim BoardTrimOfSettings(const Settings& settings) {
    BoardTrim trim;
    // Both trims are held between zero and kMaxBoardTrim, so a negative setting means no trim.
    trim.lengthEdges = std::clamp(settings.TrimLength, 0, kMaxBoardTrim);
    trim.widthEdges = std::clamp(settings.TrimWidth, 0, kMaxBoardTrim);
    return trim;
}

BestYieldOptions ProjectSession::BestOptions() const {
    BestYieldOptions options;
    // The dialog keeps the value in range; a session fed from elsewhere must not run forever.
    options.seconds = std::clamp(settings_->BestTime, kBestTimeMin, kBestTimeMax);
    options.rules = CutRulesOfSettings(*settings_);
    return options;
}

std::string BestSoFarLine(std::string_view text, int32_t sheets) {
    std::string line(text);
    const std::string count = std::to_string(sheets);
    // Without a %1 mark the count is appended, so "Sheets: " with 4 gives "Sheets: 4".
    if (const size_t at = line.find("%1"); at != std::string::npos)
        line.replace(at, 2, count);
    else
        line += count;
    return line;
}

std::string BestSoFarLine(std::string_view text, const BestYieldProgress& progress,
                          AreaStyle style) {
    std::string line(text);
    const std::string area = FormatArea(progress.areaUsed, style, true);
    const std::string sheets = std::to_string(progress.sheetsUsed);
    if (const size_t at = line.find("%1"); at != std::string::npos) line.replace(at, 2, area);
    if (const size_t at = line.find("%2"); at != std::string::npos) line.replace(at, 2, sheets);
    return line;
}

int BestProgressPosition(double fraction) {
    // Not a number counts as nothing spent.
    if (!(fraction > 0)) return 0;
    if (fraction >= 1) return 100;
    return static_cast<int>(fraction * 100);
}

void ProjectSession::LayOutBest(const BestYieldOptions& options, const std::atomic<bool>* stop,
                                const BestYieldProgressFn& progress) {
    const bool automatic = RunBestYieldByMaterial(project_, options, stop, progress);
    // Records which method produced the kept result; the reports built later name it.
    methodText_ = automatic ? kTextMadeByAutomatic : kTextMadeBySearch;
}

int ProjectSession::LayOutManually(const ManualLayoutOptions& options) {
    ManualLayoutOptions manual = options;
    methodText_ = 0;
    // The caller's options are copied and the cut rules and manual settings replaced by the
    // shop's, whatever the caller passed.
    manual.rules = CutRulesOfSettings(*settings_);
    manual.manparam = settings_->manparam;
    manual.manualDuplicate = settings_->ManualDuplicate;
    return RunManualLayout(project_, manual);
}

RunEnd ProjectSession::Run(const RunMethod& method, const RunProgress& progress,
                           const std::atomic<bool>* stop) {
    RunEnd run;
    run.preparation = PrepareRun();
    // The caller learns the preparation outcome before any layout starts, including a refusal.
    if (progress.prepared) progress.prepared(run.preparation);
    if (run.preparation.Refused()) return run;
    switch (method.kind) {
        case RunKind::automatic:
            // Only the automatic run reports cancellation; best-yield and manual runs leave
            // cancelled false.
            run.cancelled = !LayOutAutomatically(progress.candidate, stop);
            break;
        case RunKind::bestYield: {
            BestYieldOptions options = BestOptions();
            // A time given with the method replaces the clamped setting and is not clamped itself.
            if (method.seconds) options.seconds = *method.seconds;
            LayOutBest(options, stop, progress.best);
            break;
        }
        case RunKind::manual: {
            ManualLayoutOptions manual = method.manual;
            manual.progress = progress.manual;
            run.refusedText = LayOutManually(manual);
            break;
        }
    }
    // The reports are rebuilt only for a run RunEnd counts as finished.
    if (run.Finished()) run.outcome = FinishRun();
    return run;
}

void ProjectSession::OffcutsResplit() {
    // The offcuts were divided anew: codes given to the old ones name none of them.
    offcutCodes_.clear();
    RebuildResults();
}

void ProjectSession::RebuildResults() {
    ReportOptions options = MakeReportOptions(*settings_, *bands_);
    // The method text of the current result goes into the report.
    options.methodText = methodText_;
    lastRun_ = FinishRunReport(project_, options, text_);
    // Remembers the grouping the layouts were built with, so RegroupLayouts can tell when
    // PrintDuplicate has changed since.
    layoutsGrouped_ = options.PrintDuplicate;
    // A bill that stopped at a text it could not read leaves the statistics as they were.
    if (lastRun_.panel) texts_.statistics = StatisticsTextsOf(*lastRun_.panel);
    texts_.report = PlainText(lastRun_.report);
    texts_.bill = PlainText(lastRun_.bill);
}

void ProjectSession::RegroupLayouts() {
    // Nothing to do without layouts or when the grouping already matches the setting.
    if (lastRun_.layouts.layouts.empty() || layoutsGrouped_ == settings_->PrintDuplicate) return;
    layoutsGrouped_ = settings_->PrintDuplicate;
    lastRun_.layouts = BuildLayoutList(project_.input.SheetInstances, project_.result.PlacedParts,
                                       layoutsGrouped_, project_.SheetRowCount);
}

RunOutcome ProjectSession::FinishRun() {
    // The run succeeded: the pre-run copy is no longer needed for restoring.
    beforeRun_.reset();
    // A new result: no offcut of it is in the store yet.
    offcutCodes_.clear();
    RebuildResults();
    RunOutcome outcome;
    outcome.allPlaced = lastRun_.allPlaced;
    outcome.messageText = lastRun_.messageText;
    outcome.message = lastRun_.message;
    outcome.unplacedLines = lastRun_.unplacedLines;
    outcome.conversionError = lastRun_.conversionError;
    // A report stopped at an unreadable text is no complete result to take stock from.
    if (outcome.Complete()) stock_.EnableAfterRun();
    return outcome;
}

void ProjectSession::GiveUpManualRun() {
    ForgetResult();
}

// ---- stock --------------------------------------------------------------------------------

std::string StoreCodeIn(std::string_view description) {
    // Scans words from the end backwards, skipping blanks, and returns the last word
    // OffcutCodeNumber accepts; "a b c" tests "c", then "b", then "a", and gives empty when none
    // passes.
    std::size_t end = description.size();
    while (end > 0) {
        while (end > 0 && description[end - 1] == ' ') --end;
        std::size_t start = end;
        while (start > 0 && description[start - 1] != ' ') --start;
        const std::string_view word = description.substr(start, end - start);
        if (OffcutCodeNumber(word)) return std::string(word);
        end = start;
    }
    return {};
}

namespace {

std::string Today() {
    // Store entries carry the local date as yyyy-mm-dd.
    return FormatDateTime("yyyy-mm-dd", LocalNow());
}

}  // namespace

std::vector<int32_t> ProjectSession::LayoutSheets() const {
    std::vector<int32_t> sheets;
    // Sheet numbers in the order of the last run's layouts, one per layout.
    for (const Layout& layout : lastRun_.layouts.layouts) sheets.push_back(layout.sheet);
    return sheets;
}

GoodOffcutRules ProjectSession::OffcutRules() const {
    GoodOffcutRules rules;
    rules.kerf = ResultKerf(project_, settings_->Testera);
    rules.minLength = settings_->Visak;
    rules.minWidth = settings_->Visak2;
    rules.unit = settings_->JedMere;
    rules.remnantText = Text(kTextRemnant);
    return rules;
}

std::string ProjectSession::StockRowLine(int32_t count, Tenths length, Tenths width,
                                         const std::string& detail) const {
    const LengthUnit unit = settings_->JedMere;
    // Example: 2, 600 and 400 give "2 × 600 × 400" with the lengths in the shop's unit, then the
    // detail in parentheses when there is one.
    std::string line = std::to_string(count) + " \u00D7 " + FormatLength(length, unit) +
                       " \u00D7 " + FormatLength(width, unit);
    if (!detail.empty()) line += "   (" + detail + ")";
    return line;
}

StockQuestion ProjectSession::GoodOffcutsQuestion() const {
    StockQuestion question;
    const GoodOffcutRules rules = OffcutRules();
    // Equal sizes are counted together, in the order the rows are added.
    std::vector<std::pair<UsableSize, int32_t>> sizes;
    // A linear search keeps the sizes in their first appearance order; equal sizes only add to the
    // count.
    for (const UsableSize& size : GoodOffcutSizes(project_, LayoutSheets(), rules)) {
        auto same = std::find_if(sizes.begin(), sizes.end(),
                                 [&](const auto& entry) { return entry.first == size; });
        if (same != sizes.end())
            ++same->second;
        else
            sizes.emplace_back(size, 1);
    }
    if (sizes.empty()) {
        question.text = Text(kTextOffcutsNothing);
        return question;
    }
    std::vector<std::string> lines;
    for (const auto& [size, count] : sizes)
        lines.push_back(StockRowLine(count, size.length, size.width, rules.remnantText));
    question.text = StockQuestionText(kTextOffcutsQuestion, lines);
    return question;
}

std::string ProjectSession::StockQuestionText(int head,
                                              const std::vector<std::string>& lines) const {
    // A message box holds so many lines; the rest are counted.
    std::string text = Text(head) + "\n";
    // At most kUnplacedRowsShown lines are listed: with 12 lines and 10 shown, 10 are listed and
    // the more-rows text says 2.
    const size_t listed = std::min(lines.size(), static_cast<size_t>(kUnplacedRowsShown));
    for (size_t i = 0; i < listed; ++i) text += "\n" + lines[i];
    if (lines.size() > listed)
        text += "\n" + Text(kTextMoreRows) + std::to_string(lines.size() - listed);
    return text + "\n\n" + Text(kTextStockUndoHint);
}

StockQuestion ProjectSession::UsedSheetsQuestion() const {
    StockQuestion question;
    const LengthUnit unit = settings_->JedMere;
    const std::optional<std::vector<RowTaking>> plan = PlanUsedSheets(project_, unit);
    // Without a plan a quantity could not be read as a number; text stays empty and messageText
    // carries the reason.
    if (!plan) {
        question.messageText = kTextNotANumber;
        return question;
    }
    std::vector<std::string> lines;
    for (size_t i = 0; i < plan->size(); ++i) {
        const RowTaking& row = (*plan)[i];
        // A row with nothing taken that is also not removed is left out of the list.
        if (row.taken == 0 && !row.Removed()) continue;
        // Plan index 0 is table row 1.
        const int32_t r = static_cast<int32_t>(i) + 1;
        // The detail shows the row number and its quantity before and after, such as 5 → 2 for
        // three sheets taken.
        std::string detail = Text(kTextRowLabel) + std::to_string(r) + ": " +
                             std::to_string(row.quantity) + " \u2192 " +
                             std::to_string(row.quantity - row.taken);
        if (row.Removed()) detail += ", " + Text(kTextRowRemoved);
        lines.push_back(StockRowLine(row.taken, project_.sheets[r].length.In(unit),
                                     project_.sheets[r].width.In(unit), detail));
    }
    if (lines.empty()) {
        question.text = Text(kTextSubtractNothing);
        return question;
    }
    question.text = StockQuestionText(kTextSubtractQuestion, lines);
    return question;
}

StockOutcome ProjectSession::TransferGoodOffcuts(bool toStore) {
    // An empty outcome when the command is not enabled for this result.
    if (!stock_.transferGoodOffcuts) return {};
    const std::vector<int32_t> layoutSheets = LayoutSheets();
    const GoodOffcutRules rules = OffcutRules();
    // The undo holds the sheet table and stock state as they were before the transfer.
    StockUndo undo{
        project_.sheets, project_.SheetRowCount, project_.SheetQuantityTotal, stock_, {}};
    std::vector<std::string> codes;
    if (toStore) {
        const std::vector<GoodOffcut> good = GoodOffcuts(project_, layoutSheets, rules);
        const std::string holder = ProjectName();
        std::vector<StoredOffcut> entries;
        for (const GoodOffcut& offcut : good) {
            StoredOffcut entry;
            entry.length = offcut.size.length;
            entry.width = offcut.size.width;
            entry.material = OffcutMaterial(project_, offcut.index);
            entry.project = holder;
            entry.date = Today();
            // The project holds them as sheet rows now; they are free for others once it
            // closes without using them.
            entry.state = OffcutState::Reserved;
            entry.holder = holder;
            entries.push_back(std::move(entry));
        }
        // The store is written before the project changes: when it refuses, the project and its
        // codes stay untouched.
        const StoreOutcome stored = store_.Add(std::move(entries));
        if (!stored.Ok()) {
            StockOutcome refused;
            refused.storeText = stored.messageText;
            refused.storeMessage = StoreMessageText(stored, text_);
            return refused;
        }
        codes = stored.codes;
        // One entry per offcut of the result, by its index; offcuts that were not stored keep an
        // empty code.
        offcutCodes_.assign(project_.result.Offcuts.size(), std::string());
        // Bounded by both lists, in case the store returned fewer codes than offcuts it was given.
        for (std::size_t k = 0; k < good.size() && k < codes.size(); ++k) {
            offcutCodes_[static_cast<std::size_t>(good[k].index)] = codes[k];
            reserved_.push_back({codes[k], holder});
        }
        undo.storeCodes = codes;
    }
    // Gets the store codes, or none when the offcuts are only moved into the sheet table.
    trimora::TransferGoodOffcuts(project_, layoutSheets, rules, stock_, codes);
    stockUndo_ = std::move(undo);
    return StockOutcome{true, 0, 0, {}};
}

StockOutcome ProjectSession::SubtractUsedSheets() {
    if (!stock_.subtractUsedSheets) return {};
    // The store offcuts among the sheets that carry parts, as the run saw their rows.
    std::vector<char> carries(project_.input.SheetInstances.size() + 1, 0);
    for (const PlacedPart& part : project_.result.PlacedParts)
        if (part.sheet >= 1 && part.sheet < static_cast<int32_t>(carries.size()))
            carries[static_cast<std::size_t>(part.sheet)] = 1;
    std::vector<std::string> used;
    // Only sheets carrying at least one part give a store code, read from the description of their
    // row.
    for (const SheetInstance& sheet : project_.input.SheetInstances)
        if (carries[static_cast<std::size_t>(sheet.number)] != 0)
            if (std::string code = StoreCodeIn(RunSheetDescription(project_, sheet.row));
                !code.empty())
                used.push_back(std::move(code));

    StockUndo undo{
        project_.sheets, project_.SheetRowCount, project_.SheetQuantityTotal, stock_, {}};
    // The subtraction works on a copy; only its subtractUsedSheets switch is taken back after
    // success.
    StockActions actions = stock_;
    const int refused = trimora::SubtractUsedSheets(project_, settings_->JedMere, actions);
    // Refused, nothing changed: the user corrects the quantity and tries again.
    if (refused != 0) return StockOutcome{false, refused, 0, {}};
    stock_.subtractUsedSheets = actions.subtractUsedSheets;
    StockOutcome outcome{true, 0, 0, {}};
    // Marked used only where this session holds them: another project's reservation stays.
    std::vector<Reservation> marked;
    for (const Reservation& reservation : reserved_)
        if (std::find(used.begin(), used.end(), reservation.code) != used.end())
            marked.push_back(reservation);
    // A store that refuses is reported in the outcome, but the table change is kept.
    const StoreOutcome moved = MoveReservations(marked, OffcutState::Used);
    if (!moved.Ok()) {
        outcome.storeText = moved.messageText;
        outcome.storeMessage = StoreMessageText(moved, text_);
    }
    // A store offcut marked used stays used: then the table change cannot be taken back either.
    if (marked.empty())
        stockUndo_ = std::move(undo);
    else
        stockUndo_.reset();
    return outcome;
}

StoreOutcome ProjectSession::MoveReservations(std::vector<Reservation> reservations,
                                              OffcutState to) {
    StoreOutcome outcome;
    while (!reservations.empty()) {
        // One change per name the reservations were made under (the title may have changed).
        const std::string holder = reservations.front().holder;
        std::vector<std::string> codes;
        for (const Reservation& reservation : reservations)
            if (reservation.holder == holder) codes.push_back(reservation.code);
        // One store Move per holder; the first refusal stops the loop and leaves the remaining
        // reservations in reserved_.
        outcome = store_.Move(codes, to, holder, true);
        if (!outcome.Ok()) return outcome;
        // Handled reservations leave both lists, so the loop ends once every holder has been
        // moved.
        std::erase_if(reservations, [&](const Reservation& r) { return r.holder == holder; });
        std::erase_if(reserved_, [&](const Reservation& r) {
            return r.holder == holder &&
                   std::find(codes.begin(), codes.end(), r.code) != codes.end();
        });
    }
    return outcome;
}

std::string ProjectSession::ProjectName() const {
    // The cover title wins; without one the file name without folder and extension, and an unnamed
    // project gives an empty name.
    if (!project_.details.coverTitle.empty()) return project_.details.coverTitle;
    return std::filesystem::path(ownFileName_).stem().string();
}

StoreOutcome ProjectSession::TakeFromStore(std::vector<std::string> codes) {
    // A code chosen twice is still one offcut.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    const std::string holder = ProjectName();
    // All codes are reserved in one store call; on refusal the project gets no rows.
    StoreOutcome taken = store_.Move(codes, OffcutState::Reserved, holder);
    if (!taken.Ok()) return taken;
    for (const std::string& code : codes) {
        const auto found = std::find_if(taken.data.offcuts.begin(), taken.data.offcuts.end(),
                                        [&](const StoredOffcut& o) { return o.code == code; });
        // A code missing from the returned data adds no row.
        if (found == taken.data.offcuts.end()) continue;
        AppendOneOffSheetRow(project_, {found->length, found->width}, settings_->JedMere,
                             Text(kTextRemnant) + " " + code, found->material);
        reserved_.push_back({code, holder});
    }
    // The total is counted anew because rows were appended.
    project_.SheetQuantityTotal = QuantityTotal(project_.sheets, project_.SheetRowCount);
    return taken;
}

StoreOutcome ProjectSession::ReserveStoreRows() {
    // True when this session already holds the code.
    auto held = [this](const std::string& code) {
        return std::any_of(reserved_.begin(), reserved_.end(),
                           [&](const Reservation& r) { return r.code == code; });
    };
    std::vector<std::string> codes;
    // Each code is collected once from the sheet descriptions, skipping those already held.
    for (int32_t row = 1; row <= project_.SheetRowCount; ++row)
        if (std::string code = StoreCodeIn(project_.sheets[row].description);
            !code.empty() && !held(code) &&
            std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(std::move(code));
    if (codes.empty()) return {};
    StoreOutcome read = store_.Read();
    if (!read.Ok()) return read;
    const std::string holder = ProjectName();
    std::vector<std::string> free;
    std::string gone;
    for (const std::string& code : codes) {
        const auto found = std::find_if(read.data.offcuts.begin(), read.data.offcuts.end(),
                                        [&](const StoredOffcut& o) { return o.code == code; });
        if (found == read.data.offcuts.end()) continue;
        // In stock: reserved now; reserved under this project's name: held again; any other state:
        // only the first such code is reported.
        if (found->state == OffcutState::InStock)
            free.push_back(code);
        else if (found->state == OffcutState::Reserved && found->holder == holder)
            reserved_.push_back({code, holder});  // still held from an earlier start
        else if (gone.empty())
            gone = code;
    }
    if (!free.empty()) {
        // All free codes are reserved in one store call; on refusal none of them is recorded as
        // held.
        StoreOutcome taken = store_.Move(free, OffcutState::Reserved, holder);
        if (!taken.Ok()) return taken;
        for (const std::string& code : free) reserved_.push_back({code, holder});
    }
    StoreOutcome outcome;
    if (!gone.empty()) {
        outcome.messageText = kTextStoreNotInStock;
        outcome.subject = gone;
    }
    return outcome;
}

StoreOutcome ProjectSession::ReleaseReservations() {
    // The parameter is a copy, so MoveReservations can erase from reserved_ while it works through
    // its own list.
    return MoveReservations(reserved_, OffcutState::InStock);
}

bool ProjectSession::UndoStock() {
    // One level of undo only; false when there is nothing to undo.
    if (!stockUndo_) return false;
    project_.sheets = std::move(stockUndo_->sheets);
    project_.SheetRowCount = stockUndo_->SheetRowCount;
    project_.SheetQuantityTotal = stockUndo_->SheetQuantityTotal;
    stock_ = stockUndo_->stock;
    // Offcuts the command put into the store are no rows of this project any more: their
    // reservation goes, and they stay in stock for any project. A store that refuses keeps
    // them reserved until the project closes.
    std::vector<Reservation> release;
    for (const Reservation& reservation : reserved_)
        if (std::find(stockUndo_->storeCodes.begin(), stockUndo_->storeCodes.end(),
                      reservation.code) != stockUndo_->storeCodes.end())
            release.push_back(reservation);
    if (!release.empty()) {
        // The store's answer is not checked: on refusal the reservations stay in reserved_.
        MoveReservations(std::move(release), OffcutState::InStock);
        offcutCodes_.clear();
    }
    stockUndo_.reset();
    return true;
}

// ---- files --------------------------------------------------------------------------------

ProjectDocumentSettings ProjectSession::DocumentSettings() const {
    return DocumentSettingsOf(*settings_);
}

std::filesystem::path ProjectSession::DialogFolder() const {
    // The name remembered from the last program start may be a folder (the projects folder
    // at a first start): then the dialogs start in it, even before the first save created it.
    std::error_code error;
    // The error_code overload makes an unreadable path count as no folder instead of throwing.
    if (!project_.fileName.empty() && (std::filesystem::is_directory(project_.fileName, error) ||
                                       SameFolderName(project_.fileName, folders_.projects)))
        return project_.fileName;
    return ProjectDialogFolder(project_, folders_.projects);
}

std::filesystem::path ProjectSession::SaveDialogFolder() const {
    const std::filesystem::path folder = DialogFolder();
    std::error_code error;
    // The projects folder is created only when the save dialog would open in it.
    if (!folders_.projects.empty() && SameFolderName(folder, folders_.projects))
        std::filesystem::create_directories(folders_.projects, error);
    return folder;
}

SessionLoadOutcome ProjectSession::Load(const std::string& path, bool add, LoadSource source) {
    SessionLoadOutcome outcome;
    LoadOptions options;
    options.path = path;
    options.add = add;
    options.source = source;
    outcome.file = LoadProject(project_, texts_, DocumentSettings(), options);
    // A file that did not load leaves the session's name and run state untouched.
    if (outcome.file.status != LoadStatus::Loaded) return outcome;
    // Appending rows keeps the project's own name; an XML file is never appended.
    std::string extension = std::filesystem::path(path).extension().string();
    // Lowercased so ".XML" matches as well.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A whole load or an XML file gives the project its loaded name; added rows keep the previous
    // one.
    if (!add || extension == ".xml") {
        ownFileName_ = project_.fileName;
        outcome.ownFileNameChanged = true;
    }
    // The tables are new: the last run belongs to another project now.
    lastRun_ = FinishedRun{};
    stock_.Disable();
    offcutCodes_.clear();
    stockUndo_.reset();
    beforeRun_.reset();
    methodText_ = 0;
    // The file keeps no saw rules: its cut sequences follow the shop's settings.
    project_.input.MaxStages = settings_->MaxStages;
    project_.input.FirstCut = settings_->FirstCut;
    // A file that asks to show its results gets the reports rebuilt as after a run.
    if (outcome.file.showResults) outcome.reopened = FinishRun();
    // A project read whole is as its file keeps it; added rows are not in any file yet.
    if (outcome.ownFileNameChanged) MarkSaved();
    return outcome;
}

std::string ProjectSession::WindowCaption() const {
    if (ownFileName_.empty()) return "Trimora - " + Text(kTextUntitledCaption);
    // Either separator: a remembered name may come from a Windows folder.
    const size_t slash = ownFileName_.find_last_of("/\\");
    return "Trimora - " +
           (slash == std::string::npos ? ownFileName_ : ownFileName_.substr(slash + 1));
}

SavePlan ProjectSession::PlanSave(bool saveAs, bool asXml) const {
    SavePlan plan;
    // A project with both tables empty is not saved.
    if (project_.SheetRowCount <= 0 && project_.PartRowCount <= 0) {
        plan.refusal.text = kTextProjectNotSaved;
        return plan;
    }
    // Only a file name the session itself loaded or saved counts as named; anything else opens the
    // dialog.
    const bool named = !project_.fileName.empty() && project_.fileName == ownFileName_;
    plan.needsDialog = SaveNeedsDialog(project_, saveAs || !named, asXml);
    return plan;
}

SaveOutcome ProjectSession::Save(bool saveAs, bool asXml, const std::string& chosenPath) {
    if (project_.SheetRowCount <= 0 && project_.PartRowCount <= 0) {
        SaveOutcome refused;
        refused.refusal.text = kTextProjectNotSaved;
        return refused;
    }
    // Same rule as PlanSave, so the plan and the save agree on whether a dialog is needed.
    const bool named = !project_.fileName.empty() && project_.fileName == ownFileName_;
    SaveOptions options;
    options.saveAs = saveAs || !named;
    options.asXml = asXml;
    options.chosenPath = chosenPath;
    options.templatePath = folders_.File(ProjectTemplatePath).ReadPath();
    // Saving starts from the project template read from the program folders.
    SaveOutcome outcome = SaveProject(project_, DocumentSettings(), texts_, options);
    if (outcome.refusal.Refused() || outcome.cancelled) return outcome;
    // An export leaves the project's own file as it was.
    if (!asXml) {
        // After a normal save the chosen file becomes the project's own name and the saved state.
        ownFileName_ = project_.fileName;
        MarkSaved();
    }
    return outcome;
}

}  // namespace trimora

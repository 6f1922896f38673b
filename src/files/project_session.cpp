/*
 * ProjectSession owns the open project and the state around one optimiser run: the last finished
 * run, its plain texts, the stock actions offered after it and one level of stock undo. A run goes
 * PrepareRun, then LayOutAutomatically, LayOutBest or LayOutManually, then FinishRun. PrepareRun
 * keeps a copy of the project so that a refused or failed automatic run can put it back. Modified
 * compares a fresh snapshot of tables and result with saved_; MarkSaved is called at construction,
 * on a new project, after a whole load and after a non-XML save. ownFileName_ tracks the file the
 * project itself belongs to, which decides the caption and whether a save becomes save-as.
 */
#include "files/project_session.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>
#include <utility>

namespace trimora {

// Settings and BandTable are kept by address, not copied, so both must outlive the session, and
// later changes to Settings are seen by every run and question.
ProjectSession::ProjectSession(const Settings& settings, const BandTable& bands, TextLookup text,
                               std::filesystem::path programFolder)
    : settings_(&settings),
      bands_(&bands),
      text_(std::move(text)),
      programFolder_(std::move(programFolder)) {
    // The empty starting project is marked saved, so a session that was never edited has nothing
    // to save.
    MarkSaved();
}

// ---- modified -----------------------------------------------------------------------------

namespace {

// Cells go in row by row, columns 1 to ColumnCount - 1, so two tables compare equal only when
// their filled rows match cell for cell; rows 2 with 4 columns adds 6 cells.
void AppendCells(const TextGrid& grid, int32_t rows, std::vector<std::string>& cells) {
    // Column 0 holds no data; rows beyond the filled ones are not the project's.
    for (int32_t row = 1; row <= rows; ++row)
        for (int column = 1; column < grid.ColumnCount(); ++column)
            cells.push_back(grid.Cell(column, row));
}

}  // namespace

// Gathers what a save would keep: the filled cells of both tables, details, placed parts, offcuts,
// kerf and the statistics texts. Report and bill texts are left out, so rebuilding them alone
// never marks the project modified.
ProjectSession::Snapshot ProjectSession::TakeSnapshot() const {
    Snapshot snapshot;
    AppendCells(project_.sheets, project_.SheetRowCount, snapshot.sheetCells);
    AppendCells(project_.parts, project_.PartRowCount, snapshot.partCells);
    snapshot.details = project_.details;
    snapshot.placed = project_.result.PlacedParts;
    snapshot.offcuts = project_.result.Offcuts;
    snapshot.kerf = project_.input.kerf;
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
    // Drops the result and everything derived from it, including the stock undo and the pre-run
    // copy, so neither UndoStock nor a failed run can bring back an older state afterwards.
    project_.result.PlacedParts.clear();
    project_.result.Offcuts.clear();
    lastRun_ = FinishedRun{};
    texts_ = ProjectTexts{};
    stock_.Disable();
    stockUndo_.reset();
    beforeRun_.reset();
}

void ProjectSession::DiscardResult() {
    ForgetResult();
}

// Both tables and both file names are cleared, so the caption shows the untitled text and the next
// save is treated as save-as.
void ProjectSession::NewProject() {
    ClearTable(project_, InputTable::Sheets);
    ClearTable(project_, InputTable::Parts);
    ForgetResult();
    project_.fileName.clear();
    ownFileName_.clear();
    MarkSaved();
}

namespace {

// Only the first %1 and the first %2 are replaced: "%1 of %2" with 5 and 20 gives "5 of 20". A
// text without a mark leaves that number out.
std::string WithNumbers(std::string text, int64_t first, int64_t second) {
    const std::pair<const char*, std::string> values[] = {{"%1", std::to_string(first)},
                                                          {"%2", std::to_string(second)}};
    for (const auto& [mark, value] : values)
        if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace

// Fills a manual-layout progress text, such as 12 placed of 40.
std::string ManualProgressLine(std::string_view text, int64_t placed, int64_t total) {
    return WithNumbers(std::string(text), placed, total);
}

// BeforeRun copies the project, stock flags and stock undo before PrepareOptimiserInput may change
// project_; the copy is restored here on refusal and in LayOutAutomatically on failure.
Preparation ProjectSession::PrepareRun() {
    BeforeRun before{project_, stock_, stockUndo_};
    Preparation preparation =
        PrepareOptimiserInput(project_, settings_->JedMere, settings_->Testera);
    if (!preparation.Ready()) return preparation;
    // A result that no project file could hold is refused before minutes of computing, not
    // when the user tries to save it.
    const DocumentCapacity capacity = DocumentCapacityOf(DocumentSettings().limits);
    // The larger row count is checked, since each table must fit the document.
    const int32_t rows = std::max(project_.SheetRowCount, project_.PartRowCount);
    if (project_.input.TotalPieces > capacity.pieces || rows > capacity.tableRows) {
        Preparation refused;
        refused.status = 1;
        // Too many rows is reported ahead of too many pieces when both apply; with 1200 rows
        // against a limit of 1000, %1 becomes 1200 and %2 1000.
        if (rows > capacity.tableRows) {
            refused.text = kTextJobTooManyRows;
            refused.message = WithNumbers(Text(refused.text), rows, capacity.tableRows);
        } else {
            refused.text = kTextJobTooManyPieces;
            refused.message =
                WithNumbers(Text(refused.text), project_.input.TotalPieces, capacity.pieces);
        }
        // The copy taken before preparation is put back, so a refused run leaves project_ as it
        // was.
        project_ = std::move(before.project);
        return refused;
    }
    // The previous result is replaced: its stock bookkeeping no longer applies.
    stock_.Disable();
    stockUndo_.reset();
    // The copy is kept until FinishRun, so a failed automatic layout can restore it.
    beforeRun_ = std::move(before);
    return preparation;
}

bool ProjectSession::LayOutAutomatically(const CandidateProgress& progress,
                                         const std::atomic<bool>* cancel) {
    // On success the copy stays for FinishRun to drop; when the layout returns false, project,
    // stock flags and stock undo return to their state before PrepareRun, and the copy is used up.
    if (RunAutomaticLayout(project_.input, project_.result,
                           CandidateCountForAutoparam(settings_->autoparam), DefaultLayoutRandom(),
                           progress, cancel))
        return true;
    if (beforeRun_) {
        project_ = std::move(beforeRun_->project);
        stock_ = beforeRun_->stock;
        stockUndo_ = std::move(beforeRun_->stockUndo);
        beforeRun_.reset();
    }
    return false;
}

BestYieldOptions ProjectSession::BestOptions() const {
    BestYieldOptions options;
    // The dialog keeps the value in range; a session fed from elsewhere must not run forever.
    options.seconds = std::clamp(settings_->BestTime, kBestTimeMin, kBestTimeMax);
    return options;
}

// Unlike WithNumbers, a text without %1 gets the count appended: "Best: " with 7 becomes "Best:
// 7".
std::string BestSoFarLine(std::string_view text, int32_t sheets) {
    std::string line(text);
    const std::string count = std::to_string(sheets);
    if (const size_t at = line.find("%1"); at != std::string::npos)
        line.replace(at, 2, count);
    else
        line += count;
    return line;
}

int BestProgressPosition(double fraction) {
    // Not a number counts as nothing spent.
    if (!(fraction > 0)) return 0;
    if (fraction >= 1) return 100;
    // Truncates: 0.999 gives 99, so 100 is shown only once the fraction reaches 1.
    return static_cast<int>(fraction * 100);
}

void ProjectSession::LayOutBest(const BestYieldOptions& options, const std::atomic<bool>* stop,
                                const BestYieldProgressFn& progress) {
    RunBestYieldLayout(project_.input, project_.result, options, stop, progress);
}

int ProjectSession::LayOutManually(const ManualLayoutOptions& options) {
    // The caller's options are copied and manparam and ManualDuplicate from Settings laid over
    // them, so the session settings always win.
    ManualLayoutOptions manual = options;
    manual.manparam = settings_->manparam;
    manual.manualDuplicate = settings_->ManualDuplicate;
    return RunManualLayout(project_, manual);
}

void ProjectSession::RebuildResults() {
    // Rebuilds report, bill and layouts from the current project and settings; texts_ then holds
    // the plain copies that SaveProject receives.
    lastRun_ = FinishRunReport(project_, MakeReportOptions(*settings_, *bands_), text_);
    // A bill that stopped at a text it could not read leaves the statistics as they were.
    if (lastRun_.panel) texts_.statistics = StatisticsTextsOf(*lastRun_.panel);
    texts_.report = PlainText(lastRun_.report);
    texts_.bill = PlainText(lastRun_.bill);
}

RunOutcome ProjectSession::FinishRun() {
    // The pre-run copy is of no further use once a run finishes.
    beforeRun_.reset();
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

std::vector<int32_t> ProjectSession::LayoutSheets() const {
    std::vector<int32_t> sheets;
    // One entry per layout of the last run, in layout order; repeated sheets are kept.
    for (const Layout& layout : lastRun_.layouts.layouts) sheets.push_back(layout.sheet);
    return sheets;
}

GoodOffcutRules ProjectSession::OffcutRules() const {
    GoodOffcutRules rules;
    // Built fresh on each call, so the offcut question and the transfer use the same rules as long
    // as Settings does not change between them.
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
    // Count, then length and width formatted in the JedMere unit, joined by multiplication signs;
    // a detail follows in parentheses after three spaces.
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
    for (const UsableSize& size : GoodOffcutSizes(project_, LayoutSheets(), rules)) {
        auto same = std::find_if(sizes.begin(), sizes.end(),
                                 [&](const auto& entry) { return entry.first == size; });
        if (same != sizes.end())
            ++same->second;
        else
            sizes.emplace_back(size, 1);
    }
    // No good offcut: the text says so and no list is built.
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
    // If 25 lines come in and kUnplacedRowsShown is 20, 20 are listed and the more-rows text ends
    // with 5.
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
    // No plan means a quantity cell could not be read: the caller gets the text number in
    // messageText and the question text stays empty.
    if (!plan) {
        question.messageText = kTextQuantityCell;
        return question;
    }
    std::vector<std::string> lines;
    for (size_t i = 0; i < plan->size(); ++i) {
        const RowTaking& row = (*plan)[i];
        // Rows that lose nothing and are not removed stay out of the list.
        if (row.taken == 0 && !row.Removed()) continue;
        // Plan index 0 is table row 1; row 2 with quantity 5 and 3 taken reads "2: 5 → 2" after
        // the row label.
        const int32_t r = static_cast<int32_t>(i) + 1;
        std::string detail = Text(kTextRowLabel) + std::to_string(r) + ": " +
                             std::to_string(row.quantity) + " \u2192 " +
                             std::to_string(row.quantity - row.taken);
        if (row.Removed()) detail += ", " + Text(kTextRowRemoved);
        lines.push_back(
            StockRowLine(row.taken, ParseLength(unit, project_.sheets.Cell(kLengthColumn, r)),
                         ParseLength(unit, project_.sheets.Cell(kWidthColumn, r)), detail));
    }
    if (lines.empty()) {
        question.text = Text(kTextSubtractNothing);
        return question;
    }
    question.text = StockQuestionText(kTextSubtractQuestion, lines);
    return question;
}

StockOutcome ProjectSession::TransferGoodOffcuts() {
    // An action that is not offered returns a default outcome and changes nothing.
    if (!stock_.transferGoodOffcuts) return {};
    // The sheets table, its row count, quantity total and the stock flags are copied before the
    // change, so UndoStock can put back exactly this step.
    StockUndo undo{project_.sheets, project_.SheetRowCount, project_.SheetQuantityTotal, stock_};
    trimora::TransferGoodOffcuts(project_, LayoutSheets(), OffcutRules(), stock_);
    stockUndo_ = std::move(undo);
    return StockOutcome{true, 0};
}

StockOutcome ProjectSession::SubtractUsedSheets() {
    if (!stock_.subtractUsedSheets) return {};
    StockUndo undo{project_.sheets, project_.SheetRowCount, project_.SheetQuantityTotal, stock_};
    // Works on a copy of the flags so that a refusal leaves stock_ untouched.
    StockActions actions = stock_;
    const int refused = trimora::SubtractUsedSheets(project_, settings_->JedMere, actions);
    // Refused, nothing changed: the user corrects the quantity and tries again.
    if (refused != 0) return StockOutcome{false, refused};
    // Only the subtract flag is taken back from the copy.
    stock_.subtractUsedSheets = actions.subtractUsedSheets;
    stockUndo_ = std::move(undo);
    return StockOutcome{true, 0};
}

// One level only: the undo is dropped after use, so a second call returns false.
bool ProjectSession::UndoStock() {
    if (!stockUndo_) return false;
    project_.sheets = std::move(stockUndo_->sheets);
    project_.SheetRowCount = stockUndo_->SheetRowCount;
    project_.SheetQuantityTotal = stockUndo_->SheetQuantityTotal;
    stock_ = stockUndo_->stock;
    stockUndo_.reset();
    return true;
}

// ---- files --------------------------------------------------------------------------------

ProjectDocumentSettings ProjectSession::DocumentSettings() const {
    return DocumentSettingsOf(*settings_);
}

std::filesystem::path ProjectSession::DialogFolder() const {
    // The name remembered from the last program start may be a folder (the Projects folder
    // at a first start): then the dialogs start in it.
    std::error_code error;
    if (!project_.fileName.empty() && std::filesystem::is_directory(project_.fileName, error))
        return project_.fileName;
    return ProjectDialogFolder(project_, programFolder_);
}

SessionLoadOutcome ProjectSession::Load(const std::string& path, bool add, LoadSource source) {
    SessionLoadOutcome outcome;
    LoadOptions options;
    options.path = path;
    options.add = add;
    options.source = source;
    // LoadProject fills project_ and texts_; any status but Loaded returns before the run state
    // below is reset.
    outcome.file = LoadProject(project_, texts_, DocumentSettings(), options);
    if (outcome.file.status != LoadStatus::Loaded) return outcome;
    // Appending rows keeps the project's own name; an XML file is never appended.
    std::string extension = std::filesystem::path(path).extension().string();
    // Lower-cased byte by byte so ".XML" counts as well.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!add || extension == ".xml") {
        ownFileName_ = project_.fileName;
        outcome.ownFileNameChanged = true;
    }
    // The tables are new: the last run belongs to another project now.
    lastRun_ = FinishedRun{};
    stock_.Disable();
    stockUndo_.reset();
    beforeRun_.reset();
    // A file that keeps its result has it rebuilt through FinishRun, which offers stock actions
    // again when the report is complete.
    if (outcome.file.showResults) outcome.reopened = FinishRun();
    // A project read whole is as its file keeps it; added rows are not in any file yet.
    if (outcome.ownFileNameChanged) MarkSaved();
    return outcome;
}

std::string ProjectSession::WindowCaption() const {
    constexpr int kUntitledCaption = 248;
    if (ownFileName_.empty()) return "Trimora - " + Text(kUntitledCaption);
    // Either separator: a remembered name may come from a Windows folder.
    const size_t slash = ownFileName_.find_last_of("/\\");
    return "Trimora - " +
           (slash == std::string::npos ? ownFileName_ : ownFileName_.substr(slash + 1));
}

SavePlan ProjectSession::PlanSave(bool saveAs, bool asXml) const {
    SavePlan plan;
    // Both tables empty: nothing is saved and no dialog is needed.
    if (project_.SheetRowCount <= 0 && project_.PartRowCount <= 0) {
        plan.messageText = kTextNothingToSave;
        return plan;
    }
    // The project counts as named only if its file name is still the one it was loaded or saved
    // under; otherwise saving becomes save-as.
    const bool named = !project_.fileName.empty() && project_.fileName == ownFileName_;
    plan.needsDialog = SaveNeedsDialog(project_, saveAs || !named, asXml);
    return plan;
}

SaveOutcome ProjectSession::Save(bool saveAs, bool asXml, const std::string& chosenPath) {
    if (project_.SheetRowCount <= 0 && project_.PartRowCount <= 0) {
        SaveOutcome refused;
        refused.messageText = kTextNothingToSave;
        return refused;
    }
    const bool named = !project_.fileName.empty() && project_.fileName == ownFileName_;
    SaveOptions options;
    options.saveAs = saveAs || !named;
    options.asXml = asXml;
    options.chosenPath = chosenPath;
    options.templatePath = ProjectTemplatePath(programFolder_);
    SaveOutcome outcome = SaveProject(project_, DocumentSettings(), texts_, options);
    // An error text or a cancelled dialog leaves the names and the saved snapshot as they were.
    if (outcome.messageText != 0 || outcome.cancelled) return outcome;
    // An export leaves the project's own file as it was.
    if (!asXml) {
        ownFileName_ = project_.fileName;
        MarkSaved();
    }
    return outcome;
}

}  // namespace trimora

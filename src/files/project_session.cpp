#include "files/project_session.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>
#include <utility>

namespace trimora {

ProjectSession::ProjectSession(const Settings& settings, const BandTable& bands, TextLookup text,
                               ProgramFolders folders)
    : settings_(&settings), bands_(&bands), text_(std::move(text)), folders_(std::move(folders)) {
    MarkSaved();
}

// ---- modified -----------------------------------------------------------------------------

namespace {

void AppendCells(const TextGrid& grid, int32_t rows, std::vector<std::string>& cells) {
    // Column 0 holds no data; rows beyond the filled ones are not the project's.
    for (int32_t row = 1; row <= rows; ++row)
        for (int column = 1; column < grid.ColumnCount(); ++column)
            cells.push_back(grid.Cell(column, row));
}

}  // namespace

ProjectSession::Snapshot ProjectSession::TakeSnapshot() const {
    Snapshot snapshot;
    AppendCells(project_.sheets, project_.SheetRowCount, snapshot.sheetCells);
    AppendCells(project_.parts, project_.PartRowCount, snapshot.partCells);
    snapshot.details = project_.details;
    snapshot.placed = project_.result.PlacedParts;
    snapshot.offcuts = project_.result.Offcuts;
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
    project_.result.PlacedParts.clear();
    project_.result.Offcuts.clear();
    lastRun_ = FinishedRun{};
    texts_ = ProjectTexts{};
    stock_.Disable();
}

void ProjectSession::NewProject() {
    ClearTable(project_, InputTable::Sheets);
    ClearTable(project_, InputTable::Parts);
    ForgetResult();
    project_.fileName.clear();
    ownFileName_.clear();
    MarkSaved();
}

Preparation ProjectSession::PrepareRun() {
    const Preparation preparation =
        PrepareOptimiserInput(project_, settings_->JedMere, settings_->Testera);
    // The previous result is replaced: its stock bookkeeping no longer applies.
    if (preparation.Ready()) stock_.Disable();
    return preparation;
}

void ProjectSession::LayOutAutomatically(const CandidateProgress& progress) {
    RunAutomaticLayout(project_.input, project_.result,
                       CandidateCountForAutoparam(settings_->autoparam), DefaultLayoutRandom(),
                       progress);
}

BestYieldOptions ProjectSession::BestOptions() const {
    BestYieldOptions options;
    // The dialog keeps the value in range; a session fed from elsewhere must not run forever.
    options.seconds = std::clamp(settings_->BestTime, kBestTimeMin, kBestTimeMax);
    return options;
}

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
    return static_cast<int>(fraction * 100);
}

void ProjectSession::LayOutBest(const BestYieldOptions& options, const std::atomic<bool>* stop,
                                const BestYieldProgressFn& progress) {
    RunBestYieldLayout(project_.input, project_.result, options, stop, progress);
}

int ProjectSession::LayOutManually(const ManualLayoutOptions& options) {
    ManualLayoutOptions manual = options;
    manual.manparam = settings_->manparam;
    manual.manualDuplicate = settings_->ManualDuplicate;
    return RunManualLayout(project_, manual);
}

void ProjectSession::RebuildResults() {
    lastRun_ = FinishRunReport(project_, MakeReportOptions(*settings_, *bands_), text_);
    // A bill that stopped at a text it could not read leaves the statistics as they were.
    if (lastRun_.panel) texts_.statistics = StatisticsTextsOf(*lastRun_.panel);
    texts_.report = PlainText(lastRun_.report);
    texts_.bill = PlainText(lastRun_.bill);
}

RunOutcome ProjectSession::FinishRun() {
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

StockOutcome ProjectSession::TransferGoodOffcuts() {
    if (!stock_.transferGoodOffcuts) return {};
    std::vector<int32_t> layoutSheets;
    for (const Layout& layout : lastRun_.layouts.layouts) layoutSheets.push_back(layout.sheet);
    GoodOffcutRules rules;
    rules.kerf = settings_->Testera;
    rules.minLength = settings_->Visak;
    rules.minWidth = settings_->Visak2;
    rules.unit = settings_->JedMere;
    rules.remnantText = Text(kTextRemnant);
    trimora::TransferGoodOffcuts(project_, layoutSheets, rules, stock_);
    return StockOutcome{true, 0};
}

StockOutcome ProjectSession::SubtractUsedSheets() {
    if (!stock_.subtractUsedSheets) return {};
    StockActions actions = stock_;
    const int refused = trimora::SubtractUsedSheets(project_, settings_->JedMere, actions);
    // Refused, nothing changed: the user corrects the quantity and tries again.
    if (refused != 0) return StockOutcome{false, refused};
    stock_.subtractUsedSheets = actions.subtractUsedSheets;
    return StockOutcome{true, 0};
}

// ---- files --------------------------------------------------------------------------------

ProjectDocumentSettings ProjectSession::DocumentSettings() const {
    return DocumentSettingsOf(*settings_);
}

std::filesystem::path ProjectSession::DialogFolder() const {
    // The name remembered from the last program start may be a folder (the projects folder
    // at a first start): then the dialogs start in it, even before the first save created it.
    std::error_code error;
    if (!project_.fileName.empty() && (std::filesystem::is_directory(project_.fileName, error) ||
                                       SameFolderName(project_.fileName, folders_.projects)))
        return project_.fileName;
    return ProjectDialogFolder(project_, folders_.projects);
}

std::filesystem::path ProjectSession::SaveDialogFolder() const {
    const std::filesystem::path folder = DialogFolder();
    std::error_code error;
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
    if (outcome.file.status != LoadStatus::Loaded) return outcome;
    // Appending rows keeps the project's own name; an XML file is never appended.
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!add || extension == ".xml") {
        ownFileName_ = project_.fileName;
        outcome.ownFileNameChanged = true;
    }
    // The tables are new: the last run belongs to another project now.
    lastRun_ = FinishedRun{};
    stock_.Disable();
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
    if (project_.SheetRowCount <= 0 && project_.PartRowCount <= 0) {
        plan.messageText = kTextNothingToSave;
        return plan;
    }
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
    options.templatePath = folders_.File(ProjectTemplatePath).ReadPath();
    SaveOutcome outcome = SaveProject(project_, DocumentSettings(), texts_, options);
    if (outcome.messageText != 0 || outcome.cancelled) return outcome;
    // An export leaves the project's own file as it was.
    if (!asXml) {
        ownFileName_ = project_.fileName;
        MarkSaved();
    }
    return outcome;
}

}  // namespace trimora

#include "files/project_session.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>
#include <utility>

#include "core/program_folder.h"
#include "core/table_columns.h"
#include "core/tables.h"
#include "output/date_format.h"

namespace trimora {

ProjectSession::ProjectSession(const Settings& settings, const BandTable& bands, TextLookup text,
                               std::filesystem::path programFolder)
    : settings_(&settings),
      bands_(&bands),
      text_(std::move(text)),
      programFolder_(std::move(programFolder)),
      store_(OffcutStore::InFolder(ResolveUserDataFolder())) {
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
    offcutCodes_.clear();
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
    // The offcuts were divided anew: codes given to the old ones name none of them.
    offcutCodes_.clear();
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

std::string StoreCodeIn(std::string_view description) {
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
    return FormatDateTime("yyyy-mm-dd", LocalNow());
}

}  // namespace

StockOutcome ProjectSession::TransferGoodOffcuts(bool toStore) {
    if (!stock_.transferGoodOffcuts) return {};
    std::vector<int32_t> layoutSheets;
    for (const Layout& layout : lastRun_.layouts.layouts) layoutSheets.push_back(layout.sheet);
    GoodOffcutRules rules;
    rules.kerf = settings_->Testera;
    rules.minLength = settings_->Visak;
    rules.minWidth = settings_->Visak2;
    rules.unit = settings_->JedMere;
    rules.remnantText = Text(kTextRemnant);
    std::vector<std::string> codes;
    if (toStore) {
        const std::vector<GoodOffcut> good = GoodOffcuts(project_, layoutSheets, rules);
        const std::string holder = ProjectName();
        std::vector<StoredOffcut> entries;
        for (const GoodOffcut& offcut : good) {
            StoredOffcut entry;
            entry.length = offcut.size.length;
            entry.width = offcut.size.width;
            entry.project = holder;
            entry.date = Today();
            // The project holds them as sheet rows now; they are free for others once it
            // closes without using them.
            entry.state = OffcutState::Reserved;
            entry.holder = holder;
            entries.push_back(std::move(entry));
        }
        const StoreOutcome stored = store_.Add(std::move(entries));
        if (!stored.Ok()) {
            StockOutcome refused;
            refused.storeText = stored.messageText;
            refused.storeMessage = StoreMessageText(stored, text_);
            return refused;
        }
        codes = stored.codes;
        offcutCodes_.assign(project_.result.Offcuts.size(), std::string());
        for (std::size_t k = 0; k < good.size() && k < codes.size(); ++k) {
            offcutCodes_[static_cast<std::size_t>(good[k].index)] = codes[k];
            reserved_.push_back({codes[k], holder});
        }
    }
    trimora::TransferGoodOffcuts(project_, layoutSheets, rules, stock_, codes);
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
    for (const SheetInstance& sheet : project_.input.SheetInstances)
        if (carries[static_cast<std::size_t>(sheet.number)] != 0)
            if (std::string code = StoreCodeIn(RunSheetDescription(project_, sheet.row));
                !code.empty())
                used.push_back(std::move(code));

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
    const StoreOutcome moved = MoveReservations(marked, OffcutState::Used);
    if (!moved.Ok()) {
        outcome.storeText = moved.messageText;
        outcome.storeMessage = StoreMessageText(moved, text_);
    }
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
        outcome = store_.Move(codes, to, holder, true);
        if (!outcome.Ok()) return outcome;
        std::erase_if(reservations, [&](const Reservation& r) { return r.holder == holder; });
        std::erase_if(reserved_, [&](const Reservation& r) {
            return r.holder == holder &&
                   std::find(codes.begin(), codes.end(), r.code) != codes.end();
        });
    }
    return outcome;
}

std::string ProjectSession::ProjectName() const {
    if (!project_.details.coverTitle.empty()) return project_.details.coverTitle;
    return std::filesystem::path(ownFileName_).stem().string();
}

StoreOutcome ProjectSession::TakeFromStore(std::vector<std::string> codes) {
    // A code chosen twice is still one offcut.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    const std::string holder = ProjectName();
    StoreOutcome taken = store_.Move(codes, OffcutState::Reserved, holder);
    if (!taken.Ok()) return taken;
    for (const std::string& code : codes) {
        const auto found = std::find_if(taken.data.offcuts.begin(), taken.data.offcuts.end(),
                                        [&](const StoredOffcut& o) { return o.code == code; });
        if (found == taken.data.offcuts.end()) continue;
        AppendOneOffSheetRow(project_, {found->length, found->width}, settings_->JedMere,
                             Text(kTextRemnant) + " " + code);
        reserved_.push_back({code, holder});
    }
    project_.SheetQuantityTotal = QuantityTotal(project_.sheets, project_.SheetRowCount);
    return taken;
}

StoreOutcome ProjectSession::ReserveStoreRows() {
    auto held = [this](const std::string& code) {
        return std::any_of(reserved_.begin(), reserved_.end(),
                           [&](const Reservation& r) { return r.code == code; });
    };
    std::vector<std::string> codes;
    for (int32_t row = 1; row <= project_.SheetRowCount; ++row)
        if (std::string code = StoreCodeIn(project_.sheets.Cell(kDescriptionColumn, row));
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
        if (found->state == OffcutState::InStock)
            free.push_back(code);
        else if (found->state == OffcutState::Reserved && found->holder == holder)
            reserved_.push_back({code, holder});  // still held from an earlier start
        else if (gone.empty())
            gone = code;
    }
    if (!free.empty()) {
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
    return MoveReservations(reserved_, OffcutState::InStock);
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
    offcutCodes_.clear();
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
    options.templatePath = ProjectTemplatePath(programFolder_);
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

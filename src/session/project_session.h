// The open project and everything that belongs to it while the program runs: the tables and
// the result, the last finished run with its report, bill and statistics, the one-shot stock
// commands, the project's own file name and whether it changed since it was loaded or saved.
// The desktop program and the command line drive the same session; every operation returns
// what a window shows or the command line prints, and never asks anything itself.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/band_table.h"
#include "config/settings.h"
#include "core/program_folder.h"
#include "core/project.h"
#include "core/text_numbers.h"
#include "files/offcut_store.h"
#include "files/project_document.h"
#include "optimiser/automatic_layout.h"
#include "optimiser/best_yield.h"
#include "optimiser/manual_search.h"
#include "optimiser/run_preparation.h"
#include "optimiser/stock.h"
#include "output/run_finish.h"
#include "session/unit_change.h"

namespace trimora {

// The best-so-far text with the sheet count in place of its %1 (after the text when it has none).
std::string BestSoFarLine(std::string_view text, int32_t sheets);

// The progress line of a long manual run without a window: pieces placed (%1) of entered (%2).
std::string ManualProgressLine(std::string_view text, int64_t placed, int64_t total);

// The best-yield progress line: %1 the board area in the area style, %2 the sheets.
std::string BestSoFarLine(std::string_view text, const BestYieldProgress& progress,
                          AreaStyle style);

// The saw's rules of the settings (MaxStages, FirstCut).
CutRules CutRulesOfSettings(const Settings& settings);
// The board trim of the settings (TrimLength, TrimWidth).
BoardTrim BoardTrimOfSettings(const Settings& settings);
// Where the progress bar (0..100) of a best-yield run stands: the share of its budget spent.
int BestProgressPosition(double fraction);

// How a finished run (or reopened result) turned out.
struct RunOutcome {
    // Every piece lies on a sheet: the result pages open, stock and printing are offered.
    bool allPlaced = false;
    int messageText = 0;  // 20 when some pieces fit on no sheet, else 0
    // Text 20 with the rows that kept pieces, and that list alone, one row a line.
    std::string message;
    std::vector<std::string> unplacedLines;
    // The bill met a text it could not convert; the run is not offered as complete.
    std::string conversionError;

    bool Complete() const { return allPlaced && conversionError.empty(); }
};

// The three ways a run lays out a job.
enum class RunKind { automatic, bestYield, manual };

// A run's way to lay out, with what that way takes.
struct RunMethod {
    RunKind kind = RunKind::automatic;
    // bestYield: the time budget in seconds instead of the settings' BestTime.
    std::optional<double> seconds;
    // manual: the search without a window (its progress comes from RunProgress::manual).
    ManualLayoutOptions manual;
};

// What a run reports while it goes, on the caller's thread. Every member may be empty.
struct RunProgress {
    // After the preparation, ready or refused: the tables stand sorted from here on.
    std::function<void(const Refusal&)> prepared;
    CandidateProgress candidate;  // automatic: each candidate tried
    BestYieldProgressFn best;     // best yield: the best layout so far
    std::function<void(int64_t placed, int64_t total)> manual;  // manual: after every sheet
};

// How a run ended.
struct RunEnd {
    Refusal preparation;     // a refused preparation ends the run before it lays out
    int refusedText = 0;     // the manual search refused (no sheet holds any part)
    bool cancelled = false;  // an automatic run was stopped: the project is as before it
    RunOutcome outcome;      // the finished run, when Finished()

    bool Finished() const { return !preparation.Refused() && refusedText == 0 && !cancelled; }
};

// Good offcuts to stock, or used sheets off the sheet table.
struct StockOutcome {
    bool changed = false;  // the sheet table changed: redraw it
    int messageText = 0;   // refused with this language text; nothing changed
    // The offcut store refused or failed: its language text and the message composed from it
    // (the table may have changed).
    int storeText = 0;
    std::string storeMessage;
};

// The store code a sheet row's description names (the last word that is one), or empty:
// rows taken from or put into the offcut store carry their code there.
std::string StoreCodeIn(std::string_view description);
// What a stock command will change, asked before it does (O.K. / Cancel).
struct StockQuestion {
    int messageText = 0;  // refused before asking (a quantity that is not a whole number)
    std::string text;     // the question: the rows and counts it changes
};

struct SessionLoadOutcome {
    LoadOutcome file;  // status, refusal, recent list
    // The file's layouts were shown again: the run outcome of rebuilding their report.
    std::optional<RunOutcome> reopened;
    // The project now goes by the loaded file's name (not after adding rows to a project).
    bool ownFileNameChanged = false;
};

// What a save needs before it can write.
struct SavePlan {
    Refusal refusal;           // refused (nothing to save): language text 29
    bool needsDialog = false;  // ask for a file name first
};

class ProjectSession {
public:
    // The settings and band table stay the caller's (they outlive projects); the session
    // reads them at every operation, so changes made in the settings dialog apply at once.
    // The folders: the shipped files, the user's copies (the template) and where dialogs start.
    ProjectSession(const Settings& settings, const BandTable& bands, TextLookup text,
                   ProgramFolders folders);

    // ---- state ----------------------------------------------------------------------------
    Project& project() { return project_; }
    const Project& project() const { return project_; }
    const Settings& settings() const { return *settings_; }
    const BandTable& Bands() const { return *bands_; }
    const std::filesystem::path& ProgramFolder() const { return folders_.program; }
    const ProgramFolders& Folders() const { return folders_; }
    std::string Text(int number) const { return text_ ? text_(number) : std::string(); }

    // The layout list, rich report and bill and statistics panel of the last finished run.
    const FinishedRun& LastRun() const { return lastRun_; }
    // The result texts as the project document stores them.
    const ProjectTexts& Texts() const { return texts_; }
    ProjectTexts& Texts() { return texts_; }
    // Which of the two stock commands the current result still offers.
    const StockActions& Stock() const { return stock_; }
    // The file this session loaded or saved the project as; empty for a new project. The
    // name remembered from an earlier program start (project().fileName) only guides the
    // dialogs: a plain save never writes over it unasked.
    const std::string& OwnFileName() const { return ownFileName_; }
    // The main window's caption, one rule after a load and a save: "Trimora - " and the name
    // of the session's own file with its extension, or language text 248 while it has none.
    std::string WindowCaption() const;
    // The project differs from what was last loaded or saved (or, for a new project, from
    // an empty one) in anything its file keeps: tables, details, layouts, statistics.
    bool Modified() const;

    // ---- operations -----------------------------------------------------------------------
    // Empties the tables, the result and its texts and forgets the file name. Settings and
    // band types stay.
    void NewProject();

    // A whole run: prepare, lay out in the way asked, finish. `stop` cancels an automatic
    // run (the project as before it), ends a best-yield run with the best layout so far, and
    // is not read by the manual search, which its time budget bounds.
    RunEnd Run(const RunMethod& method, const RunProgress& progress = {},
               const std::atomic<bool>* stop = nullptr);

    // Leaves only the sheet and part rows of one material in the tables (a run of that
    // material alone) and drops the result. False, with nothing changed, when no row has it.
    bool KeepOnlyMaterial(std::string_view material);

    // The steps of a run, for the manual run with the user choosing the layouts. The start of
    // either run: checks and sorts the tables and rebuilds the optimiser input.
    // A refused run changes nothing but the row order. A ready one gives up the previous
    // result's stock commands. A job whose result no project file could hold is refused
    // (kTextJobTooManyPieces, kTextJobTooManyRows, with the numbers in the message) and
    // leaves the project as it was.
    Refusal PrepareRun();
    // The automatic layout over the prepared input, with the candidate count of the settings,
    // once per material of the project (RunAutomaticByMaterial).
    // Setting `cancel` ends the run after the candidate being reported: the project, its
    // result and the stock commands are then as they were before PrepareRun, and false is
    // returned.
    bool LayOutAutomatically(const CandidateProgress& progress = {},
                             const std::atomic<bool>* cancel = nullptr);
    // The best-yield search's options with the time budget of the settings (BestTime).
    BestYieldOptions BestOptions() const;
    // The best-yield search over the prepared input, one per material: the result records are
    // replaced by the best layout found within options.seconds, or by the best one so far when
    // `stop` is set. Progress is reported on the caller's thread.
    void LayOutBest(const BestYieldOptions& options, const std::atomic<bool>* stop = nullptr,
                    const BestYieldProgressFn& progress = {});
    // The manual search without a window, best combination of every sheet. Returns 0 or the
    // language text of a refusal.
    int LayOutManually(const ManualLayoutOptions& options);
    // After either run: builds the layout list, report, bill and statistics and offers the
    // stock commands when every piece was placed.
    RunOutcome FinishRun();
    // Report, bill and statistics are built anew from the result as it is (after a change of
    // language or settings); pages, stock commands and the codes of stored offcuts stay.
    void RebuildResults();
    // Two offcuts were re-divided in the result records: as RebuildResults, but the codes given
    // to stored offcuts no longer name the offcuts shown and are dropped.
    void OffcutsResplit();
    // A manual run was abandoned: sheets accepted before are no result.
    void GiveUpManualRun();
    // The grouping of identical sheets (PrintDuplicate) was changed: the layout list that the
    // diagrams and the printouts walk follows it. The report keeps the grouping of its run.
    void RegroupLayouts();

    // Changes the current unit: the five length fields are written anew, the length fields of
    // the sheet and part rows and the band file are converted from the old unit to the new
    // one, and settings.JedMere (the settings this session reads) becomes the new unit. A band
    // file that is missing or could not be read in full is left alone (rewriting it would lose
    // what was not read); the converted table is the user's copy of the band file.
    UnitChangeOutcome ChangeLengthUnit(Settings& settings, const UserFile& bandFile, LengthUnit to);

    // BitBtn15; with toStore the good offcuts also go into the offcut store, reserved for this
    // project, and their rows and labels carry their codes. A store that refuses leaves
    // everything as it was.
    StockOutcome TransferGoodOffcuts(bool toStore = false);
    // TableMinus; offcuts from the store that the result used are marked used there, and
    // then the command cannot be undone (a used offcut stays used).
    StockOutcome SubtractUsedSheets();

    // ---- offcut store ---------------------------------------------------------------------
    // The store shared by all projects; by default the one of the user's data folder.
    const OffcutStore& Store() const { return store_; }
    void SetStore(OffcutStore store) { store_ = std::move(store); }
    // How the project is named on labels and in the store: its title, else its file's name
    // without extension, else empty.
    std::string ProjectName() const;
    // The store code of each offcut of the result by index (empty: not in the store).
    const std::vector<std::string>& OffcutCodes() const { return offcutCodes_; }
    // Reserves the offcuts for this project and appends them as one-off sheet rows marked as
    // remnants with their codes. All or none: a refusal changes nothing.
    StoreOutcome TakeFromStore(std::vector<std::string> codes);
    // The project closes: what this session reserved and did not use goes back into stock.
    StoreOutcome ReleaseReservations();
    // A project was opened whose sheet rows name store offcuts: those in stock are reserved
    // for it again, so that its run and SUBTRACT USED SHEETS keep the store right. Refused
    // with kTextStoreNotInStock (and the first such code) when a row's offcut went to
    // another project or was used meanwhile; codes the store does not know are left alone.
    StoreOutcome ReserveStoreRows();
    // The input changed: the result no longer describes it. Its layouts, texts, stock
    // commands and stock undo go.
    void DiscardResult();

    // The questions asked before the stock commands, naming every row they change.
    StockQuestion GoodOffcutsQuestion() const;
    StockQuestion UsedSheetsQuestion() const;
    // Edit > Undo: takes back the last stock command (one level): the sheet table as it was
    // and the command offered again; offcuts it put into the store are released there.
    bool CanUndoStock() const { return stockUndo_.has_value(); }
    bool UndoStock();

    // The report page's clear buttons; the file never keeps these texts.
    void ClearReport() { texts_.report.clear(); }
    void ClearBill() { texts_.bill.clear(); }

    // Loads (or, with add, appends) a project file. A failed load changes nothing.
    SessionLoadOutcome Load(const std::string& path, bool add, LoadSource source);

    // Save (saveAs false), save as (true) and XML export (asXml): first the plan, then, with
    // the chosen path when the plan asked for a dialog, the save itself. The caller asks
    // before overwriting SaveTargetName(chosenPath, asXml).
    SavePlan PlanSave(bool saveAs, bool asXml) const;
    SaveOutcome Save(bool saveAs, bool asXml, const std::string& chosenPath = {});

    // Where the open and save dialogs start: the project's folder, the folder remembered from
    // the last start, or the projects folder (which may not exist yet).
    std::filesystem::path DialogFolder() const;
    // Where a save dialog starts: DialogFolder, with the projects folder created at the first
    // save so that the dialog can show it.
    std::filesystem::path SaveDialogFolder() const;

private:
    // What a project file keeps of the project, to tell whether it changed.
    struct Snapshot {
        std::vector<SheetRow> sheetRows;
        std::vector<PartRow> partRows;
        ProjectDetails details;
        std::vector<PlacedPart> placed;
        std::vector<Offcut> offcuts;
        int32_t kerf = -1;
        StatisticsTexts statistics;
        friend bool operator==(const Snapshot&, const Snapshot&) = default;
    };
    // What a stock command changed, to take it back.
    struct StockUndo {
        SheetTable sheets;
        int32_t SheetRowCount = 0;
        int32_t SheetQuantityTotal = 0;
        StockActions stock;
        std::vector<std::string> storeCodes;  // offcuts the command put into the store
    };
    // The project before a run, given back when the run is cancelled.
    struct BeforeRun {
        Project project;
        StockActions stock;
        std::optional<StockUndo> stockUndo;
    };
    void KeepStockUndo();
    std::string StockRowLine(int32_t count, Tenths length, Tenths width,
                             const std::string& detail) const;
    // The head, the lines (as many as a message box holds, the rest counted) and the foot.
    std::string StockQuestionText(int head, const std::vector<std::string>& lines) const;
    std::vector<int32_t> LayoutSheets() const;
    GoodOffcutRules OffcutRules() const;

    Snapshot TakeSnapshot() const;
    void MarkSaved() { saved_ = TakeSnapshot(); }
    void ForgetResult();
    ProjectDocumentSettings DocumentSettings() const;

    const Settings* settings_;
    const BandTable* bands_;
    TextLookup text_;
    ProgramFolders folders_;

    Project project_;
    // The report line that names how a best-yield result was made; 0 for the other methods.
    int methodText_ = 0;
    FinishedRun lastRun_;
    bool layoutsGrouped_ = true;  // the PrintDuplicate the last run's layout list was built with
    ProjectTexts texts_;
    StockActions stock_;
    std::optional<StockUndo> stockUndo_;
    std::optional<BeforeRun> beforeRun_;
    std::string ownFileName_;
    Snapshot saved_;

    struct Reservation {
        std::string code;
        std::string holder;  // the project name it was reserved under
    };
    // Moves what this session holds reserved to `to` and forgets it; the first refusal ends
    // the move.
    StoreOutcome MoveReservations(std::vector<Reservation> reservations, OffcutState to);
    OffcutStore store_;
    std::vector<Reservation> reserved_;
    std::vector<std::string> offcutCodes_;
};

}  // namespace trimora

// The main window: page control, menu, tool bar and the commands that route to the rest of
// the program. It owns what lives as long as the program (settings, language, band table)
// and the project session; the project itself and its results live in the session.
#pragma once

#include <QMainWindow>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "config/band_table.h"
#include "config/language.h"
#include "config/settings.h"
#include "core/project.h"
#include "files/project_document.h"
#include "files/recent_projects.h"
#include "output/diagram.h"
#include "output/run_finish.h"
#include "session/project_session.h"
#include "ui/form_messages.h"
#include "ui/print_dialogs.h"
#include "ui/project_commands.h"

class QAction;
class QPrinter;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace trimora {

class ArchivePage;
class DiagramPage;
class InputPage;
class ReportPage;
class ManualPage;
class TAboutBox;
class TBands;
class TExportDXF;
class TFSettings;
class TPrProp;
class TImportExcel;
class TTakeOffcuts;
class TfrmLabelPrint;
class TwndProgress;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // projectFile: a project named on the command line, opened before the window is shown.
    // store: where the settings live; the user's INI file when none is given.
    // folders: the program, user data and projects folders; from the environment when none
    // are given.
    explicit TMainForm(const QString& projectFile = QString(),
                       std::unique_ptr<KeyValueStore> store = nullptr, QWidget* parent = nullptr,
                       std::optional<ProgramFolders> folders = std::nullopt);
    ~TMainForm() override;

    ProjectSession& Session() { return session_; }
    Project& project() { return session_.project(); }
    const Settings& settings() const { return settings_; }
    const QString& LanguageName() const { return languageName_; }
    const std::filesystem::path& ProgramFolder() const { return programFolder_; }
    const ProgramFolders& Folders() const { return folders_; }
    QString LanguageText(int number) const;

    // Command handlers, named after their menu items.
    void Pocninovo1Click();  // File > New project
    void Exit1Click();
    void Kantiranje1Click();  // Options > Edge banding: the band type table
    // Import from / Excel file (and SpeedButton1): the spreadsheet import dialog.
    void fromExcelClick();
    void Ref1Click();  // Help > reference: the help file of the language
    void Homepage1Click();
    void About1Click();
    // Options > Settings (ToolButton10) and File > project details (ToolButton13).
    void Settings1Click();
    void Detalji1Click();  // File > Project details
    // Loads the named language into the main window and every dialog; it becomes current.
    void ChangeLanguage(const QString& name);
    TFSettings* SettingsDialog() const { return settingsDialog_; }
    TPrProp* DetailsDialog() const { return detailsDialog_; }
    // File > Print labels: the label print dialog with its designer and content setup.
    void Printlabels1Click();
    TfrmLabelPrint* LabelPrintDialog() const { return labelPrintDialog_; }

    // Reads the band file and refills the band lists.
    void LoadBandTypes();
    void SetCaption();
    // The title marks a project with unsaved changes ("*" before its name).
    void UpdateModified();
    // The preview page is shown after a complete run and hidden by any change of the input.
    void SetPreviewPageVisible(bool visible);
    // Shows or hides a page's tab.
    void ShowPage(QWidget* page, bool visible);

    TBands* BandsDialog() const { return bandsDialog_; }
    TImportExcel* ImportDialog() const { return importDialog_; }
    const BandTable& Bands() const { return bandTable_; }
    TAboutBox* AboutBox() const { return aboutBox_; }
    TExportDXF* ExportDxfDialog() const { return exportDxfDialog_; }

    static QString HomePageAddress();

    // The step after every run (automatic or manual): the session builds the layout list,
    // report, bill and statistics; the window then either tells the user that not every
    // piece was placed or opens the result pages.
    // openDiagrams: a complete run shows the diagram page (the automatic and best-yield runs).
    void FinishRun(bool openDiagrams = false);
    // The report, the bill, the statistics and the layout list built anew from the current
    // result, without opening or closing pages (after a re-split of two offcuts).
    void RebuildResults();
    // The automatic run (Button4 of the input page).
    void Button4Click();
    // The best-yield run (BestButton of the input page): searches for the settings' time
    // budget, or until Stop in the progress window, and shows the best layout found.
    void BestButtonClick();
    // The stock buttons of the input page: good offcuts to stock, used sheets off the table.
    // Each first says which rows it changes and how (O.K. / Cancel).
    void BitBtn15Click();
    void TableMinusClick();
    // File > Take offcuts from the store: the offcuts in stock, the chosen ones become sheet
    // rows of this project, reserved for it (store_commands.cpp).
    void TakeOffcuts1Click();
    // Runs the take dialog; a real modal dialog unless replaced (tests choose in it).
    std::function<int(TTakeOffcuts& dialog)> takeOffcutsRunner;
    // Edit > Undo: takes back the last stock command.
    void Undo1Click();
    // Any change of the input: the result is discarded with everything that shows it.
    void DiscardResult();
    // A manual run shows its page instead of the input page and the preview page until it
    // finishes or is abandoned. Leaving an abandoned run empties the result and its views.
    void ShowManualPageOnly();
    void LeaveManualPage(bool abandoned);
    InputPage* Input() const { return pag1; }
    ManualPage* Manual() const { return manualPage_; }

    // The last run's layout list, rich report and bill, statistics panel.
    const FinishedRun& LastRun() const { return session_.LastRun(); }
    // The result texts as the project document stores them.
    ProjectTexts& Texts() { return session_.Texts(); }

    // ---- project files and recent projects (project_commands.cpp, recent_menu.cpp) ----
    void Ucitaj1Click();      // File > Open project
    void Dodaj1Click();       // File > Add project: its rows join the open tables
    void Sacuvaj1Click();     // File > Save project
    void SacuvajKao1Click();  // File > Save project as
    void toXMLClick();
    void toDXFClick();
    void fromXMLClick();
    void recent0Click() { OpenRecentProject(0); }
    void recent1Click() { OpenRecentProject(1); }
    void recent2Click() { OpenRecentProject(2); }
    void recent3Click() { OpenRecentProject(3); }
    void recent4Click() { OpenRecentProject(4); }
    // ---- printing (print_commands.cpp) ----
    void Print1Click();         // the diagrams, proposing the first layout
    void BitBtn8Click();        // the diagrams, proposing the layout shown
    void PrinterSetup1Click();  // the printer's page setup
    void SaveAsPdf1Click();     // the printed documents as one PDF file
    void BitBtn1Click();        // the sheet list
    void BitBtn2Click();        // the part list
    TPrnEx* PrintOptions() const { return prnEx_.get(); }

    // Sets the recent items of the File menu from the list.
    void RefreshRecentMenu();
    RecentProjects RecentList() const;
    // Chooses the file of the open and save dialogs; a real file dialog unless replaced.
    FileChooser fileChooser;

signals:
    // The report, the bill, the statistics or the layouts changed: the views refresh.
    void resultsChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreatePages();
    void LoadSettingsAndLanguage();
    void ApplySettings();
    void RestorePlacement();
    void OpenCommandLineProject(const QString& fileName);
    void WriteSettings();
    void ShowResults();
    // Shows what a finished run or a reopened result came to.
    // The start of the automatic and the best-yield run: the session checks and sorts the
    // tables; a refused run is explained here. True when the run can go on.
    // The start of a run in the window: the tables shown sorted, a refusal shown; false then.
    bool ShowPreparation(const Refusal& preparation);
    // AUTOMATIC and BEST YIELD: the session's run with the progress window, which
    // showProgress opens once the run is prepared, and the outcome shown.
    void RunWithProgress(const RunMethod& method, RunProgress progress,
                         const std::function<void()>& showProgress);
    void ShowRunOutcome(const RunOutcome& outcome, bool openDiagrams = false);
    // The two stock buttons and Edit > Undo as the session offers them.
    void ShowStockCommands();
    // A stock command's question; true for O.K.
    bool AskStockQuestion(const StockQuestion& question);
    // The window's one way to show a language text.
    MessageAnswer Message(MessageKind kind, int number,
                          std::optional<QPoint> position = std::nullopt,
                          MessageButtons buttons = MessageButtons::Ok);
    // An error text followed by a paragraph that says more (which cell, why not written).
    void MessageWithDetail(int number, const QString& detail, std::optional<QPoint> position);
    // Before the project goes (closing, new project, opening another): a project changed
    // since it was loaded or saved asks Save / Discard / Cancel. True when it may go.
    bool MayDiscardProject();
    // A text the core composed around language text `number`.
    void Message(MessageKind kind, int number, const std::string& composed,
                 std::optional<QPoint> position = std::nullopt);
    // The usual place of a centred message: window centre moved up and left.
    QPoint CentredMessagePosition() const;
    QAction* NewAction(const char* name, QKeySequence shortcut = {});
    QToolButton* NewToolButton(const char* name, QAction* action, const QIcon& icon);
    bool OpenWithSystem(const QUrl& url);
    // Project files: a load from any source, the three saves, the recent entries.
    bool LoadProjectFile(bool add, LoadSource source, const QString& path = QString());
    bool SaveProjectFile(bool saveAs, bool asXml);
    void OpenRecentProject(int index);
    void AddToRecent(const std::string& fileName);
    void SetRecentList(const RecentProjects& list);
    void ShowDocumentStatistics();
    // The project goes: offcuts it reserved in the store and did not use go back into stock.
    void ReleaseStoreReservations();
    // A project came in: the store offcuts its rows name are held for it.
    void ReserveStoreRows();
    // A message the offcut store composed (its text already in the user's language).
    void StoreMessage(int number, const std::string& text);
    QString ChooseFile(bool save, bool asXml);
    void ConnectProjectCommands();
    void CreateSettingsDialogs();
    void CreateLabelDialogs();
    // After a change of unit, area style or font: the report, if there is one, anew.
    void RebuildReportIfAny();
    void CreatePrintOptions(const std::string& language);
    void PrintText(const RichText& text, const RichDocumentStyle& style);
    // What the diagram printing draws: the layout list built anew from the result.
    LayoutPrintSources PrintSources(int32_t currentLayout);

    ProgramFolders folders_;
    // The shipped files (languages, help): folders_.program.
    std::filesystem::path programFolder_;
    std::unique_ptr<KeyValueStore> store_;
    Settings settings_;
    LanguageTable language_;
    QString languageName_;
    BandTable bandTable_;
    // After the settings and the band table, which it reads.
    ProjectSession session_;

    QTabWidget* PageControl1 = nullptr;
    InputPage* pag1 = nullptr;
    QWidget* pag2 = nullptr;  // the manual layout page
    ManualPage* manualPage_ = nullptr;
    DiagramPage* pag3 = nullptr;
    ReportPage* pag4 = nullptr;
    QWidget* Arhiva = nullptr;  // the archive page
    ArchivePage* archivePage_ = nullptr;

    QMenu* File1 = nullptr;
    QMenu* Edit1 = nullptr;
    QMenu* Options1 = nullptr;
    QMenu* Help1 = nullptr;
    QMenu* Export1 = nullptr;
    QMenu* Import1 = nullptr;
    QToolBar* ToolBar1 = nullptr;

    QAction* Pocninovo1 = nullptr;  // new project
    QAction* Ucitaj1 = nullptr;     // open project
    QAction* Dodaj1 = nullptr;      // add project
    QAction* TakeOffcuts1 = nullptr;
    QAction* Sacuvaj1 = nullptr;     // save project
    QAction* SacuvajKao1 = nullptr;  // save project as
    QAction* toXML = nullptr;
    QAction* toDXF = nullptr;
    QAction* fromExcel = nullptr;
    QAction* fromXML = nullptr;
    QAction* Detalji1 = nullptr;  // project details
    QAction* Print1 = nullptr;
    QAction* PrinterSetup1 = nullptr;
    QAction* SaveAsPdf1 = nullptr;
    QAction* Printlabels1 = nullptr;
    QAction* recent[5] = {};
    QAction* Exit1 = nullptr;
    QAction* Undo1 = nullptr;
    QAction* Settings1 = nullptr;
    QAction* Kantiranje1 = nullptr;  // edge band types
    QAction* Ref1 = nullptr;
    QAction* Homepage1 = nullptr;
    QAction* About1 = nullptr;
    // The open and the save dialogs are made anew for each file; these hold their titles,
    // which the language sets as the property "dialogTitle".
    QObject* OpenDialog1 = nullptr;
    QObject* SaveDialog1 = nullptr;

    TwndProgress* wndProgress = nullptr;
    TAboutBox* aboutBox_ = nullptr;
    TBands* bandsDialog_ = nullptr;
    TExportDXF* exportDxfDialog_ = nullptr;
    TFSettings* settingsDialog_ = nullptr;
    TPrProp* detailsDialog_ = nullptr;
    TImportExcel* importDialog_ = nullptr;
    TfrmLabelPrint* labelPrintDialog_ = nullptr;

    // The printer keeps its choices from one print command to the next; the options panel
    // is one window shown inside every print dialog.
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<TPrnEx> prnEx_;
};

}  // namespace trimora

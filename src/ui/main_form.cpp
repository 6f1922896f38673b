#include "ui/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/length_units.h"
#include "core/program_folder.h"
#include "core/tables.h"
#include "core/text_numbers.h"
#include "dxf/dxf_writer.h"
#include "optimiser/automatic_layout.h"
#include "optimiser/run_preparation.h"
#include "ui/about_box.h"
#include "ui/archive_page.h"
#include "ui/bands_dialog.h"
#include "ui/diagram_page.h"
#include "ui/export_dxf_dialog.h"
#include "ui/form_messages.h"
#include "ui/glyphs.h"
#include "ui/import_excel_dialog.h"
#include "ui/input_page.h"
#include "ui/language_applier.h"
#include "ui/manual_page.h"
#include "ui/progress_window.h"
#include "ui/qsettings_store.h"
#include "ui/report_page.h"
#include "ui/take_offcuts_dialog.h"

namespace trimora {

namespace {

// The page control's own Ctrl+Tab steps to the next enabled tab even when it is hidden, which
// would open the manual or preview page out of turn: this steps over hidden tabs.
class VisibleTabStepper : public QObject {
public:
    explicit VisibleTabStepper(QTabWidget* tabs) : QObject(tabs), tabs_(tabs) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
        if (!(key->modifiers() & Qt::ControlModifier) ||
            (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab))
            return false;
        const int count = tabs_->count();
        for (int i = 1; i < count; ++i) {
            const int index = ((tabs_->currentIndex() + (back ? -i : i)) % count + count) % count;
            if (tabs_->isTabVisible(index) && tabs_->isTabEnabled(index)) {
                tabs_->setCurrentIndex(index);
                break;
            }
        }
        return true;
    }

private:
    QTabWidget* tabs_;
};

}  // namespace

QString TMainForm::HomePageAddress() {
    return QStringLiteral("https://trimora.example.com");
}

TMainForm::TMainForm(const QString& projectFile, std::unique_ptr<KeyValueStore> store,
                     QWidget* parent, std::optional<ProgramFolders> folders)
    : QMainWindow(parent),
      folders_(folders ? std::move(*folders)
                       : ResolveProgramFolders(std::filesystem::path(
                             QCoreApplication::applicationDirPath().toStdString()))),
      programFolder_(folders_.program),
      store_(std::move(store)),
      session_(
          settings_, bandTable_, [this](int n) { return LanguageText(n).toStdString(); },
          folders_) {
    setObjectName("TMainForm");
    setMinimumSize(795, 590);
    // Numbers on the Qt side use the full stop whatever the user's locale says.
    QLocale::setDefault(QLocale::c());

    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreatePages();
    ShowPage(pag2, false);
    ShowPage(pag3, false);

    if (!store_) store_ = std::make_unique<QSettingsStore>();
    LoadSettingsAndLanguage();
    ApplySettings();
    RestorePlacement();

    // The tables and the result start empty; the project holds only the remembered file name.
    pag1->RefreshTables();
    SetCaption();

    ShowPage(pag4, true);
    ShowPage(Arhiva, true);
    pag1->ResetGrainToggle();

    // The band types come first: reopening the results of the project builds its bill.
    LoadBandTypes();
    if (!projectFile.isEmpty()) OpenCommandLineProject(projectFile);
    RefreshRecentMenu();
    pag1->PanMainPartResize();

    pag1->SetDefaultSheetSize(
        QString::fromStdString(FormatLength(settings_.DefSheetWidth, settings_.JedMere)),
        QString::fromStdString(FormatLength(settings_.DefSheetHeight, settings_.JedMere)));

    // The dialogs come after the pages, so looking up the main window's elements by name
    // finds the page controls before any control of a dialog.
    const std::string language = languageName_.toStdString();
    aboutBox_ = new TAboutBox(this);
    trimora::LoadLanguage(aboutBox_, kFormAbout, programFolder_, language, language_);
    bandsDialog_ = new TBands(
        folders_.File(BandTypesFile), [this](int n) { return LanguageText(n); }, this);
    trimora::LoadLanguage(bandsDialog_, kFormBands, programFolder_, language, language_);
    bandsDialog_->SetLengthUnit(settings_.JedMere);
    bandsDialog_->onSaved = [this] { LoadBandTypes(); };
    CreateSettingsDialogs();
    exportDxfDialog_ = new TExportDXF(
        folders_.File(DxfSettingsFile), [this](int n) { return LanguageText(n); }, this);
    trimora::LoadLanguage(exportDxfDialog_, kFormExportDxf, programFolder_, language, language_);
    exportDxfDialog_->firstFolder = [this] {
        return QString::fromStdString(session_.SaveDialogFolder().string());
    };
    exportDxfDialog_->source = [this] {
        DxfExportSource source;
        source.project = &session_.project();
        source.layouts =
            DxfLayoutsOf(session_.project(), session_.LastRun().layouts, settings_.PrintDuplicate);
        source.unit = settings_.JedMere;
        source.areaStyle = settings_.AreaStyle;
        source.kerf = static_cast<uint16_t>(ResultKerf(session_.project(), settings_.Testera));
        return source;
    };
    ImportExcelHost importHost;
    importHost.project = &session_.project();
    importHost.settings = &settings_;
    importHost.bands = &bandTable_;
    importHost.store = store_.get();
    importHost.programFolder = programFolder_;
    importHost.text = [this](int n) { return LanguageText(n); };
    importHost.startFolder = [this] {
        return QString::fromStdString(session_.DialogFolder().string());
    };
    importHost.tablesChanged = [this](InputTable) {
        pag1->RefreshTables();
        DiscardResult();
    };
    importDialog_ = new TImportExcel(std::move(importHost), this);
    trimora::LoadLanguage(importDialog_, kFormImportExcel, programFolder_, language, language_);
    CreateLabelDialogs();
    wndProgress = new TwndProgress(this);
    CreatePrintOptions(language);
}

TMainForm::~TMainForm() = default;

QString TMainForm::LanguageText(int number) const {
    return LanguageQText(language_, number);
}

MessageAnswer TMainForm::Message(MessageKind kind, int number, std::optional<QPoint> position,
                                 MessageButtons buttons) {
    return ShowLanguageMessage([this](int n) { return LanguageText(n); }, kind, number, position,
                               buttons, this);
}

void TMainForm::Message(MessageKind kind, int number, const std::string& composed,
                        std::optional<QPoint> position) {
    ShowComposedMessage(kind, number, composed, position, this);
}

QPoint TMainForm::CentredMessagePosition() const {
    return frameGeometry().center() - QPoint(200, 100);
}

// ---- construction -------------------------------------------------------------------------

QAction* TMainForm::NewAction(const char* name, QKeySequence shortcut) {
    auto* action = new QAction(BuiltInCaption(kFormMain, name), this);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    return action;
}

void TMainForm::CreateActions() {
    OpenDialog1 = new QObject(this);
    OpenDialog1->setObjectName("OpenDialog1");
    SaveDialog1 = new QObject(this);
    SaveDialog1->setObjectName("SaveDialog1");
    Pocninovo1 = NewAction("Pocninovo1", QKeySequence(Qt::CTRL | Qt::Key_N));
    Ucitaj1 = NewAction("Ucitaj1", QKeySequence(Qt::CTRL | Qt::Key_O));
    Dodaj1 = NewAction("Dodaj1");
    TakeOffcuts1 = NewAction("TakeOffcuts1");
    Sacuvaj1 = NewAction("Sacuvaj1", QKeySequence(Qt::CTRL | Qt::Key_S));
    SacuvajKao1 = NewAction("SacuvajKao1");
    toXML = NewAction("toXML");
    toDXF = NewAction("toDXF");
    fromExcel = NewAction("fromExcel");
    fromXML = NewAction("fromXML");
    Detalji1 = NewAction("Detalji1");
    Print1 = NewAction("Print1", QKeySequence(Qt::CTRL | Qt::Key_P));
    PrinterSetup1 = NewAction("PrinterSetup1");
    SaveAsPdf1 = NewAction("SaveAsPdf1");
    Printlabels1 = NewAction("Printlabels1");
    for (int i = 0; i < 5; ++i) {
        recent[i] = NewAction(qPrintable(QStringLiteral("recent%1").arg(i)));
        recent[i]->setVisible(false);
    }
    Exit1 = NewAction("Exit1");
    Undo1 = NewAction("Undo1", QKeySequence::Undo);
    // Only a stock command can be taken back, and only until the next change.
    Undo1->setEnabled(false);
    Settings1 = NewAction("Settings1");
    Kantiranje1 = NewAction("Kantiranje1");
    Ref1 = NewAction("Ref1", QKeySequence(Qt::Key_F1));
    Homepage1 = NewAction("Homepage1");
    About1 = NewAction("About1");

    // Printing waits for a result.
    Print1->setEnabled(false);
    ConnectProjectCommands();

    connect(Pocninovo1, &QAction::triggered, this, &TMainForm::Pocninovo1Click);
    connect(TakeOffcuts1, &QAction::triggered, this, &TMainForm::TakeOffcuts1Click);
    connect(Exit1, &QAction::triggered, this, &TMainForm::Exit1Click);
    connect(Kantiranje1, &QAction::triggered, this, &TMainForm::Kantiranje1Click);
    connect(fromExcel, &QAction::triggered, this, &TMainForm::fromExcelClick);
    connect(Ref1, &QAction::triggered, this, &TMainForm::Ref1Click);
    connect(Homepage1, &QAction::triggered, this, &TMainForm::Homepage1Click);
    connect(About1, &QAction::triggered, this, &TMainForm::About1Click);
    connect(toDXF, &QAction::triggered, this, &TMainForm::toDXFClick);
    connect(Undo1, &QAction::triggered, this, &TMainForm::Undo1Click);
}

void TMainForm::CreateMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");

    File1 = bar->addMenu(BuiltInCaption(kFormMain, "File1"));
    File1->setObjectName("File1");
    File1->addAction(Pocninovo1);
    File1->addAction(Ucitaj1);
    File1->addAction(Dodaj1);
    File1->addAction(TakeOffcuts1);
    File1->addAction(Sacuvaj1);
    File1->addAction(SacuvajKao1);
    File1->addSeparator();
    Export1 = File1->addMenu(BuiltInCaption(kFormMain, "Export1"));
    Export1->setObjectName("Export1");
    Export1->addAction(toXML);
    Export1->addAction(toDXF);
    Import1 = File1->addMenu(BuiltInCaption(kFormMain, "Import1"));
    Import1->setObjectName("Import1");
    Import1->addAction(fromExcel);
    Import1->addAction(fromXML);
    File1->addAction(Detalji1);
    File1->addSeparator();
    File1->addAction(Print1);
    File1->addAction(SaveAsPdf1);
    File1->addAction(PrinterSetup1);
    File1->addAction(Printlabels1);
    File1->addSeparator();
    File1->addAction(Exit1);
    // The recent projects close the File menu, below the separator N6.
    QAction* n6 = File1->addSeparator();
    n6->setObjectName("N6");
    n6->setVisible(false);
    for (QAction* a : recent) File1->addAction(a);

    Edit1 = bar->addMenu(BuiltInCaption(kFormMain, "Edit1"));
    Edit1->setObjectName("Edit1");
    Edit1->addAction(Undo1);

    Options1 = bar->addMenu(BuiltInCaption(kFormMain, "Options1"));
    Options1->setObjectName("Options1");
    Options1->addAction(Settings1);
    Options1->addAction(Kantiranje1);

    Help1 = bar->addMenu(BuiltInCaption(kFormMain, "Help1"));
    Help1->setObjectName("Help1");
    Help1->addAction(Ref1);
    Help1->addAction(Homepage1);
    Help1->addSeparator();
    Help1->addAction(About1);
}

QToolButton* TMainForm::NewToolButton(const char* name, QAction* action, const QIcon& icon) {
    // Own buttons rather than the tool bar's action buttons: their hints are separate
    // language texts and must not follow the menu captions.
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setAutoRaise(true);
    button->setEnabled(action->isEnabled());
    connect(button, &QToolButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::enabledChanged, button, &QToolButton::setEnabled);
    ToolBar1->addWidget(button);
    return button;
}

void TMainForm::CreateToolBar() {
    ToolBar1 = addToolBar("ToolBar1");
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setMovable(false);
    ToolBar1->setIconSize(QSize(20, 20));
    // Pictures that say what each command does; see ToolBarIcon for the disabled look.
    NewToolButton("ToolButton1", Pocninovo1, ToolBarIcon("document-new"));
    NewToolButton("ToolButton2", Ucitaj1, ToolBarIcon("document-open"));
    NewToolButton("ToolButton7", Dodaj1, ToolBarIcon("document-import"));
    NewToolButton("ToolButton4", Sacuvaj1, ToolBarIcon("document-save"));
    NewToolButton("ToolButton5", SacuvajKao1, ToolBarIcon("document-save-as"));
    ToolBar1->addSeparator();
    NewToolButton("ToolButton8", Print1, ToolBarIcon("document-print"));
    NewToolButton("ToolButton13", Detalji1, ToolBarIcon("document-properties"));
    NewToolButton("ToolButton10", Settings1, ToolBarIcon("preferences-system"));
    ToolBar1->addSeparator();
    NewToolButton("SpeedButton1", fromExcel, ToolBarIcon("x-office-spreadsheet"));
}

void TMainForm::CreatePages() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->installEventFilter(new VisibleTabStepper(PageControl1));
    setCentralWidget(PageControl1);

    const TextSource text = [this](int n) { return LanguageText(n); };
    pag1 = new InputPage(session_, text, PageControl1);
    pag2 = manualPage_ = new ManualPage(session_, text, PageControl1);
    DiagramPage::Sources sources;
    sources.layouts = [this]() -> const LayoutList& { return session_.LastRun().layouts; };
    sources.options = [this] { return DiagramOptionsFrom(settings_, session_.project()); };
    sources.text = [this](int n) { return LanguageText(n).toStdString(); };
    pag3 = new DiagramPage(session_, std::move(sources), PageControl1);
    pag3->WatchEnter(PageControl1);
    pag4 = new ReportPage(PageControl1);
    Arhiva = archivePage_ = new ArchivePage(text, PageControl1);
    PageControl1->addTab(pag1, BuiltInCaption(kFormMain, "pag1"));
    PageControl1->addTab(pag2, BuiltInCaption(kFormMain, "pag2"));
    PageControl1->addTab(pag3, BuiltInCaption(kFormMain, "pag3"));
    PageControl1->addTab(pag4, BuiltInCaption(kFormMain, "pag4"));
    PageControl1->addTab(Arhiva, BuiltInCaption(kFormMain, "Arhiva"));

    // Entering the archive page lists its folder anew.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (PageControl1->widget(index) != Arhiva) return;
        archivePage_->SetAreaStyle(settings_.AreaStyle);
        archivePage_->ListArchive();
    });
    archivePage_->today = [this] {
        return QString::fromStdString(FormatDateTime(settings_.DateFormat, LocalNow()));
    };
    // The list prints like the sheet and part lists: the print dialog, then one document.
    archivePage_->printList = [this](const RichText& printout) {
        PrintText(printout, ListStyle());
    };
    connect(pag1, &InputPage::inputChanged, this, &TMainForm::DiscardResult);
    connect(pag1, &InputPage::automaticRunRequested, this, &TMainForm::Button4Click);
    connect(pag1, &InputPage::bestRunRequested, this, &TMainForm::BestButtonClick);
    connect(pag1, &InputPage::manualRunRequested, manualPage_, &ManualPage::Button1Click);
    connect(pag1, &InputPage::goodOffcutsRequested, this, &TMainForm::BitBtn15Click);
    connect(pag1, &InputPage::usedSheetsRequested, this, &TMainForm::TableMinusClick);
    connect(this, &TMainForm::resultsChanged, this, &TMainForm::ShowResults);
    connect(this, &TMainForm::resultsChanged, this, &TMainForm::UpdateModified);
    connect(pag3, &DiagramPage::offcutsResplit, this, [this] {
        session_.OffcutsResplit();
        emit resultsChanged();
    });
    connect(pag4, &ReportPage::reportCleared, this, [this] { session_.ClearReport(); });
    connect(pag4, &ReportPage::billCleared, this, [this] { session_.ClearBill(); });
    connect(manualPage_, &ManualPage::tablesSorted, this, [this] {
        pag1->RefreshTables();
        ShowStockCommands();
    });
    connect(manualPage_, &ManualPage::runStarted, this, &TMainForm::ShowManualPageOnly);
    connect(manualPage_, &ManualPage::runFinished, this, [this] {
        LeaveManualPage(false);
        FinishRun();
    });
    connect(manualPage_, &ManualPage::runAbandoned, this, [this] { LeaveManualPage(true); });
}

// ---- start-up -----------------------------------------------------------------------------

void TMainForm::LoadSettingsAndLanguage() {
    const LoadedSettings loaded =
        LoadSettings(*store_, folders_, QLocale::system().name().toStdString());
    settings_ = loaded.settings;
    languageName_ = QString::fromStdString(loaded.language);
    session_.project().fileName = loaded.currentFileName;
    trimora::LoadLanguage(this, kFormMain, programFolder_, loaded.language, language_);
    pag1->ApplyTexts();
    pag3->ApplyTexts();
}

void TMainForm::ApplySettings() {
    // The archive lists the folder it listed last; at first the projects folder.
    const std::string archiveFolder = store_->ReadString(kArchiveFolderValue).value_or("");
    archivePage_->SetFolder(
        QString::fromStdString(archiveFolder.empty() ? folders_.projects.string() : archiveFolder));
    pag4->SetFontSize(settings_.StatFontSize);
    pag1->SetLengthUnit(settings_.JedMere);
    pag1->SetBanding(settings_.Kantiranje);
    pag1->SetSheetPrice(settings_.CENA1, settings_.AreaStyle);
}

namespace {
// The smallest size the stored bounds restore, as the window always had.
constexpr int32_t kMinimumWidth = 795;
constexpr int32_t kMinimumHeight = 590;
}  // namespace

void TMainForm::RestorePlacement() {
    resize(minimumSize());
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!settings_.frmpos) {
        // First shown centred on the screen.
        if (screen != nullptr) move(screen->availableGeometry().center() - rect().center());
        return;
    }
    if (settings_.frmstate != 2 && screen != nullptr) {
        // The stored bounds can be anything a damaged or hand-edited store holds: the window
        // is fitted to the screen its centre was on, and a place on a screen that is no
        // longer there is centred on the primary screen.
        const WindowPlacement stored{settings_.frmtop, settings_.frmleft, settings_.frmwidth,
                                     settings_.frmheight, settings_.frmstate};
        const auto centre = [](int32_t start, int32_t extent, int32_t minimum) {
            const int64_t c = int64_t{start} + std::max(extent, minimum) / 2;
            return static_cast<int>(std::clamp<int64_t>(c, std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max()));
        };
        const QScreen* on =
            QGuiApplication::screenAt(QPoint(centre(stored.left, stored.width, kMinimumWidth),
                                             centre(stored.top, stored.height, kMinimumHeight)));
        const QRect area = (on != nullptr ? on : screen)->availableGeometry();
        const WindowPlacement fitted =
            FitWindowPlacement(stored, {area.left(), area.top(), area.width(), area.height()},
                               kMinimumWidth, kMinimumHeight);
        resize(fitted.width, fitted.height);
        if (on != nullptr)
            move(fitted.left, fitted.top);
        else
            move(area.center() - rect().center());
    }
    if (settings_.frmstate == 1) setWindowState(Qt::WindowMinimized);
    if (settings_.frmstate == 2) setWindowState(Qt::WindowMaximized);
}

void TMainForm::OpenCommandLineProject(const QString& fileName) {
    LoadProjectFile(false, LoadSource::CommandLine, fileName);
}

void TMainForm::SetCaption() {
    UpdateModified();
}

void TMainForm::UpdateModified() {
    // The desktop's sign of unsaved changes, "*" before the project's name; the placeholder
    // is in the title only while there is something to save.
    const bool modified = session_.Modified();
    QString caption = QString::fromStdString(session_.WindowCaption());
    if (modified) {
        const qsizetype name = caption.indexOf(QStringLiteral(" - "));
        caption.insert(name < 0 ? 0 : name + 3, QStringLiteral("[*]"));
    }
    setWindowTitle(caption);
    setWindowModified(modified);
}

void TMainForm::ShowPage(QWidget* page, bool visible) {
    const int index = PageControl1->indexOf(page);
    PageControl1->setTabVisible(index, visible);
}

void TMainForm::SetPreviewPageVisible(bool visible) {
    ShowPage(pag3, visible);
    // Printing acts on the diagrams: it is offered exactly while they are on screen.
    Print1->setEnabled(visible);
}

void TMainForm::LoadBandTypes() {
    BandLoadResult loaded = trimora::LoadBandTypes(folders_.File(BandTypesFile).ReadPath());
    bandTable_ = std::move(loaded.table);
    ExpressBandTable(bandTable_, settings_.JedMere, settings_.JedMere);
    pag1->RefreshBandLists();
    if (loaded.error != 0) Message(MessageKind::Error, loaded.error);
}

// ---- commands -----------------------------------------------------------------------------

void TMainForm::Pocninovo1Click() {
    if (Message(MessageKind::Confirmation, kTextNewProject, CentredMessagePosition(),
                MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    if (!MayDiscardProject()) return;
    // A manual run in progress belongs to the project that goes.
    manualPage_->AbandonRun();
    ReleaseStoreReservations();
    // Only the project data goes; settings and band types stay.
    session_.NewProject();
    SetPreviewPageVisible(false);
    emit resultsChanged();
    pag1->ClearStatistics();
    pag1->RefreshTables();
    SetCaption();
    ShowStockCommands();
}

void TMainForm::DiscardResult() {
    // A result that no longer describes the tables is gone, not only hidden: nothing of it
    // is left to print, save, show as statistics or carry into stock.
    session_.DiscardResult();
    SetPreviewPageVisible(false);
    ShowStockCommands();
    pag1->ClearStatistics();
    emit resultsChanged();
    UpdateModified();
}

void TMainForm::ShowStockCommands() {
    pag1->ShowStock(session_.Stock());
    Undo1->setEnabled(session_.CanUndoStock());
}

void TMainForm::RebuildResults() {
    session_.RebuildResults();
    emit resultsChanged();
}

void TMainForm::ShowResults() {
    const FinishedRun& run = session_.LastRun();
    if (run.panel) pag1->ShowStatistics(*run.panel);
    pag4->SetReport(run.report);
    pag4->SetBill(run.bill);
    pag3->Refresh();
}

bool TMainForm::ShowPreparation(const Refusal& preparation) {
    // The tables stand sorted now, whether the run goes on or not.
    pag1->HideBandPicker();
    pag1->RefreshTables();
    ShowStockCommands();
    if (preparation.Refused()) {
        // A refused run leaves the last result, its report and its pages as they were.
        Message(MessageKind::Error, preparation.text,
                PreparationMessage(preparation, [this](int n) { return session_.Text(n); }),
                CentredMessagePosition());
        if (preparation.cell && preparation.cell->row > 0)
            pag1->FocusCell(preparation.cell->table, preparation.cell->column,
                            preparation.cell->row);
        return false;
    }
    return true;
}

void TMainForm::RunWithProgress(const RunMethod& method, RunProgress progress,
                                const std::function<void()>& showProgress) {
    progress.prepared = [this, &showProgress](const Refusal& preparation) {
        if (ShowPreparation(preparation)) showProgress();
    };
    const RunEnd run = session_.Run(method, progress, wndProgress->StopFlag());
    if (run.preparation.Refused()) return;
    wndProgress->Finish();
    if (run.cancelled) {
        // Cancelled: the project is as it was before the run, rows in their old order.
        pag1->RefreshTables();
        ShowStockCommands();
        UpdateModified();
        return;
    }
    // A best-yield run stopped early keeps the best layout it found: that is the result.
    pag3->Rewind();
    emit resultsChanged();
    ShowRunOutcome(run.outcome, true);
}

void TMainForm::Button4Click() {
    const int candidates = CandidateCountForAutoparam(settings_.autoparam);
    RunProgress progress;
    progress.candidate = [this, candidates](int candidate) {
        wndProgress->ShowPosition(ProgressPosition(candidate, candidates));
    };
    RunWithProgress({RunKind::automatic, {}, {}}, std::move(progress), [this] {
        wndProgress->Start(LanguageText(kTextRunProgress), LanguageText(kTextCancelRun), this);
    });
}

void TMainForm::BestButtonClick() {
    // What the search minimises: the board area, then the sheets.
    const std::string line = LanguageText(kTextBestSoFarArea).toStdString();
    const AreaStyle style = settings_.AreaStyle;
    RunProgress progress;
    progress.best = [this, &line, style](const BestYieldProgress& best) {
        wndProgress->ShowBest(BestProgressPosition(best.fraction),
                              QString::fromStdString(BestSoFarLine(line, best, style)));
    };
    RunWithProgress({RunKind::bestYield, {}, {}}, std::move(progress), [this] {
        wndProgress->StartBest(LanguageText(kTextRunProgress), LanguageText(kTextStop), this);
    });
}

void TMainForm::FinishRun(bool openDiagrams) {
    const RunOutcome outcome = session_.FinishRun();
    emit resultsChanged();
    ShowRunOutcome(outcome, openDiagrams);
}

void TMainForm::ShowRunOutcome(const RunOutcome& outcome, bool openDiagrams) {
    if (!outcome.conversionError.empty()) {
        // The report stops at the text it could not read, and so does the run: its result
        // is not offered for printing or stock as if it were complete.
        MessageRequest request;
        request.kind = MessageKind::Error;
        request.text = QString::fromStdString(outcome.conversionError);
        request.parent = this;
        Messages().Show(request);
        return;
    }
    if (!outcome.allPlaced) {
        // Text 20 and the rows that kept pieces.
        Message(MessageKind::Plain, outcome.messageText, outcome.message);
        return;
    }
    ShowPage(pag1, true);
    ShowPage(pag2, false);
    SetPreviewPageVisible(true);
    ShowStockCommands();
    if (openDiagrams) PageControl1->setCurrentWidget(pag3);
}

bool TMainForm::AskStockQuestion(const StockQuestion& question) {
    if (question.messageText != 0) {
        Message(MessageKind::Error, question.messageText, CentredMessagePosition());
        return false;
    }
    MessageRequest request;
    request.kind = MessageKind::Confirmation;
    request.text = QString::fromStdString(question.text);
    request.buttons = MessageButtons::OkCancel;
    request.position = CentredMessagePosition();
    request.parent = this;
    return Messages().Show(request) == MessageAnswer::Ok;
}

void TMainForm::BitBtn15Click() {
    if (!session_.Stock().transferGoodOffcuts) return;
    if (!AskStockQuestion(session_.GoodOffcutsQuestion())) return;
    // Yes: the good offcuts also go into the offcut store; No: into this project only.
    const MessageAnswer answer = Message(MessageKind::Confirmation, kTextOffcutsAlsoToStore,
                                         CentredMessagePosition(), MessageButtons::YesNoCancel);
    if (answer == MessageAnswer::Cancel) return;
    const StockOutcome outcome = session_.TransferGoodOffcuts(answer == MessageAnswer::Yes);
    if (!outcome.storeMessage.empty()) StoreMessage(outcome.storeText, outcome.storeMessage);
    ShowStockCommands();
    // The result itself is unchanged, so the diagrams stay; only the table and its title move.
    if (outcome.changed) pag1->RefreshTables();
    UpdateModified();
}

void TMainForm::Undo1Click() {
    if (!session_.UndoStock()) return;
    ShowStockCommands();
    pag1->RefreshTables();
    UpdateModified();
}

void TMainForm::TableMinusClick() {
    if (!session_.Stock().subtractUsedSheets) return;
    if (!AskStockQuestion(session_.UsedSheetsQuestion())) return;
    const StockOutcome outcome = session_.SubtractUsedSheets();
    // Refused: nothing was changed; the user corrects the quantity and presses again.
    if (outcome.messageText != 0)
        Message(MessageKind::Error, outcome.messageText, CentredMessagePosition());
    if (!outcome.storeMessage.empty()) StoreMessage(outcome.storeText, outcome.storeMessage);
    ShowStockCommands();
    if (outcome.changed) pag1->RefreshTables();
    UpdateModified();
}

void TMainForm::ShowManualPageOnly() {
    ShowPage(pag2, true);
    PageControl1->setCurrentWidget(pag2);
    ShowPage(pag1, false);
    SetPreviewPageVisible(false);
}

void TMainForm::LeaveManualPage(bool abandoned) {
    ShowPage(pag1, true);
    PageControl1->setCurrentWidget(pag1);
    ShowPage(pag2, false);
    if (!abandoned) return;
    // Sheets accepted before the run was given up are no result: nothing of them is left to
    // print, save or carry into stock.
    session_.GiveUpManualRun();
    SetPreviewPageVisible(false);
    ShowStockCommands();
    pag1->ClearStatistics();
    emit resultsChanged();
}

void TMainForm::Exit1Click() {
    close();
}

void TMainForm::Kantiranje1Click() {
    bandsDialog_->SetLengthUnit(settings_.JedMere);
    bandsDialog_->FillGrid();
    bandsDialog_->exec();
    LoadBandTypes();
}

void TMainForm::fromExcelClick() {
    importDialog_->exec();
}

bool TMainForm::OpenWithSystem(const QUrl& url) {
    if (QDesktopServices::openUrl(url)) return true;
    Message(MessageKind::Error, kTextCannotOpenHelp);
    return false;
}

void TMainForm::Ref1Click() {
    // The user guide ships as HTML pages that any desktop browser opens.
    const char* name = languageName_ == QStringLiteral("Srpski") ? "trimora_help_srp.html"
                                                                 : "trimora_help_eng.html";
    const std::filesystem::path file = programFolder_ / "Help" / name;
    const QString path = QString::fromStdString(file.string());
    // A missing file is a failure to open, whatever the desktop's handler would say.
    if (!QFileInfo::exists(path)) {
        Message(MessageKind::Error, kTextCannotOpenHelp);
        return;
    }
    OpenWithSystem(QUrl::fromLocalFile(path));
}

void TMainForm::Homepage1Click() {
    OpenWithSystem(QUrl(HomePageAddress()));
}

void TMainForm::About1Click() {
    // Centred on the main window.
    aboutBox_->adjustSize();
    aboutBox_->move(frameGeometry().center() - aboutBox_->rect().center());
    aboutBox_->exec();
}

void TMainForm::toDXFClick() {
    exportDxfDialog_->exec();
}

// ---- closing ------------------------------------------------------------------------------

void TMainForm::WriteSettings() {
    WindowPlacement placement;
    placement.left = x();
    placement.top = y();
    placement.width = width();
    placement.height = height();
    placement.state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    SaveSettings(*store_, settings_, languageName_.toStdString(), session_.project().fileName,
                 placement);
    store_->WriteString(kArchiveFolderValue, archivePage_->Folder().toStdString());
    // Failures to write are ignored: there is nothing the user could do about them now.
    if (auto* file = dynamic_cast<QSettingsStore*>(store_.get())) file->Sync();
}

bool TMainForm::MayDiscardProject() {
    if (!session_.Modified()) return true;
    switch (Message(MessageKind::Confirmation, kTextUnsavedChanges, CentredMessagePosition(),
                    MessageButtons::SaveDiscardCancel)) {
        case MessageAnswer::Discard:
            return true;
        case MessageAnswer::Save:
            // A project without a name asks for one; a save that did not happen keeps it.
            return SaveProjectFile(false, false);
        default:
            return false;
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (!MayDiscardProject()) {
        event->ignore();
        return;
    }
    WriteSettings();
    ReleaseStoreReservations();
    event->accept();
}

}  // namespace trimora

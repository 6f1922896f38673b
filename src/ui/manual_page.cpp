/*
 * Shows the manual run of the session's project one sheet at a time: the sheet's size at the top,
 * the chosen alternative drawn in a preview, and the search controls and five status panels around
 * it. A click on Start or Search harder hands the typed alpha and target yield to the ManualRun,
 * which refuses them or starts a search. The search then runs one generation per queued event-loop
 * call, guarded by a token, until it ends, is stopped or is abandoned. EndSearch opens the scroll
 * bar over the alternatives, shows a timed end notice and may play a sound. O.K. accepts the shown
 * alternative, and the run answers with the next sheet or the end of the run.
 */
#include "ui/manual_page.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <functional>
#ifdef TRIMORA_HAVE_MULTIMEDIA
#include <QSoundEffect>
#endif

#include "core/canvas.h"
#include "core/length_units.h"
#include "core/number_format.h"
#include "core/project.h"
#include "core/text_numbers.h"
#include "optimiser/run_preparation.h"
#include "paint/qt_canvas.h"
#include "session/project_session.h"
#include "ui/form_messages.h"
#include "ui/input_page.h"
#include "ui/language_applier.h"
#include "ui/message_service.h"

namespace trimora {

namespace {

// Alpha put back into Edit12 when a run starts, finishes or is abandoned.
constexpr char kDefaultAlpha[] = "0.001";

// Caption taken literally, unlike the overloads below that read the built-in caption table.
QPushButton* NewButton(const char* name, const char* caption, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    return button;
}

QLabel* NewLabel(const char* name, const char* caption, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(name);
    return label;
}

// Controls with a built-in caption start from the caption table.
QPushButton* NewButton(const char* name, QWidget* parent) {
    auto* button = new QPushButton(BuiltInCaption(kFormMain, name), parent);
    button->setObjectName(name);
    return button;
}

QLabel* NewLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(BuiltInCaption(kFormMain, name), parent);
    label->setObjectName(name);
    return label;
}

QLineEdit* NewEdit(const char* name, const char* text, QWidget* parent) {
    auto* edit = new QLineEdit(QString::fromUtf8(text), parent);
    edit->setObjectName(name);
    return edit;
}

}  // namespace

// Image3: the preview of the alternative chosen with ScrollBar1.
class ManualPreview : public QWidget {
public:
    // Keeps a reference to the page's run and draws whatever it holds. Mouse tracking delivers
    // move events with no button pressed, so merely hovering over the preview reaches onMouseMove.
    ManualPreview(const ManualRun& run, QWidget* parent) : QWidget(parent), run_(run) {
        setObjectName("Image3");
        setMouseTracking(true);
        setMinimumSize(200, 150);
    }
    // Index of the alternative to draw. ResetControls and ShowAlternative set it and then call
    // update().
    int alternative = 0;
    std::function<void()> onMouseMove;

protected:
    // The background is filled with the window colour first, then the run draws the alternative
    // into the widget's current width and height.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        QtCanvas canvas(painter);
        run_.DrawPreview(canvas, alternative, width(), height());
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (onMouseMove) onMouseMove();
        QWidget::mouseMoveEvent(event);
    }

private:
    const ManualRun& run_;
};

namespace {

// Panel3 hides itself when clicked.
class EndNotice : public QFrame {
public:
    using QFrame::QFrame;
    // Set by BuildControls so that a click anywhere on the notice hides it.
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (onClick) onClick();
        QFrame::mousePressEvent(event);
    }
};

}  // namespace

// BuildControls must come first, because ResetControls touches widgets it creates.
ManualPage::ManualPage(ProjectSession& session, TextSource text, QWidget* parent)
    : QWidget(parent), session_(session), text_(std::move(text)) {
    setObjectName("pag2");
    BuildControls();
    ResetControls();
}

ManualPage::~ManualPage() = default;

void ManualPage::BuildControls() {
    // Created first because the end notice (Panel3) is later made a child of this widget.
    Image3 = new ManualPreview(run_, this);
    Image3->onMouseMove = [this] { HideEndNotice(); };

    auto* sheetRow = new QHBoxLayout;
    sheetRow->addWidget(NewLabel("Label36", this));
    Label37 = NewLabel("Label37", "", this);
    Label38 = NewLabel("Label38", "", this);
    Label4 = NewLabel("Label4", "", this);
    sheetRow->addWidget(Label37);
    sheetRow->addSpacing(12);
    sheetRow->addWidget(Label38);
    // Separator between the sheet's length and width, e.g. "2800 x 2070".
    sheetRow->addWidget(NewLabel("Label8", "x", this));
    sheetRow->addWidget(Label4);
    sheetRow->addStretch(1);

    BitBtn5 = NewButton("BitBtn5", this);
    SearchHarder = NewButton("SearchHarder", this);
    BitBtn6 = NewButton("BitBtn6", this);
    BitBtn7 = NewButton("BitBtn7", this);
    Prekini = NewButton("Prekini", this);
    // Alpha and target yield start at their defaults; StartSearching reads both as trimmed text.
    Edit12 = NewEdit("Edit12", kDefaultAlpha, this);
    BitBtn12 = NewButton("BitBtn12", "+0.001", this);
    BitBtn13 = NewButton("BitBtn13", "+0.005", this);
    BitBtn14 = NewButton("BitBtn14", "+0.010", this);
    Edit15 = NewEdit("Edit15", "92", this);
    // Kept for the language file; the search does not read it.
    auto* label20 = NewLabel("Label20", this);
    Edit13 = NewEdit("Edit13", "40000", this);
    label20->hide();
    Edit13->hide();
    ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar1->setObjectName("ScrollBar1");
    Edit14 = NewEdit("Edit14", "0", this);
    // Read-only because it only mirrors the scroll bar position.
    Edit14->setReadOnly(true);

    auto* controls = new QGridLayout;
    int row = 0;
    // The five action buttons take rows 0 to 4, each spanning all three columns.
    for (QPushButton* b : {SearchHarder, BitBtn5, BitBtn6, BitBtn7, Prekini})
        controls->addWidget(b, row++, 0, 1, 3);
    controls->addWidget(NewLabel("Label19", this), row, 0);
    controls->addWidget(Edit12, row++, 1, 1, 2);
    controls->addWidget(BitBtn12, row, 0);
    controls->addWidget(BitBtn13, row, 1);
    controls->addWidget(BitBtn14, row++, 2);
    controls->addWidget(NewLabel("Label43", this), row, 0);
    controls->addWidget(Edit15, row++, 1, 1, 2);
    controls->addWidget(NewLabel("Label35", this), row, 0);
    controls->addWidget(Edit14, row++, 1, 1, 2);
    controls->addWidget(ScrollBar1, row++, 0, 1, 3);
    // Advice after a search whose best layout stays below the target yield; it stays while
    // the user looks at the alternatives.
    belowTarget_ = NewLabel("lblBelowTarget", "", this);
    belowTarget_->setWordWrap(true);
    QPalette advice = belowTarget_->palette();
    advice.setColor(QPalette::WindowText, QColor(160, 40, 30));
    belowTarget_->setPalette(advice);
    belowTarget_->hide();
    controls->addWidget(belowTarget_, row++, 0, 1, 3);
    // The empty row below the last control takes spare height, so the controls stay at the top.
    controls->setRowStretch(row, 1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(Image3, 1);
    middle->addLayout(controls);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    // The panels stay empty until a run reports into them (offcut, pieces, combinations,
    // time, state), each in the words of the current language.
    for (int i = 0; i < 5; ++i) {
        // qPrintable's buffer lives only for this call, which is enough since setObjectName copies
        // the name.
        statusPanels_[i] =
            NewLabel(qPrintable(QStringLiteral("StatusPanel%1").arg(i)), "", StatusBar1);
        StatusBar1->addWidget(statusPanels_[i], i == 4 ? 2 : 1);
    }

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 0);
    page->addLayout(sheetRow);
    page->addLayout(middle, 1);
    page->addWidget(StatusBar1);

    // As a child of Image3, the notice floats over the preview at (20,20) instead of taking a
    // place in the layouts.
    auto* notice = new EndNotice(Image3);
    notice->onClick = [this] { HideEndNotice(); };
    Panel3 = notice;
    Panel3->setObjectName("Panel3");
    Panel3->setFrameShape(QFrame::Box);
    Panel3->setAutoFillBackground(true);
    auto* noticeLayout = new QVBoxLayout(Panel3);
    noticeLayout->addWidget(NewLabel("Label66", Panel3));
    noticeLayout->addWidget(NewLabel("Label67", Panel3));
    noticeLayout->addWidget(NewLabel("Label68", Panel3));
    Panel3->move(20, 20);
    Panel3->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // One tick per second; Timer1Timer counts the ticks.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &ManualPage::Timer1Timer);

    connect(BitBtn5, &QPushButton::clicked, this, &ManualPage::BitBtn5Click);
    connect(SearchHarder, &QPushButton::clicked, this, &ManualPage::SearchHarderClick);
    connect(BitBtn6, &QPushButton::clicked, this, &ManualPage::BitBtn6Click);
    connect(BitBtn7, &QPushButton::clicked, this, &ManualPage::BitBtn7Click);
    connect(Prekini, &QPushButton::clicked, this, &ManualPage::PrekiniClick);
    // Each button adds a fixed step to the alpha text through AlphaStep.
    connect(BitBtn12, &QPushButton::clicked, this, [this] { AlphaStep(0.001); });
    connect(BitBtn13, &QPushButton::clicked, this, [this] { AlphaStep(0.005); });
    connect(BitBtn14, &QPushButton::clicked, this, [this] { AlphaStep(0.01); });
    // Moving the scroll bar redraws the preview and updates the status texts; EndSearch blocks
    // this while it resets the range.
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] { ShowAlternative(); });
}

QString ManualPage::Text(int number) const {
    return text_(number);
}

QPoint ManualPage::CentredMessagePosition() const {
    // Offsets the window centre by (200,100), e.g. a centre at (600,400) gives (400,300).
    return window()->frameGeometry().center() - QPoint(200, 100);
}

MessageAnswer ManualPage::Message(MessageKind kind, int number, std::optional<QPoint> position) {
    return ShowLanguageMessage(text_, kind, number, position, MessageButtons::Ok, window());
}

void ManualPage::Message(MessageKind kind, int number, const std::string& composed,
                         std::optional<QPoint> position) {
    ShowComposedMessage(kind, number, composed, position, window());
}

QString ManualPage::StatusText(int panel) const {
    // Out-of-range panels give an empty text. SetStatus does no such check, so callers pass 0 to 4
    // only.
    return panel >= 0 && panel < 5 ? statusPanels_[panel]->text() : QString();
}

void ManualPage::SetStatus(int panel, const QString& text) {
    statusPanels_[panel]->setText(text);
}

// Controls as they stand when no search has been made on the current sheet.
void ManualPage::ResetControls() {
    // Stop and Prekini are left as they are.
    belowTarget_->hide();
    BitBtn5->setEnabled(true);
    SearchHarder->setEnabled(true);
    BitBtn7->setEnabled(false);
    // A 0..0 range leaves alternative 0 as the only position until a search ends.
    ScrollBar1->setRange(0, 0);
    ScrollBar1->setValue(0);
    ScrollBar1->setEnabled(false);
    Edit14->setText("0");
    Image3->alternative = 0;
    Image3->update();
}

// ---- starting a manual run ----------------------------------------------------------------

void ManualPage::Button1Click() {
    // Ignored while a search runs.
    if (searching_) return;
    const Refusal prepared = session_.PrepareRun();
    // The tables are sorted even when the run is then refused.
    emit tablesSorted();
    if (prepared.Refused()) {
        Message(MessageKind::Error, prepared.text,
                PreparationMessage(prepared, [this](int n) { return session_.Text(n); }),
                CentredMessagePosition());
        return;
    }
    // A nonzero result is the number of the language text that explains the refusal.
    if (const int refused = run_.Begin(session_.project()); refused != 0) {
        Message(MessageKind::Plain, refused);
        return;
    }
    Edit12->setText(kDefaultAlpha);
    // Clearing the answered sheet means the low-yield question is asked again in the new run.
    askedBelowTarget_ = 0;
    for (int i = 0; i < 5; ++i) SetStatus(i, QString());
    HideEndNotice();
    ResetControls();
    ShowSheet();
    emit runStarted();
    BitBtn5->setFocus();
}

void ManualPage::ShowSheet() {
    const ManualSheet& sheet = run_.Sheet();
    // Length and width are formatted in the length unit chosen in the settings.
    const int unit = session_.settings().JedMere;
    Label37->setText(QString::number(sheet.number));
    Label38->setText(QString::fromStdString(FormatLength(sheet.length, unit)));
    Label4->setText(QString::fromStdString(FormatLength(sheet.width, unit)));
}

// ---- the search ---------------------------------------------------------------------------

void ManualPage::BitBtn5Click() {
    StartSearching(false);
}

void ManualPage::SearchHarderClick() {
    StartSearching(true);
}

void ManualPage::StartSearching(bool steer) {
    // Does nothing during a search or when no run is open.
    if (searching_ || !run_.Active()) return;
    // The texts go to the run unparsed; it checks them and returns a text number when it refuses.
    const std::string alpha = Edit12->text().trimmed().toStdString();
    const std::string target = Edit15->text().trimmed().toStdString();
    const int manparam = session_.settings().manparam;
    const int refused = steer ? run_.StartSteering(alpha, target, manparam)
                              : run_.StartSearch(alpha, target, manparam);
    if (refused != 0) {
        Message(MessageKind::Error, refused);
        return;
    }
    // Recorded for EndSearch, which shows no low-yield advice after Search harder.
    steered_ = steer;
    if (steer) ShowSteeringStatus();
    HideEndNotice();
    belowTarget_->hide();
    searching_ = true;
    BitBtn5->setEnabled(false);
    SearchHarder->setEnabled(false);
    BitBtn7->setEnabled(false);
    // Browsing is closed during the search, since the alternatives are still changing.
    ScrollBar1->setRange(0, 0);
    ScrollBar1->setEnabled(false);
    Image3->update();
    // Shows generation 1 with the number of partners before the first generation runs.
    SetStatus(4, QString::fromStdString(GenerationStatus(Text(kTextGeneration).toStdString(), 1,
                                                         run_.Search().PartnerCount())));
    // A fresh token makes any generation still queued from an earlier search return at once.
    const uint64_t token = ++searchToken_;
    // Queuing with a zero delay lets the click handler return, so the window paints and takes
    // input between generations.
    QTimer::singleShot(0, this, [this, token] { NextGeneration(token); });
}

void ManualPage::ShowSteeringStatus() {
    // The alpha field follows the steering, so a plain Start afterwards repeats the search.
    Edit12->setText(QString::fromStdString(FormatGeneral(run_.SteeringAlpha(), 6)));
    if (run_.Steering())
        SetStatus(3, Text(kTextSteering)
                         .arg(run_.SteeringSearches() + 1)
                         .arg(QString::fromStdString(FormatGeneral(run_.SteeringAlpha(), 6))));
}

// Runs exactly one generation per call and requeues itself with the same token while the run wants
// more.
void ManualPage::NextGeneration(uint64_t token) {
    if (!searching_ || token != searchToken_) return;
    const bool more = run_.RunGeneration();
    const log3& search = run_.Search();
    // Panels 4 and 2 change only when the generation found something new.
    if (search.LastNewCount() > 0) {
        SetStatus(4, QString::fromStdString(GenerationStatus(Text(kTextGeneration).toStdString(),
                                                             search.Generation(),
                                                             search.LastNewCount())));
        SetStatus(2, QString::fromStdString(CombinationsStatus(
                         Text(kTextCombinations).toStdString(), search.AllCount())));
    }
    // Pending input (Stop, Prekini) is handled before the next generation starts.
    if (more && !run_.StopRequested()) {
        QTimer::singleShot(0, this, [this, token] { NextGeneration(token); });
        return;
    }
    EndSearch();
}

void ManualPage::EndSearch() {
    run_.FinishSearch();
    // Under Search harder every search ends here. The run either starts the next steered search
    // under a new token or ends the steering.
    if (run_.Steering()) {
        // The next alpha, unless the steering is done or the user pressed Stop.
        if (run_.SteerAfterSearch() && !run_.StopRequested()) {
            run_.StartSteeredSearch();
            ShowSteeringStatus();
            const uint64_t token = ++searchToken_;
            QTimer::singleShot(0, this, [this, token] { NextGeneration(token); });
            return;
        }
        run_.EndSteering();
        ShowSteeringStatus();
    }
    // Cleared only after steering is done, so Start stays disabled throughout a steered sequence.
    searching_ = false;
    // Whether Stop was requested decides between the stopped and finished texts below.
    const bool stopped = run_.TakeStopRequest();
    // With 5 alternatives the range is 0..4; with none it stays 0..0.
    const int last = std::max<int>(0, static_cast<int>(run_.Search().Alternatives().size()) - 1);
    {
        // Blocked so that setRange and setValue do not call ShowAlternative. It is called once
        // below, which also covers a value that was already 0.
        const QSignalBlocker block(ScrollBar1);
        ScrollBar1->setRange(0, last);
        ScrollBar1->setValue(0);
    }
    ShowAlternative();
    const ElapsedTime elapsed = run_.Search().Elapsed();
    SetStatus(3, QString::fromStdString(ElapsedStatus(elapsed)));
    SetStatus(4, Text(stopped ? kTextSearchStopped : kTextSearchFinished));
    BitBtn5->setEnabled(true);
    SearchHarder->setEnabled(true);
    // O.K. needs at least one alternative to accept.
    BitBtn7->setEnabled(!run_.Search().Alternatives().empty());
    ScrollBar1->setEnabled(true);
    // Nothing else tells the user that a larger alpha would most likely do better; after
    // Search harder alpha was raised as far as it helped.
    belowTarget_->setText(Text(kTextBelowTarget));
    belowTarget_->setVisible(run_.ChosenBelowTarget() && !steered_);
    // Resized to fit the notice's texts in the current language before it is shown.
    Panel3->adjustSize();
    Panel3->show();
    Panel3->raise();
    // Counting restarts, so a notice shown again gets its full time.
    timerTicks_ = 0;
    Timer1->start();
    // Once sound has failed, no sound is tried again.
    if (!soundOff_ && EndSoundWanted(session_.settings().Zvuk, elapsed)) PlayEndSound();
}

void ManualPage::BitBtn6Click() {
    // Only sets a request. NextGeneration and EndSearch act on it between generations.
    if (searching_) run_.RequestStop();
}

void ManualPage::ShowAlternative() {
    const int p = ScrollBar1->value();
    Image3->alternative = p;
    Image3->update();
    Edit14->setText(QString::number(p));
    // Before any search only the preview and the index change; the yield and piece panels stay as
    // they are.
    if (!run_.Search().HasData()) return;
    SetStatus(0, QString::fromStdString(
                     YieldStatus(Text(kTextYield).toStdString(), run_.AlternativeYield(p))));
    SetStatus(1, QString::fromStdString(
                     PiecesStatus(Text(kTextPreviewPieces).toStdString(), run_.AlternativePieces(p),
                                  Text(kTextOfRemaining).toStdString(), run_.RemainingPieces())));
}

void ManualPage::AlphaStep(double step) {
    // An empty result means the field did not hold a number; the field is then left unchanged.
    const std::optional<std::string> next =
        StepAlphaText(Edit12->text().trimmed().toStdString(), step);
    if (!next) {
        Message(MessageKind::Error, kTextNotANumber);
        return;
    }
    Edit12->setText(QString::fromStdString(*next));
}

// ---- end notice and sound -----------------------------------------------------------------

void ManualPage::HideEndNotice() {
    Panel3->hide();
}

void ManualPage::Timer1Timer() {
    // The notice stays for one full second and goes at the second tick.
    if (++timerTicks_ < 2) return;
    Timer1->stop();
    HideEndNotice();
}

void ManualPage::SoundFailed() {
    // Reports the failure once; later failures stay silent.
    if (soundOff_) return;
    soundOff_ = true;
    Message(MessageKind::Information, kTextSoundFailed);
}

void ManualPage::PlayEndSound() {
    if (soundOff_) return;
    const Settings& settings = session_.settings();
    const QString standard =
        QString::fromStdString((session_.ProgramFolder() / "sound.wav").string());
    QString file = QString::fromStdString(settings.SoundPath);
    // A sound file that is gone is replaced quietly by the program's own sound.
    if (file.isEmpty() || !QFileInfo(file).isFile()) file = standard;
    // Both the chosen and the standard file are missing, so sound is switched off.
    if (!QFileInfo(file).isFile()) {
        SoundFailed();
        return;
    }
#ifdef TRIMORA_HAVE_MULTIMEDIA
    // Created on first use and reused, so the error connection is made only once.
    if (sound_ == nullptr) {
        sound_ = new QSoundEffect(this);
        // Playing is asynchronous; a file that cannot be decoded or a missing output device
        // reports an error later.
        connect(sound_, &QSoundEffect::statusChanged, this, [this] {
            if (sound_->status() == QSoundEffect::Error) SoundFailed();
        });
    }
    const QUrl source = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    // The source is set again only when the file changed, so a repeated play does not reload it.
    if (sound_->source() != source) sound_->setSource(source);
    sound_->play();
#else
    // Without multimedia support, any attempt to play switches sound off with one message.
    SoundFailed();
#endif
}

// ---- O.K., finishing and abandoning -------------------------------------------------------

bool ManualPage::AcceptBelowTarget() {
    const int alternative = ScrollBar1->value();
    const int32_t sheet = run_.Sheet().number;
    // Accepts without asking when the alternative is not below target or this sheet was already
    // asked about.
    if (!run_.AcceptBelowTarget(alternative) || askedBelowTarget_ == sheet) return true;
    const int yield = run_.AlternativeYield(alternative);
    // Recorded before asking, so even after No a second O.K. on the same sheet accepts without the
    // question.
    askedBelowTarget_ = sheet;
    MessageRequest request;
    request.kind = MessageKind::Confirmation;
    request.textNumber = kTextAcceptLowYield;
    // The alternative's yield is filled into the question text.
    request.text = Text(kTextAcceptLowYield).arg(yield);
    request.buttons = MessageButtons::YesNo;
    request.parent = window();
    return Messages().Show(request) == MessageAnswer::Yes;
}

void ManualPage::BitBtn7Click() {
    // O.K. does nothing during a search or before any search has results.
    if (searching_ || !run_.Search().HasData()) return;
    HideEndNotice();
    if (!AcceptBelowTarget()) return;
    const std::optional<ManualAdvance> advance =
        run_.Accept(session_.project(), ScrollBar1->value(), session_.settings().ManualDuplicate);
    // An empty answer leaves the page and the run as they are.
    if (!advance) return;
    switch (*advance) {
        case ManualAdvance::kNextSheet:
            // The new sheet starts with no search: the scroll bar is closed and Start is enabled
            // again.
            ResetControls();
            ShowSheet();
            // The texts of the previous sheet's search say nothing about the new one.
            for (int i = 0; i < 5; ++i) SetStatus(i, QString());
            BitBtn5->setFocus();
            return;
        // Tells the user, then falls through to finish the run like kFinished.
        case ManualAdvance::kLastSheetUsed:
            Message(MessageKind::Information, kTextLastSheetUsed);
            break;
        case ManualAdvance::kFinished:
            break;
    }
    FinishManualRun();
}

// Returns the page to its no-run state and gives the window back through runFinished.
void ManualPage::FinishManualRun() {
    Edit12->setText(kDefaultAlpha);
    Timer1->stop();
    HideEndNotice();
    ResetControls();
    emit runFinished();
}

void ManualPage::AbandonRun() {
    // Does nothing when no run is open and no search is running.
    if (run_.Active() || searching_) PrekiniClick();
}

void ManualPage::PrekiniClick() {
    // Clearing the flag and bumping the token makes a generation already queued return without
    // running.
    searching_ = false;
    ++searchToken_;
    run_.Abandon();
    Edit12->setText(kDefaultAlpha);
    Timer1->stop();
    HideEndNotice();
    ResetControls();
    emit runAbandoned();
}

}  // namespace trimora

/*
 * Builds a small stay-on-top progress dialog with a 0..100 bar, a best-so-far line and a button,
 * the last two hidden until a run starts. Start or StartBest resets the stop flag, shows the
 * button, sizes the window for the run kind and shows it again, application modal and centred on
 * the owner. During the run, ShowPosition or ShowBest repaints at once, emits a signal and then
 * handles pending input, so a press of the button reaches BitBtn1Click and sets stop_. Finish
 * hides the window and makes it non-modal again. While running_ is set, Escape and closing the
 * window become a stop request.
 */
#include "ui/progress_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace trimora {

namespace {

// Fixed window sizes in pixels; kBestHeight leaves room for Label1, which only a best-yield run
// shows.
constexpr int kWidth = 360;
constexpr int kAutomaticHeight = 100;
constexpr int kBestHeight = 130;

}  // namespace

TwndProgress::TwndProgress(QWidget* parent) : QDialog(parent) {
    setObjectName("wndProgress");
    // CustomizeWindowHint with only the title hint keeps the title bar and leaves out the default
    // window buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    // Non-modal at rest; StartRun makes it application modal for the length of a run.
    setModal(false);
    Bar1 = new QProgressBar(this);
    Bar1->setObjectName("Bar1");
    Bar1->setRange(0, 100);
    Bar1->setValue(0);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TwndProgress::BitBtn1Click);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(Bar1);
    layout->addWidget(Label1);
    layout->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    Label1->hide();
    BitBtn1->hide();
    // The size is fixed; StartRun changes only the height, by run kind.
    setFixedSize(kWidth, kAutomaticHeight);
}

void TwndProgress::ShowCentred(const QString& caption, const QWidget* owner) {
    setWindowTitle(caption);
    Bar1->setValue(0);
    // Puts the window's centre on the owner's centre: with the owner centred at (500,400) and a
    // 360x100 rect centred at (179,49), the window moves to (321,351).
    if (owner != nullptr) move(owner->frameGeometry().center() - rect().center());
    show();
    // Lets the window paint before the caller's run keeps the event loop busy.
    QCoreApplication::processEvents();
}

void TwndProgress::StartRun(const QString& caption, const QString& buttonCaption,
                            const QWidget* owner, bool best) {
    running_ = true;
    // Cleared so a stop pressed in an earlier run does not end this one.
    stop_ = false;
    Label1->clear();
    Label1->setVisible(best);
    BitBtn1->setText(buttonCaption);
    BitBtn1->setEnabled(true);
    BitBtn1->show();
    setFixedSize(kWidth, best ? kBestHeight : kAutomaticHeight);
    // Modality takes effect when the window is shown.
    if (isVisible()) hide();
    setWindowModality(Qt::ApplicationModal);
    ShowCentred(caption, owner);
}

void TwndProgress::Start(const QString& caption, const QString& cancelCaption,
                         const QWidget* owner) {
    StartRun(caption, cancelCaption, owner, false);
}

void TwndProgress::StartBest(const QString& caption, const QString& stopCaption,
                             const QWidget* owner) {
    StartRun(caption, stopCaption, owner, true);
}

void TwndProgress::ShowPosition(int position) {
    SetPosition(position);
    emit positionShown();
    QCoreApplication::processEvents();
}

void TwndProgress::SetPosition(int position) {
    // An unchanged value skips the forced repaint, which would otherwise run on every report.
    if (Bar1->value() == position) return;
    Bar1->setValue(position);
    // repaint draws at once; update would wait for an event loop that the run does not reach.
    Bar1->repaint();
}

void TwndProgress::ShowBest(int position, const QString& line) {
    SetPosition(position);
    if (Label1->text() != line) {
        Label1->setText(line);
        Label1->repaint();
    }
    // Emitted before pending input is handled, so a listener sees the state as shown.
    emit bestShown();
    QCoreApplication::processEvents();
}

void TwndProgress::BitBtn1Click() {
    // Outside a run a press has no effect on stop_.
    if (!running_) return;
    stop_ = true;
    // Pressed once is enough; the search ends at its next check.
    BitBtn1->setEnabled(false);
}

void TwndProgress::Finish() {
    hide();
    Label1->hide();
    BitBtn1->hide();
    // Modality is reset only after a run; a window shown without a run only needs hiding.
    if (running_) {
        running_ = false;
        setWindowModality(Qt::NonModal);
    }
}

void TwndProgress::reject() {
    // During a run, Escape asks for a stop and leaves the window open.
    if (running_) {
        BitBtn1Click();
        return;
    }
    QDialog::reject();
}

void TwndProgress::closeEvent(QCloseEvent* event) {
    if (running_) {
        BitBtn1Click();
        // Ignoring the event keeps the window on screen until Finish hides it.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace trimora

// The progress window of the automatic and the best-yield run: a small stay-on-top window
// over the main window whose bar follows the run. An automatic run offers Cancel, which ends
// it at the next candidate with the project as it was; a best-yield run shows the best sheet
// count so far and a Stop button that ends the search with the best layout found. While a
// run goes on the window is modal: the events it lets through can reach its button and
// nothing else.
#pragma once

#include <QDialog>
#include <atomic>

class QLabel;
class QProgressBar;
class QPushButton;

namespace trimora {

class TwndProgress : public QDialog {
    Q_OBJECT
public:
    explicit TwndProgress(QWidget* parent = nullptr);

    // Shows the window centred on `owner` with the caption and the Cancel button, and lets
    // the user interface draw it once before the run blocks the event loop.
    void Start(const QString& caption, const QString& cancelCaption, const QWidget* owner);
    // The same for a best-yield run, with the best-so-far line and the Stop button.
    void StartBest(const QString& caption, const QString& stopCaption, const QWidget* owner);
    // Moves the bar (0..100) and repaints it at once: the run gives the event loop no time.
    void SetPosition(int position);
    // An automatic run's progress: the bar, then the pending input, where a press of Cancel
    // sets the stop flag.
    void ShowPosition(int position);
    // A best-yield run's progress: the bar, the best-so-far line, then the pending input,
    // where a press of Stop sets the stop flag.
    void ShowBest(int position, const QString& line);
    void Finish();

    // Set by Stop or Cancel: the best-yield search ends soon after with the best layout so
    // far, the automatic run after its current candidate with no result.
    const std::atomic<bool>* StopFlag() const { return &stop_; }
    bool StopRequested() const { return stop_.load(); }
    void BitBtn1Click();

    QProgressBar* Bar() const { return Bar1; }

signals:
    // After every progress report of a best-yield run, before the pending input is handled.
    void bestShown();
    // The same for the automatic run.
    void positionShown();

protected:
    // Escape and closing the window stop the run instead of hiding the window.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowCentred(const QString& caption, const QWidget* owner);
    void StartRun(const QString& caption, const QString& buttonCaption, const QWidget* owner,
                  bool best);

    QProgressBar* Bar1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    std::atomic<bool> stop_{false};
    bool running_ = false;
};

}  // namespace trimora

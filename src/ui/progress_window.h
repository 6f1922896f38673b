// The progress window of the automatic and the best-yield run: a small stay-on-top window
// over the main window whose bar follows the run. For a best-yield run it also shows the best
// sheet count so far and a Stop button that ends the search with the best layout found.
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

    // Shows the window centred on `owner` with the caption, and lets the user interface
    // draw it once before the run blocks the event loop.
    void Start(const QString& caption, const QWidget* owner);
    // The same for a best-yield run, with the best-so-far line and the Stop button. The window
    // is modal while it runs: the events it lets through while the search goes on can reach
    // the Stop button and nothing else.
    void StartBest(const QString& caption, const QString& stopCaption, const QWidget* owner);
    // Moves the bar (0..100) and repaints it at once: the run gives the event loop no time.
    void SetPosition(int position);
    // A best-yield run's progress: the bar, the best-so-far line, then the pending input,
    // where a press of Stop sets the stop flag.
    void ShowBest(int position, const QString& line);
    void Finish();

    // Set by Stop; the best-yield search ends soon after with the best layout so far.
    const std::atomic<bool>* StopFlag() const { return &stop_; }
    bool StopRequested() const { return stop_.load(); }
    void BitBtn1Click();

    QProgressBar* Bar() const { return Bar1; }

signals:
    // After every progress report of a best-yield run, before the pending input is handled.
    void bestShown();

protected:
    // Escape and closing the window stop a best-yield run instead of hiding the window.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowCentred(const QString& caption, const QWidget* owner);

    QProgressBar* Bar1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    std::atomic<bool> stop_{false};
    bool best_ = false;
};

}  // namespace trimora

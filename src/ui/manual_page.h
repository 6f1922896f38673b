// The manual page of the main window: the user fills the sheets one at a time with the
// manual search, browses the alternatives in a preview and accepts one per sheet.
//
// The search runs generation by generation from the event loop, so Stop and Prekini act
// between generations and the window stays responsive.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "optimiser/manual_search.h"
#include "ui/form_messages.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QStatusBar;
class QTimer;
#ifdef TRIMORA_HAVE_MULTIMEDIA
class QSoundEffect;
#endif

namespace trimora {

class ManualPreview;
class ProjectSession;

class ManualPage : public QWidget {
    Q_OBJECT
public:
    // The page works on the session's project; it tells the window through its signals
    // when the run starts, ends or is given up.
    ManualPage(ProjectSession& session, TextSource text, QWidget* parent = nullptr);
    ~ManualPage() override;

    // Handlers with the controls' names. Button1 is the manual start on the input page.
    void Button1Click();
    void BitBtn5Click();  // Start
    // Search harder: the search of the current sheet steered as the command line steers it
    // (alpha raised by 0.010 while the layout gets better); its best search is shown.
    void SearchHarderClick();
    void BitBtn6Click();  // Stop
    void BitBtn7Click();  // O.K.
    void PrekiniClick();  // abandons the manual run
    void AlphaStep(double step);  // BitBtn12, BitBtn13, BitBtn14
    // Gives up a manual run in progress as Prekini does; for commands that replace the
    // project under it. Nothing happens when no run is open.
    void AbandonRun();

    bool Searching() const { return searching_; }
    const ManualRun& Run() const { return run_; }
    // Text of status panel 0..4.
    QString StatusText(int panel) const;

    // Plays the end sound: the file of SoundPath, or sound.wav in the program folder when
    // that is missing. A sound that cannot be played is switched off until the program ends.
    void PlayEndSound();
    bool SoundSwitchedOff() const { return soundOff_; }

signals:
    // The start of a run sorted the tables (and gave up the last result's stock commands),
    // whether the run then started or not.
    void tablesSorted();
    // The page takes the window over for a run, and gives it back when the run finished
    // (the result waits for its report) or was abandoned.
    void runStarted();
    void runFinished();
    void runAbandoned();

private:
    void BuildControls();
    void ShowSheet();
    // Start or Search harder: reads alpha and the target yield and searches the sheet.
    void StartSearching(bool steer);
    void NextGeneration(uint64_t token);
    void ShowSteeringStatus();
    // O.K. on a layout below the target yield asks once per sheet; false when not accepted.
    bool AcceptBelowTarget();
    void EndSearch();
    void FinishManualRun();
    void ResetControls();
    void ShowAlternative();
    void HideEndNotice();
    void Timer1Timer();
    void SoundFailed();
    QString Text(int number) const;
    void SetStatus(int panel, const QString& text);

    // The usual place of a centred message on the window.
    QPoint CentredMessagePosition() const;
    MessageAnswer Message(MessageKind kind, int number,
                          std::optional<QPoint> position = std::nullopt);
    // A text the core composed around language text `number`.
    void Message(MessageKind kind, int number, const std::string& composed,
                 std::optional<QPoint> position = std::nullopt);

    ProjectSession& session_;
    TextSource text_;
    ManualRun run_;
    bool searching_ = false;
    // Bumped by every search start and by Prekini, so a generation queued for an abandoned
    // search does nothing.
    uint64_t searchToken_ = 0;
    int timerTicks_ = 0;
    // The sheet number for which the user already answered the low-yield question.
    int32_t askedBelowTarget_ = 0;
    bool steered_ = false;  // the last search was Search harder
    bool soundOff_ = false;

    ManualPreview* Image3 = nullptr;  // the sheet being filled
    QPushButton* BitBtn5 = nullptr;   // Start
    QPushButton* SearchHarder = nullptr;
    QPushButton* BitBtn6 = nullptr;   // Stop
    QPushButton* BitBtn7 = nullptr;   // O.K.: accept the sheet, go on to the next
    QPushButton* Prekini = nullptr;   // abandon the manual run
    QPushButton* BitBtn12 = nullptr;  // alpha +0.001
    QPushButton* BitBtn13 = nullptr;  // alpha +0.005
    QPushButton* BitBtn14 = nullptr;  // alpha +0.010
    QLineEdit* Edit12 = nullptr;      // alpha
    QLineEdit* Edit13 = nullptr;      // most combinations: hidden, the search does not read it
    QLineEdit* Edit14 = nullptr;      // the alternative shown (read-only)
    QLineEdit* Edit15 = nullptr;      // target yield, %
    QScrollBar* ScrollBar1 = nullptr;  // steps through the alternatives
    QLabel* Label37 = nullptr;         // number of the sheet being filled
    QLabel* Label38 = nullptr;         // its length
    QLabel* Label4 = nullptr;          // its width
    QStatusBar* StatusBar1 = nullptr;
    QLabel* statusPanels_[5] = {};
    QFrame* Panel3 = nullptr;  // the end notice over the sheet
    QLabel* belowTarget_ = nullptr;  // the best layout is short of the target: raise alpha
    QTimer* Timer1 = nullptr;
#ifdef TRIMORA_HAVE_MULTIMEDIA
    QSoundEffect* sound_ = nullptr;
#endif
};

}  // namespace trimora

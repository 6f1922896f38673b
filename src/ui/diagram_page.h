// The preview page: one layout of the last result at a time as a scaled cutting diagram, a
// scroll bar through the layouts, the piece under the mouse, and the re-division of two
// touching offcuts picked one after the other.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <vector>

#include "output/diagram.h"

class QCheckBox;
class QLabel;
class QScrollBar;
class QPushButton;

namespace trimora {

class ProjectSession;

// The paint surface: shows the drawn diagram and the hover frames over it.
class DiagramSurface : public QWidget {
    Q_OBJECT
public:
    explicit DiagramSurface(QWidget* parent = nullptr);

    void SetDiagram(const QImage& image);
    // Frames replace earlier ones of the same rectangle; ClearFrames drops them all.
    void AddFrames(const std::vector<FrameMark>& frames);
    void ClearFrames();
    const QImage& Diagram() const { return diagram_; }

signals:
    void resized();
    void mouseMoved(QPoint position);
    void clicked();
    // Painted without having asked for it: the layout was drawn anew on screen.
    void repainted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Repaints the surface after a change of its own (new diagram, hover frames).
    void UpdateOwn();

    QImage diagram_;
    std::vector<FrameMark> frames_;
    bool ownUpdate_ = false;
};

class DiagramPage : public QWidget {
    Q_OBJECT
public:
    struct Sources {
        std::function<const LayoutList&()> layouts;
        std::function<DiagramOptions()> options;
        TextLookup text;
    };
    // The page draws the session's result and re-divides its offcuts.
    DiagramPage(ProjectSession& session, Sources sources, QWidget* parent = nullptr);

    // The result changed (a run, a re-split): the scroll bar takes the new layout count and
    // the diagram is drawn anew without a pending pick.
    void Refresh();
    // The captions that come from language texts; after a change of language.
    void ApplyTexts();
    // Moves to layout `index` (the scroll bar's position).
    void ShowLayout(int index);
    int CurrentLayout() const;
    // Back to the first layout without drawing: a new result follows (Refresh).
    void Rewind();
    // Forgets the piece last under the mouse (the mouse entered the page control).
    void ResetHover();
    // Any repaint of the layout drops a pending offcut pick.
    void CancelPick();

    // Handlers with the controls' names.
    void ScrollBar2Change();             // another layout chosen
    void Image5MouseMove(int x, int y);  // the hover line over the diagram
    void Image5Click();                  // an offcut picked for re-division

    // The saw cuts drawn over the diagram with their numbers (chkShowCuts).
    void chkShowCutsClick();
    QCheckBox* ShowCutsBox() const { return chkShowCuts; }

    const DiagramPick& Pick() const { return pick_; }
    DiagramSurface* Surface() const { return Image5; }

signals:
    // Two offcuts were re-divided: the statistics, the report and the bill are stale.
    void offcutsResplit();
    // BitBtn8: print the diagrams, proposing the layout shown.
    void printRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

public:
    // Resets the hover state whenever the mouse enters `control`.
    void WatchEnter(QWidget* control);

private:
    void Redraw();

    Project& project_;  // the session's
    Sources sources_;
    DiagramPick pick_;

    QWidget* panViewCtrl = nullptr;
    QWidget* panViewDiagram = nullptr;
    QLabel* Label39 = nullptr;
    QScrollBar* ScrollBar2 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label44 = nullptr;
    // What a click on the diagram did to the offcuts, and what the next click does.
    QLabel* lblPickHint = nullptr;
    QPoint lastMouse_;
    QPushButton* BitBtn8 = nullptr;
    QCheckBox* chkShowCuts = nullptr;
    DiagramSurface* Image5 = nullptr;
    QWidget* watched_ = nullptr;
};

}  // namespace trimora

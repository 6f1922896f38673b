/*
 * Builds the preview page: a control strip above a DiagramSurface, which shows a pre-rendered
 * QImage of the chosen layout with hover frames drawn over it. Redraw renders the layout picked by
 * the scroll bar through PaintLayout and hands the image to the surface. Mouse moves ask
 * ShowPieceUnderMouse, and CutUnderMouse when cuts are shown, for the hover text and frames, which
 * the surface overlays without rendering the layout again. The surface flags the repaints it
 * requests itself, so any other paint clears its frames and emits repainted, which the page turns
 * into CancelPick. Hover and click share pick_, which ResplitOffcuts reads and updates on each
 * click.
 */
#include "ui/diagram_page.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/text_numbers.h"
#include "output/cut_list.h"
#include "output/cut_overlay.h"
#include "paint/qt_canvas.h"
#include "session/project_session.h"
#include "ui/language_applier.h"

namespace trimora {

namespace {}  // namespace

namespace {

// The font height is set in pixels, not points, so the caption keeps the same pixel size on any
// screen resolution.
QLabel* NewLabel(const char* name, const char* caption, int pixelHeight, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(name);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(pixelHeight);
    label->setFont(font);
    return label;
}

// Only the four edges are compared, not the colour, so AddFrames can recolour a frame that is
// already shown instead of stacking a second one.
bool SameRect(const FrameMark& a, const FrameMark& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

// ---- surface ------------------------------------------------------------------------------

DiagramSurface::DiagramSurface(QWidget* parent) : QWidget(parent) {
    // Mouse tracking makes mouseMoveEvent fire without a button held; the opaque flag is safe
    // because paintEvent fills the whole rectangle itself.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(50, 50);
}

// The hover frames describe the old image, so they are dropped together with it.
void DiagramSurface::SetDiagram(const QImage& image) {
    diagram_ = image;
    frames_.clear();
    UpdateOwn();
}

// update() may merge several requests into one paint; the flag then marks that single paint as
// self-requested, so it neither clears the frames nor cancels a pick.
void DiagramSurface::UpdateOwn() {
    ownUpdate_ = true;
    update();
}

// Linear search per new frame: if a red frame at (0,0,10,10) is shown and a blue one with the same
// edges arrives, the red one is replaced in place; a frame at a new rectangle is appended.
void DiagramSurface::AddFrames(const std::vector<FrameMark>& frames) {
    for (const FrameMark& frame : frames) {
        auto same = std::find_if(frames_.begin(), frames_.end(),
                                 [&](const FrameMark& f) { return SameRect(f, frame); });
        if (same != frames_.end())
            *same = frame;
        else
            frames_.push_back(frame);
    }
    UpdateOwn();
}

void DiagramSurface::ClearFrames() {
    frames_.clear();
    UpdateOwn();
}

void DiagramSurface::paintEvent(QPaintEvent*) {
    // A paint the surface did not ask for itself (shown again after another page, uncovered)
    // draws the layout anew: the hover frames are gone and a pending pick is dropped.
    const bool repaint = !ownUpdate_;
    // The flag is cleared before painting so the next paint that nobody asked for is recognised.
    ownUpdate_ = false;
    if (repaint) frames_.clear();
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (!diagram_.isNull()) painter.drawImage(0, 0, diagram_);
    QtCanvas canvas(painter);
    DrawFrames(canvas, frames_);
    // Emitted only after the fresh image is on screen; the page answers with CancelPick.
    if (repaint) emit repainted();
}

void DiagramSurface::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit resized();
}

void DiagramSurface::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(event->position().toPoint());
}

void DiagramSurface::mousePressEvent(QMouseEvent* event) {
    // The click fires on press, not release, and only for the left button.
    if (event->button() == Qt::LeftButton) emit clicked();
}

// ---- page ---------------------------------------------------------------------------------

DiagramPage::DiagramPage(ProjectSession& session, Sources sources, QWidget* parent)
    : QWidget(parent), project_(session.project()), sources_(std::move(sources)) {
    setObjectName("pag3");

    panViewCtrl = new QWidget(this);
    panViewCtrl->setObjectName("panViewCtrl");
    Label39 = NewLabel("Label39", "0", 19, panViewCtrl);
    Label39->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label39->setMinimumWidth(40);
    QPalette numberPalette = Label39->palette();
    numberPalette.setColor(QPalette::WindowText, QColor(128, 64, 64));
    Label39->setPalette(numberPalette);
    ScrollBar2 = new QScrollBar(Qt::Horizontal, panViewCtrl);
    ScrollBar2->setObjectName("ScrollBar2");
    // The range stays 0..0 until Refresh reads the layout count.
    ScrollBar2->setPageStep(10);
    ScrollBar2->setRange(0, 0);
    ScrollBar2->setMinimumWidth(120);
    Label7 = NewLabel("Label7", "", 13, panViewCtrl);
    Label44 = NewLabel("Label44", "", 13, panViewCtrl);
    lblPickHint = NewLabel("lblPickHint", "", 13, panViewCtrl);
    QPalette hintPalette = lblPickHint->palette();
    hintPalette.setColor(QPalette::WindowText, QColor(0, 0, 160));
    lblPickHint->setPalette(hintPalette);
    BitBtn8 = new QPushButton(BuiltInCaption(kFormMain, "BitBtn8"), panViewCtrl);
    BitBtn8->setObjectName("BitBtn8");
    connect(BitBtn8, &QPushButton::clicked, this, &DiagramPage::printRequested);
    chkShowCuts = new QCheckBox(panViewCtrl);
    chkShowCuts->setObjectName("chkShowCuts");
    chkShowCuts->setText(
        QString::fromStdString(sources_.text ? sources_.text(kTextShowCuts) : std::string()));
    // Falls back to an English caption when there is no text lookup or it returns nothing.
    if (chkShowCuts->text().isEmpty()) chkShowCuts->setText(QStringLiteral("Show the cuts"));
    // clicked, unlike toggled, is not emitted by setChecked from code, so only a user click
    // redraws.
    connect(chkShowCuts, &QCheckBox::clicked, this, [this] { chkShowCutsClick(); });

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(Label7);
    texts->addWidget(Label44);
    texts->addWidget(lblPickHint);
    auto* ctrl = new QHBoxLayout(panViewCtrl);
    ctrl->setContentsMargins(4, 4, 4, 4);
    ctrl->addWidget(Label39);
    ctrl->addWidget(ScrollBar2);
    ctrl->addSpacing(10);
    // The text column takes the spare width, which pushes the check box and print button to the
    // right edge.
    ctrl->addLayout(texts, 1);
    ctrl->addWidget(chkShowCuts, 0, Qt::AlignRight | Qt::AlignTop);
    ctrl->addWidget(BitBtn8, 0, Qt::AlignRight | Qt::AlignTop);

    panViewDiagram = new QWidget(this);
    panViewDiagram->setObjectName("panViewDiagram");
    Image5 = new DiagramSurface(panViewDiagram);
    Image5->setObjectName("Image5");
    auto* diagram = new QVBoxLayout(panViewDiagram);
    diagram->setContentsMargins(2, 2, 2, 2);
    diagram->addWidget(Image5);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panViewCtrl);
    layout->addWidget(panViewDiagram, 1);

    connect(ScrollBar2, &QScrollBar::valueChanged, this, [this] { ScrollBar2Change(); });
    // A resize renders the whole image again at the surface's new size.
    connect(Image5, &DiagramSurface::resized, this, [this] { Redraw(); });
    connect(Image5, &DiagramSurface::mouseMoved, this,
            [this](QPoint p) { Image5MouseMove(p.x(), p.y()); });
    connect(Image5, &DiagramSurface::clicked, this, [this] { Image5Click(); });
    // A paint the surface did not request means the layout was drawn anew, so a half-made pick is
    // no longer valid.
    connect(Image5, &DiagramSurface::repainted, this, [this] { CancelPick(); });
}

void DiagramPage::CancelPick() {
    // Only the selection is dropped; the hovered offcut survives.
    pick_.selectedOffcut = kNoOffcut;
    lblPickHint->clear();
}

void DiagramPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Coming back to the page repaints the layout, which drops a pending pick.
    CancelPick();
}

void DiagramPage::WatchEnter(QWidget* control) {
    watched_ = control;
    control->installEventFilter(this);
}

bool DiagramPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watched_ && event->type() == QEvent::Enter) ResetHover();
    // The event is never consumed; the watched control still receives it.
    return QWidget::eventFilter(watched, event);
}

void DiagramPage::ResetHover() {
    pick_.hoveredOffcut = kNoOffcut;
}

int DiagramPage::CurrentLayout() const {
    return ScrollBar2->value();
}

void DiagramPage::ApplyTexts() {
    Label44->setText(QString::fromStdString(HoverPlaceholder(sources_.text)));
}

void DiagramPage::Refresh() {
    // The piece last named belongs to the layouts that were there before.
    ApplyTexts();
    // Example: three layouts give the range 0..2; none gives 0..0, never a negative maximum.
    const int count = sources_.layouts ? sources_.layouts().LayoutCount() : 0;
    // Blocked so that clamping the value to the new range does not run the handler here; it is
    // then called once explicitly, whether or not the value moved.
    const QSignalBlocker block(ScrollBar2);
    ScrollBar2->setRange(0, std::max(count - 1, 0));
    ScrollBar2Change();
}

void DiagramPage::Rewind() {
    // Blocked so nothing is drawn against the old layouts before Refresh arrives.
    const QSignalBlocker block(ScrollBar2);
    ScrollBar2->setValue(0);
}

void DiagramPage::ShowLayout(int index) {
    const bool same = ScrollBar2->value() == index;
    ScrollBar2->setValue(index);
    // setValue emits nothing when the value does not change, so the handler is called directly to
    // force the redraw.
    if (same) ScrollBar2Change();
}

void DiagramPage::ScrollBar2Change() {
    // A new layout or changed data: a pending pick and the hover frames belong to the old one.
    pick_ = DiagramPick{};
    Redraw();
}

void DiagramPage::Redraw() {
    // Nothing is drawn before a layout source exists or while the surface has no area.
    if (!sources_.layouts || Image5->width() <= 0 || Image5->height() <= 0) return;
    QImage image(Image5->size(), QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Window));
    DiagramLabels labels;
    {
        QPainter painter(&image);
        QtCanvas canvas(painter);
        DiagramOptions options = sources_.options();
        // The options come from the source, but the cut overlay always follows the check box.
        options.showCuts = chkShowCuts->isChecked();
        labels = PaintLayout(canvas, project_, sources_.layouts(), ScrollBar2->value(),
                             image.width(), image.height(), options, sources_.text);
    }
    // When nothing was painted the number and the text line keep their previous captions.
    if (labels.painted) {
        Label39->setText(QString::fromStdString(labels.Label39));
        Label7->setText(QString::fromStdString(labels.Label7));
    }
    // SetDiagram requests its own repaint, so this new image does not cancel a pick.
    Image5->SetDiagram(image);
}

void DiagramPage::Image5MouseMove(int x, int y) {
    // Stored before the early return so Image5Click can place the selection at the last known
    // position.
    lastMouse_ = QPoint(x, y);
    if (!sources_.layouts || sources_.layouts().LayoutCount() == 0) return;
    const HoverResult hover =
        ShowPieceUnderMouse(project_, sources_.layouts(), ScrollBar2->value(), Image5->width(),
                            Image5->height(), sources_.options(), sources_.text, pick_, x, y);
    if (hover.Label44) Label44->setText(QString::fromStdString(*hover.Label44));
    if (chkShowCuts->isChecked()) {
        // Near a cut line, the cut's number, stage and length win over the piece.
        const DiagramOptions options = sources_.options();
        const auto cut = CutUnderMouse(project_, sources_.layouts(), ScrollBar2->value(),
                                       Image5->width(), Image5->height(), options.Testera,
                                       options.lengthUnit, sources_.text, x, y);
        if (cut) Label44->setText(QString::fromStdString(*cut));
    }
    // Stored even when the hover text is overridden by a cut, so a click still refers to the piece
    // under the mouse.
    pick_.hoveredOffcut = hover.hoveredOffcut;
    if (chkShowCuts->isChecked()) {
        // Black frames would cover the cut lines: only the highlight of the piece under the
        // mouse is drawn over them.
        std::vector<FrameMark> highlight;
        for (const FrameMark& f : hover.frames)
            if (!(f.color == kBlack)) highlight.push_back(f);
        // Cleared first because AddFrames only merges equal rectangles; without this, highlights
        // of earlier pieces would stay on screen.
        Image5->ClearFrames();
        Image5->AddFrames(highlight);
        return;
    }
    Image5->AddFrames(hover.frames);
}

void DiagramPage::chkShowCutsClick() {
    Redraw();
}

void DiagramPage::Image5Click() {
    // ResplitOffcuts works on the session's result and may change pick_; the outcome only decides
    // the hint text and whether listeners are told.
    const ResplitOutcome outcome = ResplitOffcuts(project_.result, pick_);
    auto text = [this](int n) {
        return QString::fromStdString(sources_.text ? sources_.text(n) : std::string());
    };
    switch (outcome) {
        case ResplitOutcome::Picked: {
            // A negative selection after a pick means a part was clicked.
            if (pick_.selectedOffcut < 0) {
                lblPickHint->clear();  // a part: nothing to re-divide
                break;
            }
            lblPickHint->setText(text(kTextOffcutPicked));
            // The picked offcut turns blue at once, not only when the mouse comes back.
            if (!sources_.layouts || sources_.layouts().LayoutCount() == 0) break;
            // A copy with no hovered offcut is used, so pick_ keeps its hover state while the
            // frames are computed at the last mouse position.
            DiagramPick shown = pick_;
            shown.hoveredOffcut = kNoOffcut;
            const HoverResult hover =
                ShowPieceUnderMouse(project_, sources_.layouts(), ScrollBar2->value(),
                                    Image5->width(), Image5->height(), sources_.options(),
                                    sources_.text, shown, lastMouse_.x(), lastMouse_.y());
            Image5->AddFrames(hover.frames);
            break;
        }
        case ResplitOutcome::Dropped:
            lblPickHint->clear();
            break;
        case ResplitOutcome::Refused:
            lblPickHint->setText(text(kTextCannotResplit));
            break;
        case ResplitOutcome::Resplit:
            lblPickHint->clear();
            // The result has changed; the page itself redraws only when its owner calls Refresh.
            emit offcutsResplit();
            break;
    }
}

}  // namespace trimora

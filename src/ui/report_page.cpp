/*
 * Shows the last run's report and bill side by side, each in a panel with a bold title, print and
 * clear tool buttons and a read-only, non-wrapping text view. SetReport and SetBill keep a copy of
 * the RichText and render it through Fill, one block per line with its own boldness and size step.
 * SetFontSize sets the base monospaced font and renders non-empty views again, so the steps follow
 * the new size. The print buttons emit the stored RichText rather than the shown text, and the
 * clear buttons empty both the copy and the view before emitting their signals.
 */
#include "ui/report_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace trimora {

namespace {

// The formatting steps are pixel heights; at the screen's usual 96 dots per inch a pixel is
// three quarters of a point.
constexpr double kPointsPerPixel = 0.75;

}  // namespace

ReportPage::ReportPage(QWidget* parent) : QWidget(parent) {
    setObjectName("pag4");
    // NewPanel sets the four member pointers through its reference parameters, so they exist
    // before the connections below.
    panReport = NewPanel("panReport", "Panel4", "Stampaj", "BitBtn9", "RichEdit1", Panel4, Stampaj,
                         BitBtn9, RichEdit1);
    panBill = NewPanel("panBill", "Panel5", "StampajCene", "BitBtn19", "RichEdit2", Panel5,
                       StampajCene, BitBtn19, RichEdit2);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    // Stretch factors 3 and 2: the report gets three fifths of the width, the bill two fifths.
    layout->addWidget(panReport, 3);
    layout->addWidget(panBill, 2);

    connect(BitBtn9, &QToolButton::clicked, this, &ReportPage::BitBtn9Click);
    connect(BitBtn19, &QToolButton::clicked, this, &ReportPage::BitBtn19Click);
    connect(Stampaj, &QToolButton::clicked, this, &ReportPage::StampajClick);
    connect(StampajCene, &QToolButton::clicked, this, &ReportPage::StampajCeneClick);
    // Applies the starting size of 8 points; both views are still empty, so nothing is rendered.
    SetFontSize(fontSize_);
}

QWidget* ReportPage::NewPanel(const char* panelName, const char* titleName, const char* printName,
                              const char* clearName, const char* editName, QLabel*& title,
                              QToolButton*& print, QToolButton*& clear, QTextEdit*& edit) {
    auto* panel = new QWidget(this);
    panel->setObjectName(panelName);
    title = new QLabel(panel);
    title->setObjectName(titleName);
    title->setFrameShape(QFrame::StyledPanel);
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    print = new QToolButton(panel);
    print->setObjectName(printName);
    print->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    print->setAutoRaise(true);
    clear = new QToolButton(panel);
    clear->setObjectName(clearName);
    clear->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    clear->setAutoRaise(true);
    edit = new QTextEdit(panel);
    edit->setObjectName(editName);
    edit->setReadOnly(true);
    edit->setLineWrapMode(QTextEdit::NoWrap);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = edit->palette();
    // Both views take their background and text colours from the palette's tool tip roles.
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
    edit->setPalette(palette);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(print);
    bar->addWidget(clear);
    bar->addWidget(title, 1);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(bar);
    layout->addWidget(edit, 1);
    return panel;
}

void ReportPage::SetFontSize(int points) {
    // Sizes are kept within 4..72 points: 100 becomes 72 and 2 becomes 4.
    fontSize_ = std::clamp(points, 4, 72);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSize(fontSize_);
    RichEdit1->setFont(font);
    RichEdit2->setFont(font);
    // The texts carry their own character formats: write them again in the new size.
    if (!RichEdit1->document()->isEmpty()) Fill(RichEdit1, report_);
    // A view that is empty, such as one just cleared, has nothing to write again and stays empty.
    if (!RichEdit2->document()->isEmpty()) Fill(RichEdit2, bill_);
}

void ReportPage::Fill(QTextEdit* edit, const RichText& text) const {
    // Clearing first makes Fill a full replacement, not an append.
    edit->clear();
    QTextCursor cursor(edit->document());
    bool first = true;
    for (const RichLine& line : text) {
        QTextCharFormat format;
        QFont font = edit->font();
        font.setBold(line.bold);
        // Point size is the base size plus the step as three quarters of a point per pixel: base 8
        // with step 4 gives 11 points, with step -2 gives 6.5.
        font.setPointSizeF(fontSize_ + line.sizeStep * kPointsPerPixel);
        format.setFont(font);
        // A block goes only between lines, so the last line leaves no empty block behind it.
        if (!first) cursor.insertBlock();
        first = false;
        cursor.insertText(QString::fromStdString(line.text), format);
    }
    // Leaves the view scrolled to the first line.
    edit->moveCursor(QTextCursor::Start);
}

void ReportPage::SetReport(const RichText& text) {
    // The kept copy is what SetFontSize renders again and what printing sends.
    report_ = text;
    Fill(RichEdit1, report_);
}

void ReportPage::SetBill(const RichText& text) {
    bill_ = text;
    Fill(RichEdit2, bill_);
}

QString ReportPage::ReportText() const {
    // Plain text of the view, without the character formats.
    return RichEdit1->toPlainText();
}

QString ReportPage::BillText() const {
    return RichEdit2->toPlainText();
}

void ReportPage::StampajClick() {
    // The stored RichText goes out with its formatting steps, not the plain text of the view.
    emit printRequested(report_);
}

void ReportPage::StampajCeneClick() {
    emit printRequested(bill_);
}

void ReportPage::BitBtn9Click() {
    // The copy is cleared too, so a later print request sends an empty text and a size change
    // brings nothing back.
    report_.clear();
    RichEdit1->clear();
    emit reportCleared();
}

void ReportPage::BitBtn19Click() {
    bill_.clear();
    RichEdit2->clear();
    emit billCleared();
}

}  // namespace trimora

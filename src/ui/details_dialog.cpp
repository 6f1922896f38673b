/*
 * Edits a project's cover title, author and client data in a modal dialog that refers to a
 * ProjectDetails object. Each time the dialog is shown, FormActivate refills the fields from the
 * details. Only the O.K. button writes the fields back, so closing the dialog any other way leaves
 * the details unchanged. The address memo is held to kAddressLines lines: cl_addressChange cuts
 * everything past the last allowed line and moves focus to the phone field. The trimming_ flag
 * stops its own edits and the refill from triggering it again.
 */
#include "ui/details_dialog.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "output/project_details.h"

namespace trimora {

namespace {

// maxChars caps typing at the limit of the matching details field.
QLineEdit* NewField(const char* name, int maxChars, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxChars);
    return edit;
}

QLabel* NewLabel(const char* name, const char* caption, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(name);
    return label;
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

TPrProp::TPrProp(ProjectDetails& details, QWidget* parent) : QDialog(parent), details_(details) {
    setObjectName("TPrProp");
    setWindowTitle("Properties");
    // A system menu only: no help button, and on top of the main window.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setModal(true);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    Summary = new QWidget(PageControl1);
    Summary->setObjectName("Summary");
    PageControl1->addTab(Summary, "Summary");

    cover_title = NewField("cover_title", kCoverTitleMax, Summary);
    author = NewField("author", kAuthorMax, Summary);
    cl_name = NewField("cl_name", kClientNameMax, Summary);
    cl_surname = NewField("cl_surname", kClientSurnameMax, Summary);
    cl_address = new QPlainTextEdit(Summary);
    cl_address->setObjectName("cl_address");
    cl_address->setTabChangesFocus(true);
    cl_address->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Three text lines plus a fixed 14-pixel margin; for example, a line spacing of 16 pixels
    // gives 62 pixels.
    cl_address->setFixedHeight(QFontMetrics(cl_address->font()).lineSpacing() * 3 + 14);
    cl_phone = NewField("cl_phone", kClientPhoneMax, Summary);
    cl_note = NewField("cl_note", kClientNoteMax, Summary);
    connect(cl_address, &QPlainTextEdit::textChanged, this, &TPrProp::cl_addressChange);

    auto* grid = new QGridLayout(Summary);
    grid->addWidget(NewLabel("lbl_title", "Title:", Summary), 0, 0);
    grid->addWidget(cover_title, 0, 1);
    grid->addWidget(NewLabel("lbl_author", "Author:", Summary), 1, 0);
    grid->addWidget(author, 1, 1);
    grid->addWidget(NewLabel("lbl_client", "Client data:", Summary), 2, 0, 1, 2);
    grid->addWidget(NewLabel("cl1", "Name:", Summary), 3, 0);
    grid->addWidget(cl_name, 3, 1);
    grid->addWidget(NewLabel("cl2", "Surname:", Summary), 4, 0);
    grid->addWidget(cl_surname, 4, 1);
    grid->addWidget(NewLabel("cl3", "Addres:", Summary), 5, 0, Qt::AlignTop);
    grid->addWidget(cl_address, 5, 1);
    grid->addWidget(NewLabel("cl4", "Phone:", Summary), 6, 0);
    grid->addWidget(cl_phone, 6, 1);
    grid->addWidget(NewLabel("cl5", "Note:", Summary), 7, 0);
    grid->addWidget(cl_note, 7, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(8, 1);

    Button1 = new QPushButton("O.K.", this);
    Button1->setObjectName("Button1");
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TPrProp::Button1Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);
    resize(420, 330);
}

void TPrProp::showEvent(QShowEvent* event) {
    // Refilling on every show means a reopened dialog discards edits that were never confirmed.
    FormActivate();
    QDialog::showEvent(event);
}

void TPrProp::FormActivate() {
    cover_title->setText(Text(details_.coverTitle));
    author->setText(Text(details_.author));
    cl_name->setText(Text(details_.clientName));
    cl_surname->setText(Text(details_.clientSurname));
    // Each appended line fires textChanged, and the flag keeps cl_addressChange from cutting while
    // the memo is rebuilt.
    trimming_ = true;
    cl_address->clear();
    for (const std::string& line : AddressMemoLines(details_))
        cl_address->appendPlainText(Text(line));
    trimming_ = false;
    cl_phone->setText(Text(details_.clientPhone));
    cl_note->setText(Text(details_.clientNote));
    PageControl1->setCurrentWidget(Summary);
    cover_title->setFocus(Qt::OtherFocusReason);
    // After fitting its size, the dialog centres on the owner's top-level window; without a
    // parent, the position is left as it is.
    if (QWidget* owner = parentWidget()) {
        adjustSize();
        move(owner->window()->frameGeometry().center() - rect().center());
    }
}

void TPrProp::Button1Click() {
    details_.coverTitle = cover_title->text().toStdString();
    details_.author = author->text().toStdString();
    details_.clientName = cl_name->text().toStdString();
    details_.clientSurname = cl_surname->text().toStdString();
    std::vector<std::string> lines;
    // The split gives one entry per line, empty trailing lines included; an empty memo still gives
    // one empty entry.
    const QStringList memo = cl_address->toPlainText().split(QLatin1Char('\n'));
    for (const QString& line : memo) lines.push_back(line.toStdString());
    // An empty memo is no line at all.
    if (cl_address->toPlainText().isEmpty()) lines.clear();
    SetAddressFromMemo(details_, lines);
    details_.clientPhone = cl_phone->text().toStdString();
    details_.clientNote = cl_note->text().toStdString();
    accept();
}

void TPrProp::cl_addressChange() {
    if (trimming_) return;
    const QTextCursor caret = cl_address->textCursor();
    // blockNumber counts from 0, so with kAddressLines at 3 only a caret in the fourth line or
    // later triggers the cut.
    if (caret.blockNumber() < kAddressLines) return;
    // Enter at the end of the third line: the fourth line goes and the phone comes next.
    trimming_ = true;
    QTextDocument* document = cl_address->document();
    // Removes everything from the end of the last allowed line to the end of the document, the
    // line break included, so lines beyond it from a paste are dropped as well.
    QTextCursor cut(document->findBlockByNumber(kAddressLines - 1));
    cut.movePosition(QTextCursor::EndOfBlock);
    cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    // The caret returns to the start of the memo before focus moves on.
    QTextCursor start(document);
    cl_address->setTextCursor(start);
    trimming_ = false;
    cl_phone->setFocus(Qt::TabFocusReason);
}

}  // namespace trimora

/*
 * Qt dialogs for editing and using label settings kept in a user file. Every load or store reopens
 * the file through OpenLabelSettings and writes it back through SaveLabelSettings; both report
 * failures to the user with a message. TfrmLabelPrint is the entry dialog. It owns a TcstLabel
 * style designer and a TfrmLabelItemSetup content editor, and it stores its own choices before
 * opening the designer, printing, saving a PDF or closing with O.K. TcstLabel edits one style at a
 * time, and its filling_ flag silences change handlers while the code fills controls. A
 * LabelSampleView preview is redrawn from the current edit values.
 */
#include "ui/label_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "core/text_numbers.h"
#include "paint/qt_canvas.h"

namespace trimora {

namespace {

// Converts as UTF-8 with an explicit byte count, so the view does not need a terminating null.
QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The reverse of Q: Qt's toStdString produces UTF-8.
std::string S(const QString& text) {
    return text.toStdString();
}

QLabel* NewLabel(const char* name, const char* caption, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(name);
    return label;
}

// Turning off auto-default stops a focused button from grabbing Enter in a QDialog. Only a button
// given setDefault(true), like TLabelNew's btnOK, reacts to Enter.
QPushButton* NewButton(const char* name, const char* caption, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QComboBox* NewUnitList(const char* name, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    // Items are added in unit order, so a combo index equals a unit number. EditedStyle, ShowStyle
    // and ShowUnitLabels rely on this.
    for (int unit = 0; unit < kLabelUnitCount; ++unit) list->addItem(Q(LabelUnitText(unit)));
    return list;
}

QSpinBox* NewLayoutSpin(const char* name, QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    // The full int range means setValue never clamps a stored rows or columns value.
    spin->setRange(INT_MIN, INT_MAX);
    return spin;
}

// Screen position of a message relative to the mouse.
QPoint MouseOffset(int dx, int dy) {
    // BitBtn2Click uses this to place its confirmation 300 pixels left of the cursor.
    return QCursor::pos() + QPoint(dx, dy);
}

}  // namespace

std::optional<LabelSettingsFile> OpenLabelSettings(const UserFile& file, const TextSource& text,
                                                   QWidget* parent) {
    LabelSettingsFile settings;
    // Open returns 0 on success. In that case the file is used as is and no message appears.
    if (settings.Open(file) == 0) return settings;
    const MessageAnswer answer =
        ShowLanguageMessage(text, MessageKind::Confirmation, kTextLabelFileDamaged, std::nullopt,
                            MessageButtons::YesNo, parent);
    // Any answer other than Yes leaves the file untouched, and the caller receives nullopt and
    // abandons its load or store.
    if (answer != MessageAnswer::Yes) return std::nullopt;
    // Short-circuit order: the reopen is tried only after the restore has returned 0. A failure in
    // either step shows one error and yields nullopt.
    if (RestoreDefaultLabelSettings(file) != 0 || settings.Open(file) != 0) {
        ShowLanguageMessage(text, MessageKind::Error, kTextLabelFileNotWritten, std::nullopt,
                            MessageButtons::Ok, parent);
        return std::nullopt;
    }
    return settings;
}

bool SaveLabelSettings(const LabelSettingsFile& file, const TextSource& text, QWidget* parent) {
    // Save's nonzero result is passed directly as the text id of the error message, so each
    // failure code must also be a valid message key.
    if (const int failed = file.Save()) {
        ShowLanguageMessage(text, MessageKind::Error, failed, std::nullopt, MessageButtons::Ok,
                            parent);
        return false;
    }
    return true;
}

// ---- TLabelNew -----------------------------------------------------------------------------

TLabelNew::TLabelNew(QWidget* parent) : QDialog(parent) {
    // Modal name prompt that TcstLabel reuses for each new style. O.K. accepts and Cancel rejects.
    // The line edit is never cleared here, so the previous name is still there on the next exec.
    setObjectName("TLabelNew");
    setWindowTitle("New Label");
    setModal(true);
    txtNewLabelName = new QLineEdit(this);
    txtNewLabelName->setObjectName("txtNewLabelName");
    btnOK = NewButton("btnOK", "O.K.", this);
    btnCancel = NewButton("btnCancel", "Cancel", this);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QGridLayout(this);
    layout->addWidget(NewLabel("lblNewLabelName", "Save as:", this), 0, 0, 1, 2);
    layout->addWidget(txtNewLabelName, 1, 0, 1, 2);
    layout->addWidget(btnOK, 2, 0);
    layout->addWidget(btnCancel, 2, 1);
}

// Returns the raw text, untrimmed. An empty name reaches AddLabelStyle unchanged.
QString TLabelNew::Name() const {
    return txtNewLabelName->text();
}

// ---- the preview ---------------------------------------------------------------------------

LabelSampleView::LabelSampleView(QWidget* parent) : QWidget(parent) {
    setObjectName("LayoutSample");
    // Fixing the widget at its size hint keeps the enclosing layout from stretching or shrinking
    // the preview.
    setFixedSize(sizeHint());
}

void LabelSampleView::SetStyle(const LabelStyle& style) {
    style_ = style;
    // Copies the style and only schedules a repaint. The drawing happens later, in paintEvent.
    update();
}

void LabelSampleView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QtCanvas canvas(painter);
    // Draws through the QtCanvas wrapper at the widget's current size, using the style last given
    // to SetStyle.
    DrawLabelPreview(canvas, style_, width(), height());
}

// ---- TcstLabel -----------------------------------------------------------------------------

TcstLabel::TcstLabel(UserFile file, TextSource text, QWidget* parent)
    : QDialog(parent), file_(std::move(file)), text_(std::move(text)) {
    setObjectName("TcstLabel");
    setWindowTitle("cstLabel");
    setModal(true);
    // Created once and parented to this dialog, so every BitBtn1Click reuses the same instance.
    labelNew_ = new TLabelNew(this);

    auto* grpLabelStyle = new QGroupBox("Label style", this);
    grpLabelStyle->setObjectName("grpLabelStyle");
    cmbLabelStyle = new QComboBox(grpLabelStyle);
    cmbLabelStyle->setObjectName("cmbLabelStyle");
    cmbLabelStyle->setMinimumContentsLength(24);
    BitBtn1 = new QToolButton(grpLabelStyle);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    BitBtn2 = new QToolButton(grpLabelStyle);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    auto* styleRow = new QHBoxLayout(grpLabelStyle);
    styleRow->addWidget(cmbLabelStyle, 1);
    styleRow->addWidget(BitBtn1);
    styleRow->addWidget(BitBtn2);

    // This order defines index k everywhere in the class: edits_, the spin handlers, editRows, and
    // the field arrays in EditedStyle and ShowStyle. For example, StoreLabelStyle writes index 2
    // as the left margin and index 4 as the top margin.
    const char* editNames[8] = {"txtSizeWidth",        "txtSizeLength",    "txtMarginLeft",
                                "txtMarginRight",      "txtMarginTop",     "txtMarginBottom",
                                "txtGutterHorizontal", "txtGutterVertical"};
    // Each edit with its up/down buttons CSpinButton1..8 beside it.
    std::array<QWidget*, 8> editRows{};
    using Handler = void (TcstLabel::*)();
    // Tables of member-function pointers let the loop connect the up and down buttons of row k to
    // handler number k+1.
    const Handler ups[8] = {&TcstLabel::CSpinButton1UpClick, &TcstLabel::CSpinButton2UpClick,
                            &TcstLabel::CSpinButton3UpClick, &TcstLabel::CSpinButton4UpClick,
                            &TcstLabel::CSpinButton5UpClick, &TcstLabel::CSpinButton6UpClick,
                            &TcstLabel::CSpinButton7UpClick, &TcstLabel::CSpinButton8UpClick};
    const Handler downs[8] = {&TcstLabel::CSpinButton1DownClick, &TcstLabel::CSpinButton2DownClick,
                              &TcstLabel::CSpinButton3DownClick, &TcstLabel::CSpinButton4DownClick,
                              &TcstLabel::CSpinButton5DownClick, &TcstLabel::CSpinButton6DownClick,
                              &TcstLabel::CSpinButton7DownClick, &TcstLabel::CSpinButton8DownClick};
    for (int k = 0; k < 8; ++k) {
        auto* row = new QWidget(this);
        auto* edit = new QLineEdit(row);
        edit->setObjectName(editNames[k]);
        edit->setMaximumWidth(80);
        // The dialog filters each edit's events so eventFilter can see focus in and focus out,
        // where the text is remembered and later normalised.
        edit->installEventFilter(this);
        edits_[static_cast<std::size_t>(k)] = edit;
        auto* spin = new QWidget(row);
        spin->setObjectName(QStringLiteral("CSpinButton%1").arg(k + 1));
        auto* up = new QToolButton(spin);
        up->setObjectName("Up");
        up->setArrowType(Qt::UpArrow);
        up->setFixedSize(16, 11);
        auto* down = new QToolButton(spin);
        down->setObjectName("Down");
        down->setArrowType(Qt::DownArrow);
        down->setFixedSize(16, 11);
        auto* spinLayout = new QVBoxLayout(spin);
        spinLayout->setContentsMargins(0, 0, 0, 0);
        spinLayout->setSpacing(0);
        spinLayout->addWidget(up);
        spinLayout->addWidget(down);
        connect(up, &QToolButton::clicked, this, ups[k]);
        connect(down, &QToolButton::clicked, this, downs[k]);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(2);
        rowLayout->addWidget(edit);
        rowLayout->addWidget(spin);
        editRows[static_cast<std::size_t>(k)] = row;
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) {
            // The preview is redrawn only outside filling_ and only when CanonicalLabelLength
            // accepts the text. Text it rejects leaves the previous preview on screen.
            if (!filling_ && CanonicalLabelLength(S(t))) RedrawPreview();
        });
    }

    // Creates a captioned, named group box parented to the dialog.
    auto group = [this](const char* name, const char* caption) {
        auto* box = new QGroupBox(QString::fromUtf8(caption), this);
        box->setObjectName(name);
        return box;
    };
    auto* grpLabelSize = group("grpLabelSize", "Label size");
    // Only the first row of each group has a unit combo. The other rows show the same unit as a
    // plain label, which ShowUnitLabels keeps in step.
    cmbSizeUnit = NewUnitList("cmbSizeUnit", grpLabelSize);
    lblSizeLengthUnit = NewLabel("lblSizeLengthUnit", "mm", grpLabelSize);
    auto* sizeGrid = new QGridLayout(grpLabelSize);
    sizeGrid->addWidget(NewLabel("lblSizeWidth", "Width:", grpLabelSize), 0, 0);
    sizeGrid->addWidget(editRows[0], 0, 1);
    sizeGrid->addWidget(cmbSizeUnit, 0, 2);
    sizeGrid->addWidget(NewLabel("lblSizeLength", "Length:", grpLabelSize), 1, 0);
    sizeGrid->addWidget(editRows[1], 1, 1);
    sizeGrid->addWidget(lblSizeLengthUnit, 1, 2);

    auto* grpMargins = group("grpMargins", "Margins");
    cmbMarginUnit = NewUnitList("cmbMarginUnit", grpMargins);
    lblMarginRightUnit = NewLabel("lblMarginRightUnit", "mm", grpMargins);
    lblMarginTopUnit = NewLabel("lblMarginTopUnit", "mm", grpMargins);
    lblMarginBottomUnit = NewLabel("lblMarginBottomUnit", "mm", grpMargins);
    auto* marginGrid = new QGridLayout(grpMargins);
    marginGrid->addWidget(NewLabel("lblMarginLeft", "Left:", grpMargins), 0, 0);
    marginGrid->addWidget(editRows[2], 0, 1);
    marginGrid->addWidget(cmbMarginUnit, 0, 2);
    marginGrid->addWidget(NewLabel("lblMarginRight", "Right:", grpMargins), 1, 0);
    marginGrid->addWidget(editRows[3], 1, 1);
    marginGrid->addWidget(lblMarginRightUnit, 1, 2);
    marginGrid->addWidget(NewLabel("lblMarginTop", "Top:", grpMargins), 2, 0);
    marginGrid->addWidget(editRows[4], 2, 1);
    marginGrid->addWidget(lblMarginTopUnit, 2, 2);
    marginGrid->addWidget(NewLabel("lblMarginBottom", "Bottom:", grpMargins), 3, 0);
    marginGrid->addWidget(editRows[5], 3, 1);
    marginGrid->addWidget(lblMarginBottomUnit, 3, 2);

    auto* grpGutters = group("grpGutters", "Gutters");
    cmbGutterUnit = NewUnitList("cmbGutterUnit", grpGutters);
    lblGutterVerticalUnit = NewLabel("lblGutterVerticalUnit", "mm", grpGutters);
    auto* gutterGrid = new QGridLayout(grpGutters);
    gutterGrid->addWidget(NewLabel("lblGutterHorizontal", "Horizontal:", grpGutters), 0, 0);
    gutterGrid->addWidget(editRows[6], 0, 1);
    gutterGrid->addWidget(cmbGutterUnit, 0, 2);
    gutterGrid->addWidget(NewLabel("lblGutterVertical", "Vertical:", grpGutters), 1, 0);
    gutterGrid->addWidget(editRows[7], 1, 1);
    gutterGrid->addWidget(lblGutterVerticalUnit, 1, 2);

    auto* grpLayout = group("grpLayout", "Layout");
    spnLayoutRows = NewLayoutSpin("spnLayoutRows", grpLayout);
    spnLayoutColumns = NewLayoutSpin("spnLayoutColumns", grpLayout);
    auto* layoutGrid = new QGridLayout(grpLayout);
    layoutGrid->addWidget(NewLabel("lblLayoutRows", "Rows:", grpLayout), 0, 0);
    layoutGrid->addWidget(spnLayoutRows, 0, 1);
    layoutGrid->addWidget(NewLabel("lblLayoutColumns", "Columns:", grpLayout), 1, 0);
    layoutGrid->addWidget(spnLayoutColumns, 1, 1);

    LayoutSample = new LabelSampleView(this);
    Button1 = NewButton("Button1", "O.K.", this);
    Button2 = NewButton("Button2", "Cancel", this);

    auto* left = new QVBoxLayout;
    left->addWidget(grpLabelStyle);
    left->addWidget(grpLabelSize);
    left->addWidget(grpMargins);
    left->addWidget(grpGutters);
    left->addWidget(grpLayout);
    left->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* right = new QVBoxLayout;
    right->addWidget(LayoutSample);
    right->addStretch(1);
    right->addLayout(buttons);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left);
    main->addLayout(right);

    // Each handler is guarded by filling_, so index changes made by ShowStyle, LoadLabelStyle or
    // ChangeGroupUnit do not re-enter the store, load or conversion logic.
    connect(cmbLabelStyle, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_) cmbLabelStyleChange(index);
    });
    connect(cmbSizeUnit, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_) cmbSizeUnitChange(index);
    });
    connect(cmbMarginUnit, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_) cmbMarginUnitChange(index);
    });
    connect(cmbGutterUnit, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_) cmbGutterUnitChange(index);
    });
    connect(spnLayoutRows, &QSpinBox::valueChanged, this, [this] {
        if (!filling_) RedrawPreview();
    });
    connect(spnLayoutColumns, &QSpinBox::valueChanged, this, [this] {
        if (!filling_) RedrawPreview();
    });
    connect(BitBtn1, &QToolButton::clicked, this, &TcstLabel::BitBtn1Click);
    connect(BitBtn2, &QToolButton::clicked, this, &TcstLabel::BitBtn2Click);
    connect(Button1, &QPushButton::clicked, this, &TcstLabel::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TcstLabel::Button2Click);
}

void TcstLabel::showEvent(QShowEvent* event) {
    // The base handler runs first. The requested style is then reloaded from the file on every
    // show, which discards unsaved edits from an earlier exec.
    QDialog::showEvent(event);
    FormActivate();
}

// One remembered_ value serves all eight edits, which works because only one edit can have focus
// at a time. On focus out, the text is replaced by its canonical form, or by the text it had on
// focus in if CanonicalLabelLength rejects it. That setText fires textChanged, which can redraw
// the preview. The base filter still sees every event.
bool TcstLabel::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit != nullptr && event->type() == QEvent::FocusIn) {
        remembered_ = edit->text();
    } else if (edit != nullptr && event->type() == QEvent::FocusOut) {
        const std::optional<std::string> canonical = CanonicalLabelLength(S(edit->text()));
        edit->setText(canonical ? Q(*canonical) : remembered_);
    }
    return QDialog::eventFilter(watched, event);
}

void TcstLabel::FormActivate() {
    // A negative requestedStyle makes LoadLabelStyle show the file's active style.
    LoadLabelStyle(requestedStyle);
}

// Builds a style from the widgets as they stand. Unit numbers come straight from combo indexes,
// and the eight lengths are copied as raw, unvalidated text.
LabelStyle TcstLabel::EditedStyle() const {
    LabelStyle style;
    style.Name = S(cmbLabelStyle->currentText());
    style.SizeUnit = cmbSizeUnit->currentIndex();
    style.MarginUnit = cmbMarginUnit->currentIndex();
    style.GutterUnit = cmbGutterUnit->currentIndex();
    std::string* fields[8] = {&style.SizeWidth,        &style.SizeLength,    &style.MarginLeft,
                              &style.MarginRight,      &style.MarginTop,     &style.MarginBottom,
                              &style.GutterHorizontal, &style.GutterVertical};
    for (std::size_t k = 0; k < 8; ++k) *fields[k] = S(edits_[k]->text());
    style.LayoutRows = spnLayoutRows->value();
    style.LayoutColumns = spnLayoutColumns->value();
    return style;
}

void TcstLabel::ShowStyle(const LabelStyle& style) {
    // While filling_ is true, the setCurrentIndex, setText and setValue calls below fire no
    // handlers. The unit labels and preview are updated once, after the flag is cleared.
    filling_ = true;
    cmbSizeUnit->setCurrentIndex(style.SizeUnit);
    cmbMarginUnit->setCurrentIndex(style.MarginUnit);
    cmbGutterUnit->setCurrentIndex(style.GutterUnit);
    // Records the units the shown lengths are written in. ChangeGroupUnit converts from these,
    // because the combos already show the newly picked unit by then. The order is size, margins,
    // gutters.
    groupUnits_ = {style.SizeUnit, style.MarginUnit, style.GutterUnit};
    const std::string* fields[8] = {
        &style.SizeWidth, &style.SizeLength,   &style.MarginLeft,       &style.MarginRight,
        &style.MarginTop, &style.MarginBottom, &style.GutterHorizontal, &style.GutterVertical};
    for (std::size_t k = 0; k < 8; ++k) edits_[k]->setText(Q(*fields[k]));
    spnLayoutRows->setValue(style.LayoutRows);
    spnLayoutColumns->setValue(style.LayoutColumns);
    filling_ = false;
    ShowUnitLabels();
    RedrawPreview();
}

void TcstLabel::ShowUnitLabels() {
    // The groupUnits_ slots follow the order fixed in ShowStyle: 0 is size, 1 is margins, 2 is
    // gutters.
    lblSizeLengthUnit->setText(Q(LabelUnitText(groupUnits_[0])));
    for (QLabel* label : {lblMarginRightUnit, lblMarginTopUnit, lblMarginBottomUnit})
        label->setText(Q(LabelUnitText(groupUnits_[1])));
    lblGutterVerticalUnit->setText(Q(LabelUnitText(groupUnits_[2])));
}

void TcstLabel::RedrawPreview() {
    // Every redraw reads all widgets again through EditedStyle, rather than updating a single
    // field.
    LayoutSample->SetStyle(EditedStyle());
}

// Returns false without touching any widget if the file cannot be opened or the style does not
// exist. current_ is set before the widgets are filled, and the combo is then selected at
// current_.
bool TcstLabel::LoadLabelStyle(int index) {
    std::optional<LabelSettingsFile> file = OpenLabelSettings(file_, text_, this);
    if (!file) return false;
    // A negative index selects the file's active style.
    const int s = index < 0 ? file->Active() : index;
    const std::optional<LabelStyle> style = file->Style(s);
    if (!style) return false;
    current_ = s;
    ShowStyle(*style);
    // The style list is rebuilt under filling_, because clear, addItem and setCurrentIndex all
    // change the index and would otherwise trigger cmbLabelStyleChange.
    filling_ = true;
    cmbLabelStyle->clear();
    for (const std::string& name : file->StyleNames()) cmbLabelStyle->addItem(Q(name));
    cmbLabelStyle->setCurrentIndex(current_);
    filling_ = false;
    return true;
}

// The return value means "the dialog may close". It is true when the file cannot be opened or
// SetActive rejects the index, and also after a normal store. It is false only when the user
// accepted raising the margins: the raised values are saved and shown, and the dialog stays open
// so they can be seen. SetActive also makes the stored style the file's active one.
bool TcstLabel::StoreLabelStyle(int index) {
    // If no printerEdges callback is set, the check uses a default-constructed PrinterEdges.
    const PrinterEdges edges = printerEdges ? printerEdges() : PrinterEdges{};
    std::optional<LabelSettingsFile> file = OpenLabelSettings(file_, text_, this);
    if (!file || !file->SetActive(index)) return true;
    LabelStyle style = EditedStyle();
    bool raised = false;
    if (MarginsInsidePrinterEdge(style, edges)) {
        // Only an Ok answer raises the margins. Cancel stores the margins as typed and lets the
        // dialog close.
        raised =
            ShowLanguageMessage(text_, MessageKind::Confirmation, kTextMarginsOversized,
                                std::nullopt, MessageButtons::OkCancel, this) == MessageAnswer::Ok;
        if (raised) {
            RaiseMarginsToPrinterEdge(style, edges);
            // Only the left and top edits are written back. filling_ prevents one redraw per edit,
            // and a single redraw follows.
            filling_ = true;
            edits_[2]->setText(Q(style.MarginLeft));
            edits_[4]->setText(Q(style.MarginTop));
            filling_ = false;
            RedrawPreview();
        }
    }
    file->SetStyle(index, style);
    // The result of the save does not affect the return value. A failure has already been reported
    // by SaveLabelSettings.
    SaveLabelSettings(*file, text_, this);
    return !raised;
}

void TcstLabel::AddLabelStyle(const std::string& name) {
    std::optional<LabelSettingsFile> file = OpenLabelSettings(file_, text_, this);
    if (!file) return;
    file->AddStyle(name);
    // After a successful save, the dialog reloads the file's active style, which also rebuilds the
    // style list to include the new name.
    if (SaveLabelSettings(*file, text_, this)) LoadLabelStyle(-1);
}

void TcstLabel::DeleteLabelStyle(int index) {
    std::optional<LabelSettingsFile> file = OpenLabelSettings(file_, text_, this);
    // Nothing happens, and no message appears, when DeleteStyle refuses the index.
    if (!file || !file->DeleteStyle(index)) return;
    if (SaveLabelSettings(*file, text_, this)) LoadLabelStyle(-1);
}

void TcstLabel::cmbLabelStyleChange(int index) {
    // -1 comes from clearing the combo, and an unchanged index needs no work.
    if (index < 0 || index == current_) return;
    // The outgoing style is saved under its own index before the switch. The return value is
    // ignored, so the switch goes ahead even after the margins were raised.
    StoreLabelStyle(current_);
    // current_ moves to the new index even if the load below fails.
    current_ = index;
    LoadLabelStyle(index);
}

void TcstLabel::BitBtn1Click() {
    // The prompt opens with its top-left corner at the mouse position.
    labelNew_->move(QCursor::pos());
    if (labelNew_->exec() == QDialog::Accepted) AddLabelStyle(S(labelNew_->Name()));
}

void TcstLabel::BitBtn2Click() {
    // The last remaining style cannot be deleted.
    if (cmbLabelStyle->count() == 1) return;
    // Only Yes deletes. No and Cancel both leave the style as it is. The selected style is deleted
    // without first storing its edits.
    if (ShowLanguageMessage(text_, MessageKind::Confirmation, kTextDeleteLabelStyle,
                            MouseOffset(-300, 0), MessageButtons::YesNoCancel,
                            this) == MessageAnswer::Yes)
        DeleteLabelStyle(cmbLabelStyle->currentIndex());
}

void TcstLabel::StepEdit(int edit, bool up) {
    QLineEdit* field = edits_[static_cast<std::size_t>(edit)];
    // When StepLabelLength returns nullopt, the text is left unchanged. A stepped value fires
    // textChanged, which redraws the preview.
    if (const std::optional<std::string> stepped = StepLabelLength(S(field->text()), up))
        field->setText(Q(*stepped));
}

// LabelGroup values must be 0, 1 and 2 for Size, Margins and Gutters, since they index units,
// lists and groupUnits_. EditedStyle already reads the newly picked unit from the combo. The
// group's unit is therefore reset to the unit its lengths are actually in, so that
// ChangeLabelGroupUnit converts from the old unit to index. For example, margins shown in unit 0
// with unit 1 picked are converted from 0 to 1.
void TcstLabel::ChangeGroupUnit(LabelGroup group, int index) {
    const auto g = static_cast<std::size_t>(group);
    LabelStyle style = EditedStyle();
    int* units[3] = {&style.SizeUnit, &style.MarginUnit, &style.GutterUnit};
    *units[g] = groupUnits_[g];
    QComboBox* lists[3] = {cmbSizeUnit, cmbMarginUnit, cmbGutterUnit};
    if (!ChangeLabelGroupUnit(style, group, index)) {
        // An edit that holds no number keeps the group in its unit.
        filling_ = true;
        // The combo goes back to the old unit under filling_, so the reverting index change does
        // not call this function again.
        lists[g]->setCurrentIndex(groupUnits_[g]);
        filling_ = false;
        return;
    }
    groupUnits_[g] = index;
    // Redisplays the converted lengths. ShowStyle also resets groupUnits_ from the style's unit
    // fields.
    ShowStyle(style);
}

void TcstLabel::cmbSizeUnitChange(int index) {
    ChangeGroupUnit(LabelGroup::Size, index);
}

void TcstLabel::cmbMarginUnitChange(int index) {
    ChangeGroupUnit(LabelGroup::Margins, index);
}

void TcstLabel::cmbGutterUnitChange(int index) {
    ChangeGroupUnit(LabelGroup::Gutters, index);
}

void TcstLabel::Button1Click() {
    // The dialog closes only when StoreLabelStyle allows it, so raising the margins keeps it open.
    if (StoreLabelStyle(cmbLabelStyle->currentIndex())) accept();
}

void TcstLabel::Button2Click() {
    // Edits to the current style are discarded. Styles the user switched away from, and styles
    // added or deleted, were already written to the file.
    reject();
}

// ---- TfrmLabelItemSetup --------------------------------------------------------------------

TfrmLabelItemSetup::TfrmLabelItemSetup(UserFile file, TextSource text, QWidget* parent)
    : QDialog(parent), file_(std::move(file)), text_(std::move(text)) {
    setObjectName("TfrmLabelItemSetup");
    setWindowTitle("frmLabelItemSetup");
    setModal(true);
    // Captions are indexed by LabelItemKind value, while grid rows follow kLabelItemOrder, so the
    // screen order can differ from kind order. rows_ is indexed by kind, like the file content.
    static constexpr const char* kCaptions[kLabelItemCount] = {
        "Dimension (LxH)", "Name",         "Company", "Project title", "Author",  "Client",
        "Client address",  "Client phone", "Note",    "Date",          "Material"};
    auto* grid = new QGridLayout;
    grid->addWidget(NewLabel("lblOutput", "Output", this), 0, 1);
    grid->addWidget(NewLabel("lblFontSize", "Font size", this), 0, 2);
    grid->addWidget(NewLabel("lblBold", "Bold", this), 0, 3);
    grid->addWidget(NewLabel("lblLeadingText", "Leading text", this), 0, 4);
    for (std::size_t position = 0; position < kLabelItemCount; ++position) {
        const LabelItemKind kind = kLabelItemOrder[position];
        const auto k = static_cast<std::size_t>(kind);
        const QString item = Q(LabelItemElement(kind));
        const int r = static_cast<int>(position) + 1;
        auto* caption = new QLabel(QString::fromUtf8(kCaptions[k]), this);
        // Object names are built from LabelItemElement: lbl, chk, spn and txt followed by that
        // name, and a Bold suffix for the second check box.
        caption->setObjectName("lbl" + item);
        Row& row = rows_[k];
        row.output = new QCheckBox(this);
        row.output->setObjectName("chk" + item);
        row.size = new QSpinBox(this);
        row.size->setObjectName("spn" + item);
        row.size->setRange(kMinLabelFontSize, kMaxLabelFontSize);
        row.bold = new QCheckBox(this);
        row.bold->setObjectName("chk" + item + "Bold");
        row.text = new QLineEdit(this);
        row.text->setObjectName("txt" + item);
        grid->addWidget(caption, r, 0);
        grid->addWidget(row.output, r, 1, Qt::AlignHCenter);
        grid->addWidget(row.size, r, 2);
        grid->addWidget(row.bold, r, 3, Qt::AlignHCenter);
        grid->addWidget(row.text, r, 4);
    }
    chkBorder = new QCheckBox(this);
    chkBorder->setObjectName("chkBorder");
    // The Border and QR code rows come after the item rows, at kLabelItemCount + 1 and + 2.
    grid->addWidget(NewLabel("lblBorder", "Border", this), kLabelItemCount + 1, 0);
    grid->addWidget(chkBorder, kLabelItemCount + 1, 1, Qt::AlignHCenter);
    chkQr = new QCheckBox(this);
    chkQr->setObjectName("chkQr");
    spnQrSize = new QSpinBox(this);
    spnQrSize->setObjectName("spnQrSize");
    spnQrSize->setRange(kMinQrSize, kMaxQrSize);
    cmbQrPlace = new QComboBox(this);
    cmbQrPlace->setObjectName("cmbQrPlace");
    // Combo indexes are cast directly to QrPlace in both directions, so this order must match that
    // enum.
    cmbQrPlace->addItems({"Top right", "Bottom right", "Top left", "Bottom left"});
    auto* qrSettings = new QHBoxLayout;
    qrSettings->addWidget(NewLabel("lblQrSize", "Size (mm):", this));
    qrSettings->addWidget(spnQrSize);
    qrSettings->addSpacing(12);
    qrSettings->addWidget(NewLabel("lblQrPlace", "Place:", this));
    qrSettings->addWidget(cmbQrPlace);
    qrSettings->addStretch(1);
    const int qrRow = kLabelItemCount + 2;
    grid->addWidget(NewLabel("lblQr", "QR code", this), qrRow, 0);
    grid->addWidget(chkQr, qrRow, 1, Qt::AlignHCenter);
    grid->addLayout(qrSettings, qrRow, 2, 1, 3);
    btnOK = NewButton("btnOK", "O.K.", this);
    btnCancel = NewButton("btnCancel", "Cancel", this);
    connect(btnOK, &QPushButton::clicked, this, &TfrmLabelItemSetup::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmLabelItemSetup::btnCancelClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void TfrmLabelItemSetup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Content is reloaded on every show, for whichever classNumber was set before exec.
    FormActivate();
}

void TfrmLabelItemSetup::FormActivate() {
    LoadLabelContent(classNumber);
}

// c is 1-based and accepted from 1 to kLabelClassCount; c - 1 gives the LabelClass. Out-of-range
// values, or a file that cannot be opened, return false and leave the widgets showing the previous
// content.
bool TfrmLabelItemSetup::LoadLabelContent(int c) {
    if (c < 1 || c > kLabelClassCount) return false;
    std::optional<LabelSettingsFile> file = OpenLabelSettings(file_, text_, this);
    if (!file) return false;
    const LabelClassContent content = file->Content(static_cast<LabelClass>(c - 1));
    chkBorder->setChecked(content.border);
    for (std::size_t k = 0; k < kLabelItemCount; ++k) {
        const LabelItem& item = content.items[k];
        rows_[k].output->setChecked(item.output);
        rows_[k].bold->setChecked(item.bold);
        // Font sizes are clamped explicitly to the range the spin box accepts.
        rows_[k].size->setValue(ClampLabelFontSize(item.fontsize));
        rows_[k].text->setText(Q(item.text));
    }
    chkQr->setChecked(content.qr.output);
    // The QR size is not clamped here. The spin box clamps it to kMinQrSize..kMaxQrSize.
    spnQrSize->setValue(content.qr.size);
    cmbQrPlace->setCurrentIndex(static_cast<int>(content.qr.place));
    return true;
}

// Rebuilds the whole class content from the widgets in kind order and replaces it in the file. The
// result reflects opening and saving.
bool TfrmLabelItemSetup::StoreLabelContent(int c) {
    if (c < 1 || c > kLabelClassCount) return false;
    std::optional<LabelSettingsFile> file = OpenLabelSettings(file_, text_, this);
    if (!file) return false;
    LabelClassContent content;
    content.border = chkBorder->isChecked();
    for (std::size_t k = 0; k < kLabelItemCount; ++k)
        content.items[k] = {rows_[k].output->isChecked(), rows_[k].bold->isChecked(),
                            rows_[k].size->value(), S(rows_[k].text->text())};
    content.qr.output = chkQr->isChecked();
    content.qr.size = spnQrSize->value();
    content.qr.place =
        static_cast<QrPlace>(std::clamp(cmbQrPlace->currentIndex(), 0, kQrPlaceCount - 1));
    file->SetContent(static_cast<LabelClass>(c - 1), content);
    return SaveLabelSettings(*file, text_, this);
}

void TfrmLabelItemSetup::btnOKClick() {
    // The dialog closes even when the store fails. OpenLabelSettings or SaveLabelSettings has
    // already reported the failure.
    StoreLabelContent(classNumber);
    accept();
}

void TfrmLabelItemSetup::btnCancelClick() {
    reject();
}

// ---- TfrmLabelPrint ------------------------------------------------------------------------

TfrmLabelPrint::TfrmLabelPrint(UserFile file, TextSource text, QWidget* parent)
    : QDialog(parent), file_(std::move(file)), text_(std::move(text)) {
    setObjectName("TfrmLabelPrint");
    setWindowTitle("frmLabelPrint");
    setModal(true);
    // Both child dialogs get copies of the same file and text source, and each reopens the file
    // itself.
    designer_ = new TcstLabel(file_, text_, this);
    itemSetup_ = new TfrmLabelItemSetup(file_, text_, this);

    cmbLabelStyle = new QComboBox(this);
    cmbLabelStyle->setObjectName("cmbLabelStyle");
    cmbLabelStyle->setMinimumContentsLength(24);
    chkPart = new QCheckBox(this);
    chkPart->setObjectName("chkPart");
    chkUsedTable = new QCheckBox(this);
    chkUsedTable->setObjectName("chkUsedTable");
    chkOffcut = new QCheckBox(this);
    chkOffcut->setObjectName("chkOffcut");
    btnPartSettings = NewButton("btnPartSettings", "Settings", this);
    btnUsedTableSettings = NewButton("btnUsedTableSettings", "Settings", this);
    btnOffcutSettings = NewButton("btnOffcutSettings", "Settings", this);
    btnCustomizeLabel = NewButton("btnCustomizeLabel", "Customize label", this);
    btnPrint = NewButton("btnPrint", "Print", this);
    btnPdf = NewButton("btnPdf", "Save as PDF...", this);
    btnOK = NewButton("btnOK", "O.K.", this);
    btnCancel = NewButton("btnCancel", "Cancel", this);

    auto* grid = new QGridLayout;
    grid->addWidget(NewLabel("lblOutput", "Output", this), 0, 1);
    grid->addWidget(NewLabel("lblPart", "Parts:", this), 1, 0);
    grid->addWidget(chkPart, 1, 1, Qt::AlignHCenter);
    grid->addWidget(btnPartSettings, 1, 2);
    grid->addWidget(NewLabel("lblUsedTable", "Used tables:", this), 2, 0);
    grid->addWidget(chkUsedTable, 2, 1, Qt::AlignHCenter);
    grid->addWidget(btnUsedTableSettings, 2, 2);
    grid->addWidget(NewLabel("lblOffcut", "Offcuts:", this), 3, 0);
    grid->addWidget(chkOffcut, 3, 1, Qt::AlignHCenter);
    grid->addWidget(btnOffcutSettings, 3, 2);
    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(NewLabel("lblLabelStyle", "Label style", this));
    styleRow->addWidget(cmbLabelStyle, 1);
    styleRow->addWidget(btnCustomizeLabel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnPdf);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(styleRow);
    layout->addLayout(buttons);

    connect(btnPartSettings, &QPushButton::clicked, this, &TfrmLabelPrint::btnPartSettingsClick);
    connect(btnUsedTableSettings, &QPushButton::clicked, this,
            &TfrmLabelPrint::btnUsedTableSettingsClick);
    connect(btnOffcutSettings, &QPushButton::clicked, this,
            &TfrmLabelPrint::btnOffcutSettingsClick);
    connect(btnCustomizeLabel, &QPushButton::clicked, this,
            &TfrmLabelPrint::btnCustomizeLabelClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmLabelPrint::btnPrintClick);
    connect(btnPdf, &QPushButton::clicked, this, &TfrmLabelPrint::btnPdfClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmLabelPrint::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmLabelPrint::btnCancelClick);
}

void TfrmLabelPrint::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TfrmLabelPrint::FormActivate() {
    // Printing is enabled only when a printEnabled callback exists and returns true.
    btnPrint->setEnabled(printEnabled && printEnabled());
    // The PDF button is hidden when no saveLabelsPdf callback is set, and it is enabled only
    // together with Print.
    btnPdf->setVisible(static_cast<bool>(saveLabelsPdf));
    btnPdf->setEnabled(btnPrint->isEnabled());
    LoadLabelPrintSettings();
}

std::array<bool, kLabelClassCount> TfrmLabelPrint::Classes() const {
    // The order is parts, used tables, offcuts, the same order in which the checkboxes are loaded
    // from LabelClass.
    return {chkPart->isChecked(), chkUsedTable->isChecked(), chkOffcut->isChecked()};
}

bool TfrmLabelPrint::LoadLabelPrintSettings() {
    std::optional<LabelSettingsFile> file = OpenLabelSettings(file_, text_, this);
    if (!file) return false;
    chkPart->setChecked(file->Output(LabelClass::Parts));
    chkUsedTable->setChecked(file->Output(LabelClass::UsedSheets));
    chkOffcut->setChecked(file->Output(LabelClass::Offcuts));
    cmbLabelStyle->clear();
    for (const std::string& name : file->StyleNames()) cmbLabelStyle->addItem(Q(name));
    // The combo's selection follows the file's active style.
    cmbLabelStyle->setCurrentIndex(file->Active());
    return true;
}

bool TfrmLabelPrint::StoreLabelPrintSettings() {
    std::optional<LabelSettingsFile> file = OpenLabelSettings(file_, text_, this);
    if (!file) return false;
    file->SetOutput(LabelClass::Parts, chkPart->isChecked());
    file->SetOutput(LabelClass::UsedSheets, chkUsedTable->isChecked());
    file->SetOutput(LabelClass::Offcuts, chkOffcut->isChecked());
    // The selected style becomes the file's active style. A rejected index is ignored here.
    file->SetActive(cmbLabelStyle->currentIndex());
    return SaveLabelSettings(*file, text_, this);
}

void TfrmLabelPrint::OpenContentSetup(int classNumber) {
    itemSetup_->classNumber = classNumber;
    // The title id is kTextPartLabels offset by the 1-based class number: class 1 uses
    // kTextPartLabels itself, class 2 the next id. Without a text source, the title is empty.
    itemSetup_->setWindowTitle(text_ ? text_(kTextPartLabels + classNumber - 1) : QString());
    itemSetup_->exec();
}

void TfrmLabelPrint::btnCustomizeLabelClick() {
    // Storing first makes the file's active style match this dialog's selection, and the designer
    // is then asked to open that same style.
    StoreLabelPrintSettings();
    designer_->requestedStyle = cmbLabelStyle->currentIndex();
    // Only an accepted designer triggers a reload, although switching, adding or deleting styles
    // in the designer has already written the file.
    if (designer_->exec() == QDialog::Accepted) LoadLabelPrintSettings();
}

void TfrmLabelPrint::btnPrintClick() {
    // The current choices are saved before printing. The dialog closes whether or not a
    // printLabels callback is set.
    StoreLabelPrintSettings();
    if (printLabels) printLabels(Classes(), cmbLabelStyle->currentIndex());
    accept();
}

void TfrmLabelPrint::btnPdfClick() {
    // Same flow as printing: save the choices, pass the selected classes and style index to the
    // callback, then close.
    StoreLabelPrintSettings();
    if (saveLabelsPdf) saveLabelsPdf(Classes(), cmbLabelStyle->currentIndex());
    accept();
}

void TfrmLabelPrint::btnOKClick() {
    StoreLabelPrintSettings();
    accept();
}

void TfrmLabelPrint::btnCancelClick() {
    reject();
}

}  // namespace trimora

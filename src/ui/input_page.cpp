/*
 * Builds the main window's input page. It holds a sheet table and a part table, each under a
 * quick-entry row, and a bottom panel of run buttons and statistics. Key presses, focus losses and
 * resizes on the fields and grids all pass through eventFilter. From there they go to quick-entry
 * commits, length-field checks and column layout. Every edit is handed to free functions that work
 * on the shared project_ and return an outcome. CarryOut turns that outcome into a notice, field
 * texts and a focus move, after which the models are reloaded and the titles and material columns
 * refreshed. Changed emits inputChanged after edits, deletions, clears and grain flips.
 */
#include "ui/input_page.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QCursor>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/settings_edits.h"
#include "core/column_widths.h"
#include "core/length_units.h"
#include "core/materials.h"
#include "core/project.h"
#include "core/tables.h"
#include "core/text_numbers.h"
#include "optimiser/stock.h"
#include "output/report.h"
#include "session/project_session.h"
#include "ui/control_names.h"
#include "ui/glyphs.h"
#include "ui/language_applier.h"
#include "ui/string_grid.h"
#include "ui/table_models.h"

namespace trimora {

namespace {

// Both branches of PanMainPartResize start placing fields at this x and subtract it from the panel
// width before sharing the rest out.
constexpr int kEntryLeft = 6;  // left edge of the first quick-entry field in its panel

// The object name is what ShowStatistics matches labels by and what ShowLengthUnit reads back to
// look up a built-in caption, so it must equal the caption-table key.
QLabel* NewLabel(const char* name, const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

// The caption a control of the main window starts with, from the built-in caption table.
QString Caption(const char* name) {
    return BuiltInCaption(kFormMain, name);
}

// The object name comes from the control, so Widget() and FieldOf can find this field again by
// name; maxLength caps what can be typed into it.
QLineEdit* NewEdit(Control control, int maxLength, const QString& text, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(ControlObjectName(control));
    edit->setMaxLength(maxLength);
    return edit;
}

QToolButton* NewToolButton(const char* name, const QIcon& icon, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setAutoRaise(true);
    return button;
}

// The proportional widths of the visible columns, widened where a column would be narrower
// than its caption (or, for the name column, than about eight characters): the width comes
// from the columns with room to spare, so the table keeps its width and shows no caption cut.
void FitColumnsToCaptions(QTableView* grid, const QList<int>& columns, int nameColumn) {
    // The header font measures the captions, because that font is the one that draws them.
    QHeaderView* header = grid->horizontalHeader();
    const QFontMetrics metrics(header->font());
    // The header's own margin on both sides of the text, plus 4 pixels of slack, is added to every
    // caption width.
    const int margin =
        2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
    // proposed holds the current section sizes and minimum the caption-based lower bounds, both in
    // the order of columns.
    std::vector<int> proposed, minimum;
    for (int column : columns) {
        proposed.push_back(header->sectionSize(column));
        const QString caption = grid->model()->headerData(column, Qt::Horizontal).toString();
        int least = metrics.horizontalAdvance(caption) + margin;
        if (column == nameColumn) least = std::max(least, 8 * metrics.averageCharWidth() + margin);
        minimum.push_back(least);
    }
    // The loop below reads one width per listed column from the result, in the same order, and
    // writes each back to its section.
    const std::vector<int> widths = FitColumnWidths(proposed, minimum);
    for (qsizetype i = 0; i < columns.size(); ++i)
        header->resizeSection(columns[i], widths[static_cast<size_t>(i)]);
}

// The board's line above a quick-entry row: its material and, for sheets, its price, each
// captioned on its left. The fields keep their text for the rows that follow.
QHBoxLayout* BoardLine(QLabel* materialLabel, QWidget* material, QLabel* priceLabel,
                       QWidget* price) {
    // A new layout without a parent; the caller adds it to the panel's vertical layout, which then
    // owns it.
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(materialLabel);
    // The material field takes three parts of the spare width, against one part for the price
    // field.
    line->addWidget(material, 3);
    if (priceLabel != nullptr) {
        line->addSpacing(6);
        line->addWidget(priceLabel);
        line->addWidget(price, 1);
    } else {
        // Without a price, an empty stretch of the same weight as the material field stops that
        // field from filling the whole line.
        line->addStretch(3);
    }
    return line;
}

// The width a combo box needs to show its longest item whole, with its arrow and frame.
int BandBoxWidth(const QComboBox* box) {
    // The box's own font measures the items, since that is the font they are drawn in.
    const QFontMetrics metrics(box->font());
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(box->itemText(i)));
    // The style grows the text size into the full box size, adding the arrow and frame as the
    // platform draws them; with no items the width is only frame and arrow.
    QStyleOptionComboBox option;
    option.initFrom(box);
    const QSize size = box->style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                                      QSize(widest, metrics.height()), box);
    return size.width();
}

// A focus loss that is not a move to another control of the window (a message box, a menu,
// another window) does not count as leaving the field.
bool LeavesField(const QFocusEvent* event) {
    // ActiveWindowFocusReason comes when the whole window loses activation, and PopupFocusReason
    // when a popup takes the focus; in both cases the caret comes back, so no check runs.
    return event->reason() != Qt::ActiveWindowFocusReason &&
           event->reason() != Qt::PopupFocusReason;
}

}  // namespace

// project_ and bands_ are bound to the session's objects, so every table function below works on
// the session's live data.
InputPage::InputPage(ProjectSession& session, TextSource text, QWidget* parent)
    : QWidget(parent),
      project_(session.project()),
      bands_(session.Bands()),
      text_(std::move(text)) {
    setObjectName("pag1");

    panMainSheet = new QWidget(this);
    panMainSheet->setObjectName("panMainSheet");
    panMainPart = new QWidget(this);
    panMainPart->setObjectName("panMainPart");
    auto* bottom = new QWidget(this);
    bottom->setObjectName("panMainAlg");

    // The panels are built before the captions, tab order and banding state are set, because those
    // steps use the models and widgets the builders create.
    BuildSheetPanel(panMainSheet);
    BuildPartPanel(panMainPart);
    BuildBottomPanel(bottom);

    auto* tables = new QHBoxLayout;
    tables->setContentsMargins(0, 0, 0, 0);
    // The sheet and part panels share the width 36 to 64, and only the tables row grows with the
    // page's height.
    tables->addWidget(panMainSheet, 36);
    tables->addWidget(panMainPart, 64);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);
    page->addLayout(tables, 1);
    page->addWidget(bottom);

    // SetBanding(false) hides the band fields and runs PanMainPartResize, which needs partEntry_
    // and StringGrid2 to exist already.
    SetDefaultCaptions();
    SetTabOrder();
    SetBanding(false);
    ResetGrainToggle();
}

void InputPage::BuildSheetPanel(QWidget* panel) {
    Label15 = NewLabel("Label15", Caption("Label15"), panel);
    QFont bold = Label15->font();
    bold.setBold(true);
    Label15->setFont(bold);
    // BitBtn3 is named through ControlObjectName so that Widget() can find it from an outcome;
    // BitBtn1 keeps a fixed name.
    BitBtn1 = NewToolButton("BitBtn1", style()->standardIcon(QStyle::SP_FileIcon), panel);
    BitBtn3 = NewToolButton(qPrintable(ControlObjectName(Control::BitBtn3)),
                            style()->standardIcon(QStyle::SP_TrashIcon), panel);
    // The print button only forwards its click as a signal; the page does no printing itself.
    connect(BitBtn1, &QToolButton::clicked, this, &InputPage::sheetListPrintRequested);
    connect(BitBtn3, &QToolButton::clicked, this, &InputPage::BitBtn3Click);

    auto* title = new QHBoxLayout;
    title->addWidget(Label15, 1);
    title->addWidget(BitBtn1);
    title->addWidget(BitBtn3);

    Label1 = NewLabel("Label1", Caption("Label1"), panel);
    Label2 = NewLabel("Label2", Caption("Label2"), panel);
    Label6 = NewLabel("Label6", Caption("Label6"), panel);
    Label3 = NewLabel("Label3", Caption("Label3"), panel);
    Edit1 = NewEdit(Control::Edit1, kMaxNameChars, QString(), panel);
    Edit2 = NewEdit(Control::Edit2, 20, QString(), panel);
    Edit3 = NewEdit(Control::Edit3, 20, QString(), panel);
    Edit4 = NewEdit(Control::Edit4, 4, "1", panel);
    LabelSheetMaterial = NewLabel("LabelSheetMaterial", Caption("LabelSheetMaterial"), panel);
    LabelSheetPrice = NewLabel("LabelSheetPrice", Caption("LabelSheetPrice"), panel);
    SheetMaterial = NewEdit(Control::SheetMaterial, kMaxMaterialChars, QString(), panel);
    SheetPrice = NewEdit(Control::SheetPrice, 20, QString(), panel);
    // Letters typed into the sheet length are shown in capitals.
    connect(Edit2, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString upper = t.toUpper();
        if (upper == t) return;
        // setText moves the caret to the end, so its position is saved first and restored
        // afterwards; otherwise typing in the middle of the text would jump the caret.
        const int cursor = Edit2->cursorPosition();
        Edit2->setText(upper);
        Edit2->setCursorPosition(cursor);
    });

    auto* entry = new QGridLayout;
    entry->setHorizontalSpacing(6);
    entry->setVerticalSpacing(1);
    // Each caption sits in row 0 above its field in row 1, and the columns split the width
    // 30:25:25:12.
    const QList<QPair<QLabel*, QLineEdit*>> fields = {
        {Label1, Edit1}, {Label2, Edit2}, {Label6, Edit3}, {Label3, Edit4}};
    const int stretch[] = {30, 25, 25, 12};
    for (int i = 0; i < fields.size(); ++i) {
        entry->addWidget(fields[i].first, 0, i);
        entry->addWidget(fields[i].second, 1, i);
        entry->setColumnStretch(i, stretch[i]);
    }

    StringGrid1 = new StringGridView(panel);
    StringGrid1->setObjectName(ControlObjectName(Control::StringGrid1));
    // The model shows project_.sheets, so any change made through the table functions becomes
    // visible only after Reload.
    sheetModel_ = new TextGridModel(project_.sheets, project_.SheetRowCount, this);
    sheetModel_->SetTextColumns(kLengthColumn, kDescriptionColumn);
    sheetModel_->SetCheckColumn(kSheetNoTrimColumn);
    StringGrid1->setModel(sheetModel_);
    sheetModel_->AddTextColumn(kSheetMaterialColumn);
    sheetModel_->AddTextColumn(kSheetPriceColumn);
    // The description, material and price cells get delegates with the same length limits as
    // Edit1, SheetMaterial and SheetPrice, so a cell edit cannot store a longer text than the
    // quick entry could.
    StringGrid1->setItemDelegateForColumn(kDescriptionColumn,
                                          new NameDelegate(kMaxNameChars, StringGrid1));
    StringGrid1->setItemDelegateForColumn(kSheetMaterialColumn,
                                          new NameDelegate(kMaxMaterialChars, StringGrid1));
    StringGrid1->setItemDelegateForColumn(kSheetPriceColumn, new NameDelegate(20, StringGrid1));
    // Column 0 is hidden in both grids; only columns 1 and up are laid out.
    StringGrid1->setColumnHidden(0, true);
    // The material and the price beside the description; the offcut switch stays last.
    QHeaderView* sheetHeader = StringGrid1->horizontalHeader();
    // moveSection changes only the visual order; the logical index kSheetNoTrimColumn still
    // addresses the same column everywhere else.
    sheetHeader->moveSection(sheetHeader->visualIndex(kSheetNoTrimColumn), kSheetColumns - 1);
    // Hidden until the project uses them (UpdateMaterials).
    StringGrid1->setColumnHidden(kSheetMaterialColumn, true);
    StringGrid1->setColumnHidden(kSheetPriceColumn, true);
    // The sheet table never scrolls sideways until UpdateMaterials switches the policy on together
    // with the extra columns.
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The menu is parented to the grid and is only ever popped up by GridRightClick.
    PopupMenu2 = new QMenu(StringGrid1);
    PopupMenu2->setObjectName("PopupMenu2");
    Deleterow2 = PopupMenu2->addAction(Caption("Deleterow2"));
    Deleterow2->setObjectName("Deleterow2");
    connect(Deleterow2, &QAction::triggered, this, &InputPage::Deleterow2Click);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(3);
    layout->addLayout(title);
    layout->addLayout(BoardLine(LabelSheetMaterial, SheetMaterial, LabelSheetPrice, SheetPrice));
    layout->addLayout(entry);
    layout->addWidget(StringGrid1, 1);

    // The filter lets eventFilter see key presses for the quick-entry commits and focus losses for
    // the length checks.
    for (QLineEdit* edit : {SheetMaterial, SheetPrice, Edit1, Edit2, Edit3, Edit4})
        edit->installEventFilter(this);
    // On the grid itself the filter catches Resize, which relays out the sheet columns.
    StringGrid1->installEventFilter(this);
}

void InputPage::BuildPartPanel(QWidget* panel) {
    Label21 = NewLabel("Label21", Caption("Label21"), panel);
    QFont bold = Label21->font();
    bold.setBold(true);
    Label21->setFont(bold);
    BitBtn2 = NewToolButton("BitBtn2", style()->standardIcon(QStyle::SP_FileIcon), panel);
    // The grain button starts with the set-to-one image, matching the flag that ResetGrainToggle
    // sets in the constructor.
    BitBtn16 = NewToolButton("BitBtn16", GrainIcon(true), panel);
    BitBtn4 = NewToolButton("BitBtn4", style()->standardIcon(QStyle::SP_TrashIcon), panel);
    connect(BitBtn2, &QToolButton::clicked, this, &InputPage::partListPrintRequested);
    connect(BitBtn4, &QToolButton::clicked, this, &InputPage::BitBtn4Click);
    connect(BitBtn16, &QToolButton::clicked, this, &InputPage::BitBtn16Click);

    auto* title = new QHBoxLayout;
    title->addWidget(Label21, 1);
    title->addWidget(BitBtn2);
    title->addWidget(BitBtn16);
    title->addWidget(BitBtn4);

    // The entry fields are placed by PanMainPartResize, proportional to the panel's width.
    partEntry_ = new QWidget(panel);
    partEntry_->setObjectName("panMainPartEntry");
    Label10 = NewLabel("Label10", Caption("Label10"), partEntry_);
    Label11 = NewLabel("Label11", Caption("Label11"), partEntry_);
    Label48 = NewLabel("Label48", Caption("Label48"), partEntry_);
    Label52 = NewLabel("Label52", Caption("Label52"), partEntry_);
    Label53 = NewLabel("Label53", Caption("Label53"), partEntry_);
    Label12 = NewLabel("Label12", Caption("Label12"), partEntry_);
    Label42 = NewLabel("Label42", Caption("Label42"), partEntry_);
    Image13 = new QLabel(partEntry_);
    Image13->setObjectName("Image13");
    // The times image sits between the length and width fields, and PanMainPartResize gives it a
    // fixed 10 pixels.
    Image13->setPixmap(TimesPixmap(10));
    Image13->setAlignment(Qt::AlignCenter);
    Edit5 = NewEdit(Control::Edit5, kMaxNameChars, " ", partEntry_);
    Edit6 = NewEdit(Control::Edit6, 20, QString(), partEntry_);
    // Both edge-count fields take at most two characters and start at "0".
    Edit16 = NewEdit(Control::Edit16, 2, "0", partEntry_);
    Edit7 = NewEdit(Control::Edit7, 20, QString(), partEntry_);
    Edit17 = NewEdit(Control::Edit17, 2, "0", partEntry_);
    Edit8 = NewEdit(Control::Edit8, 4, "1", partEntry_);
    ComboBox2 = new QComboBox(partEntry_);
    ComboBox2->setObjectName("ComboBox2");
    // The part material label and box are parented to the panel, not partEntry_, because they go
    // on the board line above the entry row.
    LabelPartMaterial = NewLabel("LabelPartMaterial", Caption("LabelPartMaterial"), panel);
    // The sheet table's materials to choose from; another one may be typed.
    PartMaterial = new QComboBox(panel);
    PartMaterial->setObjectName(ControlObjectName(Control::PartMaterial));
    PartMaterial->setEditable(true);
    // NoInsert keeps typed materials out of the list, so the list stays exactly what
    // UpdateMaterials puts in it.
    PartMaterial->setInsertPolicy(QComboBox::NoInsert);
    PartMaterial->lineEdit()->setMaxLength(kMaxMaterialChars);
    PartMaterial->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    PartMaterial->setEditText(QString());
    const int labelHeight = Label10->sizeHint().height();
    const int editHeight = Edit5->sizeHint().height();
    // The height is the label row, a 1-pixel gap and the taller of an edit and a combo box;
    // PanMainPartResize uses the same labelHeight + 1 as the field top, so the fields fill the
    // remaining height.
    partEntry_->setFixedHeight(labelHeight + 1 +
                               std::max(editHeight, ComboBox2->sizeHint().height()));

    StringGrid2 = new StringGridView(panel);
    StringGrid2->setObjectName(ControlObjectName(Control::StringGrid2));
    partModel_ = new TextGridModel(project_.parts, project_.PartRowCount, this);
    partModel_->SetTextColumns(kLengthColumn, kInitialsColumn);
    partModel_->SetGrainColumn(kGrainColumn);
    StringGrid2->setModel(partModel_);
    // The grain column gets its own delegate; Space and mouse clicks on it go through eventFilter
    // and CanSelectCell.
    StringGrid2->setItemDelegateForColumn(kGrainColumn, new GrainDelegate(StringGrid2));
    StringGrid2->setItemDelegateForColumn(kInitialsColumn,
                                          new NameDelegate(kMaxNameChars, StringGrid2));
    partModel_->AddTextColumn(kPartMaterialColumn);
    StringGrid2->setItemDelegateForColumn(kPartMaterialColumn,
                                          new NameDelegate(kMaxMaterialChars, StringGrid2));
    StringGrid2->setColumnHidden(0, true);
    // Every column from kFirstBandThicknessColumn to the end starts hidden; PanMainPartResize
    // later shows kFirstBandColumn to kLastBandColumn while banding is on.
    for (int c = kFirstBandThicknessColumn; c < kPartColumns; ++c)
        StringGrid2->setColumnHidden(c, true);
    // The material beside the part's name, hidden until the project uses materials.
    QHeaderView* partHeader = StringGrid2->horizontalHeader();
    // Moving the material column to the grain column's visual position puts it just before grain,
    // next to the name.
    partHeader->moveSection(partHeader->visualIndex(kPartMaterialColumn),
                            partHeader->visualIndex(kGrainColumn));
    // The leftmost visible column is always column 1 (unless materials make the table wider
    // than a narrow window).
    StringGrid2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Fixed sections cannot be dragged by the user, so column widths come only from
    // PanMainPartResize and FitColumnsToCaptions.
    StringGrid2->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    // As a child of the viewport, the picker takes visualRect coordinates directly; any scroll
    // makes that rect stale, which is why both scroll bars hide it.
    ComboBox1 = new QComboBox(StringGrid2->viewport());
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->hide();
    // activated fires only on a user's choice, not on the setCurrentIndex in ShowBandPicker, so
    // showing the picker changes no band.
    connect(ComboBox1, &QComboBox::activated, this, &InputPage::BandPicked);
    connect(StringGrid2->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &InputPage::HideBandPicker);
    connect(StringGrid2->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &InputPage::HideBandPicker);

    PopupMenu1 = new QMenu(StringGrid2);
    PopupMenu1->setObjectName("PopupMenu1");
    Deleterow1 = PopupMenu1->addAction(Caption("Deleterow1"));
    Deleterow1->setObjectName("Deleterow1");
    connect(Deleterow1, &QAction::triggered, this, &InputPage::Deleterow1Click);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(3);
    layout->addLayout(title);
    layout->addLayout(BoardLine(LabelPartMaterial, PartMaterial, nullptr, nullptr));
    layout->addWidget(partEntry_);
    layout->addWidget(StringGrid2, 1);

    for (QLineEdit* edit : {Edit5, Edit6, Edit16, Edit7, Edit17, Edit8})
        edit->installEventFilter(this);
    // partEntry_ is filtered for Resize, which places the entry fields again.
    partEntry_->installEventFilter(this);
    ComboBox2->installEventFilter(this);
    // The editable box's inner line edit is filtered so that EntryKeyPress sees Enter and Tab in
    // the part material.
    PartMaterial->lineEdit()->installEventFilter(this);
    StringGrid2->installEventFilter(this);
    // The picker is filtered for FocusOut so that it hides once the focus leaves it.
    ComboBox1->installEventFilter(this);

    for (StringGridView* grid : {StringGrid1, StringGrid2}) {
        // The grid asks canSelect before moving its current cell, so every selection passes
        // through CanSelectCell, including those that commit an open editor.
        grid->canSelect = [this, grid](const QModelIndex& index, bool byMouse) {
            return CanSelectCell(grid, index, byMouse);
        };
        connect(grid, &StringGridView::currentCellChanged, this,
                [this, grid](const QModelIndex& index) { CellSelected(grid, index); });
        connect(grid, &StringGridView::rightClicked, this,
                [this, grid](const QModelIndex& index, const QPoint& pos) {
                    GridRightClick(grid, index, pos);
                });
        connect(grid, &StringGridView::emptyAreaClicked, this,
                [this, grid] { GridEmptyClick(grid); });
    }
    // A finished cell edit in either table is checked by CellEdited against the same grid.
    connect(sheetModel_, &TextGridModel::cellEdited, this,
            [this](int column, int row) { CellEdited(StringGrid1, column, row); });
    // The no-trim check box changes the project directly, then the table is reloaded to show the
    // new state.
    connect(sheetModel_, &TextGridModel::checkToggled, this, [this](int row) {
        ToggleSheetNoTrim(project_, row);
        sheetModel_->Reload();
        Changed();
    });
    connect(partModel_, &TextGridModel::cellEdited, this,
            [this](int column, int row) { CellEdited(StringGrid2, column, row); });
}

// The run buttons only emit signals; the page does not start any run itself.
void InputPage::BuildBottomPanel(QWidget* panel) {
    auto* algorithm = new QWidget(panel);
    algorithm->setObjectName("panMainStart");
    Button4 = new QPushButton(Caption("Button4"), algorithm);
    Button4->setObjectName("Button4");
    Button1 = new QPushButton(Caption("Button1"), algorithm);
    Button1->setObjectName("Button1");
    BestButton = new QPushButton(Caption("BestButton"), algorithm);
    BestButton->setObjectName("BestButton");
    BitBtn15 = new QPushButton(Caption("BitBtn15"), algorithm);
    BitBtn15->setObjectName("BitBtn15");
    TableMinus = new QPushButton(Caption("TableMinus"), algorithm);
    TableMinus->setObjectName("TableMinus");
    // The stock buttons act once per result and wait for a run.
    for (QPushButton* b : {Button4, Button1, BestButton, BitBtn15, TableMinus}) {
        // Only the three run buttons start enabled; BitBtn15 and TableMinus wait until ShowStock
        // enables them.
        b->setEnabled(b == Button4 || b == Button1 || b == BestButton);
        b->setMinimumHeight(30);
    }
    connect(Button4, &QPushButton::clicked, this, &InputPage::automaticRunRequested);
    connect(Button1, &QPushButton::clicked, this, &InputPage::manualRunRequested);
    connect(BestButton, &QPushButton::clicked, this, &InputPage::bestRunRequested);
    connect(BitBtn15, &QPushButton::clicked, this, &InputPage::goodOffcutsRequested);
    connect(TableMinus, &QPushButton::clicked, this, &InputPage::usedSheetsRequested);
    QFont big = Button4->font();
    big.setBold(true);
    Button4->setFont(big);
    Button1->setFont(big);
    BestButton->setFont(big);
    auto* buttons = new QGridLayout(algorithm);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(Button4, 0, 0);
    buttons->addWidget(Button1, 0, 1);
    // The third run under the other two: beside them it would take the statistics' width.
    buttons->addWidget(BestButton, 1, 0, 1, 2);
    buttons->addWidget(BitBtn15, 2, 0);
    buttons->addWidget(TableMinus, 2, 1);

    auto* stats = new QWidget(panel);
    stats->setObjectName("panMainStat");
    // The captions are long; a slightly smaller font keeps them whole at the minimum width.
    QFont small = stats->font();
    // The statistics are drawn at 90 percent of the inherited point size.
    small.setPointSizeF(small.pointSizeF() * 0.9);
    stats->setFont(small);
    auto* grid = new QGridLayout(stats);
    grid->setContentsMargins(6, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(0);
    // Caption label, value label: the value labels are right-aligned.
    const struct {
        const char* caption;
        const char* value;
    } rows[] = {
        {"Label23", "Label34"}, {"Label24", "Label33"}, {"Label25", "Label32"},
        {"Label26", "Label31"}, {"Label27", "Label30"}, {"Label28", "Label29"},
        {"Label40", "Label41"}, {"Label54", "Label55"},
    };
    // Entry i goes to row i % 4 and column pair (i / 4) * 2; for example the seventh pair (i = 6,
    // Label40/Label41) lands in row 2, columns 2 and 3.
    int i = 0;
    for (const auto& row : rows) {
        QLabel* caption = NewLabel(row.caption, Caption(row.caption), stats);
        // A long caption (in some languages) wraps rather than being cut.
        caption->setWordWrap(true);
        QLabel* value = NewLabel(row.value, "---", stats);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(48);
        // Two columns of four caption/value pairs.
        const int r = i % 4;
        const int c = (i / 4) * 2;
        grid->addWidget(caption, r, c);
        grid->addWidget(value, r, c + 1);
        // statCaptions_ and statValues_ keep the creation order, which ShowStatistics searches by
        // object name.
        statCaptions_.append(caption);
        statValues_.append(value);
        ++i;
    }
    // Only the caption columns stretch, so the values keep their least width at the right of each
    // pair.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(2, 3);

    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(2, 4, 2, 2);
    layout->addWidget(algorithm, 0);
    layout->addWidget(stats, 1);
}

// The header texts are set by logical column index, including the hidden column 0 and the blank
// ones, so their order must follow the models' columns.
void InputPage::SetDefaultCaptions() {
    const QStringList sheetHeaders = {"", "DUZINA", "VISINA", "KOM", "OPIS", "BEZ OBREZA"};
    for (int c = 0; c < sheetHeaders.size(); ++c)
        sheetModel_->setHeaderData(c, Qt::Horizontal, sheetHeaders[c], Qt::DisplayRole);
    const QStringList partHeaders = {"", "DUZINA", "VISINA", "KOM", "INICIJALI",
                                     "", "KD",     "KD",     "KV",  "KV"};
    for (int c = 0; c < partHeaders.size(); ++c)
        partModel_->setHeaderData(c, Qt::Horizontal, partHeaders[c], Qt::DisplayRole);
}

// Tab walks the sheet board line, the sheet entry row and the sheet grid, then the part board
// line, the part entry row and the part grid.
void InputPage::SetTabOrder() {
    setTabOrder(SheetMaterial, SheetPrice);
    setTabOrder(SheetPrice, Edit1);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, Edit4);
    setTabOrder(Edit4, StringGrid1);
    setTabOrder(StringGrid1, PartMaterial);
    setTabOrder(PartMaterial, Edit5);
    setTabOrder(Edit5, Edit6);
    setTabOrder(Edit6, Edit16);
    setTabOrder(Edit16, Edit7);
    setTabOrder(Edit7, Edit17);
    setTabOrder(Edit17, Edit8);
    setTabOrder(Edit8, ComboBox2);
    setTabOrder(ComboBox2, StringGrid2);
}

// The band fields and their captions are shown and enabled together, and the entry row and columns
// are then laid out again for the new set of fields.
void InputPage::SetBanding(bool on) {
    banding_ = on;
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label48, Edit16, Label53, Edit17, Label42, ComboBox2}) {
        w->setVisible(on);
        w->setEnabled(on);
    }
    PanMainPartResize();
}

// ComboBox2 starts on the first band when there is any; ComboBox1 gets its current entry only when
// ShowBandPicker opens it on a cell.
void InputPage::RefreshBandLists() {
    QStringList names;
    for (const std::string& name : bands_.Names()) names.append(QString::fromStdString(name));
    ComboBox2->clear();
    ComboBox2->addItems(names);
    // With an empty band list, currentIndex stays -1, which EnteredPart passes on as the band.
    if (!names.isEmpty()) ComboBox2->setCurrentIndex(0);
    ComboBox1->clear();
    ComboBox1->addItems(names);
    // The band box is as wide as its longest name.
    PanMainPartResize();
}

void InputPage::SetDefaultSheetSize(const QString& length, const QString& width) {
    Edit2->setText(length);
    Edit3->setText(width);
}

// The unit is stored for the length checks and appends, and the length captions are rewritten at
// once.
void InputPage::SetLengthUnit(int unit) {
    lengthUnit_ = unit;
    ShowLengthUnit();
}

// An empty suffix leaves the caption without brackets.
void InputPage::ShowLengthUnit() {
    // Feet and inches are typed as 5' 6 1/2: both units take part.
    const QString unit = lengthUnit_ == 5
                             ? QStringLiteral("ft, in")
                             : QString::fromStdString(LengthUnitSuffix(lengthUnit_, false));
    const struct {
        QLabel* label;
        int number;
    } captions[] = {{Label2, kTextSheetLengthCaption},
                    {Label6, kTextSheetWidthCaption},
                    {Label11, kTextPartLengthCaption},
                    {Label52, kTextPartWidthCaption}};
    for (const auto& c : captions) {
        // When there is no text source or it gives an empty text, the caption falls back to the
        // built-in caption looked up by the label's object name; "Length" with unit "mm" would
        // show as "Length (mm)".
        QString caption = text_ ? text_(c.number) : QString();
        // Without a language file, the control's built-in caption.
        if (caption.isEmpty()) caption = Caption(c.label->objectName().toUtf8().constData());
        c.label->setText(unit.isEmpty() ? caption : caption + " (" + unit + ")");
    }
}

// The titles, tooltips, price hint and unit captions are rewritten first, because the column
// layouts measure the caption widths.
void InputPage::ApplyTexts() {
    UpdateTitles();
    // Where names and materials are typed, how long they may be.
    const auto limit = [this](int number, int characters) {
        // The hint's "%1" is replaced by the limit, so a hint "at most %1 characters" with a limit
        // of 30 reads "at most 30 characters"; with no text source the tooltip is empty.
        return (text_ ? text_(number) : QString())
            .replace(QStringLiteral("%1"), QString::number(characters));
    };
    Edit5->setToolTip(limit(kTextPartNameHint, kMaxNameChars));
    Edit1->setToolTip(limit(kTextSheetNameHint, kMaxNameChars));
    SheetMaterial->setToolTip(limit(kTextSheetMaterialHint, kMaxMaterialChars));
    PartMaterial->setToolTip(limit(kTextPartMaterialHint, kMaxMaterialChars));
    ShowSheetPrice();
    ShowLengthUnit();
    // The captions decide the columns' least widths.
    PanMainPartResize();
    LayoutSheetColumns();
}

// The captions are built from the language's title text and the project, so they are refreshed
// after any change to the tables.
void InputPage::UpdateTitles() {
    const QString sheets = text_ ? text_(kTextSheetTableTitle) : QString();
    const QString parts = text_ ? text_(kTextPartTableTitle) : QString();
    Label15->setText(QString::fromStdString(SheetTableCaption(sheets.toStdString(), project_)));
    Label21->setText(QString::fromStdString(PartTableCaption(parts.toStdString(), project_)));
}

// The picker is hidden first because the reloaded rows may no longer match the cell it was placed
// over.
void InputPage::RefreshTables() {
    HideBandPicker();
    sheetModel_->Reload();
    partModel_->Reload();
    UpdateTitles();
    UpdateMaterials();
}

// Both values are kept so that ShowSheetPrice can rebuild the placeholder whenever the texts
// change.
void InputPage::SetSheetPrice(float price, int areaStyle) {
    sheetPrice_ = price;
    areaStyle_ = areaStyle;
    ShowSheetPrice();
}

// The same per-area text is used for the entry field and for the placeholder of empty price cells
// in the table, so both read alike.
void InputPage::ShowSheetPrice() {
    // An empty board price is the setting's price per unit of area: "12.5/m²".
    const QString price = QString::fromStdString(PriceFieldText(sheetPrice_));
    const QString unit = QString::fromStdString(AreaUnitSuffix(areaStyle_));
    const QString perArea = price + "/" + unit;
    QString hint = text_ ? text_(kTextSheetPriceHint) : QString();
    // In the hint, "%1" becomes the area unit and "%2" the price.
    hint.replace(QStringLiteral("%1"), unit).replace(QStringLiteral("%2"), price);
    SheetPrice->setPlaceholderText(perArea);
    // The price the field stands for stays readable.
    SheetPrice->setMinimumWidth(SheetPrice->fontMetrics().horizontalAdvance(perArea) + 16);
    SheetPrice->setToolTip(hint);
    sheetModel_->SetPlaceholder(kSheetPriceColumn, perArea, hint);
}

// sheets decides the sheet table's material and price columns, and parts decides the part table's
// material column.
void InputPage::UpdateMaterials() {
    const bool sheets = ShowsMaterialColumns(project_);
    const bool parts = UsesMaterials(project_);
    // In a narrow window the extra columns would cut captions; the table then scrolls sideways.
    const auto sideways = [](bool on) {
        return on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    };
    // The block also runs when the price column's hidden state disagrees with the wanted state,
    // not only when the flag changes; this keeps the columns right even if the flag already
    // matched.
    if (sheets != sheetMaterialColumns_ ||
        sheets == StringGrid1->isColumnHidden(kSheetPriceColumn)) {
        sheetMaterialColumns_ = sheets;
        StringGrid1->setColumnHidden(kSheetMaterialColumn, !sheets);
        StringGrid1->setColumnHidden(kSheetPriceColumn, !sheets);
        StringGrid1->setHorizontalScrollBarPolicy(sideways(sheets));
        LayoutSheetColumns();
    }
    // Same rule for the part table, keyed on its material column's hidden state.
    if (parts != partMaterialColumn_ || parts == StringGrid2->isColumnHidden(kPartMaterialColumn)) {
        partMaterialColumn_ = parts;
        StringGrid2->setColumnHidden(kPartMaterialColumn, !parts);
        StringGrid2->setHorizontalScrollBarPolicy(sideways(parts));
        PanMainPartResize();
    }
    // The list follows the sheet table; what is typed in the field stays.
    QStringList materials;
    for (const std::string& material : SheetMaterials(project_))
        materials.append(QString::fromStdString(material));
    QStringList listed;
    for (int i = 0; i < PartMaterial->count(); ++i) listed.append(PartMaterial->itemText(i));
    // Nothing changes when the list is already the same, so the typed text and the completer are
    // left alone.
    if (listed == materials) return;
    // clear() also empties the edit text, so the typed material is saved first and put back after
    // the new items.
    const QString typed = PartMaterial->currentText();
    PartMaterial->clear();
    PartMaterial->addItems(materials);
    PartMaterial->setEditText(typed);
}

// Each stock button is enabled only while its action is offered for the current result.
void InputPage::ShowStock(const StockActions& stock) {
    BitBtn15->setEnabled(stock.transferGoodOffcuts);
    TableMinus->setEnabled(stock.subtractUsedSheets);
}

void InputPage::ClearStatistics() {
    for (QLabel* value : statValues_) {
        // Label29..Label34, Label41, Label55.
        value->clear();
    }
    // The materials tooltip lives on the statistics panel, the value labels' parent, and is
    // cleared with the values.
    if (!statValues_.isEmpty()) statValues_.front()->parentWidget()->setToolTip(QString());
}

// Values and some captions are set by object name: each of the 13 entries is searched among the
// value and caption labels, and a name with no label is skipped.
void InputPage::ShowStatistics(const StatisticsPanel& panel) {
    const std::pair<const char*, const std::string*> texts[] = {
        {"Label34", &panel.Label34}, {"Label33", &panel.Label33}, {"Label32", &panel.Label32},
        {"Label31", &panel.Label31}, {"Label30", &panel.Label30}, {"Label29", &panel.Label29},
        {"Label41", &panel.Label41}, {"Label55", &panel.Label55}, {"Label26", &panel.Label26},
        {"Label27", &panel.Label27}, {"Label28", &panel.Label28}, {"Label40", &panel.Label40},
        {"Label54", &panel.Label54},
    };
    for (const auto& [name, text] : texts) {
        for (QLabel* label : statValues_ + statCaptions_) {
            if (label->objectName() == QLatin1String(name)) {
                label->setText(QString::fromStdString(*text));
                break;
            }
        }
    }
    // The values are the whole job's; the figures of each material show on hovering them.
    if (!statValues_.isEmpty())
        statValues_.front()->parentWidget()->setToolTip(QString::fromStdString(panel.materials));
}

// row is a 1-based grid row and becomes model row row - 1; a row or column outside the model gives
// an invalid index and nothing happens.
void InputPage::FocusCell(InputTable table, int column, int row) {
    StringGridView* grid = table == InputTable::Sheets ? StringGrid1 : StringGrid2;
    const QModelIndex cell = ModelOf(grid)->index(row - 1, column);
    if (!cell.isValid()) return;
    grid->setCurrentIndex(cell);
    grid->setFocus(Qt::OtherFocusReason);
}

// The project's flag and the button image are reset together, so the next press of BitBtn16 sets
// one again.
void InputPage::ResetGrainToggle() {
    project_.GrainToggleSetsOne = true;
    UpdateGrainButton(true);
}

void InputPage::HideBandPicker() {
    ComboBox1->hide();
}

void InputPage::Changed() {
    emit inputChanged();
}

// ---- layout -------------------------------------------------------------------------------

void InputPage::PanMainPartResize() {
    // The guard returns early if the entry panel has not been built yet.
    if (partEntry_ == nullptr) return;
    const int labelHeight = Label10->sizeHint().height();
    const int fieldTop = labelHeight + 1;
    // The fields fill the entry panel's height below the caption row, the same height fixed in
    // BuildPartPanel.
    const int fieldHeight = partEntry_->height() - fieldTop;
    int x = kEntryLeft;
    auto place = [&](QWidget* field, QLabel* label, int width, int gapAfter) {
        field->setGeometry(x, fieldTop, width, fieldHeight);
        if (label != nullptr) label->setGeometry(x, 0, width, labelHeight);
        x += width + gapAfter;
    };
    const double panelWidth = partEntry_->width();
    if (banding_) {
        // With banding, b is the width left after the left edge and 60 pixels of gaps; the
        // non-band fields are scaled by f so the band box can take more than its 10 percent.
        const double b = panelWidth - kEntryLeft - 60;
        // The band box shows its longest name whole; the other fields give up the room.
        const int band = std::max(static_cast<int>(0.1 * b), BandBoxWidth(ComboBox2));
        // For example, a panel 866 wide gives b = 800; if the band box needs 120, f = 680 / 720,
        // about 0.944, and the name field gets 0.15 × 800 × 0.944 = 113 pixels.
        const double f = std::max(0.0, b - band) / (0.9 * b);
        place(Edit5, Label10, static_cast<int>(0.15 * b * f), 10);
        place(Edit6, Label11, static_cast<int>(0.25 * b * f), 10);
        // No gap follows the length edge count, so it stays next to the times image.
        place(Edit16, Label48, static_cast<int>(0.05 * b * f), 0);
        Image13->setGeometry(x, fieldTop, 10, fieldHeight);
        x += 10;
        place(Edit7, Label52, static_cast<int>(0.25 * b * f), 10);
        place(Edit17, Label53, static_cast<int>(0.05 * b * f), 10);
        place(Edit8, Label12, static_cast<int>(0.1 * b * f), 10);
        place(ComboBox2, Label42, band, 10);
    } else {
        // Without banding 30 pixels go to gaps, and the four fields take 0.2, 0.3, 0.3 and 0.15 of
        // the rest.
        const double b = panelWidth - kEntryLeft - 30;
        place(Edit5, Label10, static_cast<int>(0.2 * b), 10);
        place(Edit6, Label11, static_cast<int>(0.3 * b), 0);
        Image13->setGeometry(x, fieldTop, 10, fieldHeight);
        x += 10;
        place(Edit7, Label52, static_cast<int>(0.3 * b), 10);
        place(Edit8, Label12, static_cast<int>(0.15 * b), 10);
    }

    // A shown material column takes its share first; the others keep their proportions.
    const double materialShare = !partMaterialColumn_ ? 0.0 : banding_ ? 0.14 : 0.2;
    // g is the grid width less 28 pixels, less the material column's share; for a 528-pixel grid
    // without materials g = 500.
    const double g = (StringGrid2->width() - 28) * (1.0 - materialShare);
    QHeaderView* header = StringGrid2->horizontalHeader();
    auto width = [g](double f) { return static_cast<int>(f * g); };
    int column5;
    // Without banding the shares 0.3, 0.3, 0.1, 0.2 and 0.1 add up to 1; with banding they add up
    // to 0.999.
    if (banding_) {
        header->resizeSection(1, width(0.18));
        header->resizeSection(2, width(0.18));
        header->resizeSection(3, width(0.06));
        header->resizeSection(4, width(0.06));
        column5 = width(0.06);
        for (int c = 6; c <= 8; ++c) header->resizeSection(c, width(0.115));
        header->resizeSection(9, width(0.114));
    } else {
        header->resizeSection(1, width(0.3));
        header->resizeSection(2, width(0.3));
        header->resizeSection(3, width(0.1));
        header->resizeSection(4, width(0.2));
        column5 = width(0.1);
    }
    // extra collects what the integer cuts lost: with g = 507 the columns take 152, 152, 50, 101
    // and 50, one pixel goes unused, and extra = 1 widens the grain column; with g = 500 extra is
    // -1 and nothing changes.
    const int extra =
        static_cast<int>(g) - (2 * width(0.3) + width(0.1) + width(0.2) + width(0.1) + 1);
    if (extra > 0) column5 += extra;
    header->resizeSection(kGrainColumn, column5);
    // The band columns are shown only while banding is on, matching the band fields of the entry
    // row.
    for (int c = kFirstBandColumn; c <= kLastBandColumn; ++c)
        StringGrid2->setColumnHidden(c, !banding_);
    QList<int> shown = {1, 2, 3, 4, kGrainColumn};
    if (banding_)
        for (int c = kFirstBandColumn; c <= kLastBandColumn; ++c) shown.append(c);
    if (partMaterialColumn_) {
        // The material column gets exactly the share taken out of g above.
        header->resizeSection(kPartMaterialColumn,
                              static_cast<int>((StringGrid2->width() - 28) * materialShare));
        shown.append(kPartMaterialColumn);
    }
    // The name column (4) is held to at least about eight characters; the others only to their
    // captions.
    FitColumnsToCaptions(StringGrid2, shown, 4);
    HideBandPicker();
}

void InputPage::LayoutSheetColumns() {
    // The 28 pixels are kept out of the width shared between the columns.
    const double g = StringGrid1->width() - 28;
    QHeaderView* header = StringGrid1->horizontalHeader();
    // Without materials the five shares add up to 1, so the columns fill g before the caption fit.
    if (!sheetMaterialColumns_) {
        header->resizeSection(1, static_cast<int>(0.22 * g));
        header->resizeSection(2, static_cast<int>(0.22 * g));
        header->resizeSection(3, static_cast<int>(0.12 * g));
        header->resizeSection(4, static_cast<int>(0.30 * g));
        header->resizeSection(kSheetNoTrimColumn, static_cast<int>(0.14 * g));
        FitColumnsToCaptions(StringGrid1, {1, 2, 3, 4, kSheetNoTrimColumn}, 4);
        return;
    }
    // With materials the seven shares also add up to 1; the material and price take the room the
    // first four columns give up.
    const std::pair<int, double> shares[] = {
        {1, 0.13},
        {2, 0.13},
        {3, 0.07},
        {4, 0.19},
        {kSheetMaterialColumn, 0.22},
        {kSheetPriceColumn, 0.13},
        {kSheetNoTrimColumn, 0.13},
    };
    for (const auto& [column, share] : shares)
        header->resizeSection(column, static_cast<int>(share * g));
    FitColumnsToCaptions(
        StringGrid1, {1, 2, 3, 4, kSheetMaterialColumn, kSheetPriceColumn, kSheetNoTrimColumn}, 4);
}

bool InputPage::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Resize:
            if (watched == partEntry_ || watched == StringGrid2) PanMainPartResize();
            if (watched == StringGrid1) LayoutSheetColumns();
            break;
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Accepting the override for Ctrl+T in a line edit makes Qt deliver it as a key press
            // to the field instead of firing a shortcut; KeyCode then reads it as a commit key.
            if (event->type() == QEvent::ShortcutOverride) {
                // Ctrl+T commits a quick-entry field before any menu shortcut can take it.
                if (qobject_cast<QLineEdit*>(watched) != nullptr && key->key() == Qt::Key_T &&
                    key->modifiers() == Qt::ControlModifier)
                    event->accept();
                break;
            }
            // Every key press in a filtered line edit goes through EntryKeyPress, and its result
            // decides whether the field still sees the key.
            if (auto* edit = qobject_cast<QLineEdit*>(watched)) return EntryKeyPress(edit, key);
            // Enter on the band box goes on to QTY, as the Enter walk does.
            if (watched == ComboBox2 &&
                (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                Edit8->setFocus(Qt::TabFocusReason);
                return true;
            }
            // Space flips the grain of a filled row's grain cell only when no editor is open;
            // otherwise the key goes to the grid.
            if (watched == StringGrid2 && key->key() == Qt::Key_Space) {
                const QModelIndex current = StringGrid2->currentIndex();
                if (current.column() == kGrainColumn && partModel_->IsFilledRow(current) &&
                    !StringGrid2->IsEditing()) {
                    ToggleGrain(TextGridModel::GridRow(current));
                    return true;
                }
            }
            break;
        }
        case QEvent::FocusOut: {
            auto* focus = static_cast<QFocusEvent*>(event);
            // Leaving a length field runs its check; focus lost to a popup or another window does
            // not.
            if (watched == Edit2 || watched == Edit3 || watched == Edit6 || watched == Edit7) {
                if (LeavesField(focus)) LengthFieldExit(static_cast<QLineEdit*>(watched));
            } else if (watched == ComboBox1 && focus->reason() != Qt::PopupFocusReason &&
                       !ComboBox1->view()->isVisible()) {
                HideBandPicker();
            }
            break;
        }
        default:
            break;
    }
    // The base filter does not stop the event, so unhandled events still reach the watched widget.
    return QWidget::eventFilter(watched, event);
}

// ---- outcomes -----------------------------------------------------------------------------

QWidget* InputPage::Widget(Control control) const {
    // Every control an outcome names is on this page.
    if (control == Control::None) return nullptr;
    return findChild<QWidget*>(ControlObjectName(control));
}

// Any kind other than confirmation or plain is shown as an error.
MessageAnswer InputPage::ShowNotice(const Notice& notice) {
    MessageKind kind = MessageKind::Error;
    if (notice.kind == NoticeKind::Confirmation) kind = MessageKind::Confirmation;
    if (notice.kind == NoticeKind::Plain) kind = MessageKind::Plain;
    std::optional<QPoint> position;
    // A mouse anchor offsets from the cursor, and a control anchor from that control; otherwise,
    // or if the control is not found, the position stays empty.
    if (notice.anchor == NoticeAnchor::Mouse) {
        position = QCursor::pos() + QPoint(notice.dx, notice.dy);
    } else if (notice.anchor == NoticeAnchor::Control) {
        if (const QWidget* control = Widget(notice.control))
            position = FormPosition(control, notice.dx, notice.dy);
    }
    // Only YesNoCancel is passed through; every other button set shows an Ok button.
    const MessageButtons buttons = notice.buttons == NoticeButtons::YesNoCancel
                                       ? MessageButtons::YesNoCancel
                                       : MessageButtons::Ok;
    return ShowLanguageMessage(text_, kind, notice.text, position, buttons, this);
}

// The notice is shown first, then the fields get their texts, then the focus moves, so a message
// never appears over a field that has already changed.
void InputPage::CarryOut(const TableOutcome& outcome, bool deferFocus) {
    if (outcome.notice) ShowNotice(*outcome.notice);
    for (const FieldText& field : outcome.fields) {
        // Only line edits receive texts; a named control of another type is skipped.
        if (auto* edit = qobject_cast<QLineEdit*>(Widget(field.control)))
            edit->setText(QString::fromStdString(field.text));
    }
    if (outcome.focus != Control::None) {
        if (QWidget* target = Widget(outcome.focus)) {
            // With deferFocus the focus is set from the event loop, after the focus change now
            // under way has finished; with target as context the call is dropped if the target is
            // destroyed.
            if (deferFocus) {
                // The focus is on its way elsewhere; take it once it has arrived.
                QTimer::singleShot(0, target, [target] { target->setFocus(Qt::OtherFocusReason); });
            } else {
                target->setFocus(Qt::TabFocusReason);
            }
        }
    }
    // hidePreview means the inputs changed enough for listeners of inputChanged to be told.
    if (outcome.hidePreview) Changed();
}

// ---- quick entry --------------------------------------------------------------------------

namespace {

// The field is found by object name; a line edit not in this list, such as the part material's,
// gives nullopt.
std::optional<QuickField> FieldOf(const QLineEdit* edit) {
    static const QuickField fields[] = {
        QuickField::Edit1,  QuickField::Edit2,  QuickField::Edit3,         QuickField::Edit4,
        QuickField::Edit5,  QuickField::Edit6,  QuickField::Edit7,         QuickField::Edit8,
        QuickField::Edit16, QuickField::Edit17, QuickField::SheetMaterial, QuickField::SheetPrice};
    for (QuickField f : fields)
        if (edit->objectName() == ControlObjectName(f)) return f;
    return std::nullopt;
}

// The character code a key press stands for: 13 Enter, 9 Tab, 20 Ctrl+T; 0 for others.
int KeyCode(const QKeyEvent* event) {
    // Return and keypad Enter both count as 13.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return 13;
    // Tab counts only without modifiers, so Shift+Tab keeps its normal backward move.
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier) return 9;
    if (event->text() == QString(QChar(20))) return 20;
    if (event->key() == Qt::Key_T && event->modifiers() == Qt::ControlModifier) return 20;
    return 0;
}

}  // namespace

// Returning false lets the line edit handle the key normally; returning true swallows it, so a
// commit Tab does not also move the focus the default way.
bool InputPage::EntryKeyPress(QLineEdit* edit, QKeyEvent* event) {
    // The material of new parts is the combo box's own line; Enter goes on to the name.
    if (edit == PartMaterial->lineEdit()) {
        const int code = KeyCode(event);
        if (code == 0 || !IsCommitKey(QuickField::PartMaterial, code)) return false;
        if (QWidget* next = Widget(NextQuickEntryFocus(QuickField::PartMaterial, banding_)))
            next->setFocus(Qt::TabFocusReason);
        return true;
    }
    const std::optional<QuickField> field = FieldOf(edit);
    if (!field) return false;
    // Down from the sheet length or width jumps straight to the part name.
    if ((*field == QuickField::Edit2 || *field == QuickField::Edit3) &&
        event->key() == Qt::Key_Down) {
        Edit5->setFocus(Qt::OtherFocusReason);
        return true;
    }
    const int code = KeyCode(event);
    // A key that is not a commit key for this field is left to the field.
    if (code == 0 || !IsCommitKey(*field, code)) return false;
    switch (*field) {
        case QuickField::Edit4:
            AppendSheet();
            break;
        case QuickField::Edit8:
            AppendPart();
            break;
        case QuickField::Edit16:
        case QuickField::Edit17: {
            // The edge count is checked and written back through CarryOut, which may also move the
            // focus.
            const TableOutcome outcome = CommitEdgeCount(*field, edit->text().toStdString());
            CarryOut(outcome);
            // With an edge marked and no band chosen yet, the band type comes before QTY.
            if (outcome.Ok() && *field == QuickField::Edit17 &&
                EntryLacksBand(EnteredPart(), banding_))
                ComboBox2->setFocus(Qt::TabFocusReason);
            break;
        }
        default:
            // Every other field commits by just moving the focus to the next field of the walk;
            // nothing is stored yet.
            if (QWidget* next = Widget(NextQuickEntryFocus(*field, banding_)))
                next->setFocus(Qt::TabFocusReason);
            break;
    }
    return true;
}

// Only a field FieldOf knows is checked.
void InputPage::LengthFieldExit(QLineEdit* edit) {
    const std::optional<QuickField> field = FieldOf(edit);
    if (!field) return;
    // deferFocus is true because the focus is already moving elsewhere; the outcome's focus is set
    // after that move.
    CarryOut(LeaveLengthField(*field, edit->text().toStdString(), lengthUnit_), true);
}

// The entry is read from all six sheet fields at once when the quantity field commits.
void InputPage::AppendSheet() {
    SheetEntry entry;
    entry.length = Edit2->text().toStdString();
    entry.width = Edit3->text().toStdString();
    entry.quantity = Edit4->text().toStdString();
    entry.description = Edit1->text().toStdString();
    entry.material = SheetMaterial->text().toStdString();
    entry.price = SheetPrice->text().toStdString();
    const TableOutcome outcome = trimora::AppendSheet(project_, entry, lengthUnit_);
    // The table, title and material lists are refreshed only for an appended row; CarryOut runs
    // either way, so a refusal still shows its notice and focus.
    if (outcome.Ok()) {
        sheetModel_->Reload();
        UpdateTitles();
        UpdateMaterials();
    }
    CarryOut(outcome);
}

// The band is the box's index, -1 when the box has no entries; the material is whatever is typed
// or chosen.
PartEntry InputPage::EnteredPart() const {
    PartEntry entry;
    entry.initials = Edit5->text().toStdString();
    entry.length = Edit6->text().toStdString();
    entry.width = Edit7->text().toStdString();
    entry.quantity = Edit8->text().toStdString();
    entry.lengthEdges = Edit16->text().toStdString();
    entry.widthEdges = Edit17->text().toStdString();
    entry.band = ComboBox2->currentIndex();
    entry.material = PartMaterial->currentText().toStdString();
    return entry;
}

void InputPage::AppendPart() {
    const PartEntry entry = EnteredPart();
    // Adding a part with an edge marked but no band asks first; any answer but Yes opens the band
    // list and adds nothing.
    if (EntryLacksBand(entry, banding_)) {
        // Banding nothing was hardly meant: No goes to the band list instead.
        const std::optional<QPoint> position = FormPosition(ComboBox2, -200, 40);
        if (ShowLanguageMessage(text_, MessageKind::Confirmation, kTextAddWithoutBand, position,
                                MessageButtons::YesNo, this) != MessageAnswer::Yes) {
            ComboBox2->setFocus(Qt::OtherFocusReason);
            ComboBox2->showPopup();
            return;
        }
    }
    // The part is checked and appended with the band list and banding state, so a band index is
    // read against the current bands.
    const TableOutcome outcome =
        trimora::AppendPart(project_, entry, bands_, banding_, lengthUnit_);
    if (outcome.Ok()) {
        partModel_->Reload();
        UpdateTitles();
        // The material stays for the next part: a shop enters many parts of one board.
        UpdateMaterials();
    }
    CarryOut(outcome);
}

// ---- tables -------------------------------------------------------------------------------

TextGridModel* InputPage::ModelOf(StringGridView* grid) const {
    // Any grid other than StringGrid1 is taken as the part table.
    return grid == StringGrid1 ? sheetModel_ : partModel_;
}

bool InputPage::CanSelectCell(StringGridView* grid, const QModelIndex& index, bool byMouse) {
    const InputTable table = grid == StringGrid1 ? InputTable::Sheets : InputTable::Parts;
    // The cell being edited is checked first; a rejected text keeps the selection on it.
    if (grid->IsEditing()) {
        lastEditError_ = 0;
        grid->CommitEditor();
        if (lastEditError_ != 0) return false;
    }
    const bool keyboardOnGrain =
        !byMouse && table == InputTable::Parts && index.column() == kGrainColumn;
    // Moving by keys onto a filled row's grain cell always selects it without asking SelectCell,
    // so it cannot flip the grain.
    if (keyboardOnGrain && ModelOf(grid)->IsFilledRow(index)) {
        // Moving across the grain column with the keys does not flip it; Space does.
        return true;
    }
    if (byMouse && !ModelOf(grid)->IsFilledRow(index)) {
        // A click under the filled rows is a click beside the table, not a mistake.
        GridEmptyClick(grid);
        return false;
    }
    // SelectCell takes a 1-based grid row and decides whether the cell is refused, flips grain,
    // opens the band picker or is simply selected.
    const CellSelection selection =
        SelectCell(project_, table, index.column(), TextGridModel::GridRow(index), banding_);
    switch (selection.action) {
        case CellAction::Refuse:
            if (selection.notice) ShowNotice(*selection.notice);
            // A refused mouse click also sends the focus to the field the empty-table rule names.
            if (byMouse) {
                if (QWidget* target = Widget(EmptyTableClickFocus(project_, table)))
                    target->setFocus(Qt::MouseFocusReason);
            }
            return false;
        case CellAction::GrainFlipped:
            // A flipped grain keeps the old selection, so the same cell can be clicked again to
            // flip it back.
            partModel_->Reload();
            if (selection.hidePreview) Changed();
            return false;
        case CellAction::BandPicker:
            // The picker is only marked here; CellSelected opens it once the grid has moved to the
            // cell, and only a mouse click opens its list.
            pickerPending_ = true;
            pickerOpensList_ = byMouse;
            return true;
        case CellAction::Select:
            return true;
    }
    return true;
}

void InputPage::CellSelected(StringGridView* grid, const QModelIndex& index) {
    HideBandPicker();
    // The pending flag is consumed and cleared even for an invalid index, so a stale request
    // cannot open the picker on a later cell.
    const bool picker = pickerPending_;
    pickerPending_ = false;
    if (!index.isValid()) return;
    // The cell's text is kept in the project as it stood when the cell was entered.
    project_.RememberedCellText =
        ModelOf(grid)->CellText(index.column(), TextGridModel::GridRow(index)).toStdString();
    if (picker && grid == StringGrid2) ShowBandPicker(index);
}

void InputPage::CellEdited(StringGridView* grid, int column, int gridRow) {
    // The cell is checked by the table's own rules, which may correct or restore the project's
    // value.
    const TableOutcome outcome = grid == StringGrid1
                                     ? ValidateSheetCell(project_, column, gridRow, lengthUnit_)
                                     : ValidatePartCell(project_, column, gridRow, lengthUnit_);
    // The model is reloaded whatever the outcome, since the check may have changed the stored
    // text.
    ModelOf(grid)->Reload();
    UpdateTitles();
    UpdateMaterials();
    if (outcome.hidePreview) Changed();
    if (outcome.Ok()) return;
    lastEditError_ = outcome.error;
    // The editor is closing right now; the message and the way back to the cell wait until
    // it has gone.
    const QPersistentModelIndex cell = ModelOf(grid)->index(gridRow - 1, column);
    const std::optional<Notice> notice = outcome.notice;
    QTimer::singleShot(0, this, [this, grid, cell, notice] {
        if (notice) ShowNotice(*notice);
        if (cell.isValid()) grid->setCurrentIndex(cell);
        grid->setFocus(Qt::OtherFocusReason);
    });
}

// The flag is flipped in the project, then the table is reloaded and listeners told.
void InputPage::ToggleGrain(int gridRow) {
    ToggleGrainCell(project_, gridRow);
    partModel_->Reload();
    Changed();
}

void InputPage::ShowBandPicker(const QModelIndex& index) {
    bandPickerColumn_ = index.column();
    bandPickerRow_ = TextGridModel::GridRow(index);
    ComboBox1->setGeometry(StringGrid2->visualRect(index));
    // findText gives -1 for a text not in the list, which leaves the picker with no entry chosen.
    ComboBox1->setCurrentIndex(
        ComboBox1->findText(partModel_->CellText(bandPickerColumn_, bandPickerRow_)));
    ComboBox1->show();
    ComboBox1->raise();
    ComboBox1->setFocus(Qt::MouseFocusReason);
    // The click that chose the cell also opens its list; the arrow keys only pass by.
    // It opens once the click has been handled, so the list keeps the focus.
    if (pickerOpensList_)
        QTimer::singleShot(0, ComboBox1, [this] {
            if (ComboBox1->isVisible()) ComboBox1->showPopup();
        });
    // The flag is reset after each opening, so a later keyboard arrival on a band cell does not
    // open the list.
    pickerOpensList_ = false;
}

void InputPage::BandPicked(int entry) {
    // The chosen entry is applied to the cell the picker was opened on, not to the current cell,
    // which may have moved.
    const TableOutcome outcome =
        ChooseCellBand(project_, bands_, bandPickerColumn_, bandPickerRow_, entry);
    partModel_->Reload();
    CarryOut(outcome);
}

void InputPage::GridRightClick(StringGridView* grid, const QModelIndex& index,
                               const QPoint& globalPos) {
    const InputTable table = grid == StringGrid1 ? InputTable::Sheets : InputTable::Parts;
    // An empty table shows no menu at all.
    if (RowCount(project_, table) == 0) return;
    // A right click on another filled row first tries to select it as a keyboard move, so it
    // neither flips grain nor refocuses; if refused, the menu acts on the old current row.
    if (ModelOf(grid)->IsFilledRow(index) && index != grid->currentIndex() &&
        CanSelectCell(grid, index, false))
        grid->setCurrentIndex(index);
    (grid == StringGrid2 ? PopupMenu1 : PopupMenu2)->popup(globalPos);
}

// A click beside a table sends the focus to the entry field the project's state calls for.
void InputPage::GridEmptyClick(StringGridView* grid) {
    const InputTable table = grid == StringGrid1 ? InputTable::Sheets : InputTable::Parts;
    if (QWidget* target = Widget(EmptyTableClickFocus(project_, table)))
        target->setFocus(Qt::MouseFocusReason);
}

// Deleterow1 belongs to the part table's menu and Deleterow2 to the sheet table's.
void InputPage::Deleterow1Click() {
    DeleteRow(StringGrid2);
}

void InputPage::Deleterow2Click() {
    DeleteRow(StringGrid1);
}

void InputPage::DeleteRow(StringGridView* grid) {
    const InputTable table = grid == StringGrid1 ? InputTable::Sheets : InputTable::Parts;
    const QModelIndex current = grid->currentIndex();
    // With no current cell there is no row to delete.
    if (!current.isValid()) return;
    const int row = TextGridModel::GridRow(current);
    // When DeleteRowQuestion gives no question, the row is not deleted.
    const std::optional<Notice> question = DeleteRowQuestion(project_, table, row);
    if (!question) return;
    if (ShowNotice(*question) != MessageAnswer::Yes) return;
    if (!DeleteTableRow(project_, table, row)) return;
    // The picker is hidden because rows below the deleted one move up under it.
    HideBandPicker();
    ModelOf(grid)->Reload();
    UpdateTitles();
    UpdateMaterials();
    Changed();
}

void InputPage::BitBtn3Click() {
    // The whole sheet table is cleared only after a Yes.
    if (ShowNotice(ClearTableQuestion(InputTable::Sheets)) != MessageAnswer::Yes) return;
    ClearTable(project_, InputTable::Sheets);
    sheetModel_->Reload();
    UpdateTitles();
    UpdateMaterials();
    Changed();
}

void InputPage::BitBtn4Click() {
    if (ShowNotice(ClearTableQuestion(InputTable::Parts)) != MessageAnswer::Yes) return;
    ClearTable(project_, InputTable::Parts);
    // Clearing the parts also hides the band picker, which could be over a row that is gone.
    HideBandPicker();
    partModel_->Reload();
    UpdateTitles();
    UpdateMaterials();
    Changed();
}

void InputPage::BitBtn16Click() {
    const GrainToggle toggle = ToggleAllGrain(project_);
    // The image the toggle returns tells what the next press will do, and the button shows it.
    UpdateGrainButton(toggle.buttonImage == kImageGrainButtonSetZero);
    partModel_->Reload();
    Changed();
}

void InputPage::UpdateGrainButton(bool setsOne) {
    // The button shows what its next press does.
    BitBtn16->setIcon(GrainIcon(setsOne));
}

}  // namespace trimora

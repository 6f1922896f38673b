/*
 * Shows the band type file as an editable grid and writes it back on OK. BandGridModel is a view
 * onto the BandGrid owned by TBands: it reads and writes that grid's cells in place and hides grid
 * row 0. TBands loads the grid from the file in FillGrid and checks each edit through the model's
 * cellEdited signal with ValidateCell. A rejected edit sets editRejected_, which the canSelect
 * hook and the OK handler read right after forcing the open editor to commit, so both moving the
 * selection and saving stop on a bad cell. Adding and deleting rows change the grid first and then
 * reset the model.
 */
#include "ui/bands_dialog.h"

#include <QBrush>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/text_numbers.h"
#include "ui/language_applier.h"
#include "ui/string_grid.h"

namespace trimora {

// ---- model --------------------------------------------------------------------------------

BandGridModel::BandGridModel(BandGrid& grid, QObject* parent)
    : CaptionedGridModel(kBandColumns, parent), grid_(grid) {}

// Grid row 0 is never shown, so the model has one row fewer than the grid. For example, a grid of
// 5 rows gives model rows 0 to 3.
int BandGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_.RowCount() - 1;
}

int BandGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kBandColumns;
}

QVariant BandGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return QString::fromStdString(grid_.Cell(index.column(), GridRow(index)));
    // Band entry 0 is a fixed row.
    if (role == Qt::BackgroundRole && GridRow(index) == 1)
        return QPalette().brush(QPalette::Button);
    return {};
}

// Grid rows below 2 refuse edits. An unchanged text returns true without any signal, so committing
// an untouched editor triggers no validation.
bool BandGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || GridRow(index) < 2) return false;
    const std::string text = value.toString().toStdString();
    if (grid_.Cell(index.column(), GridRow(index)) == text) return true;
    grid_.SetCell(index.column(), GridRow(index), text);
    emit dataChanged(index, index);
    // cellEdited carries the grid row, not the model row; CellEdited turns it back into a model
    // row with gridRow - 1.
    emit cellEdited(index.column(), GridRow(index));
    return true;
}

Qt::ItemFlags BandGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Matches setData: grid row 1, the fixed band entry 0, can be selected but not edited.
    if (GridRow(index) >= 2) f |= Qt::ItemIsEditable;
    return f;
}

QVariant BandGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    QVariant caption = CaptionedGridModel::headerData(section, orientation, role);
    // Only column 4's caption gets the unit. For example, caption C with unit "per mm" reads "C
    // (per mm)".
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == 4 &&
        !priceUnit_.isEmpty())
        return caption.toString() + QStringLiteral(" (") + priceUnit_ + QStringLiteral(")");
    return caption;
}

void BandGridModel::SetPriceUnit(const QString& unit) {
    priceUnit_ = unit;
    emit headerDataChanged(Qt::Horizontal, 4, 4);
}

void BandGridModel::Reload() {
    // An empty reset: the model holds the grid by reference, so the reset only makes views re-read
    // its row count and cells.
    beginResetModel();
    endResetModel();
}

// ---- dialog -------------------------------------------------------------------------------

TBands::TBands(UserFile bandFile, TextSource text, QWidget* parent)
    : QDialog(parent), bandFile_(std::move(bandFile)), text_(std::move(text)) {
    setObjectName("TBands");
    setWindowTitle("Bands");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    resize(520, 330);

    StringGrid1 = new StringGridView(this);
    StringGrid1->setObjectName("StringGrid1");
    model_ = new BandGridModel(grid_, this);
    StringGrid1->setModel(model_);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    connect(StringGrid1, &StringGridView::currentCellChanged, this, &TBands::CellSelected);
    connect(model_, &BandGridModel::cellEdited, this, &TBands::CellEdited);
    StringGrid1->canSelect = [this](const QModelIndex&, bool) {
        // A rejected edit keeps the selection on its cell.
        if (!StringGrid1->IsEditing()) return true;
        // The flag is cleared first so that only a rejection raised by this commit counts.
        editRejected_ = false;
        StringGrid1->CommitEditor();
        return !editRejected_;
    };

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    Newbandtype1 = PopupMenu1->addAction(BuiltInCaption(kFormBands, "Newbandtype1"));
    Newbandtype1->setObjectName("Newbandtype1");
    Deleterow1 = PopupMenu1->addAction(BuiltInCaption(kFormBands, "Deleterow1"));
    Deleterow1->setObjectName("Deleterow1");
    connect(Newbandtype1, &QAction::triggered, this, &TBands::Newbandtype1Click);
    connect(Deleterow1, &QAction::triggered, this, &TBands::Deleterow1Click);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TBands::UpdateCommands);
    connect(StringGrid1, &StringGridView::rightClicked, this,
            [this](const QModelIndex& index, const QPoint& pos) {
                // Right-clicking first moves the current cell to the clicked one, so the menu's
                // commands act on that row. Their enabled state is refreshed by UpdateCommands on
                // aboutToShow.
                if (index.isValid() && index != StringGrid1->currentIndex())
                    StringGrid1->setCurrentIndex(index);
                PopupMenu1->popup(pos);
            });

    btnBandSave = new QPushButton("OK", this);
    btnBandSave->setObjectName("btnBandSave");
    btnBandSave->setAutoDefault(false);
    connect(btnBandSave, &QPushButton::clicked, this, &TBands::btnBandSaveClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnBandSave);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StringGrid1, 1);
    layout->addLayout(buttons);

    FillGrid();
}

void TBands::FillGrid() {
    // The main window reports a missing or damaged band file; here it only shows less.
    BandTable table = LoadBandTypes(bandFile_.ReadPath()).table;
    ExpressBandTable(table, lengthUnit_, lengthUnit_);
    grid_ = BandGrid(table);
    const QString per = text_ ? text_(kTextPricePer) : QString();
    // The price caption and the converted values both follow lengthUnit_. The constructor fills
    // with the default unit, so a later SetLengthUnit needs another FillGrid for them to match.
    model_->SetPriceUnit(QString::fromStdString(PricePerUnit(per.toStdString(), lengthUnit_)));
    model_->Reload();
    UpdateCommands();
}

void TBands::UpdateCommands() {
    const QModelIndex current = StringGrid1->currentIndex();
    // With no current cell, grid row 0 is the row asked about.
    const int row = current.isValid() ? BandGridModel::GridRow(current) : 0;
    Deleterow1->setEnabled(grid_.DeleteEnabled() && grid_.CanDeleteRow(row));
}

void TBands::CellSelected(const QModelIndex& index) {
    if (!index.isValid()) return;
    grid_.SelectCell(index.column(), BandGridModel::GridRow(index));
    UpdateCommands();
}

void TBands::CellEdited(int column, int gridRow) {
    const BandCellCheck check = grid_.ValidateCell(column, gridRow, lengthUnit_);
    // Turns the grid row back into a model row and redraws the cell from the grid after
    // validation.
    const QModelIndex cell = model_->index(gridRow - 1, column);
    emit model_->dataChanged(cell, cell);
    editRejected_ = check.error != 0;
    if (!editRejected_) return;
    // The editor is closing right now; the message and the way back to the cell wait until
    // it has gone.
    const QPersistentModelIndex back(cell);
    const int error = check.error;
    QTimer::singleShot(0, this, [this, back, error] {
        Show(MessageKind::Error, error, std::nullopt);
        // If the model was reset or the row was removed before the timer fires, back is invalid
        // and no cell is reselected.
        if (back.isValid()) StringGrid1->setCurrentIndex(back);
        StringGrid1->setFocus(Qt::OtherFocusReason);
    });
}

void TBands::Newbandtype1Click() {
    // A nonzero result from AddRow is a message number and is shown as an error.
    if (const int error = grid_.AddRow(); error != 0) {
        Show(MessageKind::Error, error, std::nullopt);
        return;
    }
    model_->Reload();
    StringGrid1->setFocus(Qt::OtherFocusReason);
    // Selects column 0 of the model's last row, where the new row is expected.
    StringGrid1->setCurrentIndex(model_->index(model_->rowCount() - 1, 0));
}

void TBands::Deleterow1Click() {
    const QModelIndex current = StringGrid1->currentIndex();
    if (!current.isValid()) return;
    const int row = BandGridModel::GridRow(current);
    if (!grid_.CanDeleteRow(row)) return;
    // The confirmation appears at the mouse position.
    if (Show(MessageKind::Confirmation, kTextDeleteBandType, QCursor::pos(),
             MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    grid_.DeleteRow(row);
    model_->Reload();
    const int rows = model_->rowCount();
    // Selects the row that took the deleted row's place, clamped to the last row. Deleting grid
    // row 4 of 5 leaves model rows 0 to 2 and selects model row 2 (grid row 3). Deleting grid row
    // 4 of 8 selects model row 3, which now holds the old grid row 5.
    StringGrid1->setCurrentIndex(model_->index(std::min(row - 1, rows - 1), current.column()));
    UpdateCommands();
}

void TBands::btnBandSaveClick() {
    editRejected_ = false;
    // A value still in the open editor is committed and validated first, so a bad value blocks the
    // save.
    StringGrid1->CommitEditor();
    if (editRejected_) return;
    if (const int error = SaveBandTypes(bandFile_.WritePath(), grid_.ToTable()); error != 0) {
        // The old file is still there; the user's rows stay in the grid for another try.
        Show(MessageKind::Error, error, std::nullopt);
        return;
    }
    // The grid is refilled from the file before onSaved runs and the dialog closes.
    FillGrid();
    if (onSaved) onSaved();
    accept();
}

MessageAnswer TBands::Show(MessageKind kind, int number, std::optional<QPoint> position,
                           MessageButtons buttons) {
    return ShowLanguageMessage(text_, kind, number, position, buttons, this);
}

}  // namespace trimora

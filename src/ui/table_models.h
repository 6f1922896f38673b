// Item models that show the project's two tables. They read and write the project's text
// grids directly; the views hold no copy of the data.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <cstdint>

#include "core/table_rows.h"

namespace trimora {

// A grid model whose column captions are set by the language loader (setHeaderData) and whose
// row captions are the 1-based grid rows.
class CaptionedGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    CaptionedGridModel(int columns, QObject* parent);

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role) override;

private:
    QStringList headers_;
};

// Model rows are the grid's rows 1.. (row 0 of the grid is the view's header). The model
// shows the filled rows and one empty row below them, so the user can see where the table
// ends and selecting below the filled rows is answered with a message instead of nothing.
class TextGridModel : public CaptionedGridModel {
    Q_OBJECT
public:
    // `filledRows` is the project's counter of the table (SheetRowCount or PartRowCount).
    TextGridModel(TableGrid& grid, const int32_t& filledRows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static int GridRow(const QModelIndex& index) { return index.row() + 1; }
    int FilledRows() const { return filledRows_; }
    bool IsFilledRow(const QModelIndex& index) const;
    // Text of a grid cell (column, 1-based row).
    QString CellText(int column, int gridRow) const;

    // Columns whose cells are edited as plain text; the others are changed by commands.
    void SetTextColumns(int first, int last);
    // One more such column beyond that range.
    void AddTextColumn(int column) { extraTextColumns_.append(column); }
    // What an empty cell of a filled row in `column` stands for, shown greyed (the text edited
    // stays empty), and the tool tip of the column's cells.
    void SetPlaceholder(int column, const QString& text, const QString& toolTip);
    // Grid rows above this one are fixed (not edited in place).
    void SetFirstEditableRow(int gridRow) { firstEditableRow_ = gridRow; }
    // Whether an empty row is shown below the filled rows.
    void SetShowEmptyRow(bool show);
    // The column drawn as the grain picture (part table), -1 for none.
    void SetGrainColumn(int column) { grainColumn_ = column; }
    int GrainColumn() const { return grainColumn_; }
    // The column drawn as a check box ("1" checked), -1 for none; a click asks the owner to
    // switch it (checkToggled).
    void SetCheckColumn(int column) { checkColumn_ = column; }

    // Call after the core changed the grid: adjusts the shown rows and repaints all cells.
    void Reload();

signals:
    // An in-place edit changed the text of a cell; the owner validates it.
    void cellEdited(int column, int gridRow);
    // The check box of a filled row was clicked; the owner switches the cell.
    void checkToggled(int gridRow);

private:
    int WantedRows() const;

    TableGrid& grid_;
    const int32_t& filledRows_;
    int shownRows_ = 1;
    int firstTextColumn_ = 1;
    int lastTextColumn_ = 0;
    int grainColumn_ = -1;
    int checkColumn_ = -1;
    int firstEditableRow_ = 1;
    bool showEmptyRow_ = true;
    QList<int> extraTextColumns_;
    int placeholderColumn_ = -1;
    QString placeholder_;
    QString placeholderTip_;
};

}  // namespace trimora

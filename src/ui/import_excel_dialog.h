// The spreadsheet import dialog: two halves, the upper one filling the sheet table and the
// lower one the part table. Each half links a workbook file and one of its worksheets, shows
// that worksheet in a grid where the user selects up to five columns (the fifth, optional,
// the material), previews them and imports them. The links and ranges are remembered in the
// settings store and re-read when the dialog opens. The reading, checking and filling are in
// files/spreadsheet_import.h.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>

#include "config/band_table.h"
#include "config/key_value_store.h"
#include "config/settings.h"
#include "core/project.h"
#include "files/spreadsheet_import.h"
#include "ui/form_messages.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;

namespace trimora {

// A worksheet as a table: column headers are the column letters, row headers the row numbers.
class WorksheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetWorksheet(const Worksheet* sheet);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const Worksheet* sheet_ = nullptr;
    int rows_ = 0;
    int columns_ = 0;
};

// What the dialog works on; the main window owns all of it.
struct ImportExcelHost {
    Project* project = nullptr;
    Settings* settings = nullptr;  // XlConvComma, XlAppend, XlAutoPref and the fourteen links
    const BandTable* bands = nullptr;
    KeyValueStore* store = nullptr;  // the dialog's own handle on the settings store
    // The language files there give the header texts a first row may hold.
    std::filesystem::path programFolder;
    TextSource text;
    // The table's rows changed: the main window refreshes it and hides stale results.
    std::function<void(InputTable)> tablesChanged;
    // Chooses the workbook file; empty when cancelled. A file dialog unless replaced.
    std::function<QString()> chooseWorkbook;
    // Where that file dialog starts.
    std::function<QString()> startFolder;
};

class TImportExcel : public QDialog {
    Q_OBJECT
public:
    explicit TImportExcel(ImportExcelHost host, QWidget* parent = nullptr);

    // Opening and closing (also run by showing the dialog and by done()).
    void FormShow();
    void FormClose();

    void LinkBtn1Click() { LinkClick(sheets_); }
    void LinkBtn2Click() { LinkClick(parts_); }
    void PreviewBtn1Click() { PreviewClick(sheets_); }
    void PreviewBtn2Click() { PreviewClick(parts_); }
    void ImportBtn1Click() { ImportClick(sheets_); }
    void ImportBtn2Click() { ImportClick(parts_); }

    // Replaces the file chooser of the link buttons (tests script it).
    void SetWorkbookChooser(std::function<QString()> chooser) {
        host_.chooseWorkbook = std::move(chooser);
    }

    // The worksheet grid of a half (the user's selection there is what Preview reads).
    QTableView* WorksheetGrid(InputTable table) const;
    const ImportPreview& Preview(InputTable table) const;
    // What the last import of a half added, as the dialog says it.
    QString AddedText(InputTable table) const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Half {
        InputTable table;
        ImportLink link;
        Workbook workbook;
        ImportPreview preview;
        WorksheetModel* model = nullptr;
        QLabel* title = nullptr;
        QLabel* workbookCaption = nullptr;
        QLabel* worksheetCaption = nullptr;
        QLabel* WorkB = nullptr;
        QLabel* WorkS = nullptr;
        QComboBox* sheetList = nullptr;
        QTableView* sheetGrid = nullptr;
        std::array<QLabel*, kImportColumns> columnLabels{};
        QTableWidget* previewGrid = nullptr;
        QPushButton* LinkBtn = nullptr;
        QPushButton* PreviewBtn = nullptr;
        QPushButton* ImportBtn = nullptr;
        QLabel* added = nullptr;  // what the last import added
    };

    void BuildHalf(Half& half, QWidget* panel, int index);
    void LinkClick(Half& half);
    void PreviewClick(Half& half);
    void ImportClick(Half& half);
    void Reopen(Half& half);
    void ShowWorksheet(Half& half, const std::string& name);
    void ShowWorkbookName(Half& half, int width);
    void ShowPreview(Half& half);
    void PreviewColumnMoved(Half& half);
    void Remember(const Half& half);
    MessageAnswer Show(MessageKind kind, int number, const std::string& detail = {},
                       MessageButtons buttons = MessageButtons::Ok);

    // The header texts of every language, read once.
    const ImportHeaderWords& HeaderWords(InputTable table);

    ImportExcelHost host_;
    std::optional<ImportHeaderWords> sheetWords_;
    std::optional<ImportHeaderWords> partWords_;
    Half sheets_{InputTable::Sheets, {}, {}, {}};
    Half parts_{InputTable::Parts, {}, {}, {}};
    bool closed_ = true;

    QPushButton* BitBtn8 = nullptr;
};

// The workbook filter of the file dialog.
inline constexpr char kWorkbookOpenFilter[] =
    "Spreadsheets (*.xlsx *.ods *.csv *.XLSX *.ODS *.CSV);;All files (*)";

}  // namespace trimora

// The input page of the main window: quick entry of sheets and parts, the two tables, the
// run buttons and the statistics panel.
#pragma once

#include <QWidget>

#include "ui/form_messages.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QToolButton;

namespace trimora {

class ProjectSession;

struct BandTable;
struct PartEntry;
struct Notice;
struct StatisticsPanel;
struct StockActions;
struct Project;
struct TableOutcome;
class StringGridView;
class TextGridModel;
enum class InputTable;
enum class Control;

class InputPage : public QWidget {
    Q_OBJECT
public:
    // The page edits the session's tables; the session's band table (the main window's) is
    // read whenever a band is written into a part.
    InputPage(ProjectSession& session, TextSource text, QWidget* parent = nullptr);

    // Settings the page works with; the main window passes them on whenever they change.
    // The captions of the length fields name the unit the tables are in.
    void SetLengthUnit(int unit);
    void SetBanding(bool on);
    bool Banding() const { return banding_; }
    // Refills the band lists from the band table.
    void RefreshBandLists();

    void SetDefaultSheetSize(const QString& length, const QString& width);
    // The sheet price setting (per unit of the area style) that an empty board price stands
    // for: shown in the empty price cells and the price field.
    void SetSheetPrice(float price, int areaStyle);

    // Sets the composed captions (table titles with totals) and the table headers from the
    // language texts; called after the language is applied.
    void ApplyTexts();
    // Re-reads the tables from the project (after the core replaced or emptied them).
    void RefreshTables();
    // Empties the statistics values.
    void ClearStatistics();
    // Shows the values of the last run and the captions that carry its units.
    void ShowStatistics(const StatisticsPanel& panel);
    // Selects a cell of a table (grid row from 1), e.g. the one that stopped a run.
    void FocusCell(InputTable table, int column, int row);
    // The first press of the grain toggle after this sets every grain flag to "1".
    void ResetGrainToggle();
    // Good offcuts to stock and subtracting used sheets act once per result: the buttons
    // show what the session still offers.
    void ShowStock(const StockActions& stock);
    void HideBandPicker();

    void PanMainPartResize();

signals:
    // Any change of the input; the result shown on the preview page is stale now.
    void inputChanged();
    // Button4: the automatic run; Button1: the manual run; BestButton: the best-yield run.
    void automaticRunRequested();
    void manualRunRequested();
    void bestRunRequested();
    // BitBtn15: good offcuts to stock; TableMinus: used sheets off the sheet table.
    void goodOffcutsRequested();
    void usedSheetsRequested();
    // BitBtn1, BitBtn2: the sheet list and the part list on paper.
    void sheetListPrintRequested();
    void partListPrintRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildSheetPanel(QWidget* panel);
    void BuildPartPanel(QWidget* panel);
    void BuildBottomPanel(QWidget* panel);
    void SetDefaultCaptions();
    void SetTabOrder();
    void LayoutSheetColumns();
    // The material columns shown once the project uses materials (or board prices), and the
    // part entry's list of the sheet table's materials; after every change of the tables.
    void UpdateMaterials();
    void ShowSheetPrice();

    // Key handling of the quick-entry fields; true when the key was used.
    bool EntryKeyPress(QLineEdit* edit, QKeyEvent* event);
    void LengthFieldExit(QLineEdit* edit);
    void AppendSheet();
    void AppendPart();
    // The part entry as the fields hold it.
    PartEntry EnteredPart() const;

    bool CanSelectCell(StringGridView* grid, const QModelIndex& index, bool byMouse);
    void CellSelected(StringGridView* grid, const QModelIndex& index);
    void CellEdited(StringGridView* grid, int column, int gridRow);
    void ToggleGrain(int gridRow);
    void ShowBandPicker(const QModelIndex& index);
    void BandPicked(int entry);

    // Carries out what a table operation asks for: its message, the new field texts, the
    // focus and hiding the preview page. deferFocus when the focus is moving right now.
    void CarryOut(const TableOutcome& outcome, bool deferFocus = false);
    MessageAnswer ShowNotice(const Notice& notice);
    // The page's control that an outcome names.
    QWidget* Widget(Control control) const;
    void GridRightClick(StringGridView* grid, const QModelIndex& index, const QPoint& globalPos);
    void GridEmptyClick(StringGridView* grid);

public:
    // Handlers with the controls' names.
    void Deleterow1Click();  // part table
    void Deleterow2Click();  // sheet table
    void BitBtn3Click();     // clear the sheet table
    void BitBtn4Click();     // clear the part table
    void BitBtn16Click();    // grain flags of all parts

private:
    void DeleteRow(StringGridView* grid);
    void UpdateTitles();
    void ShowLengthUnit();
    void UpdateGrainButton(bool setsOne);
    void Changed();
    TextGridModel* ModelOf(StringGridView* grid) const;

    Project& project_;  // the session's
    const BandTable& bands_;
    TextSource text_;
    int lengthUnit_ = 1;
    bool banding_ = false;
    int lastEditError_ = 0;
    bool pickerPending_ = false;
    bool pickerOpensList_ = false;

    TextGridModel* sheetModel_ = nullptr;
    TextGridModel* partModel_ = nullptr;

    QWidget* panMainSheet = nullptr;
    QWidget* panMainPart = nullptr;
    QWidget* partEntry_ = nullptr;
    QLabel* Label15 = nullptr;  // the sheet table's title with its total
    QLabel* Label21 = nullptr;  // the part table's title with its total
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label48 = nullptr;
    QLabel* Label52 = nullptr;
    QLabel* Label53 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label42 = nullptr;
    QLabel* Image13 = nullptr;
    // Quick entry: sheet description, length, width, quantity (Edit1..Edit4); part initials,
    // length, banded length edges, width, banded width edges, quantity (Edit5, Edit6, Edit16,
    // Edit7, Edit17, Edit8); the band type of new parts (ComboBox2).
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLineEdit* Edit16 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QLineEdit* Edit17 = nullptr;
    QLineEdit* Edit8 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    // The board's material and price in the sheet entry, the material of new parts.
    QLabel* LabelSheetMaterial = nullptr;
    QLabel* LabelSheetPrice = nullptr;
    QLabel* LabelPartMaterial = nullptr;
    QLineEdit* SheetMaterial = nullptr;
    QLineEdit* SheetPrice = nullptr;
    QComboBox* PartMaterial = nullptr;
    QComboBox* ComboBox1 = nullptr;         // band type picker inside a part table cell
    StringGridView* StringGrid1 = nullptr;  // the sheet table
    StringGridView* StringGrid2 = nullptr;  // the part table
    QToolButton* BitBtn1 = nullptr;         // print the sheet list
    QToolButton* BitBtn2 = nullptr;         // print the part list
    QToolButton* BitBtn3 = nullptr;         // clear the sheet table
    QToolButton* BitBtn4 = nullptr;         // clear the part table
    QToolButton* BitBtn16 = nullptr;        // grain flags of all parts
    QMenu* PopupMenu1 = nullptr;            // part table
    QMenu* PopupMenu2 = nullptr;            // sheet table
    QAction* Deleterow1 = nullptr;
    QAction* Deleterow2 = nullptr;
    QPushButton* Button4 = nullptr;  // the automatic run
    QPushButton* Button1 = nullptr;  // the manual run
    QPushButton* BestButton = nullptr;
    QPushButton* BitBtn15 = nullptr;    // good offcuts to stock
    QPushButton* TableMinus = nullptr;  // subtract used sheets
    QList<QLabel*> statCaptions_;
    QList<QLabel*> statValues_;
    bool sheetMaterialColumns_ = false;
    bool partMaterialColumn_ = false;
    float sheetPrice_ = 0;
    int areaStyle_ = 2;
    int bandPickerColumn_ = 0;
    int bandPickerRow_ = 0;
};

}  // namespace trimora

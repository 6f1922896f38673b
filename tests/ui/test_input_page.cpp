// The input page driven the way a user drives it: keys in the quick-entry fields, clicks and
// edits in the tables, the table buttons and pop-up commands.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "config/memory_store.h"
#include "program_folder_copy.h"
#include "ui/main_form.h"
#include "ui_test_support.h"

using trimora::test::EditCell;

using namespace trimora;

namespace {

// Builds the main form from an in-memory store holding the language, the unit setting (JedMere)
// and banding (Kantiranje). It then shows and activates the window, because the keyboard tests
// depend on real focus. The members folder and messages are declared before form, so they are
// destroyed after it.
struct Fixture {
    explicit Fixture(int unit = 1, bool banding = false) {
        auto store = std::make_unique<MemoryStore>();
        store->Put("iLang", std::string("Finished"));
        store->Put("Jezik", std::string("English"));
        store->Put("JedMere", int32_t{unit});
        store->Put("Kantiranje", int32_t{banding ? 1 : 0});
        form = std::make_unique<TMainForm>(QString(), std::move(store));
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    // Looks a child up by object name and stops the whole run with qFatal if it is absent. A
    // renamed widget therefore fails at once instead of through a null pointer.
    template <class T>
    T* Find(const char* name) const {
        T* found = form->findChild<T*>(name);
        if (found == nullptr) qFatal("no %s", name);
        return found;
    }
    QLineEdit* Edit(const char* name) const { return Find<QLineEdit>(name); }
    QTableView* Grid(const char* name) const { return Find<QTableView>(name); }
    QString Text(int n) const { return form->LanguageText(n); }
    Project& project() const { return form->project(); }

    // Types into a field as the user does: focus, replace the text, optionally commit.
    void Type(const char* field, const QString& text, Qt::Key commit = Qt::Key_Return) {
        QLineEdit* edit = Edit(field);
        // selectAll makes the typed keys replace what is there, such as the "1" the quantity field
        // is reset to. Key_unknown types without committing.
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        if (commit != Qt::Key_unknown) QTest::keyClick(edit, commit);
    }
    void AddSheet(const QString& length, const QString& width, const QString& quantity) {
        Type("Edit2", length);
        Type("Edit3", width);
        Type("Edit4", quantity);
    }
    void AddPart(const QString& name, const QString& length, const QString& width,
                 const QString& quantity) {
        Type("Edit5", name);
        Type("Edit6", length);
        Type("Edit7", width);
        // The quantity is left with Tab, not Return; leaving the field is enough to add the part
        // row.
        Type("Edit8", quantity, Qt::Key_Tab);
    }
    // Whether the preview tab is shown. The tests expect any input change to hide it.
    bool PreviewVisible() const {
        auto* pages = Find<QTabWidget>("PageControl1");
        return pages->isTabVisible(pages->indexOf(Find<QWidget>("pag3")));
    }
    // row and column are zero-based model indexes. The project's Cell takes column first and is
    // one-based, so model index (0, 1) is Cell(1, 1). The click lands on the centre of the cell's
    // rectangle in viewport coordinates.
    void ClickCell(const char* grid, int row, int column, Qt::MouseButton button = Qt::LeftButton) {
        QTableView* view = Grid(grid);
        const QRect rect = view->visualRect(view->model()->index(row, column));
        QTest::mouseClick(view->viewport(), button, {}, rect.center());
    }

    test::ProgramFolderCopy folder;
    test::ScriptedMessageService messages;
    std::unique_ptr<TMainForm> form;
};

}  // namespace

class TestInputPage : public QObject {
    Q_OBJECT
private slots:
    void sheetsEnteredByKeyboard() {
        Fixture f;
        f.form->SetPreviewPageVisible(true);
        // After the description, focus moves on to the length field.
        f.Type("Edit1", "Board");
        QCOMPARE(QApplication::focusWidget(), f.Edit("Edit2"));
        f.AddSheet("280", "207.004", "3");
        QVERIFY(f.messages.Shown().isEmpty());
        QCOMPARE(f.project().SheetRowCount, 1);
        QCOMPARE(f.project().sheets.Cell(1, 1), "280");
        QCOMPARE(f.project().sheets.Cell(2, 1), "207");  // canonical in cm
        QCOMPARE(f.project().sheets.Cell(3, 1), "3");
        QCOMPARE(f.project().sheets.Cell(4, 1), "Board");
        // After a row is added, the quantity field is reset to 1 and focus returns to the length
        // for the next sheet. The preview is hidden because the input changed.
        QCOMPARE(f.Edit("Edit4")->text(), "1");
        QCOMPARE(QApplication::focusWidget(), f.Edit("Edit2"));
        QVERIFY(!f.PreviewVisible());

        f.AddSheet("100", "50", "2");
        // The label shows text 130 with the total quantity over all rows: 3 + 2 = 5.
        QCOMPARE(f.Find<QLabel>("Label15")->text(), f.Text(130) + " (5)");
        // The filled rows and one empty row below them.
        QCOMPARE(f.Grid("StringGrid1")->model()->rowCount(), 3);
        QCOMPARE(f.Grid("StringGrid1")->model()->index(1, 1).data().toString(), "100");
    }

    // A fraction and letters are refused with text 207; zero is refused with text 2.
    void quickEntryRefusals_data() {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<int>("message");
        QTest::newRow("fraction") << "1.5" << 207;
        QTest::newRow("zero") << "0" << 2;
        QTest::newRow("letters") << "x" << 207;
    }
    void quickEntryRefusals() {
        QFETCH(QString, quantity);
        QFETCH(int, message);
        Fixture f;
        f.AddSheet("280", "207", quantity);
        // Exactly one message, an error, and no row added; the total stays at 0.
        QCOMPARE(f.messages.ShownNumbers(), QList<int>{message});
        QCOMPARE(f.messages.Shown().first().kind, MessageKind::Error);
        QCOMPARE(f.project().SheetRowCount, 0);
        QCOMPARE(f.Find<QLabel>("Label15")->text(), f.Text(130) + " (0)");
    }

    void partsEnteredByKeyboard() {
        Fixture f;
        f.form->SetPreviewPageVisible(true);
        f.AddPart("A", "60", "40", "4");
        f.AddPart("B", "30", "20", "2");
        QVERIFY(f.messages.Shown().isEmpty());
        QCOMPARE(f.project().PartRowCount, 2);
        QCOMPARE(f.project().parts.Cell(4, 1), "A");
        // The grain flag starts at "0" on a new part.
        QCOMPARE(f.project().parts.Cell(5, 1), "0");
        // Banding off: every edge is band entry 0.
        const std::string none = f.form->Bands().EntryOrNone(0).name;
        for (int c = 6; c <= 9; ++c) QCOMPARE(f.project().parts.Cell(c, 2), none);
        // The total is 4 + 2 = 6. Focus goes back to the length, not to the name.
        QCOMPARE(f.Find<QLabel>("Label21")->text(), f.Text(131) + " (6)");
        QCOMPARE(f.Edit("Edit8")->text(), "1");
        QCOMPARE(QApplication::focusWidget(), f.Edit("Edit6"));
        QVERIFY(!f.PreviewVisible());
    }

    void invalidLengthFieldIsClearedAndKeepsFocus() {
        Fixture f(5);
        // The text is refused with message 277 and the field is emptied. Focus is restored
        // afterwards, so it is polled with QTRY.
        f.Type("Edit6", "5 6 7");
        QCOMPARE(f.messages.ShownNumbers(), QList<int>{277});
        QCOMPARE(f.Edit("Edit6")->text(), QString());
        QTRY_COMPARE(QApplication::focusWidget(), f.Edit("Edit6"));
    }

    // "0.00" checks that zero is found by value, not only by the text "0".
    void sizesOfZeroOrLessAreRefusedWhenTheFieldIsLeft_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("negative part length") << "Edit6"
                                              << "-60";
        QTest::newRow("zero part width") << "Edit7"
                                         << "0";
        QTest::newRow("zero sheet length") << "Edit2"
                                           << "0.00";
    }
    void sizesOfZeroOrLessAreRefusedWhenTheFieldIsLeft() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        Fixture f;
        // The field name is passed as const char*; the typed text goes through QString's implicit
        // conversion.
        f.Type(field.toLatin1().constData(), typed.toLatin1().constData());
        QCOMPARE(f.messages.ShownNumbers(), QList<int>{33});
        // The message shown is the form's own language text 33.
        QCOMPARE(f.messages.Shown().first().text, f.Text(33));
        QCOMPARE(f.Edit(field.toLatin1().constData())->text(), QString());
        QTRY_COMPARE(QApplication::focusWidget(), f.Edit(field.toLatin1().constData()));
    }

    void rejectedCellEditGetsItsTextBack() {
        Fixture f(5);
        f.AddSheet("96", "48", "1");
        const std::string before = f.project().sheets.Cell(1, 1);
        QTableView* grid = f.Grid("StringGrid1");
        const QModelIndex cell = grid->model()->index(0, 1);
        // The click makes the cell current before edit() opens the editor, so the current index
        // can be compared after the refusal.
        f.ClickCell("StringGrid1", 0, 1);
        QCOMPARE(grid->currentIndex(), cell);
        grid->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor != nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, "5 6 7");
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor commits after the key has been handled, so the message is polled.
        QTRY_COMPARE(f.messages.ShownNumbers(), QList<int>{277});
        // Both the project and the model cell keep the earlier text, and the cell stays current.
        QCOMPARE(f.project().sheets.Cell(1, 1), before);
        QCOMPARE(cell.data().toString().toStdString(), before);
        QCOMPARE(grid->currentIndex(), cell);

        // An accepted edit is stored canonically and a quantity edit renews the total.
        grid->edit(grid->model()->index(0, 3));
        editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor != nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, "7");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(f.project().sheets.Cell(3, 1), "7");
        // The quantity went from 1 to 7, and the total follows.
        QCOMPARE(f.Find<QLabel>("Label15")->text(), f.Text(130) + " (7)");
    }

    void selectingBelowTheFilledRowsIsRefused() {
        Fixture f;
        f.AddSheet("280", "207", "1");
        f.AddSheet("100", "50", "1");
        QTableView* grid = f.Grid("StringGrid1");
        f.ClickCell("StringGrid1", 1, 2);
        const QModelIndex selected = grid->currentIndex();
        // A click under the filled rows is a click beside the table: nothing said.
        f.ClickCell("StringGrid1", 2, 2);  // grid row 3, below the two filled rows
        QVERIFY(f.messages.Shown().isEmpty());
        QCOMPARE(grid->currentIndex(), selected);
        // The arrow key into the empty row is refused with text 13.
        grid->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(f.messages.ShownNumbers(), QList<int>{13});
        QCOMPARE(grid->currentIndex(), selected);
    }

    void bandTypeIsAskedForWhenAnEdgeIsMarked() {
        Fixture f(1, true);
        const BandTable& bands = f.form->Bands();
        auto* band = f.Find<QComboBox>("ComboBox2");
        QCOMPARE(band->currentIndex(), 0);  // "-"
        f.Type("Edit5", "A");
        f.Type("Edit6", "60");
        // Edit16 and Edit17 take the marked edges along the length and along the width.
        f.Type("Edit16", "1");
        f.Type("Edit7", "40");
        f.Type("Edit17", "0");
        // An edge is marked and no band chosen: the Enter walk takes the band type before QTY.
        QCOMPARE(QApplication::focusWidget(), band);
        QTest::keyClick(band, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.Edit("Edit8"));
        // Still "-": the row is not added silently; No goes back to the band list.
        f.messages.Answer(MessageAnswer::No);
        f.Type("Edit8", "2");
        QCOMPARE(f.messages.ShownNumbers(), QList<int>{535});
        QCOMPARE(f.messages.Shown().first().buttons, MessageButtons::YesNo);
        QCOMPARE(f.project().PartRowCount, 0);
        QVERIFY(band->view()->isVisible());
        band->hidePopup();
        QCOMPARE(QApplication::focusWidget(), band);
        // With a band type the row goes in with its band, unasked.
        band->setCurrentIndex(1);
        QTest::keyClick(band, Qt::Key_Return);
        f.Type("Edit8", "2");
        QCOMPARE(f.messages.Shown().size(), 1);
        QCOMPARE(f.project().PartRowCount, 1);
        QCOMPARE(f.project().parts.Cell(6, 1), bands.records[1].name);

        // Yes adds the part without banding, as it was typed.
        band->setCurrentIndex(0);
        f.Type("Edit5", "B");
        f.Type("Edit6", "30");
        f.Type("Edit16", "2");
        f.Type("Edit7", "20");
        f.Type("Edit17", "0");
        f.messages.Answer(MessageAnswer::Yes);
        f.Type("Edit8", "1");
        QCOMPARE(f.messages.ShownNumbers(), (QList<int>{535, 535}));
        QCOMPARE(f.project().PartRowCount, 2);
        // Every scripted answer was used by a question.
        QCOMPARE(f.messages.UnansweredQuestions(), 0);

        // Nothing marked: no band needed, no question, QTY follows BW.
        f.Type("Edit5", "C");
        f.Type("Edit6", "30");
        f.Type("Edit16", "0");
        f.Type("Edit7", "20");
        f.Type("Edit17", "0");
        QCOMPARE(QApplication::focusWidget(), f.Edit("Edit8"));
        f.Type("Edit8", "1");
        QCOMPARE(f.project().PartRowCount, 3);
        QCOMPARE(f.messages.Shown().size(), 2);
    }

    // Deleterow2 acts on the current row, set here to model row 0. No keeps both rows. Yes removes
    // the first row, so the "100" row moves up to row 1 and the total drops from 5 to 2. The last
    // Yes empties the table down to its single empty row.
    void rowDeletionAsksFirst() {
        Fixture f;
        f.AddSheet("280", "207", "3");
        f.AddSheet("100", "50", "2");
        f.ClickCell("StringGrid1", 0, 1);
        auto* deleteRow = f.Find<QAction>("Deleterow2");

        f.messages.Answer(MessageAnswer::No);
        deleteRow->trigger();
        QCOMPARE(f.project().SheetRowCount, 2);

        f.messages.Answer(MessageAnswer::Yes);
        deleteRow->trigger();
        QCOMPARE(f.messages.ShownNumbers(), (QList<int>{14, 14}));
        QCOMPARE(f.project().SheetRowCount, 1);
        QCOMPARE(f.project().sheets.Cell(1, 1), "100");
        QCOMPARE(f.Find<QLabel>("Label15")->text(), f.Text(130) + " (2)");

        f.messages.Answer(MessageAnswer::Yes);
        deleteRow->trigger();
        QCOMPARE(f.project().SheetRowCount, 0);
        QCOMPARE(f.Find<QLabel>("Label15")->text(), f.Text(130) + " (0)");
        QCOMPARE(f.Grid("StringGrid1")->model()->rowCount(), 1);
        QCOMPARE(f.messages.UnansweredQuestions(), 0);
    }

    // BitBtn4 clears the parts after question 290 and BitBtn3 clears the sheets after question
    // 289. No leaves the part row in place.
    void clearingTablesAsksFirst() {
        Fixture f;
        f.AddSheet("280", "207", "3");
        f.AddPart("A", "60", "40", "4");
        f.messages.Answer(MessageAnswer::No);
        f.Find<QToolButton>("BitBtn4")->click();
        QCOMPARE(f.project().PartRowCount, 1);
        f.messages.Answer(MessageAnswer::Yes);
        f.Find<QToolButton>("BitBtn3")->click();
        QCOMPARE(f.messages.ShownNumbers(), (QList<int>{290, 289}));
        QCOMPARE(f.project().SheetRowCount, 0);
        QCOMPARE(f.Find<QLabel>("Label15")->text(), f.Text(130) + " (0)");
    }

    // A click on model column 5 switches the part's grain flag between "0" and "1" without making
    // that cell current. BitBtn16 acts on all rows: with both flags at 0 the first click sets both
    // to 1, and the second click clears them.
    void grainFlags() {
        Fixture f;
        f.AddPart("A", "60", "40", "1");
        f.AddPart("B", "30", "20", "1");
        QTableView* grid = f.Grid("StringGrid2");
        f.ClickCell("StringGrid2", 0, 1);
        f.ClickCell("StringGrid2", 0, 5);
        QCOMPARE(f.project().parts.Cell(5, 1), "1");
        QCOMPARE(grid->currentIndex().column(), 1);  // the grain cell is not selected
        f.ClickCell("StringGrid2", 0, 5);
        QCOMPARE(f.project().parts.Cell(5, 1), "0");

        auto* toggle = f.Find<QToolButton>("BitBtn16");
        toggle->click();
        QCOMPARE(f.project().parts.Cell(5, 1), "1");
        QCOMPARE(f.project().parts.Cell(5, 2), "1");
        toggle->click();
        QCOMPARE(f.project().parts.Cell(5, 2), "0");
        QVERIFY(f.messages.Shown().isEmpty());
    }

    void offcutRowsAreSwitchedInTheSheetTable() {
        Fixture f;
        f.AddSheet("280", "207", "2");
        f.AddSheet("120", "60", "1");
        f.form->SetPreviewPageVisible(true);
        QAbstractItemModel* model = f.Grid("StringGrid1")->model();
        // The switch column's caption is text 663.
        QCOMPARE(model->headerData(kSheetNoTrimColumn, Qt::Horizontal).toString(), f.Text(663));
        const QModelIndex second = model->index(1, kSheetNoTrimColumn);
        QCOMPARE(second.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(second.flags() & Qt::ItemIsUserCheckable);
        // The empty row below the filled ones has no switch.
        QVERIFY(!(model->index(2, kSheetNoTrimColumn).flags() & Qt::ItemIsUserCheckable));

        QVERIFY(model->setData(second, Qt::Checked, Qt::CheckStateRole));
        // Model row 1 is project row 2: only that sheet is switched, and the first sheet is left
        // as it was.
        QVERIFY(SheetRowNoTrim(f.project(), 2));
        QVERIFY(!SheetRowNoTrim(f.project(), 1));
        QCOMPARE(second.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // Switching a row counts as an input change and hides the preview.
        QVERIFY(!f.PreviewVisible());  // the input changed
        QVERIFY(model->setData(second, Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(!SheetRowNoTrim(f.project(), 2));
        QVERIFY(f.messages.Shown().isEmpty());
    }

    void bandingEntryAndPicker() {
        Fixture f(1, true);
        const BandTable& bands = f.form->Bands();
        QVERIFY(bands.Count() >= 3);
        QVERIFY(f.Edit("Edit16")->isVisible());

        // Three is refused with a plain message 18 and the field is emptied. This was typed before
        // a name or length, so the entry walk had not started.
        f.Type("Edit16", "3");
        QCOMPARE(f.messages.ShownNumbers(), QList<int>{18});
        QCOMPARE(f.messages.Shown().first().kind, MessageKind::Plain);
        QCOMPARE(f.Edit("Edit16")->text(), QString());

        f.Find<QComboBox>("ComboBox2")->setCurrentIndex(1);
        f.Type("Edit5", "A");
        f.Type("Edit6", "60");
        f.Type("Edit16", "2");
        QCOMPARE(QApplication::focusWidget(), f.Edit("Edit7"));
        f.Type("Edit7", "40");
        f.Type("Edit17", "1");
        f.Type("Edit8", "1");
        // Two marked length edges and one width edge make three banded edges. Columns 6, 7 and 8
        // get the chosen band, and the fourth edge column, 9, stays at entry 0. Column 10 holds
        // the thickness for edge column 6.
        QCOMPARE(f.project().PartRowCount, 1);
        const BandRecord& chosen = bands.records[1];
        QCOMPARE(f.project().parts.Cell(6, 1), chosen.name);
        QCOMPARE(f.project().parts.Cell(7, 1), chosen.name);
        QCOMPARE(f.project().parts.Cell(8, 1), chosen.name);
        QCOMPARE(f.project().parts.Cell(9, 1), bands.records[0].name);
        QCOMPARE(f.project().parts.Cell(10, 1), chosen.thickness);

        // A click on an edge cell puts the band picker over that cell and opens its list.
        f.ClickCell("StringGrid2", 0, 9);
        auto* picker = f.Find<QComboBox>("ComboBox1");
        QVERIFY(picker->isVisible());
        // The first click opens the list.
        QTRY_VERIFY(picker->view()->isVisible());
        QVERIFY(picker->isVisible());
        picker->hidePopup();
        QCOMPARE(picker->geometry(),
                 f.Grid("StringGrid2")->visualRect(f.Grid("StringGrid2")->model()->index(0, 9)));
        // The signal is emitted directly to choose entry 2 without going through the list. Each
        // edge column c keeps its thickness in c + 4 and its mark in c + 8, so for column 9 they
        // are 13 and 17.
        emit picker->activated(2);
        QCOMPARE(f.project().parts.Cell(9, 1), bands.records[2].name);
        QCOMPARE(f.project().parts.Cell(13, 1), bands.records[2].thickness);
        QCOMPARE(f.project().parts.Cell(17, 1), bands.records[2].mark);
    }

    // QtTest finds a data function by name, so it does not have to stand next to its test.
    void partPanelLayout_data() {
        QTest::addColumn<bool>("banding");
        QTest::newRow("banding off") << false;
        QTest::newRow("banding on") << true;
    }
    void materialsInBothTablesAndTheEntries() {
        Fixture f;
        QTableView* sheets = f.Grid("StringGrid1");
        QTableView* parts = f.Grid("StringGrid2");
        auto* partMaterial = f.Find<QComboBox>("PartMaterial");
        // A project without materials shows its tables as before.
        f.AddSheet("280", "207", "1");
        f.AddPart("A", "60", "40", "1");
        // The material and price columns stay hidden while no sheet has either.
        for (int c : {kSheetMaterialColumn, kSheetPriceColumn}) QVERIFY(sheets->isColumnHidden(c));
        QVERIFY(parts->isColumnHidden(kPartMaterialColumn));
        QCOMPARE(partMaterial->count(), 0);

        // The board first: material, price, then the sheet as always.
        f.Type("SheetMaterial", "Oak 18");
        QCOMPARE(QApplication::focusWidget(), f.Edit("SheetPrice"));
        f.Type("SheetPrice", "45.5");
        QCOMPARE(QApplication::focusWidget(), f.Edit("Edit1"));
        f.AddSheet("280", "207", "2");
        QVERIFY(f.messages.Shown().isEmpty());
        // sheets is indexed from 1 like the rows, so [2] is the sheet just added.
        QCOMPARE(f.project().sheets[2].material, "Oak 18");
        QCOMPARE(f.project().sheets[2].price, "45.5");
        QCOMPARE(f.Edit("SheetMaterial")->text(), "Oak 18");  // kept for the next sheet
        for (int c : {kSheetMaterialColumn, kSheetPriceColumn}) QVERIFY(!sheets->isColumnHidden(c));
        // The material and the price stand beside the description.
        QHeaderView* header = sheets->horizontalHeader();
        // Visual order is checked, not the model column, because the new columns are moved to
        // stand right after the description column (4).
        QCOMPARE(header->visualIndex(kSheetMaterialColumn), header->visualIndex(4) + 1);
        QCOMPARE(sheets->model()->headerData(kSheetMaterialColumn, Qt::Horizontal).toString(),
                 f.Text(906));
        // An empty price shows the sheet price it stands for.
        const QModelIndex noPrice = sheets->model()->index(0, kSheetPriceColumn);
        QCOMPARE(noPrice.data(Qt::EditRole).toString(), QString());
        QVERIFY(!noPrice.data(Qt::DisplayRole).toString().isEmpty());

        // The part entry offers the sheet table's materials and keeps the one chosen.
        QCOMPARE(partMaterial->count(), 1);
        QCOMPARE(partMaterial->itemText(0), "Oak 18");
        partMaterial->setCurrentIndex(0);
        f.AddPart("B", "60", "40", "1");
        f.AddPart("C", "50", "40", "1");
        QCOMPARE(f.project().parts[2].material, "Oak 18");
        QCOMPARE(f.project().parts[3].material, "Oak 18");
        QVERIFY(!parts->isColumnHidden(kPartMaterialColumn));
        QCOMPARE(parts->horizontalHeader()->visualIndex(kPartMaterialColumn),
                 parts->horizontalHeader()->visualIndex(4) + 1);

        // Another material is typed; Enter goes on to the part's name.
        partMaterial->setFocus(Qt::MouseFocusReason);
        partMaterial->lineEdit()->selectAll();
        QTest::keyClicks(partMaterial->lineEdit(), "HDF 3");
        QTest::keyClick(partMaterial->lineEdit(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.Edit("Edit5"));
        f.AddPart("D", "50", "40", "1");
        QCOMPARE(f.project().parts[4].material, "HDF 3");
        QCOMPARE(partMaterial->count(), 1);

        // A new board in the sheet table joins the list at once; the typed text stays.
        EditCell(sheets, 0, kSheetMaterialColumn, "Melamine white 18");
        QTRY_COMPARE(f.project().sheets[1].material, "Melamine white 18");
        QCOMPARE(partMaterial->count(), 2);
        QCOMPARE(partMaterial->itemText(0), "Melamine white 18");
        QCOMPARE(partMaterial->currentText(), "HDF 3");
        // The blanks around the typed material are trimmed before it is stored.
        EditCell(parts, 0, kPartMaterialColumn, "  Melamine white 18 ");
        QTRY_COMPARE(f.project().parts[1].material, "Melamine white 18");
        QVERIFY(f.messages.Shown().isEmpty());

        // Without materials and prices the columns go again.
        f.messages.Answer(MessageAnswer::Yes);
        f.form->findChild<QToolButton*>("BitBtn4")->click();
        f.messages.Answer(MessageAnswer::Yes);
        f.form->findChild<QToolButton*>("BitBtn3")->click();
        QVERIFY(sheets->isColumnHidden(kSheetMaterialColumn));
        QVERIFY(parts->isColumnHidden(kPartMaterialColumn));
        QCOMPARE(partMaterial->count(), 0);
    }

    void priceCellsAndTheEntryRefuseNonsense() {
        Fixture f;
        f.AddSheet("280", "207", "1");
        // The price is typed but not committed. Return in the quantity then tries to add the row;
        // the negative price is refused with 902, no row is added and focus goes to the price
        // field.
        f.Type("SheetPrice", "-3", Qt::Key_unknown);
        f.Type("Edit4", "1");
        QCOMPARE(f.messages.ShownNumbers(), QList<int>{902});
        QCOMPARE(f.project().SheetRowCount, 1);
        QCOMPARE(QApplication::focusWidget(), f.Edit("SheetPrice"));

        // This is written straight into the project, bypassing the entry. The price column becomes
        // visible once the next row is added and the table is refreshed.
        f.project().sheets.At(1).price = "20";
        QTableView* sheets = f.Grid("StringGrid1");
        f.Edit("SheetPrice")->clear();
        f.Type("Edit4", "1");  // a second row, priced by the settings
        QCOMPARE(f.project().SheetRowCount, 2);
        QVERIFY(!sheets->isColumnHidden(kSheetPriceColumn));
        // A decimal comma is refused (902) and the earlier "20" stays; a decimal point is
        // accepted.
        EditCell(sheets, 0, kSheetPriceColumn, "12,5");
        QTRY_COMPARE(f.messages.ShownNumbers(), (QList<int>{902, 902}));
        QCOMPARE(f.project().sheets[1].price, "20");
        EditCell(sheets, 0, kSheetPriceColumn, "12.5");
        QTRY_COMPARE(f.project().sheets[1].price, "12.5");
        QCOMPARE(f.messages.ShownNumbers(), (QList<int>{902, 902}));
    }

    void partPanelLayout() {
        QFETCH(bool, banding);
        Fixture f(1, banding);
        f.form->resize(1100, 700);
        // The short wait lets the resize be handled before the column widths are measured.
        QTest::qWait(20);
        QTableView* grid = f.Grid("StringGrid2");
        QHeaderView* header = grid->horizontalHeader();
        const int g = grid->width() - 28;
        if (!banding) {
            // Without banding, column 1 gets 30% and column 3 gets 10% of g. For g = 1000 that is
            // 300 and 100.
            QCOMPARE(header->sectionSize(1), static_cast<int>(0.3 * g));
            QCOMPARE(header->sectionSize(3), static_cast<int>(0.1 * g));
        } else {
            // The narrow columns are widened to their captions with width taken from the wide
            // ones; the table keeps its width.
            QVERIFY(header->sectionSize(1) <= static_cast<int>(0.18 * g));
            // Column 1 gets at most 0.18g and loses no more than 20 pixels to the widened narrow
            // columns.
            QVERIFY(header->sectionSize(1) >= static_cast<int>(0.18 * g) - 20);
            QVERIFY(header->sectionSize(3) >= static_cast<int>(0.06 * g));
        }
        // The edge columns 6 to 9 are shown only with banding, and columns 10 to 17 (thicknesses
        // and marks) never are.
        for (int c = 6; c <= 9; ++c) QCOMPARE(grid->isColumnHidden(c), !banding);
        for (int c = 10; c <= 17; ++c) QVERIFY(grid->isColumnHidden(c));
        QCOMPARE(f.Edit("Edit17")->isVisible(), banding);
        QCOMPARE(f.Find<QComboBox>("ComboBox2")->isVisible(), banding);
        QLineEdit* edit5 = f.Edit("Edit5");
        const int panel = edit5->parentWidget()->width();
        // b is the width left for the entry row to the right of the name field's left edge.
        const int b = panel - edit5->x() - (banding ? 60 : 30);
        if (!banding) {
            QCOMPARE(edit5->width(), static_cast<int>(0.2 * b));
            QCOMPARE(f.Edit("Edit6")->width(), static_cast<int>(0.3 * b));
        } else {
            // The band box shows its longest name whole; the fields keep their proportions
            // in the rest and the row stays inside the panel.
            auto* band = f.Find<QComboBox>("ComboBox2");
            const QFontMetrics metrics(band->font());
            int widest = 0;
            for (int i = 0; i < band->count(); ++i)
                widest = std::max(widest, metrics.horizontalAdvance(band->itemText(i)));
            QVERIFY(band->width() >= widest + 20);
            QVERIFY(band->width() >= static_cast<int>(0.1 * b));
            QVERIFY(band->geometry().right() <= panel);
            // The length and name fields keep the proportion 25 to 15 within 50. For example, a
            // name field of 60 pixels gives a length field of about 100.
            QVERIFY(qAbs(f.Edit("Edit6")->width() * 15 - edit5->width() * 25) <= 25 * 2);
        }
        // Each label stands over its field.
        QCOMPARE(f.Find<QLabel>("Label11")->x(), f.Edit("Edit6")->x());
    }
};

QTEST_MAIN(TestInputPage)
#include "test_input_page.moc"

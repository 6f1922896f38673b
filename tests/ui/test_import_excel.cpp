// The spreadsheet import dialog: linking a workbook, selecting a block in its worksheet,
// previewing and importing it into the tables, and the remembered links.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "config/memory_store.h"
#include "core/text_numbers.h"
#include "program_folder_copy.h"
#include "ui/import_excel_dialog.h"
#include "ui/language_applier.h"
#include "ui/main_form.h"
#include "ui_test_support.h"

using namespace trimora;

namespace {

// Builds the path of a workbook in the workbooks folder under TRIMORA_TEST_DATA_DIR, which the
// build defines.
QString Fixture(const char* name) {
    return QString::fromStdString(
        (std::filesystem::path(TRIMORA_TEST_DATA_DIR) / "workbooks" / name).string());
}

// A dialog over its own project, settings and store, with a scripted file chooser.
struct Fixtures {
    Project project;
    Settings settings;
    BandTable bands;
    MemoryStore store;
    QString chosen;
    // Each tablesChanged call adds its table here, so a refused or declined import leaves the list
    // unchanged.
    QList<InputTable> changed;
    // Built last in the constructor, after the host points at the members above. Because it is
    // declared after them, it is also destroyed before them.
    std::unique_ptr<TImportExcel> dialog;

    // Ten part rows of quantity 1 make PartQuantityTotal 10 before any import, and later checks
    // show these rows untouched. XlAutoPref 2 makes FormShow only enable the link buttons, so each
    // test links its own workbook.
    Fixtures() {
        // The single band record "none" is what imported rows receive in their band columns, with
        // "0" and "-" in the columns after them.
        bands.records.push_back({"none", "0", "-", "0", "0"});
        for (int32_t row = 1; row <= 10; ++row) {
            project.parts.SetCell(1, row, "100");
            project.parts.SetCell(2, row, "50");
            project.parts.SetCell(3, row, "1");
            project.parts.SetCell(4, row, "P");
            project.parts.SetCell(5, row, "1");
        }
        project.PartRowCount = 10;
        RecomputeQuantityTotals(project);
        settings.XlAutoPref = 2;
        ImportExcelHost host;
        host.project = &project;
        host.settings = &settings;
        host.bands = &bands;
        host.store = &store;
        // Only the parts-added text has placeholders. Every other number becomes "text N: ", and
        // the dialog appends its detail: for example, 236 with cell B4 gives "text 236: B4".
        host.text = [](int n) {
            return n == kTextPartsAdded ? QStringLiteral("rows %1, parts %2")
                                        : QStringLiteral("text %1: ").arg(n);
        };
        // Its language files give the header texts.
        host.programFolder = qgetenv("TRIMORA_HOME").toStdString();
        // These callbacks capture this, so Fixtures must stay where it was built.
        host.tablesChanged = [this](InputTable table) { changed.push_back(table); };
        host.chooseWorkbook = [this] { return chosen; };
        dialog = std::make_unique<TImportExcel>(std::move(host));
    }

    QPushButton* Button(const char* name) { return dialog->findChild<QPushButton*>(name); }

    // Rows and columns are zero-based grid indexes: top 1 and left 0 is worksheet cell A2.
    // ClearAndSelect drops any earlier selection, so each call sets the whole block.
    void Select(InputTable table, int top, int left, int bottom, int right) {
        QTableView* grid = dialog->WorksheetGrid(table);
        const QAbstractItemModel* model = grid->model();
        grid->selectionModel()->select(
            QItemSelection(model->index(top, left), model->index(bottom, right)),
            QItemSelectionModel::ClearAndSelect);
    }
};

}  // namespace

class TestImportExcel : public QObject {
    Q_OBJECT
private slots:
    void linkPreviewAndAppendParts() {
        test::ScriptedMessageService messages;
        Fixtures f;
        f.dialog->FormShow();
        // Before a workbook is linked, only the link button is usable.
        QVERIFY(f.Button("LinkBtn2")->isEnabled());
        QVERIFY(!f.Button("PreviewBtn2")->isEnabled());

        f.chosen = Fixture("cutlist.xlsx");
        f.dialog->LinkBtn2Click();
        QCOMPARE(f.dialog->findChild<QLabel*>("WorkSE")->text(), QString("Parts"));
        QVERIFY(f.Button("PreviewBtn2")->isEnabled());
        QVERIFY(!f.Button("ImportBtn2")->isEnabled());
        // After linking, the label shows the worksheet and the list holds the two worksheets of
        // the workbook.
        QCOMPARE(f.dialog->findChild<QComboBox*>("SheetList2")->count(), 2);

        // Rows 2..4, columns A..D of the worksheet.
        f.Select(InputTable::Parts, 1, 0, 3, 3);
        // Preview column 0 carries no range. Columns 1 to 4 show the worksheet range feeding each
        // field, and at preview time column 2's range, B2:B4, is copied into settings.elemcol2.
        f.dialog->PreviewBtn2Click();
        QVERIFY(messages.Shown().isEmpty());
        auto* preview = f.dialog->findChild<QTableWidget*>("StringGrid2");
        QCOMPARE(preview->rowCount(), 3);
        QCOMPARE(preview->horizontalHeaderItem(1)->text(), QString("A2:A4"));
        QCOMPARE(preview->horizontalHeaderItem(4)->text(), QString("D2:D4"));
        QCOMPARE(preview->item(1, 4)->text(), QString("Top shelf"));
        QCOMPARE(f.settings.elemcol2, std::string("B2:B4"));
        QVERIFY(f.Button("ImportBtn2")->isEnabled());

        // Row 4 has no width: the import is refused, naming the worksheet cell.
        f.dialog->ImportBtn2Click();
        // The refusal names the empty cell and appends nothing, so the ten existing rows remain as
        // they were.
        QCOMPARE(messages.ShownNumbers(), (QList<int>{236}));
        QCOMPARE(messages.Shown().back().text, QString("text 236: B4"));
        QCOMPARE(f.project.PartRowCount, 10);

        messages.Clear();
        // Rows 2..3 only, both of which have widths.
        f.Select(InputTable::Parts, 1, 0, 2, 3);
        f.dialog->PreviewBtn2Click();
        f.dialog->ImportBtn2Click();
        QVERIFY(messages.Shown().isEmpty());
        // The two rows land at 11 and 12, after the existing ten. Column 5 of the imported rows is
        // "0", the band columns take "none" and "-", and row 10 is unchanged.
        QCOMPARE(f.project.PartRowCount, 12);
        QCOMPARE(f.project.parts.Cell(1, 11), std::string("720"));
        QCOMPARE(f.project.parts.Cell(4, 12), std::string("Top shelf"));
        QCOMPARE(f.project.parts.Cell(5, 12), std::string("0"));
        QCOMPARE(f.project.parts.Cell(9, 11), std::string("none"));
        QCOMPARE(f.project.parts.Cell(17, 12), std::string("-"));
        QCOMPARE(f.project.parts.Cell(4, 10), std::string("P"));
        // Only the successful import reported a change; the refused one did not.
        QCOMPARE(f.changed, (QList<InputTable>{InputTable::Parts}));

        // Closing writes the fourteen values.
        f.dialog->done(QDialog::Accepted);
        QCOMPARE(f.store.ReadString("wbelem").value_or(""), Fixture("cutlist.xlsx").toStdString());
        QCOMPARE(f.store.ReadString("wselem").value_or(""), std::string("Parts"));
        QCOMPARE(f.store.ReadString("elemcol4").value_or(""), std::string("D2:D3"));
        QCOMPARE(f.store.ReadString("wbtable").value_or(""), std::string(" "));
    }

    // A fifth column is the material: previewed, imported, remembered, and captioned.
    void fifthColumnIsTheMaterial() {
        test::ScriptedMessageService messages;
        Fixtures f;
        f.dialog->FormShow();
        auto* caption = f.dialog->findChild<QLabel*>("Label16");
        QVERIFY(caption != nullptr);
        QVERIFY(f.dialog->findChild<QLabel*>("Label15") != nullptr);
        f.chosen = Fixture("materials.xlsx");
        f.dialog->LinkBtn2Click();
        // Rows 2..4, columns A..E.
        f.Select(InputTable::Parts, 1, 0, 3, 4);
        f.dialog->PreviewBtn2Click();
        QVERIFY(messages.Shown().isEmpty());
        auto* preview = f.dialog->findChild<QTableWidget*>("StringGrid2");
        QCOMPARE(preview->horizontalHeaderItem(5)->text(), QString("E2:E4"));
        QCOMPARE(preview->item(1, 5)->text(), QString("Oak 18"));
        // With the variable set, each language file is loaded into the dialog before its picture
        // is taken. Never keeps language problems from showing messages, and the empty-message
        // check after the import relies on that.
        if (const QByteArray dir = qgetenv("TRIMORA_SCREENSHOT_DIR"); !dir.isEmpty()) {
            for (const char* language : {"English", "Srpski"}) {
                LanguageTable texts;
                LoadLanguage(f.dialog.get(), kFormImportExcel,
                             qgetenv("TRIMORA_HOME").toStdString(), language, texts,
                             LanguageProblemReport::Never);
                f.dialog->grab().save(QString::fromLocal8Bit(dir) +
                                      QStringLiteral("/import_material_%1.png").arg(language));
            }
        }
        f.dialog->ImportBtn2Click();
        QVERIFY(messages.Shown().isEmpty());
        QCOMPARE(f.project.PartRowCount, 13);
        // parts is indexed by row number: rows 11 to 13 are new. Row 13's empty fifth cell gives
        // an empty material, and row 10 keeps the empty material it had before.
        QCOMPARE(f.project.parts[11].material, std::string("Melamine white 18"));
        QCOMPARE(f.project.parts[12].material, std::string("Oak 18"));
        QCOMPARE(f.project.parts[13].material, std::string(""));
        QCOMPARE(f.project.parts[10].material, std::string(""));

        // Row 5 names a material too long to keep: refused at its cell.
        f.Select(InputTable::Parts, 4, 0, 4, 4);
        f.dialog->PreviewBtn2Click();
        f.dialog->ImportBtn2Click();
        QCOMPARE(messages.ShownNumbers(), (QList<int>{kTextImportMaterialTooLong}));
        QCOMPARE(messages.Shown().back().text,
                 QString("text %1: E5").arg(kTextImportMaterialTooLong));
        QCOMPARE(f.project.PartRowCount, 13);

        f.dialog->done(QDialog::Accepted);
        // The range of the last preview is stored even though its import was refused.
        QCOMPARE(f.store.ReadString("elemcol5").value_or(""), std::string("E5:E5"));
    }

    void threeRowsAppendAfterTen() {
        test::ScriptedMessageService messages;
        Fixtures f;
        f.dialog->FormShow();
        // A CSV file links like a workbook, and its quoted field keeps the comma inside the name.
        f.chosen = Fixture("quoted_comma.csv");
        f.dialog->LinkBtn2Click();
        f.Select(InputTable::Parts, 1, 0, 3, 3);
        f.dialog->PreviewBtn2Click();
        f.dialog->ImportBtn2Click();
        QVERIFY(messages.Shown().isEmpty());
        QCOMPARE(f.project.PartRowCount, 13);
        QCOMPARE(QString::fromStdString(f.project.parts.Cell(4, 11)), QString("Side, left"));
        QCOMPARE(f.project.parts.Cell(2, 13), std::string("300.5"));
        // Each imported row gets "0" in column 5, "none" in columns 6..9, "0" in 10..13 and "-" in
        // 14..17. The ten old rows keep their "1".
        for (int row = 11; row <= 13; ++row) {
            QCOMPARE(f.project.parts.Cell(5, row), std::string("0"));
            for (int column = 6; column <= 9; ++column) {
                QCOMPARE(f.project.parts.Cell(column, row), std::string("none"));
                QCOMPARE(f.project.parts.Cell(column + 4, row), std::string("0"));
                QCOMPARE(f.project.parts.Cell(column + 8, row), std::string("-"));
            }
        }
        for (int row = 1; row <= 10; ++row)
            QCOMPARE(f.project.parts.Cell(5, row), std::string("1"));
        // Ten old parts of one each, plus the quantities of the three imported rows (2, 1 and 4),
        // give 17.
        QCOMPARE(f.project.PartQuantityTotal, 10 + 2 + 1 + 4);
    }

    void sixColumnsAreRefused() {
        test::ScriptedMessageService messages;
        Fixtures f;
        f.dialog->FormShow();
        f.chosen = Fixture("cutlist.xlsx");
        f.dialog->LinkBtn2Click();
        f.Select(InputTable::Parts, 1, 0, 2, 3);
        f.dialog->PreviewBtn2Click();
        // A..F is six columns, one more than the five fields.
        f.Select(InputTable::Parts, 1, 0, 2, 5);
        f.dialog->PreviewBtn2Click();
        QCOMPARE(messages.ShownNumbers(), (QList<int>{kTextTooManyColumns}));
        // The preview stays as it was.
        auto* preview = f.dialog->findChild<QTableWidget*>("StringGrid2");
        QCOMPARE(preview->rowCount(), 2);
        QCOMPARE(preview->horizontalHeaderItem(4)->text(), QString("D2:D3"));

        // Nothing selected at all.
        messages.Clear();
        // With nothing selected, the preview shows message 242 instead.
        f.dialog->WorksheetGrid(InputTable::Parts)->selectionModel()->clearSelection();
        f.dialog->PreviewBtn2Click();
        QCOMPARE(messages.ShownNumbers(), (QList<int>{242}));
    }

    // LinkBtn1 and the handlers ending in 1 work on the sheet table, with StringGrid1 as its
    // preview.
    void decimalCommas() {
        test::ScriptedMessageService messages;
        Fixtures f;
        f.dialog->FormShow();
        f.chosen = Fixture("cutlist.xlsx");
        f.dialog->LinkBtn1Click();
        // Row 7: "12,5", 300, 1, "Door".
        f.Select(InputTable::Sheets, 6, 0, 6, 3);
        f.dialog->PreviewBtn1Click();
        auto* preview = f.dialog->findChild<QTableWidget*>("StringGrid1");
        // Comma conversion is on until the setting is cleared below, so "12,5" becomes "12.5" in
        // both the preview and the table.
        QCOMPARE(preview->item(0, 1)->text(), QString("12.5"));
        f.dialog->ImportBtn1Click();
        QCOMPARE(f.project.SheetRowCount, 1);
        QCOMPARE(f.project.sheets.Cell(1, 1), std::string("12.5"));

        // The dialog holds a pointer to these settings, so the change takes effect at the next
        // preview without reopening.
        f.settings.XlConvComma = false;
        f.dialog->PreviewBtn1Click();
        QCOMPARE(preview->item(0, 1)->text(), QString("12,5"));
        // The unconverted text is not read as a number, so the import is refused at A7 and the
        // single sheet row stays.
        f.dialog->ImportBtn1Click();
        QCOMPARE(messages.ShownNumbers(), (QList<int>{236}));
        QCOMPARE(messages.Shown().back().text, QString("text 236: A7"));
        QCOMPARE(f.project.SheetRowCount, 1);
    }

    void replaceAsksAndNoChangesNothing() {
        test::ScriptedMessageService messages;
        Fixtures f;
        // With XlAppend off, an import replaces the table, and it asks first with message 290.
        f.settings.XlAppend = false;
        f.dialog->FormShow();
        f.chosen = Fixture("cutlist.xlsx");
        f.dialog->LinkBtn2Click();
        f.Select(InputTable::Parts, 1, 0, 2, 3);
        f.dialog->PreviewBtn2Click();
        // The scripted service answers the next question with No.
        messages.Answer(MessageAnswer::No);
        f.dialog->ImportBtn2Click();
        QCOMPARE(messages.ShownNumbers(), (QList<int>{290}));
        QCOMPARE(f.project.PartRowCount, 10);
        QCOMPARE(f.project.parts.Cell(1, 1), std::string("100"));
        QVERIFY(f.changed.isEmpty());

        messages.Answer(MessageAnswer::Yes);
        f.dialog->ImportBtn2Click();
        // Yes replaces the ten rows with the two imported ones, and row 3 is left empty.
        QCOMPARE(f.project.PartRowCount, 2);
        QCOMPARE(f.project.parts.Cell(1, 1), std::string("720"));
        QCOMPARE(f.project.parts.Cell(1, 3), std::string(""));
    }

    void reopenReadsTheRememberedRanges() {
        test::ScriptedMessageService messages;
        Fixtures f;
        // Mode 0 makes FormShow relink the stored workbooks and preview their stored ranges.
        f.settings.XlAutoPref = 0;
        f.store.Put("wbelem", Fixture("cutlist.ods").toStdString());
        f.store.Put("wselem", std::string("Parts"));
        f.store.Put("elemcol1", std::string("A2:A3"));
        f.store.Put("elemcol4", std::string("D2:D3"));
        f.store.Put("wbtable", std::string("/no/such/book.xlsx"));
        f.dialog->FormShow();
        // The missing sheet workbook is reported once, with its path in parentheses, and its link
        // button stays usable.
        QCOMPARE(messages.ShownNumbers(), (QList<int>{234}));
        QCOMPARE(messages.Shown().back().text, QString("text 234: (/no/such/book.xlsx)"));
        QVERIFY(f.Button("LinkBtn1")->isEnabled());
        QVERIFY(!f.Button("ImportBtn1")->isEnabled());

        auto* preview = f.dialog->findChild<QTableWidget*>("StringGrid2");
        QCOMPARE(preview->rowCount(), 2);
        QCOMPARE(preview->item(1, 1)->text(), QString("450"));
        QCOMPARE(preview->item(1, 4)->text(), QString("Shelf  A"));
        // No range was stored for field 2, so that header is empty.
        QCOMPARE(preview->horizontalHeaderItem(2)->text(), QString());
        QVERIFY(f.Button("ImportBtn2")->isEnabled());
        // The remembered preview is ready for import, while its Preview button stays off.
        QVERIFY(!f.Button("PreviewBtn2")->isEnabled());

        // Mode 2 only enables the link buttons and reads nothing.
        messages.Clear();
        // Closing and reopening in mode 2 clears the preview and disables import again.
        f.dialog->done(QDialog::Accepted);
        f.settings.XlAutoPref = 2;
        f.dialog->FormShow();
        QVERIFY(messages.Shown().isEmpty());
        QCOMPARE(preview->rowCount(), 0);
        QVERIFY(f.Button("LinkBtn2")->isEnabled());
        QVERIFY(!f.Button("ImportBtn2")->isEnabled());
    }

    void rememberedRangesWithTheirHeaderRowAreMapped() {
        test::ScriptedMessageService messages;
        Fixtures f;
        f.settings.XlAutoPref = 0;
        f.store.Put("wbelem", Fixture("cutlist.ods").toStdString());
        f.store.Put("wselem", std::string("Parts"));
        // Name and Length, from the header row on.
        f.store.Put("elemcol1", std::string("D1:D3"));
        f.store.Put("elemcol2", std::string("A1:A3"));
        // The header row maps the columns by name: A becomes field 1 and D field 4. The header row
        // itself is dropped, leaving worksheet rows 2 and 3.
        f.dialog->FormShow();
        QVERIFY(messages.Shown().isEmpty());
        auto* preview = f.dialog->findChild<QTableWidget*>("StringGrid2");
        QCOMPARE(preview->rowCount(), 2);
        QCOMPARE(preview->horizontalHeaderItem(1)->text(), QString("A2:A3"));
        QCOMPARE(preview->horizontalHeaderItem(4)->text(), QString("D2:D3"));
        QCOMPARE(preview->item(0, 1)->text(), QString("450"));
        f.dialog->done(QDialog::Accepted);
        // The mapped ranges replace the stored ones: field 1 becomes A2:A3, and field 2, which has
        // no column left, is stored empty.
        QCOMPARE(f.store.ReadString("elemcol1").value_or(""), std::string("A2:A3"));
        QCOMPARE(f.store.ReadString("elemcol2").value_or(""), std::string(""));
    }

    void menuCommandFillsTheMainWindowsPartTable() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        auto store = std::make_unique<MemoryStore>();
        store->Put("iLang", std::string("Finished"));
        store->Put("Jezik", std::string("English"));
        store->Put("JedMere", int32_t{0});
        store->Put("XlAutoPref", int32_t{2});
        // The form takes ownership of the store, and this pointer reads it afterwards while the
        // form is alive.
        MemoryStore* settingsStore = store.get();
        TMainForm form(QString(), std::move(store));
        form.show();
        auto* action = form.findChild<QAction*>("fromExcel");
        QVERIFY(action->isEnabled());
        bool driven = false;
        // trigger runs the dialog modally, so this zero-delay timer finds it as the active modal
        // widget. A failed QVERIFY here only leaves the lambda, so driven is checked after trigger
        // returns to show that the steps ran.
        QTimer::singleShot(0, &form, [&] {
            auto* dialog = qobject_cast<TImportExcel*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            driven = true;
            QCOMPARE(dialog->windowTitle(), form.LanguageText(219));
            QCOMPARE(dialog->findChild<QPushButton*>("LinkBtn2")->text(), form.LanguageText(215));
            QCOMPARE(dialog->findChild<QLabel*>("Label8")->text(), form.LanguageText(106));
            // The dialog's file question is replaced by the fixture workbook.
            dialog->SetWorkbookChooser([] { return Fixture("cutlist.xlsx"); });
            dialog->LinkBtn2Click();
            QTableView* grid = dialog->WorksheetGrid(InputTable::Parts);
            grid->selectionModel()->select(
                QItemSelection(grid->model()->index(1, 0), grid->model()->index(2, 3)),
                QItemSelectionModel::ClearAndSelect);
            dialog->PreviewBtn2Click();
            dialog->ImportBtn2Click();
            // This click closes the dialog, which ends the modal loop and lets trigger return.
            dialog->findChild<QPushButton*>("BitBtn8")->click();
        });
        action->trigger();
        QVERIFY(driven);
        QVERIFY(messages.Shown().isEmpty());
        QCOMPARE(form.project().PartRowCount, 2);
        QCOMPARE(form.project().parts.Cell(4, 2), std::string("Top shelf"));
        auto* parts = form.findChild<QTableView*>("StringGrid2");
        // The main window's part grid shows table row 2 at model row 1, because the model is
        // zero-based.
        QCOMPARE(parts->model()->index(1, 4).data().toString(), QString("Top shelf"));
        // Closing wrote the ranges through the form's own store.
        QCOMPARE(settingsStore->ReadString("elemcol1").value_or(""), std::string("A2:A3"));
    }

    void aHeaderRowMapsTheColumnsAndTheDialogSaysWhatItAdded() {
        test::ScriptedMessageService messages;
        Fixtures f;
        f.dialog->FormShow();
        f.chosen = Fixture("kitchen.xlsx");
        f.dialog->LinkBtn2Click();
        // A1:D4: the headers Name, LENGTH (mm), width, Qty: and three parts.
        f.Select(InputTable::Parts, 0, 0, 3, 3);
        f.dialog->PreviewBtn2Click();
        QVERIFY(messages.Shown().isEmpty());
        auto* preview = f.dialog->findChild<QTableWidget*>("StringGrid2");
        QCOMPARE(preview->rowCount(), 3);
        // Length sits in worksheet column B and the name in column A, so field 1 shows B2:B4 and
        // field 4 shows A2:A4. The header row is not counted, which leaves three rows.
        QCOMPARE(preview->horizontalHeaderItem(1)->text(), QString("B2:B4"));
        QCOMPARE(preview->horizontalHeaderItem(4)->text(), QString("A2:A4"));
        QCOMPARE(preview->item(0, 1)->text(), QString("720"));
        QCOMPARE(preview->item(0, 4)->text(), QString("Side"));
        QCOMPARE(f.settings.elemcol3, std::string("D2:D4"));

        // The width of the top is a formula that was never computed.
        f.dialog->ImportBtn2Click();
        QCOMPARE(messages.ShownNumbers(), (QList<int>{kTextImportFormula}));
        // The message carries the formula cell C4, and no row is added while any cell of the block
        // is refused.
        QCOMPARE(messages.Shown().back().text, QString("text 585: C4"));
        QCOMPARE(f.project.PartRowCount, 10);

        messages.Clear();
        // A1:D3: the headers and the two parts above the formula row.
        f.Select(InputTable::Parts, 0, 0, 2, 3);
        f.dialog->PreviewBtn2Click();
        f.dialog->ImportBtn2Click();
        QVERIFY(messages.Shown().isEmpty());
        QCOMPARE(f.project.PartRowCount, 12);
        QCOMPARE(f.project.parts.Cell(1, 11), std::string("720"));
        QCOMPARE(f.project.parts.Cell(4, 12), std::string("Shelf"));
        // The parts-added text is filled with 2 rows and 6 parts for this import.
        QCOMPARE(f.dialog->AddedText(InputTable::Parts), QString("rows 2, parts 6"));

        // The same block again asks first; No leaves the table as it is.
        messages.Answer(MessageAnswer::No);
        // Importing the same block again asks first with kTextImportAgain. No keeps the 12 rows,
        // while Yes appends the two rows again, making 14.
        f.dialog->ImportBtn2Click();
        QCOMPARE(messages.ShownNumbers(), (QList<int>{kTextImportAgain}));
        QCOMPARE(f.project.PartRowCount, 12);
        messages.Answer(MessageAnswer::Yes);
        f.dialog->ImportBtn2Click();
        QCOMPARE(f.project.PartRowCount, 14);
    }

    void namesAreTypedWithinTheImportLimit() {
        test::ScriptedMessageService messages;
        TMainForm form(QString(), test::EnglishStore());
        // Both name edits on the main window cap typed input at kMaxNameChars, and their tool tips
        // state that number.
        for (const char* name : {"Edit5", "Edit1"}) {
            auto* edit = form.findChild<QLineEdit*>(name);
            QCOMPARE(edit->maxLength(), kMaxNameChars);
            // Where names are typed, the limit is told.
            QVERIFY2(edit->toolTip().contains(QString::number(kMaxNameChars)), name);
        }
    }

    // Each damaged workbook is refused with its own message, 170 and then 169, in the order they
    // were linked. Preview stays off, and wbelem keeps its unlinked value of a single space.
    void damagedWorkbookIsNotLinked() {
        test::ScriptedMessageService messages;
        Fixtures f;
        f.dialog->FormShow();
        f.chosen = Fixture("bomb.xlsx");
        f.dialog->LinkBtn2Click();
        f.chosen = Fixture("truncated.xlsx");
        f.dialog->LinkBtn2Click();
        QCOMPARE(messages.ShownNumbers(), (QList<int>{170, 169}));
        QVERIFY(!f.Button("PreviewBtn2")->isEnabled());
        QCOMPARE(f.settings.wbelem, std::string(" "));
    }
};

QTEST_MAIN(TestImportExcel)
#include "test_import_excel.moc"

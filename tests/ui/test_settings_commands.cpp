// The settings and project details dialogs reached from the main window: what they change
// reaches the next run, the tables, the band file, the report and the menus at once.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "config/memory_store.h"
#include "core/tables.h"
#include "optimiser/automatic_layout.h"
#include "optimiser/run_preparation.h"
#include "program_folder_copy.h"
#include "ui/details_dialog.h"
#include "ui/main_form.h"
#include "ui/settings_dialog.h"
#include "ui_test_support.h"

using namespace trimora;

namespace {

// Builds a fresh in-memory store for one form, with English as the language and JedMere as the
// length unit (0 by default). Each call makes a new store and the form takes it by move, so
// settings changed in one test never reach another.
std::unique_ptr<MemoryStore> Store(int32_t unit = 0) {
    auto store = std::make_unique<MemoryStore>();
    store->Put("iLang", std::string("Finished"));
    store->Put("Jezik", std::string("English"));
    store->Put("JedMere", unit);
    return store;
}

// Adds one sheet row through AppendSheet, read in the form's current JedMere. QVERIFY fails the
// test if the entry is refused.
void AddSheet(TMainForm& form, const char* length, const char* width, const char* qty) {
    QVERIFY(AppendSheet(form.project(), SheetEntry{length, width, qty, "board"},
                        form.settings().JedMere)
                .Ok());
}

// Adds one part named P, read in the form's current JedMere and against the form's band table. The
// quoted zeros fill the part's remaining text fields.
void AddPart(TMainForm& form, const char* length, const char* width, const char* qty) {
    QVERIFY(AppendPart(form.project(), PartEntry{"P", length, width, qty, "0", "0", 0},
                       form.Bands(), false, form.settings().JedMere)
                .Ok());
}

// Runs `drive` on the settings dialog once the menu command has shown it, then presses O.K.
template <class Drive>
bool WithSettingsDialog(TMainForm& form, const char* command, Drive drive) {
    // Stays false if no TFSettings was the active modal widget when the timer fired. The caller's
    // QVERIFY then catches a command that opened nothing, or opened something else.
    bool driven = false;
    // The zero-delay timer is queued before the click because the click blocks in the dialog's
    // modal loop. The timer fires inside that loop, once the dialog is up.
    QTimer::singleShot(0, &form, [&] {
        auto* dialog = qobject_cast<TFSettings*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        drive(*dialog);
        driven = true;
        // Button1 is the dialog's O.K. Clicking it ends the modal loop, so the click on the
        // command below can return.
        dialog->findChild<QPushButton*>("Button1")->click();
    });
    form.findChild<QToolButton*>(command)->click();
    return driven;
}

// Types like a user. The explicit focus-in makes the field take its entry state even when the
// window is not active. selectAll makes the typed text replace the old text, and Return leaves the
// field so the value is committed.
void TypeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus(Qt::OtherFocusReason);
    QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(edit, &focusIn);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

}  // namespace

class TestSettingsCommands : public QObject {
    Q_OBJECT
private slots:
    // With no project loaded, both menu actions and their tool buttons ToolButton10 and
    // ToolButton13 must still be usable.
    void commandsAreEnabled() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        TMainForm form(QString(), Store());
        for (const char* name : {"Settings1", "Detalji1"})
            QVERIFY(form.findChild<QAction*>(name)->isEnabled());
        QVERIFY(form.findChild<QToolButton*>("ToolButton10")->isEnabled());
        QVERIFY(form.findChild<QToolButton*>("ToolButton13")->isEnabled());
    }

    // With kerf 0, four 500 mm squares fit two by two on the first 1000 mm sheet. Placed
    // coordinates are in tenths of a millimetre, so each part spans 5000.
    void kerfTypedInTheDialogChangesTheNextRun() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        TMainForm form(QString(), Store(0));
        form.show();
        AddSheet(form, "1000", "1000", "2");
        AddPart(form, "500", "500", "4");
        QVERIFY(WithSettingsDialog(form, "ToolButton10", [](TFSettings& dialog) {
            TypeInto(dialog.findChild<QLineEdit*>("testera"), "0");
        }));
        // "0" typed with JedMere 0 is stored as 0 tenths of a millimetre.
        QCOMPARE(form.settings().Testera, 0);
        form.Button4Click();
        QCOMPARE(form.project().result.PlacedParts.size(), size_t{4});
        for (const PlacedPart& p : form.project().result.PlacedParts) {
            QCOMPARE(p.sheet, 1);
            QCOMPARE(p.x2 - p.x1, 5000);
        }
        // 3 mm of kerf: no two parts side by side on a 1000 mm sheet any more.
        QVERIFY(WithSettingsDialog(form, "ToolButton10", [](TFSettings& dialog) {
            TypeInto(dialog.findChild<QLineEdit*>("testera"), "3");
        }));
        // "3" mm is stored as 30 tenths.
        QCOMPARE(form.settings().Testera, 30);
        form.Button4Click();
        // Each part now spans 500 + 3 mm, i.e. 5030 tenths. Two side by side need 1006 mm, more
        // than the sheet, and only two of the four parts are placed.
        QCOMPARE(form.project().result.PlacedParts.size(), size_t{2});
        for (const PlacedPart& p : form.project().result.PlacedParts) QCOMPARE(p.x2 - p.x1, 5030);
    }

    // Edit2 and Edit3 start at 2800 and 2070. After O.K. they must show the new defaults without
    // the form being reopened.
    void defaultSheetSizeShowsInTheEntryFieldsAtOnce() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        TMainForm form(QString(), Store(0));
        form.show();
        QCOMPARE(form.findChild<QLineEdit*>("Edit2")->text(), "2800");
        QCOMPARE(form.findChild<QLineEdit*>("Edit3")->text(), "2070");
        QVERIFY(WithSettingsDialog(form, "ToolButton10", [](TFSettings& dialog) {
            TypeInto(dialog.findChild<QLineEdit*>("defwidth"), "2440");
            TypeInto(dialog.findChild<QLineEdit*>("defheight"), "1220");
        }));
        // 2440 mm is stored as 24400 tenths.
        QCOMPARE(form.settings().DefSheetWidth, 24400);
        QCOMPARE(form.findChild<QLineEdit*>("Edit2")->text(), "2440");
        QCOMPARE(form.findChild<QLineEdit*>("Edit3")->text(), "1220");
    }

    void unitChangeConvertsTablesBandsAndReport() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        std::unique_ptr<MemoryStore> store = Store(0);
        // 270 tenths is 27 mm, which Edit2 must show as 2.7 once the unit is 1.
        store->Put("DefSheetWidth", int32_t{270});
        TMainForm form(QString(), std::move(store));
        form.show();
        AddSheet(form, "2750", "1830", "2");
        AddPart(form, "600", "400", "3");
        // The band thickness is kept as text in the old unit so the converted value can be checked
        // against the same conversion.
        const std::string thicknessMm = form.Bands().records.at(1).thickness;
        form.Button4Click();
        const std::string reportMm = form.Texts().report;
        // The report must have real content, several lines, so that its change after the unit
        // switch means something.
        QVERIFY(reportMm.find('\n') != std::string::npos);
        // A cell that cannot be read keeps its text and is reported once for its table.
        form.project().sheets.SetCell(1, 2, "x");
        // The row count is raised by hand so that row 2 counts as a table row. Its length cell "x"
        // cannot be read, while the width 100 and the quantity 1 can.
        ++form.project().SheetRowCount;
        form.project().sheets.SetCell(2, 2, "100");
        form.project().sheets.SetCell(3, 2, "1");

        // Radio button 1 of RadioGroup2 selects unit 1.
        QVERIFY(WithSettingsDialog(form, "ToolButton10", [](TFSettings& dialog) {
            dialog.findChild<QWidget*>("RadioGroup2")->findChildren<QRadioButton*>().at(1)->click();
        }));
        QCOMPARE(form.settings().JedMere, 1);
        // One message 293 for the sheet table with its unreadable cell. The part table has none,
        // so it adds no message.
        QCOMPARE(messages.ShownNumbers(), QList<int>{293});
        const Project& p = form.project();
        // Each readable length is divided by ten: 2750 becomes 275, 100 becomes 10 and the part's
        // 600 becomes 60. "x" stays as typed.
        QCOMPARE(p.sheets.Cell(1, 1), std::string("275"));
        QCOMPARE(p.sheets.Cell(1, 2), std::string("x"));
        QCOMPARE(p.sheets.Cell(2, 2), std::string("10"));
        QCOMPARE(p.parts.Cell(1, 1), std::string("60"));
        // The thickness must equal the old text read as unit 0 and written as unit 1.
        QCOMPARE(form.Bands().records.at(1).thickness,
                 FormatLength(ParseLength(0, thicknessMm), 1));
        QCOMPARE(form.findChild<QLineEdit*>("Edit2")->text(), "2.7");
        // The report is rebuilt in the new unit, so it now differs and carries the converted sheet
        // length 275.
        QVERIFY(form.Texts().report != reportMm);
        QVERIFY(form.Texts().report.find("275") != std::string::npos);
    }

    void languageSwitchRenewsTheMenusAtOnce() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        TMainForm form(QString(), Store());
        form.show();
        const QString englishFile = form.findChild<QMenu*>("File1")->title();
        QVERIFY(WithSettingsDialog(form, "ToolButton10", [&form](TFSettings& dialog) {
            // 100 pixels right of and below the main window's corner.
            QCOMPARE(dialog.pos(), form.frameGeometry().topLeft() + QPoint(100, 100));
            auto* list = dialog.findChild<QComboBox*>("ComboBox1");
            const int serbian = list->findText("Srpski");
            QVERIFY(serbian >= 0);
            list->setCurrentIndex(serbian);
            // setCurrentIndex alone does not emit activated, which Qt emits only for a user's
            // choice. The test emits it so the dialog's handler runs.
            emit list->activated(serbian);
            // While still open, the dialog retitles itself with text 49 in the newly chosen
            // language.
            QCOMPARE(dialog.windowTitle(), form.LanguageText(49));
        }));
        // After O.K. the form reports Srpski. Its File menu and Settings action carry texts 74 and
        // 91 of that language, and no message was shown.
        QCOMPARE(form.LanguageName(), "Srpski");
        QVERIFY(form.findChild<QMenu*>("File1")->title() != englishFile);
        QCOMPARE(form.findChild<QMenu*>("File1")->title(), form.LanguageText(74));
        QCOMPARE(form.findChild<QAction*>("Settings1")->text(), form.LanguageText(91));
        QVERIFY(messages.Shown().isEmpty());
    }

    void detailsSurviveSaveAndLoad() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        QTemporaryDir dir;
        TMainForm form(QString(), Store());
        form.show();
        AddSheet(form, "2750", "1830", "1");
        AddPart(form, "600", "400", "1");
        bool driven = false;
        // Same modal-loop timer as WithSettingsDialog, here for the project details dialog TPrProp
        // opened by ToolButton13.
        QTimer::singleShot(0, &form, [&] {
            auto* dialog = qobject_cast<TPrProp*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            dialog->findChild<QLineEdit*>("cover_title")->setText("Kuhinja");
            dialog->findChild<QLineEdit*>("cl_surname")->setText(QString::fromUtf8("Đurić"));
            // The two memo lines are expected back as address1 and address2 after loading.
            dialog->findChild<QPlainTextEdit*>("cl_address")->setPlainText("Ulica 1\nNiš");
            dialog->findChild<QLineEdit*>("cl_phone")->setText("011 123");
            driven = true;
            dialog->findChild<QPushButton*>("Button1")->click();
        });
        form.findChild<QToolButton*>("ToolButton13")->click();
        QVERIFY(driven);
        QCOMPARE(form.project().details.clientSurname, std::string("Đurić"));
        const QString file = dir.filePath("details.trp");
        // The file chooser is replaced so that save and load both use the temporary file without
        // showing a file dialog.
        form.fileChooser = [&](const FileDialogRequest&) { return file; };
        form.SacuvajKao1Click();
        // Details are emptied in memory, so the values checked after loading can only come from
        // the file.
        form.project().details = ProjectDetails{};
        messages.Answer(MessageAnswer::Discard);  // the emptied details are not kept
        form.Ucitaj1Click();
        const ProjectDetails& d = form.project().details;
        QCOMPARE(d.coverTitle, std::string("Kuhinja"));
        QCOMPARE(d.clientSurname, std::string("Đurić"));
        QCOMPARE(d.address1, std::string("Ulica 1"));
        QCOMPARE(d.address2, std::string("Niš"));
        QCOMPARE(d.clientPhone, std::string("011 123"));
    }
};

QTEST_MAIN(TestSettingsCommands)
#include "test_settings_commands.moc"

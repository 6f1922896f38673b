// The main window: its pages, commands, new project, help, about box, start-up and close.
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "config/memory_store.h"
#include "core/table_rows.h"
#include "program_folder_copy.h"
#include "ui/about_box.h"
#include "ui/input_page.h"
#include "ui/main_form.h"
#include "ui/qsettings_store.h"
#include "ui_test_support.h"

using namespace trimora;
using test::EnglishStore;
using test::TabVisible;

namespace {

// Types one sheet row (280 x 207, quantity 2) and one part row (60 x 40, quantity 3). The tests
// calling it then find one row of each in the project.
void AddRows(TMainForm& form) {
    auto type = [&](const char* name, const char* text) { test::TypeInto(form, name, text); };
    type("Edit2", "280");
    type("Edit3", "207");
    type("Edit4", "2");
    type("Edit6", "60");
    type("Edit7", "40");
    type("Edit8", "3");
}

}  // namespace

// Stands in for the desktop's browser: records the addresses it is asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every address handed to Open, in the order it came.
    QList<QUrl> opened;
public slots:
    // Must stay a slot: setUrlHandler below names it by the string "Open", and it is invoked by
    // that name.
    void Open(const QUrl& url) { opened.append(url); }
};

class TestMainForm : public QObject {
    Q_OBJECT
private slots:
    // A fresh form has a minimum of 795 x 590 and a title of "Trimora - " plus language text 248.
    // It has five pages: pag2 and pag3 are hidden until there is something to show, and the first
    // tab is captioned with text 97.
    void pagesCaptionAndSize() {
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        QCOMPARE(form.minimumSize(), QSize(795, 590));
        QCOMPARE(form.windowTitle(), "Trimora - " + form.LanguageText(248));
        QVERIFY(!form.LanguageText(248).isEmpty());
        auto* pages = form.findChild<QTabWidget*>("PageControl1");
        QVERIFY(pages != nullptr);
        QCOMPARE(pages->count(), 5);
        for (const char* page : {"pag1", "pag4", "Arhiva"}) QVERIFY(TabVisible(form, page));
        for (const char* page : {"pag2", "pag3"}) QVERIFY(!TabVisible(form, page));
        QCOMPARE(pages->tabText(0), form.LanguageText(97));
        QVERIFY(messages.Shown().isEmpty());
    }

    // One row per command: the action's object name, its expected shortcut (empty where it has
    // none), and whether it is enabled in a fresh form. Print1 and SaveAsPdf1 start disabled.
    void everyCommandIsThere_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<bool>("enabled");
        const QKeySequence none;
        QTest::newRow("new") << "Pocninovo1" << QKeySequence("Ctrl+N") << true;
        QTest::newRow("load") << "Ucitaj1" << QKeySequence("Ctrl+O") << true;
        QTest::newRow("add") << "Dodaj1" << none << true;
        QTest::newRow("save") << "Sacuvaj1" << QKeySequence("Ctrl+S") << true;
        QTest::newRow("save as") << "SacuvajKao1" << none << true;
        QTest::newRow("to xml") << "toXML" << none << true;
        QTest::newRow("to dxf") << "toDXF" << none << true;
        QTest::newRow("from excel") << "fromExcel" << none << true;
        QTest::newRow("from xml") << "fromXML" << none << true;
        QTest::newRow("details") << "Detalji1" << none << true;
        QTest::newRow("print") << "Print1" << QKeySequence("Ctrl+P") << false;
        QTest::newRow("save as pdf") << "SaveAsPdf1" << none << false;
        QTest::newRow("printer setup") << "PrinterSetup1" << none << true;
        QTest::newRow("labels") << "Printlabels1" << none << true;
        QTest::newRow("exit") << "Exit1" << none << true;
        QTest::newRow("settings") << "Settings1" << none << true;
        QTest::newRow("bands") << "Kantiranje1" << none << true;
        QTest::newRow("help") << "Ref1" << QKeySequence("F1") << true;
        QTest::newRow("home page") << "Homepage1" << none << true;
        QTest::newRow("about") << "About1" << none << true;
    }
    // Each row builds its own form, so no row depends on another.
    void everyCommandIsThere() {
        QFETCH(QString, name);
        QFETCH(QKeySequence, shortcut);
        QFETCH(bool, enabled);
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        auto* action = form.findChild<QAction*>(name);
        QVERIFY(action != nullptr);
        QCOMPARE(action->shortcut(), shortcut);
        QCOMPARE(action->isEnabled(), enabled);
        QVERIFY(!action->text().isEmpty());
    }

    // ToolButton8 follows Print1's enabled state, and ToolButton1 runs the new-project command.
    // Its question (message 244) is answered No, so nothing is cleared.
    void toolButtonsFollowTheirCommands() {
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        for (const char* name :
             {"ToolButton1", "ToolButton2", "ToolButton4", "ToolButton5", "ToolButton7",
              "ToolButton8", "ToolButton10", "ToolButton13", "SpeedButton1"})
            QVERIFY2(form.findChild<QToolButton*>(name) != nullptr, name);
        auto* print = form.findChild<QToolButton*>("ToolButton8");
        QVERIFY(!print->isEnabled());
        form.findChild<QAction*>("Print1")->setEnabled(true);
        QVERIFY(print->isEnabled());
        // ToolButton1 runs the new-project command, question included.
        messages.Answer(MessageAnswer::No);
        form.findChild<QToolButton*>("ToolButton1")->click();
        QCOMPARE(messages.ShownNumbers(), QList<int>{244});
        QCOMPARE(print->toolTip(), form.LanguageText(89));
    }

    // Answering No to question 244 keeps the typed rows and the shown preview page. The question
    // is a Yes/No box placed 200 left of and 100 above the frame's centre; a centre of (600, 400),
    // for example, gives (400, 300).
    void newProjectAnsweredNoKeepsEverything() {
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        AddRows(form);
        form.SetPreviewPageVisible(true);
        messages.Answer(MessageAnswer::No);
        form.Pocninovo1Click();
        QCOMPARE(messages.ShownNumbers(), QList<int>{244});
        QCOMPARE(messages.Shown().first().buttons, MessageButtons::YesNo);
        QCOMPARE(*messages.Shown().first().position,
                 form.frameGeometry().center() - QPoint(200, 100));
        QCOMPARE(form.project().SheetRowCount, 1);
        QCOMPARE(form.project().PartRowCount, 1);
        QVERIFY(TabVisible(form, "pag3"));
    }

    // Answering Yes empties the rows, totals, placed parts and file name, hides the results page
    // and disables printing. It also blanks the statistics values and resets Label15 to text 130
    // with " (0)". The settings and the number of band types stay as they were.
    void newProjectAnsweredYesClearsTheProjectOnly() {
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        AddRows(form);
        form.SetPreviewPageVisible(true);
        form.project().fileName = "a.trp";
        form.project().result.PlacedParts.resize(3);
        form.findChild<QAction*>("Print1")->setEnabled(true);
        const Settings settings = form.settings();
        const int bandTypes = form.Bands().Count();

        messages.Answer(MessageAnswer::Yes);
        // The scripted answers are used in order: Yes for question 244, then Discard for the
        // question about the typed rows.
        messages.Answer(MessageAnswer::Discard);  // the typed rows are not kept
        form.Pocninovo1Click();
        QCOMPARE(form.project().SheetRowCount, 0);
        QCOMPARE(form.project().PartRowCount, 0);
        QCOMPARE(form.project().SheetQuantityTotal, 0);
        QVERIFY(form.project().result.PlacedParts.empty());
        QVERIFY(form.project().fileName.empty());
        QVERIFY(!TabVisible(form, "pag3"));
        QVERIFY(!form.findChild<QAction*>("Print1")->isEnabled());
        QVERIFY(!form.findChild<QToolButton*>("ToolButton8")->isEnabled());
        for (const char* value : {"Label29", "Label30", "Label31", "Label32", "Label33", "Label34",
                                  "Label41", "Label55"})
            QCOMPARE(form.findChild<QLabel*>(value)->text(), QString());
        QCOMPARE(form.findChild<QLabel*>("Label15")->text(), form.LanguageText(130) + " (0)");
        QVERIFY(form.settings() == settings);
        QCOMPARE(form.Bands().Count(), bandTypes);
    }

    // The copied program folder has no guide here, since the help test below copies the guides in
    // itself. So the help command reports message 205 with the language's text 205.
    void missingHelpFileIsReported() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        form.findChild<QAction*>("Ref1")->trigger();
        QCOMPARE(messages.ShownNumbers(), QList<int>{205});
        QCOMPARE(messages.Shown().first().text, form.LanguageText(205));
    }

    // Ctrl+Tab from the input page lands on pag4, skipping the hidden pag2 and pag3 rather than
    // stopping on them.
    void ctrlTabSkipsHiddenPages() {
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* pages = form.findChild<QTabWidget*>("PageControl1");
        pages->setCurrentWidget(form.findChild<QWidget*>("pag1"));
        pages->currentWidget()->setFocus();
        // pag2 and pag3 are hidden: the next page is the report page.
        QTest::keyClick(pages->currentWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(pages->currentWidget()->objectName(), QString("pag4"));
    }

    // Serbian captions with banding on, in a window shrunk to its minimum size. This is where
    // header captions and statistics labels have the least room.
    void srpskiCaptionsFitAtTheMinimumSizeWithBanding() {
        test::ScriptedMessageService messages;
        auto store = std::make_unique<MemoryStore>();
        store->Put("iLang", std::string("Finished"));
        store->Put("Jezik", std::string("Srpski"));
        store->Put("Kantiranje", int32_t{1});
        TMainForm form(QString(), std::move(store));
        form.resize(form.minimumSize());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QApplication::processEvents();

        // For both tables, each visible column from 1 up needs a section wider than its caption,
        // and column 4 needs at least eight average characters. If the summed widths exceed the
        // viewport, the table must be allowed to scroll sideways. A failing QVERIFY only leaves
        // the lambda, so each call is followed by a check of currentTestFailed.
        const auto captionsFit = [&form] {
            for (const char* name : {"StringGrid1", "StringGrid2"}) {
                auto* grid = form.findChild<QTableView*>(name);
                QHeaderView* header = grid->horizontalHeader();
                const QFontMetrics metrics(header->font());
                int total = 0;
                // Column 0 is skipped; only the columns from 1 up are measured and summed.
                for (int c = 1; c < grid->model()->columnCount(); ++c) {
                    if (grid->isColumnHidden(c)) continue;
                    const QString caption = grid->model()->headerData(c, Qt::Horizontal).toString();
                    QVERIFY2(
                        header->sectionSize(c) > metrics.horizontalAdvance(caption),
                        qPrintable(QString("%1 column %2 \"%3\"").arg(name).arg(c).arg(caption)));
                    total += header->sectionSize(c);
                }
                // The part names (and the sheet descriptions) keep room for about eight
                // characters.
                QVERIFY(header->sectionSize(4) >= 8 * metrics.averageCharWidth());
                // Too many columns for a narrow window scroll sideways rather than being cut.
                QVERIFY2(total <= grid->viewport()->width() ||
                             grid->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff,
                         name);
            }
        };
        captionsFit();
        // Stops here if the first measure failed, since the lambda's failures do not end the test.
        if (QTest::currentTestFailed()) return;
        // Without materials the tables never scroll sideways.
        for (const char* name : {"StringGrid1", "StringGrid2"})
            QCOMPARE(form.findChild<QTableView*>(name)->horizontalScrollBarPolicy(),
                     Qt::ScrollBarAlwaysOff);
        // Without materials, column 9 of the parts table is still shown.
        QCOMPARE(form.findChild<QTableView*>("StringGrid2")->isColumnHidden(9), false);
        // With materials the tables show three more columns, and still every caption whole.
        form.project().sheets.At(1) = {{"2800"}, {"2070"}, {"1"}, "", "", "Hrast 18", "40"};
        form.project().parts.At(1).material = "Hrast 18";
        form.project().SheetRowCount = 1;
        form.project().PartRowCount = 1;
        // The project was changed directly, not through the form, so the tables are refreshed
        // before being measured again.
        form.findChild<InputPage*>("pag1")->RefreshTables();
        QApplication::processEvents();
        QVERIFY(!form.findChild<QTableView*>("StringGrid2")->isColumnHidden(kPartMaterialColumn));
        QVERIFY(!form.findChild<QTableView*>("StringGrid1")->isColumnHidden(kSheetPriceColumn));
        captionsFit();
        // The statistics captions are shown whole: wrapped where the line is too short.
        for (const char* name : {"Label23", "Label24", "Label25", "Label26", "Label27", "Label28",
                                 "Label40", "Label54"}) {
            auto* label = form.findChild<QLabel*>(name);
            // A statistics label counts as whole when it is as wide as its text needs, or when it
            // wraps and is tall enough for the wrapped text at its current width.
            const bool whole =
                label->width() >= label->sizeHint().width() ||
                (label->wordWrap() && label->height() >= label->heightForWidth(label->width()));
            QVERIFY2(whole, qPrintable(label->text()));
        }
    }

    // Copies both guides from the build's program folder into the test's copy. The help command is
    // then triggered in English and again after switching to Srpski; each time it must open the
    // guide of the current language.
    void helpOpensTheGuideOfTheLanguage() {
        // The build's program folder ships the guide in both languages.
        const QString shipped = QString::fromLocal8Bit(qgetenv("TRIMORA_HOME"));
        test::ProgramFolderCopy folder;
        QDir().mkpath(folder.Path("Help"));
        for (const char* page : {"trimora_help_eng.html", "trimora_help_srp.html"})
            QVERIFY(QFile::copy(QDir(shipped).filePath(QString("Help/") + page),
                                folder.Path(QString("Help/") + page)));
        test::ScriptedMessageService messages;
        UrlCatcher catcher;
        // File URLs now go to catcher.Open instead of the desktop. The handler is removed before
        // the checks so that nothing reaches the catcher after it goes out of scope.
        QDesktopServices::setUrlHandler("file", &catcher, "Open");
        TMainForm form(QString(), EnglishStore());
        form.findChild<QAction*>("Ref1")->trigger();
        form.ChangeLanguage("Srpski");
        form.findChild<QAction*>("Ref1")->trigger();
        QDesktopServices::unsetUrlHandler("file");
        QVERIFY(messages.Shown().isEmpty());
        // Two openings, in order: the English guide, then the Serbian one.
        QCOMPARE(catcher.opened.size(), 2);
        QCOMPARE(catcher.opened[0].toLocalFile(), folder.Path("Help/trimora_help_eng.html"));
        QCOMPARE(catcher.opened[1].toLocalFile(), folder.Path("Help/trimora_help_srp.html"));
    }

    // The zero-delay timer fires once the about box's modal loop is running. It reads the box's
    // title and label texts, then accepts the box so that trigger returns.
    void aboutBox() {
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        form.show();
        QString title;
        QStringList texts;
        QTimer::singleShot(0, &form, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            title = box->windowTitle();
            for (auto* label : box->findChildren<QLabel*>()) texts << label->text();
            box->accept();
        });
        form.findChild<QAction*>("About1")->trigger();
        QCOMPARE(title, form.LanguageText(94));
        QVERIFY(texts.contains("Trimora v1.3.2.7"));
        // The about box stays on top of other windows.
        QVERIFY(form.AboutBox()->windowFlags() & Qt::WindowStaysOnTopHint);
    }

    // The settings file is written and synced in its own block, so it is complete on disk before
    // the form reads it.
    void startUpAndCloseWriteTheSettings() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        QTemporaryDir dir;
        const QString ini = dir.filePath("Trimora.ini");
        {
            auto store = std::make_unique<QSettingsStore>(ini);
            store->WriteString("iLang", "Finished");
            store->WriteString("Jezik", "English");
            store->WriteInteger("JedMere", 0);
            store->WriteInteger("DefSheetWidth", 28000);
            store->WriteInteger("frmwidth", 900);
            store->WriteInteger("frmheight", 650);
            store->WriteString("ProjectPath", "/p/a.trp");
            store->Sync();
        }
        {
            TMainForm form(QString(), std::make_unique<QSettingsStore>(ini));
            // The form's program folder is the test's copy.
            QCOMPARE(QString::fromStdString(form.ProgramFolder().string()), folder.Path());
            // The stored size, as far as the screen holds it.
            const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
            // The stored 900 x 650 is kept, except where the screen's available area is smaller;
            // for example, an area 800 high gives 900 x 650, and one 600 high gives 900 x 600.
            QCOMPARE(form.size(), QSize(std::min(900, area.width()), std::min(650, area.height())));
            // The remembered project is the current file name, not loaded.
            QCOMPARE(QString::fromStdString(form.project().fileName), "/p/a.trp");
            QCOMPARE(form.project().SheetRowCount, 0);
            QCOMPARE(form.findChild<QLineEdit*>("Edit2")->text(), "2800");
            // The width was not stored: the default sheet's 2070 mm.
            QCOMPARE(form.findChild<QLineEdit*>("Edit3")->text(), "2070");
            form.show();
            // The size set just before close is what gets written, with frmstate 0.
            form.resize(1000, 700);
            form.close();
        }
        QVERIFY(messages.Shown().isEmpty());
        QSettings written(ini, QSettings::IniFormat);
        written.beginGroup(QSettingsStore::kGroup);
        QCOMPARE(written.value("Jezik").toString(), "English");
        QCOMPARE(written.value("ProjectPath").toString(), "/p/a.trp");
        QCOMPARE(written.value("frmwidth").toInt(), 1000);
        QCOMPARE(written.value("frmheight").toInt(), 700);
        QCOMPARE(written.value("frmstate").toInt(), 0);
        QVERIFY(written.contains("autoparam"));
    }

    // Extreme stored bounds give a window that fits the available screen area but is never smaller
    // than 795 x 590, with its position inside that area.
    void absurdStoredBoundsAreFittedToTheScreen() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        QTemporaryDir dir;
        const QString ini = dir.filePath("Trimora.ini");
        {
            auto store = std::make_unique<QSettingsStore>(ini);
            store->WriteString("iLang", "Finished");
            store->WriteString("Jezik", "English");
            // Written as -2147483647 - 1 because -2147483648 would be the negation of a literal
            // that does not fit in an int, so it would not be of int type.
            store->WriteInteger("frmleft", -2147483647 - 1);
            store->WriteInteger("frmtop", 10);
            store->WriteInteger("frmwidth", 2147483647);
            store->WriteInteger("frmheight", 2147483647);
            store->Sync();
        }
        TMainForm form(QString(), std::make_unique<QSettingsStore>(ini));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(form.size(), QSize(std::max(area.width(), 795), std::max(area.height(), 590)));
        QVERIFY(area.contains(form.pos()));
    }

    // The default-constructed form writes to the file that a default QSettingsStore names.
    // Removing that file first means its existence after close, with frmleft and Kantiranje in it,
    // shows that closing wrote it.
    void closingWritesTheUsersSettingsFile() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        const QString file = QSettingsStore().FileName();
        QFile::remove(file);
        {
            TMainForm form;
            form.close();
        }
        QVERIFY(QFile::exists(file));
        QSettings written(file, QSettings::IniFormat);
        written.beginGroup(QSettingsStore::kGroup);
        QVERIFY(written.contains("frmleft"));
        QVERIFY(written.contains("Kantiranje"));
    }

    // With the folder copy made from {"Lang"}, the English language file is not found. There is
    // exactly one warning naming English, and the built-in captions fill menus, tabs and labels;
    // the about box keeps "About".
    void missingLanguageFileFallsBackToBuiltInCaptions() {
        test::ProgramFolderCopy folder({"Lang"});
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        QCOMPARE(messages.Shown().size(), 1);
        QCOMPARE(messages.Shown().first().kind, MessageKind::Warning);
        QVERIFY(messages.Shown().first().text.contains("English"));
        QCOMPARE(form.findChild<QAction*>("Pocninovo1")->text(), "Nov projekat");
        QCOMPARE(form.findChild<QTabWidget*>("PageControl1")->tabText(0), "Unos i statistike");
        QCOMPARE(form.findChild<QLabel*>("Label15")->text(), "TABLE (0)");
        QCOMPARE(form.AboutBox()->windowTitle(), "About");
    }
};

QTEST_MAIN(TestMainForm)
#include "test_main_form.moc"

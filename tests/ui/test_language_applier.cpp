/*
 * Checks how texts from a LanguageTable, looked up by number, reach the elements of a window.
 * Small widget trees copy the object names of the main window and the settings dialog,
 * ApplyLanguage is run on them, and each kind of element is read back: labels, menus, actions,
 * tooltips, tab titles, table headers, fonts, a window property, group titles, radio buttons and
 * combo items. LoadLanguage is then run on .trl files written into a Lang folder: a good file, a
 * damaged one filled past the damage from built-in English, and a missing one filled from built-in
 * captions, each with the messages it shows. Later slots show that dialogs parented to the window
 * keep their own controls, and load the shipped files when TRIMORA_HOME names the program folder.
 */
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/language_applier.h"
#include "ui_test_support.h"

using namespace trimora;

namespace {

// A few elements of the main window, built the way a Qt window would hold them.
struct MainWindowTree {
    // Every pointer below names an object the window comes to own through the menu bar, the tab
    // widget or the page layout, so destroying window frees them all; the pointers only serve the
    // checks.
    QMainWindow window;
    QMenu* file = nullptr;
    QAction* newProject = nullptr;
    QToolButton* newProjectButton = nullptr;
    QTabWidget* pages = nullptr;
    QWidget* pag1 = nullptr;
    QWidget* pag4 = nullptr;
    QLabel* label23 = nullptr;
    QPushButton* button4 = nullptr;
    QTableWidget* sheets = nullptr;
    QTableView* parts = nullptr;
    QStandardItemModel* partModel = nullptr;
    QLabel* image5 = nullptr;

    // Each text starts as "x", so a changed text proves the applier reached the element.
    MainWindowTree() {
        window.setObjectName("TMainForm");
        file = window.menuBar()->addMenu("x");
        file->setObjectName("File1");
        newProject = file->addAction("x");
        newProject->setObjectName("Pocninovo1");
        newProjectButton = new QToolButton(&window);
        newProjectButton->setObjectName("ToolButton1");
        pages = new QTabWidget(&window);
        window.setCentralWidget(pages);
        pag1 = new QWidget;
        pag1->setObjectName("pag1");
        pag4 = new QWidget;
        pag4->setObjectName("pag4");
        pages->addTab(pag1, "x");
        pages->addTab(pag4, "x");
        auto* layout = new QVBoxLayout(pag1);
        label23 = new QLabel("x");
        label23->setObjectName("Label23");
        button4 = new QPushButton("x");
        button4->setObjectName("Button4");
        // The grid has no header items yet; the checks read horizontalHeaderItem after applying
        // and expect them to exist.
        sheets = new QTableWidget(3, 5);
        sheets->setObjectName("StringGrid1");
        parts = new QTableView;
        parts->setObjectName("StringGrid2");
        // This grid is a view over an 18-column model, so its headers are checked through the
        // model's headerData.
        partModel = new QStandardItemModel(3, 18, parts);
        parts->setModel(partModel);
        image5 = new QLabel;
        image5->setObjectName("Image5");
        for (QWidget* w : {static_cast<QWidget*>(label23), static_cast<QWidget*>(button4),
                           static_cast<QWidget*>(sheets), static_cast<QWidget*>(parts),
                           static_cast<QWidget*>(image5)})
            layout->addWidget(w);
    }
};

// Part of the settings dialog: a radio group, a combo with items, a group box.
struct SettingsTree {
    // The six radios have no object names, so they are reached only through their group; the combo
    // starts with three items.
    QDialog dialog;
    QGroupBox* unitGroup = nullptr;
    QList<QRadioButton*> units;
    QComboBox* areaStyles = nullptr;
    QGroupBox* kerf = nullptr;

    SettingsTree() {
        dialog.setObjectName("TFSettings");
        auto* layout = new QVBoxLayout(&dialog);
        unitGroup = new QGroupBox("x");
        unitGroup->setObjectName("RadioGroup2");
        auto* unitLayout = new QVBoxLayout(unitGroup);
        for (int i = 0; i < 6; ++i) {
            auto* radio = new QRadioButton("x");
            unitLayout->addWidget(radio);
            units.append(radio);
        }
        areaStyles = new QComboBox;
        areaStyles->setObjectName("areastyle_combo");
        areaStyles->addItems({"a", "b", "c"});
        kerf = new QGroupBox("x");
        kerf->setObjectName("GroupBox10");
        layout->addWidget(unitGroup);
        layout->addWidget(areaStyles);
        layout->addWidget(kerf);
    }
};

// Only a handful of text numbers are filled; 132 is absent, which the main-window test uses to see
// what an element whose text is missing gets.
LanguageTable SampleTable() {
    LanguageTable table;
    table.SetText(50, "Parts entered");
    table.SetText(74, "&File");
    table.SetText(77, "New project");
    table.SetText(78, "Start a new project");
    table.SetText(97, "Input");
    table.SetText(100, "Reports");
    table.SetText(102, "Length");
    table.SetText(105, "Description");
    table.SetText(106, "Length");
    table.SetText(187, "Band W2");
    table.SetText(114, "Courier New");
    table.SetText(113, "Times New Roman");
    table.SetText(91, "Settings");
    table.SetText(136, "Saw kerf");
    table.SetText(297, "Millimetres");
    table.SetText(302, "Feet and inches");
    table.SetText(311, "Square yards");
    table.SetText(254, "Cover title");
    return table;
}

// QVERIFY inside this void helper returns from the helper only, and the caller carries on; the
// file is closed when QFile goes out of scope.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

class TestLanguageApplier : public QObject {
    Q_OBJECT
private slots:
    void setsMainWindowElementsOfEveryKind() {
        MainWindowTree tree;
        ApplyLanguage(&tree.window, kFormMain, SampleTable());
        QCOMPARE(tree.label23->text(), QString("Parts entered"));
        QCOMPARE(tree.file->title(), QString("&File"));
        QCOMPARE(tree.newProject->text(), QString("New project"));
        QCOMPARE(tree.newProjectButton->toolTip(), QString("Start a new project"));
        QCOMPARE(tree.pages->tabText(0), QString("Input"));
        QCOMPARE(tree.pages->tabText(1), QString("Reports"));
        QCOMPARE(tree.sheets->horizontalHeaderItem(1)->text(), QString("Length"));
        QCOMPARE(tree.sheets->horizontalHeaderItem(4)->text(), QString("Description"));
        QCOMPARE(tree.partModel->headerData(1, Qt::Horizontal).toString(), QString("Length"));
        QCOMPARE(tree.partModel->headerData(9, Qt::Horizontal).toString(), QString("Band W2"));
        // Image5 takes its font family from text 114 and the window a printerFontName property
        // from text 113, both plain strings in the table.
        QCOMPARE(tree.image5->font().family(), QString("Courier New"));
        QCOMPARE(tree.window.property("printerFontName").toString(), QString("Times New Roman"));
        // Text 132 is not in the table: the element is set, to the empty text.
        QCOMPARE(tree.button4->text(), QString());
    }

    void setsItemsTitlesAndSuffixes() {
        SettingsTree tree;
        ApplyLanguage(&tree.dialog, kFormSettings, SampleTable());
        QCOMPARE(tree.dialog.windowTitle(), QString("Settings"));
        QCOMPARE(tree.kerf->title(), QString("Saw kerf"));
        QCOMPARE(tree.units.at(0)->text(), QString("Millimetres"));
        QCOMPARE(tree.units.at(5)->text(), QString("Feet and inches"));
        // The combo grows from three items to six, the sixth reading text 311.
        QCOMPARE(tree.areaStyles->count(), 6);
        QCOMPARE(tree.areaStyles->itemText(5), QString("Square yards"));

        QDialog details;
        auto* title = new QLabel("x", &details);
        title->setObjectName("lbl_title");
        // The project details form adds a colon after text 254.
        ApplyLanguage(&details, kFormProjectDetails, SampleTable());
        QCOMPARE(title->text(), QString("Cover title:"));
    }

    void missingElementsAndUnknownFormsAreSkipped() {
        QWidget empty;
        // A window with none of the form's elements, a form number with no elements, and a null
        // window must all pass without a crash, leaving the title alone.
        ApplyLanguage(&empty, kFormMain, SampleTable());
        ApplyLanguage(&empty, 4, SampleTable());
        ApplyLanguage(nullptr, kFormMain, SampleTable());
        QVERIFY(empty.windowTitle().isEmpty());
    }

    void languageFileIsLoadedAndApplied() {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir("Lang"));
        // Each line pairs a number between hashes with a quoted text and ends in CRLF, and the
        // last line marks the end. The second text holds UTF-8 bytes, and the check compares
        // against them decoded as UTF-8.
        WriteFile(folder.filePath("Lang/Test.trl"),
                  "#50# \"Delovi\"\r\n#136# \"Testera \xC5\xA1\"\r\n#FINISH LINE#\r\n");
        test::ScriptedMessageService messages;
        LanguageTable table;
        MainWindowTree tree;
        // LoadLanguage reads Lang/Test.trl under the given folder into the table and applies it to
        // the window in one call.
        QCOMPARE(LoadLanguage(&tree.window, kFormMain, folder.path().toStdString(), "Test", table),
                 LanguageLoadStatus::Ok);
        QCOMPARE(tree.label23->text(), QString("Delovi"));
        SettingsTree settings;
        // The same table is passed again for the settings dialog, which gets text 136 from the
        // same file.
        LoadLanguage(&settings.dialog, kFormSettings, folder.path().toStdString(), "Test", table);
        QCOMPARE(settings.kerf->title(), QString::fromUtf8("Testera \xC5\xA1"));
        QVERIFY(messages.Shown().isEmpty());
    }

    // The file's texts before the damage, the built-in English ones for the rest: every
    // element gets readable words, and the one message names the file and the line.
    void damagedFileReportsOnceAndFillsTheRestInEnglish() {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir("Lang"));
        // The second line has a non-number between the hashes, which is the damage.
        WriteFile(folder.filePath("Lang/Bad.trl"), "#50# \"Delovi\"\r\n#x# \"y\"\r\n");
        test::ScriptedMessageService messages;
        LanguageTable table;
        MainWindowTree tree;
        QCOMPARE(LoadLanguage(&tree.window, kFormMain, folder.path().toStdString(), "Bad", table),
                 LanguageLoadStatus::SyntaxError);
        // Text 50, read before the damage, still comes from the file.
        QCOMPARE(tree.label23->text(), QString("Delovi"));
        // Button4 takes text 132 and GroupBox10 text 136: the shipped English words.
        const LanguageTable& english = BuiltInEnglishTexts();
        QVERIFY(!english.LanguageText(132).empty() && !english.LanguageText(136).empty());
        QCOMPARE(tree.button4->text().toStdString(), english.LanguageText(132));
        SettingsTree settings;
        // Loading the settings form from the same damaged file shows no second message.
        LoadLanguage(&settings.dialog, kFormSettings, folder.path().toStdString(), "Bad", table);
        QCOMPARE(settings.kerf->title().toStdString(), english.LanguageText(136));
        QCOMPARE(messages.Shown().size(), 1);
        QCOMPARE(messages.Shown().at(0).kind, MessageKind::Error);
        // The message gives the full file path and the line of the damage as literal text, with
        // text number -1.
        QCOMPARE(messages.Shown().at(0).text,
                 QString("Language file has error: %1, line 2")
                     .arg(QDir(folder.path()).filePath("Lang/Bad.trl")));
        QCOMPARE(messages.Shown().at(0).textNumber, -1);
    }

    void missingFileFallsBackToBuiltInCaptions() {
        QTemporaryDir folder;
        test::ScriptedMessageService messages;
        LanguageTable table;
        MainWindowTree tree;
        // A tooltip with no built-in caption must survive the fallback.
        tree.newProjectButton->setToolTip("designer hint");
        QCOMPARE(
            LoadLanguage(&tree.window, kFormMain, folder.path().toStdString(), "Nowhere", table),
            LanguageLoadStatus::MissingFile);
        // With no file, elements get the built-in captions, which here are Serbian words.
        QCOMPARE(tree.label23->text(), QString("BROJ UNETIH ELEMENATA"));
        QCOMPARE(tree.button4->text(), QString("AUTOMATSKI "));
        QCOMPARE(tree.pages->tabText(0), QString("Unos i statistike"));
        // Elements without a built-in caption keep what they have.
        QCOMPARE(tree.newProjectButton->toolTip(), QString("designer hint"));
        // The table itself is filled too, so lookups such as text 130 answer from the built-in
        // set.
        QCOMPARE(QString::fromStdString(table.LanguageText(130)), QString("TABLE"));
        QCOMPARE(messages.Shown().size(), 1);
        QCOMPARE(messages.Shown().at(0).kind, MessageKind::Warning);
        QVERIFY(messages.Shown().at(0).text.contains("Nowhere.trl"));

        SettingsTree settings;
        // A second form loaded from the same missing file adds no second warning.
        LoadLanguage(&settings.dialog, kFormSettings, folder.path().toStdString(), "Nowhere",
                     table);
        QCOMPARE(settings.dialog.windowTitle(), QString("Opcije"));
        QCOMPARE(settings.units.at(1)->text(), QString("cm"));
        QCOMPARE(messages.Shown().size(), 1);
    }

    void dialogsOwnedByTheWindowKeepTheirControls() {
        // A dialog created before the window's own controls, holding controls with the same
        // names as form 1 elements (the band dialog's grid) or names the window lacks.
        QMainWindow window;
        // The dialog and its controls are created before the window's grid, so among the window's
        // children they come first.
        auto* dialog = new QDialog(&window);
        auto* dialogGrid = new QTableWidget(3, 5, dialog);
        dialogGrid->setObjectName("StringGrid1");
        dialogGrid->setHorizontalHeaderLabels({"a", "b", "c", "d", "e"});
        auto* dialogLabel = new QLabel("Kerf", dialog);
        dialogLabel->setObjectName("Label42");
        auto* grid = new QTableWidget(3, 5);
        grid->setObjectName("StringGrid1");
        window.setCentralWidget(grid);

        LanguageTable table = SampleTable();
        // Text 223 is added as well; afterwards only the window's own grid has the new header,
        // while the dialog's grid and Label42 keep their texts.
        table.SetText(223, "Band");
        ApplyLanguage(&window, kFormMain, table);
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QString("Length"));
        QCOMPARE(dialogGrid->horizontalHeaderItem(1)->text(), QString("b"));
        QCOMPARE(dialogLabel->text(), QString("Kerf"));
    }

    void shippedFilesLoadIntoTheMainWindow() {
        const QString home = qEnvironmentVariable("TRIMORA_HOME");
        // Without TRIMORA_HOME there are no shipped files to read, so the test is skipped.
        if (home.isEmpty()) QSKIP("no program folder");
        test::ScriptedMessageService messages;
        LanguageTable table;
        MainWindowTree tree;
        QCOMPARE(LoadLanguage(&tree.window, kFormMain, home.toStdString(), "English", table),
                 LanguageLoadStatus::Ok);
        QCOMPARE(tree.button4->text(), QString("AUTOMATIC"));
        // Loading a second language into the same table and window replaces the first one's texts;
        // the Serbian caption keeps its trailing space.
        QCOMPARE(LoadLanguage(&tree.window, kFormMain, home.toStdString(), "Srpski", table),
                 LanguageLoadStatus::Ok);
        QCOMPARE(tree.button4->text(), QString("AUTOMATSKI "));
        QVERIFY(messages.Shown().isEmpty());
    }
};

QTEST_MAIN(TestLanguageApplier)
#include "test_language_applier.moc"

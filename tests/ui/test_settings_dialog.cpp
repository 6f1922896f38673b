// The settings dialog and the project details dialog on their own: every control writes its
// setting, length and price fields check what was typed, a unit change converts everything.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "config/band_table.h"
#include "config/language.h"
#include "core/tables.h"
#include "program_folder_copy.h"
#include "ui/details_dialog.h"
#include "ui/language_applier.h"
#include "ui/settings_dialog.h"
#include "ui_test_support.h"

using namespace trimora;

namespace {

// qgetenv returns an empty array when TRIMORA_HOME is not set, which gives an empty path.
std::filesystem::path Folder() {
    return std::filesystem::path(qgetenv("TRIMORA_HOME").toStdString());
}

// Members are built in declaration order. The session gets the already built settings and bands,
// project refers into the session, and dialog comes last. The dialog's text callback reads texts,
// which the constructor body fills.
struct Fixture {
    Settings settings;
    BandTable bands;
    ProjectSession session{settings, bands, {}, Folder()};
    Project& project = session.project();
    LanguageTable texts;
    TFSettings dialog;

    // Unit 0 is the default. The unit and the English language file are set after the dialog is
    // built. FormActivate then fills every control from these settings, so each test starts with
    // fields in this unit. currentLanguage is fixed to English for the language list.
    explicit Fixture(LengthUnit unit = 0)
        : dialog(settings, session, Folder(), [this](int n) { return Text(n); }) {
        settings.JedMere = unit;
        LoadLanguageFile(Folder(), "English", texts);
        dialog.currentLanguage = [] { return QStringLiteral("English"); };
        dialog.FormActivate();
    }
    // Language text n as a QString. Captions set by ApplyLanguage are compared against it.
    QString Text(int n) const { return QString::fromStdString(texts.LanguageText(n)); }
    template <class T>
    T* Find(const char* name) {
        // qFatal stops the run and names the missing control, rather than letting a test
        // dereference null later.
        T* child = dialog.findChild<T*>(name);
        if (child == nullptr) qFatal("no control %s", name);
        return child;
    }
    QRadioButton* UnitButton(int unit) {
        // RadioGroup2's buttons in child order. The index equals the JedMere value, as
        // UnitButton(1) giving JedMere 1 shows below.
        return Find<QWidget>("RadioGroup2")->findChildren<QRadioButton*>().at(unit);
    }
};

// The row count is raised before writing, so rows are numbered from 1 and each call fills the new
// last row. From 0, the first call writes row 1. Columns not listed are left as the grid has them.
void AddRow(TableGrid& grid, int32_t& rows,
            std::initializer_list<std::pair<int, const char*>> cells) {
    ++rows;
    for (const auto& [column, text] : cells) grid.SetCell(column, rows, text);
}

// Enters the field, types the text and leaves it with Enter.
void TypeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus(Qt::OtherFocusReason);
    // Lets the focus change settle before the explicit focus-in is sent.
    QCoreApplication::processEvents();
    QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
    // The remembered text is taken when the field is entered.
    QCoreApplication::sendEvent(edit, &focusIn);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // Return leaves the field, which either commits the text or warns and restores the remembered
    // text.
    QTest::keyClick(edit, Qt::Key_Return);
}

}  // namespace

class TestSettingsDialog : public QObject {
    Q_OBJECT
private slots:
    // The Fixture already filled the controls once, so FormActivate is called again after these
    // settings change.
    void fillsEveryControlFromTheSettings() {
        test::ProgramFolderCopy folder;
        Fixture f;
        f.settings.Testera = 32;
        f.settings.DefSheetWidth = 270;
        f.settings.CENA1 = 1234.5678f;
        f.settings.manparam = 0;
        f.settings.XlAutoPref = 2;
        f.settings.DefFont = "Courier";
        f.settings.StatFontSize = 11;
        f.settings.LayoutSrafura = 12;
        f.settings.BestTime = 45;
        f.dialog.FormActivate();
        QCOMPARE(f.dialog.windowTitle(), f.Text(49));
        // Testera 32 tenths shows as 3.2 and DefSheetWidth 270 as 27. The price shows two
        // decimals, so 1234.5678 reads 1234.57.
        QCOMPARE(f.Find<QLineEdit>("testera")->text(), "3.2");
        QCOMPARE(f.Find<QLineEdit>("defwidth")->text(), "27");
        QCOMPARE(f.Find<QLineEdit>("cena1")->text(), "1234.57");
        QCOMPARE(f.Find<QSlider>("TrackBar1")->value(), 0);
        QCOMPARE(f.Find<QSlider>("TrackBar2")->value(), 2);
        QCOMPARE(f.Find<QSpinBox>("BestTime")->value(), 45);
        QVERIFY(f.UnitButton(0)->isChecked());
        // XlAutoPref 2 checks the third button of RadioGroup1; clicking button 0 later sets
        // XlAutoPref 0.
        QVERIFY(f.Find<QWidget>("RadioGroup1")->findChildren<QRadioButton*>().at(2)->isChecked());
        // The font caption is DefFont, StatFontSize and "pt".
        QCOMPARE(f.Find<QLabel>("lbl_font")->text(), "Courier 11 pt");
        QCOMPARE(f.Find<QLabel>("Label9")->text(), "12");
        QCOMPARE(f.Find<QComboBox>("ComboBox1")->currentText(), "English");
        QVERIFY(f.Find<QComboBox>("ComboBox1")->findText("Srpski") >= 0);
        // Filling writes nothing back.
        QCOMPARE(f.settings.CENA1, 1234.5678f);
    }

    void bestTimeKeepsItsRangeAndTakesItsTexts() {
        test::ProgramFolderCopy folder;
        Fixture f;
        auto* spin = f.Find<QSpinBox>("BestTime");
        QCOMPARE(f.settings.BestTime, 10);
        QCOMPARE(spin->value(), 10);
        // Typed beyond either end, the value stays within one second and an hour.
        spin->setValue(0);
        QCOMPARE(f.settings.BestTime, 1);
        spin->setValue(100000);
        QCOMPARE(f.settings.BestTime, 3600);
        ApplyLanguage(&f.dialog, kFormSettings, f.texts);
        QCOMPARE(f.Find<QLabel>("lbl_best_time")->text(), f.Text(181));
        // Checking that the text is not empty keeps the comparison from passing on two empty
        // strings. The same check recurs below.
        QVERIFY(!f.Text(181).isEmpty());
        QCOMPARE(spin->toolTip(), f.Text(183));
        QVERIFY(!f.Text(183).isEmpty());
        // The load switches name the projects they concern: the older line-based ones.
        QCOMPARE(f.Find<QGroupBox>("GroupBox1")->title(), f.Text(400));
        QVERIFY(f.Text(400).contains("TRIMORA 1.5"));
    }

    void sawRulesFillWriteAndTakeTheirTexts() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        Fixture f;
        f.settings.TrimLength = 150;
        f.settings.MaxStages = 3;
        f.settings.FirstCut = 1;
        f.dialog.FormActivate();
        // TrimLength 150 tenths shows as 15. TrimWidth, left at its default, shows as 0.
        QCOMPARE(f.Find<QLineEdit>("TrimLength")->text(), "15");
        QCOMPARE(f.Find<QLineEdit>("TrimWidth")->text(), "0");
        auto* stages = f.Find<QComboBox>("MaxStages");
        auto* first = f.Find<QComboBox>("FirstCut");
        QCOMPARE(stages->currentText(), "3");
        QCOMPARE(first->currentIndex(), 1);

        // The dialog is shown and tab 1 made current so that the TrimWidth field is visible and
        // can take keyboard focus.
        f.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.dialog));
        f.Find<QTabWidget>("PageControl1")->setCurrentIndex(1);
        auto* ends = f.Find<QLineEdit>("TrimWidth");
        // 12.5 mm is stored as 125 tenths.
        TypeInto(ends, "12.5");
        QCOMPARE(f.settings.TrimWidth, 125);
        QVERIFY(messages.Shown().isEmpty());
        // No trim beyond 100 mm: a warning, and the setting stays.
        TypeInto(ends, "150");
        // 150 mm is 1500 tenths, beyond the limit. Message 296 is shown and the field falls back
        // to its remembered 12.5.
        QCOMPARE(messages.ShownNumbers(), QList<int>{296});
        QCOMPARE(f.settings.TrimWidth, 125);
        QCOMPARE(ends->text(), "12.5");
        // Item 0 is any number of stages, the others are 2 to 4.
        for (const auto& [index, value] : {std::pair{0, 0}, std::pair{1, 2}, std::pair{3, 4}}) {
            // Index 0 stores 0, and any higher index i stores i + 1: 1 gives 2 and 3 gives 4.
            emit stages->activated(index);
            QCOMPARE(f.settings.MaxStages, value);
        }
        // For FirstCut the index is stored as it is, so 2 gives 2.
        emit first->activated(2);
        QCOMPARE(f.settings.FirstCut, 2);

        ApplyLanguage(&f.dialog, kFormSettings, f.texts);
        const std::pair<const char*, int> captions[] = {{"lbl_trim_length", 665},
                                                        {"lbl_trim_width", 666},
                                                        {"lbl_max_stages", 667},
                                                        {"lbl_first_cut", 669},
                                                        {"lbl_trim_note", 673}};
        for (const auto& [name, number] : captions) {
            QCOMPARE(f.Find<QLabel>(name)->text(), f.Text(number));
            QVERIFY(!f.Text(number).isEmpty());
        }
        QCOMPARE(f.Find<QGroupBox>("grp_board_trim")->title(), f.Text(664));
        // Combo items are translated too: MaxStages item 0 is text 668 and FirstCut item 1 is text
        // 671.
        QCOMPARE(stages->itemText(0), f.Text(668));
        QCOMPARE(first->itemText(1), f.Text(671));
    }

    // Each control writes its setting as soon as it changes, with no O.K. needed. All the checks
    // follow the whole batch of changes.
    void controlsWriteTheirSettings() {
        test::ProgramFolderCopy folder;
        Fixture f;
        bool banding = false;
        // Switching banding is also reported through onBandingChanged, besides writing Kantiranje.
        f.dialog.onBandingChanged = [&](bool on) { banding = on; };
        // TrackBar2 writes autoparam and TrackBar1 writes manparam, as the checks below show.
        f.Find<QSlider>("TrackBar2")->setValue(0);
        f.Find<QSlider>("TrackBar1")->setValue(1);
        f.Find<QCheckBox>("kantiranje")->setChecked(true);
        f.Find<QCheckBox>("chk_print_duplicate")->setChecked(false);
        f.Find<QCheckBox>("LoadSema")->setChecked(false);
        f.Find<QWidget>("RadioGroup1")->findChildren<QRadioButton*>().at(0)->click();
        f.Find<QLineEdit>("CompanyName")->setText("Stolarija");
        f.Find<QComboBox>("ComboBox2")->setEditText("yyyy-mm-dd");
        // ScrollBar1 writes LayoutSrafura, and Label9 and the Image1 preview follow it.
        f.Find<QScrollBar>("ScrollBar1")->setValue(5);
        f.Find<QSpinBox>("BestTime")->setValue(90);
        QCOMPARE(f.settings.autoparam, 0);
        QCOMPARE(f.settings.BestTime, 90);
        QCOMPARE(f.settings.manparam, 1);
        QVERIFY(f.settings.Kantiranje);
        QVERIFY(banding);
        QVERIFY(!f.settings.PrintDuplicate);
        QVERIFY(!f.settings.LoadSema);
        QCOMPARE(f.settings.XlAutoPref, 0);
        QCOMPARE(f.settings.CompanyName, std::string("Stolarija"));
        QCOMPARE(f.settings.DateFormat, std::string("yyyy-mm-dd"));
        QCOMPARE(f.settings.LayoutSrafura, 5);
        QCOMPARE(f.Find<QLabel>("Label9")->text(), "5");
        QVERIFY(!f.Find<QLabel>("Image1")->pixmap().isNull());
    }

    void lengthFieldRestoresItsTextOnError() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        Fixture f;
        // Set before show; the field restored after the error reads 0.4, the text for 4 tenths.
        f.settings.Testera = 4;
        f.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.dialog));
        auto* testera = f.Find<QLineEdit>("testera");
        TypeInto(testera, "abc");
        // Unreadable text gives message 272 and the setting stays at 4.
        QCOMPARE(messages.ShownNumbers(), QList<int>{272});
        QCOMPARE(testera->text(), "0.4");
        QCOMPARE(f.settings.Testera, 4);
        messages.Clear();
        TypeInto(testera, "3.14");
        QVERIFY(messages.Shown().isEmpty());
        // 3.14 mm is stored as 31 tenths and the field is rewritten as 3.1.
        QCOMPARE(testera->text(), "3.1");
        QCOMPARE(f.settings.Testera, 31);
        TypeInto(testera, "9000");
        // 9000 mm is out of range: message 296 and the setting stays at 31.
        QCOMPARE(messages.ShownNumbers(), QList<int>{296});
        QCOMPARE(f.settings.Testera, 31);
    }

    void priceAbcWarnsAndRestores() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        Fixture f;
        auto* cena1 = f.Find<QLineEdit>("cena1");
        // Price fields write on each text change, without leaving the field.
        cena1->setText("12.5");
        QCOMPARE(f.settings.CENA1, 12.5f);
        cena1->setText("abc");
        // "abc" gives a warning 296, the field goes back to the last good 12.5 and CENA1 is
        // unchanged.
        QCOMPARE(messages.ShownNumbers(), QList<int>{296});
        QCOMPARE(messages.Shown().front().kind, MessageKind::Warning);
        QCOMPARE(cena1->text(), "12.5");
        QCOMPARE(f.settings.CENA1, 12.5f);
        f.Find<QLineEdit>("cena2")->setText("3");
        QCOMPARE(f.settings.CENA2, 3.0f);
    }

    void unitChangeConvertsFieldsTablesAndBands() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        Fixture f;
        f.settings.Testera = 4;
        f.settings.Visak = 60;
        f.settings.DefSheetHeight = 190;
        // A band file from before files recorded their unit: in millimetres like the rest.
        QVERIFY(SaveBandTypes(BandTypesFile(Folder()),
                              ParseBandTypes("-\r\n0\r\n\r\n0\r\n0\r\nPVC\r\n2\r\n*\r\n30\r\n"
                                             "0.8\r\n")
                                  .table) == 0);
        // The second sheet row has two unreadable cells, "x" and "y", which is where
        // sheetCellsKept 2 comes from. The part row also fills columns 10 to 13.
        AddRow(f.project.sheets, f.project.SheetRowCount, {{1, "2750"}, {2, "1830"}, {3, "1"}});
        AddRow(f.project.sheets, f.project.SheetRowCount, {{1, "x"}, {2, "y"}, {3, "1"}});
        AddRow(f.project.parts, f.project.PartRowCount,
               {{1, "600"}, {2, "400"}, {3, "1"}, {10, "0"}, {11, "0"}, {12, "0"}, {13, "0"}});
        int calls = 0;
        // Called once per actual unit change, with a count of the cells that kept their text.
        f.dialog.onUnitChanged = [&](const UnitChangeOutcome& outcome) {
            ++calls;
            QCOMPARE(outcome.sheetCellsKept, 2);
        };
        f.UnitButton(1)->click();
        QCOMPARE(calls, 1);
        QCOMPARE(f.settings.JedMere, 1);
        // Every length field now shows one tenth of its millimetre reading. Testera 4 tenths, i.e.
        // 0.4 mm, shows as 0.04, Visak 60 as 0.6 and DefSheetHeight 190 as 1.9.
        QCOMPARE(f.Find<QLineEdit>("testera")->text(), "0.04");
        QCOMPARE(f.Find<QLineEdit>("minviska")->text(), "0.6");
        QCOMPARE(f.Find<QLineEdit>("defheight")->text(), "1.9");
        QCOMPARE(f.project.sheets.Cell(1, 1), std::string("275"));
        QCOMPARE(f.project.parts.Cell(1, 1), std::string("60"));
        QCOMPARE(f.project.sheets.Cell(1, 2), std::string("x"));
        // One warning for the table, naming how many cells kept their text.
        QCOMPARE(messages.ShownNumbers(), QList<int>{293});
        QVERIFY(messages.Shown().front().text.startsWith(f.Text(293)));
        // The message starts with text 293 and ends with text 95 followed by the count 2.
        QVERIFY(messages.Shown().front().text.endsWith(f.Text(95) + " 2"));
        // Lengths and prices in centimetres now, and the file says so.
        const BandTable after = LoadBandTypes(BandTypesFile(Folder())).table;
        QCOMPARE(after.records[0].price, std::string("per cm"));
        // The lengths 2 and 30 shrink tenfold to 0.2 and 3, while 0.8 grows to 8, a price per
        // millimetre becoming one per centimetre.
        QCOMPARE(after.records[1], (BandRecord{"PVC", "0.2", "*", "3", "8"}));
        // The same unit again changes nothing.
        f.UnitButton(1)->click();
        QCOMPARE(calls, 1);
    }

    void cancelLeavesEverySettingAsItWas() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        Fixture f;
        AddRow(f.project.sheets, f.project.SheetRowCount, {{1, "2750"}, {2, "1830"}, {3, "1"}});
        AddRow(f.project.parts, f.project.PartRowCount,
               {{1, "764.5"}, {2, "400"}, {3, "1"}, {10, "0"}, {11, "0"}, {12, "0"}, {13, "0"}});
        // The band file's bytes are read before any change, so the file can be compared byte for
        // byte after cancel.
        QFile bandFile(QString::fromStdString(BandTypesFile(Folder()).string()));
        QVERIFY(bandFile.open(QIODevice::ReadOnly));
        const QByteArray bandsBefore = bandFile.readAll();
        bandFile.close();
        f.dialog.show();  // opened with these tables
        // A copy of the settings to compare with operator== after cancel.
        const Settings before = f.settings;
        int unitCalls = 0;
        f.dialog.onUnitChanged = [&](const UnitChangeOutcome&) { ++unitCalls; };
        bool banding = false;
        f.dialog.onBandingChanged = [&](bool on) { banding = on; };

        // A unit into which 764.5 mm does not go back exactly, and a few plain settings.
        f.UnitButton(3)->click();
        QCOMPARE(unitCalls, 1);
        // The unit change has already rewritten the part length.
        QVERIFY(f.project.parts.Cell(1, 1) != "764.5");
        f.Find<QSlider>("TrackBar1")->setValue(2);
        f.Find<QCheckBox>("kantiranje")->setChecked(true);
        QVERIFY(banding);
        f.Find<QComboBox>("areastyle_combo")->setCurrentIndex(4);
        f.Find<QLineEdit>("CompanyName")->setText("Stolarija");
        // Settings must differ before cancel, or the equality checked afterwards would prove
        // nothing.
        QVERIFY(!(f.settings == before));
        // A kerf typed but not yet left does not count either.
        f.dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.dialog));
        auto* kerf = f.Find<QLineEdit>("testera");
        kerf->setFocus(Qt::OtherFocusReason);
        kerf->selectAll();
        QTest::keyClicks(kerf, "0.5");
        QVERIFY(kerf->hasFocus());

        auto* cancel = f.Find<QPushButton>("btnCancel");
        ApplyLanguage(&f.dialog, kFormSettings, f.texts);
        QCOMPARE(cancel->text(), f.Text(532));
        cancel->click();
        // Cancel rejects the dialog. The settings equal the copy, and the tables hold their
        // original text such as 764.5 rather than a converted-back value. The band file has its
        // old bytes.
        QCOMPARE(f.dialog.result(), int(QDialog::Rejected));
        QVERIFY(f.settings == before);
        QCOMPARE(f.project.sheets.Cell(1, 1), std::string("2750"));
        QCOMPARE(f.project.parts.Cell(1, 1), std::string("764.5"));
        QCOMPARE(f.project.sheets.Cell(2, 1), std::string("1830"));
        QCOMPARE(f.project.parts.Cell(2, 1), std::string("400"));
        QVERIFY(bandFile.open(QIODevice::ReadOnly));
        QCOMPARE(bandFile.readAll(), bandsBefore);
        // The window is told, so its pages show the old unit and banding again.
        QCOMPARE(unitCalls, 2);
        QVERIFY(!banding);

        // O.K. keeps what was changed.
        f.dialog.show();
        f.Find<QSlider>("TrackBar1")->setValue(2);
        f.Find<QPushButton>("Button1")->click();
        QCOMPARE(f.settings.manparam, 2);
    }

    void soundFileAndFont() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        Fixture f;
        f.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.dialog));
        auto* sound = f.Find<QLineEdit>("SoundPath");
        TypeInto(sound, "/no/such/file.wav");
        // A missing file gives message 243, and both the field and SoundPath fall back to
        // sound.wav in the program folder.
        QCOMPARE(messages.ShownNumbers(), QList<int>{243});
        QCOMPARE(sound->text(), QString::fromStdString((Folder() / "sound.wav").string()));
        QCOMPARE(f.settings.SoundPath, (Folder() / "sound.wav").string());

        // soundChooser stands in for the file dialog. BitBtn1 stores whatever path it returns.
        f.dialog.soundChooser = [] { return QStringLiteral("/tmp/chosen.wav"); };
        f.Find<QPushButton>("BitBtn1")->click();
        QCOMPARE(f.settings.SoundPath, std::string("/tmp/chosen.wav"));

        int fontChanges = 0;
        f.dialog.onFontChanged = [&] { ++fontChanges; };
        // A font comes back only when the chooser is handed Arial at 8 points, so the change below
        // also proves Button2 passes the current font as that.
        f.dialog.fontChooser = [](const QFont& initial) -> std::optional<QFont> {
            if (initial.family() != "Arial" || initial.pointSize() != 8) return std::nullopt;
            QFont font("Times");
            font.setPointSize(12);
            return font;
        };
        f.Find<QPushButton>("Button2")->click();
        QCOMPARE(fontChanges, 1);
        // Only the size is taken from the chosen font. The caption is built from DefFont and 12.
        QCOMPARE(f.settings.StatFontSize, 12);
        QCOMPARE(f.Find<QLabel>("lbl_font")->text(),
                 QString::fromStdString(f.settings.DefFont) + " 12 pt");
        // nullopt acts as a cancelled choice: nothing is written and onFontChanged is not called.
        f.dialog.fontChooser = [](const QFont&) { return std::nullopt; };
        f.Find<QPushButton>("Button2")->click();
        QCOMPARE(fontChanges, 1);
    }

    void areaStyleAndLanguage() {
        test::ProgramFolderCopy folder;
        Fixture f;
        int areaChanges = 0;
        QString chosen;
        f.dialog.onAreaStyleChanged = [&] { ++areaChanges; };
        f.dialog.onLanguageChosen = [&](const QString& name) { chosen = name; };
        auto* area = f.Find<QComboBox>("areastyle_combo");
        // Six area styles. Emitting activated runs the handler, which stores the index and calls
        // onAreaStyleChanged.
        QCOMPARE(area->count(), 6);
        area->setCurrentIndex(2);
        emit area->activated(2);
        QCOMPARE(f.settings.AreaStyle, 2);
        QCOMPARE(areaChanges, 1);
        auto* languages = f.Find<QComboBox>("ComboBox1");
        const int serbian = languages->findText("Srpski");
        languages->setCurrentIndex(serbian);
        emit languages->activated(serbian);
        // A language choice is only reported by name through onLanguageChosen, and it leaves the
        // area style list as it was.
        QCOMPARE(chosen, "Srpski");
        QCOMPARE(area->currentIndex(), 2);
    }

    void detailsDialogEnterOnThirdLineGoesToThePhone() {
        ProjectDetails details;
        details.address2 = "Main street 1";
        details.clientNote = "keep";
        // TPrProp edits a copy of the details it is given. Only O.K. writes them back, as the next
        // test shows for close.
        TPrProp dialog(details);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* memo = dialog.findChild<QPlainTextEdit*>("cl_address");
        // With address1 empty, address2 alone appears as the memo's first line.
        QCOMPARE(memo->toPlainText(), "Main street 1");
        memo->setFocus();
        memo->moveCursor(QTextCursor::End);
        // The first two Returns add lines. A Return on the third line moves focus to cl_phone
        // instead of adding a fourth line.
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, "Belgrade");
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, "Serbia");
        QTest::keyClick(memo, Qt::Key_Return);
        QCOMPARE(memo->document()->blockCount(), 3);
        QCOMPARE(memo->toPlainText(), "Main street 1\nBelgrade\nSerbia");
        QCOMPARE(QApplication::focusWidget(), dialog.findChild<QWidget*>("cl_phone"));

        auto* name = dialog.findChild<QLineEdit*>("cl_name");
        QCOMPARE(name->maxLength(), 25);
        QCOMPARE(dialog.findChild<QLineEdit*>("cl_note")->maxLength(), 100);
        QCOMPARE(dialog.findChild<QLineEdit*>("cover_title")->maxLength(), 60);
        name->setFocus();
        // maxLength 25 cuts the 30 typed characters to 25.
        QTest::keyClicks(name, QString(30, 'n'));
        QCOMPARE(name->text().size(), 25);
        // O.K. writes the memo lines from the top, so "Main street 1" moves from address2 to
        // address1 and "Serbia" becomes address3. The note, left untouched, keeps "keep".
        dialog.findChild<QPushButton*>("Button1")->click();
        QCOMPARE(details.address1, std::string("Main street 1"));
        QCOMPARE(details.address3, std::string("Serbia"));
        QCOMPARE(details.clientName, std::string(25, 'n'));
        QCOMPARE(details.clientNote, std::string("keep"));
    }

    void detailsDialogClosedDiscards() {
        ProjectDetails details;
        details.author = "Ana";
        TPrProp dialog(details);
        dialog.show();
        dialog.findChild<QLineEdit*>("author")->setText("Other");
        // Closing without O.K. writes nothing back.
        dialog.close();
        QCOMPARE(details.author, std::string("Ana"));
        // Shown again, it starts from the details.
        dialog.show();
        QCOMPARE(dialog.findChild<QLineEdit*>("author")->text(), "Ana");
    }
};

QTEST_MAIN(TestSettingsDialog)
#include "test_settings_dialog.moc"

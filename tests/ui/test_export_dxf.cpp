// The DXF export dialog: loading the settings file into the controls, the layer table toggle,
// layer-name edits, and Export writing the drawing and storing the settings.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "config/memory_store.h"
#include "core/text_numbers.h"
#include "dxf/dxf_settings.h"
#include "program_folder_copy.h"
#include "ui/export_dxf_dialog.h"
#include "ui/main_form.h"
#include "ui_test_support.h"

using namespace trimora;

namespace {

// Returns an empty array when the file cannot be opened, so a deleted settings file reads as empty
// instead of failing. The tests compare these bytes before and after an action to show that
// nothing was stored.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// A dialog over a private copy of the program folder, whose DXF settings file the tests may
// rewrite or delete. Members initialise in declaration order, so folder must stay above
// settingsPath and settingsPath above dialog; otherwise the dialog would be built from an empty
// path.
struct Fixture {
    test::ProgramFolderCopy folder;
    test::ScriptedMessageService messages;
    QString settingsPath =
        QString::fromStdString(DxfSettingsFile(folder.Path().toStdString()).string());
    Project project;
    // The text callback turns each number into "text N", so no language file is read for the
    // dialog's own texts.
    TExportDXF dialog{settingsPath.toStdString(), [](int n) { return QString("text %1").arg(n); }};
    QTemporaryDir output;
    QStringList asked;  // folders the file question started in
    // What the file question returns. When it is left empty, the export counts as cancelled and
    // the dialog stays open.
    QString answer;

    // One sheet row and one part row in the tables, plus one sheet instance with one placed part
    // on it, give the export something to draw. The instance sizes are ten times the sheet cells
    // (28000 for 2800).
    Fixture() {
        project.sheets.SetCell(1, 1, "2800");
        project.sheets.SetCell(2, 1, "2070");
        project.sheets.SetCell(4, 1, "MDF");
        project.SheetRowCount = 1;
        project.parts.SetCell(1, 1, "500");
        project.parts.SetCell(2, 1, "300");
        project.parts.SetCell(4, 1, "SIDE");
        project.PartRowCount = 1;
        project.input.SheetInstances = {{28000, 20700, 1, 1, 1}};
        project.result.PlacedParts = {{1, 0, 0, 5040, 3040, 0, 1}};
        // Both callbacks capture this, so a Fixture must not be copied or moved once it is built.
        dialog.source = [this] {
            DxfExportSource source;
            source.project = &project;
            source.layouts.layouts = {{1, 1}};
            source.kerf = 40;
            return source;
        };
        dialog.chooseFile = [this](const QString& start) {
            asked << start;
            return answer;
        };
    }
    // Warns with the control's name before returning null, so the log names a renamed or missing
    // control.
    template <typename T>
    T* Find(const char* name) {
        T* found = dialog.findChild<T*>(name);
        if (!found) qWarning("control %s missing", name);
        return found;
    }
};

}  // namespace

class TestExportDxf : public QObject {
    Q_OBJECT
private slots:
    // Showing the dialog reads the settings file into the controls. The customise button then
    // switches between the two fixed heights, from collapsed to expanded and back.
    void activationLoadsTheFileAndTheButtonTogglesTheLayerTable() {
        Fixture f;
        f.dialog.show();
        QCOMPARE(f.dialog.height(), TExportDXF::kCollapsedHeight);
        auto* versions = f.Find<QComboBox>("cmbVersions");
        QCOMPARE(versions->count(), 10);
        QCOMPARE(versions->currentText(), QString("AutoCAD 2000"));
        QCOMPARE(f.Find<QLineEdit>("txtLayer1")->text(), QString("Parts"));
        QVERIFY(!f.Find<QLineEdit>("txtLayer0")->isEnabled());
        QCOMPARE(f.Find<QComboBox>("cmbOffcut")->currentText(), QString("Offcuts"));
        QCOMPARE(f.Find<QComboBox>("cmbLayer2")->currentText(), QString("Red"));
        QVERIFY(f.Find<QCheckBox>("chkLayoutHeader")->isChecked());
        QVERIFY(f.messages.Shown().isEmpty());

        QTest::mouseClick(f.Find<QPushButton>("spdCustomize"), Qt::LeftButton);
        QCOMPARE(f.dialog.height(), TExportDXF::kExpandedHeight);
        // The picture is saved only when the variable is set, and nothing is checked about it.
        if (const QByteArray dir = qgetenv("TRIMORA_SCREENSHOT_DIR"); !dir.isEmpty())
            f.dialog.grab().save(QString::fromLocal8Bit(dir) + "/export_dxf.png");
        QTest::mouseClick(f.Find<QPushButton>("spdCustomize"), Qt::LeftButton);
        QCOMPARE(f.dialog.height(), TExportDXF::kCollapsedHeight);
    }

    void layerNameEditIsStoredAndShownInEveryList() {
        Fixture f;
        f.dialog.show();
        const QByteArray before = ReadFile(f.settingsPath);
        auto* edit = f.Find<QLineEdit>("txtLayer1");
        edit->setText("");
        // The exit handler is called directly with the layer number. An emptied name is put back
        // as "Layer1".
        f.dialog.txtLayerExit(1);
        QCOMPARE(edit->text(), QString("Layer1"));
        QCOMPARE(ReadFile(f.settingsPath), before);  // an emptied name is not stored

        edit->setText("Ploče");
        f.dialog.txtLayerExit(1);
        QVERIFY(ReadFile(f.settingsPath).contains("<name>Ploče</name>"));
        // A stored name appears as item 1 of each layer list, while the lists keep their selected
        // indexes, 1 and 2.
        for (const char* list : {"cmbPart", "cmbOffcut", "cmbLayoutHeader"})
            QCOMPARE(f.Find<QComboBox>(list)->itemText(1), QString("Ploče"));
        QCOMPARE(f.Find<QComboBox>("cmbPart")->currentIndex(), 1);
        QCOMPARE(f.Find<QComboBox>("cmbOffcut")->currentIndex(), 2);
    }

    void exportWritesTheDrawingAndStoresTheSettings() {
        Fixture f;
        f.dialog.show();
        f.Find<QComboBox>("cmbLayer2")->setCurrentIndex(6);  // White
        // The stored-settings check below expects color 7 under the Offcuts name for the colour
        // chosen at index 6.
        f.answer = f.output.filePath("first.dxf");
        QTest::mouseClick(f.Find<QPushButton>("btnExport"), Qt::LeftButton);
        QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
        // The drawing opens with group code 0 and SECTION, each on its own line ended by CR LF.
        QVERIFY(ReadFile(f.answer).startsWith("0\r\nSECTION\r\n"));
        QVERIFY(ReadFile(f.answer).contains("LWPOLYLINE"));
        const QByteArray stored = ReadFile(f.settingsPath);
        QVERIFY(stored.contains("<name>Offcuts</name>\n      <color>7</color>"));
        QVERIFY(stored.contains(("filepath=\"" + f.answer + "\"").toUtf8()));

        // The next export starts in the folder of the last file.
        f.dialog.show();
        f.answer.clear();
        QTest::mouseClick(f.Find<QPushButton>("btnExport"), Qt::LeftButton);
        // value(1) is the start folder of the second question, which is the folder of first.dxf.
        // It gives an empty string if only one question was asked, so the check fails rather than
        // reading past the list.
        QCOMPARE(f.asked.value(1), f.output.path());
        QVERIFY(f.dialog.isVisible());  // cancelled: nothing happens
        QCOMPARE(ReadFile(f.settingsPath), stored);
        QVERIFY(f.messages.Shown().isEmpty());
    }

    void failedWriteShowsTheMessageAndStoresNothing() {
        Fixture f;
        f.dialog.show();
        const QByteArray before = ReadFile(f.settingsPath);
        // This subfolder does not exist, so the write fails.
        f.answer = f.output.filePath("missing/out.dxf");
        QTest::mouseClick(f.Find<QPushButton>("btnExport"), Qt::LeftButton);
        QCOMPARE(f.messages.ShownNumbers(), QList<int>{kTextDxfNotWritten});
        QVERIFY(f.dialog.isVisible());
        QCOMPARE(ReadFile(f.settingsPath), before);
    }

    void menuOpensTheDialogWithItsLanguageTexts() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        auto store = std::make_unique<MemoryStore>();
        store->Put("iLang", std::string("Finished"));
        store->Put("Jezik", std::string("Srpski"));
        TMainForm form(QString(), std::move(store));
        QAction* menu = form.findChild<QAction*>("toDXF");
        QVERIFY(menu->isEnabled());
        QString title, export_;
        // trigger blocks in the dialog's own event loop, so this zero-delay timer runs while the
        // dialog is the active modal widget. Clicking Cancel ends that loop and lets trigger
        // return. If no dialog is found, both strings stay empty and the comparisons below fail.
        QTimer::singleShot(0, &form, [&] {
            auto* dialog = qobject_cast<TExportDXF*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            title = dialog->windowTitle();
            export_ = dialog->findChild<QPushButton*>("btnExport")->text();
            if (const QByteArray dir = qgetenv("TRIMORA_SCREENSHOT_DIR"); !dir.isEmpty())
                dialog->grab().save(QString::fromLocal8Bit(dir) + "/export_dxf_srpski.png");
            dialog->findChild<QPushButton*>("btnCancel")->click();
        });
        menu->trigger();
        QCOMPARE(title, QString("Izvoz u DXF"));
        QCOMPARE(export_, QString("Izvezi"));
        QVERIFY(messages.Shown().isEmpty());
    }

    // Without the settings file, showing the dialog and pressing Export each report it once. The
    // version list stays empty, no drawing is written and the settings file is not created again.
    void missingSettingsFileIsReportedAndNoFileIsWritten() {
        Fixture f;
        QFile::remove(f.settingsPath);
        f.dialog.show();
        QCOMPARE(f.messages.ShownNumbers(), QList<int>{kTextDxfSettingsUnreadable});
        QCOMPARE(f.Find<QComboBox>("cmbVersions")->count(), 0);
        f.answer = f.output.filePath("out.dxf");
        QTest::mouseClick(f.Find<QPushButton>("btnExport"), Qt::LeftButton);
        QVERIFY(!QFile::exists(f.answer));
        QCOMPARE(f.messages.ShownNumbers(),
                 (QList<int>{kTextDxfSettingsUnreadable, kTextDxfSettingsUnreadable}));
        QVERIFY(!QFile::exists(f.settingsPath));
    }
};

QTEST_MAIN(TestExportDxf)
#include "test_export_dxf.moc"

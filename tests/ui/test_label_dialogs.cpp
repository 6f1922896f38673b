// The label windows: the print dialog's switches and style list, the style designer with its
// unit changes, margin check, new and deleted styles, the content setup with its clamped font
// sizes, and a damaged label settings file offered its shipped content back.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <memory>

#include "config/memory_store.h"
#include "core/tables.h"
#include "core/text_numbers.h"
#include "labels/label_file.h"
#include "program_folder_copy.h"
#include "ui/input_page.h"
#include "ui/label_dialogs.h"
#include "ui/main_form.h"
#include "ui/print_dialogs.h"
#include "ui_test_support.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

using namespace trimora;

namespace {

// Each test makes its own ProgramFolderCopy, and this is the label settings path inside that copy,
// so the dialogs and the checks read and write the same file.
std::filesystem::path LabelFile(const test::ProgramFolderCopy& folder) {
    return LabelSettingsPath(folder.Path().toStdString());
}

// QCOMPARE returns from the function it sits in, which a function returning LabelSettingsFile
// cannot do, so it runs in a lambda: a failed Open marks the test failed and the file comes back
// as Open left it.
LabelSettingsFile Reopened(const test::ProgramFolderCopy& folder) {
    LabelSettingsFile file;
    [&] { QCOMPARE(file.Open(LabelFile(folder)), 0); }();
    return file;
}

// Reads the text of the line edit with the given object name anywhere below the dialog.
QString EditText(QWidget* dialog, const char* name) {
    return dialog->findChild<QLineEdit*>(name)->text();
}

// The dialogs look their texts up by number; this source answers with the number itself in digits,
// so text 336 reads "336".
TextSource NumberText() {
    return [](int n) { return QString::number(n); };
}

// Saves a picture of the window when TRIMORA_SCREENSHOTS names a folder.
void Screenshot(QWidget* window, const char* name) {
    // With the variable unset or empty nothing is saved. adjustSize first gives the picture the
    // window's preferred size rather than whatever size it has while not shown.
    const QByteArray folder = qgetenv("TRIMORA_SCREENSHOTS");
    if (folder.isEmpty()) return;
    window->adjustSize();
    window->grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(name));
}

// Answers the print dialogs: the printer prints into a PDF file.
class ScriptedPrintDialogs : public PrintDialogs {
public:
    // Registers itself as the print dialogs the program asks for and unregisters on destruction,
    // so it answers only while the test that holds it runs.
    ScriptedPrintDialogs() { SetPrintDialogs(this); }
    ~ScriptedPrintDialogs() override { SetPrintDialogs(nullptr); }
    // Always accepting lets the print step go on without a real printer choice; outputFile must be
    // set before Print is pressed.
    bool ChoosePrinter(QWidget*, QPrinter& printer, QWidget*, const ProposedPages*) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputFile);
        return true;
    }
    // Keeps the preview pages so the test can count them, then lets printing go on.
    bool Preview(QWidget*, const std::vector<QImage>& pages) override {
        previewed = pages;
        return true;
    }
    void PrinterSetup(QWidget*, QPrinter&) override {}
    bool ChooseOptions(QWidget*, QWidget*) override { return true; }
    // Records the name the program proposes and answers with pdfName, which the test sets before
    // each save.
    QString PdfFileName(QWidget*, const QString& proposed) override {
        proposedPdf = proposed;
        return pdfName;
    }
    // outputFile and pdfName are set by the test; proposedPdf and previewed are filled by the
    // dialog's calls.
    QString outputFile, pdfName, proposedPdf;
    std::vector<QImage> previewed;
};

// Extracts the PDF's text with the pdftotext tool, the "-" argument sending it to standard output,
// and waits at most 60 s. If the tool cannot run, the result is empty and the text checks that
// follow fail.
QString PdfText(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Two parts on one sheet size, laid out.
void RunSmallJob(TMainForm& form) {
    // Rows go straight into the project: one sheet row whose name "board" later shows only on the
    // used-sheet or offcut labels, and the parts SIDE and TOP, whose names the label checks look
    // for.
    QVERIFY(AppendSheet(form.project(), {"100", "100", "2", "board"}, 1).Ok());
    QVERIFY(AppendPart(form.project(), {"SIDE", "90", "40", "3", "", "", 0}, form.Bands(), false, 1)
                .Ok());
    QVERIFY(AppendPart(form.project(), {"TOP", "60", "50", "1", "", "", 0}, form.Bands(), false, 1)
                .Ok());
    // The input page's tables are refreshed so they show the rows added behind them before Button4
    // lays them out.
    form.findChild<InputPage*>("pag1")->RefreshTables();
    form.findChild<QPushButton*>("Button4")->click();
}

// Opens File > Print labels, runs the step in the dialog and returns whether it ran.
bool InLabelDialog(TMainForm& form, const std::function<void(TfrmLabelPrint*)>& step) {
    // The Print labels action opens the dialog modally and does not return until it closes, so the
    // step is queued first on a zero timer and runs inside the dialog's event loop. If no
    // TfrmLabelPrint is the active modal window, the step never runs and false comes back.
    bool ran = false;
    QTimer::singleShot(0, &form, [&] {
        auto* dialog = qobject_cast<TfrmLabelPrint*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        ran = true;
        step(dialog);
        // A step that leaves the dialog open would keep trigger from returning; rejecting it ends
        // the modal loop.
        if (dialog->isVisible()) dialog->reject();
    });
    // Blocks until the dialog closes, by which time the queued step has run.
    form.findChild<QAction*>("Printlabels1")->trigger();
    return ran;
}

}  // namespace

// Each slot works on a fresh copy of the program folder and a scripted message service, so every
// message a dialog shows is recorded and answered from the test.
class TestLabelDialogs : public QObject {
    Q_OBJECT
private slots:
    void printDialogLoadsAndStoresItsSwitches() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        // The shipped label settings hold five styles, the first active, with part labels switched
        // on.
        TfrmLabelPrint dialog(LabelFile(folder), NumberText());
        // The Print button follows this hook; with no run to print it answers false and the button
        // must be disabled.
        dialog.printEnabled = [] { return false; };
        dialog.FormActivate();
        auto* styles = dialog.findChild<QComboBox*>("cmbLabelStyle");
        QCOMPARE(styles->count(), 5);
        QCOMPARE(styles->currentIndex(), 0);
        QVERIFY(dialog.findChild<QCheckBox*>("chkPart")->isChecked());
        QVERIFY(!dialog.findChild<QPushButton*>("btnPrint")->isEnabled());
        Screenshot(&dialog, "label_print.png");

        // chkUsedTable stands for LabelClass::UsedSheets: after O.K. that class is off while
        // Offcuts, left alone, stays on, and the chosen style 2 becomes the active one.
        dialog.findChild<QCheckBox*>("chkUsedTable")->setChecked(false);
        styles->setCurrentIndex(2);
        dialog.findChild<QPushButton*>("btnOK")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        LabelSettingsFile file = Reopened(folder);
        QCOMPARE(file.Active(), 2);
        QVERIFY(!file.Output(LabelClass::UsedSheets));
        QVERIFY(file.Output(LabelClass::Offcuts));

        // Cancel stores nothing.
        dialog.FormActivate();
        // FormActivate reloads the switches from the file, so unchecking parts here and cancelling
        // must leave Parts on in the file.
        dialog.findChild<QCheckBox*>("chkPart")->setChecked(false);
        dialog.findChild<QPushButton*>("btnCancel")->click();
        QVERIFY(Reopened(folder).Output(LabelClass::Parts));
        QVERIFY(messages.Shown().isEmpty());
    }

    void designerConvertsUnitsAndChecksMargins() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        // Style 0 is shown in millimetres, 37 wide and 70 long.
        TcstLabel designer(LabelFile(folder), NumberText());
        // Both printer edges are 4.2, the least margin the O.K. check lets through without a
        // warning.
        designer.printerEdges = [] { return PrinterEdges{4.2f, 4.2f}; };
        designer.requestedStyle = 0;
        designer.FormActivate();
        QCOMPARE(EditText(&designer, "txtSizeWidth"), QString("37"));
        QCOMPARE(EditText(&designer, "txtSizeLength"), QString("70"));
        Screenshot(&designer, "label_designer.png");

        // Index 2 is inches: 37 / 25.4 = 1.4567 shows as 1.457 and 70 / 25.4 = 2.7559 as 2.756, to
        // three decimals.
        designer.findChild<QComboBox*>("cmbSizeUnit")->setCurrentIndex(2);
        QCOMPARE(EditText(&designer, "txtSizeWidth"), QString("1.457"));
        QCOMPARE(EditText(&designer, "txtSizeLength"), QString("2.756"));
        QCOMPARE(designer.findChild<QLabel*>("lblSizeLengthUnit")->text(), QString("inch"));
        // Going back converts the rounded inches, 2.756 × 25.4 = 70.0024, so the length reads
        // 70.002 and is stored that way at the end.
        designer.findChild<QComboBox*>("cmbSizeUnit")->setCurrentIndex(0);
        QCOMPARE(EditText(&designer, "txtSizeLength"), QString("70.002"));

        // Stepping down stops above zero.
        designer.findChild<QLineEdit*>("txtMarginRight")->setText("0.1");
        // From 0.1 a step down is refused and one step up gives 0.2, so a step is 0.1; the 0.2 is
        // among the values stored at the end.
        designer.CSpinButton4DownClick();
        QCOMPARE(EditText(&designer, "txtMarginRight"), QString("0.1"));
        designer.CSpinButton4UpClick();
        QCOMPARE(EditText(&designer, "txtMarginRight"), QString("0.2"));

        // A top margin inside the printer's edge: O.K. raises it and the designer stays open.
        designer.findChild<QLineEdit*>("txtMarginLeft")->setText("5");
        // Left 5 lies past the 4.2 edge and top 2 inside it; only the top gets changed.
        designer.findChild<QLineEdit*>("txtMarginTop")->setText("2");
        messages.Answer(MessageAnswer::Ok);
        // Forcing Rejected beforehand lets the result check prove Button1Click did not accept the
        // dialog.
        designer.setResult(QDialog::Rejected);
        // Answering O.K. raises the top margin to the edge and stores the style at once, though
        // the designer stays open.
        designer.Button1Click();
        QCOMPARE(messages.ShownNumbers(), QList<int>{kTextMarginsOversized});
        QCOMPARE(EditText(&designer, "txtMarginTop"), QString("4.2"));
        QCOMPARE(designer.result(), int(QDialog::Rejected));
        QCOMPARE(Reopened(folder).Style(0)->MarginTop, std::string("4.2"));

        // Cancel keeps the 2 mm and closes the designer.
        designer.findChild<QLineEdit*>("txtMarginTop")->setText("2");
        // The top margin is again inside the edge, so the same warning comes; this time the
        // scripted answer is Cancel.
        messages.Answer(MessageAnswer::Cancel);
        designer.Button1Click();
        QCOMPARE(designer.result(), int(QDialog::Accepted));
        // The stored style also holds the earlier edits: the round-tripped length and the stepped
        // right margin.
        const LabelStyle stored = *Reopened(folder).Style(0);
        QCOMPARE(stored.MarginTop, std::string("2"));
        QCOMPARE(stored.SizeLength, std::string("70.002"));
        QCOMPARE(stored.MarginRight, std::string("0.2"));
    }

    void designerAddsSelectsAndDeletesStyles() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        TcstLabel designer(LabelFile(folder), NumberText());
        // requestedStyle picks the style shown on activation.
        designer.requestedStyle = 1;
        designer.FormActivate();
        auto* styles = designer.findChild<QComboBox*>("cmbLabelStyle");
        QCOMPARE(styles->currentIndex(), 1);
        // A new style is appended after the five shipped ones, selected, and starts blank: length
        // 0 and one layout row.
        designer.AddLabelStyle("Mine");
        QCOMPARE(styles->count(), 6);
        QCOMPARE(styles->currentText(), QString("Mine"));
        QCOMPARE(EditText(&designer, "txtSizeLength"), QString("0"));
        QCOMPARE(designer.findChild<QSpinBox*>("spnLayoutRows")->value(), 1);

        // Switching styles stores the one left.
        designer.findChild<QLineEdit*>("txtSizeLength")->setText("50");
        // Changing the selection stores the edits of the style left, here length 50 into the new
        // style at index 5.
        styles->setCurrentIndex(0);
        QCOMPARE(designer.CurrentStyle(), 0);
        QCOMPARE(Reopened(folder).Style(5)->SizeLength, std::string("50"));

        // Deleting index 0 five times removes the shipped styles, leaving only Mine.
        for (int k = 0; k < 5; ++k) designer.DeleteLabelStyle(0);
        QCOMPARE(styles->count(), 1);
        designer.BitBtn2Click();  // the last style stays, without a question
        QCOMPARE(styles->count(), 1);
        QVERIFY(messages.Shown().isEmpty());
        // The reopened file holds Mine alone, so each deletion reached the file.
        QCOMPARE(Reopened(folder).StyleNames(), std::vector<std::string>{"Mine"});
    }

    void contentSetupClampsAndCancelStoresNothing() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        {
            // A font size of 30 is saved for the first offcut item, above what the setup shows;
            // the scope drops this file object before the dialog opens.
            LabelSettingsFile file = Reopened(folder);
            LabelClassContent offcuts = file.Content(LabelClass::Offcuts);
            offcuts.items[0].fontsize = 30;
            file.SetContent(LabelClass::Offcuts, offcuts);
            QCOMPARE(file.Save(), 0);
        }
        // The snapshot includes the saved 30, so the cancel check below also proves the clamped 20
        // was not written back.
        const std::string before = Reopened(folder).Serialize();
        TfrmLabelItemSetup setup(LabelFile(folder), NumberText());
        // Class number 3 is the offcuts, as the checks on LabelClass::Offcuts show; activation
        // shows the 30 clamped to 20.
        setup.classNumber = 3;
        setup.FormActivate();
        QCOMPARE(setup.findChild<QSpinBox*>("spnSize")->value(), 20);
        setup.findChild<QCheckBox*>("chkName")->setChecked(true);
        setup.findChild<QLineEdit*>("txtDate")->setText("On ");
        setup.findChild<QPushButton*>("btnCancel")->click();
        QCOMPARE(Reopened(folder).Serialize(), before);

        // Reactivating clamps the 30 again; O.K. stores the clamped 20, and unchecking chkSize
        // turns off output of the first offcut item only, the Parts class keeping its own.
        setup.FormActivate();
        setup.findChild<QCheckBox*>("chkSize")->setChecked(false);
        setup.findChild<QPushButton*>("btnOK")->click();
        LabelSettingsFile file = Reopened(folder);
        QCOMPARE(file.Content(LabelClass::Offcuts).items[0].fontsize, 20);
        QVERIFY(!file.Content(LabelClass::Offcuts).items[0].output);
        QVERIFY(file.Content(LabelClass::Parts).items[0].output);
        Screenshot(&setup, "label_content.png");
        QVERIFY(messages.Shown().isEmpty());
    }

    void materialLineWorksWithFilesWrittenBeforeIt() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        // A file from before the material line has no Material item in any class.
        QFile file(QString::fromStdString(LabelFile(folder).string()));
        // The file is rewritten in the older layout, read whole first and truncated before
        // writing.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString xml = QString::fromUtf8(file.readAll());
        file.close();
        // Removes each self-closing Material element together with the whitespace before it.
        xml.remove(QRegularExpression("\\s*<Material [^>]*/>"));
        QVERIFY(!xml.contains("Material"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(xml.toUtf8());
        file.close();

        TfrmLabelItemSetup setup(LabelFile(folder), NumberText());
        // Class number 1 is the parts, as the checks on LabelClass::Parts show.
        setup.classNumber = 1;
        setup.FormActivate();
        auto* material = setup.findChild<QCheckBox*>("chkMaterial");
        QVERIFY(material != nullptr);
        // A class read without a Material item offers the line switched off.
        QVERIFY(!material->isChecked());
        material->setChecked(true);
        setup.findChild<QLineEdit*>("txtMaterial")->setText("Board: ");
        setup.findChild<QPushButton*>("btnOK")->click();
        const LabelSettingsFile reopened = Reopened(folder);
        // Items are indexed by LabelItemKind, so the Material item sits at the same index in every
        // class.
        const auto k = static_cast<std::size_t>(LabelItemKind::Material);
        QVERIFY(reopened.Content(LabelClass::Parts).items[k].output);
        QCOMPARE(reopened.Content(LabelClass::Parts).items[k].text, std::string("Board: "));
        // Only the class being edited gets the new line; Offcuts still has it off.
        QVERIFY(!reopened.Content(LabelClass::Offcuts).items[k].output);
        QVERIFY(messages.Shown().isEmpty());
    }

    void damagedFileIsOfferedTheShippedOne() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        {
            // The file is cut off inside a tag; the scope closes the QFile so the bytes are on
            // disk before the dialog reads.
            QFile damaged(QString::fromStdString(LabelFile(folder).string()));
            QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
            damaged.write("<trmx_label><Labels count=\"3\"");
        }
        TfrmLabelPrint dialog(LabelFile(folder), NumberText());
        // Declining the shipped content leaves the dialog with no styles.
        messages.Answer(MessageAnswer::No);
        dialog.FormActivate();
        QCOMPARE(messages.ShownNumbers(), QList<int>{kTextLabelFileDamaged});
        QCOMPARE(dialog.findChild<QComboBox*>("cmbLabelStyle")->count(), 0);
        // Clear empties the recorded messages so the second activation's message is counted alone.
        messages.Clear();
        // Accepting replaces the file with the shipped content: five styles in the dialog and in
        // the reopened file.
        messages.Answer(MessageAnswer::Yes);
        dialog.FormActivate();
        QCOMPARE(messages.ShownNumbers(), QList<int>{kTextLabelFileDamaged});
        QCOMPARE(dialog.findChild<QComboBox*>("cmbLabelStyle")->count(), 5);
        QCOMPARE(Reopened(folder).StyleCount(), 5);
    }

    void mainWindowOpensTheLabelDialogInItsLanguage() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        // The store is handed to the main form as its settings; the Srpski value is what the
        // Serbian button text checked below follows.
        auto store = std::make_unique<MemoryStore>();
        store->Put("iLang", std::string("Finished"));
        store->Put("Jezik", std::string("Srpski"));
        TMainForm form(QString(), std::move(store));
        form.show();
        auto* action = form.findChild<QAction*>("Printlabels1");
        QVERIFY(action->isEnabled());
        bool shown = false;
        // The action opens the dialog modally, so the checks are queued to run inside its event
        // loop.
        QTimer::singleShot(0, &form, [&] {
            auto* dialog = qobject_cast<TfrmLabelPrint*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            shown = true;
            QCOMPARE(dialog->findChild<QPushButton*>("btnCustomizeLabel")->text(),
                     QString("Prilagodi etiketu"));
            // The designer held by the print dialog takes its words from the same language as the
            // main form.
            QCOMPARE(dialog->Designer()->findChild<QLabel*>("lblMarginLeft")->text(),
                     form.LanguageText(336));
            // The form has made no run, so there is nothing to print.
            QVERIFY(!dialog->findChild<QPushButton*>("btnPrint")->isEnabled());
            Screenshot(dialog, "label_print_srpski.png");
            dialog->findChild<QPushButton*>("btnCancel")->click();
        });
        action->trigger();
        // If no label dialog was active when the timer fired, none of the checks ran and this
        // fails.
        QVERIFY(shown);
    }

    void printsAndSavesTheLabelsOfARun();
};

void TestLabelDialogs::printsAndSavesTheLabelsOfARun() {
    test::ProgramFolderCopy folder;
    test::ScriptedMessageService messages;
    // Held for the whole test so every print and save below lands in files.
    ScriptedPrintDialogs dialogs;
    auto store = std::make_unique<MemoryStore>();
    store->Put("iLang", std::string("Finished"));
    store->Put("Jezik", std::string("English"));
    TMainForm form(QString(), std::move(store));
    RunSmallJob(form);
    QVERIFY(form.findChild<QAction*>("Print1")->isEnabled());

    // Print sends the labels to printed.pdf inside the folder copy.
    dialogs.outputFile = folder.Path("printed.pdf");
    QVERIFY(InLabelDialog(form, [](TfrmLabelPrint* dialog) {
        QVERIFY(dialog->findChild<QPushButton*>("btnPrint")->isEnabled());
        dialog->findChild<QPushButton*>("btnPrint")->click();
    }));
    // 4 pieces, 1 used sheet (2 when the sheets differ), the good offcuts: one page.
    QCOMPARE(dialogs.previewed.size(), std::size_t{1});
    // The printed text must show a part label and the sheet name.
    const QString printed = PdfText(dialogs.outputFile);
    QVERIFY2(printed.contains("ini-SIDE"), qPrintable(printed));
    QVERIFY2(printed.contains("board"), qPrintable(printed));

    dialogs.pdfName = folder.Path("saved.pdf");
    // With used-sheet and offcut labels off only part labels are saved: TOP appears and the sheet
    // name board does not.
    QVERIFY(InLabelDialog(form, [](TfrmLabelPrint* dialog) {
        dialog->findChild<QCheckBox*>("chkUsedTable")->setChecked(false);
        dialog->findChild<QCheckBox*>("chkOffcut")->setChecked(false);
        dialog->findChild<QPushButton*>("btnPdf")->click();
    }));
    // The program proposes a file name ending in labels.pdf before the scripted pdfName is used.
    QVERIFY(dialogs.proposedPdf.endsWith("labels.pdf"));
    const QString saved = PdfText(dialogs.pdfName);
    QVERIFY2(saved.contains("ini-TOP"), qPrintable(saved));
    QVERIFY2(!saved.contains("board"), qPrintable(saved));
    QVERIFY(messages.Shown().isEmpty());

    // A file that cannot be written whole is said, and an older one stays as it was: saved
    // onto a full disk, or printed into a read-only file.
    dialogs.pdfName = "/dev/full";
    // /dev/full opens but fails every write with no space left, so the save cannot finish.
    QVERIFY(InLabelDialog(
        form, [](TfrmLabelPrint* dialog) { dialog->findChild<QPushButton*>("btnPdf")->click(); }));
    dialogs.outputFile = folder.Path("locked.pdf");
    QFile locked(dialogs.outputFile);
    QVERIFY(locked.open(QIODevice::WriteOnly));
    locked.write("%PDF old");
    locked.close();
    // With read permission alone, the printer cannot open the file for writing.
    QVERIFY(locked.setPermissions(QFileDevice::ReadOwner));
    QVERIFY(InLabelDialog(form, [](TfrmLabelPrint* dialog) {
        dialog->findChild<QPushButton*>("btnPrint")->click();
    }));
    // Each failure shows one message, and the read-only file keeps its old bytes.
    QCOMPARE(messages.ShownNumbers(), (QList<int>{kTextPdfNotWritten, kTextPdfNotWritten}));
    QVERIFY(locked.open(QIODevice::ReadOnly));
    QCOMPARE(locked.readAll(), QByteArray("%PDF old"));
}

QTEST_MAIN(TestLabelDialogs)
#include "test_label_dialogs.moc"

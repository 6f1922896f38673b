// The print commands of the window: the options panel, the dialogs they show (answered by a
// script), the page range they propose, the preview before anything prints, and what is
// written when a printer prints to a file.
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "config/language.h"
#include "config/memory_store.h"
#include "core/tables.h"
#include "core/text_numbers.h"
#include "ui/diagram_page.h"
#include "ui/input_page.h"
#include "ui/language_applier.h"
#include "ui/main_form.h"
#include "ui/print_dialogs.h"
#include "ui_test_support.h"

using namespace trimora;

namespace {

// Waits up to 60 seconds but ignores the exit code; without a "Pages:" line in the output the
// result is -1.
int PdfPages(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    process.waitForFinished(60000);
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

// Without -layout the text comes in reading order; "-" writes it to standard output.
QString PdfText(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Answers the print dialogs: the printer prints into a PDF file with the scripted range and
// copies, and the options panel is set as the user would set it.
class ScriptedPrintDialogs : public PrintDialogs {
public:
    // Registers itself through SetPrintDialogs so that the printing code asks it instead of
    // showing real dialogs; the destructor clears that registration again, so one instance should
    // be alive at a time.
    ScriptedPrintDialogs() { SetPrintDialogs(this); }
    ~ScriptedPrintDialogs() override { SetPrintDialogs(nullptr); }

    // Counts the call and records whether an options panel and proposed pages were given. The
    // cover box is read before setUp runs, so coverShown tells what the panel showed on entry. The
    // printer is then made to write a PDF into outputFile at 150 dpi with the scripted range and
    // copies; from and to apply only to PageRange. Returning false acts as a cancelled dialog.
    bool ChoosePrinter(QWidget*, QPrinter& printer, QWidget* optionsPanel,
                       const ProposedPages* pages) override {
        ++printerDialogs;
        sawPanel = optionsPanel != nullptr;
        if (pages != nullptr) proposed = *pages;
        if (optionsPanel != nullptr) {
            coverShown = optionsPanel->findChild<QCheckBox*>("chk_print_cover")->isChecked();
            if (setUp) setUp(optionsPanel);
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputFile);
        printer.setResolution(150);
        printer.setPrintRange(range);
        if (range == QPrinter::PageRange) printer.setFromTo(from, to);
        printer.setCopyCount(copies);
        return acceptPrinter;
    }
    // Keeps the rendered page images so the tests can inspect their size and orientation.
    bool Preview(QWidget*, const std::vector<QImage>& pages) override {
        ++previews;
        previewed = pages;
        return acceptPreview;
    }
    void PrinterSetup(QWidget*, QPrinter&) override {}
    // The PDF save path asks for options here instead of through the printer dialog; the same
    // setUp script applies.
    bool ChooseOptions(QWidget*, QWidget* optionsPanel) override {
        if (setUp) setUp(optionsPanel);
        return acceptOptions;
    }
    // Records the name the program proposed and answers with pdfName.
    QString PdfFileName(QWidget*, const QString& proposedName) override {
        proposedPdf = proposedName;
        return pdfName;
    }

    // outputFile, pdfName, range, from, to, copies, the accept flags and setUp script the answers;
    // printerDialogs, previews, sawPanel, coverShown, proposed, proposedPdf and previewed record
    // what the dialogs were asked.
    QString outputFile, pdfName, proposedPdf;
    std::vector<QImage> previewed;
    QPrinter::PrintRange range = QPrinter::AllPages;
    int from = 1, to = 1, copies = 1;
    bool acceptPrinter = true, acceptPreview = true, acceptOptions = true;
    std::function<void(QWidget*)> setUp;
    int printerDialogs = 0, previews = 0;
    bool sawPanel = false, coverShown = false;
    ProposedPages proposed;
};

// Gives "T" followed by the number, e.g. 16 gives "T16", so printed texts are predictable.
std::string Text(int n) {
    return "T" + std::to_string(n);
}

// n layouts, each on its own 2800 x 2070 sheet described "S<n>".
Project MakeProject(int n) {
    // Row r gets a 2800 x 2070 sheet described "S<r>" and a 600 x 400 part in the tables, plus a
    // sheet instance with ten times those cell sizes, one placed part and one offcut on sheet r,
    // so there is one layout per row.
    Project p;
    p.SheetRowCount = n;
    p.PartRowCount = n;
    for (int r = 1; r <= n; ++r) {
        p.sheets.SetCell(1, r, "2800");
        p.sheets.SetCell(2, r, "2070");
        p.sheets.SetCell(3, r, "1");
        p.sheets.SetCell(4, r, "S" + std::to_string(r));
        p.parts.SetCell(1, r, "600");
        p.parts.SetCell(2, r, "400");
        p.parts.SetCell(3, r, "1");
        p.input.SheetInstances.push_back({28000, 20700, 1, r, r});
        p.result.PlacedParts.push_back({r, 0, 0, 6004, 4004, 0, r});
        p.result.Offcuts.push_back({r, 6004, 0, 28000, 20700});
    }
    // Sources passes this name as the project file name.
    p.fileName = "/p/shop.trp";
    return p;
}

// Puts a language into the memory store so the window starts with English texts.
std::unique_ptr<MemoryStore> EnglishStore() {
    auto store = std::make_unique<MemoryStore>();
    store->Put("iLang", std::string("Finished"));
    store->Put("Jezik", std::string("English"));
    return store;
}

// Four 100 x 100 cm sheets each holding a different set of parts: four layouts.
void RunFourLayouts(TMainForm& form) {
    // One sheet row of count 4 and four square parts. No two parts fit on one 100 x 100 sheet,
    // since even the two smallest need 60 + 70 = 130, so the run gives four layouts.
    QVERIFY(AppendSheet(form.project(), {"100", "100", "4", "board"}, 1).Ok());
    const char* sizes[][3] = {
        {"A", "90", "90"}, {"B", "80", "80"}, {"C", "70", "70"}, {"D", "60", "60"}};
    for (const auto& part : sizes)
        QVERIFY(AppendPart(form.project(), {part[0], part[1], part[2], "1", "", "", 0},
                           form.Bands(), false, 1)
                    .Ok());
    // The input page's tables are refreshed before Button4 starts the run, whose layouts LastRun()
    // then holds.
    form.findChild<InputPage*>("pag1")->RefreshTables();
    form.findChild<QPushButton*>("Button4")->click();
}

// Reads the enabled property through QObject, so the same check works for actions and widgets.
bool Enabled(const TMainForm& form, const char* name) {
    return form.findChild<QObject*>(name)->property("enabled").toBool();
}

// Clicks RadioGroup1Item<index>; in these tests index 1 sets two layouts a page and index 2 sets
// four.
void SetPerPage(QWidget* panel, int index) {
    panel->findChild<QRadioButton*>(QStringLiteral("RadioGroup1Item%1").arg(index))->click();
}

}  // namespace

class TestPrinting : public QObject {
    Q_OBJECT
private slots:
    // Runs before each slot: a new temporary folder, new dialogs that print into printed.pdf
    // inside it, default settings, and a three-layout project with its layout list.
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        dialogs = std::make_unique<ScriptedPrintDialogs>();
        dialogs->outputFile = dir->filePath(QStringLiteral("printed.pdf"));
        settings = Settings{};
        settings.JedMere = 0;
        project = MakeProject(3);
        layouts = BuildLayoutList(project.input.SheetInstances, project.result.PlacedParts, true,
                                  project.SheetRowCount);
    }
    // The dialogs go first so their registration is cleared before the folder they write into is
    // removed.
    void cleanup() {
        dialogs.reset();
        dir.reset();
    }

    // Clicking a box writes its setting at once; FormShow reads the settings back into the boxes.
    void optionsPanelWritesItsSwitchesAtOnceAndTakesItsTexts() {
        TPrnEx panel(settings);
        QCOMPARE(panel.objectName(), QStringLiteral("TPrnEx"));
        QCOMPARE(panel.LayoutsPerPage(), 1);
        panel.CoverBox()->click();
        QVERIFY(settings.PrintCover);
        panel.ReportBox()->click();
        QVERIFY(settings.PrintReport);
        settings.PrintCover = false;
        panel.FormShow();
        QVERIFY(!panel.CoverBox()->isChecked());
        SetPerPage(&panel, 2);
        QCOMPARE(panel.LayoutsPerPage(), 4);

        LanguageTable table;
        // Only these four text numbers are set; the checks below show which caption each one
        // feeds.
        for (int n : {69, 265, 315, 316}) table.SetText(n, "L" + std::to_string(n));
        ApplyLanguage(&panel, kFormPrintOptions, table);
        QCOMPARE(panel.findChild<QGroupBox*>("RadioGroup1")->title(), QStringLiteral("L69"));
        QCOMPARE(panel.findChild<QGroupBox*>("GroupBox1")->title(), QStringLiteral("L315"));
        QCOMPARE(panel.CoverBox()->text(), QStringLiteral("L265"));
        QCOMPARE(panel.ReportBox()->text(), QStringLiteral("L316"));
        panel.FormShow();
        QCOMPARE(panel.windowTitle(), QStringLiteral("L69"));  // its tab in the print dialog
    }

    // Current layout 2 is zero-based, so among pages 1 to 3 the dialog proposes page 3 alone.
    void proposesTheCurrentLayoutAndPrintsNothingWhenCancelled() {
        TPrnEx panel(settings);
        dialogs->acceptPrinter = false;
        QVERIFY(!PrintLayouts(nullptr, printer(), panel, Sources(2)));
        QVERIFY(dialogs->sawPanel);
        QCOMPARE(dialogs->proposed.minPage, 1);
        QCOMPARE(dialogs->proposed.maxPage, 3);
        QCOMPARE(dialogs->proposed.fromPage, 3);
        QCOMPARE(dialogs->proposed.toPage, 3);
        QCOMPARE(dialogs->previews, 0);
        QVERIFY(!QFile::exists(dialogs->outputFile));
    }

    // The cover is portrait and the three diagram pages are landscape; being at the same scale, a
    // landscape width equals the portrait height within one pixel.
    void thePreviewComesFirstAndCancellingItPrintsNothing() {
        settings.PrintCover = true;
        TPrnEx panel(settings);
        dialogs->acceptPreview = false;
        QVERIFY(!PrintLayouts(nullptr, printer(), panel, Sources(0)));
        QCOMPARE(dialogs->previews, 1);
        // The portrait cover, then the three landscape diagram pages at the same scale.
        const std::vector<QImage>& pages = dialogs->previewed;
        QCOMPARE(pages.size(), size_t{4});
        QVERIFY(pages[0].height() > pages[0].width());
        QVERIFY(pages[1].width() > pages[1].height());
        QVERIFY(qAbs(pages[1].width() - pages[0].height()) <= 1);
        QVERIFY(!QFile::exists(dialogs->outputFile));
    }

    // The cover box starts off, so the click turns PrintCover on. The range 2 to 3 counts layouts,
    // not printed pages.
    void printsCoverAndTheChosenRangeInCopiesIntoOneFile() {
        TPrnEx panel(settings);
        dialogs->setUp = [](QWidget* p) {
            p->findChild<QCheckBox*>("chk_print_cover")->click();
            SetPerPage(p, 1);  // two a page
        };
        dialogs->range = QPrinter::PageRange;
        dialogs->from = 2;
        dialogs->to = 3;
        dialogs->copies = 2;
        test::ScriptedMessageService messages;
        QVERIFY(PrintLayouts(nullptr, printer(), panel, Sources(0)));
        QVERIFY(settings.PrintCover);
        // The cover, then layouts 2 and 3 on one page, twice.
        QCOMPARE(PdfPages(dialogs->outputFile), 3);
        const QString text = PdfText(dialogs->outputFile);
        QCOMPARE(text.count(QStringLiteral("S2 2800x2070")), 2);
        QVERIFY(!text.contains(QStringLiteral("S1 2800x2070")));
        QVERIFY(messages.Shown().isEmpty());
        // The panel went back to its owner; the next dialog starts from the settings.
        QVERIFY(dialogs->sawPanel);
        // PrintCover is now on in the settings, so the panel shows the cover box checked when the
        // next dialog opens.
        QVERIFY(PrintLayouts(nullptr, printer(), panel, Sources(0)));
        QVERIFY(dialogs->coverShown);
    }

    // Selection prints only the current layout; index 1 is the one described "S2".
    void selectionPrintsTheLayoutShown() {
        TPrnEx panel(settings);
        dialogs->range = QPrinter::Selection;
        QVERIFY(PrintLayouts(nullptr, printer(), panel, Sources(1)));
        QCOMPARE(PdfPages(dialogs->outputFile), 1);
        QVERIFY(PdfText(dialogs->outputFile).contains(QStringLiteral("S2 2800x2070")));
    }

    // A folder that does not exist gives kTextPrinterNotOpened. A read-only file makes both the
    // layouts and the text print fail with kTextPdfNotWritten, and its old content stays.
    void aPrinterThatCannotBeOpenedIsReported() {
        TPrnEx panel(settings);
        dialogs->outputFile = dir->filePath(QStringLiteral("no/such/folder/out.pdf"));
        test::ScriptedMessageService messages;
        QVERIFY(!PrintLayouts(nullptr, printer(), panel, Sources(0)));
        QCOMPARE(messages.ShownNumbers(), QList<int>{kTextPrinterNotOpened});

        // Printing into a file that cannot be replaced leaves it as it was, and says so.
        dialogs->outputFile = dir->filePath(QStringLiteral("locked.pdf"));
        QFile locked(dialogs->outputFile);
        QVERIFY(locked.open(QIODevice::WriteOnly));
        locked.write("%PDF old");
        locked.close();
        // Only owner-read permission, so the file cannot be replaced.
        QVERIFY(locked.setPermissions(QFileDevice::ReadOwner));
        QVERIFY(!PrintLayouts(nullptr, printer(), panel, Sources(0)));
        QVERIFY(!PrintRichText(nullptr, printer(), {{"a line", false, 0}}, "T16", {}, Text));
        QCOMPARE(messages.ShownNumbers(),
                 (QList<int>{kTextPrinterNotOpened, kTextPdfNotWritten, kTextPdfNotWritten}));
        QVERIFY(locked.open(QIODevice::ReadOnly));
        QCOMPARE(locked.readAll(), QByteArray("%PDF old"));
    }

    // With four layouts a page the three layouts fit on one page. A missing folder gives
    // kTextPdfNotWritten and no file; a cancelled options dialog returns false and writes nothing.
    void savesThePdfAndReportsAFileThatCannotBeWritten() {
        TPrnEx panel(settings);
        dialogs->pdfName = dir->filePath(QStringLiteral("layouts.pdf"));
        dialogs->setUp = [](QWidget* p) { SetPerPage(p, 2); };
        QVERIFY(SaveLayoutsPdf(nullptr, panel, Sources(0), QStringLiteral("/p/shop.pdf")));
        QCOMPARE(dialogs->proposedPdf, QStringLiteral("/p/shop.pdf"));
        QCOMPARE(PdfPages(dialogs->pdfName), 1);  // three layouts four a page

        test::ScriptedMessageService messages;
        dialogs->pdfName = dir->filePath(QStringLiteral("missing/layouts.pdf"));
        QVERIFY(!SaveLayoutsPdf(nullptr, panel, Sources(0), QString()));
        QCOMPARE(messages.ShownNumbers(), QList<int>{kTextPdfNotWritten});
        QVERIFY(!QFile::exists(dialogs->pdfName));

        dialogs->acceptOptions = false;
        dialogs->pdfName = dir->filePath(QStringLiteral("cancelled.pdf"));
        QVERIFY(!SaveLayoutsPdf(nullptr, panel, Sources(0), QString()));
        QVERIFY(!QFile::exists(dialogs->pdfName));
    }

    // A text document shows the printer dialog without an options panel.
    void printsATextDocumentWithoutOptions() {
        const RichText lines{{"Report title", true, 3}, {"a line", true, 0}};
        QVERIFY(PrintRichText(nullptr, printer(), lines, "T16", {}, Text));
        QVERIFY(!dialogs->sawPanel);
        QCOMPARE(dialogs->proposed.maxPage, 1);  // no range offered
        QVERIFY(PdfText(dialogs->outputFile).contains(QStringLiteral("Report title")));
        dialogs->acceptPrinter = false;
        // Removing the earlier output lets the check below see that the cancelled print wrote
        // nothing.
        QFile::remove(dialogs->outputFile);
        QVERIFY(!PrintRichText(nullptr, printer(), lines, "T16", {}, Text));
        QVERIFY(!QFile::exists(dialogs->outputFile));
    }

    // Printing and PDF saving are disabled until a run gives layouts and are disabled again after
    // a new project; printer setup and the list and report buttons stay enabled throughout.
    void windowEnablesPrintingWithAResult() {
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        for (const char* name : {"Print1", "ToolButton8", "SaveAsPdf1"})
            QVERIFY2(!Enabled(form, name), name);
        for (const char* name : {"PrinterSetup1", "BitBtn1", "BitBtn2", "Stampaj", "StampajCene"})
            QVERIFY2(Enabled(form, name), name);
        RunFourLayouts(form);
        QCOMPARE(form.LastRun().layouts.LayoutCount(), 4);
        for (const char* name : {"Print1", "ToolButton8", "SaveAsPdf1", "BitBtn8"})
            QVERIFY2(Enabled(form, name), name);
        // Yes starts the new project and Discard drops the entered one unsaved.
        messages.Answer(MessageAnswer::Yes);
        messages.Answer(MessageAnswer::Discard);  // the entered project is not kept
        form.Pocninovo1Click();
        for (const char* name : {"Print1", "ToolButton8", "SaveAsPdf1"})
            QVERIFY2(!Enabled(form, name), name);
    }

    // With the third layout shown BitBtn8 proposes page 3 of 4, while Print1 proposes page 1 and
    // puts the scroll bar at 0. The captions of the menu and the panel come from the window's
    // language texts.
    void windowProposesTheFirstOrTheShownLayoutAndTakesItsTexts() {
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        RunFourLayouts(form);
        auto* diagrams = form.findChild<DiagramPage*>("pag3");
        diagrams->ShowLayout(2);
        dialogs->acceptPrinter = false;
        form.findChild<QPushButton*>("BitBtn8")->click();
        QCOMPARE(dialogs->proposed.fromPage, 3);
        QCOMPARE(dialogs->proposed.maxPage, 4);
        form.findChild<QAction*>("Print1")->trigger();
        QCOMPARE(dialogs->proposed.fromPage, 1);
        QCOMPARE(form.findChild<QScrollBar*>("ScrollBar2")->value(), 0);

        QCOMPARE(form.findChild<QAction*>("SaveAsPdf1")->text(), form.LanguageText(115));
        QCOMPARE(form.PrintOptions()->findChild<QGroupBox*>("RadioGroup1")->title(),
                 form.LanguageText(69));
        QCOMPARE(form.PrintOptions()->CoverBox()->text(), form.LanguageText(265));
        QVERIFY(messages.Shown().isEmpty());
    }

    // BitBtn2 and StampajCene print texts without an options panel. The PDF save gives four pages,
    // one layout a page by default.
    void windowPrintsListsReportAndPdf() {
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        RunFourLayouts(form);
        form.findChild<QToolButton*>("BitBtn2")->click();
        QVERIFY(!dialogs->sawPanel);
        QString text = PdfText(dialogs->outputFile);
        QVERIFY2(text.contains(form.LanguageText(131)), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("'A'")));

        form.findChild<QToolButton*>("StampajCene")->click();
        QVERIFY(PdfText(dialogs->outputFile).contains(form.LanguageText(48).trimmed()));

        dialogs->pdfName = dir->filePath(QStringLiteral("job.pdf"));
        form.findChild<QAction*>("SaveAsPdf1")->trigger();
        QVERIFY(dialogs->proposedPdf.endsWith(QStringLiteral(".pdf")));
        QCOMPARE(PdfPages(dialogs->pdfName), 4);
        // A project never saved names no file in the header (not the remembered folder).
        text = PdfText(dialogs->pdfName);
        QVERIFY2(text.contains(QStringLiteral("page 1 of ")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("Projects")), qPrintable(text));
        QVERIFY(messages.Shown().isEmpty());
    }

private:
    // Each call makes a new high-resolution printer and replaces the last one; the reference is
    // valid until the next call.
    QPrinter& printer() {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        return *printer_;
    }
    // Holds pointers to the fixture's project and layouts, so the result is valid only while the
    // fixture lives. currentLayout is zero-based: 2 makes the dialog propose page 3.
    LayoutPrintSources Sources(int32_t current) const {
        LayoutPrintSources s;
        s.project = &project;
        s.layouts = &layouts;
        s.settings = PrintSettingsFrom(settings);
        s.projectFileName = project.fileName;
        s.text = Text;
        s.currentLayout = current;
        return s;
    }

    // dir and dialogs are rebuilt by init for each slot; printer_ keeps the last printer returned
    // by printer() alive.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ScriptedPrintDialogs> dialogs;
    std::unique_ptr<QPrinter> printer_;
    Settings settings;
    Project project;
    LayoutList layouts;
};

QTEST_MAIN(TestPrinting)
#include "test_printing.moc"

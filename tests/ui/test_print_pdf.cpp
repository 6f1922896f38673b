// Real PDF files: the shipped example printed through QPrinter into one PDF, and the PDF file
// writer that replaces an existing file only when the new one is complete.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "config/band_table.h"
#include "config/language.h"
#include "config/settings.h"
#include "core/program_folder.h"
#include "core/text_numbers.h"
#include "files/project_document.h"
#include "optimiser/automatic_layout.h"
#include "optimiser/run_preparation.h"
#include "output/printing.h"
#include "output/run_finish.h"
#include "paint/image_pages.h"
#include "paint/paged_print_target.h"
#include "paint/pdf_file.h"

using namespace trimora;

namespace {

// Returns the program's standard output only when it finished within 60 seconds with exit code
// zero. A timeout, a failed start or a nonzero exit all give an empty string, so a caller sees no
// text rather than partial output.
QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Takes the count from the "Pages:" line of pdfinfo; mid(6) skips those six characters and the
// rest is trimmed before conversion. With no such line, including when Run returned empty, the
// result is -1, which never equals a real page count.
int PdfPages(const QString& path) {
    const QString info = Run(QStringLiteral("pdfinfo"), {path});
    for (const QString& line : info.split('\n'))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

// -layout keeps words in their printed arrangement and "-" sends the text to standard output, so
// Run can capture it and one printed line can be matched as one string.
QString PdfText(const QString& path) {
    return Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// An unreadable or missing file gives an empty array, which compares unequal to any expected
// content.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestPrintPdf : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every slot and builds the state they share: settings from the folder named
    // by TRIMORA_HOME, the English texts, the kitchen example loaded as if from the command line,
    // its optimiser input prepared, an automatic layout and a finished run. The pdftotext check
    // comes first so that a machine without the poppler tools fails here with a clear message.
    void initTestCase() {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
                 "pdftotext and pdfinfo (poppler-utils) are needed");
        const std::filesystem::path home = qEnvironmentVariable("TRIMORA_HOME").toStdString();
        settings = DefaultSettings(home);
        settings.JedMere = 0;
        settings.AreaStyle = 2;
        // The header line checked later prints this name just before the page number.
        settings.CompanyName = "Velmar";
        QCOMPARE(LoadLanguageFile(home, "English", texts).status, LanguageLoadStatus::Ok);
        ProjectTexts projectTexts;
        const LoadOutcome loaded =
            LoadProject(project, projectTexts, DocumentSettingsOf(settings),
                        LoadOptions{(home / "Projects" / "kitchen.trp").string(), false,
                                    LoadSource::CommandLine});
        QCOMPARE(loaded.status, LoadStatus::Loaded);
        QVERIFY(!PrepareOptimiserInput(project, settings.JedMere, settings.Testera).Refused());
        RunAutomaticLayout(project.input, project.result,
                           CandidateCountForAutoparam(settings.autoparam));
        const BandLoadResult bands = LoadBandTypes(BandTypesFile(home));
        // The layouts and report built here are what the QPrinter slot prints; allPlaced confirms
        // that every part found a sheet.
        run = FinishRunReport(project, MakeReportOptions(settings, bands.table), Lookup());
        QVERIFY(run.allPlaced);
        // Two or more layouts mean that printing two a page puts more than one diagram on a page.
        QVERIFY(run.layouts.LayoutCount() >= 2);
    }

    void exampleThroughQPrinterHoldsCoverHeaderCaptionsAndSizes() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kitchen.pdf"));
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            printer.setResolution(300);
            printer.setPageSize(QPageSize(QPageSize::A4));
            // OneDocumentTarget sends the cover and all diagrams into a single document; Finish
            // ends it and its result is checked.
            PagedPrintTarget target(printer);
            OneDocumentTarget one(target);
            PrintLayoutsJob job;
            job.cover = true;
            job.diagrams.layoutsPerPage = 2;
            // The span is zero-based and inclusive, so it covers every layout from the first to
            // the last.
            job.diagrams.span = {0, run.layouts.LayoutCount() - 1};
            job.diagrams.projectFileName = "/somewhere/kitchen.trp";
            project.details.coverTitle = "Kitchen for Jovanović";
            QCOMPARE(PrintLayouts(one, project, run.layouts, run.report, job,
                                  PrintSettingsFrom(settings), Lookup()),
                     0);
            QVERIFY(one.Finish());
        }
        // The cover takes one page and the diagrams two a page, rounded up: 3 layouts give 1 + 4 /
        // 2 = 3 pages, 4 layouts give 1 + 5 / 2 = 3.
        const int n = run.layouts.LayoutCount();
        QCOMPARE(PdfPages(path), 1 + (n + 1) / 2);
        const QString text = PdfText(path);
        QVERIFY2(text.contains(QStringLiteral("Kitchen for Jovanović")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Velmar")));
        // The header joins the company name and the page number with a middle dot.
        QVERIFY2(text.contains(QStringLiteral("Velmar \u00B7 page 1 of ")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("kitchen.trp")));
        QVERIFY(text.contains(QStringLiteral("Trimora")));
        QVERIFY(text.contains(QStringLiteral("board 2800x2070=5.796 m² PI%=")));
        QVERIFY(text.contains(QStringLiteral("720")));  // a part's cut length
        QVERIFY(text.contains(QStringLiteral("SIDE")));
    }

    void pdfFileReplacesAnExistingFileOnlyWhenComplete() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.pdf"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("previous");
        }
        {
            // A PdfFile committed with nothing printed returns false and leaves the earlier file
            // as it was.
            PdfFile pdf(path.toStdString());
            // Nothing was printed: the earlier file stays.
            QVERIFY(!pdf.Commit());
        }
        QCOMPARE(ReadAll(path), QByteArray("previous"));
        {
            PdfFile pdf(path.toStdString());
            RichText lines{{"only line", false, 0}};
            QCOMPARE(PrintRichDocument(pdf.Target(), lines, "T", {}), 0);
            QVERIFY(pdf.Commit());
        }
        QVERIFY(ReadAll(path).startsWith("%PDF"));
        QCOMPARE(PdfPages(path), 1);
        // After a good commit out.pdf is the only file in the folder, so the write leaves no side
        // file behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.pdf")});

        // A path inside a folder that does not exist: printing reports kTextPrinterNotOpened and
        // Commit also fails.
        PdfFile nowhere(dir.filePath(QStringLiteral("missing/folder/out.pdf")).toStdString());
        QCOMPARE(PrintRichDocument(nowhere.Target(), {}, "T", {}), kTextPrinterNotOpened);
        QVERIFY(!nowhere.Commit());
    }

    // Outside a document the page measures nothing; a PDF document starts in the default font
    // while preview pages keep the font of the page before.
    void pageFontAcrossDocumentsAndPages() {
        const Font large{"Arial", 30, true};
        const std::string sample = "MMMM";

        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        PagedPrintTarget pdf(writer);
        QCOMPARE(pdf.Page().TextWidth(sample), 0);
        // This font is dropped by BeginDoc: the first width inside the document is the default
        // font's, and only setting it again inside gives the wider value.
        pdf.Page().SetFont(large);
        QVERIFY(pdf.BeginDoc("T"));
        const int plain = pdf.Page().TextWidth(sample);
        pdf.Page().SetFont(large);
        const int wide = pdf.Page().TextWidth(sample);
        QVERIFY(wide > plain && plain > 0);
        pdf.EndDoc();
        // After EndDoc the page measures zero again, as it did before the document.
        QCOMPARE(pdf.Page().TextHeight(sample), 0);
        QVERIFY(pdf.BeginDoc("T"));
        // The second document starts in the default font even though the large font was the last
        // one set in the first.
        QCOMPARE(pdf.Page().TextWidth(sample), plain);
        pdf.EndDoc();

        ImagePagesTarget preview(QSizeF(190, 277), 100, 300);
        QCOMPARE(preview.Page().TextWidth(sample), 0);
        QVERIFY(preview.BeginDoc("T"));
        const int previewPlain = preview.Page().TextWidth(sample);
        preview.Page().SetFont(large);
        const int previewWide = preview.Page().TextWidth(sample);
        QVERIFY(previewWide > previewPlain && previewPlain > 0);
        // Unlike the PDF document, a new preview page keeps the large font set on the page before.
        preview.NewPage();
        QCOMPARE(preview.Page().TextWidth(sample), previewWide);
        preview.EndDoc();
        // Two images: the first page and the one NewPage added.
        QCOMPARE(preview.Pages().size(), size_t{2});
    }

private:
    // The returned function captures this, so it reads the texts loaded by initTestCase and is
    // only valid while the test object lives.
    TextLookup Lookup() const {
        return [this](int n) { return texts.LanguageText(n); };
    }

    // Filled by initTestCase and read by the slots; the QPrinter slot also changes the project's
    // cover title.
    Settings settings;
    LanguageTable texts;
    Project project;
    FinishedRun run;
};

QTEST_MAIN(TestPrintPdf)
#include "test_print_pdf.moc"

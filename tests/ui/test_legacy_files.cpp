// Older project files and Bodrix files in the main window, and the archive page inside it:
// loading shows the older layouts, adding appends, the archive lists its remembered folder
// when the page is entered and prints to a PDF file.
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "config/memory_store.h"
#include "program_folder_copy.h"
#include "ui/archive_page.h"
#include "ui/main_form.h"
#include "ui/print_dialogs.h"
#include "ui_test_support.h"

using namespace trimora;

namespace {

// Returns a memory store set up as if the first-run language choice were done ("iLang" is
// "Finished") and English chosen. LoadSema 1 keeps a loaded project's layouts from being shown and
// 0 lets them show. Because the caller moves the store into a form, keep receives a raw pointer
// for reading and writing it later; that pointer is valid only while the owning form lives.
std::unique_ptr<MemoryStore> Store(bool loadSema, MemoryStore** keep = nullptr) {
    auto store = std::make_unique<MemoryStore>();
    store->Put("iLang", std::string("Finished"));
    store->Put("Jezik", std::string("English"));
    store->Put("JedMere", int32_t{1});
    store->Put("AreaStyle", int32_t{2});
    store->Put("LoadSema", int32_t{loadSema ? 1 : 0});
    if (keep) *keep = store.get();
    return store;
}

// On a failed open, QVERIFY records the failure and returns from Write only. The calling test
// still goes on, so later checks may add follow-on failures.
void Write(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// An older project in centimetres: one 280 x 207 sheet, one part row of two 200 x 40 pieces,
// both placed on the sheet (corners in millimetres).
const QByteArray kOlderProject =
    "TRIMORA 1.7\nJEDMERE\n1\nTABLA1\n1\nTABLA2\n1\nDUZ_ELEM\n2\nDUZ_VISKOVI\n1\nDUZ_TABLE\n1\n"
    "CENA1\n10\n[cover_title]\nWardrobe\nSTAT1\n2\nSTAT2\n2\nSTAT3\n1\n"
    "tab_1\n\n280\n207\n1\nWhite\n\n"
    "tab_2a\n\n200\n40\n2\nS\n0\n-\n-\n-\n-\n0\n0\n0\n0\n\n\n\n\n"
    "elem\n1\n0\n0\n2004\n404\n0\n1\n0\n0\n1\n0\n404\n2004\n808\n0\n1\n0\n0\n"
    "viskovi\n1\n0\n808\n2800\n2070\n"
    "table\n2800\n2070\n1\n1\n1\n";

// A Bodrix file with one 244 x 122 sheet row (quantity 2) and one 60 x 40 part row (quantity 3).
// The archive check relies on it costing 244 x 122 x 2 = 59536 cm² at 0.002, which is 119.07.
const QByteArray kBodrix =
    "BODRIX\n0.002\nx\ny\ntab_1\n1\n244\n122\n2\nBoard\n-\npart\n1\n60\n40\n3\nAB\n0\ne\ne\n";

// Answers the print dialog with a PDF file in place of a printer.
struct PdfPrinter : PrintDialogs {
    // The print dialog service is this object for exactly its lifetime, so it must stay alive
    // across every print click it is meant to answer.
    explicit PdfPrinter(QString path) : file(std::move(path)) { SetPrintDialogs(this); }
    ~PdfPrinter() override { SetPrintDialogs(nullptr); }
    // Counts each request, sends the output to the PDF file instead of a printer, and answers with
    // accept. Setting accept to false acts like cancelling the dialog.
    bool ChoosePrinter(QWidget*, QPrinter& printer, QWidget*, const ProposedPages*) override {
        ++dialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return accept;
    }
    // The other dialogs are answered without showing anything: preview and options accept, setup
    // does nothing, and no PDF file name is proposed.
    bool Preview(QWidget*, const std::vector<QImage>&) override { return true; }
    void PrinterSetup(QWidget*, QPrinter&) override {}
    bool ChooseOptions(QWidget*, QWidget*) override { return true; }
    QString PdfFileName(QWidget*, const QString&) override { return {}; }

    // The PDF output path, the number of printer dialogs asked for, and the answer the next
    // printer dialog gives.
    QString file;
    int dialogs = 0;
    bool accept = true;
};

// Neither findChild result is null-checked, so PageControl1 and the named page must both exist in
// the form.
bool TabVisible(const TMainForm& form, const char* page) {
    auto* pages = form.findChild<QTabWidget*>("PageControl1");
    return pages->isTabVisible(pages->indexOf(form.findChild<QWidget*>(page)));
}

}  // namespace

class TestLegacyFiles : public QObject {
    Q_OBJECT
private slots:
    // Loads the older project through the load command, with the file chooser answering the
    // temporary path. With LoadSema off, the file's two placed parts come back as one layout, and
    // the results page is shown.
    void olderProjectShowsItsLayoutsWhenTheyAreLoaded() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        QTemporaryDir dir;
        const QString path = dir.filePath("old.trp");
        Write(path, kOlderProject);

        TMainForm form(QString(), Store(false));
        // Stands in for the file dialog: every request gets the same path.
        form.fileChooser = [&](const FileDialogRequest&) { return path; };
        form.Ucitaj1Click();
        QVERIFY(messages.Shown().isEmpty());
        QCOMPARE(form.project().SheetRowCount, 1);
        QCOMPARE(form.project().PartRowCount, 1);
        QCOMPARE(form.project().details.coverTitle, std::string("Wardrobe"));
        QCOMPARE(form.project().result.PlacedParts.size(), size_t{2});
        QVERIFY(TabVisible(form, "pag3"));
        QCOMPARE(form.LastRun().layouts.LayoutCount(), 1);
        // One caption rule after loads and saves: the file's name with its extension.
        QCOMPARE(form.windowTitle(), QString("Trimora - old.trp"));

        // With LoadSema the same file gives its tables but no layouts and no results page.
        TMainForm second(QString(), Store(true));
        // Same file and same command, but the store has LoadSema on.
        second.fileChooser = [&](const FileDialogRequest&) {
            return path; };
        second.Ucitaj1Click();
        QCOMPARE(second.project().SheetRowCount, 1);
        QVERIFY(second.project().result.PlacedParts.empty());
        QVERIFY(!TabVisible(second, "pag3"));
    }

    // Loads the older project, then adds the Bodrix file: each row count goes from one to two, and
    // the added rows carry the Bodrix values. A second add of the shortened copy is refused with
    // message 288 and leaves the rows as they were.
    void bodrixFileIsAddedAndADamagedOneIsRefused() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        QTemporaryDir dir;
        Write(dir.filePath("plan.bdx"), kBodrix);
        // The damaged copy drops the last six bytes of the Bodrix text.
        Write(dir.filePath("cut.bdx"), kBodrix.left(kBodrix.size() - 6));
        Write(dir.filePath("old.trp"), kOlderProject);

        TMainForm form(QString(), Store(true));
        // takeFirst hands out the answers in call order: the load gets old.trp, the first add gets
        // plan.bdx, the second add gets cut.bdx.
        QStringList answers = {dir.filePath("old.trp"), dir.filePath("plan.bdx"),
                               dir.filePath("cut.bdx")};
        form.fileChooser = [&](const FileDialogRequest&) { return answers.takeFirst(); };
        form.Ucitaj1Click();
        form.Dodaj1Click();
        QCOMPARE(form.project().SheetRowCount, 2);
        QCOMPARE(form.project().PartRowCount, 2);
        QCOMPARE(form.project().sheets.Cell(1, 2), std::string("244"));
        QCOMPARE(form.project().parts.Cell(6, 2), std::string("-"));
        QVERIFY(messages.Shown().isEmpty());

        form.Dodaj1Click();
        QCOMPARE(messages.ShownNumbers(), QList<int>{288});
        QCOMPARE(form.project().SheetRowCount, 2);
    }

    void archivePageListsItsFolderWhenEnteredAndPrintsToPdf() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        QTemporaryDir dir;
        Write(dir.filePath("old.trp"), kOlderProject);
        Write(dir.filePath("plan.bdx"), kBodrix);
        // Gets the store pointer before the store is moved into the form, so the archive folder
        // can be set now and read back after close.
        MemoryStore* store = nullptr;
        auto owned = Store(true, &store);
        store->Put(kArchiveFolderValue, dir.path().toStdString());
        {
            // The block ends the form and, with it, the store it owns; the store pointer is used
            // only inside the block.
            TMainForm form(QString(), std::move(owned));
            auto* pages = form.findChild<QTabWidget*>("PageControl1");
            auto* grid = form.findChild<QTableWidget*>("StringGrid3");
            // The archive grid stays empty until its page is entered; switching to Arhiva fills it
            // with the folder's two files.
            QCOMPARE(grid->rowCount(), 0);
            pages->setCurrentWidget(form.findChild<QWidget*>("Arhiva"));
            QCOMPARE(grid->rowCount(), 2);
            QCOMPARE(grid->item(0, 0)->text(), QString("old.trp"));
            // 280 x 207 cm is 57960 cm², which is 5.796 m².
            QCOMPARE(grid->item(0, 1)->text(), QString::fromUtf8("5.796 m²"));
            QCOMPARE(grid->item(0, 3)->text(), QString("57.96"));
            QCOMPARE(grid->item(1, 3)->text(), QString("119.07"));  // 59536 cm2 x 0.002
            // The total is the sum of both rows' cost column: 57.96 + 119.07 = 177.03.
            QCOMPARE(form.findChild<QLabel*>("Label17")->text(), QString("177.03"));
            QCOMPARE(form.findChild<QLabel*>("Label63")->text(), form.LanguageText(152));

            // Declared after the form, so it is destroyed first and its registration is gone
            // before the form is torn down.
            PdfPrinter printer(dir.filePath("list.pdf"));
            form.findChild<QPushButton*>("BitBtn18")->click();
            QVERIFY(messages.Shown().isEmpty());
            QCOMPARE(printer.dialogs, 1);
            QVERIFY(QFile(printer.file).size() > 0);
            // When TRIMORA_KEEP_ARCHIVE_PDF names a path, the printed list is copied there for
            // inspection.
            if (!qEnvironmentVariableIsEmpty("TRIMORA_KEEP_ARCHIVE_PDF"))
                QFile::copy(printer.file, qEnvironmentVariable("TRIMORA_KEEP_ARCHIVE_PDF"));

            // A cancelled print dialog prints nothing.
            QFile::remove(printer.file);
            // The next printer dialog answers as cancelled, so no file may appear.
            printer.accept = false;
            form.findChild<QPushButton*>("BitBtn18")->click();
            QVERIFY(!QFile::exists(printer.file));
            // The stored folder is cleared just before close. Finding the temporary folder in the
            // store afterwards shows that closing writes back the folder the form holds.
            store->Put(kArchiveFolderValue, std::string());
            form.close();
            QCOMPARE(store->ReadString(kArchiveFolderValue), dir.path().toStdString());
        }
    }
};

QTEST_MAIN(TestLegacyFiles)
#include "test_legacy_files.moc"

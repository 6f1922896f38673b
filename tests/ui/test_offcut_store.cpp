// The offcut store through the main window: a job's good offcuts go into the store, a new
// project takes two of them from it and is cut from them, and the store follows every step.
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "core/tables.h"
#include "core/text_numbers.h"
#include "files/offcut_store.h"
#include "paint/label_pdf.h"
#include "program_folder_copy.h"
#include "session/label_session.h"
#include "ui/input_page.h"
#include "ui/main_form.h"
#include "ui/take_offcuts_dialog.h"
#include "ui_test_support.h"

using namespace trimora;
using test::EnglishStore;

namespace {

void Click(TMainForm& form, const char* button) {
    auto* found = form.findChild<QPushButton*>(button);
    QVERIFY(found != nullptr);
    QVERIFY(found->isEnabled());
    found->click();
}

std::vector<StoredOffcut> Stored(TMainForm& form) {
    const StoreOutcome read = form.Session().Store().Read();
    return read.Ok() ? read.data.offcuts : std::vector<StoredOffcut>{};
}

int CountIn(TMainForm& form, OffcutState state, const std::string& holder) {
    const auto all = Stored(form);
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const StoredOffcut& o) {
        return o.state == state && o.holder == holder;
    }));
}

// The QR codes zbarimg reads on the offcut labels of the session's result, as a PDF file.
QStringList OffcutLabelCodes(TMainForm& form) {
    LabelSettingsFile file;
    if (file.Open(LabelSettingsPath(form.ProgramFolder())) != 0) return {};
    LabelJob job = LabelJobFrom(file, file.Active());
    job.classes = {false, false, true};
    job.content[2].qr = {true, 20, QrPlace::TopRight};
    QTemporaryDir dir;
    const QString pdf = dir.filePath("offcuts.pdf");
    const LabelSources sources = LabelSourcesOf(form.Session(), "");
    if (WriteLabelsPdf(pdf.toStdString(), job, sources).messageText != 0) return {};
    QProcess::execute("pdftoppm", {"-png", "-r", "150", pdf, dir.filePath("page")});
    QStringList codes;
    for (const QString& page : QDir(dir.path()).entryList({"page*.png"})) {
        QProcess zbar;
        zbar.start("zbarimg", {"-q", "--raw", dir.filePath(page)});
        zbar.waitForFinished();
        for (const QString& line : QString::fromUtf8(zbar.readAllStandardOutput()).split('\n'))
            if (!line.isEmpty()) codes << line;
    }
    codes.sort();
    return codes;
}

}  // namespace

class TestOffcutStore : public QObject {
    Q_OBJECT
private slots:
    void offcutsOfOneJobAreCutInTheNext() {
        test::ProgramFolderCopy folder;  // the store lives in this private data folder
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        Project& p = form.project();
        p.details.coverTitle = "Kitchen";
        QVERIFY(AppendSheet(p, {"280", "207", "1", ""}, 1).Ok());
        QVERIFY(AppendPart(p, {"SIDE", "72", "56", "4", "", "", 0}, form.Bands(), false, 1).Ok());
        QVERIFY(
            AppendPart(p, {"DOOR", "71.6", "39.6", "6", "", "", 0}, form.Bands(), false, 1).Ok());
        form.Input()->RefreshTables();
        Click(form, "Button4");
        QVERIFY(messages.Shown().isEmpty());

        // Undo of a transfer into the store: the rows go and so does their reservation.
        const int32_t rowsBefore = p.SheetRowCount;
        messages.Answer(MessageAnswer::Ok);
        messages.Answer(MessageAnswer::Yes);
        Click(form, "BitBtn15");
        const std::vector<StoredOffcut> undone = Stored(form);
        QVERIFY(undone.size() >= 2);
        QCOMPARE(CountIn(form, OffcutState::Reserved, "Kitchen"), static_cast<int>(undone.size()));
        form.findChild<QAction*>("Undo1")->trigger();
        QCOMPARE(p.SheetRowCount, rowsBefore);
        QCOMPARE(CountIn(form, OffcutState::InStock, ""), static_cast<int>(undone.size()));
        QCOMPARE(CountIn(form, OffcutState::Reserved, "Kitchen"), 0);
        messages.Clear();

        // O.K., then Yes to the store question: the good offcuts also go into the store, held
        // for this job.
        messages.Answer(MessageAnswer::Ok);
        messages.Answer(MessageAnswer::Yes);
        Click(form, "BitBtn15");
        QCOMPARE(messages.ShownNumbers(), (QList<int>{-1, kTextOffcutsAlsoToStore}));
        std::vector<StoredOffcut> stored = Stored(form);
        std::erase_if(stored, [&](const StoredOffcut& offcut) {
            return std::any_of(undone.begin(), undone.end(),
                               [&](const StoredOffcut& u) { return u.code == offcut.code; });
        });
        QVERIFY(stored.size() >= 2);
        QCOMPARE(CountIn(form, OffcutState::Reserved, "Kitchen"), static_cast<int>(stored.size()));
        QCOMPARE(p.sheets.Cell(4, 2), "Remnant " + stored[0].code);
        // Their labels carry their codes, one each.
        QStringList codes;
        for (const StoredOffcut& offcut : stored) codes << QString::fromStdString(offcut.code);
        QCOMPARE(OffcutLabelCodes(form), codes);

        // A new project: the job closed without cutting them, so they are in stock again.
        messages.Answer(MessageAnswer::Yes);      // start a new project?
        messages.Answer(MessageAnswer::Discard);  // the changed project goes unsaved
        form.findChild<QAction*>("Pocninovo1")->trigger();
        QCOMPARE(p.SheetRowCount, 0);
        QCOMPARE(CountIn(form, OffcutState::InStock, ""),
                 static_cast<int>(stored.size() + undone.size()));

        // It takes the two largest from the list of the take dialog.
        std::sort(stored.begin(), stored.end(), [](const StoredOffcut& a, const StoredOffcut& b) {
            return int64_t{a.length} * a.width > int64_t{b.length} * b.width;
        });
        const QStringList wanted = {QString::fromStdString(stored[0].code),
                                    QString::fromStdString(stored[1].code)};
        bool shown = false;
        form.takeOffcutsRunner = [&](TTakeOffcuts& dialog) {
            shown = true;
            auto* grid = dialog.findChild<QTableWidget*>("grdOffcuts");
            auto* material = dialog.findChild<QLineEdit*>("txtMaterial");
            // A material no offcut has lists nothing.
            material->setText("Walnut");
            if (grid->rowCount() != 0) return static_cast<int>(QDialog::Rejected);
            material->clear();
            for (int row = 0; row < grid->rowCount(); ++row)
                if (wanted.contains(grid->item(row, 0)->text())) grid->selectRow(row);
            return static_cast<int>(QDialog::Accepted);
        };
        p.details.coverTitle = "Bath";
        form.findChild<QAction*>("TakeOffcuts1")->trigger();
        QVERIFY(shown);
        QCOMPARE(p.SheetRowCount, 2);
        QCOMPARE(CountIn(form, OffcutState::Reserved, "Bath"), 2);

        // A piece that fits either of the two, twice: the run cuts it from the store offcuts.
        auto longer = [](const StoredOffcut& o) { return std::max(o.length, o.width); };
        auto shorter = [](const StoredOffcut& o) { return std::min(o.length, o.width); };
        const std::string length =
            std::to_string(std::min(longer(stored[0]), longer(stored[1])) / 100 - 1);
        const std::string width =
            std::to_string(std::min(shorter(stored[0]), shorter(stored[1])) / 100 - 1);
        QVERIFY(AppendPart(p, {"BOX", length, width, "2", "", "", 0}, form.Bands(), false, 1).Ok());
        form.Input()->RefreshTables();
        Click(form, "Button4");
        QCOMPARE(form.findChild<QLabel*>("Label33")->text(), QString("2"));
        std::vector<std::string> cutFrom;
        for (const PlacedPart& part : p.result.PlacedParts)
            cutFrom.push_back(StoreCodeIn(RunSheetDescription(
                p, p.input.SheetInstances[static_cast<std::size_t>(part.sheet - 1)].row)));
        for (const std::string& code : cutFrom)
            QVERIFY(wanted.contains(QString::fromStdString(code)));
        std::sort(cutFrom.begin(), cutFrom.end());
        cutFrom.erase(std::unique(cutFrom.begin(), cutFrom.end()), cutFrom.end());

        // Subtracting the used sheets uses them up in the store; the rest goes back at close.
        // A used offcut stays used: this command is not offered for undo.
        messages.Answer(MessageAnswer::Ok);
        Click(form, "TableMinus");
        QCOMPARE(CountIn(form, OffcutState::Used, "Bath"), static_cast<int>(cutFrom.size()));
        QVERIFY(!form.findChild<QAction*>("Undo1")->isEnabled());
        messages.Answer(MessageAnswer::Discard);
        form.close();
        QCOMPARE(CountIn(form, OffcutState::Reserved, "Bath"), 0);
        QCOMPARE(CountIn(form, OffcutState::InStock, ""),
                 static_cast<int>(stored.size() + undone.size() - cutFrom.size()));
    }
};

QTEST_MAIN(TestOffcutStore)
#include "test_offcut_store.moc"

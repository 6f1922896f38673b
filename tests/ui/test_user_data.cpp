// An installed program folder belongs to root: the band table, the label styles and the DXF
// settings a user changes go to the user's data folder, the next start reads them back, and
// new projects start in the user's documents folder.
#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "core/tables.h"
#include "labels/label_file.h"
#include "program_folder_copy.h"
#include "ui/archive_page.h"
#include "ui/bands_dialog.h"
#include "ui/export_dxf_dialog.h"
#include "ui/label_dialogs.h"
#include "ui/main_form.h"
#include "ui/settings_dialog.h"
#include "ui_test_support.h"

using namespace trimora;

namespace {

// Every file below the folder with a digest of its content.
QMap<QString, QByteArray> Snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QByteArray digest = "folder";
        if (file.open(QIODevice::ReadOnly))
            digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        files.insert(path.mid(folder.size()), digest);
    }
    return files;
}

// Takes the write permission from every file and folder below `folder` (and gives it back),
// as an installation under /usr has it.
class ReadOnlyTree {
public:
    explicit ReadOnlyTree(QString folder) : folder_(std::move(folder)) { Set(false); }
    ~ReadOnlyTree() { Set(true); }

private:
    void Set(bool writable) {
        QStringList paths{folder_};
        QDirIterator it(folder_, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) paths << it.next();
        for (const QString& path : paths) {
            QFile::Permissions permissions = QFile::permissions(path);
            const QFile::Permissions write =
                QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
            QFile::setPermissions(path, writable
                                            ? permissions | QFile::WriteOwner | QFile::WriteUser
                                            : permissions & ~write);
        }
    }
    QString folder_;
};

QString Edit(QWidget* dialog, const char* name) {
    return dialog->findChild<QLineEdit*>(name)->text();
}

}  // namespace

class TestUserData : public QObject {
    Q_OBJECT
private slots:
    void changesGoToTheUsersCopiesAndComeBackAtTheNextStart() {
        test::ProgramFolderCopy shipped;
        QTemporaryDir home;
        const ProgramFolders folders(shipped.Path().toStdString(),
                                     QDir(home.path()).filePath("data/Trimora").toStdString(),
                                     QDir(home.path()).filePath("Documents/Trimora").toStdString());
        const QString user = QString::fromStdString(folders.user.string());
        const QMap<QString, QByteArray> before = Snapshot(shipped.Path());
        QVERIFY(before.contains("/Config/bands.trb"));
        test::ScriptedMessageService messages;
        {
            ReadOnlyTree readOnly(shipped.Path());
            TMainForm form(QString(), test::EnglishStore(0), nullptr, folders);
            const int bandTypes = form.Bands().Count();
            const QString userBands = QDir(user).filePath("Config/bands.trb");

            // A unit change writes the band table converted, as the user's copy; Cancel takes
            // that copy away again, so the shipped table counts as before.
            TFSettings* settings = form.SettingsDialog();
            settings->FormActivate();
            settings->findChild<QWidget*>("RadioGroup2")
                ->findChildren<QRadioButton*>()
                .at(1)
                ->click();
            QVERIFY(QFile::exists(userBands));
            settings->reject();
            QCOMPARE(form.settings().JedMere, 0);
            QVERIFY(!QFile::exists(userBands));

            // Edge band types: a new type, saved with OK.
            TBands* bands = form.BandsDialog();
            bands->FillGrid();
            auto* grid = bands->findChild<QTableView*>("StringGrid1");
            bands->findChild<QAction*>("Newbandtype1")->trigger();
            const int row = grid->model()->rowCount() - 1;
            const char* cells[] = {"OAK", "2", "o", "1", "0.5"};
            for (int column = 0; column < 5; ++column)
                QVERIFY(grid->model()->setData(grid->model()->index(row, column),
                                               QString(cells[column]), Qt::EditRole));
            bands->findChild<QPushButton*>("btnBandSave")->click();
            QCOMPARE(form.Bands().Count(), bandTypes + 1);

            // Label styles: the first style's height changed in the designer.
            TcstLabel* designer = form.LabelPrintDialog()->Designer();
            designer->printerEdges = [] { return PrinterEdges{}; };
            designer->requestedStyle = 0;
            designer->FormActivate();
            QVERIFY(Edit(designer, "txtSizeWidth") != "41.5");
            designer->findChild<QLineEdit*>("txtSizeWidth")->setText("41.5");
            designer->Button1Click();

            // DXF settings: a layer renamed, stored when the edit is left.
            TExportDXF* dxf = form.ExportDxfDialog();
            dxf->FormActivate();
            dxf->findChild<QLineEdit*>("txtLayer2")->setText("SAW");
            dxf->txtLayerExit(2);

            // The first save starts in the projects folder, which it creates.
            test::Chooser chooser;
            chooser.Install(form);
            QVERIFY(AppendSheet(form.project(), {"100", "100", "1", "board"}, 0).Ok());
            form.findChild<QAction*>("Sacuvaj1")->trigger();
            QCOMPARE(chooser.requests.size(), 1);
            QCOMPARE(QDir::cleanPath(chooser.requests[0].folder),
                     QString::fromStdString(folders.projects.string()));
            QVERIFY(QFileInfo(chooser.requests[0].folder).isDir());
            QCOMPARE(form.findChild<ArchivePage*>()->Folder(),
                     QString::fromStdString(folders.projects.string()));
        }
        QVERIFY2(messages.Shown().isEmpty(), qPrintable(QString::number(messages.Shown().size())));
        QVERIFY(Snapshot(shipped.Path()) == before);
        for (const char* file : {"Config/bands.trb", "Config/trmxlabels.xml", "Config/trmxdxf.xml"})
            QVERIFY2(QFile::exists(QDir(user).filePath(file)), file);

        // The next start reads the user's copies.
        ReadOnlyTree readOnly(shipped.Path());
        TMainForm again(QString(), test::EnglishStore(0), nullptr, folders);
        QCOMPARE(QString::fromStdString(again.Bands().records.back().name), QString("OAK"));
        TcstLabel* designer = again.LabelPrintDialog()->Designer();
        designer->requestedStyle = 0;
        designer->FormActivate();
        QCOMPARE(Edit(designer, "txtSizeWidth"), QString("41.5"));
        again.ExportDxfDialog()->FormActivate();
        QCOMPARE(Edit(again.ExportDxfDialog(), "txtLayer2"), QString("SAW"));
        QVERIFY(messages.Shown().isEmpty());
        QVERIFY(Snapshot(shipped.Path()) == before);
    }
};

QTEST_MAIN(TestUserData)
#include "test_user_data.moc"

// The archive page on its own: listing a folder, the filter keys, typed prices, the grand
// total, the column arrangement and the printed lines.
#include <QApplication>
#include <QFile>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "ui/archive_page.h"

using namespace trimora;

namespace {

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A project document in millimetres with sheets of 2800 x 2070 and the given quantities.
QByteArray Document(const QByteArray& price, std::initializer_list<const char*> quantities) {
    QByteArray sheets;
    for (const char* q : quantities)
        sheets +=
            QByteArray("<sheet><len>2800</len><wid>2070</wid><qty>") + q + "</qty><descr/></sheet>";
    return "<?xml version=\"1.0\"?><trmx_root><job><measure>0</measure><price1>" + price +
           "</price1><data><tab_sheets count=\"" + QByteArray::number(int(quantities.size())) +
           "\">" + sheets + "</tab_sheets></data></job></trmx_root>";
}

QString Text(int n) {
    return QString("<%1>").arg(n);
}

}  // namespace

class TestArchivePage : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString Path(const char* name) const { return dir_.filePath(name); }
    static QString Cell(ArchivePage& page, int row, int column) {
        auto* grid = page.findChild<QTableWidget*>("StringGrid3");
        return grid->item(row, column) ? grid->item(row, column)->text() : QString("<none>");
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        Write(Path("a job.trp"), Document("12.5", {"1", "2", "3"}));
        Write(Path("b broken.trp"), "<not a project");
        Write(Path("c kit.TRP"), Document("20.35", {"1"}));
        Write(Path("notes.txt"), "x");
        QDir().mkpath(Path("empty"));
    }

    void listsTheFolderWithAMarkedUnreadableRow() {
        ArchivePage page(Text);
        page.resize(900, 500);
        page.show();
        page.SetAreaStyle(2);
        page.SetFolder(dir_.path());
        page.ListArchive();
        auto* grid = page.findChild<QTableWidget*>("StringGrid3");
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(Cell(page, 0, 0), QString("a job.trp"));
        QCOMPARE(Cell(page, 0, 1), QString::fromUtf8("34.776 m²"));
        QCOMPARE(Cell(page, 0, 2), QString("12.50"));
        QCOMPARE(Cell(page, 0, 3), QString("434.70"));
        QCOMPARE(Cell(page, 1, 1), QString("<160>"));
        QCOMPARE(Cell(page, 1, 3), QString(""));
        QCOMPARE(Cell(page, 2, 3), QString("117.95"));  // 5.796 x 20.35 = 117.9486
        QCOMPARE(page.findChild<QLabel*>("Label17")->text(), QString("552.65"));
        // Names cannot be selected, prices of readable rows can be edited.
        QVERIFY(!(grid->item(0, 0)->flags() & Qt::ItemIsSelectable));
        QVERIFY(grid->item(0, 2)->flags() & Qt::ItemIsEditable);
        QVERIFY(!(grid->item(0, 1)->flags() & Qt::ItemIsEditable));
        QVERIFY(!(grid->item(1, 2)->flags() & Qt::ItemIsEditable));
    }

    void typedPricesSetTheRowTotalAndTheGrandTotal() {
        QTemporaryDir dir;
        Write(dir.filePath("three.trp"),
              "<trmx_root><job><measure>0</measure><price1>1</price1><data><tab_sheets "
              "count=\"1\"><sheet><len>2000</len><wid>1500</wid><qty>1</qty></sheet>"
              "</tab_sheets></data></job></trmx_root>");
        Write(dir.filePath("other.trp"), Document("2", {"1"}));
        ArchivePage page(Text);
        page.SetAreaStyle(2);
        page.SetFolder(dir.path());
        page.ListArchive();
        auto* grid = page.findChild<QTableWidget*>("StringGrid3");
        QCOMPARE(Cell(page, 1, 1), QString::fromUtf8("3 m²"));
        QCOMPARE(page.GrandTotal(), QString("14.59"));  // 11.592 + 3
        grid->item(1, 2)->setText("12.5");
        QCOMPARE(Cell(page, 1, 3), QString("37.50"));
        QCOMPARE(page.GrandTotal(), QString("49.09"));
        grid->item(1, 2)->setText("");
        QCOMPARE(Cell(page, 1, 3), QString("00.00"));
        QCOMPARE(page.GrandTotal(), QString("11.59"));
        // A price with a decimal comma is no number: the amount stays.
        grid->item(1, 2)->setText("2,5");
        QCOMPARE(Cell(page, 1, 3), QString("00.00"));
        // Only the price column reacts.
        grid->item(1, 1)->setText("9 m2");
        QCOMPARE(Cell(page, 1, 3), QString("00.00"));
    }

    void enterAndControlCode20ListWithTheFilter() {
        ArchivePage page(Text);
        page.SetAreaStyle(2);
        page.SetFolder(dir_.path());
        page.show();
        auto* edit = page.findChild<QLineEdit*>("Edit18");
        auto* grid = page.findChild<QTableWidget*>("StringGrid3");
        QTest::keyClicks(edit, "kit");
        QCOMPARE(edit->text(), QString("kit"));
        QCOMPARE(grid->rowCount(), 0);  // typing alone does not list
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(Cell(page, 0, 0), QString("c kit.TRP"));
        QCOMPARE(page.GrandTotal(), QString("117.95"));

        edit->clear();
        QKeyEvent control20(QEvent::KeyPress, Qt::Key_T, Qt::ControlModifier, QString(QChar(20)));
        QApplication::sendEvent(edit, &control20);
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(edit->text(), QString(""));

        // Choosing another folder in the tree lists it.
        QTemporaryDir other;
        Write(other.filePath("x.trp"), Document("1", {"1"}));
        auto* tree = page.findChild<QTreeView*>("DirectoryListBox1");
        auto* folders = qobject_cast<QFileSystemModel*>(tree->model());
        QSignalSpy changed(&page, &ArchivePage::folderChanged);
        tree->setCurrentIndex(folders->index(other.path()));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(page.Folder(), other.path());
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(Cell(page, 0, 0), QString("x.trp"));
        page.SetFolder(dir_.path());
        page.ListArchive();
        QCOMPARE(grid->rowCount(), 3);

        // A folder without project files leaves the list and the total as they were.
        page.SetFolder(dir_.filePath("empty"));
        page.ListArchive();
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(page.GrandTotal(), QString("552.65"));
    }

    void columnsShareTheGridAndThePrintoutTakesTheShownCells() {
        ArchivePage page(Text);
        page.resize(900, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.SetAreaStyle(2);
        page.SetFolder(dir_.path());
        page.ListArchive();
        auto* grid = page.findChild<QTableWidget*>("StringGrid3");
        const int w = grid->width() - 22;
        QCOMPARE(grid->columnWidth(0), int(0.6 * w));
        QCOMPARE(grid->columnWidth(2), int(0.1 * w));
        auto* price = page.findChild<QLabel*>("Label64");
        QVERIFY(price->x() > grid->columnWidth(0) + grid->columnWidth(1));

        grid->item(0, 2)->setText("1");
        std::vector<std::string> printed;
        page.printList = [&](const RichText& printout) {
            for (const RichLine& line : printout) printed.push_back(line.text);
        };
        page.today = [] { return QString("12/12/2026"); };
        page.findChild<QPushButton*>("BitBtn18")->click();
        QCOMPARE(int(printed.size()), 7);
        QCOMPARE(QString::fromStdString(printed[0]),
                 "<23>" + QDir::toNativeSeparators(dir_.path()) + "<24>12/12/2026");
        QVERIFY(QString::fromStdString(printed[4]).startsWith("a job.trp-----"));
        QVERIFY(QString::fromStdString(printed[4]).contains("1          34.78"));
    }
};

QTEST_MAIN(TestArchivePage)
#include "test_archive_page.moc"

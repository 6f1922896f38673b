// The results side of the main window: the automatic run from Button4 to the statistics,
// the report, the bill and the diagram page; refused runs; the offcut re-split on screen.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <memory>

#include "config/memory_store.h"
#include "core/materials.h"
#include "core/tables.h"
#include "core/text_numbers.h"
#include "optimiser/automatic_layout.h"
#include "output/cut_list.h"
#include "output/diagram.h"
#include "program_folder_copy.h"
#include "ui/diagram_page.h"
#include "ui/input_page.h"
#include "ui/main_form.h"
#include "ui/progress_window.h"
#include "ui_test_support.h"

using namespace trimora;
using test::EnglishStore;
using test::TabVisible;

namespace {

QString LabelText(const TMainForm& form, const char* name) {
    // The label is found by object name anywhere under the form, and its current text is returned.
    return form.findChild<QLabel*>(name)->text();
}

QString ViewText(const TMainForm& form, const char* name) {
    // The text view's content is returned as plain text, without formatting.
    return form.findChild<QTextEdit*>(name)->toPlainText();
}

// Cells are given as strings, exactly as a user would type them, so the run parses them itself.
struct Sheet {
    const char* length;
    const char* width;
    const char* quantity;
};
struct Part {
    const char* initials;
    const char* length;
    const char* width;
    const char* quantity;
};

// Rows as the quick entry appends them (centimetres, the default unit).
void Enter(TMainForm& form, std::initializer_list<Sheet> sheets,
           std::initializer_list<Part> parts) {
    for (const Sheet& s : sheets)
        QVERIFY(AppendSheet(form.project(), {s.length, s.width, s.quantity, ""}, 1).Ok());
    for (const Part& p : parts)
        QVERIFY(AppendPart(form.project(), {p.initials, p.length, p.width, p.quantity, "", "", 0},
                           form.Bands(), false, 1)
                    .Ok());
    // Rows appended straight to the project do not show in the input grids until they are
    // refreshed.
    form.findChild<InputPage*>("pag1")->RefreshTables();
}

// A kitchen: carcass sides, bottoms, doors and shelves on two sheet sizes; 16 pieces.
void EnterKitchen(TMainForm& form) {
    // The quantities add up to 4 + 2 + 6 + 4 = 16 pieces, which is the 16 that the statistics and
    // report checks expect.
    Enter(form, {{"244", "122", "2"}, {"280", "207", "2"}},
          {{"SIDE", "72", "56", "4"},
           {"BOT", "80", "56", "2"},
           {"DOOR", "71.6", "39.6", "6"},
           {"SHELF", "76.4", "52", "4"}});
}

void ClickButton4(TMainForm& form) {
    auto* button = form.findChild<QPushButton*>("Button4");
    // The button must be enabled, or click() would do nothing. Every result check after this call
    // relies on the run having finished inside click().
    QVERIFY(button->isEnabled());
    button->click();
}

}  // namespace

class TestResults : public QObject {
    Q_OBJECT
private slots:
    void automaticRunFillsEveryView() {
        // The service records each message the form asks to show. An empty Shown() list means the
        // run raised none.
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        form.show();
        EnterKitchen(form);
        ClickButton4(form);

        QVERIFY2(messages.Shown().isEmpty(), qPrintable(QString::number(messages.Shown().size())));
        QVERIFY(TabVisible(form, "pag3"));
        QVERIFY(TabVisible(form, "pag1"));
        QVERIFY(!TabVisible(form, "pag2"));
        QVERIFY(form.findChild<QAction*>("Print1")->isEnabled());
        QVERIFY(form.findChild<QPushButton*>("BitBtn15")->isEnabled());
        QVERIFY(form.findChild<QPushButton*>("TableMinus")->isEnabled());

        // The tables stand sorted: the smaller sheets first.
        QCOMPARE(form.project().sheets.Cell(1, 1), std::string("244"));

        // The progress window followed the candidates and is gone.
        auto* progress = form.findChild<QWidget*>("wndProgress");
        QVERIFY(progress != nullptr);
        QVERIFY(!progress->isVisible());
        QCOMPARE(progress->windowTitle(), form.LanguageText(17));
        QVERIFY(progress->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The progress window's centre, in the same coordinates as the form's frame, may be at
        // most 2 pixels from the form's centre. This allows for rounding in the centring.
        const QPoint offCentre =
            progress->pos() + progress->rect().center() - form.frameGeometry().center();
        QVERIFY(offCentre.manhattanLength() <= 2);
        // The bar ends at the position of the last candidate, index candidates - 1, not at the
        // candidate count.
        const int candidates = CandidateCountForAutoparam(form.settings().autoparam);
        QCOMPARE(form.findChild<QProgressBar*>("Bar1")->value(),
                 ProgressPosition(candidates - 1, candidates));

        // Statistics panel.
        QCOMPARE(LabelText(form, "Label34"), QString("16"));
        QCOMPARE(LabelText(form, "Label33"), QString("16"));
        const int sheetsUsed = LabelText(form, "Label32").toInt();
        // Four sheets were entered (2 + 2), so the number used must lie between 1 and 4.
        QVERIFY(sheetsUsed >= 1 && sheetsUsed <= 4);
        for (const char* value : {"Label31", "Label30", "Label29", "Label41", "Label55"})
            QVERIFY2(!LabelText(form, value).isEmpty() && LabelText(form, value) != "---", value);
        QCOMPARE(LabelText(form, "Label26"),
                 form.LanguageText(53) + " (" +
                     QString::fromStdString(AreaUnitSuffix(form.settings().AreaStyle)) + ")");
        QVERIFY(LabelText(form, "Label40").startsWith(form.LanguageText(56) + " ("));
        QCOMPARE(LabelText(form, "Label29"), QString::fromStdString(form.LastRun().panel->Label29));

        // The report and the bill on their page.
        const QString report = ViewText(form, "RichEdit1");
        QVERIFY(report.startsWith("  " + form.LanguageText(39)));
        QVERIFY(report.contains("  " + form.LanguageText(50) + " 16"));
        QVERIFY(report.contains("  " + form.LanguageText(51) + " 16"));
        QVERIFY(report.contains("'SIDE'"));
        // The view drops the final newline of the stored report, so one is added back before
        // comparing.
        QCOMPARE(report + "\n", QString::fromStdString(form.Texts().report));
        QCOMPARE(LabelText(form, "Panel4"), form.LanguageText(155));
        QCOMPARE(LabelText(form, "Panel5"), form.LanguageText(156));
        const QString bill = ViewText(form, "RichEdit2");
        QVERIFY(bill.startsWith("  " + form.LanguageText(48)));
        // The report is shown in Courier New, a monospaced font, and the view is read-only.
        QCOMPARE(form.findChild<QTextEdit*>("RichEdit1")->font().family(), QString("Courier New"));
        QVERIFY(form.findChild<QTextEdit*>("RichEdit1")->isReadOnly());

        // The diagram page: one scroll position per layout, the first one drawn.
        auto* bar = form.findChild<QScrollBar*>("ScrollBar2");
        // The scroll bar has one position per layout, 0..layouts-1. Label39 shows the same
        // position counted from 1.
        const int layouts = static_cast<int>(form.LastRun().layouts.layouts.size());
        QVERIFY(layouts >= 1);
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), layouts - 1);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(LabelText(form, "Label39"), QString("1"));
        QVERIFY(LabelText(form, "Label7").startsWith(form.LanguageText(70) + " "));
        QVERIFY(form.findChild<QWidget*>("BitBtn8")->isEnabled());
    }

    void layoutsScrollAndResultsClear() {
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        form.show();
        // Four sheets of which every one gets a different set of parts.
        Enter(form, {{"100", "100", "4"}},
              {{"A", "90", "90", "1"}, {"B", "80", "80", "1"}, {"C", "70", "70", "1"}});
        ClickButton4(form);
        QVERIFY(messages.Shown().isEmpty());
        QCOMPARE(form.LastRun().layouts.layouts.size(), size_t{3});
        auto* bar = form.findChild<QScrollBar*>("ScrollBar2");
        QCOMPARE(bar->maximum(), 2);
        const QString first = LabelText(form, "Label7");
        // Scroll value 2 is the third layout, so Label39 reads "3".
        bar->setValue(2);
        QCOMPARE(LabelText(form, "Label39"), QString("3"));

        // A second run starts at the first layout again.
        ClickButton4(form);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(LabelText(form, "Label39"), QString("1"));
        QCOMPARE(LabelText(form, "Label7"), first);

        // The clear buttons empty the views and the texts kept for the project file.
        QTest::mouseClick(form.findChild<QWidget*>("BitBtn9"), Qt::LeftButton);
        QVERIFY(ViewText(form, "RichEdit1").isEmpty());
        QVERIFY(form.Texts().report.empty());
        QVERIFY(!ViewText(form, "RichEdit2").isEmpty());
        QTest::mouseClick(form.findChild<QWidget*>("BitBtn19"), Qt::LeftButton);
        QVERIFY(ViewText(form, "RichEdit2").isEmpty());
        QVERIFY(form.Texts().bill.empty());
    }

    void partLargerThanEverySheet() {
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        // At 120 long, the part is longer than the sheet's 100, and turned it is still 120 against
        // a width of 50. No sheet can take it.
        Enter(form, {{"100", "50", "1"}}, {{"BIG", "120", "40", "1"}});
        ClickButton4(form);
        QCOMPARE(messages.ShownNumbers(), QList<int>{20});
        QVERIFY(!TabVisible(form, "pag3"));
        QVERIFY(!form.findChild<QAction*>("Print1")->isEnabled());
        // The report and the panel are written all the same.
        QCOMPARE(LabelText(form, "Label34"), QString("1"));
        // Label34 still counts the one piece asked for, while Label33 shows that none was placed.
        QCOMPARE(LabelText(form, "Label33"), QString("0"));
        QVERIFY(ViewText(form, "RichEdit1").contains(form.LanguageText(50) + " 1"));
    }

    void theMessageListsTheRowsThatKeptPieces() {
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        Enter(form, {{"100", "50", "1"}}, {{"BIG", "120", "40", "1"}, {"P", "45", "20", "5"}});
        ClickButton4(form);
        QCOMPARE(messages.ShownNumbers(), QList<int>{20});
        const QString text = messages.Shown().first().text;
        QVERIFY2(text.startsWith(form.LanguageText(20)), qPrintable(text));
        // The sort puts BIG first: row 1 fits on no sheet, row 2 kept one of its five.
        const QString row = form.LanguageText(26);
        // Each line gives the row label, the row number, two spaces, the initials, two spaces and
        // the size. It ends with text 32 for a row that fits nowhere. For a partly placed row it
        // ends with text 28 and placed / asked.
        QVERIFY2(text.contains(row + "1  BIG  120 x 40" + form.LanguageText(32)), qPrintable(text));
        QVERIFY2(text.contains(row + "2  P  45 x 20" + form.LanguageText(28) + "4 / 5"),
                 qPrintable(text));
    }

    void aSizeOfZeroFromAFileStopsTheRunAtItsRow() {
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        Enter(form, {{"100", "50", "1"}}, {{"A", "40", "20", "1"}, {"B", "30", "20", "1"}});
        // A file may hold such a cell; typing it is refused.
        form.project().parts.SetCell(2, 2, "0");
        ClickButton4(form);
        QCOMPARE(messages.ShownNumbers(), QList<int>{33});
        // The message is text 33 on one line, then text 131, a comma, and the row label with the
        // row number 2.
        QCOMPARE(messages.Shown().first().text, form.LanguageText(33) + "\n" +
                                                    form.LanguageText(131) + ", " +
                                                    form.LanguageText(26) + "2");
        // The run reports the bad cell without rewriting it.
        QCOMPARE(form.project().parts.Cell(2, 2), std::string("0"));
        QVERIFY(!TabVisible(form, "pag3"));
    }

    void emptyTableIsRefused_data() {
        QTest::addColumn<bool>("sheet");
        QTest::addColumn<bool>("part");
        // Each data row leaves at least one table empty; only the case with both tables filled is
        // left out.
        QTest::newRow("no part") << true << false;
        QTest::newRow("no sheet") << false << true;
        QTest::newRow("nothing") << false << false;
    }
    void emptyTableIsRefused() {
        QFETCH(bool, sheet);
        QFETCH(bool, part);
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        if (sheet) Enter(form, {{"100", "50", "1"}}, {});
        if (part) Enter(form, {}, {{"P", "20", "10", "1"}});
        ClickButton4(form);
        QCOMPARE(messages.ShownNumbers(), QList<int>{19});
        const MessageRequest& shown = messages.Shown().front();
        QCOMPARE(shown.kind, MessageKind::Error);
        QVERIFY(shown.position.has_value());
        // The error box is placed at the form's centre moved 200 left and 100 up, not centred by
        // the system.
        QCOMPARE(*shown.position, form.frameGeometry().center() - QPoint(200, 100));
        QVERIFY(!TabVisible(form, "pag3"));
        // A refused run never shows the progress window. Label34 keeps the "---" it has before any
        // run.
        QVERIFY(!form.findChild<QWidget*>("wndProgress")->isVisible());
        QCOMPARE(LabelText(form, "Label34"), QString("---"));
    }

    void refusedRunKeepsThePreviousResult() {
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        form.show();
        EnterKitchen(form);
        ClickButton4(form);
        QVERIFY(messages.Shown().isEmpty());
        const RunResult before = form.project().result;
        const RichText report = form.LastRun().report;
        const QString shownReport = ViewText(form, "RichEdit1");
        const QString placed = LabelText(form, "Label33");

        // A quantity that is not a whole number stops the next run at its cell.
        form.project().parts.SetCell(3, 3, "x");
        form.findChild<InputPage*>("pag1")->RefreshTables();
        ClickButton4(form);
        QCOMPARE(messages.ShownNumbers(), QList<int>{207});
        QCOMPARE(messages.Shown().front().kind, MessageKind::Error);

        QCOMPARE(form.project().result.PlacedParts.size(), before.PlacedParts.size());
        QVERIFY(form.project().result.Offcuts == before.Offcuts);
        QVERIFY(form.LastRun().report == report);
        QCOMPARE(ViewText(form, "RichEdit1"), shownReport);
        QCOMPARE(LabelText(form, "Label33"), placed);
        QVERIFY(form.findChild<QAction*>("Print1")->isEnabled());

        // The faulty cell is selected, wherever the sort put its row.
        int faultyRow = 0;
        // The successful run sorted the rows, so the faulty row is found by its "x" rather than
        // assumed to be row 3.
        for (int r = 1; r <= form.project().PartRowCount; ++r)
            if (form.project().parts.Cell(3, r) == "x") faultyRow = r;
        QVERIFY(faultyRow > 0);
        const QModelIndex current =
            form.findChild<QAbstractItemView*>("StringGrid2")->currentIndex();
        // Grid rows count from 0 while project rows count from 1, hence faultyRow - 1. Column 3
        // matches in both.
        QCOMPARE(current.row(), faultyRow - 1);
        QCOMPARE(current.column(), 3);
    }

    void showCutsDrawsTheCutsAndNamesTheOneUnderTheMouse() {
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        form.resize(1000, 700);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        EnterKitchen(form);
        ClickButton4(form);
        QVERIFY(messages.Shown().isEmpty());
        auto* pages = form.findChild<QTabWidget*>("PageControl1");
        auto* page = form.findChild<DiagramPage*>("pag3");
        pages->setCurrentWidget(page);
        QApplication::processEvents();

        const Layout first = form.LastRun().layouts.layouts[0];
        const SheetCuts cuts = CutsOfSheet(form.project(), first.sheet, 0);
        QVERIFY(cuts.cuts && !cuts.cuts->empty());
        const SawCut& cut = cuts.cuts->front();
        QCOMPARE(cut.stage, 1);
        auto* surface = page->Surface();
        // Dividing a sheet coordinate by s gives a pixel on the surface, so s is sheet units per
        // pixel.
        const float s = ViewScale(cuts.length, cuts.width, surface->width(), surface->height());
        const double along = cut.from + (cut.to - cut.from) / 4.0;
        const bool across = cut.direction == CutDirection::kAcrossLength;
        // A cut across the length lies at x = position, running along y between from and to. Any
        // other direction swaps the two. The point sits a quarter of the way along the cut.
        const QPoint onCut(static_cast<int>((across ? cut.position : along) / s),
                           static_cast<int>((across ? along : cut.position) / s));

        auto* box = form.findChild<QCheckBox*>("chkShowCuts");
        QVERIFY(box != nullptr);
        QCOMPARE(box->text(), form.LanguageText(kTextShowCuts));
        // Red (200, 0, 0) is the colour the check box turns on. Before the box is ticked, the
        // point on the cut must not have that colour.
        QVERIFY(surface->Diagram().pixelColor(onCut) != QColor(200, 0, 0));
        box->click();
        QCOMPARE(surface->Diagram().pixelColor(onCut), QColor(200, 0, 0));
        QTest::mouseMove(surface, onCut);
        QVERIFY2(LabelText(form, "Label44").startsWith("No. 1  Stage 1  Length "),
                 qPrintable(LabelText(form, "Label44")));
        // A screenshot is saved only when TRIMORA_SCREENSHOT_DIR is set.
        if (const QByteArray dir = qgetenv("TRIMORA_SCREENSHOT_DIR"); !dir.isEmpty())
            form.grab().save(QString::fromLocal8Bit(dir) + "/diagram_cuts.png");
        box->click();
        QVERIFY(surface->Diagram().pixelColor(onCut) != QColor(200, 0, 0));
    }

    void resplitTwoOffcutsOnScreen() {
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Enter(form, {{"100", "100", "1"}}, {{"P", "50", "50", "1"}});
        ClickButton4(form);
        QVERIFY(messages.Shown().isEmpty());
        auto* pages = form.findChild<QTabWidget*>("PageControl1");
        auto* page = form.findChild<DiagramPage*>("pag3");
        pages->setCurrentWidget(page);
        QApplication::processEvents();

        // The piece takes 0..5004 with its kerf; the rest is cut into a full-height strip on
        // the right and a square above the piece.
        auto& offcuts = form.project().result.Offcuts;
        // The sheet entered as 100 x 100 is 10000 x 10000 in these coordinates. Offcut 0 spans x
        // 5004..10000 over the full height, and offcut 1 spans y 5004..10000 over x 0..5004.
        // RebuildResults redraws the layouts and rewrites the report from the changed list.
        offcuts = {Offcut{1, 5004, 0, 10000, 10000}, Offcut{1, 0, 5004, 5004, 10000}};
        form.RebuildResults();
        const RichText reportBefore = form.LastRun().report;

        QWidget* surface = form.findChild<QWidget*>("Image5");
        const float s = ViewScale(10000, 10000, surface->width(), surface->height());
        QVERIFY(s > 0);
        // (7500, 5000) lies in offcut 0, the right strip, and (2500, 7500) in offcut 1, the square
        // above the piece.
        const QPoint inRight(static_cast<int>(7500 / s), static_cast<int>(5000 / s));
        const QPoint inTop(static_cast<int>(2500 / s), static_cast<int>(7500 / s));

        // Before the mouse names a piece the line holds the captions of the language.
        const QString placeholder =
            form.LanguageText(36) + form.LanguageText(37) + form.LanguageText(38);
        QCOMPARE(placeholder, QString("Length: Width: Area"));
        QCOMPARE(LabelText(form, "Label44"), placeholder);
        QTest::mouseMove(surface, inTop);
        // hoveredOffcut is an index into the project's Offcuts list, so 1 is the square.
        QCOMPARE(page->Pick().hoveredOffcut, 1);
        QVERIFY(LabelText(form, "Label44").startsWith(form.LanguageText(36)));
        QVERIFY(LabelText(form, "Label44") != placeholder);
        // Entering the page control forgets the piece under the mouse; drawing the layout
        // anew drops a pick.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        // Only the enter event is sent to the page control, and that alone clears the hovered
        // offcut.
        QApplication::sendEvent(pages, &enter);
        QCOMPARE(page->Pick().hoveredOffcut, kNoOffcut);
        QTest::mouseMove(surface, inRight);
        QTest::mouseMove(surface, inTop);
        QTest::mouseClick(surface, Qt::LeftButton, {}, inTop);
        QCOMPARE(page->Pick().selectedOffcut, 1);
        // Showing a layout again drops the selected offcut.
        page->ShowLayout(0);
        QCOMPARE(page->Pick().selectedOffcut, kNoOffcut);

        QTest::mouseMove(surface, inRight);
        QTest::mouseMove(surface, inTop);
        QTest::mouseClick(surface, Qt::LeftButton, {}, inTop);
        QCOMPARE(page->Pick().selectedOffcut, 1);
        // The status line says what the second click on a neighbour does.
        QCOMPARE(LabelText(form, "lblPickHint"), form.LanguageText(537));
        QTest::mouseMove(surface, inRight);
        // The second click must land on a different offcut from the one selected. Here the
        // neighbour is index 0, the right strip.
        QCOMPARE(page->Pick().hoveredOffcut, 0);
        QTest::mouseClick(surface, Qt::LeftButton, {}, inRight);
        QCOMPARE(LabelText(form, "lblPickHint"), QString());

        // The square became the strip along the whole length; the rest of the right strip
        // is what is left, and the report was written anew.
        QVERIFY((offcuts[1] == Offcut{1, 0, 5004, 10000, 10000}));
        // The square now spans y 5004..10000 over the whole x range 0..10000. The right strip
        // shrinks to y 0..5004.
        QVERIFY((offcuts[0] == Offcut{1, 5004, 0, 10000, 5004}));
        QCOMPARE(page->Pick().selectedOffcut, kNoOffcut);
        QVERIFY(!(form.LastRun().report == reportBefore));
        // The layouts changed: the piece last named is no longer there.
        QCOMPARE(LabelText(form, "Label44"), placeholder);
        QVERIFY(TabVisible(form, "pag3"));
        QCOMPARE(pages->currentWidget(), static_cast<QWidget*>(page));
        QVERIFY(messages.Shown().isEmpty());
    }

    // The pick of a neighbouring offcut after the page was shown again must not re-split.
    void aRepaintCancelsAPendingPick() {
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Enter(form, {{"100", "100", "1"}}, {{"P", "50", "50", "1"}});
        ClickButton4(form);
        auto* pages = form.findChild<QTabWidget*>("PageControl1");
        auto* page = form.findChild<DiagramPage*>("pag3");
        pages->setCurrentWidget(page);
        QApplication::processEvents();
        auto& offcuts = form.project().result.Offcuts;
        offcuts = {Offcut{1, 5004, 0, 10000, 10000}, Offcut{1, 0, 5004, 5004, 10000}};
        form.RebuildResults();
        const std::vector<Offcut> before = offcuts;

        QWidget* surface = form.findChild<QWidget*>("Image5");
        const float s = ViewScale(10000, 10000, surface->width(), surface->height());
        QVERIFY(s > 0);
        const QPoint inRight(static_cast<int>(7500 / s), static_cast<int>(5000 / s));
        const QPoint inTop(static_cast<int>(2500 / s), static_cast<int>(7500 / s));
        // Moving over the right strip first makes the move to the square a change of hover. The
        // click then selects offcut 1.
        auto pickTop = [&] {
            QTest::mouseMove(surface, inRight);
            QTest::mouseMove(surface, inTop);
            QTest::mouseClick(surface, Qt::LeftButton, {}, inTop);
            QApplication::processEvents();  // the hover frames are painted: no repaint
            QCOMPARE(page->Pick().selectedOffcut, 1);
        };

        // To the report page and back.
        pickTop();
        pages->setCurrentWidget(form.findChild<QWidget*>("pag4"));
        QApplication::processEvents();
        pages->setCurrentWidget(page);
        QApplication::processEvents();
        // Leaving the diagram page and coming back drops the pick.
        QCOMPARE(page->Pick().selectedOffcut, kNoOffcut);
        QTest::mouseMove(surface, inRight);
        QTest::mouseClick(surface, Qt::LeftButton, {}, inRight);
        // With the pick gone, a click on the neighbour starts a new pick instead of re-splitting,
        // so the offcuts stay as they were.
        QVERIFY(offcuts == before);
        QCOMPARE(page->Pick().selectedOffcut, 0);  // a new pick, not a re-split
        // A second click on the selected offcut deselects it.
        QTest::mouseClick(surface, Qt::LeftButton, {}, inRight);
        QCOMPARE(page->Pick().selectedOffcut, kNoOffcut);

        // The surface painted anew by the system (uncovered), not by a hover frame.
        pickTop();
        // A repaint that did not come from a hover frame drops the pick too.
        surface->repaint();
        QCOMPARE(page->Pick().selectedOffcut, kNoOffcut);
        QTest::mouseMove(surface, inRight);
        QTest::mouseClick(surface, Qt::LeftButton, {}, inRight);
        QVERIFY(offcuts == before);
        QVERIFY(messages.Shown().isEmpty());
    }

    void unreadableBandPriceStopsTheRun() {
        test::ProgramFolderCopy folder;
        QFile bands(folder.Path("Config/bands.trb"));
        QVERIFY(bands.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bands.write("-\r\n0\r\n\r\n0\r\n0\r\nPVC\r\n0.04\r\n*\r\n2\r\nabc\r\n");
        bands.close();
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        // The form reads the band list when it is built, so the file must be rewritten before the
        // form is created.
        QCOMPARE(form.Bands().Count(), 2);
        EnterKitchen(form);
        ClickButton4(form);
        // No part names a band yet, so the first run finishes without a message.
        QVERIFY(messages.Shown().isEmpty());
        const QString placed = LabelText(form, "Label33");
        QCOMPARE(placed, QString("16"));

        // The next run meets a band whose price is no number while writing the bill.
        for (int r = 1; r <= form.project().PartRowCount; ++r)
            form.project().parts.SetCell(6, r, "PVC");
        // The stock view is refreshed with no actions before the next run.
        form.findChild<InputPage*>("pag1")->ShowStock(StockActions{});
        ClickButton4(form);
        QCOMPARE(messages.Shown().size(), 1);
        QCOMPARE(messages.Shown().front().kind, MessageKind::Error);
        // The error quotes the unreadable price text.
        QVERIFY(messages.Shown().front().text.contains("abc"));
        // The report stands as far as it was written; the panel keeps the last values and the
        // stock buttons stay off.
        QVERIFY(ViewText(form, "RichEdit1").contains("'SIDE'"));
        QCOMPARE(LabelText(form, "Label33"), placed);
        // After the failed run, the stock button is off, while the statistics still show the
        // earlier run.
        QVERIFY(!form.findChild<QPushButton*>("BitBtn15")->isEnabled());
    }

    // Saved after a run and opened in a new window, the project shows its result as the run
    // left it, with LoadSema at its default (it concerns the older line-based projects).
    void savedResultReopensWithItsPagesAndCommands() {
        test::ScriptedMessageService messages;
        QTemporaryDir dir;
        const QString path = dir.filePath("kitchen.trp");
        const char* values[] = {"Label29", "Label30", "Label31", "Label32",
                                "Label33", "Label34", "Label41", "Label55"};
        QString report, bill;
        QStringList statistics;
        {
            TMainForm form(QString(), EnglishStore());
            test::Chooser chooser;
            chooser.Install(form);
            // The chooser supplies this path when saving asks for a file name.
            chooser.answers << path;
            form.show();
            EnterKitchen(form);
            ClickButton4(form);
            // This saves the project to the path the chooser gave.
            form.Sacuvaj1Click();
            QVERIFY(QFile::exists(path));
            report = ViewText(form, "RichEdit1");
            bill = ViewText(form, "RichEdit2");
            for (const char* value : values) statistics << LabelText(form, value);
        }
        QVERIFY(report.contains("'SIDE'"));
        QVERIFY(!bill.isEmpty());

        TMainForm reopened(path, EnglishStore());
        // LoadSema is checked right after opening, before show().
        QVERIFY(reopened.settings().LoadSema);
        reopened.show();
        QVERIFY(TabVisible(reopened, "pag3"));
        for (const char* command : {"Print1", "SaveAsPdf1", "Printlabels1", "toDXF"})
            QVERIFY2(reopened.findChild<QAction*>(command)->isEnabled(), command);
        QCOMPARE(ViewText(reopened, "RichEdit1"), report);
        QCOMPARE(ViewText(reopened, "RichEdit2"), bill);
        QStringList shown;
        for (const char* value : values) shown << LabelText(reopened, value);
        QCOMPARE(shown, statistics);
        QVERIFY(!reopened.LastRun().layouts.layouts.empty());
        // A freshly opened project counts as unmodified.
        QVERIFY(!reopened.Session().Modified());
        QVERIFY2(messages.Shown().isEmpty(), qPrintable(QString::number(messages.Shown().size())));
    }

    // Carcasses and backs of two boards' materials: the run keeps every part on a sheet of
    // its own material, the report gives a section per material and the whole job's totals,
    // and the saved project reopens with the same report and its materials.
    void materialsRunTheirOwnBoardsAndReopen() {
        test::ScriptedMessageService messages;
        QTemporaryDir dir;
        const QString path = dir.filePath("kitchen.trp");
        QString report;
        {
            TMainForm form(QString(), EnglishStore());
            test::Chooser chooser;
            chooser.Install(form);
            chooser.answers << path;
            form.show();
            Enter(form, {{"280", "207", "2"}, {"244", "122", "1"}},
                  {{"SIDE", "72", "56", "4"},
                   {"SHELF", "76.4", "52", "4"},
                   {"BACK", "78", "71.6", "2"}});
            Project& project = form.project();
            project.sheets.At(1).material = "Melamine white 18";
            project.sheets.At(2).material = "HDF 3";
            project.parts.At(1).material = "Melamine white 18";
            project.parts.At(2).material = "Melamine white 18";
            // The part is written in lower case while the sheet says "HDF 3". The checks below
            // expect SameMaterial to treat the two as the same.
            project.parts.At(3).material = "hdf 3";
            form.findChild<InputPage*>("pag1")->RefreshTables();
            ClickButton4(form);
            QVERIFY(messages.Shown().isEmpty());

            const Project& done = form.project();
            // 4 + 4 + 2 pieces give 10 placed parts.
            QCOMPARE(done.result.PlacedParts.size(), size_t{10});
            int onHdf = 0;
            for (const PlacedPart& part : done.result.PlacedParts) {
                // part.sheet counts from 1 and indexes the run's sheet instances. part.row indexes
                // the project's parts directly.
                const SheetInstance& sheet = done.input.SheetInstances[size_t(part.sheet - 1)];
                const std::string& board = RunSheetMaterial(done, sheet.row);
                QVERIFY2(SameMaterial(board, done.parts[part.row].material), board.c_str());
                onHdf += SameMaterial(board, "HDF 3");
            }
            // Only the two BACK pieces are on the HDF board.
            QCOMPARE(onHdf, 2);
            report = ViewText(form, "RichEdit1");
            form.Sacuvaj1Click();
            QVERIFY(QFile::exists(path));
        }
        for (const char* line :
             {"Material: Melamine white 18", "Material: HDF 3", "Totals for Melamine white 18",
              "Totals for HDF 3", "Totals, whole job"})
            QVERIFY2(report.contains(line), line);

        TMainForm reopened(path, EnglishStore());
        reopened.show();
        QVERIFY(TabVisible(reopened, "pag3"));
        QCOMPARE(ViewText(reopened, "RichEdit1"), report);
        const std::vector<std::string> materials = ProjectMaterials(reopened.project());
        // The reopened project lists exactly the two materials, in an order the test does not fix.
        QCOMPARE(materials.size(), size_t{2});
        QVERIFY(SameMaterial(materials[0], "HDF 3") || SameMaterial(materials[1], "HDF 3"));
        QVERIFY(messages.Shown().isEmpty());
    }

    void changedInputTakesTheStockCommandsAndStatisticsWithTheResult_data() {
        QTest::addColumn<bool>("deleteRow");
        QTest::newRow("quantity edited") << false;
        QTest::newRow("row deleted") << true;
    }
    void changedInputTakesTheStockCommandsAndStatisticsWithTheResult() {
        QFETCH(bool, deleteRow);
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        form.show();
        EnterKitchen(form);
        ClickButton4(form);
        auto* offcuts = form.findChild<QPushButton*>("BitBtn15");
        auto* subtract = form.findChild<QPushButton*>("TableMinus");
        QVERIFY(offcuts->isEnabled() && subtract->isEnabled());
        QVERIFY(!LabelText(form, "Label33").isEmpty());

        // Back on the input page, as the user goes to change the part.
        form.findChild<QTabWidget*>("PageControl1")->setCurrentWidget(form.Input());
        auto* grid = form.findChild<QTableView*>("StringGrid2");
        if (deleteRow) {
            // Row 0 is the first part row. The scripted Yes answers the confirmation that deleting
            // asks for, which leaves 3 of the 4 rows.
            grid->setCurrentIndex(grid->model()->index(0, 1));
            messages.Answer(MessageAnswer::Yes);
            form.findChild<QAction*>("Deleterow1")->trigger();
            QCOMPARE(form.project().PartRowCount, 3);
        } else {
            const QModelIndex quantity = grid->model()->index(0, 3);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(quantity).center());
            // The click selects the cell, and edit() opens its line editor for typing.
            grid->edit(quantity);
            auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(quantity));
            QVERIFY(editor != nullptr);
            editor->selectAll();
            QTest::keyClicks(editor, "9");
            QTest::keyClick(editor, Qt::Key_Return);
            // QTRY_COMPARE waits, because the edited value may reach the project only through the
            // event loop.
            QTRY_COMPARE(form.project().parts.Cell(3, 1), std::string("9"));
        }
        // Once the input changes, the earlier result is thrown away: the stock buttons go off, the
        // diagram page is hidden and the statistics labels are empty. Undo stays off as well.
        QVERIFY(!offcuts->isEnabled());
        QVERIFY(!subtract->isEnabled());
        QVERIFY(!TabVisible(form, "pag3"));
        for (const char* value : {"Label29", "Label30", "Label31", "Label32", "Label33", "Label34",
                                  "Label41", "Label55"})
            QVERIFY2(LabelText(form, value).isEmpty(), value);
        QVERIFY(form.project().result.PlacedParts.empty());
        QVERIFY(!form.findChild<QAction*>("Undo1")->isEnabled());
    }

    void stockCommandsAskFirstAndUndoTakesTheLastBack() {
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        form.show();
        EnterKitchen(form);
        ClickButton4(form);
        // Columns 1..4 of every sheet row are collected, so any change the stock command makes to
        // the sheet table is seen.
        const auto sheetCells = [&form] {
            QStringList cells;
            const Project& p = form.project();
            for (int r = 1; r <= p.SheetRowCount; ++r)
                for (int c = 1; c <= 4; ++c) cells << QString::fromStdString(p.sheets.Cell(c, r));
            return cells;
        };
        const QStringList before = sheetCells();
        const QString title = LabelText(form, "Label15");
        auto* subtract = form.findChild<QPushButton*>("TableMinus");
        auto* undo = form.findChild<QAction*>("Undo1");
        QVERIFY(!undo->isEnabled());

        // Cancel changes nothing and keeps the command.
        messages.Answer(MessageAnswer::Cancel);
        subtract->click();
        // The command asks before acting. With Cancel answered, neither the table nor the
        // command's state changes.
        QCOMPARE(messages.Shown().size(), 1);
        const MessageRequest& question = messages.Shown().front();
        QCOMPARE(question.kind, MessageKind::Confirmation);
        QCOMPARE(question.buttons, MessageButtons::OkCancel);
        QVERIFY(question.text.startsWith(form.LanguageText(401) + "\n\n"));
        // The question names at least one sheet size, written with the × sign.
        QVERIFY(question.text.contains(QString::fromUtf8("\u00D7 280 \u00D7 207")) ||
                question.text.contains(QString::fromUtf8("\u00D7 244 \u00D7 122")));
        QCOMPARE(sheetCells(), before);
        QVERIFY(subtract->isEnabled());
        QVERIFY(!undo->isEnabled());

        messages.Answer(MessageAnswer::Ok);
        subtract->click();
        QVERIFY(sheetCells() != before);
        // After one subtraction the command turns off and Undo turns on. Undo restores the table
        // and Label15, and turns the command back on.
        QVERIFY(!subtract->isEnabled());
        QVERIFY(undo->isEnabled());

        undo->trigger();
        QCOMPARE(sheetCells(), before);
        QCOMPARE(LabelText(form, "Label15"), title);
        QVERIFY(subtract->isEnabled());
        QVERIFY(!undo->isEnabled());
        // The result itself never changed.
        QVERIFY(TabVisible(form, "pag3"));
        // Only the two questions were shown; undo asks nothing.
        QCOMPARE(messages.Shown().size(), 2);
    }

    void cancelInTheProgressWindowLeavesTheProjectAsItWas() {
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        form.show();
        EnterKitchen(form);
        ClickButton4(form);
        // A row the next run's sort would move to the top.
        Enter(form, {}, {{"TOP", "200", "100", "1"}});
        const std::string lastRow = form.project().parts.Cell(4, 5);
        QCOMPARE(lastRow, std::string("TOP"));
        const RunResult result = form.project().result;
        const QString report = ViewText(form, "RichEdit1");

        auto* progress = form.findChild<TwndProgress*>("wndProgress");
        QString caption;
        bool modal = false;
        int reports = 0;
        // Only the first position report is acted on. It notes the cancel button's text if the
        // button is visible, notes whether the window is application-modal, and then clicks
        // cancel.
        const QMetaObject::Connection watch =
            QObject::connect(progress, &TwndProgress::positionShown, progress, [&] {
                if (reports++ > 0) return;
                auto* cancel = progress->findChild<QPushButton*>("BitBtn1");
                caption = cancel->isVisible() ? cancel->text() : QString();
                modal = progress->windowModality() == Qt::ApplicationModal;
                cancel->click();
            });
        ClickButton4(form);
        // The connection is dropped, so later runs in this test are not cancelled by the lambda.
        QObject::disconnect(watch);
        QCOMPARE(reports, 1);
        QCOMPARE(caption, form.LanguageText(412));
        QVERIFY(modal);
        QVERIFY(!progress->isVisible());
        // After the cancelled run the window is hidden and non-modal again.
        QCOMPARE(progress->windowModality(), Qt::NonModal);
        QVERIFY(messages.Shown().isEmpty());
        // The cancelled run's sort was not kept: TOP is still row 5. The result, the report and
        // the stock command are unchanged.
        QCOMPARE(form.project().parts.Cell(4, 5), lastRow);
        QVERIFY(form.project().result == result);
        QCOMPARE(ViewText(form, "RichEdit1"), report);
        QVERIFY(TabVisible(form, "pag3"));
        QVERIFY(form.findChild<QPushButton*>("TableMinus")->isEnabled());
    }

    void newProjectEmptiesTheReports() {
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        EnterKitchen(form);
        ClickButton4(form);
        messages.Answer(MessageAnswer::Yes);
        // Two answers are queued in order: Yes first, then Discard for the unsaved typed rows.
        messages.Answer(MessageAnswer::Discard);  // the typed rows are not kept
        form.Pocninovo1Click();
        QVERIFY(ViewText(form, "RichEdit1").isEmpty());
        QVERIFY(ViewText(form, "RichEdit2").isEmpty());
        QVERIFY(form.LastRun().layouts.layouts.empty());
        // The new project also clears the layouts and the statistics labels.
        QVERIFY(LabelText(form, "Label33").isEmpty());
    }
};

QTEST_MAIN(TestResults)
#include "test_results.moc"

// The best-yield run of the main window: BestButton, the progress window with its best-so-far
// line and Stop, and the result pages of the best layout found.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "config/memory_store.h"
#include "core/tables.h"
#include "core/text_numbers.h"
#include "session/project_session.h"
#include "ui/input_page.h"
#include "ui/main_form.h"
#include "ui/progress_window.h"
#include "ui_test_support.h"

using namespace trimora;
using test::TabVisible;

namespace {

// English settings with a budget of one second: every run here is stopped long before.
std::unique_ptr<MemoryStore> ShortBudgetStore() {
    auto store = test::EnglishStore();
    store->Put("BestTime", int32_t{1});
    return store;
}

// A kitchen on two sheet sizes (centimetres): 16 pieces.
void EnterKitchen(TMainForm& form) {
    const char* sheets[][3] = {{"244", "122", "2"}, {"280", "207", "2"}};
    for (const auto& s : sheets)
        QVERIFY(AppendSheet(form.project(), {s[0], s[1], s[2], ""}, 1).Ok());
    const char* parts[][4] = {{"SIDE", "72", "56", "4"},
                              {"BOT", "80", "56", "2"},
                              {"DOOR", "71.6", "39.6", "6"},
                              {"SHELF", "76.4", "52", "4"}};
    for (const auto& p : parts)
        QVERIFY(
            AppendPart(form.project(), {p[0], p[1], p[2], p[3], "", "", 0}, form.Bands(), false, 1)
                .Ok());
    form.findChild<InputPage*>("pag1")->RefreshTables();
}

// What the progress window showed at its first report, before Stop was pressed there.
struct Seen {
    int reports = 0;
    bool visible = false;
    bool modal = false;
    QString line;
    QString stopCaption;
    int bar = -1;
    bool stopFlagBefore = true;
};

// Runs BestButton; at the first progress report the window is inspected and `stop` presses
// Stop (or sends Escape).
Seen RunBest(TMainForm& form, bool escape) {
    auto* progress = form.findChild<TwndProgress*>("wndProgress");
    Seen seen;
    const QMetaObject::Connection watch =
        QObject::connect(progress, &TwndProgress::bestShown, progress, [&] {
            if (seen.reports++ > 0) return;
            seen.visible = progress->isVisible();
            seen.modal = progress->windowModality() == Qt::ApplicationModal;
            seen.line = progress->findChild<QLabel*>("Label1")->text();
            seen.bar = progress->findChild<QProgressBar*>("Bar1")->value();
            auto* stop = progress->findChild<QPushButton*>("BitBtn1");
            seen.stopCaption = stop->isVisible() ? stop->text() : QString();
            seen.stopFlagBefore = progress->StopRequested();
            if (escape) {
                QTest::keyClick(progress, Qt::Key_Escape);
            } else {
                stop->click();
            }
        });
    auto* button = form.findChild<QPushButton*>("BestButton");
    if (button->isEnabled()) button->click();
    QObject::disconnect(watch);
    return seen;
}

}  // namespace

class TestBestRun : public QObject {
    Q_OBJECT
private slots:
    void stoppedRunShowsItsBestLayoutOnTheResultPages_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Stop") << false;
        QTest::newRow("Escape") << true;
    }
    void stoppedRunShowsItsBestLayoutOnTheResultPages() {
        QFETCH(bool, escape);
        test::ScriptedMessageService messages;
        TMainForm form(QString(), ShortBudgetStore());
        form.show();
        QCOMPARE(form.settings().BestTime, 1);
        auto* button = form.findChild<QPushButton*>("BestButton");
        QVERIFY(button != nullptr);
        QCOMPARE(button->text(), form.LanguageText(161));
        QCOMPARE(button->toolTip(), form.LanguageText(162));
        EnterKitchen(form);

        const Seen seen = RunBest(form, escape);
        QVERIFY(seen.reports >= 1);
        QVERIFY(seen.visible);
        QVERIFY(seen.modal);
        QVERIFY(!seen.stopFlagBefore);
        QVERIFY(seen.bar >= 0 && seen.bar <= 100);
        QCOMPARE(seen.stopCaption, form.LanguageText(64));
        // What the search minimises: "board area A, N sheet(s)" with a sheet count of the
        // stock (four sheets) and the area in the area style.
        const QString text = form.LanguageText(kTextBestSoFarArea);
        const qsizetype at = text.indexOf("%1");
        QVERIFY(at > 0);
        QVERIFY2(seen.line.startsWith(text.left(at)), qPrintable(seen.line));
        QVERIFY2(
            seen.line.contains(QString::fromStdString(AreaUnitSuffix(form.settings().AreaStyle))),
            qPrintable(seen.line));
        bool matched = false;
        for (int n = 1; n <= 4; ++n)
            matched = matched || seen.line.endsWith(
                                     QString(text.mid(at + 2)).replace("%2", QString::number(n)));
        QVERIFY2(matched, qPrintable(seen.line));

        // The Stop reached the search, and its best layout is a normal finished run.
        auto* progress = form.findChild<TwndProgress*>("wndProgress");
        QVERIFY(progress->StopRequested());
        QVERIFY(!progress->isVisible());
        QCOMPARE(progress->windowModality(), Qt::NonModal);
        QVERIFY2(messages.Shown().isEmpty(), qPrintable(QString::number(messages.Shown().size())));
        QCOMPARE(form.project().result.PlacedParts.size(), size_t{16});
        QCOMPARE(form.findChild<QLabel*>("Label33")->text(), QString("16"));
        QVERIFY(TabVisible(form, "pag3"));
        QVERIFY(form.findChild<QAction*>("Print1")->isEnabled());
        QVERIFY(form.findChild<QPushButton*>("BitBtn15")->isEnabled());
        QVERIFY(!form.LastRun().layouts.layouts.empty());

        // A later automatic run uses the progress window without the best-yield controls.
        form.findChild<QPushButton*>("Button4")->click();
        QVERIFY(progress->findChild<QPushButton*>("BitBtn1")->isHidden());
        QCOMPARE(form.project().result.PlacedParts.size(), size_t{16});
    }

    void refusedAndIncompleteRunsAreTold() {
        test::ScriptedMessageService messages;
        TMainForm form(QString(), ShortBudgetStore());
        form.show();
        // Nothing to lay out: refused before the progress window shows.
        const Seen none = RunBest(form, false);
        QCOMPARE(none.reports, 0);
        QCOMPARE(messages.ShownNumbers(), QList<int>{19});

        // A part larger than every sheet: the rows that kept pieces are listed.
        messages.Clear();
        QVERIFY(AppendSheet(form.project(), {"100", "50", "1", ""}, 1).Ok());
        QVERIFY(
            AppendPart(form.project(), {"BIG", "120", "40", "1", "", "", 0}, form.Bands(), false, 1)
                .Ok());
        QVERIFY(
            AppendPart(form.project(), {"P", "45", "20", "2", "", "", 0}, form.Bands(), false, 1)
                .Ok());
        form.findChild<InputPage*>("pag1")->RefreshTables();
        RunBest(form, false);
        QCOMPARE(messages.ShownNumbers(), QList<int>{20});
        QVERIFY(messages.Shown().first().text.contains("BIG"));
        QVERIFY(!TabVisible(form, "pag3"));
        QCOMPARE(form.project().result.PlacedParts.size(), size_t{2});
    }
};

QTEST_MAIN(TestBestRun)
#include "test_best_run.moc"

// The project file commands of the main window: load, add, save, save as, XML export and
// import, the recent projects and the project named on the command line. File dialogs are
// answered by a scripted chooser, messages by the scripted message service.
#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "config/memory_store.h"
#include "core/tables.h"
#include "optimiser/automatic_layout.h"
#include "optimiser/run_preparation.h"
#include "program_folder_copy.h"
#include "ui/main_form.h"
#include "ui_test_support.h"

using namespace trimora;
using test::Chooser;
using test::TabVisible;

namespace {

// The settings a form starts with; Store writes each field into the memory store under the key the
// form reads. Call sites use designated initialisers, which must follow this field order, so
// reordering the fields breaks them.
struct StoreOptions {
    int32_t unit = 1;  // cm
    bool loadSema = false;
    std::string projectPath;
    std::string language = "English";
};

// Builds a fresh store for each form. iLang, Jezik, JedMere and LoadSema are always put.
// ProjectPath is put only for a non-empty path, so the default options leave that key out
// altogether.
std::unique_ptr<MemoryStore> Store(const StoreOptions& options = {}) {
    auto store = std::make_unique<MemoryStore>();
    store->Put("iLang", std::string("Finished"));
    store->Put("Jezik", options.language);
    store->Put("JedMere", options.unit);
    // Stored as an int32_t of 1 or 0 rather than a bool, so the store holds the integer kind under
    // this key.
    store->Put("LoadSema", int32_t{options.loadSema ? 1 : 0});
    if (!options.projectPath.empty()) store->Put("ProjectPath", options.projectPath);
    return store;
}

// Answers the file dialogs in order; an empty answer is a cancelled dialog.
void AddSheet(TMainForm& form, const char* length, const char* width, const char* qty) {
    // Appends one sheet row from the given texts and passes the form's current JedMere unit along,
    // so the same numbers mean different lengths when the store sets another unit.
    AppendSheet(form.project(), SheetEntry{length, width, qty, "board"}, form.settings().JedMere);
}

void AddPart(TMainForm& form, const char* initials, const char* length, const char* width,
             const char* qty) {
    // The part row leaves the two trailing text fields empty and the last field 0. The form's
    // Bands() and current JedMere go to AppendPart with the flag false.
    AppendPart(form.project(), PartEntry{initials, length, width, qty, "", "", 0}, form.Bands(),
               false, form.settings().JedMere);
}

// Two sheets and one part row, laid out by the automatic algorithm and finished as a run.
void RunSmallProject(TMainForm& form) {
    // One sheet row of 280 x 207 with quantity 2, and one part row of 60 x 40 with quantity 3.
    // Later checks read these quantities back as "(2)" on Label15 and "(3)" on Label21.
    AddSheet(form, "280", "207", "2");
    AddPart(form, "A", "60", "40", "3");
    Project& project = form.project();
    // QVERIFY expands to a bare return, so this helper must return void. If preparation is
    // refused, only the helper stops; the calling test goes on to its own checks.
    QVERIFY(!PrepareOptimiserInput(project, form.settings().JedMere, form.settings().Testera)
                 .Refused());
    // The automatic layout fills project.result from project.input. FinishRun has to follow it,
    // because the callers then expect printing enabled and layouts in LastRun.
    RunAutomaticLayout(project.input, project.result, 3);
    form.FinishRun();
}

QString Label(const TMainForm& form, const char* name) {
    // findChild yields null for an unknown object name, so a renamed label makes this dereference
    // crash instead of failing a comparison.
    return form.findChild<QLabel*>(name)->text();
}

bool PrintEnabled(const TMainForm& form) {
    return form.findChild<QAction*>("Print1")->isEnabled();
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // An unopenable or missing file reads as an empty array. It then compares unequal to any
    // expected content instead of failing inside the helper.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& content) {
    QFile file(path);
    // Truncate makes an existing file be replaced whole. As in RunSmallProject, a failed QVERIFY
    // returns only from this helper.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QString Cell(const Project& project, InputTable table, int column, int row) {
    // Reads one grid cell by column, then row. The tests treat row 1 as the first data row: after
    // two AddSheet calls, column 1 of rows 1 and 2 holds the two lengths.
    const TableGrid& grid = Grid(project, table);
    return QString::fromStdString(grid.Cell(column, row));
}

RecentProjects Recent(const std::initializer_list<QString>& names) {
    RecentProjects list;
    int i = 0;
    // Slots are filled from index 0 in the order given, so the first name is the entry expected at
    // the top of the list.
    for (const QString& name : names) list[i++] = name.toStdString();
    return list;
}

}  // namespace

// Each slot builds its folder copy, message service and temporary folder before the form. Locals
// are destroyed in reverse order, so the form goes first, while those still exist.
class TestProjectCommands : public QObject {
    Q_OBJECT
private slots:
    // Full round trip: a run with layouts is saved under a name without an extension, a new
    // project is started, and the file is loaded back. Every first-row cell, placed part, offcut
    // and statistics text is then compared with the copy taken before saving.
    void saveThenLoadRestoresTablesStatisticsAndLayouts() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        QTemporaryDir dir;
        const QString plan = dir.filePath("plan.trp");
        TMainForm form(QString(), Store());
        Chooser chooser;
        chooser.Install(form);
        RunSmallProject(form);
        QVERIFY(PrintEnabled(form));
        const Project saved = form.project();
        const StatisticsTexts statistics = form.Texts().statistics;
        QVERIFY(!statistics.usedSheets.empty());

        // The answer has no extension; the save is expected to add the dialog's default suffix,
        // giving plan.trp.
        chooser.answers << dir.filePath("plan");
        form.SacuvajKao1Click();
        QVERIFY(QFile::exists(plan));
        QCOMPARE(chooser.requests.size(), 1);
        QVERIFY(chooser.requests[0].save);
        QCOMPARE(chooser.requests[0].title, form.LanguageText(168));
        QCOMPARE(chooser.requests[0].filter, QString("Trimora (*.trp)"));
        QCOMPARE(chooser.requests[0].defaultSuffix, QString("trp"));
        // With the project still unnamed, the save dialog starts in the copied program folder's
        // Projects subfolder. Compare the test with a remembered ProjectPath, where it starts in
        // that file's folder.
        QCOMPARE(chooser.requests[0].folder, folder.Path("Projects"));
        QCOMPARE(form.windowTitle(), QString("Trimora - plan.trp"));
        QCOMPARE(QString::fromStdString(form.project().fileName), plan);
        // Saving does not take the diagrams off the screen: printing stays on offer.
        QVERIFY(PrintEnabled(form));
        QVERIFY(form.RecentList() == Recent({plan}));

        messages.Answer(MessageAnswer::Yes);
        form.Pocninovo1Click();
        QCOMPARE(form.project().SheetRowCount, 0);

        chooser.answers << plan;
        form.Ucitaj1Click();
        QCOMPARE(chooser.requests.size(), 2);
        QVERIFY(!chooser.requests[1].save);
        QCOMPARE(chooser.requests[1].title, form.LanguageText(167));
        QVERIFY(chooser.requests[1].filter.contains("*.trp"));
        // Loading shows message 244 once. The list is still just that one entry after the plain
        // save below, which shows that the save asked nothing.
        QCOMPARE(messages.ShownNumbers(), QList<int>{244});
        const Project& loaded = form.project();
        QCOMPARE(loaded.SheetRowCount, saved.SheetRowCount);
        QCOMPARE(loaded.PartRowCount, saved.PartRowCount);
        // Compared as text, column by column (1 to 4 for sheets, 1 to 17 for parts), so a load
        // that reformats a number fails here even if the value is equal.
        for (int column = 1; column <= 4; ++column)
            QCOMPARE(Cell(loaded, InputTable::Sheets, column, 1),
                     Cell(saved, InputTable::Sheets, column, 1));
        for (int column = 1; column <= 17; ++column)
            QCOMPARE(Cell(loaded, InputTable::Parts, column, 1),
                     Cell(saved, InputTable::Parts, column, 1));
        QVERIFY(loaded.result.PlacedParts == saved.result.PlacedParts);
        QVERIFY(loaded.result.Offcuts == saved.result.Offcuts);
        QVERIFY(form.Texts().statistics == statistics);
        QCOMPARE(Label(form, "Label32"), QString::fromStdString(statistics.usedSheets));
        // The 2 in brackets is the sheet quantity from RunSmallProject, added after text 130.
        QCOMPARE(Label(form, "Label15"), form.LanguageText(130) + " (2)");
        // A load of a project file with layouts reopens the results.
        QVERIFY(TabVisible(form, "pag3"));
        QVERIFY(form.LastRun().layouts.LayoutCount() > 0);
        QVERIFY(PrintEnabled(form));
        // One caption rule after a save and after a load.
        QCOMPARE(form.windowTitle(), QString("Trimora - plan.trp"));
        QVERIFY(form.RecentList() == Recent({plan}));
        // The loaded name is the project's own: a plain save writes it without asking.
        form.Sacuvaj1Click();
        QCOMPARE(chooser.requests.size(), 2);
        QCOMPARE(messages.ShownNumbers(), QList<int>{244});
    }

    // The project is written in centimetres by one form and then opened by a second form's
    // constructor with unit 0. The 280 sheet length is expected back as 2800.
    void startUpWithAFileLoadsItInTheCurrentUnit() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        QTemporaryDir dir;
        const QString plan = dir.filePath("plan.trp");
        StatisticsTexts statistics;
        {
            TMainForm writer(QString(), Store());
            Chooser chooser;
            chooser.Install(writer);
            RunSmallProject(writer);
            statistics = writer.Texts().statistics;
            chooser.answers << plan;
            writer.SacuvajKao1Click();
            QVERIFY(QFile::exists(plan));
        }
        // Millimetres now. LoadSema concerns the older line-based projects only: the layouts
        // come back, and so do their statistics.
        TMainForm form(plan, Store({.unit = 0, .loadSema = true, .projectPath = {}}));
        QVERIFY(messages.Shown().isEmpty());
        QCOMPARE(form.windowTitle(), QString("Trimora - plan.trp"));
        QCOMPARE(QString::fromStdString(form.project().fileName), plan);
        // 280 in unit 1 becomes 2800 in unit 0. The stored grid text itself changes, not only what
        // the view shows.
        QCOMPARE(Cell(form.project(), InputTable::Sheets, 1, 1), QString("2800"));
        // The table on screen shows the re-expressed texts.
        auto* view = form.findChild<QAbstractItemView*>("StringGrid1");
        // The model counts from row 0 at the first data row, while Cell calls the same row 1. Both
        // are expected to hold 2800.
        QCOMPARE(view->model()->index(0, 1).data().toString(), QString("2800"));
        QCOMPARE(Label(form, "Label15"), form.LanguageText(130) + " (2)");
        QCOMPARE(Label(form, "Label21"), form.LanguageText(131) + " (3)");
        QCOMPARE(Label(form, "Label34"), QString::fromStdString(statistics.parts));
        QCOMPARE(Label(form, "Label30"), QString::fromStdString(statistics.averageYield));
        // Label26 keeps the area suffix for 1, while Label40 takes the length suffix for 0, the
        // unit this form was opened in.
        QCOMPARE(Label(form, "Label26"),
                 form.LanguageText(53) + " (" + QString::fromStdString(AreaUnitSuffix(1)) + ")");
        QCOMPARE(Label(form, "Label40"), form.LanguageText(56) + " (" +
                                             QString::fromStdString(LengthUnitSuffix(0, false)) +
                                             ")");
        QVERIFY(TabVisible(form, "pag3"));
        QVERIFY(form.project().result.PlacedParts.size() > 0);
        // A start-up load does not touch the recent list; printing follows the layouts shown.
        QVERIFY(form.RecentList() == RecentProjects{});
        QVERIFY(PrintEnabled(form));
    }

    // A file saved before any run holds no layouts. Opening it must leave pag3 hidden and Print1,
    // ToolButton8 and SaveAsPdf1 disabled until Button4Click runs the layout.
    void openingWithoutShownLayoutsOffersNoPrinting() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        QTemporaryDir dir;
        const QString plan = dir.filePath("plan.trp");
        {
            TMainForm writer(QString(), Store());
            Chooser chooser;
            chooser.Install(writer);
            AddSheet(writer, "280", "207", "2");
            AddPart(writer, "A", "60", "40", "3");
            chooser.answers << plan;
            writer.SacuvajKao1Click();
        }
        // The file holds no layouts: nothing to show or print.
        TMainForm form(QString(), Store({.loadSema = true, .projectPath = {}}));
        Chooser chooser;
        chooser.Install(form);
        chooser.answers << plan;
        form.Ucitaj1Click();
        QCOMPARE(form.project().PartRowCount, 1);
        QVERIFY(form.project().result.PlacedParts.empty());
        QVERIFY(!TabVisible(form, "pag3"));
        QVERIFY(!PrintEnabled(form));
        QVERIFY(!form.findChild<QToolButton*>("ToolButton8")->isEnabled());
        QVERIFY(!form.findChild<QAction*>("SaveAsPdf1")->isEnabled());
        QCOMPARE(form.windowTitle(), QString("Trimora - plan.trp"));
        // A run shows them, and printing follows.
        form.Button4Click();
        QVERIFY(TabVisible(form, "pag3"));
        QVERIFY(PrintEnabled(form));
    }

    // A missing file named at start shows only message 31. The form keeps an empty project whose
    // caption uses text 248, the same caption the other tests expect while a project has no file
    // name.
    void startUpWithAMissingFileSaysSo() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        QTemporaryDir dir;
        TMainForm form(dir.filePath("gone.trp"), Store());
        QCOMPARE(messages.ShownNumbers(), QList<int>{31});
        QCOMPARE(form.windowTitle(), "Trimora - " + form.LanguageText(248));
        QCOMPARE(form.project().SheetRowCount, 0);
    }

    void plainSaveOfAnUnnamedProjectAsksForAName() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        QTemporaryDir dir;
        // The name remembered from the last session is not this project's file.
        const QString old = dir.filePath("old.trp");
        // The remembered file holds "keep", so the test can show that the cancelled save never
        // wrote to it.
        Write(old, "keep");
        TMainForm form(QString(), Store({.projectPath = old.toStdString()}));
        Chooser chooser;
        chooser.Install(form);
        AddSheet(form, "280", "207", "1");

        // No chooser answer is queued, so the dialog comes back empty. Nothing is written or
        // shown, and the recent list stays empty.
        form.Sacuvaj1Click();  // cancelled
        QCOMPARE(chooser.requests.size(), 1);
        QVERIFY(chooser.requests[0].save);
        // Although the project itself is unnamed, the dialog opens in the folder of the remembered
        // ProjectPath, not in Projects.
        QCOMPARE(chooser.requests[0].folder, dir.path());
        QCOMPARE(ReadAll(old), QByteArray("keep"));
        QVERIFY(messages.Shown().isEmpty());
        QVERIFY(form.RecentList() == RecentProjects{});

        const QString named = dir.filePath("named.trp");
        chooser.answers << named;
        form.Sacuvaj1Click();
        QCOMPARE(chooser.requests.size(), 2);
        QVERIFY(QFile::exists(named));
        QCOMPARE(form.windowTitle(), QString("Trimora - named.trp"));
        QVERIFY(form.RecentList() == Recent({named}));

        // Named now: the next plain save writes silently.
        AddPart(form, "B", "50", "30", "1");
        form.Sacuvaj1Click();
        QCOMPARE(chooser.requests.size(), 2);
        // The file content shows that the second plain save, made without a dialog, wrote the
        // newly added part row.
        QVERIFY(ReadAll(named).contains("<tab_parts count=\"1\">"));
        QVERIFY(messages.Shown().isEmpty());
    }

    // With no rows, save-as stops at message 29 before any dialog is requested.
    void nothingToSaveShows29() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        TMainForm form(QString(), Store());
        Chooser chooser;
        chooser.Install(form);
        form.SacuvajKao1Click();
        QCOMPARE(messages.ShownNumbers(), QList<int>{29});
        QVERIFY(chooser.requests.isEmpty());
    }

    void missingTemplateShows29AndWritesNothing() {
        test::ProgramFolderCopy folder({"Config"});
        test::ScriptedMessageService messages;
        QTemporaryDir dir;
        TMainForm form(QString(), Store());
        messages.Clear();  // the missing band file was reported at start
        Chooser chooser;
        chooser.Install(form);
        AddSheet(form, "280", "207", "1");
        // The name is taken before the save so the test can show that the failed save leaves it
        // unchanged.
        const std::string name = form.project().fileName;
        chooser.answers << dir.filePath("plan.trp");
        form.SacuvajKao1Click();
        // The chooser did name a target, yet the save ends at message 29 and the target folder
        // stays empty.
        QCOMPARE(messages.ShownNumbers(), QList<int>{29});
        QVERIFY(QDir(dir.path()).isEmpty());
        QCOMPARE(form.project().fileName, name);
        QVERIFY(form.RecentList() == RecentProjects{});
    }

    void overwriteAnsweredNoLeavesTheFile() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        QTemporaryDir dir;
        const QString plan = dir.filePath("plan.trp");
        Write(plan, "old");
        TMainForm form(QString(), Store());
        Chooser chooser;
        chooser.Install(form);
        AddSheet(form, "280", "207", "1");
        const std::string name = form.project().fileName;

        chooser.answers << plan;
        // No is queued for the question about the existing file. That question is expected as
        // message 27, with the path, a space, text 27 and Yes/No buttons.
        messages.Answer(MessageAnswer::No);
        form.SacuvajKao1Click();
        QCOMPARE(messages.ShownNumbers(), QList<int>{27});
        QCOMPARE(messages.Shown()[0].text, plan + " " + form.LanguageText(27));
        QCOMPARE(messages.Shown()[0].buttons, MessageButtons::YesNo);
        QCOMPARE(ReadAll(plan), QByteArray("old"));
        QCOMPARE(form.project().fileName, name);
        QCOMPARE(form.windowTitle(), "Trimora - " + form.LanguageText(248));
        QVERIFY(form.RecentList() == RecentProjects{});

        // The same path again, now answered Yes. The file is replaced with project XML under
        // trmx_root, and only now does the path enter the recent list.
        chooser.answers << plan;
        messages.Answer(MessageAnswer::Yes);
        form.SacuvajKao1Click();
        QVERIFY(ReadAll(plan).contains("trmx_root"));
        QVERIFY(form.RecentList() == Recent({plan}));
        QCOMPARE(messages.UnansweredQuestions(), 0);
    }

    // The file's tab_sheets count says 3, but only one sheet element follows, and there are no
    // parts or diagrams. Loading it is expected to end in error 288, shown with a position.
    void damagedFileShows288AndLeavesTheProject() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        QTemporaryDir dir;
        const QString bad = dir.filePath("bad.trp");
        Write(bad,
              "<trmx_root><job><measure>1</measure><data><tab_sheets count=\"3\">"
              "<sheet><len>100</len><wid>50</wid><qty>1</qty></sheet></tab_sheets>"
              "</data></job></trmx_root>");
        TMainForm form(QString(), Store());
        Chooser chooser;
        chooser.Install(form);
        AddSheet(form, "280", "207", "1");
        AddSheet(form, "250", "180", "2");
        const std::string name = form.project().fileName;

        chooser.answers << bad;
        messages.Answer(MessageAnswer::Discard);  // the typed rows are not kept
        form.Ucitaj1Click();
        // Message 11 comes first and takes the queued Discard. Then 288 follows, yet both typed
        // rows remain, the second still 250, and the project keeps its earlier name and caption.
        QCOMPARE(messages.ShownNumbers(), (QList<int>{11, 288}));
        QCOMPARE(messages.Shown()[1].kind, MessageKind::Error);
        QVERIFY(messages.Shown()[1].position.has_value());
        QCOMPARE(form.project().SheetRowCount, 2);
        QCOMPARE(Cell(form.project(), InputTable::Sheets, 1, 2), QString("250"));
        QCOMPARE(form.project().fileName, name);
        QCOMPARE(form.windowTitle(), "Trimora - " + form.LanguageText(248));
        QVERIFY(!PrintEnabled(form));
        QVERIFY(form.RecentList() == RecentProjects{});
    }

    // The form is in unit 2 and the file in measure 5. Every length in the file except the part
    // width "0.1" ends in an apostrophe. Error 288 is expected to carry text 47, filled with 1 and
    // 2, after a blank line.
    void lengthThatDoesNotReadInTheFilesUnitIsNamedByRowAndColumn() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        QTemporaryDir dir;
        const QString odd = dir.filePath("odd.trp");
        // Feet and inches; "0.1" would be read as 0.1 m in metres.
        Write(odd,
              "<trmx_root><job><measure>5</measure><data>"
              "<tab_sheets count=\"1\"><sheet><len>9'</len><wid>6'</wid><qty>1</qty></sheet>"
              "</tab_sheets><tab_parts count=\"1\"><part><len>2'</len><wid>0.1</wid><qty>1</qty>"
              "<bl1 val=\"X\" th=\"1/32\" sg=\"\"/></part></tab_parts>"
              "<diagrams><elements count=\"0\"/><offcuts count=\"0\"/></diagrams>"
              "</data></job></trmx_root>");
        TMainForm form(QString(), Store({.unit = 2, .loadSema = false, .projectPath = {}}));
        Chooser chooser;
        chooser.Install(form);
        AddSheet(form, "2.8", "2.07", "1");
        chooser.answers << odd;
        messages.Answer(MessageAnswer::Discard);  // the typed sheet is not kept
        form.Ucitaj1Click();
        QCOMPARE(messages.ShownNumbers(), (QList<int>{11, 288}));
        QCOMPARE(messages.Shown()[1].text,
                 form.LanguageText(288) + "\n\n" +
                     form.LanguageText(47).replace("%1", "1").replace("%2", "2"));
        QCOMPARE(form.project().SheetRowCount, 1);
        // Even after Discard was answered, the failed read left the typed 2.8 sheet in place.
        QCOMPARE(Cell(form.project(), InputTable::Sheets, 1, 1), QString("2.8"));
    }

    void readOnlyFileIsNotReplacedAndSaysWhy() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        QTemporaryDir dir;
        const QString plan = dir.filePath("plan.trp");
        Write(plan, "old");
        // Read-only for owner, group and others, so replacing the file fails even after Yes.
        QFile::setPermissions(plan, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        TMainForm form(QString(), Store());
        Chooser chooser;
        chooser.Install(form);
        AddSheet(form, "280", "207", "1");
        chooser.answers << plan;
        messages.Answer(MessageAnswer::Yes);  // replace the existing file
        form.SacuvajKao1Click();
        // Message 27 is the same replace question as in the previous test. Message 43 follows it,
        // and its text adds the path in native separators after a blank line.
        QCOMPARE(messages.ShownNumbers(), (QList<int>{27, 43}));
        QCOMPARE(messages.Shown()[1].text,
                 form.LanguageText(43) + "\n\n" + QDir::toNativeSeparators(plan));
        QCOMPARE(ReadAll(plan), QByteArray("old"));
        QVERIFY(form.RecentList() == RecentProjects{});
    }

    // A plain save into a folder that was removed while the project was open says so, with
    // the file, in the user's language.
    void saveIntoAVanishedFolderSaysWhyInEitherLanguage() {
        // Gathers message 441 once for each language so the two texts can be compared after the
        // loop.
        QStringList said;
        // Each pass builds its own folder copy, message service, temporary folder and form, so
        // nothing carries over between languages.
        for (const char* language : {"English", "Srpski"}) {
            test::ProgramFolderCopy folder;
            test::ScriptedMessageService messages;
            QTemporaryDir dir;
            QVERIFY(QDir(dir.path()).mkdir("job"));
            const QString plan = dir.filePath("job/plan.trp");
            TMainForm form(QString(), Store({.projectPath = {}, .language = language}));
            Chooser chooser;
            chooser.Install(form);
            AddSheet(form, "280", "207", "1");
            chooser.answers << plan;
            // The first plain save of an unnamed project opens the dialog; the queued answer puts
            // the file inside the job folder.
            form.Sacuvaj1Click();
            QVERIFY(QFile::exists(plan));
            // With the folder gone, the next plain save does not ask for a name and has nowhere to
            // write.
            QVERIFY(QDir(dir.filePath("job")).removeRecursively());
            AddPart(form, "B", "50", "30", "1");
            form.Sacuvaj1Click();
            QCOMPARE(messages.ShownNumbers(), QList<int>{441});
            QVERIFY(!form.LanguageText(441).isEmpty());
            QCOMPARE(messages.Shown()[0].text,
                     form.LanguageText(441) + "\n\n" + QDir::toNativeSeparators(plan));
            said << form.LanguageText(441);
        }
        // The two texts must differ, so message 441 comes from the chosen language's table and is
        // not a fixed string.
        QVERIFY(said[0] != said[1]);
    }

    void addAppendsRowsAndKeepsTheProjectName() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        QTemporaryDir dir;
        const QString other = dir.filePath("other.trp");
        const QString mine = dir.filePath("mine.trp");
        TMainForm form(QString(), Store());
        Chooser chooser;
        chooser.Install(form);
        AddSheet(form, "100", "50", "4");
        AddPart(form, "X", "20", "10", "5");
        chooser.answers << other;
        form.SacuvajKao1Click();

        messages.Answer(MessageAnswer::Yes);
        form.Pocninovo1Click();
        AddSheet(form, "280", "207", "1");
        AddSheet(form, "250", "180", "2");
        chooser.answers << mine;
        form.SacuvajKao1Click();

        // other.trp holds a 100 x 50 sheet with quantity 4 and part X, and mine.trp holds two
        // sheets with quantities 1 and 2. Adding other appends its rows after mine's.
        chooser.answers << other;
        form.Dodaj1Click();
        QCOMPARE(messages.ShownNumbers(), QList<int>{244});
        QCOMPARE(form.project().SheetRowCount, 3);
        QCOMPARE(Cell(form.project(), InputTable::Sheets, 1, 1), QString("280"));
        QCOMPARE(Cell(form.project(), InputTable::Sheets, 1, 3), QString("100"));
        QCOMPARE(form.project().PartRowCount, 1);
        // Worked total: 1 + 2 + 4 = 7 sheets in 3 rows, with the single part row taken from other.
        QCOMPARE(form.project().SheetQuantityTotal, 7);
        QCOMPARE(Label(form, "Label15"), form.LanguageText(130) + " (7)");
        // Adding does not move other ahead of mine. The list keeps the order of the two saves,
        // newest first, and the project name stays mine.trp.
        QCOMPARE(QString::fromStdString(form.project().fileName), mine);
        // The appended rows are not saved yet: "*" goes before the name.
        QVERIFY(form.isWindowModified());
        QCOMPARE(form.windowTitle(), QString("Trimora - [*]mine.trp"));
        QVERIFY(form.RecentList() == Recent({mine, other}));
    }

    void xmlExportKeepsTheNameAndImportReplacesTheProject() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        QTemporaryDir dir;
        const QString plan = dir.filePath("plan.trp");
        const QString exported = dir.filePath("plan.xml");
        TMainForm form(QString(), Store());
        Chooser chooser;
        chooser.Install(form);
        RunSmallProject(form);
        chooser.answers << plan;
        form.SacuvajKao1Click();

        chooser.answers << dir.filePath("plan.trp");  // the extension becomes .xml
        form.toXMLClick();
        QVERIFY(QFile::exists(exported));
        QCOMPARE(chooser.requests[1].filter, QString("Trimora XML (*.xml)"));
        QCOMPARE(chooser.requests[1].defaultSuffix, QString("xml"));
        // The project is named now, so the export dialog starts in the project's folder rather
        // than in Projects.
        QCOMPARE(chooser.requests[1].folder, dir.path());
        QCOMPARE(QString::fromStdString(form.project().fileName), plan);
        QCOMPARE(form.windowTitle(), QString("Trimora - plan.trp"));
        QVERIFY(form.RecentList() == Recent({plan}));

        AddSheet(form, "90", "90", "1");
        form.SetPreviewPageVisible(true);
        chooser.answers << exported;
        messages.Answer(MessageAnswer::Discard);  // the typed rows are not kept
        form.fromXMLClick();
        QVERIFY(chooser.requests[2].filter.contains("*.xml"));
        QCOMPARE(chooser.requests[2].defaultSuffix, QString("xml"));
        // Only message 11 is shown, answered Discard, and no 244, unlike a project-file load.
        QCOMPARE(messages.ShownNumbers(), QList<int>{11});
        QCOMPARE(form.project().SheetRowCount, 1);
        // The import replaces the whole project: the 90 x 90 sheet added before it is gone, and
        // the file name becomes the .xml path.
        QCOMPARE(Cell(form.project(), InputTable::Sheets, 1, 1), QString("280"));
        QVERIFY(!form.project().result.PlacedParts.empty());
        QCOMPARE(QString::fromStdString(form.project().fileName), exported);
        QCOMPARE(form.windowTitle(), QString("Trimora - plan.xml"));
        // An import reopens the results like a project file, and does not go to the recent
        // list.
        QVERIFY(TabVisible(form, "pag3"));
        QVERIFY(form.RecentList() == Recent({plan}));
    }

    void recentListOrderAndMissingFile() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        QTemporaryDir dir;
        const QString a = dir.filePath("a.trp");
        const QString b = dir.filePath("b.trp");
        const QString c = dir.filePath("c.trp");
        auto owned = Store();
        MemoryStore* store = owned.get();
        TMainForm form(QString(), std::move(owned));
        Chooser chooser;
        chooser.Install(form);
        // Built from a store without rp keys, so neither N6 nor any recent entry is visible.
        QVERIFY(!form.findChild<QAction*>("N6")->isVisible());
        QVERIFY(!form.findChild<QAction*>("recent0")->isVisible());

        AddSheet(form, "280", "207", "1");
        // Each save-as puts its file in front, so saving a, b, c leaves the list as c, b, a.
        for (const QString& name : {a, b, c}) {
            chooser.answers << name;
            form.SacuvajKao1Click();
        }
        QVERIFY(form.RecentList() == Recent({c, b, a}));
        // Loading a through the dialog moves it to the front, giving a, c, b.
        chooser.answers << a;
        form.Ucitaj1Click();
        QVERIFY(form.RecentList() == Recent({a, c, b}));
        QVERIFY(form.findChild<QAction*>("N6")->isVisible());
        // recent0 to recent4 are looked up; only the three listed files have visible actions.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(form.findChild<QAction*>(QString("recent%1").arg(i))->isVisible(), i < 3);
        auto* first = form.findChild<QAction*>("recent0");
        // Entry text is an ampersand shortcut number, then the path without its .trp extension,
        // which here ends in "a".
        QVERIFY(first->text().startsWith("&1 "));
        QVERIFY(first->text().endsWith("a"));

        // Opening an entry loads it and leaves the order alone.
        messages.Answer(MessageAnswer::Yes);
        form.Pocninovo1Click();
        // recent2 is b, the third entry. Opening it from the menu loads it but, unlike the dialog
        // load, leaves the order alone.
        form.findChild<QAction*>("recent2")->trigger();
        QCOMPARE(QString::fromStdString(form.project().fileName), b);
        QCOMPARE(form.project().SheetRowCount, 1);
        QCOMPARE(form.windowTitle(), QString("Trimora - b.trp"));
        // b holds no layouts: nothing is on screen to print.
        QVERIFY(!PrintEnabled(form));
        QVERIFY(form.RecentList() == Recent({a, c, b}));

        // A deleted file is reported and stays listed.
        QVERIFY(QFile::remove(c));
        form.recent1Click();
        // 244 comes from the recent2 load, then 206 from trying to open c, which was deleted just
        // before.
        QCOMPARE(messages.ShownNumbers(), (QList<int>{244, 206}));
        QCOMPARE(messages.Shown().last().kind, MessageKind::Information);
        QCOMPARE(QString::fromStdString(form.project().fileName), b);
        QVERIFY(form.RecentList() == Recent({a, c, b}));
        // Four requests: three saves and one dialog load. Recent entries open without the chooser.
        QVERIFY(chooser.requests.size() == 4);

        // After close, the list is expected in the store as rp1 to rp3, with rp4 an empty string.
        // The pointer taken before the move still refers to the store the form owns, and the form
        // is still alive here.
        form.close();
        const auto& values = store->Values();
        QCOMPARE(std::get<std::string>(values.at("rp1")), a.toStdString());
        QCOMPARE(std::get<std::string>(values.at("rp2")), c.toStdString());
        QCOMPARE(std::get<std::string>(values.at("rp3")), b.toStdString());
        QCOMPARE(std::get<std::string>(values.at("rp4")), std::string());
    }

    // Only rp1 and rp2 are set before construction. The menu drops the .trp extension and doubles
    // the ampersand in R&D, so it shows as a literal character rather than a shortcut.
    void recentEntriesFromTheSettingsAreShownAtStart() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        auto store = Store();
        store->Put("rp1", std::string("/p/first.trp"));
        store->Put("rp2", std::string("/p/R&D.trp"));
        TMainForm form(QString(), std::move(store));
        QVERIFY(form.findChild<QAction*>("N6")->isVisible());
        QCOMPARE(form.findChild<QAction*>("recent0")->text(), QString("&1 /p/first"));
        QCOMPARE(form.findChild<QAction*>("recent1")->text(), QString("&2 /p/R&&D"));
        QVERIFY(!form.findChild<QAction*>("recent2")->isVisible());
    }
};

QTEST_MAIN(TestProjectCommands)
#include "test_project_commands.moc"

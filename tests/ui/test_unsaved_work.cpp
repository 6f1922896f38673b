// Unsaved work is never lost silently: closing the window, a new project and opening another
// one ask Save / Discard / Cancel when the project changed since it was loaded or saved.
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "core/tables.h"
#include "core/text_numbers.h"
#include "files/project_document.h"
#include "program_folder_copy.h"
#include "ui/main_form.h"
#include "ui_test_support.h"

using namespace trimora;
using test::Chooser;
using test::EnglishStore;

namespace {

// Fills the entry row's Edit5 to Edit8, each followed by Return; after it the tests expect exactly
// one part row in the project.
void TypePart(TMainForm& form) {
    auto type = [&](const char* name, const char* text) { test::TypeInto(form, name, text); };
    type("Edit5", "SIDE");
    type("Edit6", "60");
    type("Edit7", "40");
    type("Edit8", "3");
}

}  // namespace

class TestUnsavedWork : public QObject {
    Q_OBJECT
private slots:
    // The answer has to be queued before close(), because the scripted service fails the test on
    // any question nobody answered. Afterwards, close() returning false, the visible window and
    // "SIDE" still in cell (4, 1) show the close was refused and nothing was dropped.
    void closingWithATypedPartAsksAndCancelKeepsEverything() {
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        TypePart(form);
        QCOMPARE(form.project().PartRowCount, 1);

        messages.Answer(MessageAnswer::Cancel);
        QVERIFY(!form.close());
        // Exactly one message was shown: the unsaved-changes question, with Save, Discard and
        // Cancel buttons.
        QCOMPARE(messages.ShownNumbers(), QList<int>{kTextUnsavedChanges});
        QCOMPARE(messages.Shown()[0].buttons, MessageButtons::SaveDiscardCancel);
        QCOMPARE(messages.Shown()[0].kind, MessageKind::Confirmation);
        QVERIFY(form.isVisible());
        QCOMPARE(form.project().PartRowCount, 1);
        QCOMPARE(form.project().parts.Cell(4, 1), "SIDE");
    }

    // Discard lets close() succeed without any save and without a second message.
    void discardCloses() {
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        TypePart(form);
        messages.Answer(MessageAnswer::Discard);
        QVERIFY(form.close());
        QVERIFY(!form.isVisible());
        QCOMPARE(messages.ShownNumbers(), QList<int>{kTextUnsavedChanges});
    }

    void saveOnAnUnnamedProjectAsksForANameFirst() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        QTemporaryDir dir;
        TMainForm form(QString(), EnglishStore());
        Chooser chooser;
        chooser.Install(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        TypePart(form);

        // The save dialog cancelled: nothing was saved, so the window stays.
        messages.Answer(MessageAnswer::Save);
        // The chooser holds no answer yet, so it returns an empty path as a cancelled dialog
        // would. The close is refused, and requests[0].save shows a save dialog was the one asked
        // for.
        QVERIFY(!form.close());
        QCOMPARE(chooser.requests.size(), 1);
        QVERIFY(chooser.requests[0].save);
        QVERIFY(form.isVisible());

        // With a path queued, the second Save writes plan.trp and the close goes through; the
        // chooser was asked again, so requests holds two entries.
        const QString plan = dir.filePath("plan.trp");
        chooser.answers << plan;
        messages.Answer(MessageAnswer::Save);
        QVERIFY(form.close());
        QCOMPARE(chooser.requests.size(), 2);
        QVERIFY(QFile::exists(plan));
        QVERIFY(!form.isVisible());
    }

    // The title is read from the native window, not the widget. The "*" after "Trimora - " comes
    // and goes together with isWindowModified(). Saving replaces the untitled text with the bare
    // file name, and Button4Click marks the title changed again.
    void titleMarksAProjectWithUnsavedChanges() {
        test::ProgramFolderCopy folder;
        test::ScriptedMessageService messages;
        QTemporaryDir dir;
        TMainForm form(QString(), EnglishStore());
        Chooser chooser;
        chooser.Install(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QString untitled = form.LanguageText(248);
        // What the desktop shows in the title bar.
        auto shown = [&form] { return form.windowHandle()->title(); };
        QCOMPARE(shown(), "Trimora - " + untitled);
        QVERIFY(!form.isWindowModified());

        TypePart(form);
        QVERIFY(form.isWindowModified());
        QCOMPARE(shown(), "Trimora - *" + untitled);
        test::TypeInto(form, "Edit2", "280");
        test::TypeInto(form, "Edit3", "207");
        test::TypeInto(form, "Edit4", "1");

        // The path has to be queued before Sacuvaj1Click, which gets its file name from the
        // chooser.
        chooser.answers << dir.filePath("plan.trp");
        form.Sacuvaj1Click();
        QVERIFY(!form.isWindowModified());
        QCOMPARE(shown(), QString("Trimora - plan.trp"));
        // A run changes what the file would keep.
        form.Button4Click();
        QCOMPARE(shown(), QString("Trimora - *plan.trp"));
    }

    // A project written to disk and opened through the constructor's path counts as unchanged, so
    // close() succeeds and the recording service shows nothing was asked. The store's unit 1 is
    // the same as settings.unit in the written file.
    void anUnchangedLoadedProjectClosesWithoutAQuestion() {
        test::ScriptedMessageService messages;
        QTemporaryDir dir;
        Project saved;
        AppendSheet(saved, SheetEntry{"280", "207", "2", "board"}, 1);
        AppendPart(saved, PartEntry{"SIDE", "60", "40", "3", "", "", 0}, BandTable{}, false, 1);
        const QString path = dir.filePath("saved.trp");
        ProjectDocumentSettings settings;
        settings.unit = 1;
        // A result of 0 is required here; the template path comes from the TRIMORA_HOME
        // environment variable.
        QCOMPARE(WriteProjectDocument(
                     path.toStdString(),
                     ProjectTemplatePath(qEnvironmentVariable("TRIMORA_HOME").toStdString()), saved,
                     settings, ProjectTexts{}),
                 0);

        TMainForm form(path, EnglishStore(1));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.project().PartRowCount, 1);
        QVERIFY(form.close());
        QVERIFY(messages.Shown().isEmpty());
    }

    // Answers are used in order. Pocninovo1Click first asks kTextNewProject (Yes), then the
    // unsaved-changes question (Cancel), so the part survives. Ucitaj1Click asks only the
    // unsaved-changes question, and Cancel there means the chooser is never called.
    void newAndOpenAskBeforeTheChangedProjectGoes() {
        test::ScriptedMessageService messages;
        TMainForm form(QString(), EnglishStore());
        Chooser chooser;
        chooser.Install(form);
        TypePart(form);

        messages.Answer(MessageAnswer::Yes);
        messages.Answer(MessageAnswer::Cancel);
        form.Pocninovo1Click();
        QCOMPARE(messages.ShownNumbers(), (QList<int>{kTextNewProject, kTextUnsavedChanges}));
        QCOMPARE(form.project().PartRowCount, 1);

        // Clear() empties only the shown list; both earlier answers were used, so no answer is
        // left over.
        messages.Clear();
        messages.Answer(MessageAnswer::Cancel);
        form.Ucitaj1Click();
        QCOMPARE(messages.ShownNumbers(), QList<int>{kTextUnsavedChanges});
        QVERIFY(chooser.requests.isEmpty());
        QCOMPARE(form.project().PartRowCount, 1);

        messages.Clear();
        messages.Answer(MessageAnswer::Yes);
        messages.Answer(MessageAnswer::Discard);
        form.Pocninovo1Click();
        QCOMPARE(form.project().PartRowCount, 0);
        // A new project has nothing to lose.
        messages.Clear();
        QVERIFY(form.close());
        QVERIFY(messages.Shown().isEmpty());
    }
};

// QTEST_MAIN builds the application and runs each private slot as a test; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestUnsavedWork)
#include "test_unsaved_work.moc"

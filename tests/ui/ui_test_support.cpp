/*
 * Implements the shared UI test helpers. ScriptedMessageService registers itself as the program's
 * message service for as long as it exists, records every request and hands out the scripted
 * answers front first. Plain OK boxes are answered without using up a scripted answer. Chooser
 * swaps the form's fileChooser for a lambda that records each request and returns queued paths.
 * TypeInto and EditCell drive widgets with simulated key clicks, and FormWindows gathers the main
 * window and the dialogs it finds by object name.
 */
#include "ui_test_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "config/language.h"
#include "ui/main_form.h"

namespace trimora::test {

std::unique_ptr<MemoryStore> EnglishStore(std::optional<int32_t> unit) {
    auto store = std::make_unique<MemoryStore>();
    store->Put("iLang", std::string("Finished"));
    store->Put("Jezik", std::string("English"));
    if (unit) store->Put("JedMere", *unit);
    return store;
}

bool TabVisible(const TMainForm& form, const char* page) {
    auto* pages = form.findChild<QTabWidget*>("PageControl1");
    return pages->isTabVisible(pages->indexOf(form.findChild<QWidget*>(page)));
}

// Makes this object the message service; the destructor sets it back to null, so the object has to
// live as long as any message the test can trigger.
ScriptedMessageService::ScriptedMessageService() {
    SetMessageService(this);
}

ScriptedMessageService::~ScriptedMessageService() {
    SetMessageService(nullptr);
}

// Every request is recorded, OK boxes included. An unscripted question is counted, marks the test
// failed through qFail and gets Cancel.
MessageAnswer ScriptedMessageService::Show(const MessageRequest& request) {
    shown_.append(request);
    if (request.buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    if (answers_.empty()) {
        ++unanswered_;
        QTest::qFail(qPrintable("unscripted question: " + request.text), __FILE__, __LINE__);
        return MessageAnswer::Cancel;
    }
    MessageAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

QList<int> ScriptedMessageService::ShownNumbers() const {
    QList<int> numbers;
    for (const auto& r : shown_) numbers.append(r.textNumber);
    return numbers;
}

// Focus and selectAll come first so the typed text replaces what the edit held; Return then
// commits it, as a user's keystroke would.
void TypeInto(QWidget& root, const char* edit, const char* text) {
    auto* field = root.findChild<QLineEdit*>(edit);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

void EditCell(QTableView* grid, int row, int column, const QString& text) {
    const QModelIndex cell = grid->model()->index(row, column);
    grid->setFocus(Qt::MouseFocusReason);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    // The editor opened by edit() takes the focus, so it is found through focusWidget(); the
    // QVERIFY fails the test if that is not a line edit.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor != nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

QList<std::pair<QWidget*, int>> FormWindows(TMainForm& form) {
    QList<std::pair<QWidget*, int>> windows{{&form, kFormMain},
                                            {form.PrintOptions(), kFormPrintOptions}};
    const std::pair<const char*, int> dialogs[] = {
        {"TFSettings", kFormSettings},       {"TAboutBox", kFormAbout},
        {"TImportExcel", kFormImportExcel},  {"TPrProp", kFormProjectDetails},
        {"TExportDXF", kFormExportDxf},      {"TBands", kFormBands},
        {"TcstLabel", kFormLabelDesigner},   {"TfrmLabelItemSetup", kFormLabelContent},
        {"TfrmLabelPrint", kFormLabelPrint}, {"TLabelNew", kFormLabelNew}};
    // findChild looks dialogs up by object name, so a dialog the form has not created yet is left
    // out of the list.
    for (const auto& [name, number] : dialogs)
        if (QWidget* dialog = form.findChild<QWidget*>(name)) windows.append({dialog, number});
    return windows;
}

void Chooser::Install(TMainForm& form) {
    // The lambda keeps this pointer, so the Chooser has to outlive the form's use of fileChooser;
    // once answers runs out, each request gets an empty QString.
    form.fileChooser = [this](const FileDialogRequest& request) {
        requests.append(request);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    };
}

}  // namespace trimora::test

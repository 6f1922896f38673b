// Helpers shared by the UI tests: a scripted message service that records every message
// and fails the test when a question comes that nobody scripted an answer for.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <utility>

#include "config/memory_store.h"
#include "ui/message_service.h"
#include "ui/project_commands.h"

class QTableView;
class QWidget;

namespace trimora {
class TMainForm;
}

namespace trimora::test {

// Settings of a first start that is over, in English; with a length unit when given.
std::unique_ptr<MemoryStore> EnglishStore(std::optional<int32_t> unit = std::nullopt);

// Types the text into the line edit with this object name under `root` and presses Return,
// as a user does.
void TypeInto(QWidget& root, const char* edit, const char* text);

// Edits a cell of a grid as a user does: opens its editor, types the text over what it holds
// and presses Return. `row` and `column` are the model's.
void EditCell(QTableView* grid, int row, int column, const QString& text);

// Stands in for a main window's file dialogs: hands out the scripted paths in order (an
// empty one, as a cancelled dialog, when none is left) and records every request.
struct Chooser {
    QStringList answers;
    QList<FileDialogRequest> requests;
    void Install(TMainForm& form);
};

// The main window and the eleven dialogs it holds that take a language form, each with its
// form number.
QList<std::pair<QWidget*, int>> FormWindows(TMainForm& form);

// Whether the page with this object name shows its tab in the main window's page control.
bool TabVisible(const TMainForm& form, const char* page);

class ScriptedMessageService : public MessageService {
public:
    ScriptedMessageService();
    ~ScriptedMessageService() override;

    // Answers for the next questions, in order. Plain OK boxes need no answer.
    void Answer(MessageAnswer answer) { answers_.push_back(answer); }

    MessageAnswer Show(const MessageRequest& request) override;

    const QList<MessageRequest>& Shown() const { return shown_; }
    // Text numbers of the messages shown so far, in order.
    QList<int> ShownNumbers() const;
    int UnansweredQuestions() const { return unanswered_; }
    void Clear() { shown_.clear(); }
    // Forgets the answers no question took.
    void DropAnswers() { answers_.clear(); }

private:
    std::deque<MessageAnswer> answers_;
    QList<MessageRequest> shown_;
    int unanswered_ = 0;
};

}  // namespace trimora::test

/*
 * Turns a language text number, or a text the core composed, into a request for the message
 * service, naming the number when the text is empty and attaching the request to the caller's
 * top-level window; also gives screen points near a control for placing messages.
 */
#include "ui/form_messages.h"

#include <QWidget>

namespace trimora {

MessageAnswer ShowLanguageMessage(const TextSource& text, MessageKind kind, int number,
                                  std::optional<QPoint> position, MessageButtons buttons,
                                  QWidget* parent) {
    MessageRequest request;
    request.kind = kind;
    request.textNumber = number;
    request.text = text ? text(number) : QString();
    // A box without any text helps nobody: name the message at least.
    if (request.text.isEmpty()) request.text = QStringLiteral("Trimora message %1").arg(number);
    request.position = position;
    request.buttons = buttons;
    request.parent = parent != nullptr ? parent->window() : nullptr;
    return Messages().Show(request);
}

MessageAnswer ShowComposedMessage(MessageKind kind, int number, const std::string& composed,
                                  std::optional<QPoint> position, QWidget* parent) {
    MessageRequest request;
    request.kind = kind;
    request.textNumber = number;
    request.text = QString::fromStdString(composed);
    if (request.text.isEmpty()) request.text = QStringLiteral("Trimora message %1").arg(number);
    request.position = position;
    request.parent = parent != nullptr ? parent->window() : nullptr;
    return Messages().Show(request);
}

QPoint FormPosition(const QWidget* control, int dx, int dy) {
    // Frame top-left plus the control's position in its parent plus the offset: a frame at (100,
    // 50), a control at (10, 20) and dx 5, dy 0 give (115, 70).
    return control->window()->frameGeometry().topLeft() + control->pos() + QPoint(dx, dy);
}

}  // namespace trimora

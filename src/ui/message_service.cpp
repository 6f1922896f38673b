/*
 * Maps the program's message kinds and button sets onto QMessageBox icons and standard buttons,
 * runs one modal box titled Trimora, and turns the pressed button back into a MessageAnswer.
 * Messages() returns whichever service SetMessageService last installed, or a function-local
 * QtMessageService when none is installed, so callers never build a box themselves.
 */
#include "ui/message_service.h"

#include <QMessageBox>

namespace trimora {

namespace {

// Plain leaves the switch and gets NoIcon; the return after the switch also catches a value
// outside the enum.
QMessageBox::Icon IconFor(MessageKind kind) {
    switch (kind) {
        case MessageKind::Error:
            return QMessageBox::Critical;
        case MessageKind::Warning:
            return QMessageBox::Warning;
        case MessageKind::Information:
            return QMessageBox::Information;
        case MessageKind::Confirmation:
            return QMessageBox::Question;
        case MessageKind::Plain:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsFor(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return QMessageBox::Ok;
        case MessageButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageButtons::SaveDiscardCancel:
            return QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    }
    // Reached only for a value outside the enum, which then shows a lone Ok button.
    return QMessageBox::Ok;
}

QtMessageService& QtService() {
    // Built on first use, so the default service needs no setup before the first message.
    static QtMessageService service;
    return service;
}

// Not owned: an installed service must outlive its use here, and nullptr brings back the Qt
// service.
MessageService* g_service = nullptr;

}  // namespace

MessageAnswer QtMessageService::Show(const MessageRequest& request) {
    QMessageBox box(IconFor(request.kind), QStringLiteral("Trimora"), request.text,
                    ButtonsFor(request.buttons), request.parent);
    if (request.position) {
        // The box gets its final size before the move, so its top-left corner lands exactly on the
        // requested point.
        box.adjustSize();
        box.move(*request.position);
    }
    switch (box.exec()) {
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        case QMessageBox::Cancel:
            return MessageAnswer::Cancel;
        case QMessageBox::Save:
            return MessageAnswer::Save;
        case QMessageBox::Discard:
            return MessageAnswer::Discard;
        // Any other result, such as Ok, counts as Ok for the Ok and OkCancel sets and as Cancel
        // for every other set.
        default:
            return request.buttons == MessageButtons::OkCancel ||
                           request.buttons == MessageButtons::Ok
                       ? MessageAnswer::Ok
                       : MessageAnswer::Cancel;
    }
}

MessageService& Messages() {
    return g_service != nullptr ? *g_service : QtService();
}

void SetMessageService(MessageService* service) {
    g_service = service;
}

}  // namespace trimora

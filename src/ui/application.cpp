#include "ui/application.h"

#include <QIcon>
#include <exception>

#include "ui/message_service.h"

namespace trimora {

TrimoraApplication::TrimoraApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // No display name: the platform would add it to every window title, and the main
    // window's caption already starts with the product name.
    setApplicationName("Trimora");
    // The desktop entry the window belongs to: task bars show its icon and name, and the
    // desktop groups the windows under it.
    setDesktopFileName(QStringLiteral("com.example.trimora"));
    // The icon theme's when the program is installed, else the same drawing built in.
    QIcon builtIn;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        builtIn.addFile(QStringLiteral(":/app/trimora-%1.png").arg(size), QSize(size, size));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("trimora"), builtIn));
}

bool TrimoraApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowException(e.what());
    } catch (...) {
        ShowException("Unknown error");
    }
    return false;
}

void ShowException(const char* what) {
    MessageRequest request;
    request.kind = MessageKind::Error;
    request.text = QString::fromUtf8(what);
    Messages().Show(request);
}

}  // namespace trimora

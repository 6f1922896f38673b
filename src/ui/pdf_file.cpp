/*
 * Writes a PDF into a QSaveFile through a QPdfWriter set to A4 portrait with 5 mm margins, and
 * hands out a PagedPrintTarget that paints its pages. Commit ends the painting and publishes the
 * file only when bytes were written. HeadlessGui starts a QGuiApplication on the offscreen
 * platform when none exists, so pages can be painted from the command line, and it passes only
 * critical and fatal Qt log messages to stderr until it is destroyed.
 */
#include "ui/pdf_file.h"

#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <cstdio>

#include "ui/paged_print_target.h"

namespace trimora {

namespace {

// The unprintable border of a typical printer, so that a PDF looks like the printed page.
constexpr double kMarginMm = 5.0;

}  // namespace

struct PdfFile::Impl {
    explicit Impl(const std::string& path, int dpi)
        : file(QString::fromStdString(path)), writer(&file), target(writer) {
        writer.setResolution(dpi);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                         QPageLayout::Millimeter));
        writer.setCreator(QStringLiteral("Trimora"));
        // A file that cannot be opened does not fail the constructor; it makes the target
        // unavailable, and Commit later returns false.
        if (!file.open(QIODevice::WriteOnly)) target.SetUnavailable();
    }

    // Declared before writer and target because members are built in declaration order, and each
    // one is handed the member before it.
    QSaveFile file;
    QPdfWriter writer;
    PagedPrintTarget target;
};

PdfFile::PdfFile(const std::string& path, int dpi) : impl_(std::make_unique<Impl>(path, dpi)) {}

PdfFile::~PdfFile() = default;

PrintTarget& PdfFile::Target() {
    return impl_->target;
}

bool PdfFile::Commit() {
    // Ends the document first, so the writer flushes its last page into the file before the size
    // check.
    if (impl_->target.Painting()) impl_->target.EndDoc();
    if (!impl_->file.isOpen()) return false;
    // Nothing was written: cancelWriting makes the following commit drop the temporary file, so no
    // empty PDF replaces an existing one.
    if (impl_->file.size() == 0) {
        impl_->file.cancelWriting();
        impl_->file.commit();  // discards the temporary file
        return false;
    }
    return impl_->file.commit();
}

namespace {

// Qt's notes about the missing window system are of no use to a command-line user; real
// failures are reported by the program itself.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

struct HeadlessGui::Impl {
    QtMessageHandler previousHandler = nullptr;
    int argc = 1;
    // Qt keeps using argc and argv for the application's whole life, so they live in Impl beside
    // app instead of on the stack.
    char name[12] = "trimora-cli";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app;
};

HeadlessGui::HeadlessGui() : impl_(std::make_unique<Impl>()) {
    // An existing application is reused; then no handler is installed, and the destructor restores
    // nothing.
    if (QGuiApplication::instance() != nullptr) return;
    // A platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    impl_->previousHandler = qInstallMessageHandler(QuietMessages);
    impl_->app = std::make_unique<QGuiApplication>(impl_->argc, impl_->argv);
}

HeadlessGui::~HeadlessGui() {
    if (impl_->app) {
        // The application is destroyed before the old handler returns, so its shutdown messages
        // are still filtered.
        impl_->app.reset();
        qInstallMessageHandler(impl_->previousHandler);
    }
}

}  // namespace trimora

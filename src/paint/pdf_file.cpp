#include "paint/pdf_file.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/atomic_file.h"
#include "paint/paged_print_target.h"

namespace trimora {

namespace {

// The unprintable border of a typical printer, so that a PDF looks like the printed page.
constexpr double kMarginMm = 5.0;

bool IsFileInExistingFolder(const std::string& fileName) {
    const std::filesystem::path file = FollowLinks(fileName);
    if (file.empty() || !file.has_filename()) return false;
    std::error_code ec;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    return std::filesystem::is_directory(folder, ec) && !std::filesystem::is_directory(file, ec);
}

QPageLayout A4WithPrinterMargins() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                       QPageLayout::Millimeter);
}

}  // namespace

struct PdfFile::Impl {
    Impl(const std::string& fileName, int dpi, const QPageLayout& layout, const std::string& title)
        : path(fileName), writer(&buffer), target(writer) {
        writer.setResolution(dpi);
        writer.setPageLayout(layout);
        writer.setCreator(QStringLiteral("Trimora"));
        if (!title.empty()) writer.setTitle(QString::fromStdString(title));
        // The document is made in memory and written like every other file of the program;
        // a target that cannot be written at all is known before anything is painted.
        if (!buffer.open(QIODevice::WriteOnly) || !IsFileInExistingFolder(fileName))
            target.SetUnavailable();
    }

    std::string path;
    QBuffer buffer;
    QPdfWriter writer;
    PagedPrintTarget target;
};

PdfFile::PdfFile(const std::string& path, int dpi)
    : impl_(std::make_unique<Impl>(path, dpi, A4WithPrinterMargins(), std::string())) {}

PdfFile::PdfFile(const std::string& path, int dpi, const QPageLayout& layout,
                 const std::string& title)
    : impl_(std::make_unique<Impl>(path, dpi, layout, title)) {}

PdfFile::~PdfFile() = default;

PrintTarget& PdfFile::Target() {
    return impl_->target;
}

void PdfFile::SetTitle(const std::string& title) {
    impl_->writer.setTitle(QString::fromStdString(title));
}

bool PdfFile::Commit() {
    if (impl_->target.Painting()) impl_->target.EndDoc();
    const QByteArray& bytes = impl_->buffer.data();
    if (!impl_->buffer.isOpen() || bytes.isEmpty()) return false;
    return WriteFileAtomically(impl_->path, std::string_view(bytes.constData(),
                                                             static_cast<size_t>(bytes.size()))) ==
           FileWriteStatus::Written;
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
    char name[12] = "trimora-cli";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app;
};

HeadlessGui::HeadlessGui() : impl_(std::make_unique<Impl>()) {
    if (QGuiApplication::instance() != nullptr) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    impl_->previousHandler = qInstallMessageHandler(QuietMessages);
    impl_->app = std::make_unique<QGuiApplication>(impl_->argc, impl_->argv);
}

HeadlessGui::~HeadlessGui() {
    if (impl_->app) {
        impl_->app.reset();
        qInstallMessageHandler(impl_->previousHandler);
    }
}

}  // namespace trimora

// The main window's side of label printing: the label dialogs, created once, the command
// that shows them, and the labels printed on the chosen printer or written as a PDF file.
#include <QAction>
#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <filesystem>

#include "config/language.h"
#include "core/text_numbers.h"
#include "labels/label_file.h"
#include "output/date_format.h"
#include "output/printing.h"
#include "paint/image_pages.h"
#include "paint/label_pdf.h"
#include "paint/paged_print_target.h"
#include "paint/pdf_file.h"
#include "session/label_session.h"
#include "ui/label_dialogs.h"
#include "ui/language_applier.h"
#include "ui/main_form.h"
#include "ui/print_dialogs.h"

namespace trimora {

namespace {

// The resolution set on the printer when its output is a PDF file, and the one the save command
// passes to the label PDF writer.
constexpr int kPdfDpi = 300;
// The preview images use the printer's resolution but never more than this, so a 600 dpi printer
// is previewed at 300 dpi.
constexpr int kLargestPreviewDpi = 300;
constexpr int kPreviewPageWidth = 620;

// A printer job that is dropped when it fails half-way.
class LabelPrinterTarget final : public PagedPrintTarget {
public:
    // The base receives the same printer; keeping a reference here lets AbortDevice reach it.
    explicit LabelPrinterTarget(QPrinter& printer) : PagedPrintTarget(printer), printer_(printer) {}

protected:
    // The base's hook for a job that fails half-way; aborting the printer drops the pages already
    // sent.
    void AbortDevice() override { printer_.abort(); }

private:
    QPrinter& printer_;
};

// The language text with this number is shown as an error with a single OK button.
void ShowError(QWidget* parent, const TextSource& text, int number) {
    ShowLanguageMessage(text, MessageKind::Error, number, std::nullopt, MessageButtons::Ok, parent);
}

// True when at least one label class is switched on; no class switched on gives false.
bool AnyClass(const LabelJob& job) {
    return std::any_of(job.classes.begin(), job.classes.end(), [](bool on) { return on; });
}

// The print dialog, a preview of the label sheets, then the labels on the printer.
void PrintLabelJob(QWidget* parent, QPrinter& printer, const LabelJob& job,
                   const LabelSources& sources, const TextSource& text) {
    // With no class chosen there is nothing to print, so not even the print dialog is shown.
    if (!AnyClass(job)) return;
    PrintDialogs& dialogs = PrintDialogsInUse();
    // Each job starts from all pages and portrait, whatever an earlier job left on the printer.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setPageOrientation(QPageLayout::Portrait);
    // Cancelling the printer choice ends the job.
    if (!dialogs.ChoosePrinter(parent, printer, nullptr, nullptr)) return;
    if (printer.outputFormat() == QPrinter::PdfFormat) printer.setResolution(kPdfDpi);
    printer.setDocName(QString::fromLatin1(kLabelJobTitle));

    // The preview shows the whole label sheet, paper edge to paper edge.
    QPageLayout portrait = printer.pageLayout();
    // The preview paper size comes from a portrait copy of the layout, measured over the full
    // paper in millimetres.
    portrait.setOrientation(QPageLayout::Portrait);
    ImagePagesTarget pages(portrait.fullRect(QPageLayout::Millimeter).size(),
                           std::min(printer.resolution(), kLargestPreviewDpi), kPreviewPageWidth);
    const LabelPrintResult preview = PrintLabels(pages, job, sources);
    if (preview.messageText != 0) {
        ShowError(parent, text, preview.messageText);
        return;
    }
    // No labels, or a preview the user turned down, ends the job; otherwise the labels are laid
    // out again for the real output below.
    if (preview.labels == 0 || !dialogs.Preview(parent, pages.Pages())) return;

    // When the printer writes a PDF, the labels go into a file that Commit finishes. A label error
    // is shown first; a target that never opened or a failed commit both give the "not written"
    // message. The return keeps the printer path from running.
    if (const std::unique_ptr<PdfFile> file = PdfFileOfPrinter(printer)) {
        const LabelPrintResult printed = PrintLabels(file->Target(), job, sources);
        if (printed.messageText != 0)
            ShowError(parent, text, printed.messageText);
        else if (!printed.opened || !file->Commit())
            ShowError(parent, text, kTextPdfNotWritten);
        return;
    }
    // Printer output: a printer that could not be opened is reported before any label error.
    LabelPrinterTarget target(printer);
    const LabelPrintResult printed = PrintLabels(target, job, sources);
    if (!printed.opened)
        ShowError(parent, text, kTextPrinterNotOpened);
    else if (printed.messageText != 0)
        ShowError(parent, text, printed.messageText);
}

void SaveLabelJobPdf(QWidget* parent, const LabelJob& job, const LabelSources& sources,
                     const TextSource& text, const QString& proposed) {
    // When the chosen classes would print no label, no file name is asked for.
    if (LabelsToPrint(sources, job.classes).empty()) return;
    const QString file = PrintDialogsInUse().PdfFileName(parent, proposed);
    // An empty name means the file dialog was cancelled.
    if (file.isEmpty()) return;
    const LabelPdfOutcome written = WriteLabelsPdf(file.toStdString(), job, sources, kPdfDpi);
    if (written.messageText != 0) ShowError(parent, text, written.messageText);
}

}  // namespace

void TMainForm::CreateLabelDialogs() {
    const std::string language = languageName_.toStdString();
    const TextSource text = [this](int n) { return LanguageText(n); };
    const UserFile labelFile = folders_.File(LabelSettingsPath);
    labelPrintDialog_ = new TfrmLabelPrint(labelFile, text, this);
    // The print dialog and the designer's child dialogs each load the texts of their own form
    // number in the current language.
    const std::pair<QWidget*, int> forms[] = {
        {labelPrintDialog_, kFormLabelPrint},
        {labelPrintDialog_->Designer(), kFormLabelDesigner},
        {labelPrintDialog_->ContentSetup(), kFormLabelContent},
        {labelPrintDialog_->Designer()->NameDialog(), kFormLabelNew}};
    for (const auto& [dialog, form] : forms)
        trimora::LoadLanguage(dialog, form, programFolder_, language, language_);

    // The job as the dialog has just stored it: its switches, the chosen style, the content.
    auto job = [this, labelFile, text](std::array<bool, kLabelClassCount> classes, int style) {
        // The settings file is read afresh on each call, so it holds what the dialog has just
        // stored; when it cannot be opened, nothing is printed or saved.
        std::optional<LabelSettingsFile> file = OpenLabelSettings(labelFile, text, this);
        if (!file) return std::optional<LabelJob>();
        LabelJob labels = LabelJobFrom(*file, style);
        labels.classes = classes;
        return std::optional<LabelJob>(std::move(labels));
    };
    auto sources = [this] {
        // Built at each print, so the labels carry the session's current content and the present
        // date.
        return LabelSourcesOf(session_, LabelDateText(settings_.DateFormat, LocalNow()));
    };
    // The dialog's print button follows whether the main window's Print1 action is enabled.
    labelPrintDialog_->printEnabled = [this] { return Print1->isEnabled(); };
    labelPrintDialog_->printLabels = [this, job, sources, text](auto classes, int style) {
        if (const std::optional<LabelJob> labels = job(classes, style))
            PrintLabelJob(labelPrintDialog_, *printer_, *labels, sources(), text);
    };
    labelPrintDialog_->saveLabelsPdf = [this, job, sources, text](auto classes, int style) {
        const std::optional<LabelJob> labels = job(classes, style);
        if (!labels) return;
        const std::filesystem::path own = session_.OwnFileName();
        // For a session saved as D/plan.xyz the proposal is "D/plan labels.pdf"; an unsaved
        // session gets "labels.pdf" in the save dialog's folder.
        const std::filesystem::path proposed =
            own.empty() ? session_.SaveDialogFolder() / "labels.pdf"
                        : own.parent_path() / (own.stem().string() + " labels.pdf");
        SaveLabelJobPdf(labelPrintDialog_, *labels, sources(), text,
                        QString::fromStdString(proposed.string()));
    };
    // The margin check of the designer measures against the printer in use.
    labelPrintDialog_->Designer()->printerEdges = [this] {
        // Without a printer, the designer gets default edges.
        if (!printer_) return PrinterEdges{};
        const QPageLayout layout = printer_->pageLayout();
        const int dpi = printer_->resolution();
        const QRect paint = layout.paintRectPixels(dpi);
        // The left and top of the paintable area in device pixels give the edges; the printer's
        // single resolution serves both axes.
        return PrinterEdgesOf(paint.left(), paint.top(), dpi, dpi);
    };
    connect(Printlabels1, &QAction::triggered, this, &TMainForm::Printlabels1Click);
}

void TMainForm::Printlabels1Click() {
    // Modal; the printing and saving happen through the callbacks set in CreateLabelDialogs.
    labelPrintDialog_->exec();
}

}  // namespace trimora

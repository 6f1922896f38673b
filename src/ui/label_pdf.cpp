/*
 * Writes a job's labels into a PDF through the same printing path as paper labels. The style is
 * checked against its paper first; a refused style returns that message number and no file is
 * touched. Output goes through a QSaveFile, so the named file is replaced only when labels were
 * printed and the final commit succeeds.
 */
#include "ui/label_pdf.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

#include "labels/label_session.h"
#include "output/printing.h"
#include "ui/paged_print_target.h"

namespace trimora {

LabelPdfOutcome WriteLabelsPdf(const std::string& path, const LabelJob& job,
                               const LabelSources& sources, int dpi) {
    LabelPdfOutcome outcome;
    const PaperSize paper = LabelPdfPaper(job.style);
    if (const int refused = CheckLabelStyle(job.style, paper.width, paper.height)) {
        outcome.messageText = refused;
        return outcome;
    }
    QSaveFile file(QString::fromStdString(path));
    QPdfWriter writer(&file);
    writer.setResolution(dpi);
    writer.setCreator(QStringLiteral("Trimora"));
    writer.setTitle(QString::fromLatin1(kLabelJobTitle));
    // A paper wider than 211 gets the Letter page; anything up to 211 gets A4.
    const bool letter = paper.width > 211;
    writer.setPageLayout(QPageLayout(QPageSize(letter ? QPageSize::Letter : QPageSize::A4),
                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Millimeter));
    PagedPrintTarget target(writer);
    if (!file.open(QIODevice::WriteOnly)) target.SetUnavailable();
    const LabelPrintResult printed = PrintLabels(target, job, sources);
    target.EndDoc();
    outcome.labels = printed.labels;
    outcome.pages = printed.pages;
    // Any print message, zero labels or an unopened target counts as failure. The printing message
    // wins over the generic one, and the label and page counts are still returned.
    if (printed.messageText != 0 || printed.labels == 0 || !printed.opened) {
        outcome.messageText = printed.messageText != 0 ? printed.messageText : kPdfNotWrittenText;
        if (file.isOpen()) file.cancelWriting();
        file.commit();  // discards the temporary file
        return outcome;
    }
    if (!file.commit()) outcome.messageText = kPdfNotWrittenText;
    return outcome;
}

}  // namespace trimora

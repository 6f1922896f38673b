/*
 * Writes labels to a PDF whose page is the label paper with zero margins. The style is checked
 * against the paper first. The labels are then printed into the in-memory file. The file is
 * committed only when the print opened a document, placed at least one label and returned no
 * message.
 */
#include "paint/label_pdf.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

#include "core/text_numbers.h"
#include "output/printing.h"
#include "paint/pdf_file.h"
#include "session/label_session.h"

namespace trimora {

LabelPdfOutcome WriteLabelsPdf(const std::string& path, const LabelJob& job,
                               const LabelSources& sources, int dpi) {
    LabelPdfOutcome outcome;
    const PaperSize paper = LabelPdfPaper(job.style);
    if (const int refused = CheckLabelStyle(job.style, paper.width, paper.height)) {
        outcome.messageText = refused;
        return outcome;
    }
    // Paper wider than 211 mm is taken as Letter, otherwise as A4.
    const bool letter = paper.width > 211;
    PdfFile file(path, dpi,
                 QPageLayout(QPageSize(letter ? QPageSize::Letter : QPageSize::A4),
                             QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter),
                 kLabelJobTitle);
    const LabelPrintResult printed = PrintLabels(file.Target(), job, sources);
    outcome.labels = printed.labels;
    outcome.pages = printed.pages;
    if (printed.messageText != 0 || printed.labels == 0 || !printed.opened) {
        // A print that placed no labels or never opened counts as not written.
        outcome.messageText = printed.messageText != 0 ? printed.messageText : kTextPdfNotWritten;
        return outcome;
    }
    // The file replaces an older one only once it is complete.
    if (!file.Commit()) outcome.messageText = kTextPdfNotWritten;
    return outcome;
}

}  // namespace trimora

/*
 * Turns print choices into a layouts job and prints it into a PdfFile as one document, committing
 * the file only after the print succeeds; WriteLayoutsPdf ties both steps together for a file
 * path.
 */
#include "paint/layouts_pdf.h"

#include "core/text_numbers.h"
#include "output/date_format.h"
#include "paint/pdf_file.h"

namespace trimora {

PrintLayoutsJob LayoutsJob(const LayoutsPrintChoices& choices, const LayoutPrintSources& sources,
                           std::optional<LayoutSpan> span) {
    PrintLayoutsJob job;
    job.cover = choices.cover;
    job.report = choices.report;
    job.diagrams.cutList = choices.cuts;
    job.diagrams.layoutsPerPage = choices.layoutsPerPage;
    // Without a span, this covers every layout from 0 to the count minus one; with no layout list,
    // the span is 0 to -1.
    job.diagrams.span =
        span ? *span
             : LayoutSpan{0, sources.layouts != nullptr ? sources.layouts->LayoutCount() - 1 : -1};
    job.diagrams.when = LocalNow();
    job.diagrams.projectFileName = sources.projectFileName;
    return job;
}

int PrintLayoutsPdf(PdfFile& pdf, const LayoutPrintSources& sources, const PrintLayoutsJob& job) {
    if (sources.project == nullptr || sources.layouts == nullptr) return kTextPdfNotWritten;
    // Separate documents would each write over the one before.
    OneDocumentTarget one(pdf.Target());
    const int failed = PrintLayouts(one, *sources.project, *sources.layouts, sources.report, job,
                                    sources.settings, sources.text);
    if (failed != 0) return failed;
    // Commit runs only when Finish succeeds, so a failed finish leaves any existing file in place.
    return one.Finish() && pdf.Commit() ? 0 : kTextPdfNotWritten;
}

int WriteLayoutsPdf(const LayoutsPdfRequest& request, const LayoutPrintSources& sources) {
    PdfFile pdf(request.file, request.dpi);
    pdf.SetTitle(DocumentTitle(sources.projectFileName));
    // Every failure, including the print's own text, is reported as kTextPdfNotWritten.
    return PrintLayoutsPdf(pdf, sources, LayoutsJob(request.choices, sources)) == 0
               ? 0
               : kTextPdfNotWritten;
}

}  // namespace trimora

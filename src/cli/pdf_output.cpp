#include "cli/pdf_output.h"

#include "core/text_numbers.h"
#include "output/date_format.h"

#ifdef TRIMORA_HAVE_PDF
#include "paint/pdf_file.h"
#endif

namespace trimora {

bool PdfAvailable() {
#ifdef TRIMORA_HAVE_PDF
    return true;
#else
    return false;
#endif
}

int WriteLayoutsPdf(const PdfRequest& request, const Project& project, const LayoutList& layouts,
                    const RichText& report, const Settings& settings, const TextLookup& text) {
#ifdef TRIMORA_HAVE_PDF
    const HeadlessGui gui;
    PrintLayoutsJob job;
    job.cover = request.cover;
    job.report = request.report;
    job.diagrams.cutList = request.cuts;
    job.diagrams.layoutsPerPage = request.layoutsPerPage;
    job.diagrams.span = {0, layouts.LayoutCount() - 1};
    job.diagrams.when = LocalNow();
    job.diagrams.projectFileName = project.fileName;

    PdfFile pdf(request.file, request.dpi);
    pdf.SetTitle(DocumentTitle(project.fileName));
    OneDocumentTarget one(pdf.Target());
    const int failed = PrintLayouts(one, project, layouts, report, job,
                                    PrintSettingsFrom(settings, project), text);
    if (failed != 0 || !one.Finish() || !pdf.Commit()) return kTextPdfNotWritten;
    return 0;
#else
    (void)request, (void)project, (void)layouts, (void)report, (void)settings, (void)text;
    return kTextPdfNotWritten;
#endif
}

}  // namespace trimora

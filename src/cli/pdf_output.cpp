/*
 * Reports whether PDF writing was compiled in and, when it was, runs the layout PDF writer with a
 * headless GUI object kept alive for the whole call.
 */
#include "cli/pdf_output.h"

#include "core/text_numbers.h"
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

int WriteLayoutsPdfHeadless(const LayoutsPdfRequest& request, const LayoutPrintSources& sources) {
#ifdef TRIMORA_HAVE_PDF
    const HeadlessGui gui;
    return WriteLayoutsPdf(request, sources);
#else
    (void)request, (void)sources;
    return kTextPdfNotWritten;
#endif
}

}  // namespace trimora

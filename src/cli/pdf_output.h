// The printed documents of trimora-cli as one PDF file: cover, report and diagrams.
#pragma once

#include "paint/layouts_pdf.h"

namespace trimora {

// Whether this build can write PDF files (it needs QtGui).
bool PdfAvailable();

// WriteLayoutsPdf without a window system. In a build without PDF files it writes nothing and
// returns kTextPdfNotWritten.
int WriteLayoutsPdfHeadless(const LayoutsPdfRequest& request, const LayoutPrintSources& sources);

}  // namespace trimora

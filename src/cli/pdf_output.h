// The printed documents of trimora-cli as one PDF file: cover, report and diagrams.
#pragma once

#include <string>

#include "config/settings.h"
#include "core/project.h"
#include "output/layout_list.h"
#include "output/printing.h"
#include "output/report.h"

namespace trimora {

struct PdfRequest {
    std::string file;
    int layoutsPerPage = 1;  // 1, 2 or 4
    bool cover = false;
    bool report = false;
    bool cuts = false;  // cut numbers on the diagrams and a cut list page per layout
    int dpi = 300;
};

// Whether this build can write PDF files (it needs QtGui).
bool PdfAvailable();

// All layouts once, A4. 0 when the file was written, otherwise the language text of the
// failure; an existing file of that name is then left as it was.
int WriteLayoutsPdf(const PdfRequest& request, const Project& project, const LayoutList& layouts,
                    const RichText& report, const Settings& settings, const TextLookup& text);

}  // namespace trimora

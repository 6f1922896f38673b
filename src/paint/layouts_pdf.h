// The printout of the layouts (cover, report, diagrams) as both programs assemble it: what it
// draws from, the job made of the choices of the print panel or the command line, and the
// PDF file it goes into.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/project.h"
#include "output/layout_list.h"
#include "output/printing.h"
#include "output/report.h"

namespace trimora {

class PdfFile;

// What the diagram printing draws from.
struct LayoutPrintSources {
    const Project* project = nullptr;
    const LayoutList* layouts = nullptr;
    RichText report;
    // The project's own file, named in the page header; empty for a project never saved.
    std::string projectFileName;
    PrintSettings settings;
    TextLookup text;
    int32_t currentLayout = 0;  // proposed as the page range and printed as the selection
};

// What a printout of the layouts holds: the print panel's boxes or the command line's options.
struct LayoutsPrintChoices {
    int layoutsPerPage = 1;  // 1, 2 or 4
    bool cover = false;
    bool report = false;
    bool cuts = false;  // cut numbers on the diagrams and a cut list page per layout
};

// The job of the choices over the span of layouts (every layout once when none is given),
// headed with the sources' project file and dated now.
PrintLayoutsJob LayoutsJob(const LayoutsPrintChoices& choices, const LayoutPrintSources& sources,
                           std::optional<LayoutSpan> span = std::nullopt);

// The job printed into the PDF file as one document, and the file put in place: 0, or the
// language text of the failure (the print's own, else kTextPdfNotWritten); an existing file
// of that name then stays as it was.
int PrintLayoutsPdf(PdfFile& pdf, const LayoutPrintSources& sources, const PrintLayoutsJob& job);

// A PDF file of the layouts: where, what, and at which resolution.
struct LayoutsPdfRequest {
    std::string file;
    LayoutsPrintChoices choices;
    int dpi = 300;
};

// Every layout once on A4 pages, the file titled after the project: 0 when written, else
// kTextPdfNotWritten and an existing file of that name is left as it was.
int WriteLayoutsPdf(const LayoutsPdfRequest& request, const LayoutPrintSources& sources);

}  // namespace trimora

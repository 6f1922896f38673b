// Labels as a PDF file through QtGui alone, for the command line and the desktop program:
// the page is the whole paper without an unprintable edge, so the labels lie exactly where
// the label sheet has them. The file appears under its name only once it is complete.
#pragma once

#include <string>

#include "core/text_numbers.h"
#include "labels/label_printing.h"

namespace trimora {

struct LabelPdfOutcome {
    // 0, kTextLabelStyleNotPrintable, or kTextPdfNotWritten (an existing file stays).
    int messageText = 0;
    int32_t labels = 0;
    int32_t pages = 0;
};

LabelPdfOutcome WriteLabelsPdf(const std::string& path, const LabelJob& job,
                               const LabelSources& sources, int dpi = 300);

}  // namespace trimora

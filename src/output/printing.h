// Printed pages: the cover page, the cutting diagrams one, two or four to a page, and rich
// text documents (report, bill, table lists), all computed in device pixels of a print
// target from its page size and resolution. A document is begun, drawn page by page and
// ended on the target the caller chose: a printer, a PDF file, or a recorder in tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "config/settings.h"
#include "core/canvas.h"
#include "core/length_units.h"
#include "core/project.h"
#include "output/date_format.h"
#include "output/layout_list.h"
#include "output/report.h"

namespace trimora {

struct PrintSettings {
    std::string DefFont = "Arial";
    int LayoutSrafura = 30;  // hatch spacing of the offcuts, printer pixels
    Tenths Visak = 1000;     // offcuts with a smaller side above this carry their sizes
    Tenths Testera = 40;     // saw kerf
    std::string CompanyName;
    std::string CompanyDetails;
    std::string DateFormat = "dd/mm/yyyy";
    LengthUnit lengthUnit = 1;
    AreaStyle areaStyle = 1;
    int StatFontSize = 8;  // report and bill, points
};

PrintSettings PrintSettingsFrom(const Settings& settings);
// The same for printing a result: its sizes and cuts take the kerf it was computed with.
PrintSettings PrintSettingsFrom(const Settings& settings, const Project& project);

// ---- which layouts -----------------------------------------------------------------------

enum class PrintRangeKind { All, Selection, Pages };

struct PrintRange {
    PrintRangeKind kind = PrintRangeKind::All;
    int32_t fromPage = 1, toPage = 1;  // Pages: layout numbers counted from 1
};

struct LayoutSpan {
    int32_t first = 0, last = -1;  // layout indexes, inclusive
    bool Empty() const { return last < first; }
};

// All layouts, the current one only, or the page numbers as layout indexes (clamped to the
// list; a reversed range prints nothing).
LayoutSpan LayoutsToPrint(const PrintRange& range, int32_t layoutCount, int32_t currentLayout);

// What the print dialog proposes: from = to = the current layout + 1, within 1..count.
struct ProposedPages {
    int32_t minPage = 1, maxPage = 1, fromPage = 1, toPage = 1;
};
ProposedPages ProposePages(int32_t layoutCount, int32_t currentLayout);

// ---- the diagram document ----------------------------------------------------------------

struct DiagramJob {
    int layoutsPerPage = 1;  // 1, 2 or 4; anything else is taken as 1
    int copies = 1;
    LayoutSpan span;
    DateTime when;
    std::string projectFileName;  // the header shows it without its folder
    // The cut numbers on every diagram, and after each page of diagrams the cut list of each
    // of its layouts on pages of their own.
    bool cutList = false;
};

// Page geometry of the diagram document in device pixels (after the orientation is set).
struct DiagramPageGeometry {
    int pw = 0, ph = 0;  // page width and height
    int uw = 0, uh = 0;  // usable width and height, 90 %
    int tm = 0, lm = 0;  // top and left margin
    int pt = 0;          // point unit: pixels per inch div 72
    int dpi = 0;
};
DiagramPageGeometry DiagramGeometry(int pageWidth, int pageHeight, int dpi);

struct Slot {
    int x = 0, y = 0;
    friend bool operator==(const Slot&, const Slot&) = default;
};
// The top-left corners of the diagrams of a page, in filling order.
std::vector<Slot> DiagramSlots(const DiagramPageGeometry& g, int layoutsPerPage);
// Printer pixels per Tenths for a sheet of this size.
double DiagramScale(const DiagramPageGeometry& g, int layoutsPerPage, Tenths sheetLength,
                    Tenths sheetWidth);

// The title of a printed document: the project file's name without folder and extension, or
// "Trimora" for a project that has no name yet.
std::string DocumentTitle(const std::string& projectFileName);

// The heading of every diagram page: the company, "page 3 of 5" (language texts 484, 485) and
// the project file's name without its folder, each left out when empty, joined by middle
// dots.
std::string PageHeading(const std::string& companyName, const std::string& companyDetails,
                        int pageNumber, int pageCount, const std::string& fileName,
                        const TextLookup& text);

// Landscape, or portrait for two layouts per page; one header per page, one caption per
// diagram. Returns 0, or the language text of the failure (the target could not be begun).
int PrintDiagramDocument(PrintTarget& target, const Project& project, const LayoutList& layouts,
                         const DiagramJob& job, const PrintSettings& settings,
                         const TextLookup& text);

// ---- cover page and text documents -------------------------------------------------------

int PrintCoverPage(PrintTarget& target, const ProjectDetails& details,
                   const PrintSettings& settings, const DateTime& when, const TextLookup& text);

// A text document in a fixed-pitch font: each line in its own bold and size step (pixels of
// the screen font, turned into points), lines too long for the page carried on to the next
// line, pages broken at the bottom margin. Portrait.
struct RichDocumentStyle {
    std::string face = "Courier New";
    double basePoints = 8;
};
int PrintRichDocument(PrintTarget& target, const RichText& lines, const std::string& title,
                      const RichDocumentStyle& style);

// The report and the bill, on their own or with the diagrams.
RichDocumentStyle ReportStyle(const PrintSettings& settings);
// The sheet and part lists: Courier New of 13 screen pixels.
RichDocumentStyle ListStyle();

// ---- the whole print command -------------------------------------------------------------

struct PrintLayoutsJob {
    bool cover = false;   // PrintCover
    bool report = false;  // PrintReport
    DiagramJob diagrams;
};

// The cover, the report and the diagrams, each as its own document, in that order. Stops at
// the first document that cannot be begun and returns its language text; 0 when all printed.
int PrintLayouts(PrintTarget& target, const Project& project, const LayoutList& layouts,
                 const RichText& report, const PrintLayoutsJob& job, const PrintSettings& settings,
                 const TextLookup& text);

// Several documents as one file: every document after the first starts on a new page (in
// its own orientation) of the one document of the target, which Finish() ends.
class OneDocumentTarget final : public PrintTarget {
public:
    explicit OneDocumentTarget(PrintTarget& inner) : inner_(inner) {}

    // Ends the inner document; false when nothing was begun.
    bool Finish();
    bool Begun() const { return begun_; }

    bool BeginDoc(const std::string& title) override;
    void NewPage() override { inner_.NewPage(); }
    void EndDoc() override {}
    void Abort() override;

    int PageWidth() const override { return inner_.PageWidth(); }
    int PageHeight() const override { return inner_.PageHeight(); }
    int DpiX() const override { return inner_.DpiX(); }
    int DpiY() const override { return inner_.DpiY(); }
    int OffsetX() const override { return inner_.OffsetX(); }
    int OffsetY() const override { return inner_.OffsetY(); }
    Orientation GetOrientation() const override { return inner_.GetOrientation(); }
    void SetOrientation(Orientation orientation) override { inner_.SetOrientation(orientation); }

    void SetFont(const Font& font) override { inner_.SetFont(font); }
    void SetPen(const Pen& pen) override { inner_.SetPen(pen); }
    void SetTextColor(Color color) override { inner_.SetTextColor(color); }
    int TextWidth(const std::string& s) override { return inner_.TextWidth(s); }
    int TextHeight(const std::string& s) override { return inner_.TextHeight(s); }
    void TextOut(int x, int y, const std::string& s, int angleTenths = 0) override {
        inner_.TextOut(x, y, s, angleTenths);
    }
    void MoveTo(int x, int y) override { inner_.MoveTo(x, y); }
    void LineTo(int x, int y) override { inner_.LineTo(x, y); }
    void FillRect(int x1, int y1, int x2, int y2, Color color) override {
        inner_.FillRect(x1, y1, x2, y2, color);
    }
    void FrameRect(int x1, int y1, int x2, int y2) override { inner_.FrameRect(x1, y1, x2, y2); }

private:
    PrintTarget& inner_;
    bool begun_ = false;
    bool aborted_ = false;
};

// The longest start of text (whole UTF-8 characters) that fits in maxWidth pixels in the
// canvas's current font.
std::string FitText(Canvas& canvas, const std::string& text, int maxWidth);
// Text at (x, y) cut short at the pixel `right`, on a white box so that no hatch line runs
// through it.
void TextIn(Canvas& canvas, int x, int y, const std::string& text, int right);

}  // namespace trimora

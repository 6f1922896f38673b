/*
 * Lays out printed output through a PrintTarget whose Page canvas is drawn on: diagram pages with
 * headers, captions and per-layout cut lists, a cover page and wrapped rich-text reports.
 * PrintDiagramDocument works out the page geometry and the slots, then counts every page in
 * advance so each header can say "page n of m". It then walks the chosen layouts, filling the
 * slots and following each page of diagrams with the cut lists of its layouts. PrintLayouts chains
 * the cover, the report and the diagrams, each of which calls BeginDoc; with a OneDocumentTarget,
 * the later calls only start a new page, so the parts come out as one document. Texts are clipped
 * to a right edge by TextIn and FitText, which cut only at UTF-8 character boundaries.
 */
#include "output/printing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "core/materials.h"
#include "core/number_format.h"
#include "core/sheet_yield.h"
#include "core/text_numbers.h"
#include "output/cut_list.h"
#include "output/cut_overlay.h"
#include "output/diagram.h"
#include "output/layout_drawer.h"
#include "output/sheet_material.h"

namespace trimora {

namespace {

// Font sizes are in points.
constexpr int kPartFontSize = 8;
constexpr int kOffcutFontSize = 6;
constexpr int kCaptionFontSize = 7;
constexpr int kHeaderFontSize = 12;
constexpr int kHeaderSmallFontSize = 8;
// Copies are clamped to 1..kMostCopies both when the pages are counted and when they are printed,
// so the two agree.
constexpr int kMostCopies = 999;
constexpr int kCutListFontSize = 9;
constexpr int kCutListTitleFontSize = 11;

// Without a lookup every text number gives an empty string; the Trimmed calls around the joined
// texts then drop the spaces next to it.
std::string T(const TextLookup& text, int number) {
    return text ? text(number) : std::string();
}

// Steps one byte, then skips continuation bytes (10xxxxxx): from the lead byte of a three-byte
// character at i it returns i + 3. It never returns more than s.size().
size_t Utf8Next(const std::string& s, size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// For example, "dir\\name.ext" and "dir/name.ext" both give "name.ext".
std::string FileNameOnly(const std::string& path) {
    // Both separators: a project may come from a Windows folder.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Only 2 and 4 are honoured; any other value, 0 and 3 included, gives one layout per page.
int SlotsPerPage(int layoutsPerPage) {
    return layoutsPerPage == 2 || layoutsPerPage == 4 ? layoutsPerPage : 1;
}

// Only spaces are trimmed, not tabs; an empty or all-space string gives an empty one.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// dot > 0 keeps a name that only starts with a dot whole, and "plan.v2.tri" loses only ".tri". An
// empty or all-space name falls back to "Trimora".
std::string DocumentTitle(const std::string& projectFileName) {
    std::string name = FileNameOnly(projectFileName);
    if (const size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    name = Trimmed(name);
    return name.empty() ? "Trimora" : name;
}

// Joins up to three parts: the company (left out when name and details are both blank), "page n of
// m", and the file name without its folder. The first part is preceded by a space and each later
// one by a middle dot, giving " Shop · Page 2 of 5 · plan.tri".
std::string PageHeading(const std::string& companyName, const std::string& companyDetails,
                        int pageNumber, int pageCount, const std::string& fileName,
                        const TextLookup& text) {
    std::vector<std::string> parts;
    // Trimming each half and then the join drops the separating space when either half is empty.
    if (std::string company = Trimmed(Trimmed(companyName) + " " + Trimmed(companyDetails));
        !company.empty())
        parts.push_back(std::move(company));
    parts.push_back(Trimmed(T(text, kTextPage) + " " + std::to_string(pageNumber) + " " +
                            T(text, kTextPageOf) + " " + std::to_string(pageCount)));
    if (std::string name = FileNameOnly(fileName); !name.empty()) parts.push_back(std::move(name));
    std::string heading;
    for (const std::string& part : parts) heading += (heading.empty() ? " " : " \u00B7 ") + part;
    return heading;
}

namespace {

// The heading and the printing date inside their frame, the heading above the date.
void DrawHeader(Canvas& canvas, const DiagramPageGeometry& g, const PrintSettings& settings,
                int pageNumber, int pageCount, const std::string& fileName,
                const std::string& dateText, const TextLookup& text) {
    // The frame starts 8 points below the top, and the heading and the date are stacked by their
    // measured heights.
    canvas.SetTextColor(kBlack);
    const int top = 8 * g.pt;
    // At least one pixel, even below 72 dpi, where g.pt is 0.
    const int inset = std::max(g.pt, 1);
    canvas.SetFont(Font{settings.DefFont, kHeaderFontSize, false});
    const std::string heading = PageHeading(settings.CompanyName, settings.CompanyDetails,
                                            pageNumber, pageCount, fileName, text);
    TextIn(canvas, inset, top + inset, heading, g.uw - inset);
    const int dateTop = top + inset + canvas.TextHeight(heading);
    canvas.SetFont(Font{settings.DefFont, kHeaderSmallFontSize, false});
    const std::string date = " " + T(text, kTextPrintedCaption) + " " + dateText;
    TextIn(canvas, inset, dateTop, date, g.uw - inset);
    // The frame reaches at least half the top margin, or lower when the texts need it.
    const int bottom = std::max(g.tm / 2, dateTop + canvas.TextHeight(date) + inset);
    // The program name stands 160 points left of the page's right edge and 20 above its bottom,
    // clipped only at the page width.
    TextIn(canvas, g.pw - 160 * g.pt, g.ph - 20 * g.pt, " Trimora ", g.pw);
    canvas.SetPen(Pen{});
    canvas.FrameRect(0, top, g.uw, bottom);
}

// The paper's look: smaller offcut sizes, only for offcuts over Visak, the initials near
// the part's bottom-right corner.
LayoutStyle PrintedStyle(const PrintSettings& settings, int dpi) {
    LayoutStyle style;
    style.fontFace = settings.DefFont;
    style.partFontSize = kPartFontSize;
    style.offcutFontSize = kOffcutFontSize;
    style.hatchSpacing = settings.LayoutSrafura;
    style.sizedOffcut = settings.Visak;
    style.kerf = settings.Testera;
    style.unit = settings.lengthUnit;
    style.offcutLengthShift = 5;
    style.offcutWidthInset = 5;
    style.initials = InitialsPlace::BottomRight;
    // Eight points in device pixels: at 600 dpi, 600 x 8 / 72 is about 66.7.
    style.initialsInset = dpi * 8.0 / 72.0;
    return style;
}

// One layout in its slot with its caption.
void DrawLayoutInSlot(Canvas& canvas, const Project& project, const Layout& layout,
                      const DiagramPageGeometry& g, int layoutsPerPage, const Slot& slot,
                      int slotRight, const PrintSettings& settings, bool cutNumbers,
                      const TextLookup& text) {
    const auto& sheets = project.input.SheetInstances;
    // A layout naming no sheet instance leaves its slot empty, caption included.
    if (layout.sheet < 1 || static_cast<size_t>(layout.sheet) > sheets.size()) return;
    const SheetInstance& sheet = sheets[static_cast<size_t>(layout.sheet) - 1];
    // The slot's top-left corner is the sheet's origin.
    const SheetMapping mapping = SheetMapping::OnPage(
        slot.x, slot.y, DiagramScale(g, layoutsPerPage, sheet.length, sheet.width));
    std::optional<CutMarks> cuts;
    // Cut marks are built only when they are asked for and the scale is drawable; they are drawn
    // as DrawLayout's overlay.
    if (cutNumbers && mapping.Drawable())
        cuts.emplace(CutsOfSheet(project, layout.sheet, settings.Testera),
                     PrintedCutNumbers(settings.DefFont, slotRight));
    DrawLayout(canvas, project, layout.sheet, mapping, PrintedStyle(settings, g.dpi),
               cuts ? &*cuts : nullptr);

    const LengthUnit unit = settings.lengthUnit;
    const AreaTenths sheetArea = static_cast<AreaTenths>(sheet.length) * sheet.width;
    // The report's yield of this sheet, so that paper and report agree.
    const float pi = SheetYield(project, layout.sheet, unit);
    const std::string& material = RunSheetMaterial(project, sheet.row);
    // A description that only repeats the material is said once.
    const std::string& description = RunSheetDescription(project, sheet.row);
    const bool sameAsMaterial = !material.empty() && SameMaterial(description, material);
    // The description comes first unless it only repeats the material, then length x width = area,
    // the yield after "PI%=" and the repeat count in brackets.
    const std::string caption =
        (sameAsMaterial ? std::string() : description + " ") + FormatLength(sheet.length, unit) +
        "x" + FormatLength(sheet.width, unit) + "=" +
        FormatArea(sheetArea, settings.areaStyle, true) + " PI%=" + FormatGeneral(pi, 4) + " (x" +
        std::to_string(layout.repeatCount) + ")";
    canvas.SetTextColor(kBlack);
    // The caption stands 14 points above the slot: at 300 dpi, 4200 / 72 = 58 pixels.
    const int captionTop = slot.y - g.dpi * 14 / 72;
    int x = slot.x;
    // The board the sheet is cut from leads the caption, in bold, so that the sawyer takes
    // the right one.
    if (!material.empty()) {
        const std::string lead = MaterialCaption(material, text) + " \u00B7 ";
        canvas.SetFont(Font{settings.DefFont, kCaptionFontSize, true});
        TextIn(canvas, x, captionTop, lead, slotRight);
        // x moves by the bold lead's width, so the plain caption continues right after it.
        x += canvas.TextWidth(lead);
    }
    canvas.SetFont(Font{settings.DefFont, kCaptionFontSize, false});
    TextIn(canvas, x, captionTop, caption, slotRight);
}

}  // namespace

// As the other overload, but the kerf is ResultKerf of the project, given the settings' kerf.
PrintSettings PrintSettingsFrom(const Settings& settings, const Project& project) {
    PrintSettings p = PrintSettingsFrom(settings);
    p.Testera = ResultKerf(project, settings.Testera);
    return p;
}

PrintSettings PrintSettingsFrom(const Settings& settings) {
    PrintSettings p;
    p.DefFont = settings.DefFont;
    p.LayoutSrafura = settings.LayoutSrafura;
    p.Visak = settings.Visak;
    p.Testera = settings.Testera;
    p.CompanyName = settings.CompanyName;
    p.CompanyDetails = settings.CompanyDetails;
    p.DateFormat = settings.DateFormat;
    p.lengthUnit = settings.JedMere;
    p.areaStyle = settings.AreaStyle;
    p.StatFontSize = settings.StatFontSize;
    return p;
}

// Returns 0-based, inclusive indices. For Pages with 5 layouts, from 0 to 7 gives {0, 4}, and from
// 4 to 2 gives first > last, which PrintDiagramDocument prints as no pages. An empty list gives a
// default LayoutSpan.
LayoutSpan LayoutsToPrint(const PrintRange& range, int32_t layoutCount, int32_t currentLayout) {
    if (layoutCount <= 0) return {};
    switch (range.kind) {
        case PrintRangeKind::All:
            return {0, layoutCount - 1};
        case PrintRangeKind::Selection: {
            const int32_t current = std::clamp(currentLayout, 0, layoutCount - 1);
            return {current, current};
        }
        case PrintRangeKind::Pages:
            break;
    }
    const int32_t first = std::max<int32_t>(range.fromPage, 1) - 1;
    const int32_t last = std::min<int32_t>(range.toPage, layoutCount) - 1;
    return {first, last};
}

// Pages are 1-based: the 0-based current layout plus one, clamped; with no layouts maxPage is 1
// and both pages are 1.
ProposedPages ProposePages(int32_t layoutCount, int32_t currentLayout) {
    ProposedPages p;
    p.maxPage = std::max<int32_t>(layoutCount, 1);
    p.fromPage = p.toPage = std::clamp<int32_t>(currentLayout + 1, 1, p.maxPage);
    return p;
}

// The usable area is 90% of the page, the top margin 10% of its height and the left margin 5% of
// its width. pt is pixels per point by integer division: 4 at 300 dpi and 0 below 72 dpi.
DiagramPageGeometry DiagramGeometry(int pageWidth, int pageHeight, int dpi) {
    DiagramPageGeometry g;
    g.pw = pageWidth;
    g.ph = pageHeight;
    g.uw = static_cast<int>(pageWidth * 0.9);
    g.uh = static_cast<int>(pageHeight * 0.9);
    g.tm = static_cast<int>(pageHeight * 0.1);
    g.lm = static_cast<int>(pageWidth * 0.05);
    g.pt = dpi / 72;
    g.dpi = dpi;
    return g;
}

std::vector<Slot> DiagramSlots(const DiagramPageGeometry& g, int layoutsPerPage) {
    // The lower row starts half the usable height plus 8 points below the top margin; four slots
    // split the width into halves, and two slots stack at full width.
    const int lower = g.tm + g.uh / 2 + 8 * g.pt;
    switch (SlotsPerPage(layoutsPerPage)) {
        case 2:
            return {{g.lm, g.tm}, {g.lm, lower}};
        case 4:
            return {{g.lm, g.tm}, {g.lm + g.uw / 2, g.tm}, {g.lm, lower}, {g.lm + g.uw / 2, lower}};
        default:
            return {{g.lm, g.tm}};
    }
}

// Pixels per Tenth, the smaller of the fits across and down. With uw 3000, uh 2250, tm 250, pt 4,
// one slot and a 28000 x 20700 sheet: across 0.107, down 1936 / 20700 = 0.0935, giving 0.0935. A
// non-positive size gives 0, which makes the mapping undrawable.
double DiagramScale(const DiagramPageGeometry& g, int layoutsPerPage, Tenths sheetLength,
                    Tenths sheetWidth) {
    if (sheetLength <= 0 || sheetWidth <= 0) return 0;
    const int perPage = SlotsPerPage(layoutsPerPage);
    const double down = static_cast<double>(g.uh - g.tm - 16 * g.pt);
    const double across = perPage == 4 ? g.uw / (2.0 * sheetLength) : g.uw / double(sheetLength);
    const double downScale = perPage == 1 ? down / sheetWidth : down / (2.0 * sheetWidth);
    return std::max(0.0, std::min(across, downScale));
}

namespace {

// Where the rows of a cut list page go: the first row below the title and the headings, a
// line height each, down to the bottom.
struct CutListRowsArea {
    int firstRow = 0, lineHeight = 0, bottom = 0;
};
// At 300 dpi a row is 3900 / 72 = 54 pixels, and the first row lies tm + 79 (the title's 19
// points) + 54 (the heading line) down.
CutListRowsArea CutListArea(const DiagramPageGeometry& g) {
    CutListRowsArea area;
    area.lineHeight = g.dpi * (kCutListFontSize + 4) / 72;
    area.bottom = g.ph - 26 * g.pt;
    area.firstRow = g.tm + g.dpi * (kCutListTitleFontSize + 8) / 72 + area.lineHeight;
    return area;
}

// The pages the cut list of a layout fills: one, and one more whenever the rows reach the
// bottom, as PrintCutList breaks them.
int CutListPages(const Project& project, const Layout& layout, const DiagramPageGeometry& g,
                 const PrintSettings& settings, const TextLookup& text) {
    // The rows are counted with PrintCutList's break rule, so pageCount matches the pages printed;
    // a sheet without cuts takes one page.
    const SheetCuts sheet = CutsOfSheet(project, layout.sheet, settings.Testera);
    if (!sheet.cuts) return 1;
    const size_t rows =
        CutListRows(project, sheet, settings.lengthUnit, settings.Testera, text).size();
    const CutListRowsArea area = CutListArea(g);
    int pages = 1;
    int y = area.firstRow;
    for (size_t r = 0; r < rows; ++r) {
        // y > firstRow keeps at least one row on every page, even when a single row does not fit
        // above the bottom.
        if (y + area.lineHeight > area.bottom && y > area.firstRow) {
            ++pages;
            y = area.firstRow;
        }
        y += area.lineHeight;
    }
    return pages;
}

// The cut list of one layout, beginning on the current page (which the caller has started)
// and carried on to new pages when it is long; each page gets the header.
void PrintCutList(PrintTarget& target, const Project& project, const LayoutList& layouts,
                  int32_t index, const DiagramPageGeometry& g, const PrintSettings& settings,
                  int& page, int pageCount, const std::string& fileName,
                  const std::string& dateText, const TextLookup& text) {
    Canvas& canvas = target.Page();
    const Layout& layout = layouts.layouts[static_cast<size_t>(index)];
    const SheetCuts sheet = CutsOfSheet(project, layout.sheet, settings.Testera);
    const std::vector<CutListRow> rows =
        CutListRows(project, sheet, settings.lengthUnit, settings.Testera, text);
    const std::vector<std::string> headings = CutListHeadings(text);
    const int right = g.lm + g.uw;
    const CutListRowsArea area = CutListArea(g);
    const int bottom = area.bottom;
    const int lineHeight = area.lineHeight;
    const int gap = g.dpi / 5;

    // Column widths from the headings and every row, in the list's font.
    canvas.SetFont(Font{settings.DefFont, kCutListFontSize, false});
    // The widest cell of each of the six columns, headings included.
    std::vector<int> width(6, 0);
    auto measure = [&](const std::array<const std::string*, 6>& cells) {
        for (size_t c = 0; c < 6; ++c) width[c] = std::max(width[c], canvas.TextWidth(*cells[c]));
    };
    measure({&headings[0], &headings[1], &headings[2], &headings[3], &headings[4], &headings[5]});
    for (const CutListRow& r : rows)
        measure({&r.number, &r.stage, &r.direction, &r.position, &r.length, &r.pieces});
    std::vector<int> left(6, g.lm);
    // Each column starts after the widest cell of the one before it plus a gap of a fifth of an
    // inch.
    for (size_t c = 1; c < 6; ++c) left[c] = left[c - 1] + width[c - 1] + gap;
    auto line = [&](int y, const std::array<const std::string*, 6>& cells) {
        for (size_t c = 0; c < 6; ++c) {
            // Numbers stand right-aligned in their column, words left-aligned.
            const bool number = c != 2 && c != 5;
            const int x = number ? left[c] + width[c] - canvas.TextWidth(*cells[c]) : left[c];
            TextIn(canvas, x, y, *cells[c], right);
        }
    };
    // Draws the header, the title (with " ..." on continuation pages), the bold headings and a
    // rule under them, then restores the plain font and returns the y of the first row. The rule
    // reaches the last column's start plus the larger of its width and an inch, held to right.
    auto begin = [&](bool first) {
        DrawHeader(canvas, g, settings, page, pageCount, fileName, dateText, text);
        canvas.SetFont(Font{settings.DefFont, kCutListTitleFontSize, true});
        std::string title = CutListTitle(project, layouts, index, settings.lengthUnit, text);
        if (!first) title += " ...";
        int y = g.tm;
        TextIn(canvas, g.lm, y, title, right);
        y += g.dpi * (kCutListTitleFontSize + 8) / 72;
        canvas.SetFont(Font{settings.DefFont, kCutListFontSize, true});
        line(y,
             {&headings[0], &headings[1], &headings[2], &headings[3], &headings[4], &headings[5]});
        y += lineHeight;
        canvas.SetPen(Pen{});
        canvas.MoveTo(g.lm, y - lineHeight / 5);
        canvas.LineTo(std::min(right, left[5] + std::max(width[5], g.dpi)), y - lineHeight / 5);
        canvas.SetFont(Font{settings.DefFont, kCutListFontSize, false});
        return y;
    };
    int y = begin(true);
    // Without cuts only a dash stands under the headings.
    if (!sheet.cuts) {
        TextIn(canvas, g.lm, y, "-", right);
        return;
    }
    for (const CutListRow& r : rows) {
        // Same break rule as CutListPages; page is the caller's counter, advanced here by
        // reference.
        if (y + lineHeight > bottom && y > area.firstRow) {
            target.NewPage();
            ++page;
            y = begin(false);
        }
        line(y, {&r.number, &r.stage, &r.direction, &r.position, &r.length, &r.pieces});
        y += lineHeight;
    }
    // After half a line, the total sawn length is written only if it fits above the bottom,
    // clamped to the largest Tenths before formatting.
    y += lineHeight / 2;
    if (y + lineHeight <= bottom)
        TextIn(
            canvas, g.lm, y,
            T(text, kTextCuttingLength) + ": " +
                FormatLength(static_cast<Tenths>(std::min<int64_t>(
                                 TotalSawnLength(*sheet.cuts), std::numeric_limits<Tenths>::max())),
                             settings.lengthUnit) +
                " " + LengthUnitSuffix(settings.lengthUnit, false),
            right);
}

}  // namespace

int PrintDiagramDocument(PrintTarget& target, const Project& project, const LayoutList& layouts,
                         const DiagramJob& job, const PrintSettings& settings,
                         const TextLookup& text) {
    Canvas& canvas = target.Page();
    const int perPage = SlotsPerPage(job.layoutsPerPage);
    // Two stacked diagrams print portrait, and one or four print landscape; the orientation is set
    // before BeginDoc.
    target.SetOrientation(perPage == 2 ? Orientation::Portrait : Orientation::Landscape);
    // A failure returns the text number kTextPrinterNotOpened, and success returns 0.
    if (!target.BeginDoc("Trimora")) return kTextPrinterNotOpened;
    const DiagramPageGeometry g =
        DiagramGeometry(target.PageWidth(), target.PageHeight(), target.DpiY());
    const std::vector<Slot> slots = DiagramSlots(g, perPage);
    const std::string dateText = PrintedDateTime(settings.DateFormat, job.when);

    // The span is held to the existing layouts; an empty or inverted span prints no pages, but the
    // document is still begun and ended.
    const int32_t first = std::max<int32_t>(job.span.first, 0);
    const int32_t last = std::min<int32_t>(job.span.last, layouts.LayoutCount() - 1);
    // Every page says how many the document has.
    int pageCount = 0;
    if (first <= last) {
        // Diagram pages per copy are the layout count divided by perPage and rounded up: 5 layouts
        // at 4 per page give 4 / 4 + 1 = 2. Each layout's cut list pages are added to these.
        int perCopy = (last - first) / perPage + 1;
        if (job.cutList)
            for (int32_t i = first; i <= last; ++i)
                perCopy += CutListPages(project, layouts.layouts[static_cast<size_t>(i)], g,
                                        settings, text);
        pageCount = perCopy * std::clamp(job.copies, 1, kMostCopies);
    }
    int page = 1;
    bool pageHasHeader = false;
    for (int copy = 0; copy < std::clamp(job.copies, 1, kMostCopies) && first <= last; ++copy) {
        // Each later copy starts on a new page, and page keeps counting, so a copy's pages
        // continue the numbering.
        if (copy > 0) {
            target.NewPage();
            ++page;
            pageHasHeader = false;
        }
        size_t slot = 0;
        std::vector<int32_t> onPage;
        // After a page of diagrams, the cut lists of its layouts, each on a page of its own.
        auto cutLists = [&] {
            if (job.cutList)
                for (const int32_t index : onPage) {
                    target.NewPage();
                    ++page;
                    PrintCutList(target, project, layouts, index, g, settings, page, pageCount,
                                 job.projectFileName, dateText, text);
                }
            onPage.clear();
        };
        for (int32_t i = first; i <= last; ++i) {
            // The header stands at fixed places, so one per page is what every diagram of
            // the page would draw.
            if (!pageHasHeader) {
                DrawHeader(canvas, g, settings, page, pageCount, job.projectFileName, dateText,
                           text);
                pageHasHeader = true;
            }
            const Slot& s = slots[slot];
            // With four slots a diagram is clipped at half the usable width, and otherwise at the
            // full width.
            const int slotRight = perPage == 4 ? s.x + g.uw / 2 : s.x + g.uw;
            DrawLayoutInSlot(canvas, project, layouts.layouts[static_cast<size_t>(i)], g, perPage,
                             s, slotRight, settings, job.cutList, text);
            onPage.push_back(i);
            ++slot;
            // Only when more layouts follow, so a copy ends without an empty page; the page's cut
            // lists come first so that they follow it directly.
            if (i < last && slot == slots.size()) {
                cutLists();
                target.NewPage();
                ++page;
                pageHasHeader = false;
                slot = 0;
            }
        }
        // The cut lists of the last, possibly part-filled page.
        cutLists();
    }
    target.EndDoc();
    return 0;
}

int PrintCoverPage(PrintTarget& target, const ProjectDetails& details,
                   const PrintSettings& settings, const DateTime& when, const TextLookup& text) {
    Canvas& canvas = target.Page();
    target.SetOrientation(Orientation::Portrait);
    if (!target.BeginDoc("Trimora")) return kTextPrinterNotOpened;
    const int pw = target.PageWidth();
    const int ph = target.PageHeight();
    const int dpi = target.DpiY();
    // Labels start a seventh of the width in and values two sevenths in, both clipped.
    const int x0 = pw / 7;
    const int column2 = x0 + pw / 7;
    const int labelRight = column2 - dpi / 20;  // a little room before the value
    const int valueRight = pw - x0;
    // Points to pixels: 12 points at 300 dpi give 50.
    auto lineHeight = [&](int points) { return static_cast<int>(points * dpi / 72.0); };
    auto step = [](int y, double by) { return static_cast<int>(y + by); };
    auto row = [&](int y, const std::string& label, const std::string& value) {
        TextIn(canvas, x0, y, label, labelRight);
        TextIn(canvas, column2, y, value, valueRight);
    };
    canvas.SetTextColor(kBlack);

    // The title stands at a quarter of the height and the author, company and date block at three
    // quarters.
    int y = ph / 4;
    canvas.SetFont(Font{settings.DefFont, 18, true});
    TextIn(canvas, x0, y, details.coverTitle, valueRight);

    canvas.SetFont(Font{settings.DefFont, 12, false});
    y = step(y, 3.0 * lineHeight(18));
    const int L = lineHeight(12);
    row(y, T(text, kTextClientCaption) + ":", details.clientName + " " + details.clientSurname);
    y = step(y, 2.0 * L);
    row(y, T(text, kTextAddressCaption) + ":", details.address1);
    y = step(y, 1.3 * L);
    TextIn(canvas, column2, y, details.address2, valueRight);
    y = step(y, 1.3 * L);
    TextIn(canvas, column2, y, details.address3, valueRight);
    y = step(y, 2.0 * L);
    row(y, T(text, kTextPhoneCaption) + ":", details.clientPhone);
    y = step(y, 2.0 * L);
    row(y, T(text, kTextNoteCaption) + ":", details.clientNote);

    y = ph * 3 / 4;
    row(y, T(text, kTextAuthorCaption) + ":", details.author);
    y = step(y, 2.0 * L);
    row(y, T(text, kTextCompanyCaption) + ":", settings.CompanyName);
    y = step(y, 2.0 * L);
    row(y, T(text, kTextDateCaption), PrintedDateTime(settings.DateFormat, when));
    target.EndDoc();
    return 0;
}

RichDocumentStyle ReportStyle(const PrintSettings& settings) {
    // The report's font size is held to 4..72 points.
    return {"Courier New", static_cast<double>(std::clamp(settings.StatFontSize, 4, 72))};
}

RichDocumentStyle ListStyle() {
    // 13 screen pixels at 96 per inch, in points: 9.75.
    return {"Courier New", 13 * 72.0 / 96.0};
}

int PrintRichDocument(PrintTarget& target, const RichText& lines, const std::string& title,
                      const RichDocumentStyle& style) {
    Canvas& canvas = target.Page();
    target.SetOrientation(Orientation::Portrait);
    if (!target.BeginDoc(title)) return kTextPrinterNotOpened;
    const int dpi = target.DpiY();
    const int margin = dpi / 2;
    const int left = margin;
    // right stays at least one pixel past left, so the width passed to FitText is positive.
    const int right = std::max(target.PageWidth() - margin, left + 1);
    const int bottom = target.PageHeight() - margin;
    int y = margin;
    bool pageHasText = false;
    canvas.SetTextColor(kBlack);
    for (const RichLine& line : lines) {
        // Size steps are pixels of the screen font (96 per inch).
        const int points =
            std::max(1, static_cast<int>(std::lround(style.basePoints + line.sizeStep * 0.75)));
        canvas.SetFont(Font{style.face, points, line.bold});
        std::string rest = line.text;
        do {
            std::string piece = FitText(canvas, rest, right - left);
            // When not even one character fits, one whole UTF-8 character is taken anyway, so the
            // loop always advances.
            if (piece.empty() && !rest.empty()) piece = rest.substr(0, Utf8Next(rest, 0));
            // An empty line still moves down by the height of a space.
            const int height = std::max(canvas.TextHeight(piece.empty() ? " " : piece), 1);
            // A new page starts before a piece that would cross the bottom margin, except for the
            // document's very first piece.
            if (pageHasText && y + height > bottom) {
                target.NewPage();
                y = margin;
            }
            if (!piece.empty()) canvas.TextOut(left, y, piece);
            pageHasText = true;
            y += height;
            rest.erase(0, piece.size());
        } while (!rest.empty());
    }
    target.EndDoc();
    return 0;
}

int PrintLayouts(PrintTarget& target, const Project& project, const LayoutList& layouts,
                 const RichText& report, const PrintLayoutsJob& job, const PrintSettings& settings,
                 const TextLookup& text) {
    // The cover and the report use the diagrams' time; the first failure returns its text number,
    // and nothing after it is printed.
    if (job.cover) {
        if (const int failed =
                PrintCoverPage(target, project.details, settings, job.diagrams.when, text))
            return failed;
    }
    if (job.report) {
        if (const int failed = PrintRichDocument(target, report, T(text, kTextPrintoutTitle),
                                                 ReportStyle(settings)))
            return failed;
    }
    return PrintDiagramDocument(target, project, layouts, job.diagrams, settings, text);
}

// Only the first call begins the inner document; later calls add a page to it. After Abort every
// call fails.
bool OneDocumentTarget::BeginDoc(const std::string& title) {
    if (aborted_) return false;
    if (begun_) {
        inner_.NewPage();
        return true;
    }
    begun_ = inner_.BeginDoc(title);
    return begun_;
}

void OneDocumentTarget::Abort() {
    // The inner target is aborted at most once, and only if it was begun.
    if (begun_ && !aborted_) inner_.Abort();
    aborted_ = true;
}

// Ends the inner document only when it was begun and not aborted, and says whether it did.
bool OneDocumentTarget::Finish() {
    if (!begun_ || aborted_) return false;
    inner_.EndDoc();
    return true;
}

// Paints white behind exactly the fitted text, covering what lies under it, then draws the text;
// nothing is drawn when nothing fits.
void TextIn(Canvas& canvas, int x, int y, const std::string& text, int right) {
    const std::string fitted = FitText(canvas, text, right - x);
    if (fitted.empty()) return;
    canvas.FillRect(x, y, x + canvas.TextWidth(fitted), y + canvas.TextHeight(fitted), kWhite);
    canvas.TextOut(x, y, fitted);
}

// A width of 0 or less gives an empty string. Otherwise a binary search runs over character ends,
// where lo characters fit and hi do not. For "abcdef" where "abc" fits and "abcd" does not: lo 0,
// hi 6; mid 3 fits, so lo is 3; mid 4 does not, so hi is 4, and the result is "abc".
std::string FitText(Canvas& canvas, const std::string& text, int maxWidth) {
    if (maxWidth <= 0) return {};
    if (canvas.TextWidth(text) <= maxWidth) return text;
    // Character boundaries; the widths grow with the length, so search the longest fit.
    std::vector<size_t> ends;
    for (size_t i = 0; i < text.size();) {
        i = Utf8Next(text, i);
        ends.push_back(i);
    }
    size_t lo = 0, hi = ends.size();  // the first lo characters fit; hi do not
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        if (canvas.TextWidth(text.substr(0, ends[mid - 1])) <= maxWidth)
            lo = mid;
        else
            hi = mid;
    }
    return lo == 0 ? std::string() : text.substr(0, ends[lo - 1]);
}

}  // namespace trimora

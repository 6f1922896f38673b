/*
 * Draws a layout's saw cuts over its diagram and finds the cut nearest the mouse. Segments maps
 * each cut into pixels with the same SheetMapping the drawer uses, and each segment keeps a
 * pointer to its SawCut, valid only while that SheetCuts lives. CutMarks::Draw paints all lines
 * first and then the numbers. Each number's box is placed by PlaceCutTag, which gets the list of
 * texts already placed. CutUnderMouse rebuilds the sheet's cuts and the mapping for the given
 * surface, then measures pixel distances to each segment.
 */
#include "output/cut_overlay.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "output/diagram.h"
#include "output/printing.h"

namespace trimora {

namespace {

// A cut counts as under the mouse only within this many pixels.
constexpr int kNearPixels = 4;
constexpr int kScreenNumberSize = 8;
constexpr int kPrintedNumberSize = 9;

struct Segment {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const SawCut* cut = nullptr;
};

// The cuts in pixels, mapped as the drawer maps the pieces.
std::vector<Segment> Segments(const SheetCuts& sheet, const SheetMapping& map) {
    std::vector<Segment> out;
    // Gives no segments when the mapping cannot draw or no saw can cut the layout.
    if (!map.Drawable() || !sheet.cuts) return out;
    auto X = [&](Tenths c) { return SheetMapping::Pixel(map.X(c)); };
    auto Y = [&](Tenths c) { return SheetMapping::Pixel(map.Y(c)); };
    for (const SawCut& c : *sheet.cuts) {
        // A cut across the length is a vertical line at its position, running from `from` to `to`;
        // a cut along it is a horizontal line.
        if (c.direction == CutDirection::kAcrossLength)
            out.push_back({X(c.position), Y(c.from), X(c.position), Y(c.to), &c});
        else
            out.push_back({X(c.from), Y(c.position), X(c.to), Y(c.position), &c});
    }
    return out;
}

}  // namespace

int CutLineWidth(int32_t stage) {
    // Stage 0 or below also gets the strongest line, 3 pixels.
    return stage <= 1 ? 3 : stage == 2 ? 2 : 1;
}

CutMarkStyle ScreenCutMarks(const std::string& fontFace) {
    CutMarkStyle style;
    style.lines = true;
    style.font = Font{fontFace, kScreenNumberSize, true};
    // The numbers are drawn in the cut line colour.
    style.color = kCutLineColor;
    // Over the edge: the cuts through the whole sheet show to their ends.
    style.overEdge = true;
    return style;
}

// Draws no lines. The numbers stay in the default black, framed and clipped at clipRight.
CutMarkStyle PrintedCutNumbers(const std::string& fontFace, int clipRight) {
    CutMarkStyle style;
    style.font = Font{fontFace, kPrintedNumberSize, true};
    style.framed = true;
    style.clipRight = clipRight;
    return style;
}

void CutMarks::Draw(Canvas& canvas, const SheetMapping& mapping, std::vector<PixelRect>& texts) {
    const std::vector<Segment> segments = Segments(cuts_, mapping);
    if (segments.empty()) return;
    if (style_.lines)
        for (const Segment& g : segments) {
            canvas.SetPen(Pen{kCutLineColor, CutLineWidth(g.cut->stage), PenStyle::Solid});
            canvas.MoveTo(g.x1, g.y1);
            canvas.LineTo(g.x2, g.y2);
        }
    // The numbers last, so that no line runs through one.
    canvas.SetFont(style_.font);
    canvas.SetTextColor(style_.color);
    const int frame = style_.framed ? 1 : 0;
    for (const Segment& g : segments) {
        const std::string number = std::to_string(g.cut->number);
        const int w = canvas.TextWidth(number), h = canvas.TextHeight(number);
        // The box is one pixel wider than the number on each side, and `frame` pixels taller above
        // and below. The number is drawn one pixel in from the left and `frame` pixels down.
        const PixelRect tag = PlaceCutTag(g.x1, g.y1, g.x2, g.y2, w + 2, h + 2 * frame, texts);
        const int x = tag.left + 1, y = tag.top + frame;
        if (!style_.framed) {
            canvas.FillRect(tag.left, tag.top, tag.right, tag.bottom, kWhite);
            canvas.TextOut(x, y, number);
            continue;
        }
        TextIn(canvas, x, y, number, style_.clipRight);
        canvas.SetPen(Pen{});
        canvas.FrameRect(tag.left, tag.top, tag.right, tag.bottom);
    }
    // Resets the text colour and pen so later drawing on the canvas starts from defaults.
    canvas.SetTextColor(kBlack);
    canvas.SetPen(Pen{});
}

std::optional<std::string> CutUnderMouse(const Project& project, const LayoutList& layouts,
                                         int32_t layoutIndex, int surfaceWidth, int surfaceHeight,
                                         Tenths kerf, LengthUnit unit, const TextLookup& text,
                                         int x, int y) {
    if (layoutIndex < 0 || layoutIndex >= layouts.LayoutCount()) return std::nullopt;
    const SheetCuts sheet =
        CutsOfSheet(project, layouts.layouts[static_cast<size_t>(layoutIndex)].sheet, kerf);
    const SheetMapping mapping =
        SheetMapping::OnSurface(ViewScale(sheet.length, sheet.width, surfaceWidth, surfaceHeight),
                                surfaceWidth, surfaceHeight);
    const Segment* nearest = nullptr;
    // Starting above kNearPixels means only cuts within 4 pixels are found. On a tie, the earlier
    // cut is kept.
    int best = kNearPixels + 1;
    const std::vector<Segment> segments = Segments(sheet, mapping);
    for (const Segment& g : segments) {
        // Distance to an axis-parallel segment: across it, and beyond its ends along it.
        const int along =
            g.x1 == g.x2 ? std::max({g.y1 - y, y - g.y2, 0}) : std::max({g.x1 - x, x - g.x2, 0});
        const int across = g.x1 == g.x2 ? std::abs(x - g.x1) : std::abs(y - g.y1);
        const int distance = std::max(along, across);
        if (distance < best) {
            best = distance;
            nearest = &g;
        }
    }
    if (nearest == nullptr) return std::nullopt;
    const std::vector<std::string> headings = CutListHeadings(text);
    const SawCut& c = *nearest->cut;
    // Uses the number, stage and length headings (0, 1 and 4) of the cut list.
    return headings[0] + " " + std::to_string(c.number) + "  " + headings[1] + " " +
           std::to_string(c.stage) + "  " + headings[4] + " " + FormatLength(c.sawn, unit) + " " +
           LengthUnitSuffix(unit, true);
}

}  // namespace trimora

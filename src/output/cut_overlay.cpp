#include "output/cut_overlay.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "output/diagram.h"

namespace trimora {

namespace {

constexpr int kNearPixels = 4;

struct Segment {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const SawCut* cut = nullptr;
};

// The cuts of the layout in surface pixels, mapped as PaintLayout maps the records.
std::vector<Segment> Segments(const SheetCuts& sheet, int surfaceWidth, int surfaceHeight) {
    std::vector<Segment> out;
    const float s = ViewScale(sheet.length, sheet.width, surfaceWidth, surfaceHeight);
    if (s <= 0 || !sheet.cuts) return out;
    auto P = [s](Tenths c) { return static_cast<int>(static_cast<float>(c) / s); };
    for (const SawCut& c : *sheet.cuts) {
        if (c.direction == CutDirection::kAcrossLength)
            out.push_back({P(c.position), P(c.from), P(c.position), P(c.to), &c});
        else
            out.push_back({P(c.from), P(c.position), P(c.to), P(c.position), &c});
    }
    return out;
}

SheetCuts LayoutSheetCuts(const Project& project, const LayoutList& layouts, int32_t index,
                          Tenths kerf) {
    if (index < 0 || index >= layouts.LayoutCount()) return {};
    return CutsOfSheet(project, layouts.layouts[static_cast<size_t>(index)].sheet, kerf);
}

}  // namespace

int CutLineWidth(int32_t stage) {
    return stage <= 1 ? 3 : stage == 2 ? 2 : 1;
}

void DrawCutOverlay(Canvas& canvas, const Project& project, const LayoutList& layouts,
                    int32_t layoutIndex, int surfaceWidth, int surfaceHeight, Tenths kerf,
                    const std::string& fontFace, std::vector<PixelRect> texts) {
    const SheetCuts sheet = LayoutSheetCuts(project, layouts, layoutIndex, kerf);
    const std::vector<Segment> segments = Segments(sheet, surfaceWidth, surfaceHeight);
    for (const Segment& g : segments) {
        canvas.SetPen(Pen{kCutLineColor, CutLineWidth(g.cut->stage), PenStyle::Solid});
        canvas.MoveTo(g.x1, g.y1);
        canvas.LineTo(g.x2, g.y2);
    }
    // The numbers last, so that no later line runs through one.
    canvas.SetFont(Font{fontFace, 8, true});
    canvas.SetTextColor(kCutLineColor);
    for (const Segment& g : segments) {
        const std::string number = std::to_string(g.cut->number);
        const int w = canvas.TextWidth(number), h = canvas.TextHeight(number);
        const PixelRect tag = PlaceCutTag(g.x1, g.y1, g.x2, g.y2, w + 2, h, texts);
        canvas.FillRect(tag.left, tag.top, tag.right, tag.bottom, kWhite);
        canvas.TextOut(tag.left + 1, tag.top, number);
    }
    canvas.SetTextColor(kBlack);
    canvas.SetPen(Pen{});
}

std::optional<std::string> CutUnderMouse(const Project& project, const LayoutList& layouts,
                                         int32_t layoutIndex, int surfaceWidth, int surfaceHeight,
                                         Tenths kerf, LengthUnit unit, const TextLookup& text,
                                         int x, int y) {
    const SheetCuts sheet = LayoutSheetCuts(project, layouts, layoutIndex, kerf);
    const Segment* nearest = nullptr;
    int best = kNearPixels + 1;
    const std::vector<Segment> segments = Segments(sheet, surfaceWidth, surfaceHeight);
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
    return headings[0] + " " + std::to_string(c.number) + "  " + headings[1] + " " +
           std::to_string(c.stage) + "  " + headings[4] + " " + FormatLength(c.sawn, unit) + " " +
           LengthUnitSuffix(unit, true);
}

}  // namespace trimora

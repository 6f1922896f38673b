/*
 * Maps sheet coordinates in Tenths to canvas pixels and draws one sheet's layout through that
 * mapping. DrawLayout checks the sheet number and the scale, then draws in order: the trim strips,
 * the parts, the hatched offcuts, the overlay and the board's edge, with the overlay placed before
 * or after the edge as OverEdge says. The boxes of all part and offcut texts go into one vector,
 * which the overlay receives and DrawLayout returns. Piece corners go through Rect and stay on a
 * surface, while text and label positions go through Pixel, which only bounds them.
 */
#include "output/layout_drawer.h"

#include <algorithm>
#include <utility>

#include "output/diagram.h"

namespace trimora {

// The origin stays at zero, so X(c) is c / scale: at 2.5 Tenths per pixel, c = 1000 lands on pixel
// 400.
SheetMapping SheetMapping::OnSurface(float tenthsPerPixel, int surfaceWidth, int surfaceHeight) {
    SheetMapping m;
    m.surface_ = true;
    m.scale_ = tenthsPerPixel;
    m.width_ = surfaceWidth;
    m.height_ = surfaceHeight;
    return m;
}

// surface_ stays false and the surface size zero, so Corner never clamps page rectangles: with
// origin 100 and 0.5 pixels per Tenth, c = 1000 lies at 600.
SheetMapping SheetMapping::OnPage(int originX, int originY, double pixelsPerTenth) {
    SheetMapping m;
    m.originX_ = originX;
    m.originY_ = originY;
    m.scale_ = pixelsPerTenth;
    return m;
}

// A surface divides by the scale and a page multiplies by it; DrawLayout returns before any
// mapping when Drawable is false, so the division never runs with a zero scale there.
double SheetMapping::X(double c) const {
    return surface_ ? originX_ + c / scale_ : originX_ + c * scale_;
}

double SheetMapping::Y(double c) const {
    return surface_ ? originY_ + c / scale_ : originY_ + c * scale_;
}

// NaN fails the self-comparison and gives 0, and infinities or huge values are clamped to plus or
// minus 1e9 so the cast stays within int; the cast truncates towards zero, so 12.9 gives 12 and
// -0.5 gives 0.
int SheetMapping::Pixel(double position) {
    if (!(position == position)) return 0;
    return static_cast<int>(std::clamp(position, -1e9, 1e9));
}

// On a surface a position is kept in [0, extent]: with extent 800, -3 gives 0, 812.4 gives 800 and
// 411.7 gives 411.
int SheetMapping::Corner(double position, int extent) const {
    if (!surface_) return Pixel(position);
    // Records inside the sheet always map into the surface; damaged ones are kept on it so
    // that the hatching stays bounded.
    if (!(position > 0)) return 0;  // also NaN
    if (position >= extent) return extent;
    return static_cast<int>(position);
}

// Each corner is mapped on its own, so the corners keep the order they were given in.
PixelRect SheetMapping::Rect(double x1, double y1, double x2, double y2) const {
    return {Corner(X(x1), width_), Corner(Y(y1), height_), Corner(X(x2), width_),
            Corner(Y(y2), height_)};
}

// The far edges move out by one pixel and are then held to the surface: on an 800 x 600 surface a
// board that maps to 800 x 600 stays at 800 and 600 rather than 801 and 601, while on a page no
// limit applies.
PixelRect SheetMapping::Edge(Tenths length, Tenths width) const {
    PixelRect edge = Rect(0, 0, length, width);
    edge.right += 1;
    edge.bottom += 1;
    if (surface_) {
        edge.right = std::min(edge.right, width_);
        edge.bottom = std::min(edge.bottom, height_);
    }
    return edge;
}

namespace {

// The pen is reset to the default for every frame, so a frame does not depend on what was drawn
// before it.
void FramePiece(Canvas& canvas, const PixelRect& r) {
    canvas.SetPen(Pen{});
    canvas.FrameRect(r.left, r.top, r.right, r.bottom);
}

// Returns a function from text size to top-left position. For BottomRight with r.right 500,
// r.bottom 300, inset 8 and a 40 x 12 text, x = min(484, 459) = 459 and y = min(292, 287) = 287,
// so the text stays inside the frame. Centre ignores the size.
LabelPlacer InitialsPlacer(const SheetMapping& map, const LayoutStyle& style, const PlacedPart& p,
                           const PixelRect& r) {
    if (style.initials == InitialsPlace::BottomRight) {
        const double inset = style.initialsInset;
        return [inset, r](int w, int h) {
            return std::pair{std::min(SheetMapping::Pixel(r.right - 2 * inset), r.right - 1 - w),
                             std::min(SheetMapping::Pixel(r.bottom - inset), r.bottom - 1 - h)};
        };
    }
    const int x = SheetMapping::Pixel(map.X((static_cast<double>(p.x1) + p.x2) / 2));
    const int y = SheetMapping::Pixel(map.Y((static_cast<double>(p.y1) + p.y2) / 2));
    return [x, y](int, int) { return std::pair{x, y}; };
}

void DrawParts(Canvas& canvas, const Project& project, int32_t sheet, const SheetMapping& map,
               const LayoutStyle& style, std::vector<PixelRect>& texts) {
    const Font font{style.fontFace, style.partFontSize, false};
    // Only records numbered for this sheet are drawn, and each part's frame is drawn after its
    // labels.
    for (const PlacedPart& p : project.result.PlacedParts) {
        if (p.sheet != sheet) continue;
        // The font is set anew for each part, so the labels of every part start from the same
        // font.
        canvas.SetFont(font);
        const PixelRect r = map.Rect(p.x1, p.y1, p.x2, p.y2);
        DrawPartLabels(canvas, font, r, PartLabels(project.parts, p, style.unit),
                       InitialsPlacer(map, style, p, r), &texts);
        FramePiece(canvas, r);
    }
}

void DrawOffcuts(Canvas& canvas, const Project& project, const SheetInstance& board, int32_t sheet,
                 const SheetMapping& map, const LayoutStyle& style, std::vector<PixelRect>& texts) {
    const Font font{style.fontFace, style.offcutFontSize, false};
    for (const Offcut& o : project.result.Offcuts) {
        if (o.sheet != sheet) continue;
        canvas.SetFont(font);
        const PixelRect r = map.Rect(o.x1, o.y1, o.x2, o.y2);
        // The hatching goes first and the frame over it.
        HatchRect(canvas, r.left, r.top, r.right, r.bottom, style.hatchSpacing);
        FramePiece(canvas, r);
        // The sides are taken in 64 bits so the subtraction cannot overflow. Only an offcut whose
        // smaller side exceeds sizedOffcut gets sizes, so with 100 a 100 x 500 offcut gets none.
        const int64_t smaller =
            std::min(static_cast<int64_t>(o.x2) - o.x1, static_cast<int64_t>(o.y2) - o.y1);
        if (smaller <= style.sizedOffcut) continue;
        const ShownSize shown = ShownOffcutSize(o, board.length, board.width, style.kerf);
        // The length stands offcutLengthShift pixels left of the horizontal middle and 4 pixels
        // below the top edge; the width stands offcutWidthInset pixels right of the left edge,
        // half-way down.
        const std::pair lengthAt{SheetMapping::Pixel(map.X((static_cast<double>(o.x1) + o.x2) / 2) -
                                                     style.offcutLengthShift),
                                 SheetMapping::Pixel(map.Y(o.y1) + 4)};
        const std::pair widthAt{SheetMapping::Pixel(map.X(o.x1) + style.offcutWidthInset),
                                SheetMapping::Pixel(map.Y((static_cast<double>(o.y1) + o.y2) / 2))};
        // taken starts empty for each offcut and is passed to both of its labels, and its boxes
        // are then appended to texts.
        std::vector<PixelRect> taken;
        DrawFittedLabel(
            canvas, font, FormatLength(shown.length, style.unit), r,
            [&](int, int) { return lengthAt; }, taken);
        DrawFittedLabel(
            canvas, font, FormatLength(shown.width, style.unit), r,
            [&](int, int) { return widthAt; }, taken);
        texts.insert(texts.end(), taken.begin(), taken.end());
    }
}

}  // namespace

std::vector<PixelRect> DrawLayout(Canvas& canvas, const Project& project, int32_t sheet,
                                  const SheetMapping& mapping, const LayoutStyle& style,
                                  LayoutOverlay* overlay) {
    std::vector<PixelRect> texts;
    const auto& sheets = project.input.SheetInstances;
    // Sheet numbers are 1-based, so 0, a negative number or one past the instance count returns an
    // empty list of boxes.
    if (!mapping.Drawable() || sheet < 1 || static_cast<size_t>(sheet) > sheets.size())
        return texts;
    const SheetInstance& board = sheets[static_cast<size_t>(sheet) - 1];
    canvas.SetTextColor(kBlack);
    // The outer rectangle is the whole board and the inner one is the board less trimX and trimY
    // on each side.
    if (board.trimX > 0 || board.trimY > 0)
        DrawTrimStrips(canvas, mapping.Rect(0, 0, board.length, board.width),
                       mapping.Rect(board.trimX, board.trimY, board.length - board.trimX,
                                    board.width - board.trimY));
    DrawParts(canvas, project, sheet, mapping, style, texts);
    DrawOffcuts(canvas, project, board, sheet, mapping, style, texts);
    // An overlay that is not drawn over the edge comes first, so the edge drawn after it stays a
    // clean line.
    if (overlay && !overlay->OverEdge()) overlay->Draw(canvas, mapping, texts);
    DrawSheetOutline(canvas, mapping.Edge(board.length, board.width));
    if (overlay && overlay->OverEdge()) overlay->Draw(canvas, mapping, texts);
    return texts;
}

}  // namespace trimora

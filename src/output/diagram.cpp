/*
 * Draws one layout of the run's result to scale, names the piece under the mouse, and re-divides
 * two touching offcuts picked one after the other. LayoutGeometry turns a layout index into its
 * sheet's size and a SheetMapping scaled by ViewScale. PaintLayout and ShowPieceUnderMouse both go
 * through it, so with the same inputs the hover frames land on the painted pixels. Labels go
 * through DrawFittedLabel, which shrinks text and records each drawn box so that later labels keep
 * clear of it. ShowPieceUnderMouse sets hoveredOffcut in DiagramPick, and ResplitOffcuts reads
 * that on a click, either turning it into the pick or re-dividing it with the one already picked.
 */
#include "output/diagram.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "core/number_format.h"
#include "core/sheet_yield.h"
#include "core/table_columns.h"
#include "core/text_numbers.h"
#include "output/cut_overlay.h"
#include "output/sheet_material.h"

namespace trimora {

namespace {

constexpr int kFontSize = 8;
constexpr Tenths kSmallestLabelledOffcut = 100;  // offcuts up to 10 mm get no size texts

// An empty lookup gives empty captions, so size lines still format with their values alone.
std::string T(const TextLookup& text, int number) {
    return text ? text(number) : std::string();
}

// Only spaces and tabs are removed; other whitespace stays in the cell.
std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Unreadable or empty cells count as 0.
int64_t ReadLength(std::string_view cell, LengthUnit unit) {
    // Any negative value from ParseLength is raised to 0 as well.
    return std::max<Tenths>(ParseLength(unit, TrimSpaces(cell)), 0);
}

// Saturates rather than wraps when a sum or difference computed in int64 is narrowed; a negative
// value such as a cut length below zero stays negative.
Tenths ClampTenths(int64_t v) {
    return static_cast<Tenths>(std::clamp<int64_t>(v, std::numeric_limits<Tenths>::min(),
                                                   std::numeric_limits<Tenths>::max()));
}

std::string FL(int64_t v, LengthUnit unit) {
    return FormatLength(ClampTenths(v), unit);
}

using Rect = PixelRect;

// Half-open test: boxes that only share an edge (a.right == b.left) do not overlap.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The layout to draw and where its pieces land.
struct Geometry {
    // 1-based number into project.input.SheetInstances, as LayoutGeometry reads it.
    int32_t sheet = 0;
    int32_t repeatCount = 1;
    Tenths length = 0, width = 0;
    SheetMapping map;
};

// Unset when the index names no layout or the sheet cannot be drawn at any scale.
std::optional<Geometry> LayoutGeometry(const Project& project, const LayoutList& layouts,
                                       int32_t layoutIndex, int surfaceWidth, int surfaceHeight) {
    if (layoutIndex < 0 || layoutIndex >= layouts.LayoutCount()) return std::nullopt;
    const Layout& layout = layouts.layouts[static_cast<size_t>(layoutIndex)];
    const auto& sheets = project.input.SheetInstances;
    // layout.sheet counts from 1, so 0 or a number past the last sheet gives no geometry.
    if (layout.sheet < 1 || static_cast<size_t>(layout.sheet) > sheets.size()) return std::nullopt;
    const SheetInstance& sheet = sheets[static_cast<size_t>(layout.sheet) - 1];
    Geometry g;
    g.sheet = layout.sheet;
    g.repeatCount = layout.repeatCount;
    g.length = sheet.length;
    g.width = sheet.width;
    // ViewScale gives 0 for a sheet or surface without size, so callers test map.Drawable() before
    // they hit-test pieces or draw cuts.
    g.map =
        SheetMapping::OnSurface(ViewScale(sheet.length, sheet.width, surfaceWidth, surfaceHeight),
                                surfaceWidth, surfaceHeight);
    return g;
}

// The screen's look: one font size, the sizes of offcuts over 10 mm, the initials at the
// middle of the part.
LayoutStyle ScreenStyle(const DiagramOptions& options) {
    LayoutStyle style;
    style.fontFace = options.DefFont;
    style.partFontSize = kFontSize;
    style.offcutFontSize = kFontSize;
    style.hatchSpacing = options.LayoutSrafura;
    style.sizedOffcut = kSmallestLabelledOffcut;
    // Offcut sizes on the diagram take the same kerf that the hover line subtracts.
    style.kerf = options.Testera;
    style.unit = options.lengthUnit;
    style.offcutLengthShift = 10;
    style.offcutWidthInset = 4;
    style.initials = InitialsPlace::Centre;
    return style;
}

// A point on a frame line lies in neither neighbour, so the pixel on a shared edge names no piece.
bool StrictlyInside(const Rect& r, int x, int y) {
    return x > r.left && x < r.right && y > r.top && y < r.bottom;
}

std::string SizeLine(const TextLookup& text, const DiagramOptions& options, int64_t length,
                     int64_t width) {
    const std::string ls = LengthUnitSuffix(options.lengthUnit, true);
    // Each side is clamped to Tenths before the multiply, and the product is taken in AreaTenths.
    const AreaTenths area = static_cast<AreaTenths>(ClampTenths(length)) * ClampTenths(width);
    return T(text, kTextOffcutLength) + FL(length, options.lengthUnit) + ls + " " +
           T(text, kTextOffcutWidth) + FL(width, options.lengthUnit) + ls + " " +
           T(text, kTextArea) + "=" + FormatArea(area, options.areaStyle, true);
}

bool ValidOffcut(const RunResult& result, int32_t index) {
    // Negative indices such as kPartPicked fail, as does any index past the end of the list.
    return index >= 0 && static_cast<size_t>(index) < result.Offcuts.size();
}

bool HasArea(const Offcut& o) {
    // An offcut with zero length or width cannot take part in a re-division.
    return o.x1 < o.x2 && o.y1 < o.y2;
}

// The re-division of a touching pair, A being the first along the touching direction. The
// new A is the strip through both; the new B what is left of the longer one. Unset when the
// pair does not touch (touches is then false) or no rule applies.
std::optional<std::pair<Offcut, Offcut>> SideBySide(const Offcut& A, const Offcut& B,
                                                    bool& touches) {
    // Example: A (x 0..100, y 0..50) and B (x 100..300, y 0..80) touch. The strip is x 0..300, y
    // 0..50. Their tops are equal and A is shorter, so the rest is B below the strip: x 100..300,
    // y 50..80. The areas are 5000 + 16000 before and 15000 + 6000 after.
    touches = A.x2 == B.x1 && A.y1 < B.y2 && B.y1 < A.y2;
    if (!touches) return std::nullopt;
    const Offcut a{A.sheet, A.x1, std::max(A.y1, B.y1), B.x2, std::min(A.y2, B.y2)};
    Offcut b{B.sheet, 0, 0, 0, 0};
    // The pair needs exactly one matching end. With both ends equal, or neither, no rule applies
    // and the pair is refused. The remainder is labelled with B's sheet; the caller has already
    // required both sheets to be equal.
    if (A.y1 == B.y1 && A.y2 < B.y2)
        b = {B.sheet, A.x2, A.y2, B.x2, B.y2};
    else if (A.y1 == B.y1 && A.y2 > B.y2)
        b = {B.sheet, A.x1, B.y2, A.x2, A.y2};
    else if (A.y2 == B.y2 && A.y1 > B.y1)
        b = {B.sheet, B.x1, B.y1, B.x2, A.y1};
    else if (A.y2 == B.y2 && A.y1 < B.y1)
        b = {B.sheet, A.x1, A.y1, A.x2, B.y1};
    else
        return std::nullopt;
    return std::pair{a, b};
}

std::optional<std::pair<Offcut, Offcut>> OneAboveOther(const Offcut& A, const Offcut& B,
                                                       bool& touches) {
    // The same rules with x and y swapped, A lying above B. Example: A (x 0..50, y 0..100) and B
    // (x 0..80, y 100..300) give the strip x 0..50, y 0..300, and the rest x 50..80, y 100..300.
    touches = A.y2 == B.y1 && A.x1 < B.x2 && B.x1 < A.x2;
    if (!touches) return std::nullopt;
    const Offcut a{A.sheet, std::max(A.x1, B.x1), A.y1, std::min(A.x2, B.x2), B.y2};
    Offcut b{B.sheet, 0, 0, 0, 0};
    if (A.x1 == B.x1 && A.x2 < B.x2)
        b = {B.sheet, A.x2, B.y1, B.x2, B.y2};
    else if (A.x1 == B.x1 && A.x2 > B.x2)
        b = {B.sheet, B.x2, A.y1, A.x2, A.y2};
    else if (A.x2 == B.x2 && A.x1 > B.x1)
        b = {B.sheet, B.x1, B.y1, A.x1, B.y2};
    else if (A.x2 == B.x2 && A.x1 < B.x1)
        b = {B.sheet, A.x1, A.y1, B.x1, A.y2};
    else
        return std::nullopt;
    return std::pair{a, b};
}

}  // namespace

DiagramOptions DiagramOptionsFrom(const Settings& settings, const Project& project) {
    DiagramOptions options;
    options.DefFont = settings.DefFont;
    options.LayoutSrafura = settings.LayoutSrafura;
    // The kerf goes through ResultKerf, while the font, hatch spacing, unit and area style are
    // copied straight from the settings.
    options.Testera = ResultKerf(project, settings.Testera);
    options.lengthUnit = settings.JedMere;
    options.areaStyle = settings.AreaStyle;
    return options;
}

float ViewScale(Tenths sheetLength, Tenths sheetWidth, int surfaceWidth, int surfaceHeight) {
    // The larger ratio makes both sides fit. Example: a sheet of 28000 x 20700 Tenths on a 700 x
    // 400 surface gives 40 and 51.75, so s = 51.75, and the length spans about 541 pixels.
    if (sheetLength <= 0 || sheetWidth <= 0 || surfaceWidth <= 0 || surfaceHeight <= 0) return 0;
    return static_cast<float>(std::max(static_cast<double>(sheetLength) / surfaceWidth,
                                       static_cast<double>(sheetWidth) / surfaceHeight));
}

PartLabelTexts PartLabels(const PartTable& parts, const PlacedPart& part, LengthUnit unit) {
    // part.row indexes parts directly and is not checked here, so the caller must pass a row that
    // parts holds.
    const PartRow& row = parts[part.row];
    // The band thickness as the run read it when it cut the part to size.
    auto thickness = [&](int edge) {
        return int64_t{BandThicknessCell(row.edges[edge].thickness.text, unit)};
    };
    auto marks = [&](const std::array<int, 2>& edges) {
        return row.edges[edges[0]].mark + row.edges[edges[1]].mark;
    };
    // The edges in kWidthEdges lie across the length, so their bands shorten it. Example: a typed
    // length of 6000 with two 20-Tenths bands gives a cut length of 5960.
    const int64_t cutLength =
        ReadLength(row.length.text, unit) - thickness(kWidthEdges[0]) - thickness(kWidthEdges[1]);
    const int64_t cutWidth =
        ReadLength(row.width.text, unit) - thickness(kLengthEdges[0]) - thickness(kLengthEdges[1]);
    const std::string lengthLabel = FL(cutLength, unit) + marks(kLengthEdges);
    const std::string widthLabel = FL(cutWidth, unit) + marks(kWidthEdges);
    PartLabelTexts labels;
    labels.horizontal = part.rotated != 0 ? widthLabel : lengthLabel;
    labels.vertical = part.rotated != 0 ? lengthLabel : widthLabel;
    labels.initials = std::string(TrimSpaces(row.initials));
    return labels;
}

ShownSize ShownOffcutSize(const Offcut& offcut, Tenths sheetLength, Tenths sheetWidth,
                          Tenths kerf) {
    // Computed in int64 so that taking off the kerf cannot overflow. Example: on a 28000 sheet
    // with kerf 40, x 2000..28000 shows 26000, while x 2000..27000 shows 24960.
    int64_t length = static_cast<int64_t>(offcut.x2) - offcut.x1 - kerf;
    if (offcut.x2 == sheetLength) length += kerf;
    int64_t width = static_cast<int64_t>(offcut.y2) - offcut.y1 - kerf;
    if (offcut.y2 == sheetWidth) width += kerf;
    return {ClampTenths(length), ClampTenths(width)};
}

bool DrawFittedLabel(Canvas& canvas, const Font& font, const std::string& text,
                     const PixelRect& piece, const LabelPlacer& place,
                     std::vector<PixelRect>& taken) {
    // An empty text or an empty placer draws nothing and leaves taken unchanged.
    if (text.empty() || !place) return false;
    // Inside the 1-pixel frame, whose right and bottom lines lie on the last pixels.
    const Rect room{piece.left + 1, piece.top + 1, piece.right - 1, piece.bottom - 1};
    // A font already below kSmallestLabelSize is tried only in its own size. A size of 8 tries 8,
    // 7 and 6.
    const int smallest = std::min(font.size, kSmallestLabelSize);
    for (int size = font.size; size >= smallest && size > 0; --size) {
        Font tried = font;
        tried.size = size;
        canvas.SetFont(tried);
        const int w = canvas.TextWidth(text);
        const int h = canvas.TextHeight(text);
        // The placer is asked again at each size, because a centred position depends on the text's
        // width.
        const auto [x, y] = place(w, h);
        const Rect box{x, y, x + w, y + h};
        const bool inside = box.left >= room.left && box.top >= room.top &&
                            box.right <= room.right && box.bottom <= room.bottom;
        if (!inside || std::any_of(taken.begin(), taken.end(),
                                   [&](const Rect& t) { return Overlaps(t, box); }))
            continue;
        // The white fill keeps hatching and lines from running through the text.
        canvas.FillRect(box.left, box.top, box.right, box.bottom, kWhite);
        canvas.TextOut(x, y, text);
        taken.push_back(box);
        // The canvas font is restored on both paths, so callers find the font they set.
        canvas.SetFont(font);
        return true;
    }
    canvas.SetFont(font);
    return false;
}

PixelRect PlaceCutTag(int x1, int y1, int x2, int y2, int w, int h, std::vector<PixelRect>& avoid) {
    // Sums the areas where the box intersects boxes in avoid; where boxes in avoid overlap each
    // other, the shared area counts more than once.
    const auto covered = [&](const PixelRect& box) {
        int64_t area = 0;
        for (const PixelRect& t : avoid) {
            const int64_t across = std::min(t.right, box.right) - std::max(t.left, box.left);
            const int64_t down = std::min(t.bottom, box.bottom) - std::max(t.top, box.top);
            if (across > 0 && down > 0) area += across * down;
        }
        return area;
    };
    // The box centred at fraction f along the line, moved by (sideX, sideY).
    const auto at = [&](double f, int sideX, int sideY) {
        const int cx = static_cast<int>(x1 + (x2 - x1) * f),
                  cy = static_cast<int>(y1 + (y2 - y1) * f);
        const int left = cx - w / 2 + sideX, top = cy - h / 2 + sideY;
        return PixelRect{left, top, left + w, top + h};
    };
    // Along the line from its middle outwards, first on it, then just beside it.
    const bool vertical = x1 == x2;
    // Beside a line means half the tag plus 2 pixels off it. For a vertical line and w = 20, the
    // box's left edge lies at cx + 2.
    const int sideX = vertical ? w / 2 + 2 : 0, sideY = vertical ? 0 : h / 2 + 2;
    const std::pair<int, int> sides[] = {{0, 0}, {sideX, sideY}, {-sideX, -sideY}};
    constexpr int kSteps = 8;
    PixelRect best = at(0.5, 0, 0);
    int64_t bestCover = -1;
    for (const auto& [dx, dy] : sides) {
        for (int i = 0; i <= 2 * kSteps - 2; ++i) {
            // i = 0, 1, 2, 3, 4 ... gives steps 0, 1, -1, 2, -2 ... up to ±7. The fractions run
            // from 1/16 to 15/16, so a tag never sits at a line's very end.
            const int step = (i + 1) / 2 * (i % 2 == 1 ? 1 : -1);
            const PixelRect box = at(0.5 + step / (2.0 * kSteps), dx, dy);
            const int64_t cover = covered(box);
            // The first clear place wins, so any clear place on the line beats every place beside
            // it.
            if (cover == 0) {
                avoid.push_back(box);
                return box;
            }
            // The strict comparison keeps the earlier box on a tie, which is the one on the line
            // or nearer the middle.
            if (bestCover < 0 || cover < bestCover) {
                bestCover = cover;
                best = box;
            }
        }
    }
    // Even a covering box is recorded, so later tags steer around it.
    avoid.push_back(best);
    return best;
}

void DrawPartLabels(Canvas& canvas, const Font& font, const PixelRect& piece,
                    const PartLabelTexts& texts, const LabelPlacer& initialsAt,
                    std::vector<PixelRect>* drawn) {
    // Local to one part: its labels avoid each other but not the labels of other parts; those
    // boxes only reach the caller through drawn.
    std::vector<PixelRect> taken;
    // Order matters, since each label claims room before the next one is tried. The horizontal
    // size comes first and the initials last.
    DrawFittedLabel(
        canvas, font, texts.horizontal, piece,
        [&](int w, int) {
            return std::pair{piece.left + (piece.right - piece.left - w) / 2, piece.top + 1};
        },
        taken);
    DrawFittedLabel(
        canvas, font, texts.vertical, piece,
        [&](int, int) {
            // The box's top sits at the middle, so the text hangs just below the midline, one
            // pixel in from the left edge.
            return std::pair{piece.left + 1, piece.top + (piece.bottom - piece.top) / 2};
        },
        taken);
    DrawFittedLabel(canvas, font, texts.initials, piece, initialsAt, taken);
    if (drawn) drawn->insert(drawn->end(), taken.begin(), taken.end());
}

void DrawSheetOutline(Canvas& canvas, const PixelRect& sheet) {
    canvas.SetPen(Pen{});
    canvas.FrameRect(sheet.left, sheet.top, sheet.right, sheet.bottom);
}

void DrawTrimStrips(Canvas& canvas, const PixelRect& board, const PixelRect& inside) {
    // The top and bottom strips span the board's full width, and the side strips run only between
    // them, so no corner is filled twice.
    const PixelRect strips[] = {
        {board.left, board.top, board.right, inside.top},        // along the length
        {board.left, inside.bottom, board.right, board.bottom},  // along the length
        {board.left, inside.top, inside.left, inside.bottom},    // across, at x = 0
        {inside.right, inside.top, board.right, inside.bottom},  // across, at the far end
    };
    canvas.SetPen(Pen{});
    for (const PixelRect& r : strips) {
        // A side without trim gives an empty strip, which is skipped.
        if (r.right <= r.left || r.bottom <= r.top) continue;
        canvas.FillRect(r.left, r.top, r.right, r.bottom, kTrimStripGrey);
        canvas.FrameRect(r.left, r.top, r.right, r.bottom);
    }
}

void HatchRect(Canvas& canvas, int left, int top, int right, int bottom, int spacing) {
    canvas.SetPen(Pen{kBlack, 1, PenStyle::Dot});
    const int64_t w = static_cast<int64_t>(right) - left;
    const int64_t h = static_cast<int64_t>(bottom) - top;
    const int64_t step = std::max(spacing, 1);  // a spacing of 0 would never end
    // Each line starts on the top edge, or on the right edge once d passes w, and ends on the left
    // edge, or on the bottom once d passes h. Example: w 100, h 60, spacing 30: d = 120 runs from
    // (right, top + 20) to (left + 60, bottom).
    for (int64_t d = 0; d <= w + h; d += step) {
        if (d <= w)
            canvas.MoveTo(static_cast<int>(left + d), top);
        else
            canvas.MoveTo(right, static_cast<int>(top + d - w));
        if (d <= h)
            canvas.LineTo(left, static_cast<int>(top + d));
        else
            canvas.LineTo(static_cast<int>(left + d - h), bottom);
    }
}

DiagramLabels PaintLayout(Canvas& canvas, const Project& project, const LayoutList& layouts,
                          int32_t layoutIndex, int surfaceWidth, int surfaceHeight,
                          const DiagramOptions& options, const TextLookup& text) {
    DiagramLabels labels;
    // A result keeps its own sheets: it is still drawn after its used sheets were
    // subtracted from the table, down to the last row.
    if (project.SheetRowCount <= 0 && project.input.SheetRows.empty()) return labels;
    // painted is set before the layout is checked, so a bad index still counts as painted; Label7
    // then stays empty.
    labels.painted = true;
    // Adding in int64 keeps the largest int32 index from overflowing.
    labels.Label39 = std::to_string(static_cast<int64_t>(layoutIndex) + 1);

    const Font font{options.DefFont, kFontSize, false};
    canvas.SetFont(font);
    canvas.SetTextColor(kBlack);
    canvas.SetPen(Pen{});
    // The surface is cleared and framed before the layout is looked up, so an invalid index leaves
    // a blank framed surface.
    canvas.FillRect(0, 0, surfaceWidth, surfaceHeight, kWhite);
    canvas.FrameRect(0, 0, surfaceWidth, surfaceHeight);

    const std::optional<Geometry> g =
        LayoutGeometry(project, layouts, layoutIndex, surfaceWidth, surfaceHeight);
    if (!g) return labels;

    const LengthUnit unit = options.lengthUnit;
    const std::string ls = LengthUnitSuffix(unit, true);
    labels.Label7 =
        T(text, kTextSheetCaption) + " " + FL(g->length, unit) + ls + " x " + FL(g->width, unit) +
        ls + " " + T(text, kTextArea) + "=" +
        FormatArea(static_cast<AreaTenths>(g->length) * g->width, options.areaStyle, true) + " " +
        T(text, kTextYield) + "= " + FormatGeneral(SheetYield(project, g->sheet, unit), 4) +
        "% (x" + std::to_string(g->repeatCount) + ")";
    const std::string material = MaterialCaption(ResultSheetMaterial(project, g->sheet), text);
    if (!material.empty()) labels.Label7 = material + " \u00B7 " + labels.Label7;
    std::optional<CutMarks> cuts;
    // Cuts are built only when asked for and the mapping can be drawn. They use the same kerf as
    // the offcut sizes.
    if (options.showCuts && g->map.Drawable())
        cuts.emplace(CutsOfSheet(project, g->sheet, options.Testera),
                     ScreenCutMarks(options.DefFont));
    DrawLayout(canvas, project, g->sheet, g->map, ScreenStyle(options), cuts ? &*cuts : nullptr);
    return labels;
}

HoverResult ShowPieceUnderMouse(const Project& project, const LayoutList& layouts,
                                int32_t layoutIndex, int surfaceWidth, int surfaceHeight,
                                const DiagramOptions& options, const TextLookup& text,
                                const DiagramPick& pick, int x, int y) {
    HoverResult out;
    // Starts from the stored value, so a mouse over no piece keeps the previous hover.
    out.hoveredOffcut = pick.hoveredOffcut;
    // The same emptiness test as PaintLayout, so hovering finds nothing on a surface left
    // unpainted.
    if (project.SheetRowCount <= 0 && project.input.SheetRows.empty()) return out;
    const std::optional<Geometry> g =
        LayoutGeometry(project, layouts, layoutIndex, surfaceWidth, surfaceHeight);
    if (!g || !g->map.Drawable()) return out;

    const auto& offcuts = project.result.Offcuts;
    for (size_t i = 0; i < offcuts.size(); ++i) {
        const Offcut& o = offcuts[i];
        if (o.sheet != g->sheet) continue;
        const Rect r = g->map.Rect(o.x1, o.y1, o.x2, o.y2);
        Color color = kBlack;
        // When pieces share the point, later ones overwrite Label44 and the hover; the parts come
        // after the offcuts, so a part wins.
        if (StrictlyInside(r, x, y)) {
            const ShownSize shown = ShownOffcutSize(o, g->length, g->width, options.Testera);
            out.Label44 = SizeLine(text, options, shown.length, shown.width);
            const auto index = static_cast<int32_t>(i);
            // Label44 is already set, but no frame is pushed, so the previous red or blue frame is
            // not repainted black.
            if (index == out.hoveredOffcut) continue;  // keeps its highlight
            out.hoveredOffcut = index;
            color = index == pick.selectedOffcut ? kPickedBlue : kHoverRed;
        }
        out.frames.push_back({r.left, r.top, r.right, r.bottom, color});
    }

    for (const PlacedPart& p : project.result.PlacedParts) {
        if (p.sheet != g->sheet) continue;
        const Rect r = g->map.Rect(p.x1, p.y1, p.x2, p.y2);
        Color color = kBlack;
        if (StrictlyInside(r, x, y)) {
            // The size the part was typed with, whichever way it lies; the cut size when the
            // row's cells cannot be read.
            const int64_t kerf = options.Testera;
            // One kerf comes off each side wherever the part lies; no kerf is added back at the
            // sheet's far edge.
            int64_t length = static_cast<int64_t>(p.x2) - p.x1 - kerf;
            int64_t width = static_cast<int64_t>(p.y2) - p.y1 - kerf;
            if (p.rotated != 0) std::swap(length, width);
            if (p.row >= 1 && p.row <= project.PartRowCount) {
                const Tenths typedLength = project.parts[p.row].length.In(options.lengthUnit);
                const Tenths typedWidth = project.parts[p.row].width.In(options.lengthUnit);
                // The typed sizes replace the cut size only when both are positive.
                if (typedLength > 0 && typedWidth > 0) {
                    length = typedLength;
                    width = typedWidth;
                }
            }
            std::string line = SizeLine(text, options, length, width);
            if (p.rotated != 0) line += " (" + T(text, kTextTurned) + ")";
            out.Label44 = std::move(line);
            // A following click then sees a part under the mouse, which ResplitOffcuts never
            // re-divides.
            out.hoveredOffcut = kPartPicked;
            color = pick.selectedOffcut == kPartPicked ? kPickedBlue : kHoverRed;
        }
        out.frames.push_back({r.left, r.top, r.right, r.bottom, color});
    }
    return out;
}

std::string HoverPlaceholder(const TextLookup& text) {
    return T(text, kTextOffcutLength) + T(text, kTextOffcutWidth) + T(text, kTextArea);
}

void DrawFrames(Canvas& canvas, const std::vector<FrameMark>& frames) {
    for (const FrameMark& f : frames) {
        // Each frame gets its own solid 1-pixel pen in its colour.
        canvas.SetPen(Pen{f.color, 1, PenStyle::Solid});
        canvas.FrameRect(f.left, f.top, f.right, f.bottom);
    }
    canvas.SetPen(Pen{});
}

ResplitOutcome ResplitOffcuts(RunResult& result, DiagramPick& pick) {
    auto pickHovered = [&] {
        // Dropped when nothing was under the mouse, Picked otherwise.
        pick.selectedOffcut = pick.hoveredOffcut;
        return pick.selectedOffcut == kNoOffcut ? ResplitOutcome::Dropped : ResplitOutcome::Picked;
    };
    if (pick.selectedOffcut == kNoOffcut) return pickHovered();
    // The same piece clicked twice, including a part clicked after a part, clears the pick.
    if (pick.hoveredOffcut == pick.selectedOffcut) {
        pick.selectedOffcut = kNoOffcut;
        return ResplitOutcome::Dropped;
    }
    // Only two offcuts are ever re-divided; with a part (or a stale index) on either side
    // the click is a new pick.
    if (!ValidOffcut(result, pick.selectedOffcut) || !ValidOffcut(result, pick.hoveredOffcut))
        return pickHovered();

    const auto first = static_cast<size_t>(pick.selectedOffcut);
    const auto second = static_cast<size_t>(pick.hoveredOffcut);
    // Copies are taken because the writes below go by index into the same list.
    const Offcut p = result.Offcuts[first];
    const Offcut q = result.Offcuts[second];
    // Refused leaves the pick set, so the next click can try another partner.
    if (p.sheet != q.sheet || !HasArea(p) || !HasArea(q)) return ResplitOutcome::Refused;

    bool touches = false;
    // A is the first along the direction of the touching edge; it receives the strip.
    size_t a = p.x1 <= q.x1 ? first : second;
    size_t b = a == first ? second : first;
    auto split = SideBySide(result.Offcuts[a], result.Offcuts[b], touches);
    // The pair is tried one above the other only when it does not touch side by side. A
    // side-by-side pair with no matching rule is refused without that second try.
    if (!touches) {
        a = p.y1 <= q.y1 ? first : second;
        b = a == first ? second : first;
        split = OneAboveOther(result.Offcuts[a], result.Offcuts[b], touches);
    }
    if (!split) return ResplitOutcome::Refused;

    // a and b differ, because a hovered offcut equal to the pick returned earlier.
    result.Offcuts[a] = split->first;
    result.Offcuts[b] = split->second;
    pick.selectedOffcut = kNoOffcut;
    return ResplitOutcome::Resplit;
}

}  // namespace trimora

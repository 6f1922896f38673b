/*
 * Does the designer's arithmetic on label lengths kept as text, converting them to numbers only
 * where a value is needed. Millimetres turns a length text into millimetres through
 * ConvertLabelLength to unit 0 and ParseDecimal. Both the printer-margin checks and the preview
 * read lengths through it, so a length that is no number counts as 0 mm. GroupField and GroupUnit
 * map a unit group to its length fields and its unit, and ChangeLabelGroupUnit walks those fields
 * until GroupField gives nullptr. DrawLabelPreview paints at one pixel per millimetre onto a page
 * frame at fixed canvas coordinates.
 */
#include "labels/label_designer.h"

#include <algorithm>
#include <cmath>

#include "core/length_units.h"
#include "core/number_format.h"

namespace trimora {

namespace {

// Used as dots / (dpi x kInchPerMm), which is dots divided by dots per millimetre. For example,
// 100 dots at 600 dpi: 600 x 0.03937 = 23.62 dots per mm, giving an edge of about 4.233 mm.
constexpr double kInchPerMm = 0.039370079331436747924;

// Millimetres of a length text in a label unit; 0 when it is no number.
double Millimetres(std::string_view text, int unit) {
    const std::optional<std::string> mm = ConvertLabelLength(text, unit, 0);
    if (!mm) return 0;
    return ParseDecimal(*mm).value_or(0);
}

// The clamp to plus or minus 1e9 keeps the cast to int in range. NaN fails the first test and
// gives the lower bound. Truncation goes toward zero: 2.9 gives 2 and -2.9 gives -2.
int Trunc(double value) {
    if (!(value > -1e9)) return -1000000000;
    if (value > 1e9) return 1000000000;
    return static_cast<int>(std::trunc(value));
}

// Gives the k-th length of a group, or nullptr past the last one: Size has 2, Margins 4 and
// Gutters 2. The null return is what ends the loop in ChangeLabelGroupUnit.
std::string* GroupField(LabelStyle& style, LabelGroup group, int k) {
    switch (group) {
        case LabelGroup::Size:
            return k == 0 ? &style.SizeWidth : k == 1 ? &style.SizeLength : nullptr;
        case LabelGroup::Margins:
            switch (k) {
                case 0:
                    return &style.MarginLeft;
                case 1:
                    return &style.MarginRight;
                case 2:
                    return &style.MarginTop;
                case 3:
                    return &style.MarginBottom;
                default:
                    return nullptr;
            }
        case LabelGroup::Gutters:
            return k == 0 ? &style.GutterHorizontal : k == 1 ? &style.GutterVertical : nullptr;
    }
    // Reached only for a group value outside the three enumerators.
    return nullptr;
}

int& GroupUnit(LabelStyle& style, LabelGroup group) {
    switch (group) {
        case LabelGroup::Size:
            return style.SizeUnit;
        case LabelGroup::Margins:
            return style.MarginUnit;
        case LabelGroup::Gutters:
            return style.GutterUnit;
    }
    // Reached only for a group value outside the enum; it falls back to the size unit so that a
    // reference can still be returned.
    return style.SizeUnit;
}

}  // namespace

// Rounds to three decimals. For example, "12.34567" gives 12.346, and the text becomes "12.346".
std::optional<std::string> CanonicalLabelLength(std::string_view text) {
    const std::optional<double> value = ParseDecimal(text);
    if (!value) return std::nullopt;
    return FloatToText(RoundToDigits(*value, -3));
}

std::optional<std::string> StepLabelLength(std::string_view text, bool up) {
    const std::optional<double> value = ParseDecimal(text);
    if (!value) return std::nullopt;
    // The step is the single-precision 0.1, as the spin buttons have always used.
    const double step = static_cast<double>(0.1f);
    // The float 0.1 is slightly above 0.1 (about 0.1000000015). Rounding to three decimals removes
    // that excess: 1 + step gives "1.1". A step down from "0.1" gives about -1.5e-9, which is not
    // above 0, so nothing changes.
    const double result = up ? *value + step : *value - step;
    if (!up && !(result > 0)) return std::nullopt;
    return FloatToText(RoundToDigits(result, -3));
}

// Every field is converted on a copy, so a field that is no number returns false with the style
// untouched. For example, Margins from mm (0) to inch (2): "4.65" x 0.03937 = 0.18307, giving
// "0.183".
bool ChangeLabelGroupUnit(LabelStyle& style, LabelGroup group, int newUnit) {
    if (newUnit < 0 || newUnit >= kLabelUnitCount) return false;
    int& unit = GroupUnit(style, group);
    LabelStyle changed = style;
    for (int k = 0; std::string* field = GroupField(changed, group, k); ++k) {
        const std::optional<std::string> converted = ConvertLabelLength(*field, unit, newUnit);
        if (!converted) return false;
        *field = *converted;
    }
    // The unit is switched only after every field of the group has been converted from the old
    // unit.
    GroupUnit(changed, group) = newUnit;
    style = std::move(changed);
    return true;
}

PrinterEdges PrinterEdgesOf(int offsetXDots, int offsetYDots, int dpiX, int dpiY) {
    PrinterEdges edges;
    // A resolution of 0 or below leaves that edge at 0 instead of dividing by zero.
    if (dpiX > 0)
        edges.left = static_cast<float>(offsetXDots / (static_cast<double>(dpiX) * kInchPerMm));
    if (dpiY > 0)
        edges.top = static_cast<float>(offsetYDots / (static_cast<double>(dpiY) * kInchPerMm));
    return edges;
}

// Only the left and top margins are compared; the right and bottom margins are never checked. A
// margin that is no number reads as 0 mm and so lies inside any positive edge.
bool MarginsInsidePrinterEdge(const LabelStyle& style, const PrinterEdges& edges) {
    return Millimetres(style.MarginLeft, style.MarginUnit) < edges.left ||
           Millimetres(style.MarginTop, style.MarginUnit) < edges.top;
}

void RaiseMarginsToPrinterEdge(LabelStyle& style, const PrinterEdges& edges) {
    auto raise = [&](std::string& margin, float edge) {
        if (Millimetres(margin, style.MarginUnit) >= edge) return;
        const std::string mm = FloatToText(RoundToDigits(edge, -3));
        // The edge in millimetres is rounded to three decimals and then converted to the margin
        // unit. For example, an edge of 4.233 mm with an inch margin gives 4.233 x 0.03937 =
        // 0.16665, written as "0.167". If the conversion gives nothing, the millimetre text is
        // kept.
        margin = ConvertLabelLength(mm, 0, style.MarginUnit).value_or(mm);
    };
    raise(style.MarginLeft, edges.left);
    raise(style.MarginTop, edges.top);
}

void DrawLabelPreview(Canvas& canvas, const LabelStyle& style, int width, int height) {
    const double length = Millimetres(style.SizeLength, style.SizeUnit);
    // SizeWidth is the label's height on the page, and SizeLength its width across.
    const double labelHeight = Millimetres(style.SizeWidth, style.SizeUnit);
    const double left = Millimetres(style.MarginLeft, style.MarginUnit);
    const double right = Millimetres(style.MarginRight, style.MarginUnit);
    const double top = Millimetres(style.MarginTop, style.MarginUnit);
    const double bottom = Millimetres(style.MarginBottom, style.MarginUnit);
    const double gutterH = Millimetres(style.GutterHorizontal, style.GutterUnit);
    const double gutterV = Millimetres(style.GutterVertical, style.GutterUnit);

    canvas.FillRect(0, 0, width, height, kWhite);
    // The black rectangle is drawn first, then the white page 2 pixels up and to the left of it.
    // This leaves a 2-pixel shadow on the right and bottom sides.
    canvas.FillRect(25, 10, 236, 308, kBlack);
    canvas.FillRect(23, 8, 234, 306, kWhite);
    canvas.SetPen(Pen{});
    canvas.FrameRect(23, 8, 234, 306);

    // Labels far outside the page are hidden anyway; the page is 297 pixels high.
    constexpr int kVisible = 400;
    // Negative counts clamp to 0, so nothing is drawn.
    const int rows = std::clamp(style.LayoutRows, 0, kVisible);
    const int columns = std::clamp(style.LayoutColumns, 0, kVisible);
    int y = 0;
    for (int r = 0; r < rows; ++r) {
        // The first row starts one pixel inside the page frame, below the top margin. Each later
        // row adds the label height and the vertical gutter to the previous truncated y, so the
        // truncation adds up row by row. For example, a top margin of 0.5 gives Trunc(9.5) = 9,
        // and with a label height of 37 the next rows start at 46 and 83.
        y = r == 0 ? Trunc(8 + top + 1) : Trunc(y + labelHeight + gutterV);
        int x = Trunc(23 + left + 1);
        for (int c = 0; c < columns; ++c) {
            // The frame's far corner is one past the truncated far side. For example, x = 24 and a
            // length of 70 give a right edge of 95.
            canvas.FrameRect(x, y, Trunc(x + length) + 1, Trunc(y + labelHeight) + 1);
            x = Trunc(x + length + gutterH);
        }
    }

    // Labels that overflow the margins are hidden.
    const int rightEdge = Trunc(233 - right);
    const int bottomEdge = Trunc(305 - bottom);
    if (rightEdge < 233) canvas.FillRect(std::max(rightEdge, 24), 9, 233, 305, kWhite);
    if (bottomEdge < 305) canvas.FillRect(24, std::max(bottomEdge, 9), 233, 305, kWhite);
    // Everything right of the shadow and below it is cleared, hiding labels drawn up to 400 rows
    // and columns out. The max calls keep each rectangle from turning inside out when the paint
    // area is smaller than the page.
    canvas.FillRect(236, 0, std::max(width, 236), std::max(height, 0), kWhite);
    canvas.FillRect(0, 308, std::max(width, 0), std::max(height, 308), kWhite);

    // A dotted grey box marks the printable area, from the left and top margins to the same right
    // and bottom edges used for hiding labels.
    canvas.SetPen(Pen{Color{128, 128, 128}, 1, PenStyle::Dot});
    const int boxLeft = Trunc(23 + left);
    const int boxTop = Trunc(8 + top);
    canvas.MoveTo(boxLeft, boxTop);
    canvas.LineTo(rightEdge, boxTop);
    canvas.LineTo(rightEdge, bottomEdge);
    canvas.LineTo(boxLeft, bottomEdge);
    canvas.LineTo(boxLeft, boxTop);
}

}  // namespace trimora

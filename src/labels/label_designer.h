// The label style designer's arithmetic: the eight length edits (canonical text on leaving,
// stepping by 0.1), the unit change of a group, the margin check against the printer's
// unprintable edge, and the page preview drawn at one pixel per millimetre.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/canvas.h"
#include "labels/label_file.h"

namespace trimora {

// The three unit groups of a style.
enum class LabelGroup { Size, Margins, Gutters };

// A length edit left with this text: the shortest text of the value rounded to three
// decimals; nullopt when the text is no number (the edit gets its previous text back).
std::optional<std::string> CanonicalLabelLength(std::string_view text);

// An up or down button beside a length edit: the value plus or minus 0.1, rounded to three
// decimals. nullopt when nothing changes: the text is no number, or a step down would reach
// 0 or below.
std::optional<std::string> StepLabelLength(std::string_view text, bool up);

// Converts the lengths of one group into the new unit, which becomes the group's unit. False
// when one of them is no number; the style is then unchanged.
bool ChangeLabelGroupUnit(LabelStyle& style, LabelGroup group, int newUnit);

// The printer's unprintable edges in millimetres, from its offsets in dots and resolution.
struct PrinterEdges {
    float left = 0;
    float top = 0;
};
PrinterEdges PrinterEdgesOf(int offsetXDots, int offsetYDots, int dpiX, int dpiY);

// The left or the top margin lies inside the printer's unprintable edge.
bool MarginsInsidePrinterEdge(const LabelStyle& style, const PrinterEdges& edges);
// Raises a margin that lies inside the edge to the edge, written in the margin unit.
void RaiseMarginsToPrinterEdge(LabelStyle& style, const PrinterEdges& edges);

// The preview of the style on an A4 page of 210 x 297 pixels with a shadow, inside a paint
// area of width x height pixels.
void DrawLabelPreview(Canvas& canvas, const LabelStyle& style, int width, int height);

}  // namespace trimora

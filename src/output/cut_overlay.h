// The saw cuts drawn over the on-screen diagram: lines with their numbers, the cuts through
// the whole sheet stronger, and the cut under the mouse named with its number, stage and length.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/length_units.h"
#include "core/project.h"
#include "output/cut_list.h"
#include "output/diagram.h"
#include "output/layout_list.h"

namespace trimora {

inline constexpr Color kCutLineColor{200, 0, 0};

// Pen width of a cut of this stage: 3 pixels for the first stage, 2 for the second, 1 after.
int CutLineWidth(int32_t stage);

// Draws over a diagram that PaintLayout drew with the same layout and surface size; the
// numbers keep clear of the diagram's texts (PaintLayout's textBoxes).
void DrawCutOverlay(Canvas& canvas, const Project& project, const LayoutList& layouts,
                    int32_t layoutIndex, int surfaceWidth, int surfaceHeight, Tenths kerf,
                    const std::string& fontFace, std::vector<PixelRect> texts = {});

// The cut within a few pixels of (x, y), the nearest one: "No. 3  Stage 2  Length 600 mm"
// from the cut list's headings. Unset when no cut is near.
std::optional<std::string> CutUnderMouse(const Project& project, const LayoutList& layouts,
                                         int32_t layoutIndex, int surfaceWidth, int surfaceHeight,
                                         Tenths kerf, LengthUnit unit, const TextLookup& text,
                                         int x, int y);

}  // namespace trimora

// The saw cuts drawn with a diagram. On screen: red lines, the cuts of the earlier stages
// stronger, each with its number on white, over the finished diagram; and the cut under the
// mouse named with its number, stage and length. On paper: the numbers only, each in a frame,
// under the board's edge.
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
#include "output/layout_drawer.h"
#include "output/layout_list.h"

namespace trimora {

inline constexpr Color kCutLineColor{200, 0, 0};

// Pen width of a cut of this stage: 3 pixels for the first stage, 2 for the second, 1 after.
int CutLineWidth(int32_t stage);

struct CutMarkStyle {
    bool lines = false;  // the cut lines, in kCutLineColor, CutLineWidth wide
    Font font;           // of the numbers
    Color color = kBlack;
    // Each number in a black frame one pixel clear of it all round, cut short at clipRight;
    // unframed, it stands on a white box one pixel wider on either side.
    bool framed = false;
    int clipRight = 0;
    bool overEdge = false;  // see LayoutOverlay
};

// The screen's cut lines and numbers.
CutMarkStyle ScreenCutMarks(const std::string& fontFace);
// The printed numbers, cut short at the right edge of the diagram's slot.
CutMarkStyle PrintedCutNumbers(const std::string& fontFace, int clipRight);

// The cuts of a layout as an overlay of the layout drawer. The numbers keep clear of the
// diagram's texts and of each other.
class CutMarks final : public LayoutOverlay {
public:
    CutMarks(SheetCuts cuts, CutMarkStyle style)
        : cuts_(std::move(cuts)), style_(std::move(style)) {}

    bool OverEdge() const override { return style_.overEdge; }
    void Draw(Canvas& canvas, const SheetMapping& mapping, std::vector<PixelRect>& texts) override;

private:
    SheetCuts cuts_;
    CutMarkStyle style_;
};

// The cut within a few pixels of (x, y) on the diagram of layout layoutIndex in a surface of
// the given size, the nearest one: "No. 3  Stage 2  Length 600 mm" from the cut list's
// headings. Unset when no cut is near.
std::optional<std::string> CutUnderMouse(const Project& project, const LayoutList& layouts,
                                         int32_t layoutIndex, int surfaceWidth, int surfaceHeight,
                                         Tenths kerf, LengthUnit unit, const TextLookup& text,
                                         int x, int y);

}  // namespace trimora

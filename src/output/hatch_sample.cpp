/*
 * Draws a framed white sample of the offcut hatching: dotted diagonals spacing pixels apart, with
 * endpoints clamped to the box's edges. A spacing below 1 draws only the frame.
 */
#include "output/hatch_sample.h"

#include <algorithm>

namespace trimora {

void DrawHatchSample(Canvas& canvas, int w, int h, int spacing) {
    canvas.FillRect(0, 0, w, h, kWhite);
    canvas.SetPen(Pen{kBlack, 1, PenStyle::Solid});
    canvas.FrameRect(0, 0, w, h);
    if (spacing < 1) return;
    canvas.SetPen(Pen{kBlack, 1, PenStyle::Dot});
    for (long long s = 0; s <= static_cast<long long>(w) + h; s += spacing) {
        const int si = static_cast<int>(s);
        canvas.MoveTo(std::min(si, w), std::max(0, si - w));
        canvas.LineTo(std::max(0, si - h), std::min(si, h));
    }
}

}  // namespace trimora

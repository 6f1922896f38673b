// The sample of the offcut hatching shown beside its spacing setting.
#pragma once

#include "core/canvas.h"

namespace trimora {

// A w x h picture: white with a black frame, crossed by dotted 45-degree lines `spacing`
// apart (s = 0, spacing, 2 spacing, ... while s <= w + h, each from (min(s, w), max(0, s - w))
// to (max(0, s - h), min(s, h))). A spacing below 1 draws only the frame.
void DrawHatchSample(Canvas& canvas, int w, int h, int spacing);

}  // namespace trimora

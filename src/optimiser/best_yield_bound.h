// Lower bounds on the number of sheets of one size a set of pieces needs, whatever the
// layout (guillotine or not): the area, the pieces of which no two share a sheet, and the
// bounds of dual-feasible functions, which weigh the pieces so that what one sheet holds
// never weighs more than the sheet.
#pragma once

#include <cstdint>
#include <vector>

namespace trimora::best {

// Pieces of one size: `w` along the sheet's length, `h` along its width when not turned.
struct BoundPiece {
    int32_t w = 0, h = 0;
    bool turn = false;
    int64_t count = 0;
};

// No layout of the pieces on length x width sheets uses fewer sheets. Pieces that fit the
// sheet in no allowed way are left out.
int64_t SheetCountBound(int32_t length, int32_t width, const std::vector<BoundPiece>& pieces);

// A sheet size in stock: `cost` is what a sheet of it counts (its full board area).
struct BoundSheet {
    int32_t length = 0, width = 0;
    int64_t cost = 0;
};

// No layout of the pieces on sheets of these sizes (as many of each as wanted) costs less in
// total: each piece weighs, on the size where it weighs least, its share of that sheet under
// a dual-feasible function of the size times the sheet's cost. Pieces that fit no size are
// left out.
int64_t SheetCostBound(const std::vector<BoundSheet>& sheets,
                       const std::vector<BoundPiece>& pieces);

}  // namespace trimora::best

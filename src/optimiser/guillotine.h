// Whether a panel saw can cut a sheet's layout. The saw makes only through cuts: each cut
// runs straight from one edge of the piece of board it is applied to, to the opposite edge.
// A layout is cuttable when such cuts, applied again and again to the pieces they make,
// separate every part and every offcut of the sheet from the others.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/length_units.h"
#include "core/run_records.h"

namespace trimora {

// One sheet's layout, as the result records hold it. The sheet fields of the parts and the
// offcuts are not looked at: every rectangle given belongs to this sheet.
//
// Kerf: the rectangles are taken as recorded. A part's rectangle is its prepared size, which
// already carries one kerf width along its right and its top side, so the saw's cuts run
// along the rectangles' edges and need no room of their own. Rectangles that touch are
// therefore separable, and no kerf is passed in.
struct SheetCutLayout {
    Tenths length = 0;  // the sheet's typed size: x runs along the length
    Tenths width = 0;
    std::span<const PlacedPart> parts;
    std::span<const Offcut> offcuts;
    // The board trim (SheetInstance::trimX, trimY): the cut sequence starts with it.
    Tenths trimX = 0;
    Tenths trimY = 0;
};

// True when through cuts separate every part and offcut. False also for a layout that no
// saw can cut at all: a rectangle without area, one that reaches beyond the sheet, or two
// that overlap. A sheet with nothing on it, or with a single rectangle, is cuttable.
bool IsGuillotineCuttable(const SheetCutLayout& sheet);

// One rectangle of a layout, with the index of the record it stands for (the cut sequence
// needs to know which piece a cut frees).
struct CutBox {
    Tenths x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t id = -1;
};

// A run boxes[begin, end) of rectangles that lie on one piece of board.
struct CutRange {
    size_t begin = 0, end = 0;
};

// Sorts boxes[range] along the axis (x when alongX) and appends to `groups`, in ascending
// order, the runs between the through cuts across that axis: lines that no rectangle
// crosses. Returns false, appending nothing, when there is no such cut.
bool SplitByThroughCuts(std::span<CutBox> boxes, CutRange range, bool alongX,
                        std::vector<CutRange>& groups);

// Every sheet of a result: the parts and offcuts carrying a sheet number are checked
// against the size of the SheetInstance with that number. A record whose sheet number is not one of
// the sheets makes the result not cuttable.
bool AllSheetsGuillotineCuttable(const std::vector<SheetInstance>& sheets,
                                 const std::vector<PlacedPart>& parts,
                                 const std::vector<Offcut>& offcuts);

}  // namespace trimora

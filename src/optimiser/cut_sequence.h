// The saw cuts that take a sheet apart, numbered in the order an operator makes them.
//
// The first-stage cuts run through the whole sheet; each piece of board they make is then cut
// through again, across the other direction (the second stage), and so on. A strip is
// finished before the next strip is cut off the rest of the board, so the numbers run depth
// first: cut 1 takes off the first strip, the cuts inside that strip follow, then the cut that
// takes off the second strip, and so on.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/length_units.h"
#include "optimiser/guillotine.h"

namespace trimora {

enum class CutDirection {
    kAcrossLength,  // a line x = position: the cut runs along the sheet's width
    kAlongLength,   // a line y = position: the cut runs along the sheet's length
};

struct SawCut {
    int32_t number = 0;  // 1-based, in the operator's order
    int32_t stage = 0;   // 1 for the cuts through the whole sheet
    CutDirection direction = CutDirection::kAcrossLength;
    // The line between the two pieces of board, in the layout's coordinates: x for a cut
    // across the length, y for one along it. The recorded rectangles carry the kerf on their
    // far side, so the blade takes [position - kerf, position]: the piece before the line
    // loses the kerf its record carries, the piece after it starts at the line.
    Tenths position = 0;
    // What the operator sets the saw to: the distance from the edge of the board being cut
    // (its near edge, or the line of the cut before on the same board) to the blade, which is
    // the size the piece taken off keeps.
    Tenths offset = 0;
    Tenths from = 0, to = 0;  // the cut's extent along its own direction
    // The length of board the blade runs through: the extent less the kerf that the cut before
    // took off its far end, where that end is a cut and not the sheet's edge.
    Tenths sawn = 0;
    Tenths kerf = 0;  // what the blade removes (less than the saw's kerf only where the
                      // board before the line is narrower than the blade)
    std::vector<int32_t> freedParts;    // indexes into the layout's parts
    std::vector<int32_t> freedOffcuts;  // indexes into the layout's offcuts

    Tenths Length() const { return to - from; }
    friend bool operator==(const SawCut&, const SawCut&) = default;
};

// The cuts of one sheet. Rectangles that do not cover the sheet leave waste; a waste strip is
// cut off like any other piece (it frees nothing). A piece that reaches the sheet's edge needs
// no cut there. Empty when no saw can cut the layout (the cases IsGuillotineCuttable refuses),
// an empty list when nothing needs cutting (an empty sheet, or one piece that fills it).
std::optional<std::vector<SawCut>> BuildCutSequence(const SheetCutLayout& sheet, Tenths kerf);

// The sum of the cuts' lengths. When the rectangles cover the sheet it equals the sum of
// every rectangle's length plus width less the sheet's length plus width.
int64_t TotalCutLength(const std::vector<SawCut>& cuts);
// The sum of the lengths the blade runs through.
int64_t TotalSawnLength(const std::vector<SawCut>& cuts);

}  // namespace trimora

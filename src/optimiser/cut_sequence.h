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

// Which way the cuts through the whole (trimmed) board run.
enum class FirstCut {
    kEither = 0,
    kAlongLength = 1,   // lines y = position first: strips as long as the board
    kAcrossLength = 2,  // lines x = position first
};

// What the shop's saw and habits allow. Stages count the rounds of through cuts: the cuts
// through the whole board are stage 1, the cuts through the pieces they make stage 2, and so
// on; the trim cuts come before and count as stage 0. When the first cuts must run one way
// and a layout has none that way, its first cuts the other way are stage 2.
struct CutRules {
    int32_t maxStages = 0;  // 0: any number of stages
    FirstCut firstCut = FirstCut::kEither;

    // Whether a layout can break these rules at all: the direction alone never excludes a
    // layout, since it only numbers the stages.
    bool Limited() const { return maxStages > 0; }
    friend bool operator==(const CutRules&, const CutRules&) = default;
};

// The rules of the settings MaxStages (0 any, 2..4; other values count as any) and FirstCut
// (0 either, 1 along the length, 2 across; other values count as either).
CutRules CutRulesOf(int32_t maxStages, int32_t firstCut);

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
//
// A trimmed board starts with its trim cuts (stage 0): along the length at y = trimY and
// y = width - trimY, then across at x = trimX and x = length - trimX; every rectangle must
// lie inside those lines. The first cuts of the rest follow the rules' direction; with
// either direction they run across where they can (along where only that separates
// anything), unless the rules limit the stages and first cuts along the length need fewer.
std::optional<std::vector<SawCut>> BuildCutSequence(const SheetCutLayout& sheet, Tenths kerf,
                                                    const CutRules& rules = {});

// The highest stage of the sheet's cuts under the rules' direction (0 when it needs no cut
// beyond the trim); -1 when no saw can cut it.
int32_t SheetStages(const SheetCutLayout& sheet, const CutRules& rules = {});
// The sheet can be cut within the rules.
bool MeetsCutRules(const SheetCutLayout& sheet, const CutRules& rules);
// Every sheet of a result can (sheet numbers as AllSheetsGuillotineCuttable takes them).
bool AllSheetsMeetCutRules(const std::vector<SheetInstance>& sheets,
                           const std::vector<PlacedPart>& parts, const std::vector<Offcut>& offcuts,
                           const CutRules& rules);

// The sum of the cuts' lengths. When the rectangles cover the sheet it equals the sum of
// every rectangle's length plus width less the sheet's length plus width.
int64_t TotalCutLength(const std::vector<SawCut>& cuts);
// The sum of the lengths the blade runs through.
int64_t TotalSawnLength(const std::vector<SawCut>& cuts);

}  // namespace trimora

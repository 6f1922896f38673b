// The optimiser's input records, derived from the tables at every run, and the result
// records that every output reads. Sheet numbers and rows are 1-based.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace trimora {

struct SheetInstance {
    int32_t length = 0;
    int32_t width = 0;
    int32_t quantity = 0;  // quantity of its table row
    int32_t number = 0;    // 1-based position in SheetInstances
    int32_t row = 0;       // row of the sheet table
    // The board trim: strips taken off at x = 0 and x = length (trimX) and at y = 0 and
    // y = width (trimY) before anything is laid out. The parts lie inside, the strips are
    // waste; the sheet keeps its full size for areas and yields.
    int32_t trimX = 0;
    int32_t trimY = 0;
    bool offcut = false;  // a stock offcut (its row needs no trim): used before new boards
    friend bool operator==(const SheetInstance&, const SheetInstance&) = default;
};

// One part-table row as the optimiser sees it: prepared sizes include the kerf and exclude
// the band thicknesses. In PartWork the quantity is the remaining quantity.
struct PartInput {
    int32_t length = 0;
    int32_t width = 0;
    int32_t quantity = 0;
    int32_t row = 0;
    int32_t grain = 0;  // 1 keeps its orientation, 0 may be turned
    friend bool operator==(const PartInput&, const PartInput&) = default;
};
using PartWork = PartInput;

struct PlacedPart {
    int32_t sheet = 0;  // SheetInstance number
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t rotated = 0;
    int32_t row = 0;  // part-table row
    friend bool operator==(const PlacedPart&, const PlacedPart&) = default;
};

struct Offcut {
    int32_t sheet = 0;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    friend bool operator==(const Offcut&, const Offcut&) = default;
};

// A sheet-table row as the run that made the result saw it. The table may change while the
// result is still shown (the stock commands remove used rows and append remnants, the user
// edits it), so the outputs of a result take their sheets from here, never from the table.
struct RunSheetRow {
    int32_t length = 0;
    int32_t width = 0;
    int32_t quantity = 0;
    std::string description;
    int32_t trimX = 0;  // as SheetInstance
    int32_t trimY = 0;
    bool offcut = false;
    std::string material;  // as the table row
    std::string price;     // as the table row: empty for the sheet price setting
    friend bool operator==(const RunSheetRow&, const RunSheetRow&) = default;
};

struct OptimiserInput {
    std::vector<SheetInstance> SheetInstances;
    // Indexed by SheetInstance::row - 1. Empty when the instances were set up without a run
    // (then the sheet table itself describes them).
    std::vector<RunSheetRow> SheetRows;
    std::vector<PartInput> PartInputs;  // indexed by row - 1
    std::vector<PartWork> PartWorks;    // indexed by row - 1
    int32_t TotalPieces = 0;
    // The saw kerf the prepared sizes, and so the result, were computed with; -1 when not
    // known (a result read from a file that does not keep it).
    int32_t kerf = -1;
    // The saw's rules the cut sequences follow (the settings MaxStages and FirstCut).
    int32_t MaxStages = 0;
    int32_t FirstCut = 0;
};

struct RunResult {
    std::vector<PlacedPart> PlacedParts;
    std::vector<Offcut> Offcuts;
    friend bool operator==(const RunResult&, const RunResult&) = default;
};

}  // namespace trimora

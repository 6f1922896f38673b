// The board trim as the layout methods see it: they lay out on the usable rectangle inside
// the trim strips and the records are then moved onto the full board.
#pragma once

#include <vector>

#include "core/run_records.h"

namespace trimora {

bool AnyTrim(const std::vector<SheetInstance>& sheets);

// Each sheet shrunk by its trim strips (never below 0), with no trim of its own.
SheetInstance UsableSheet(const SheetInstance& sheet);
std::vector<SheetInstance> UsableSheets(const std::vector<SheetInstance>& sheets);

// Moves records laid out on the usable sheets onto the full boards (sheet numbers as in
// `sheets`).
void MoveOntoBoards(const std::vector<SheetInstance>& sheets, std::vector<PlacedPart>& parts,
                    std::vector<Offcut>& offcuts);

}  // namespace trimora

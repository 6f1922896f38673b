// Turns the two input tables into the optimiser's input: checks that there is something to
// cut, sorts both tables in place (the rows of every later result refer to the sorted
// order) and expands the rows into sheet instances and prepared part rows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/length_units.h"
#include "core/project.h"
#include "core/refusal.h"
#include "core/tables.h"
#include "core/text_numbers.h"

namespace trimora {

// Beyond these the input is refused: they keep a damaged or hostile table from asking for
// unbounded memory.
inline constexpr int64_t kMaxSheetInstances = 1000000;
inline constexpr int64_t kMaxPieces = 1000000;
inline constexpr int32_t kMaxRowQuantity = 99999;

// Exchange sort of the sheet rows ascending by area (remnants first) and of the part rows
// descending by area (largest first). Areas are the products of the length and width cells
// read with ParseLength, taken as unsigned 32-bit numbers. Rows swap as a whole. Neither
// sort is stable: sheet areas 5 (A), 5 (B), 3 end as 3, B, A.
void SortSheetTable(Project& project, LengthUnit unit);
void SortPartTable(Project& project, LengthUnit unit);

// Checks the tables, sorts them, and unless it refuses (the cell at fault, when a cell is:
// not for an empty table) replaces project.input with one sheet
// instance per physical sheet and one prepared row per part row (typed size + kerf - the
// band thicknesses of the edges crossing it), and empties the previous result. A refused
// run changes nothing but the order of the rows (the sort comes first, as the user sees the
// tables sorted even when a cell then stops the run); a length or width of 0 or less stops
// it with kTextSizeNotPositive at that cell. The kerf is the Testera setting.
// The board trim of full boards (settings TrimLength, TrimWidth): every sheet instance of a
// row not marked as offcuts (SheetRow::noTrim) carries it; marked rows carry none and are
// flagged as offcuts. When the rows name several materials, the sheet instances are listed
// material by material (GroupSheetInstancesByMaterial).
struct BoardTrim {
    Tenths lengthEdges = 0;  // off each edge along the length: SheetInstance::trimY
    Tenths widthEdges = 0;   // off each end: SheetInstance::trimX
};
Refusal PrepareOptimiserInput(Project& project, LengthUnit unit, Tenths kerf,
                              const BoardTrim& trim = {});

// Where a refusal for a size of 0 or less lies: the table's title and the row ("PARTS, Row
// 3"), since a loaded file can hold such a row anywhere; empty for other refusals.
std::string PreparationPlace(const Refusal& refusal, const std::function<std::string(int)>& text);
// What the refusal says: its language text and, on the next line, the place when it has one.
std::string PreparationMessage(const Refusal& refusal, const std::function<std::string(int)>& text);

}  // namespace trimora

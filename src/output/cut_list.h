// The cut list: the numbered saw cuts of every layout as the operator makes them, as rows of
// texts for the printed page, the command line's text and CSV output and the screen.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/length_units.h"
#include "core/project.h"
#include "optimiser/cut_sequence.h"
#include "output/layout_list.h"

namespace trimora {

using TextLookup = std::function<std::string(int)>;

// One sheet's records and its cuts.
struct SheetCuts {
    int32_t sheet = 0;
    Tenths length = 0, width = 0;
    std::vector<PlacedPart> parts;  // of that sheet, in result order
    std::vector<Offcut> offcuts;
    std::optional<std::vector<SawCut>> cuts;  // empty when no saw can cut the layout
};

// The cuts of a sheet of the result; a sheet number that names no sheet gives no cuts.
SheetCuts CutsOfSheet(const Project& project, int32_t sheet, Tenths kerf);

struct CutListRow {
    std::string number, stage, direction, position, length, pieces;
};

// The column headings: number, stage, direction, position, length, pieces freed.
std::vector<std::string> CutListHeadings(const TextLookup& text);

std::string DirectionText(CutDirection direction, const TextLookup& text);

// A freed part by its initials, or its size when it has none; an offcut by its shown size in
// brackets.
std::string FreedPiecesText(const Project& project, const SheetCuts& sheet, const SawCut& cut,
                            LengthUnit unit, Tenths kerf);

std::vector<CutListRow> CutListRows(const Project& project, const SheetCuts& sheet, LengthUnit unit,
                                    Tenths kerf, const TextLookup& text);

// "Cut list 2 (x3)  2800 x 2070 mm": the title of a layout's list.
std::string CutListTitle(const Project& project, const LayoutList& layouts, int32_t layoutIndex,
                         LengthUnit unit, const TextLookup& text);

// Every layout: its title, the aligned table and the sum of the cut lengths. A layout no saw
// can cut says so instead of listing cuts.
std::string CutListText(const Project& project, const LayoutList& layouts, LengthUnit unit,
                        Tenths kerf, const TextLookup& text);

// One line per cut with fixed column names, for scripts: layout, sheet, repeat, number,
// stage, direction (along, across), position, line (the cut's place from the sheet's corner),
// length, kerf, pieces. Lengths in the unit.
std::string CutListCsv(const Project& project, const LayoutList& layouts, LengthUnit unit,
                       Tenths kerf, const TextLookup& text);

}  // namespace trimora

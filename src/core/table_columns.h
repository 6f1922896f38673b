// The columns of the sheet table and the part table, named once for every reader and writer,
// and the prepared size of a part row (typed size + kerf - the band thicknesses of the edges
// crossing it), computed in one place for the run and for the project reader alike.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/length_units.h"
#include "core/text_grid.h"

namespace trimora {

// Both tables: column 0 holds no data.
inline constexpr int kLengthColumn = 1;
inline constexpr int kWidthColumn = 2;
inline constexpr int kQuantityColumn = 3;
inline constexpr int kDescriptionColumn = 4;  // sheet table
inline constexpr int kInitialsColumn = 4;     // part table
// The most characters a name (part initials, sheet description) holds, typed or imported.
inline constexpr int kMaxNameChars = 20;

// Part table: the grain flag and the four edges. Columns 6, 7 hold the band names of the
// edges along the length, 8, 9 those along the width; the thickness of each edge is four
// columns right of its name (10..13) and its diagram mark eight columns right (14..17).
inline constexpr int kGrainColumn = 5;
inline constexpr int kFirstBandColumn = 6;
inline constexpr int kLastBandColumn = 9;
inline constexpr int kBandThicknessOffset = 4;
inline constexpr int kBandMarkOffset = 8;
inline constexpr int kFirstBandThicknessColumn = kFirstBandColumn + kBandThicknessOffset;
inline constexpr int kFirstBandMarkColumn = kFirstBandColumn + kBandMarkOffset;
inline constexpr int kEdgeCount = 4;
// Band names of the edges along the length (6, 7) and along the width (8, 9).
inline constexpr std::array<int, 2> kLengthEdgeBandColumns = {kFirstBandColumn,
                                                              kFirstBandColumn + 1};
inline constexpr std::array<int, 2> kWidthEdgeBandColumns = {kFirstBandColumn + 2,
                                                             kFirstBandColumn + 3};
// Thicknesses of the bands on the two edges along the length (10, 11) and on the two edges
// along the width (12, 13).
inline constexpr std::array<int, 2> kLengthEdgeThicknessColumns = {kFirstBandThicknessColumn,
                                                                   kFirstBandThicknessColumn + 1};
inline constexpr std::array<int, 2> kWidthEdgeThicknessColumns = {kFirstBandThicknessColumn + 2,
                                                                  kFirstBandThicknessColumn + 3};

// The columns that hold lengths, re-expressed whenever the unit changes.
inline constexpr std::array<int, 2> kSheetLengthColumns = {kLengthColumn, kWidthColumn};
inline constexpr std::array<int, 6> kPartLengthColumns = {kLengthColumn,
                                                          kWidthColumn,
                                                          kLengthEdgeThicknessColumns[0],
                                                          kLengthEdgeThicknessColumns[1],
                                                          kWidthEdgeThicknessColumns[0],
                                                          kWidthEdgeThicknessColumns[1]};

struct PreparedSize {
    Tenths length = 0;
    Tenths width = 0;
};

// A band thickness as the number it is: read in the unit, or else, in the inch units (4, 5),
// as a decimal number of inches (0.04), and in the decimal units (0-3) as an inch fraction
// (1/32 with the inch mark). Band thicknesses come from the band table, which may hold them
// in another unit than the project's. -1 when the text reads neither way or is negative.
Tenths ReadBandThickness(std::string_view text, LengthUnit unit);

// A band thickness cell: empty, unreadable or negative cells subtract nothing.
Tenths BandThicknessCell(std::string_view text, LengthUnit unit);

// The prepared size of part row `row` from its typed length and width (already read: the run
// refuses a cell the project reader takes as 0). The bands of the edges along the length
// (columns 10, 11) make the part narrower, those along the width (12, 13) shorter. The kerf
// is the 16-bit Testera setting; the result is clamped to the Tenths range.
PreparedSize PreparedPartSize(const TextGrid& parts, int32_t row, Tenths length, Tenths width,
                              Tenths kerf, LengthUnit unit);

}  // namespace trimora

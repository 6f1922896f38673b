// How the fields of a part row are read together: a band thickness as the number it is, and
// the prepared size of a part (typed size + kerf - the band thicknesses of the edges crossing
// it), computed in one place for the run and for the project reader alike.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/length_units.h"
#include "core/table_rows.h"

namespace trimora {

// The most characters a name (part initials, sheet description) holds, typed or imported.
inline constexpr int kMaxNameChars = 20;
// The most characters a material ("Melamine white 18 mm") holds, typed or imported: a name
// that also says board, colour and thickness.
inline constexpr int kMaxMaterialChars = 40;

struct PreparedSize {
    Tenths length = 0;
    Tenths width = 0;
};

// A band thickness as the number it is: read in the unit, or else, in the inch units (4, 5),
// as a decimal number of inches (0.04), and in the decimal units (0-3) as an inch fraction
// (1/32 with the inch mark). Band thicknesses come from the band table, which may hold them
// in another unit than the project's. -1 when the text reads neither way or is negative.
Tenths ReadBandThickness(std::string_view text, LengthUnit unit);

// A band thickness field: empty, unreadable or negative texts subtract nothing.
Tenths BandThicknessCell(std::string_view text, LengthUnit unit);

// The prepared size of a part row from its typed length and width (already read: the run
// refuses a size the project reader takes as 0). The bands of the edges along the length
// make the part narrower, those along the width shorter. The kerf is the 16-bit Testera
// setting; the result is clamped to the Tenths range.
PreparedSize PreparedPartSize(const PartRow& part, Tenths length, Tenths width, Tenths kerf,
                              LengthUnit unit);

}  // namespace trimora

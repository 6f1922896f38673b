// The yield of a sheet as every output shows it: the cut area of the parts on it (finished
// sizes less their edge bands, without the kerf) over the sheet's area.
#pragma once

#include <cstdint>

#include "core/length_units.h"
#include "core/project.h"

namespace trimora {

struct CutSize {
    Tenths length = 0;
    Tenths width = 0;
};

// The cut size of a part row: its finished size less the thickness of the bands on the
// edges across it, read in the unit; unreadable or empty fields count as 0.
CutSize PartCutSize(const PartRow& part, LengthUnit unit);

// Percent of the sheet (number counted from 1) that its parts cover, in single precision
// like the report's yield; 0 for a sheet that is not in the result or has no area.
float SheetYield(const Project& project, int32_t sheet, LengthUnit unit);

}  // namespace trimora

// The change of the length unit of the open project: the five length settings, both tables
// and the band file go over to the new unit together.
#pragma once

#include <array>
#include <string>

namespace trimora {

// The texts after a unit change.
struct UnitChangeOutcome {
    bool changed = false;                    // false when the unit is the current one or not 0..5
    std::array<std::string, 5> lengthTexts;  // the five fields, in kSettingsLengthFields order
    int sheetCellsKept = 0;                  // cells that did not convert and kept their text
    int partCellsKept = 0;
    int bandCellsKept = 0;
    int bandFileError = 0;  // 0 or the band file's write error (kTextBandFileNotWritten)
};

}  // namespace trimora

/*
 * Shrinks each sheet by its trim strips so layout methods work on the usable rectangle, then
 * shifts records laid out there by the same trim so they sit on the full board. A negative trim is
 * treated as 0 in both directions.
 */
#include "optimiser/board_trim.h"

#include <algorithm>

namespace trimora {

bool AnyTrim(const std::vector<SheetInstance>& sheets) {
    return std::any_of(sheets.begin(), sheets.end(),
                       [](const SheetInstance& s) { return s.trimX != 0 || s.trimY != 0; });
}

SheetInstance UsableSheet(const SheetInstance& sheet) {
    SheetInstance usable = sheet;
    // The trim is taken from both ends: a 2800 long sheet with trimX 10 leaves 2780.
    usable.length = std::max<int32_t>(sheet.length - 2 * std::max(sheet.trimX, 0), 0);
    usable.width = std::max<int32_t>(sheet.width - 2 * std::max(sheet.trimY, 0), 0);
    usable.trimX = usable.trimY = 0;
    return usable;
}

std::vector<SheetInstance> UsableSheets(const std::vector<SheetInstance>& sheets) {
    std::vector<SheetInstance> usable;
    usable.reserve(sheets.size());
    for (const SheetInstance& s : sheets) usable.push_back(UsableSheet(s));
    return usable;
}

void MoveOntoBoards(const std::vector<SheetInstance>& sheets, std::vector<PlacedPart>& parts,
                    std::vector<Offcut>& offcuts) {
    auto shift = [&sheets](int32_t number, int32_t& dx, int32_t& dy) {
        dx = dy = 0;
        // Sheet numbers are 1-based positions in `sheets`; a number outside that range gets no
        // shift.
        if (number < 1 || static_cast<size_t>(number) > sheets.size()) return;
        const SheetInstance& s = sheets[static_cast<size_t>(number) - 1];
        dx = std::max(s.trimX, 0);
        dy = std::max(s.trimY, 0);
    };
    int32_t dx = 0, dy = 0;
    for (PlacedPart& p : parts) {
        shift(p.sheet, dx, dy);
        p.x1 += dx, p.x2 += dx, p.y1 += dy, p.y2 += dy;
    }
    for (Offcut& o : offcuts) {
        shift(o.sheet, dx, dy);
        o.x1 += dx, o.x2 += dx, o.y1 += dy, o.y2 += dy;
    }
}

}  // namespace trimora

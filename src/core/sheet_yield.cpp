#include "core/sheet_yield.h"

#include <algorithm>

#include "core/table_columns.h"

namespace trimora {

namespace {

Tenths ReadLength(const TextGrid& parts, int column, int32_t row, LengthUnit unit) {
    return std::max<Tenths>(ParseLength(unit, parts.Cell(column, row)), 0);
}

}  // namespace

CutSize PartCutSize(const TextGrid& parts, int32_t row, LengthUnit unit) {
    const auto thickness = [&](int bandColumn) {
        return ReadLength(parts, bandColumn + kBandThicknessOffset, row, unit);
    };
    CutSize size;
    size.length =
        std::max(ReadLength(parts, kLengthColumn, row, unit) - thickness(kWidthEdgeBandColumns[0]) -
                     thickness(kWidthEdgeBandColumns[1]),
                 0);
    size.width =
        std::max(ReadLength(parts, kWidthColumn, row, unit) - thickness(kLengthEdgeBandColumns[0]) -
                     thickness(kLengthEdgeBandColumns[1]),
                 0);
    return size;
}

float SheetYield(const Project& project, int32_t sheet, LengthUnit unit) {
    const auto& sheets = project.input.SheetInstances;
    if (sheet < 1 || static_cast<size_t>(sheet) > sheets.size()) return 0;
    const SheetInstance& instance = sheets[static_cast<size_t>(sheet) - 1];
    const int64_t sheetArea = static_cast<int64_t>(instance.length) * instance.width;
    if (sheetArea <= 0) return 0;
    uint64_t partsArea = 0;
    for (const PlacedPart& p : project.result.PlacedParts) {
        if (p.sheet != sheet || p.row < 1 || p.row > project.PartRowCount) continue;
        const CutSize size = PartCutSize(project.parts, p.row, unit);
        partsArea += static_cast<uint64_t>(static_cast<int64_t>(size.length) * size.width);
    }
    return static_cast<float>(100.0 * static_cast<double>(partsArea) /
                              static_cast<double>(sheetArea));
}

}  // namespace trimora

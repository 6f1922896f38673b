#include "core/sheet_yield.h"

#include <algorithm>

namespace trimora {

namespace {

Tenths ReadLength(const LengthField& field, LengthUnit unit) {
    return std::max<Tenths>(field.In(unit), 0);
}

}  // namespace

CutSize PartCutSize(const PartRow& part, LengthUnit unit) {
    const auto thickness = [&](int edge) { return ReadLength(part.edges[edge].thickness, unit); };
    CutSize size;
    size.length = std::max(
        ReadLength(part.length, unit) - thickness(kWidthEdges[0]) - thickness(kWidthEdges[1]), 0);
    size.width = std::max(
        ReadLength(part.width, unit) - thickness(kLengthEdges[0]) - thickness(kLengthEdges[1]), 0);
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
        const CutSize size = PartCutSize(project.parts[p.row], unit);
        partsArea += static_cast<uint64_t>(static_cast<int64_t>(size.length) * size.width);
    }
    return static_cast<float>(100.0 * static_cast<double>(partsArea) /
                              static_cast<double>(sheetArea));
}

}  // namespace trimora

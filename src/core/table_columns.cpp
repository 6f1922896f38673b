#include "core/table_columns.h"

#include <algorithm>
#include <limits>

namespace trimora {

namespace {

Tenths Prepared(Tenths size, int64_t kerf, Tenths bandA, Tenths bandB) {
    const int64_t value = int64_t{size} + kerf - bandA - bandB;
    return static_cast<Tenths>(std::clamp<int64_t>(value, std::numeric_limits<Tenths>::min(),
                                                   std::numeric_limits<Tenths>::max()));
}

}  // namespace

Tenths ReadBandThickness(std::string_view text, LengthUnit unit) {
    Tenths value = ParseLength(unit, text);
    if (value == -1) {
        if (unit == 4 || unit == 5)
            value = ParseLength(3, text);
        else if (unit >= 0 && unit <= 3 && text.find_first_of("/\"") != std::string_view::npos)
            value = ParseLength(4, text);
    }
    return value < 0 ? -1 : value;
}

Tenths BandThicknessCell(std::string_view text, LengthUnit unit) {
    if (text.empty()) return 0;
    return std::max<Tenths>(ReadBandThickness(text, unit), 0);
}

PreparedSize PreparedPartSize(const PartRow& part, Tenths length, Tenths width, Tenths kerf,
                              LengthUnit unit) {
    const int64_t saw = std::clamp<int64_t>(kerf, 0, 65535);
    auto band = [&](int edge) { return BandThicknessCell(part.edges[edge].thickness.text, unit); };
    PreparedSize size;
    size.length = Prepared(length, saw, band(kWidthEdges[0]), band(kWidthEdges[1]));
    size.width = Prepared(width, saw, band(kLengthEdges[0]), band(kLengthEdges[1]));
    return size;
}

}  // namespace trimora

#include "core/column_widths.h"

#include <algorithm>
#include <cstdint>

namespace trimora {

std::vector<int> FitColumnWidths(const std::vector<int>& proposed,
                                 const std::vector<int>& minimum) {
    std::vector<int> widths = proposed;
    const size_t n = std::min(proposed.size(), minimum.size());
    int64_t deficit = 0;
    for (size_t i = 0; i < n; ++i) {
        if (widths[i] < minimum[i]) {
            deficit += minimum[i] - widths[i];
            widths[i] = minimum[i];
        }
    }
    if (deficit == 0) return widths;

    int64_t room = 0;
    for (size_t i = 0; i < n; ++i) room += std::max(widths[i] - minimum[i], 0);
    if (room <= deficit) {
        for (size_t i = 0; i < n; ++i) widths[i] = minimum[i];
        return widths;
    }
    // Each column gives its share of the deficit, rounded down; the pixels left over come
    // from the columns with the most room still above their minimum.
    int64_t given = 0;
    for (size_t i = 0; i < n; ++i) {
        const int64_t spare = std::max(widths[i] - minimum[i], 0);
        const int64_t share = deficit * spare / room;
        widths[i] -= static_cast<int>(share);
        given += share;
    }
    while (given < deficit) {
        size_t widest = 0;
        for (size_t i = 1; i < n; ++i)
            if (widths[i] - minimum[i] > widths[widest] - minimum[widest]) widest = i;
        --widths[widest];
        ++given;
    }
    return widths;
}

}  // namespace trimora

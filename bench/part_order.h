// Generated jobs list their part rows as the program sorts them: largest area first, rows
// numbered 1.. in that order. Shared by the benchmarks and the tests that generate jobs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/run_records.h"

namespace trimora {

inline void SortPartsLargestFirst(std::vector<PartInput>& parts) {
    std::stable_sort(parts.begin(), parts.end(), [](const PartInput& a, const PartInput& b) {
        return static_cast<int64_t>(a.length) * a.width > static_cast<int64_t>(b.length) * b.width;
    });
    for (size_t i = 0; i < parts.size(); ++i) parts[i].row = static_cast<int32_t>(i) + 1;
}

}  // namespace trimora

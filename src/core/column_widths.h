// Widths of table columns that share a fixed width: each column proposes its share, and no
// column may end narrower than its minimum (its caption, or room for a useful name).
#pragma once

#include <vector>

namespace trimora {

// Columns proposed narrower than their minimum are widened to it; the width this takes is
// taken back from the columns that have room above their own minimum, in proportion to that
// room, so the total stays the same whenever the minimums allow it. When they do not, every
// column gets its minimum. The two lists have one entry per column.
std::vector<int> FitColumnWidths(const std::vector<int>& proposed, const std::vector<int>& minimum);

}  // namespace trimora

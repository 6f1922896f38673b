#include "optimiser/guillotine.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace trimora {

namespace {

struct Box {
    Tenths x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct Range {
    size_t begin = 0, end = 0;
};

// Splits boxes[range] by every through cut across the given axis (vertical cuts when
// alongX: lines x = c that no box crosses), pushing the groups between the cuts. Returns
// false, leaving the stack as it was, when there is no such cut.
bool SplitByThroughCuts(std::vector<Box>& boxes, Range range, bool alongX,
                        std::vector<Range>& stack) {
    auto lo = [alongX](const Box& b) { return alongX ? b.x1 : b.y1; };
    auto hi = [alongX](const Box& b) { return alongX ? b.x2 : b.y2; };
    const auto first = boxes.begin() + static_cast<std::ptrdiff_t>(range.begin);
    const auto last = boxes.begin() + static_cast<std::ptrdiff_t>(range.end);
    std::sort(first, last, [&](const Box& a, const Box& b) { return lo(a) < lo(b); });
    Tenths reach = hi(boxes[range.begin]);
    size_t start = range.begin;
    for (size_t i = range.begin + 1; i < range.end; ++i) {
        // Everything before i ends at or before `reach`: a cut there crosses nothing.
        if (lo(boxes[i]) >= reach) {
            stack.push_back({start, i});
            start = i;
        }
        reach = std::max(reach, hi(boxes[i]));
    }
    if (start == range.begin) return false;
    stack.push_back({start, range.end});
    return true;
}

bool BoxesCuttable(std::vector<Box>& boxes, Tenths length, Tenths width) {
    for (const Box& b : boxes)
        if (b.x2 <= b.x1 || b.y2 <= b.y1 || b.x1 < 0 || b.y1 < 0 || b.x2 > length || b.y2 > width)
            return false;
    // Each group between through cuts is a smaller board of its own; a group that neither
    // direction can split while it holds two or more rectangles cannot be cut apart.
    std::vector<Range> stack{{0, boxes.size()}};
    while (!stack.empty()) {
        const Range range = stack.back();
        stack.pop_back();
        if (range.end - range.begin < 2) continue;
        if (SplitByThroughCuts(boxes, range, true, stack)) continue;
        if (SplitByThroughCuts(boxes, range, false, stack)) continue;
        return false;
    }
    return true;
}

}  // namespace

bool IsGuillotineCuttable(const SheetCutLayout& sheet) {
    std::vector<Box> boxes;
    boxes.reserve(sheet.parts.size() + sheet.offcuts.size());
    for (const PlacedPart& p : sheet.parts) boxes.push_back({p.x1, p.y1, p.x2, p.y2});
    for (const Offcut& o : sheet.offcuts) boxes.push_back({o.x1, o.y1, o.x2, o.y2});
    return BoxesCuttable(boxes, sheet.length, sheet.width);
}

bool AllSheetsGuillotineCuttable(const std::vector<SheetInstance>& sheets,
                                 const std::vector<PlacedPart>& parts,
                                 const std::vector<Offcut>& offcuts) {
    // Sheet numbers are the 1-based positions; a list numbered otherwise is looked up.
    bool positional = true;
    for (size_t s = 0; s < sheets.size() && positional; ++s)
        positional = sheets[s].number == static_cast<int64_t>(s) + 1;
    std::unordered_map<int32_t, size_t> byNumber;
    if (!positional)
        for (size_t s = 0; s < sheets.size(); ++s) byNumber.emplace(sheets[s].number, s);
    std::vector<std::vector<Box>> bySheet(sheets.size());
    auto add = [&](int32_t sheet, Box box) {
        size_t index = 0;
        if (positional) {
            if (sheet < 1 || sheet > static_cast<int64_t>(sheets.size())) return false;
            index = static_cast<size_t>(sheet - 1);
        } else {
            const auto found = byNumber.find(sheet);
            if (found == byNumber.end()) return false;
            index = found->second;
        }
        bySheet[index].push_back(box);
        return true;
    };
    for (const PlacedPart& p : parts)
        if (!add(p.sheet, {p.x1, p.y1, p.x2, p.y2})) return false;
    for (const Offcut& o : offcuts)
        if (!add(o.sheet, {o.x1, o.y1, o.x2, o.y2})) return false;
    for (size_t s = 0; s < sheets.size(); ++s)
        if (!BoxesCuttable(bySheet[s], sheets[s].length, sheets[s].width)) return false;
    return true;
}

}  // namespace trimora

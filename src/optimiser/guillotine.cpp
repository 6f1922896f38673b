/*
 * Checks whether a sheet's parts and offcuts can be separated by through cuts alone, by splitting
 * recursively. A range of rectangles is sorted along one axis and split wherever no rectangle
 * spans the coordinate. Each resulting group goes onto a work stack and is tested again along both
 * axes, and a group of two or more that neither axis splits makes the layout uncuttable. The
 * single-sheet check and the all-sheets check both gather the rectangles into CutBox arrays and
 * use one range stack as scratch storage.
 */
#include "optimiser/guillotine.h"

#include <algorithm>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>

namespace trimora {

namespace {

using Box = CutBox;
using Range = CutRange;

}  // namespace

// Needs a non-empty range, since the first box's upper edge seeds the reach. Example along x:
// boxes [0,10), [10,30), [12,20) sorted give reach 10; the second box starts at 10, so [begin,
// begin+1) is appended. Reach then becomes 30, the third box at 12 lies under it, and the last
// group holds the other two.
bool SplitByThroughCuts(std::span<Box> boxes, Range range, bool alongX, std::vector<Range>& stack) {
    auto lo = [alongX](const Box& b) { return alongX ? b.x1 : b.y1; };
    auto hi = [alongX](const Box& b) { return alongX ? b.x2 : b.y2; };
    const auto first = boxes.begin() + static_cast<std::ptrdiff_t>(range.begin);
    const auto last = boxes.begin() + static_cast<std::ptrdiff_t>(range.end);
    // The sort reorders the caller's boxes in place; a later split of the same range sorts it
    // again along its own axis.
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
    // No group has been appended when no cut was found, so the caller can try the other axis on
    // the same range.
    if (start == range.begin) return false;
    stack.push_back({start, range.end});
    return true;
}

namespace {

bool BoxesCuttable(std::span<Box> boxes, Tenths length, Tenths width, std::vector<Range>& stack) {
    for (const Box& b : boxes)
        if (b.x2 <= b.x1 || b.y2 <= b.y1 || b.x1 < 0 || b.y1 < 0 || b.x2 > length || b.y2 > width)
            return false;
    // Each group between through cuts is a smaller board of its own; a group that neither
    // direction can split while it holds two or more rectangles cannot be cut apart.
    stack.assign(1, Range{0, boxes.size()});
    // Each successful split pushes at least two strictly smaller ranges, so the loop ends, and the
    // order in which groups are taken does not change the answer.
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
    std::vector<Range> stack;
    return BoxesCuttable(boxes, sheet.length, sheet.width, stack);
}

bool AllSheetsGuillotineCuttable(const std::vector<SheetInstance>& sheets,
                                 const std::vector<PlacedPart>& parts,
                                 const std::vector<Offcut>& offcuts) {
    // Sheet numbers are the 1-based positions; a list numbered otherwise is looked up.
    bool positional = true;
    for (size_t s = 0; s < sheets.size() && positional; ++s)
        positional = sheets[s].number == static_cast<int64_t>(s) + 1;
    // Built only for irregular numbering; when a sheet number repeats, emplace keeps the first
    // sheet with it.
    std::unordered_map<int32_t, size_t> byNumber;
    if (!positional)
        for (size_t s = 0; s < sheets.size(); ++s) byNumber.emplace(sheets[s].number, s);
    auto indexOf = [&](int32_t sheet) -> std::optional<size_t> {
        if (positional) {
            if (sheet < 1 || sheet > static_cast<int64_t>(sheets.size())) return std::nullopt;
            return static_cast<size_t>(sheet - 1);
        }
        const auto found = byNumber.find(sheet);
        if (found == byNumber.end()) return std::nullopt;
        return found->second;
    };

    // The rectangles of all sheets in one array, sheet by sheet (a counting sort).
    std::vector<size_t> start(sheets.size() + 1, 0);
    std::vector<size_t> index;
    index.reserve(parts.size() + offcuts.size());
    for (const PlacedPart& p : parts) {
        const std::optional<size_t> i = indexOf(p.sheet);
        // A record pointing at no sheet fails the whole result before any layout is checked.
        if (!i) return false;
        index.push_back(*i);
        ++start[*i + 1];
    }
    for (const Offcut& o : offcuts) {
        const std::optional<size_t> i = indexOf(o.sheet);
        if (!i) return false;
        index.push_back(*i);
        ++start[*i + 1];
    }
    // Example: two sheets with parts on sheets 2, 1, 2 give counts [0,1,2] and prefix sums
    // [0,1,3], so sheet 1 owns boxes[0,1) and sheet 2 owns boxes[1,3).
    for (size_t s = 0; s < sheets.size(); ++s) start[s + 1] += start[s];
    std::vector<Box> boxes(index.size());
    // One write cursor per sheet, starting at its first slot; the boxes' id stays at its default,
    // since only separability is checked.
    std::vector<size_t> next(start.begin(), start.end() - 1);
    size_t k = 0;
    for (const PlacedPart& p : parts) boxes[next[index[k++]]++] = {p.x1, p.y1, p.x2, p.y2};
    for (const Offcut& o : offcuts) boxes[next[index[k++]]++] = {o.x1, o.y1, o.x2, o.y2};

    std::vector<Range> stack;
    for (size_t s = 0; s < sheets.size(); ++s) {
        const std::span<Box> sheet(boxes.data() + start[s], start[s + 1] - start[s]);
        if (!BoxesCuttable(sheet, sheets[s].length, sheets[s].width, stack)) return false;
    }
    return true;
}

}  // namespace trimora

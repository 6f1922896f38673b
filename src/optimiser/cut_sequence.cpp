#include "optimiser/cut_sequence.h"

#include <algorithm>
#include <span>

namespace trimora {

namespace {

struct Board {
    Tenths x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Where the board really ends: a cut took the kerf off the far end of the piece before it.
    Tenths realX2 = 0, realY2 = 0;
};

struct Node {
    CutRange range;
    Board board;
    int32_t stage = 1;
};

// The work list holds the operator's next steps: a cut to make, or a piece of board to take
// apart. A piece is finished before the cut that takes off the next one.
struct Step {
    bool isCut = false;
    SawCut cut;
    Node node;
};

bool Fills(const CutBox& box, const Board& board) {
    // The real ends do not count: a record carries the kerf a cut takes off it.
    return box.x1 == board.x1 && box.y1 == board.y1 && box.x2 == board.x2 && box.y2 == board.y2;
}

}  // namespace

std::optional<std::vector<SawCut>> BuildCutSequence(const SheetCutLayout& sheet, Tenths kerf) {
    std::vector<CutBox> boxes;
    boxes.reserve(sheet.parts.size() + sheet.offcuts.size());
    const auto partCount = static_cast<int32_t>(sheet.parts.size());
    int32_t id = 0;
    for (const PlacedPart& p : sheet.parts) boxes.push_back({p.x1, p.y1, p.x2, p.y2, id++});
    for (const Offcut& o : sheet.offcuts) boxes.push_back({o.x1, o.y1, o.x2, o.y2, id++});
    for (const CutBox& b : boxes)
        if (b.x2 <= b.x1 || b.y2 <= b.y1 || b.x1 < 0 || b.y1 < 0 || b.x2 > sheet.length ||
            b.y2 > sheet.width)
            return std::nullopt;
    kerf = std::max<Tenths>(kerf, 0);

    const std::span<CutBox> all(boxes);
    std::vector<SawCut> cuts;
    std::vector<Step> work;
    work.push_back(
        {false,
         {},
         {{0, boxes.size()}, {0, 0, sheet.length, sheet.width, sheet.length, sheet.width}, 1}});
    std::vector<CutRange> groups;
    while (!work.empty()) {
        Step step = std::move(work.back());
        work.pop_back();
        if (step.isCut) {
            step.cut.number = static_cast<int32_t>(cuts.size()) + 1;
            cuts.push_back(std::move(step.cut));
            continue;
        }
        const Node node = step.node;
        const size_t count = node.range.end - node.range.begin;
        if (count == 0) continue;  // waste
        if (count == 1 && Fills(boxes[node.range.begin], node.board)) continue;

        // Through cuts between groups of pieces, first across the length, then along it.
        bool alongX = true;
        groups.clear();
        if (count >= 2 && !SplitByThroughCuts(all, node.range, true, groups)) {
            alongX = false;
            if (!SplitByThroughCuts(all, node.range, false, groups)) groups.clear();
        }
        if (groups.empty()) {
            // One group: only waste at the board's edges can be cut off.
            groups.push_back(node.range);
            Tenths loX = node.board.x2, hiX = node.board.x1;
            for (size_t i = node.range.begin; i < node.range.end; ++i) {
                loX = std::min(loX, boxes[i].x1);
                hiX = std::max(hiX, boxes[i].x2);
            }
            alongX = loX > node.board.x1 || hiX < node.board.x2;
            if (!alongX && count >= 2) return std::nullopt;
        }

        const Tenths boardLo = alongX ? node.board.x1 : node.board.y1;
        const Tenths boardHi = alongX ? node.board.x2 : node.board.y2;
        struct Slice {
            CutRange range;
            Tenths lo, hi;
        };
        std::vector<Slice> slices;
        std::vector<Tenths> lines;
        Tenths start = boardLo;
        for (const CutRange& g : groups) {
            Tenths lo = boardHi, hi = boardLo;
            for (size_t i = g.begin; i < g.end; ++i) {
                lo = std::min(lo, alongX ? boxes[i].x1 : boxes[i].y1);
                hi = std::max(hi, alongX ? boxes[i].x2 : boxes[i].y2);
            }
            if (lo > start) {
                slices.push_back({{g.begin, g.begin}, start, lo});
                lines.push_back(lo);
                start = lo;
            }
            slices.push_back({g, start, hi});
            start = hi;
            if (hi < boardHi) lines.push_back(hi);
        }
        if (start < boardHi) slices.push_back({{node.range.end, node.range.end}, start, boardHi});

        auto boardOf = [&](const Slice& s, Tenths realHi) {
            Board b = node.board;
            (alongX ? b.x1 : b.y1) = s.lo;
            (alongX ? b.x2 : b.y2) = s.hi;
            (alongX ? b.realX2 : b.realY2) = realHi;
            return b;
        };
        const Tenths realEnd = alongX ? node.board.realX2 : node.board.realY2;
        auto freeIfSingle = [&](const Slice& s, SawCut& cut) {
            if (s.range.end - s.range.begin != 1 || !Fills(boxes[s.range.begin], boardOf(s, s.hi)))
                return;
            const int32_t piece = boxes[s.range.begin].id;
            if (piece < partCount)
                cut.freedParts.push_back(piece);
            else
                cut.freedOffcuts.push_back(piece - partCount);
        };
        const size_t last = slices.size() - 1;
        work.push_back(
            {false, {}, {slices[last].range, boardOf(slices[last], realEnd), node.stage + 1}});
        for (size_t k = last; k-- > 0;) {
            SawCut cut;
            cut.kerf = std::min(kerf, lines[k] - slices[k].lo);
            work.push_back(
                {false,
                 {},
                 {slices[k].range, boardOf(slices[k], lines[k] - cut.kerf), node.stage + 1}});
            cut.stage = node.stage;
            cut.direction = alongX ? CutDirection::kAcrossLength : CutDirection::kAlongLength;
            cut.position = lines[k];
            cut.from = alongX ? node.board.y1 : node.board.x1;
            cut.to = alongX ? node.board.y2 : node.board.x2;
            cut.sawn =
                std::max<Tenths>((alongX ? node.board.realY2 : node.board.realX2) - cut.from, 0);
            cut.offset = lines[k] - cut.kerf - slices[k].lo;
            freeIfSingle(slices[k], cut);
            if (k + 1 == last) freeIfSingle(slices[last], cut);
            work.push_back({true, std::move(cut), {}});
        }
    }
    return cuts;
}

int64_t TotalCutLength(const std::vector<SawCut>& cuts) {
    int64_t total = 0;
    for (const SawCut& c : cuts) total += c.Length();
    return total;
}

int64_t TotalSawnLength(const std::vector<SawCut>& cuts) {
    int64_t total = 0;
    for (const SawCut& c : cuts) total += c.sawn;
    return total;
}

}  // namespace trimora

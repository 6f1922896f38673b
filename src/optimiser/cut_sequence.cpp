/*
 * Turns a sheet's placed parts and offcuts into the operator's ordered list of guillotine cuts, or
 * refuses the layout. BuildTree keeps an explicit stack of steps. Each board node is split into
 * groups by through cuts, or failing that has its edge waste cut off; its slices and cuts are
 * pushed in reverse, so cuts are numbered depth first as they are popped. BuildUnderRules chooses
 * the first-cut direction, and BuildCutSequence checks the trims and puts the trim cuts before the
 * tree, renumbering the whole list. The remaining functions check cut rules over a result's sheets
 * and total the cut and sawn lengths.
 */
#include "optimiser/cut_sequence.h"

#include <algorithm>
#include <span>

namespace trimora {

namespace {

// x1..x2 and y1..y2 are the board as the rectangle records give it, including any kerf on the far
// side.
struct Board {
    Tenths x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Where the board really ends: a cut took the kerf off the far end of the piece before it.
    Tenths realX2 = 0, realY2 = 0;
};

// range indexes the boxes that lie on this board; stage is the stage of the cuts made through it.
struct Node {
    CutRange range;
    Board board;
    int32_t stage = 1;
    // The direction this board's cuts must run: -1 either (across where it can), 0 across,
    // 1 along. Only the whole board is ever held to one.
    int force = -1;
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

namespace {

// Boxes take ids with parts first and offcuts after, so an id at or above partCount is an offcut
// index plus partCount. force: -1 free, 0 across the length, 1 along it.
std::optional<std::vector<SawCut>> BuildTree(const SheetCutLayout& sheet, Tenths kerf, int force) {
    std::vector<CutBox> boxes;
    boxes.reserve(sheet.parts.size() + sheet.offcuts.size());
    const auto partCount = static_cast<int32_t>(sheet.parts.size());
    int32_t id = 0;
    for (const PlacedPart& p : sheet.parts) boxes.push_back({p.x1, p.y1, p.x2, p.y2, id++});
    for (const Offcut& o : sheet.offcuts) boxes.push_back({o.x1, o.y1, o.x2, o.y2, id++});
    // An empty box, or one reaching outside the trim lines, refuses the layout.
    for (const CutBox& b : boxes)
        if (b.x2 <= b.x1 || b.y2 <= b.y1 || b.x1 < sheet.trimX || b.y1 < sheet.trimY ||
            b.x2 > sheet.length - sheet.trimX || b.y2 > sheet.width - sheet.trimY)
            return std::nullopt;

    const std::span<CutBox> all(boxes);
    std::vector<SawCut> cuts;
    std::vector<Step> work;
    // The trimmed board; a trim cut took the kerf off its far ends.
    const Tenths endX = sheet.length - sheet.trimX, endY = sheet.width - sheet.trimY;
    // Where a trim was cut, the real far end loses the kerf, but never falls below the trim start.
    // For example, length 1000, trimX 10 and kerf 4 give endX 990 and realX2 986.
    const Board whole{sheet.trimX,
                      sheet.trimY,
                      endX,
                      endY,
                      sheet.trimX > 0 ? std::max(endX - kerf, sheet.trimX) : endX,
                      sheet.trimY > 0 ? std::max(endY - kerf, sheet.trimY) : endY};
    work.push_back({false, {}, {{0, boxes.size()}, whole, 1, force}});
    std::vector<CutRange> groups;
    while (!work.empty()) {
        // The list is a stack, so steps are pushed in the reverse of the operator's order.
        Step step = std::move(work.back());
        work.pop_back();
        if (step.isCut) {
            // Numbers are given as cuts are popped, which is the operator's order.
            step.cut.number = static_cast<int32_t>(cuts.size()) + 1;
            cuts.push_back(std::move(step.cut));
            continue;
        }
        const Node node = step.node;
        const size_t count = node.range.end - node.range.begin;
        if (count == 0) continue;  // waste
        if (count == 1 && Fills(boxes[node.range.begin], node.board)) continue;

        // Through cuts between groups of pieces, first across the length, then along it.
        bool alongX = node.force != 1;
        groups.clear();
        // A forced direction that finds no through cut falls back to one group; a free one tries
        // lines at y next.
        if (count >= 2 && !SplitByThroughCuts(all, node.range, alongX, groups)) {
            if (node.force < 0) {
                alongX = false;
                if (!SplitByThroughCuts(all, node.range, false, groups)) groups.clear();
            } else {
                groups.clear();
            }
        }
        if (groups.empty()) {
            // One group: only waste at the board's edges can be cut off.
            Tenths loX = node.board.x2, hiX = node.board.x1;
            Tenths loY = node.board.y2, hiY = node.board.y1;
            for (size_t i = node.range.begin; i < node.range.end; ++i) {
                loX = std::min(loX, boxes[i].x1);
                hiX = std::max(hiX, boxes[i].x2);
                loY = std::min(loY, boxes[i].y1);
                hiY = std::max(hiY, boxes[i].y2);
            }
            // A margin between the boxes' extent and the board's side is waste that can be cut
            // off.
            const bool wasteX = loX > node.board.x1 || hiX < node.board.x2;
            const bool wasteY = loY > node.board.y1 || hiY < node.board.y2;
            if (node.force >= 0 && !(node.force == 0 ? wasteX : wasteY)) {
                // Nothing to cut the required way: that stage makes no cut.
                work.push_back({false, {}, {node.range, node.board, node.stage + 1, -1}});
                continue;
            }
            groups.push_back(node.range);
            // Edge waste is cut at x positions when forced across or when there is waste in x;
            // otherwise at y positions.
            alongX = node.force >= 0 ? node.force == 0 : wasteX;
            // Several boxes that no through cut separates either way and that leave no waste in x
            // are refused.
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

        // Makes the sub-board of a slice, with the given real far end along the cut axis.
        auto boardOf = [&](const Slice& s, Tenths realHi) {
            Board b = node.board;
            (alongX ? b.x1 : b.y1) = s.lo;
            (alongX ? b.x2 : b.y2) = s.hi;
            (alongX ? b.realX2 : b.realY2) = realHi;
            return b;
        };
        // Only the last slice keeps the board's real end; each other slice ends at its line less
        // the kerf.
        const Tenths realEnd = alongX ? node.board.realX2 : node.board.realY2;
        // A cut frees a piece when its slice holds exactly one box that fills the slice's board.
        auto freeIfSingle = [&](const Slice& s, SawCut& cut) {
            if (s.range.end - s.range.begin != 1 || !Fills(boxes[s.range.begin], boardOf(s, s.hi)))
                return;
            const int32_t piece = boxes[s.range.begin].id;
            if (piece < partCount)
                cut.freedParts.push_back(piece);
            else
                cut.freedOffcuts.push_back(piece - partCount);
        };
        // Pushed order leaves cut 0 on top, then slice 0, cut 1, slice 1, and so on. Each slice,
        // with the children it pushes, is done before the next cut, and the last slice comes after
        // the last cut.
        const size_t last = slices.size() - 1;
        work.push_back(
            {false, {}, {slices[last].range, boardOf(slices[last], realEnd), node.stage + 1, -1}});
        for (size_t k = last; k-- > 0;) {
            SawCut cut;
            cut.kerf = std::min(kerf, lines[k] - slices[k].lo);
            work.push_back(
                {false,
                 {},
                 {slices[k].range, boardOf(slices[k], lines[k] - cut.kerf), node.stage + 1, -1}});
            cut.stage = node.stage;
            cut.direction = alongX ? CutDirection::kAcrossLength : CutDirection::kAlongLength;
            cut.position = lines[k];
            cut.from = alongX ? node.board.y1 : node.board.x1;
            cut.to = alongX ? node.board.y2 : node.board.x2;
            // The extent up to the real end, never below zero.
            cut.sawn =
                std::max<Tenths>((alongX ? node.board.realY2 : node.board.realX2) - cut.from, 0);
            cut.offset = lines[k] - cut.kerf - slices[k].lo;
            freeIfSingle(slices[k], cut);
            // The last cut also separates the final slice, so it may free that one too.
            if (k + 1 == last) freeIfSingle(slices[last], cut);
            work.push_back({true, std::move(cut), {}});
        }
    }
    return cuts;
}

// 0 for an empty list.
int32_t HighestStage(const std::vector<SawCut>& cuts) {
    int32_t stage = 0;
    for (const SawCut& c : cuts) stage = std::max(stage, c.stage);
    return stage;
}

// With a fixed direction only that tree is built. With either direction, the free tree is kept
// unless it exceeds the stage limit and an along-first tree needs fewer stages.
std::optional<std::vector<SawCut>> BuildUnderRules(const SheetCutLayout& sheet, Tenths kerf,
                                                   const CutRules& rules) {
    if (rules.firstCut != FirstCut::kEither)
        return BuildTree(sheet, kerf, rules.firstCut == FirstCut::kAcrossLength ? 0 : 1);
    std::optional<std::vector<SawCut>> across = BuildTree(sheet, kerf, -1);
    if (!across || !rules.Limited() || HighestStage(*across) <= rules.maxStages) return across;
    std::optional<std::vector<SawCut>> along = BuildTree(sheet, kerf, 1);
    if (along && HighestStage(*along) < HighestStage(*across)) return along;
    return across;
}

// The trim cuts, before every other: along the length first, then across the trimmed board.
std::vector<SawCut> TrimCuts(const SheetCutLayout& sheet, Tenths kerf) {
    std::vector<SawCut> cuts;
    const Tenths endX = sheet.length - sheet.trimX, endY = sheet.width - sheet.trimY;
    auto add = [&](CutDirection direction, Tenths position, Tenths lo, Tenths from, Tenths to,
                   Tenths realTo) {
        SawCut cut;
        cut.stage = 0;
        cut.direction = direction;
        cut.position = position;
        // The kerf is clamped to the board between lo and the line.
        cut.kerf = std::clamp<Tenths>(kerf, 0, std::max<Tenths>(position - lo, 0));
        cut.offset = position - cut.kerf - lo;
        cut.from = from;
        cut.to = to;
        cut.sawn = std::max<Tenths>(realTo - from, 0);
        cuts.push_back(cut);
    };
    if (sheet.trimY > 0) {
        // The two along-length trims span the full sheet length; the second is measured from
        // trimY.
        add(CutDirection::kAlongLength, sheet.trimY, 0, 0, sheet.length, sheet.length);
        add(CutDirection::kAlongLength, endY, sheet.trimY, 0, sheet.length, sheet.length);
    }
    if (sheet.trimX > 0) {
        // The across trims span only the trimmed width; where the second along trim was cut, its
        // real end lost the kerf.
        const Tenths realY = sheet.trimY > 0 ? std::max(endY - kerf, sheet.trimY) : endY;
        add(CutDirection::kAcrossLength, sheet.trimX, 0, sheet.trimY, endY, realY);
        add(CutDirection::kAcrossLength, endX, sheet.trimX, sheet.trimY, endY, realY);
    }
    return cuts;
}

}  // namespace

CutRules CutRulesOf(int32_t maxStages, int32_t firstCut) {
    CutRules rules;
    rules.maxStages = maxStages >= 2 && maxStages <= 4 ? maxStages : 0;
    rules.firstCut = firstCut == 1   ? FirstCut::kAlongLength
                     : firstCut == 2 ? FirstCut::kAcrossLength
                                     : FirstCut::kEither;
    return rules;
}

std::optional<std::vector<SawCut>> BuildCutSequence(const SheetCutLayout& sheet, Tenths kerf,
                                                    const CutRules& rules) {
    // A negative kerf counts as 0.
    kerf = std::max<Tenths>(kerf, 0);
    const bool trimmed = sheet.trimX != 0 || sheet.trimY != 0;
    // Trims must not be negative and must leave a board of positive size; doubling in 64 bits
    // cannot overflow.
    if (trimmed && (sheet.trimX < 0 || sheet.trimY < 0 ||
                    2 * static_cast<int64_t>(sheet.trimX) >= sheet.length ||
                    2 * static_cast<int64_t>(sheet.trimY) >= sheet.width))
        return std::nullopt;
    std::optional<std::vector<SawCut>> tree = BuildUnderRules(sheet, kerf, rules);
    // Without trims the tree is already numbered from 1.
    if (!tree || !trimmed) return tree;
    std::vector<SawCut> cuts = TrimCuts(sheet, kerf);
    for (SawCut& c : *tree) cuts.push_back(std::move(c));
    // The tree's numbers started at 1, so the list is renumbered after the trim cuts are put
    // first.
    for (size_t i = 0; i < cuts.size(); ++i) cuts[i].number = static_cast<int32_t>(i) + 1;
    return cuts;
}

int32_t SheetStages(const SheetCutLayout& sheet, const CutRules& rules) {
    // Kerf affects no grouping in BuildTree, so a build with kerf 0 gives the stage count.
    const std::optional<std::vector<SawCut>> cuts = BuildUnderRules(sheet, 0, rules);
    return cuts ? HighestStage(*cuts) : -1;
}

bool MeetsCutRules(const SheetCutLayout& sheet, const CutRules& rules) {
    const int32_t stages = SheetStages(sheet, rules);
    return stages >= 0 && (!rules.Limited() || stages <= rules.maxStages);
}

bool AllSheetsMeetCutRules(const std::vector<SheetInstance>& sheets,
                           const std::vector<PlacedPart>& parts, const std::vector<Offcut>& offcuts,
                           const CutRules& rules) {
    // Parts and offcuts are grouped by 1-based sheet number; a number out of range fails the whole
    // result.
    std::vector<std::vector<PlacedPart>> partsOf(sheets.size());
    std::vector<std::vector<Offcut>> offcutsOf(sheets.size());
    auto index = [&sheets](int32_t number) -> int64_t {
        return number >= 1 && static_cast<size_t>(number) <= sheets.size() ? number - 1 : -1;
    };
    for (const PlacedPart& p : parts) {
        const int64_t i = index(p.sheet);
        if (i < 0) return false;
        partsOf[static_cast<size_t>(i)].push_back(p);
    }
    for (const Offcut& o : offcuts) {
        const int64_t i = index(o.sheet);
        if (i < 0) return false;
        offcutsOf[static_cast<size_t>(i)].push_back(o);
    }
    for (size_t i = 0; i < sheets.size(); ++i) {
        // Sheets holding nothing need no check.
        if (partsOf[i].empty() && offcutsOf[i].empty()) continue;
        const SheetCutLayout sheet{sheets[i].length, sheets[i].width, partsOf[i],
                                   offcutsOf[i],     sheets[i].trimX, sheets[i].trimY};
        if (!MeetsCutRules(sheet, rules)) return false;
    }
    return true;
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

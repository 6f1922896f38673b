/*
 * Searches, generation by generation, for combinations of parts that fit one sheet with little
 * waste. Every distinct combination is kept in all_, and the combinations made by the last
 * generation in partners_. In RunGeneration, each all_ entry is joined with each partner, either
 * with the partner on top or beside it. A join is kept when it fits the sheet, keeps every part
 * within its bound and wastes no more than alpha times the joined rectangle's area. Combinations
 * are binary trees in nodes_, and each entry pairs a node with a sorted per-part count list and a
 * row bitmask. InitSearch comes first, RunGeneration returns false once nothing joins or the
 * target is reached, and FinishSearch keeps all_ and nodes_ for Info, Triples, AllCounts and
 * YieldPercent.
 */
#include "optimiser/manual_search.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace trimora {

namespace {

// The inner loop looks at the partners in blocks of this many, one bit each.
constexpr int32_t kBlock = 64;
// Size given to padded partner slots: as the largest Tenths value it fails the size test against
// any smaller room.
constexpr Tenths kNoFit = std::numeric_limits<Tenths>::max();

// The partners of one block, side by side: exact sizes and waste, and the same as floats for
// the quick estimate below.
struct PartnerBlock {
    const Tenths* length;
    const Tenths* width;
    const float* lengthF;
    const float* widthF;
    const float* wasteF;
};

// The all-list combination being joined, with the room the sheet leaves beside and above it.
struct JoinProbe {
    // The sheet length and width left over beside and above the probe; a partner fits beside when
    // its length is at most lengthRoom, and on top when its width is at most widthRoom.
    Tenths lengthRoom, widthRoom;
    float length, width, waste, alpha;
    bool estimate;  // sizes and alpha small enough for the float estimate to be safe
};

// Bit k is set when partner k may join the probe on top (its width fits) or beside (its
// length fits). With the estimate, the waste test is also made in single precision with a
// margin far above its rounding error, so a pair it drops can never pass the exact test;
// the exact test then runs only for the pairs left. Both cover kBlock partners.
uint64_t CandidateMask(const PartnerBlock& b, const JoinProbe& a) {
#if defined(__SSE2__)
    const __m128i lengthRoom = _mm_set1_epi32(a.lengthRoom);
    const __m128i widthRoom = _mm_set1_epi32(a.widthRoom);
    // Sizes first: most pairs of later generations end here.
    uint64_t fitsOnTop = 0, fitsBeside = 0;
    for (int32_t k = 0; k < kBlock; k += 4) {
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.length + k));
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.width + k));
        // Each signed comparison gives four lane masks, and movemask packs their sign bits into
        // the low four bits, one per partner.
        const auto tooWide =
            static_cast<uint64_t>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(w, widthRoom))));
        const auto tooLong = static_cast<uint64_t>(
            _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(l, lengthRoom))));
        // Lanes 0 to 3 of this step become bits k to k+3 of the block's masks.
        fitsOnTop |= (~tooWide & 0xF) << k;
        fitsBeside |= (~tooLong & 0xF) << k;
    }
    const uint64_t fits = fitsOnTop | fitsBeside;
    // Without the estimate, the mask holds only the size test, and the exact waste test decides
    // every bit it leaves set.
    if (!a.estimate || fits == 0) return fits;

    const __m128 la = _mm_set1_ps(a.length), wa = _mm_set1_ps(a.width);
    const __m128 xa = _mm_set1_ps(a.waste), alpha = _mm_set1_ps(a.alpha);
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    const __m128 margin = _mm_set1_ps(1e-5f);
    const __m128 signBit = _mm_set1_ps(-0.0f);
    // The test passes when waste <= limit + |limit| x margin + 1.
    auto within = [&](__m128 waste, __m128 limit) {
        const __m128 slack = _mm_mul_ps(_mm_andnot_ps(signBit, limit), margin);
        return static_cast<uint64_t>(
            _mm_movemask_ps(_mm_cmple_ps(waste, _mm_add_ps(_mm_add_ps(limit, slack), one))));
    };
    // Picks lane by lane between yes and no using an all-ones or all-zero comparison mask.
    auto select = [](__m128 mask, __m128 yes, __m128 no) {
        return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
    };
    uint64_t result = 0;
    for (int32_t k = 0; k < kBlock; k += 4) {
        if (((fits >> k) & 0xF) == 0) continue;
        const __m128 lb = _mm_loadu_ps(b.lengthF + k), wb = _mm_loadu_ps(b.widthF + k);
        const __m128 xab = _mm_add_ps(xa, _mm_loadu_ps(b.wasteF + k));
        // On top: the gap lies beside the shorter of the two.
        const __m128 dl = _mm_sub_ps(la, lb);
        // Mirrors WidthJoinWaste: with la > lb the strip (la - lb) x wb lies beside the partner,
        // and otherwise the strip (lb - la) x wa lies beside the probe.
        const __m128 gapTop = select(_mm_cmpgt_ps(dl, zero), _mm_mul_ps(dl, wb),
                                     _mm_mul_ps(_mm_sub_ps(zero, dl), wa));
        // The float limit is alpha x max(la, lb) x (wa + wb), taken before the truncation that
        // WasteLimit applies.
        const __m128 limitTop =
            _mm_mul_ps(_mm_mul_ps(alpha, _mm_max_ps(la, lb)), _mm_add_ps(wa, wb));
        // Beside: the gap lies above the narrower of the two.
        const __m128 dw = _mm_sub_ps(wa, wb);
        const __m128 gapBeside = select(_mm_cmpgt_ps(dw, zero), _mm_mul_ps(dw, lb),
                                        _mm_mul_ps(_mm_sub_ps(zero, dw), la));
        const __m128 limitBeside =
            _mm_mul_ps(_mm_mul_ps(alpha, _mm_add_ps(la, lb)), _mm_max_ps(wa, wb));
        // A lane passes only in a direction whose size test also passed.
        const uint64_t top = within(_mm_add_ps(xab, gapTop), limitTop) & (fitsOnTop >> k);
        const uint64_t beside = within(_mm_add_ps(xab, gapBeside), limitBeside) & (fitsBeside >> k);
        result |= ((top | beside) & 0xF) << k;
    }
    return result;
#else
    uint64_t result = 0;
    // Without SSE2 only the size test is made, and every lane it keeps goes on to the exact test.
    for (int32_t k = 0; k < kBlock; ++k) {
        const bool fits = b.length[k] <= a.lengthRoom || b.width[k] <= a.widthRoom;
        result |= static_cast<uint64_t>(fits) << k;
    }
    return result;
#endif
}

// trunc(alpha x length x width). An alpha grown beyond any area accepts every waste.
AreaTenths WasteLimit(float alpha, Tenths length, Tenths width) {
    // Example: alpha 0.05 on 1000 x 500 gives 25000. A NaN limit fails the comparison and, like
    // one of 9e18 or more, maps to the largest area; a large negative limit maps to -1.
    const double limit = static_cast<double>(alpha) * length * width;
    if (!(limit < 9.0e18)) return std::numeric_limits<AreaTenths>::max();
    return limit > -9.0e18 ? static_cast<AreaTenths>(limit) : -1;
}

// Waste of b put on top of a, or -1 when the join is not allowed.
inline AreaTenths WidthJoinWaste(Tenths la, Tenths wa, AreaTenths xa, Tenths lb, Tenths wb,
                                 AreaTenths xb, Tenths sheetWidth, float alpha) {
    // The stacked width must fit the sheet width; the sum is taken in 64 bits.
    if (int64_t{wa} + wb > sheetWidth) return -1;
    // Example: a of 600 x 300 and b of 400 x 200 give a joined 600 x 500, and because b is shorter
    // the gap is 200 x 200 = 40000 beside b.
    const AreaTenths gap = lb < la ? AreaTenths{la - lb} * wb : AreaTenths{lb - la} * wa;
    const AreaTenths waste = xa + gap + xb;
    return waste > WasteLimit(alpha, std::max(la, lb), wa + wb) ? -1 : waste;
}

// Waste of b put to the right of a, or -1 when the join is not allowed.
inline AreaTenths LengthJoinWaste(Tenths la, Tenths wa, AreaTenths xa, Tenths lb, Tenths wb,
                                  AreaTenths xb, Tenths sheetLength, float alpha) {
    // Same as the on-top join with the axes swapped: the lengths add up and the gap lies above the
    // narrower of the two.
    if (int64_t{la} + lb > sheetLength) return -1;
    const AreaTenths gap = wb < wa ? AreaTenths{wa - wb} * lb : AreaTenths{wb - wa} * la;
    const AreaTenths waste = xa + gap + xb;
    return waste > WasteLimit(alpha, la + lb, std::max(wa, wb)) ? -1 : waste;
}

// The gap rectangle a join leaves, relative to the joined combination.
struct Gap {
    ManualTriple first, second;
    AreaTenths Area() const { return AreaTenths{second.x - first.x} * (second.y - first.y); }
};

// Returns the gap's lower-left and upper-right corners, with the first triple field left 0. On top
// with lb < la the gap runs from (lb, wa) to (la, wa + wb), right of b; otherwise it lies right of
// a, below b's overhang. Beside, it sits above the narrower part. Equal sides give a gap without
// area.
Gap JoinGap(bool alongWidth, Tenths la, Tenths wa, Tenths lb, Tenths wb) {
    if (alongWidth) {
        if (lb < la) return {{0, lb, wa}, {0, la, wa + wb}};
        return {{0, la, 0}, {0, lb, wa}};
    }
    if (wb < wa) return {{0, la, wb}, {0, la + lb, wa}};
    return {{0, 0, wa}, {0, la, wb}};
}

// Part numbers 64 and above share bits with lower ones, so a shared bit only hints at a shared
// part, while no shared bit rules one out.
uint64_t RowBit(int32_t entry) {
    return uint64_t{1} << (static_cast<uint32_t>(entry) % 64);
}

// Mixes all three fields that make two combinations duplicates; the probe slot is this value
// masked to the table size.
uint64_t HashKey(Tenths length, Tenths width, AreaTenths waste) {
    uint64_t h = static_cast<uint64_t>(waste) * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<uint64_t>(static_cast<uint32_t>(length)) << 32 |
          static_cast<uint32_t>(width)) *
         0xC2B2AE3D27D4EB4Full;
    return h ^ (h >> 29);
}

}  // namespace

// manparam 0 or below gives 20000, 1 gives 30000, and any higher value gives 40000.
int32_t ManualCombinationLimit(int manparam) {
    if (manparam <= 0) return 20000;
    if (manparam == 1) return 30000;
    return 40000;
}

// ---- log3 ----------------------------------------------------------------------------------

void log3::InitSearch(std::span<const PartInput> parts, int32_t n, float alpha, Tenths sheetLength,
                      Tenths sheetWidth, int32_t targetYield, int32_t rowOffset) {
    // Starts from an empty state; found_ is set so that the first RunGeneration call runs.
    FreeSearch();
    n_ = n;
    alpha_ = alpha;
    L_ = sheetLength;
    W_ = sheetWidth;
    S_ = AreaTenths{sheetLength} * sheetWidth;
    T_ = targetYield;
    rowOffset_ = rowOffset;
    generation_ = 0;
    lastNewCount_ = 0;
    found_ = true;
    target_ = false;
    hasData_ = false;
    start_ = std::chrono::steady_clock::now();

    bounds_.assign(parts.size(), 0);
    for (size_t i = 0; i < parts.size(); ++i) {
        const PartInput& p = parts[i];
        const auto entry = static_cast<int32_t>(i);
        // A basic combination is a leaf whose right field holds the row id. It goes into all_ (and
        // the hash) and into partners_, each with its own one-element count list for part i.
        auto addBasic = [&](Tenths l, Tenths w, int32_t id) {
            Node node;
            node.length = l;
            node.width = w;
            node.pieces = 1;
            node.right = id;
            const int32_t id0 = AddNode(node);
            Entry e{id0, static_cast<uint32_t>(allCounts_.size()), 1, RowBit(entry)};
            allCounts_.push_back({entry, 1});
            all_.push_back(e);
            InsertHash(static_cast<int32_t>(all_.size()) - 1);
            e.countsBegin = static_cast<uint32_t>(partnerCounts_.size());
            partnerCounts_.push_back({entry, 1});
            partners_.push_back(e);
        };
        if (p.length <= L_ && p.width <= W_) addBasic(p.length, p.width, p.row);
        // A part with grain 0 may also be turned. The turned leaf counts against the same part i
        // but carries the row plus rowOffset.
        if (p.grain == 0 && p.width <= L_ && p.length <= W_)
            addBasic(p.width, p.length, p.row + rowOffset);
        // Each part's bound is at most its quantity and at most as many copies as the sheet area
        // holds. Example: sheet area 1000000, part area 300000 and quantity 5 give min(5, 3) = 3.
        const AreaTenths area = AreaTenths{p.length} * p.width;
        // A part without area cannot limit itself by the sheet's area.
        bounds_[i] = area > 0 ? static_cast<int32_t>(std::min<AreaTenths>(p.quantity, S_ / area))
                              : p.quantity;
    }
    // The first generation reads the partner arrays, so they are filled here.
    RebuildPartnerArrays();
}

// The partner and new lists live only during a search.
void log3::ClearGenerationLists() {
    partners_.clear();
    new_.clear();
    partnerCounts_.clear();
    newCounts_.clear();
    partnerLength_.clear();
    partnerWidth_.clear();
    partnerWaste_.clear();
    partnerLengthF_.clear();
    partnerWidthF_.clear();
    partnerWasteF_.clear();
}

// After this, Info, Triples and the other readers have no data until a new search is run.
void log3::FreeSearch() {
    nodes_.clear();
    liveNodes_ = 0;
    all_.clear();
    allCounts_.clear();
    ClearGenerationLists();
    hash_.clear();
    alternatives_.clear();
    bounds_.clear();
    chosen_ = -1;
    hasData_ = false;
}

// Node ids are positions in nodes_, and a join is added after its two children, so children always
// have lower ids; CollectNodes relies on this.
int32_t log3::AddNode(const Node& node) {
    nodes_.push_back(node);
    return static_cast<int32_t>(nodes_.size()) - 1;
}

CombinationInfo log3::Info(int32_t node) const {
    const Node& n = nodes_[node];
    return {n.length, n.width, n.waste, n.pieces};
}

std::vector<ManualTriple> log3::Triples(int32_t node) const {
    std::vector<ManualTriple> out;
    // Each leaf emits one triple and each join at most two, so pieces x 3 always leaves enough
    // room.
    out.reserve(static_cast<size_t>(nodes_[node].pieces) * 3);
    // Left part first, then the right part shifted, then the gap of the join.
    auto emit = [&](auto&& self, int32_t id, Tenths dx, Tenths dy) -> void {
        const Node& n = nodes_[id];
        if (n.left < 0) {
            out.push_back({n.right, dx, dy});
            return;
        }
        const Node& a = nodes_[n.left];
        const Node& b = nodes_[n.right];
        self(self, n.left, dx, dy);
        self(self, n.right, n.alongWidth ? dx : dx + a.length, n.alongWidth ? dy + a.width : dy);
        const Gap gap = JoinGap(n.alongWidth, a.length, a.width, b.length, b.width);
        if (gap.Area() != 0) {
            out.push_back({0, dx + gap.first.x, dy + gap.first.y});
            out.push_back({0, dx + gap.second.x, dy + gap.second.y});
        }
    };
    emit(emit, node, 0, 0);
    return out;
}

// Expands entry k's sparse count list into one count per part position, zero for the parts it does
// not hold.
std::vector<int32_t> log3::AllCounts(int32_t k) const {
    std::vector<int32_t> counts(bounds_.size(), 0);
    const Entry& e = all_[k];
    for (uint32_t c = 0; c < e.countsSize; ++c)
        counts[allCounts_[e.countsBegin + c].entry] = allCounts_[e.countsBegin + c].count;
    return counts;
}

// a must come from all_ and b from partners_, since their count lists are read from different
// arrays. Both lists are sorted by part, so one merge walk checks each shared part's summed count
// against its bound.
bool log3::WithinBounds(const Entry& a, const Entry& b) const {
    // Rows that only one side holds are within their bound already.
    if ((a.rows & b.rows) == 0) return true;
    const Count* x = allCounts_.data() + a.countsBegin;
    const Count* xe = x + a.countsSize;
    const Count* y = partnerCounts_.data() + b.countsBegin;
    const Count* ye = y + b.countsSize;
    while (x != xe && y != ye) {
        if (x->entry < y->entry) {
            ++x;
        } else if (y->entry < x->entry) {
            ++y;
        } else {
            if (x->count + y->count > bounds_[x->entry]) return false;
            ++x;
            ++y;
        }
    }
    return true;
}

JoinStep log3::AppendJoin(int32_t a, int32_t b, bool alongWidth, Tenths length, Tenths width,
                          AreaTenths waste) {
    // found_ is set before the cap is checked, so a generation that reached n_ still counts as
    // productive.
    found_ = true;
    // At most n_ combinations per generation; the join that would exceed the cap is not made.
    if (static_cast<int64_t>(new_.size()) >= n_) return JoinStep::kStop;
    const Entry ea = all_[a];
    const Entry eb = partners_[b];
    Node node;
    node.length = length;
    node.width = width;
    node.waste = waste;
    node.pieces = nodes_[ea.node].pieces + nodes_[eb.node].pieces;
    node.left = ea.node;
    node.right = eb.node;
    node.alongWidth = alongWidth;
    Entry e{AddNode(node), static_cast<uint32_t>(newCounts_.size()), 0, ea.rows | eb.rows};
    // Both count lists are sorted by entry; merge them.
    const Count* x = allCounts_.data() + ea.countsBegin;
    const Count* xe = x + ea.countsSize;
    const Count* y = partnerCounts_.data() + eb.countsBegin;
    const Count* ye = y + eb.countsSize;
    while (x != xe || y != ye) {
        if (y == ye || (x != xe && x->entry < y->entry)) {
            newCounts_.push_back(*x++);
        } else if (x == xe || y->entry < x->entry) {
            newCounts_.push_back(*y++);
        } else {
            newCounts_.push_back({x->entry, x->count + y->count});
            ++x;
            ++y;
        }
    }
    e.countsSize = static_cast<uint32_t>(newCounts_.size()) - e.countsBegin;
    new_.push_back(e);
    // The used area, as a percentage of the sheet, must exceed T_. Example: sheet area 1000000
    // gives a base of 10000, and a 900 x 1000 combination with 20000 waste scores 88, which stops
    // the search for any T_ up to 87.
    const AreaTenths percentBase = std::max<AreaTenths>(1, S_ / 100);
    if (T_ < (AreaTenths{length} * width - waste) / percentBase) {
        target_ = true;
        return JoinStep::kStop;
    }
    return JoinStep::kContinue;
}

// Tries only the on-top join of the pair; when the size or waste test rejects it, the scan
// continues.
JoinStep log3::StackAlongWidth(int32_t a, int32_t b) {
    const Node& na = nodes_[all_[a].node];
    const Node& nb = nodes_[partners_[b].node];
    const AreaTenths waste =
        WidthJoinWaste(na.length, na.width, na.waste, nb.length, nb.width, nb.waste, W_, alpha_);
    if (waste < 0) return JoinStep::kContinue;
    return AppendJoin(a, b, true, std::max(na.length, nb.length), na.width + nb.width, waste);
}

JoinStep log3::StackAlongLength(int32_t a, int32_t b) {
    const Node& na = nodes_[all_[a].node];
    const Node& nb = nodes_[partners_[b].node];
    const AreaTenths waste =
        LengthJoinWaste(na.length, na.width, na.waste, nb.length, nb.width, nb.waste, L_, alpha_);
    if (waste < 0) return JoinStep::kContinue;
    return AppendJoin(a, b, false, na.length + nb.length, std::max(na.width, nb.width), waste);
}

JoinStep log3::CombineFitting(int32_t a, int32_t b, bool widthFits, bool lengthFits,
                              AreaTenths widthWaste, AreaTenths lengthWaste) {
    if (!WithinBounds(all_[a], partners_[b])) return JoinStep::kContinue;
    // Copied, not referenced: the first AppendJoin adds a node and may reallocate nodes_, which
    // the second join still reads.
    const Node na = nodes_[all_[a].node];
    const Node nb = nodes_[partners_[b].node];
    // Both joins of the pair are made even when the first one stops the generation (the
    // target is reached); the stop is passed on afterwards.
    const bool widthStop =
        widthFits && AppendJoin(a, b, true, std::max(na.length, nb.length), na.width + nb.width,
                                widthWaste) == JoinStep::kStop;
    const bool lengthStop =
        lengthFits && AppendJoin(a, b, false, na.length + nb.length, std::max(na.width, nb.width),
                                 lengthWaste) == JoinStep::kStop;
    return widthStop || lengthStop ? JoinStep::kStop : JoinStep::kContinue;
}

JoinStep log3::TryCombine(int32_t a, int32_t b) {
    // The sizes and the waste decide most pairs; the per-row bounds are looked at only when
    // one of the two joins would be accepted, which gives the same outcome.
    const Node& na = nodes_[all_[a].node];
    const Node& nb = nodes_[partners_[b].node];
    const AreaTenths ww =
        WidthJoinWaste(na.length, na.width, na.waste, nb.length, nb.width, nb.waste, W_, alpha_);
    const AreaTenths lw =
        LengthJoinWaste(na.length, na.width, na.waste, nb.length, nb.width, nb.waste, L_, alpha_);
    if (ww < 0 && lw < 0) return JoinStep::kContinue;
    return CombineFitting(a, b, ww >= 0, lw >= 0, ww, lw);
}

void log3::RebuildPartnerArrays() {
    // Padded to whole blocks, so CandidateMask can always read kBlock lanes; padded slots get
    // kNoFit sizes and zero waste. Example: 130 partners give 192 slots in three blocks.
    const size_t padded = (partners_.size() + kBlock - 1) / kBlock * kBlock;
    partnerLength_.assign(padded, kNoFit);
    partnerWidth_.assign(padded, kNoFit);
    partnerWaste_.assign(padded, 0);
    partnerLengthF_.assign(padded, 0.0f);
    partnerWidthF_.assign(padded, 0.0f);
    partnerWasteF_.assign(padded, 0.0f);
    for (size_t j = 0; j < partners_.size(); ++j) {
        const Node& n = nodes_[partners_[j].node];
        partnerLength_[j] = n.length;
        partnerWidth_[j] = n.width;
        partnerWaste_[j] = n.waste;
        partnerLengthF_[j] = static_cast<float>(n.length);
        partnerWidthF_[j] = static_cast<float>(n.width);
        partnerWasteF_[j] = static_cast<float>(n.waste);
    }
}

bool log3::RunGeneration() {
    // Ends the search when the last generation joined nothing or the target was reached.
    if (!found_ || target_) return false;
    found_ = false;
    new_.clear();
    newCounts_.clear();
    ++generation_;
    lastNewCount_ = 0;

    const auto partnerCount = static_cast<int32_t>(partners_.size());
    Tenths minLength = kNoFit, minWidth = kNoFit;
    // The smallest partner length and width let a whole row of all_ be skipped below.
    for (int32_t j = 0; j < partnerCount; ++j) {
        minLength = std::min(minLength, partnerLength_[j]);
        minWidth = std::min(minWidth, partnerWidth_[j]);
    }
    const Tenths* pl = partnerLength_.data();
    const Tenths* pw = partnerWidth_.data();
    const AreaTenths* px = partnerWaste_.data();
    // Below 2^24 tenths every size and difference is exact in single precision.
    constexpr Tenths kExactInFloat = 1 << 24;
    // Outside these ranges the float products could lose the exactness the margin assumes, so only
    // the size test is used.
    const bool estimate = L_ < kExactInFloat && W_ < kExactInFloat && std::isfinite(alpha_) &&
                          std::abs(alpha_) < 1e6f;
    const auto allCount = static_cast<int32_t>(all_.size());
    bool stop = false;
    for (int32_t i = 0; i < allCount && !stop; ++i) {
        const Node& na = nodes_[all_[i].node];
        // Copied out because AppendJoin grows nodes_, which can invalidate na.
        const Tenths la = na.length, wa = na.width;
        const AreaTenths xa = na.waste;
        const JoinProbe probe{L_ - la,
                              W_ - wa,
                              static_cast<float>(la),
                              static_cast<float>(wa),
                              static_cast<float>(xa),
                              alpha_,
                              estimate};
        // Skips the row: no partner fits either beside or on top of this combination.
        if (probe.lengthRoom < minLength && probe.widthRoom < minWidth) continue;
        for (int32_t j0 = 0; j0 < partnerCount && !stop; j0 += kBlock) {
            const PartnerBlock block{pl + j0, pw + j0, partnerLengthF_.data() + j0,
                                     partnerWidthF_.data() + j0, partnerWasteF_.data() + j0};
            uint64_t mask = CandidateMask(block, probe);
            while (mask != 0) {
                // Takes the lowest set bit first, so partners are visited in ascending order.
                const int32_t j = j0 + __builtin_ctzll(mask);
                mask &= mask - 1;
                const AreaTenths ww = WidthJoinWaste(la, wa, xa, pl[j], pw[j], px[j], W_, alpha_);
                const AreaTenths lw = LengthJoinWaste(la, wa, xa, pl[j], pw[j], px[j], L_, alpha_);
                if (ww < 0 && lw < 0) continue;
                if (CombineFitting(i, j, ww >= 0, lw >= 0, ww, lw) == JoinStep::kStop) {
                    stop = true;
                    break;
                }
            }
        }
    }
    // Nothing was accepted, so new_ is empty and all_ and the partner list stay as they were.
    if (!found_) return false;
    lastNewCount_ = NewCount();
    MergeNewCombinations();
    // On reaching the target, the new combinations are already in all_, but the partner list is
    // left unchanged and the search ends.
    if (target_) return false;
    PromoteNewCombinations();
    return true;
}

int32_t log3::FindInAll(Tenths length, Tenths width, AreaTenths waste) const {
    if (hash_.empty()) return -1;
    const size_t mask = hash_.size() - 1;
    // Linear probing. The table is kept at least half empty, so an empty slot (-1) always ends the
    // probe.
    for (size_t s = HashKey(length, width, waste) & mask;; s = (s + 1) & mask) {
        const int32_t k = hash_[s];
        if (k < 0) return -1;
        const Node& n = nodes_[all_[k].node];
        if (n.waste == waste && n.length == length && n.width == width) return k;
    }
}

void log3::InsertHash(int32_t allIndex) {
    // Keeps the table at least twice the entry count plus one; this also allocates it on first
    // use.
    if ((all_.size() + 1) * 2 > hash_.size()) GrowHash();
    const Node& n = nodes_[all_[allIndex].node];
    const size_t mask = hash_.size() - 1;
    size_t s = HashKey(n.length, n.width, n.waste) & mask;
    while (hash_[s] >= 0) s = (s + 1) & mask;
    hash_[s] = allIndex;
}

void log3::GrowHash() {
    std::vector<int32_t> old;
    old.swap(hash_);
    // Sizes stay powers of two, starting at 1024 and doubling, so masking works in place of a
    // modulo.
    hash_.assign(std::max<size_t>(1024, old.size() * 2), -1);
    const size_t mask = hash_.size() - 1;
    for (int32_t k : old) {
        if (k < 0) continue;
        const Node& n = nodes_[all_[k].node];
        size_t s = HashKey(n.length, n.width, n.waste) & mask;
        while (hash_[s] >= 0) s = (s + 1) & mask;
        hash_[s] = k;
    }
}

void log3::MergeNewCombinations() {
    // The waste factor grows by 20% after each generation that joined anything, so later joins may
    // waste more.
    alpha_ = static_cast<float>(alpha_ * 1.2);
    for (const Entry& e : new_) {
        const Node& n = nodes_[e.node];
        // Drops exact duplicates of a combination already in all_, including one merged earlier in
        // this loop; the duplicate stays in new_ and so still becomes a partner.
        if (FindInAll(n.length, n.width, n.waste) >= 0) continue;
        Entry kept = e;
        kept.countsBegin = static_cast<uint32_t>(allCounts_.size());
        allCounts_.insert(allCounts_.end(), newCounts_.begin() + e.countsBegin,
                          newCounts_.begin() + e.countsBegin + e.countsSize);
        all_.push_back(kept);
        InsertHash(static_cast<int32_t>(all_.size()) - 1);
    }
}

void log3::PromoteNewCombinations() {
    // Every new entry becomes a partner, duplicates of all_ included; after the swap, new_ holds
    // the old partners and is cleared.
    partners_.swap(new_);
    partnerCounts_.swap(newCounts_);
    new_.clear();
    newCounts_.clear();
    CollectNodes();
    RebuildPartnerArrays();
}

void log3::CollectNodes() {
    // Most joins of a generation are duplicates that leave the partner list one generation
    // later; keep only the nodes the two lists still reach, so memory stays flat.
    if (nodes_.size() < 2 * liveNodes_ + 4096) return;
    std::vector<uint8_t> live(nodes_.size(), 0);
    for (const Entry& e : all_) live[e.node] = 1;
    for (const Entry& e : partners_) live[e.node] = 1;
    // Children are always older than their parent.
    for (size_t id = nodes_.size(); id-- > 0;) {
        if (live[id] && nodes_[id].left >= 0) {
            live[nodes_[id].left] = 1;
            live[nodes_[id].right] = 1;
        }
    }
    std::vector<int32_t> moved(nodes_.size(), -1);
    int32_t kept = 0;
    // Compacting in ascending order means a join's children, having lower ids, have already been
    // moved when the join is rewritten.
    for (size_t id = 0; id < nodes_.size(); ++id) {
        if (!live[id]) continue;
        Node n = nodes_[id];
        if (n.left >= 0) {
            n.left = moved[n.left];
            n.right = moved[n.right];
        }
        moved[id] = kept;
        nodes_[kept++] = n;
    }
    nodes_.resize(kept);
    liveNodes_ = nodes_.size();
    // new_ is empty at this point, so only all_ and partners_ need remapping.
    for (Entry& e : all_) e.node = moved[e.node];
    for (Entry& e : partners_) e.node = moved[e.node];
}

int32_t log3::ChooseBestCombination() {
    int32_t best = -1;
    AreaTenths bestSheetWaste = 0, bestWaste = 0;
    for (int32_t k = 0; k < AllCount(); ++k) {
        const Node& n = nodes_[all_[k].node];
        // Waste on the sheet is the combination's own waste plus the sheet area its rectangle
        // leaves uncovered. Ties go to the lower own waste, then to the lower index.
        const AreaTenths sheetWaste = n.waste + S_ - AreaTenths{n.length} * n.width;
        if (best < 0 || sheetWaste < bestSheetWaste ||
            (sheetWaste == bestSheetWaste && n.waste < bestWaste)) {
            best = k;
            bestSheetWaste = sheetWaste;
            bestWaste = n.waste;
        }
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start_)
                        .count();
    // Example: 3723004 ms gives 1 h, 2 min, 3 s, 4 ms.
    elapsed_ = {ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000};
    return best;
}

void log3::FinishSearch() {
    hasData_ = true;
    // nodes_, all_ and the all-count lists stay, so the readers still work after the search.
    ClearGenerationLists();
    chosen_ = ChooseBestCombination();
    alternatives_.clear();
    if (chosen_ < 0) return;
    alternatives_.push_back(chosen_);
    // The chosen index comes first, then up to kManualAlternatives entries with the most pieces,
    // ties going to the lower index; with a single entry, m is 0.
    const int32_t m = std::min(kManualAlternatives, AllCount() - 1);
    std::vector<int32_t> order(all_.size());
    for (int32_t k = 0; k < AllCount(); ++k) order[k] = k;
    std::partial_sort(order.begin(), order.begin() + m, order.end(), [&](int32_t x, int32_t y) {
        const int32_t px = nodes_[all_[x].node].pieces, py = nodes_[all_[y].node].pieces;
        return px != py ? px > py : x < y;
    });
    alternatives_.insert(alternatives_.end(), order.begin(), order.begin() + m);
}

int32_t log3::YieldPercent(int32_t k) const {
    const Node& n = nodes_[all_[k].node];
    const AreaTenths sheetWaste = n.waste + S_ - AreaTenths{n.length} * n.width;
    // Truncated percentage of the sheet that is not wasted. Example: sheet area 1000000 and sheet
    // waste 123456 give 100 - 12 = 88.
    return static_cast<int32_t>(100 - sheetWaste / std::max<AreaTenths>(1, S_ / 100));
}

}  // namespace trimora

// Filling one sheet as well as it can be filled from the pieces still to place: a knapsack
// over strips of columns, each column a stack of pieces of one size, so that many copies of
// a size are handled as counts, or a stack of several sizes (itself a knapsack over the
// strip's height). The first cuts part the strips off the sheet, the second the columns off
// a strip, the third the pieces off a column, and where a fourth stage is allowed a piece
// narrower than its column is trimmed; the rest of the sheet is also tried as one strip.
// What is left is then filled piece by piece. Every cut is a through cut and the stage limit
// and the direction of the first cuts hold.
//
// Built on it: complete results sheet by sheet, where pieces that ended up on badly filled
// sheets are worth more in the next round (sequential value correction).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "optimiser/best_yield_search.h"

namespace trimora::best {

class BoardFiller {
public:
    explicit BoardFiller(const Problem& problem);

    // Lays out a sheet of the type from `pieces` (items of the problem), taking as much
    // value as it can (value[item]; the pieces of one size count at their mean value, the
    // most valuable ones are taken first). Returns the value on the sheet.
    double Fill(int32_t type, const std::vector<int32_t>& pieces, const std::vector<double>& value,
                Rng& rng, Bin& out);

private:
    struct Kind {
        int32_t w = 0, h = 0;
        bool turn = false;
        double value = 0;            // mean value of a piece
        std::vector<int32_t> items;  // most valuable first
        int32_t left = 0;            // still to lay out on this sheet
        int32_t spare = 0;           // left once the columns of a strip so far are filled
    };
    // Pieces of one kind stacked in a column.
    struct Layer {
        int32_t kind = 0;
        bool rot = false;
        int32_t count = 0;
    };
    // `columns` columns side by side, each `width` along the strip and holding the layers
    // from the strip's edge on; a piece narrower than its column is trimmed to its width.
    struct Column {
        int32_t width = 0;
        int32_t columns = 0;
        std::vector<Layer> layers;
    };
    struct Strip {
        int32_t height = 0;
        double value = 0;
        std::vector<Column> columns;
    };
    // The best strip of the given height (along the `across` side) over the `along` side.
    Strip BestStrip(int32_t height, bool alongX, int32_t along);
    // Gives each column of the strip the pieces still there, in order.
    void Settle(Strip& strip, bool alongX);
    // Columns of the strip that stack pieces of several kinds, the best for each column width
    // (added to `units` of BestStrip as columns of their own).
    void MixedColumns(int32_t height, bool alongX, int32_t along);
    // What a strip of that height is worth at most with columns of one size each (the
    // knapsack with pieces cut to measure): the rank of the heights to try.
    double StripBound(int32_t height, bool alongX, int32_t along) const;
    double FillFrame(const SheetType& type, bool alongX, Rng& rng, Bin& out);

    const Problem& problem_;
    Packer packer_;
    std::vector<Kind> kinds_;
    std::vector<double> best_;
    std::vector<uint8_t> take_;
    std::vector<int64_t> reach_;
    std::vector<double> rest_;
    std::vector<std::pair<int32_t, double>> pieces_;  // strip heights in steps, their values
    std::vector<int32_t> taken_;                      // per kind: pieces used (reset per frame)
    // The knapsack of a column's height: its groups of pieces, their choices, the columns.
    struct Group {
        int32_t kind, count, along, across;
        bool rot;
        double value;
    };
    std::vector<Group> groups_;
    std::vector<double> stack_;
    std::vector<uint8_t> stackTake_;
    std::vector<Column> mixed_;
    std::vector<double> mixedValue_;
    std::vector<Column> settled_;
};

// A complete result, sheet by sheet, each filled from the pieces left by the filler with the
// given values; with several sizes in stock each sheet is the size whose fill is worth the
// most per area. Stops early, with the pieces left in the pool, when keepGoing says no.
Solution BuildSheetBySheet(const Problem& problem, BoardFiller& filler,
                           const std::vector<double>& value, Rng& rng,
                           const std::function<bool()>& keepGoing = {});

// Values for the next round: each piece's value moves towards its area divided by how well
// its sheet is filled, so that pieces on weak sheets are taken earlier next time.
void CorrectValues(const Problem& problem, const Solution& s, Rng& rng, std::vector<double>& value);

// Rounds of BuildSheetBySheet with value correction, each complete result offered to the
// shared best, until keepGoing says no (also within a round), after `rounds` rounds (0: no
// limit), after `patience` rounds in a row that found nothing better, or, from the second
// round on, when moreRounds says no.
void RunValueCorrection(const Problem& problem, Shared& shared, uint64_t seed, int rounds,
                        int patience, const std::function<bool()>& keepGoing,
                        const std::function<bool()>& moreRounds = {});

}  // namespace trimora::best

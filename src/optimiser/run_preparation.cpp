#include "optimiser/run_preparation.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/number_format.h"
#include "core/text_numbers.h"

namespace trimora {

namespace {

// The exchange sort on precomputed areas, then one reordering of the grid. `swapWhen`
// says whether rows i < j exchange.
template <typename SwapWhen>
void ExchangeSort(TextGrid& grid, int32_t rows, LengthUnit unit, SwapWhen swapWhen) {
    if (rows < 2) return;
    std::vector<uint32_t> area(rows + 1);
    std::vector<int32_t> from(rows + 1);
    for (int32_t r = 1; r <= rows; ++r) {
        const uint32_t length =
            static_cast<uint32_t>(ParseLength(unit, grid.Cell(kLengthColumn, r)));
        const uint32_t width = static_cast<uint32_t>(ParseLength(unit, grid.Cell(kWidthColumn, r)));
        area[r] = length * width;
        from[r] = r;
    }
    bool moved = false;
    for (int32_t i = 1; i <= rows; ++i)
        for (int32_t j = i + 1; j <= rows; ++j)
            if (swapWhen(area[i], area[j])) {
                std::swap(area[i], area[j]);
                std::swap(from[i], from[j]);
                moved = true;
            }
    if (!moved) return;
    std::vector<std::vector<std::string>> texts(rows + 1);
    for (int32_t r = 1; r <= rows; ++r)
        for (int c = 1; c < grid.ColumnCount(); ++c) texts[r].push_back(grid.Cell(c, r));
    for (int32_t r = 1; r <= rows; ++r)
        for (int c = 1; c < grid.ColumnCount(); ++c)
            grid.SetCell(c, r, std::move(texts[from[r]][c - 1]));
}

Preparation Refused(int text, InputTable table, int column, int row) {
    Preparation p;
    p.status = 1;
    p.text = text;
    p.table = table;
    p.column = column;
    p.row = row;
    return p;
}

// Quantity (column 3) of a row: a whole number from 0 to kMaxRowQuantity.
std::optional<Preparation> CheckQuantity(const TextGrid& grid, InputTable table, int row,
                                         int32_t& quantity) {
    const std::optional<int32_t> q = ParseQuantity(grid.Cell(3, row));
    if (!q) return Refused(kTextQuantityNotInteger, table, kQuantityColumn, row);
    if (*q < 0) return Refused(kTextSizeOrQuantity, table, kQuantityColumn, row);
    if (*q > kMaxRowQuantity) return Refused(kTextNotANumber, table, kQuantityColumn, row);
    quantity = *q;
    return std::nullopt;
}

std::optional<Preparation> CheckSize(const TextGrid& grid, InputTable table, int column, int row,
                                     LengthUnit unit, Tenths& size) {
    const std::string& text = grid.Cell(column, row);
    size = ParseLength(unit, text);
    // A file may hold sizes that were never typed here; no saw cuts one of 0 or less.
    const std::optional<double> number = ParseDecimal(text);
    if (size == 0 || (size < 0 && number && *number <= 0))
        return Refused(kTextSizeNotPositive, table, column, row);
    if (size < 0) return Refused(kTextNotANumber, table, column, row);
    return std::nullopt;
}

}  // namespace

void SortSheetTable(Project& project, LengthUnit unit) {
    ExchangeSort(project.sheets, project.SheetRowCount, unit,
                 [](uint32_t a, uint32_t b) { return a > b; });
}

void SortPartTable(Project& project, LengthUnit unit) {
    ExchangeSort(project.parts, project.PartRowCount, unit,
                 [](uint32_t a, uint32_t b) { return a < b; });
}

std::string PreparationPlace(const Preparation& preparation,
                             const std::function<std::string(int)>& text) {
    if (preparation.text != kTextSizeNotPositive || preparation.row <= 0) return {};
    const int title =
        preparation.table == InputTable::Sheets ? kTextSheetTableTitle : kTextPartTableTitle;
    return text(title) + ", " + text(kTextRowLabel) + std::to_string(preparation.row);
}

std::string PreparationMessage(const Preparation& preparation,
                               const std::function<std::string(int)>& text) {
    if (!preparation.message.empty()) return preparation.message;
    std::string message = text(preparation.text);
    const std::string place = PreparationPlace(preparation, text);
    if (!place.empty()) message += "\n" + place;
    return message;
}

Preparation PrepareOptimiserInput(Project& project, LengthUnit unit, Tenths kerf,
                                  const BoardTrim& trim) {
    if (project.SheetRowCount <= 0 || project.PartRowCount <= 0) {
        Preparation p;
        p.status = 1;
        p.text = kTextNothingToCut;
        return p;
    }
    SortSheetTable(project, unit);
    SortPartTable(project, unit);

    OptimiserInput input;
    input.kerf = kerf;

    const TextGrid& sheets = project.sheets;
    int64_t instances = 0;
    for (int32_t r = 1; r <= project.SheetRowCount; ++r) {
        int32_t q = 0;
        Tenths length = 0, width = 0;
        if (auto refused = CheckQuantity(sheets, InputTable::Sheets, r, q)) return *refused;
        if (auto refused = CheckSize(sheets, InputTable::Sheets, kLengthColumn, r, unit, length))
            return *refused;
        if (auto refused = CheckSize(sheets, InputTable::Sheets, kWidthColumn, r, unit, width))
            return *refused;
        const bool offcut = SheetRowNoTrim(project, r);
        const Tenths trimX = offcut ? 0 : std::max<Tenths>(trim.widthEdges, 0);
        const Tenths trimY = offcut ? 0 : std::max<Tenths>(trim.lengthEdges, 0);
        input.SheetRows.push_back({length, width, q, sheets.Cell(4, r), trimX, trimY, offcut});
        instances += q;
        if (instances > kMaxSheetInstances)
            return Refused(kTextNotANumber, InputTable::Sheets, kQuantityColumn, r);
        for (int32_t k = 0; k < q; ++k) {
            const int32_t number = static_cast<int32_t>(input.SheetInstances.size()) + 1;
            input.SheetInstances.push_back({length, width, q, number, r, trimX, trimY, offcut});
        }
    }

    const TextGrid& parts = project.parts;
    int64_t pieces = 0;
    for (int32_t r = 1; r <= project.PartRowCount; ++r) {
        int32_t q = 0;
        Tenths length = 0, width = 0;
        if (auto refused = CheckQuantity(parts, InputTable::Parts, r, q)) return *refused;
        if (auto refused = CheckSize(parts, InputTable::Parts, kLengthColumn, r, unit, length))
            return *refused;
        if (auto refused = CheckSize(parts, InputTable::Parts, kWidthColumn, r, unit, width))
            return *refused;
        const std::optional<int32_t> grain = ParseQuantity(parts.Cell(kGrainColumn, r));
        if (!grain) return Refused(kTextNotANumber, InputTable::Parts, kGrainColumn, r);
        pieces += q;
        if (pieces > kMaxPieces)
            return Refused(kTextNotANumber, InputTable::Parts, kQuantityColumn, r);
        const PreparedSize prepared = PreparedPartSize(parts, r, length, width, kerf, unit);
        PartInput part;
        part.length = prepared.length;
        part.width = prepared.width;
        part.quantity = q;
        part.row = r;
        part.grain = *grain;
        input.PartInputs.push_back(part);
    }
    input.PartWorks = input.PartInputs;
    input.TotalPieces = static_cast<int32_t>(pieces);

    project.input = std::move(input);
    project.result = RunResult{};
    return Preparation{};
}

}  // namespace trimora

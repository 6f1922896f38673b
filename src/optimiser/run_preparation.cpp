/*
 * Validates the sheet and part tables cell by cell and, only when every cell passes, builds a
 * fresh OptimiserInput for the project. PrepareOptimiserInput first sorts both tables through
 * ExchangeSort. It then expands each sheet row into one instance per sheet, checking quantity,
 * sizes and price, and each part row into one prepared row, checking quantity, sizes and grain.
 * The first failing check returns a Refusal built by Refused that names its cell, and
 * PreparationPlace and PreparationMessage turn such a refusal into text. Sheet instances are
 * regrouped by material as the last step, so their numbers are final only after it.
 */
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
#include "optimiser/material_runs.h"

namespace trimora {

namespace {

// The exchange sort on precomputed areas, then one reordering of the rows. `swapWhen`
// says whether rows i < j exchange.
template <typename Row, typename SwapWhen>
void ExchangeSort(RowTable<Row>& table, int32_t rows, LengthUnit unit, SwapWhen swapWhen) {
    // Fewer than two rows cannot be out of order. Rows are 1-based, so the vectors below keep an
    // unused slot 0.
    if (rows < 2) return;
    std::vector<uint32_t> area(rows + 1);
    std::vector<int32_t> from(rows + 1);
    // Areas are computed once per row from the typed cells in the current unit and travel with the
    // original row number in `from`, so the comparisons never re-read the table.
    for (int32_t r = 1; r <= rows; ++r) {
        const uint32_t length = static_cast<uint32_t>(table[r].length.In(unit));
        const uint32_t width = static_cast<uint32_t>(table[r].width.In(unit));
        area[r] = length * width;
        from[r] = r;
    }
    bool moved = false;
    // For each position i, every later row whose area makes swapWhen true is exchanged into it.
    // After pass i, position i holds its final row, which takes n(n-1)/2 comparisons in all.
    for (int32_t i = 1; i <= rows; ++i)
        for (int32_t j = i + 1; j <= rows; ++j)
            if (swapWhen(area[i], area[j])) {
                std::swap(area[i], area[j]);
                std::swap(from[i], from[j]);
                moved = true;
            }
    // When no pair was exchanged, the table is left untouched.
    if (!moved) return;
    // The rows are moved out into `sorted` first because writing straight back would overwrite
    // rows that later positions still need; from[r] is the original row that now belongs at r.
    std::vector<Row> sorted(rows + 1);
    for (int32_t r = 1; r <= rows; ++r) sorted[r] = std::move(table.At(from[r]));
    for (int32_t r = 1; r <= rows; ++r) table.At(r) = std::move(sorted[r]);
}

// The column comes before the row here, while RefusedCell holds the row before the column. The
// message stays empty.
Refusal Refused(int text, InputTable table, int column, int row) {
    return Refusal{text, RefusedCell{table, row, column}, {}};
}

// The quantity of a row: a whole number from 0 to kMaxRowQuantity.
template <typename Row>
std::optional<Refusal> CheckQuantity(const Row& rowFields, InputTable table, int row,
                                     int32_t& quantity) {
    const int column = ColumnOf(rowFields, rowFields.quantity.text);
    const std::optional<int32_t> q = rowFields.quantity.Value();
    // Three refusals by case: text that is not a whole number, a negative whole number, and one
    // above kMaxRowQuantity. A quantity of 0 passes, so a row can give no sheets or pieces.
    if (!q) return Refused(kTextQuantityNotInteger, table, column, row);
    if (*q < 0) return Refused(kTextSizeOrQuantity, table, column, row);
    if (*q > kMaxRowQuantity) return Refused(kTextNotANumber, table, column, row);
    quantity = *q;
    return std::nullopt;
}

template <typename Row>
std::optional<Refusal> CheckSize(const Row& rowFields, const LengthField& field, InputTable table,
                                 int row, LengthUnit unit, Tenths& size) {
    const std::string& text = field.text;
    const int column = ColumnOf(rowFields, text);
    size = field.In(unit);
    // A file may hold sizes that were never typed here; no saw cuts one of 0 or less.
    const std::optional<double> number = ParseDecimal(text);
    // A size of 0 is always refused as not positive. A negative size is refused as not positive
    // only when the text itself reads as a number of 0 or less, such as "-5"; otherwise the text
    // counts as unreadable and gets kTextNotANumber.
    if (size == 0 || (size < 0 && number && *number <= 0))
        return Refused(kTextSizeNotPositive, table, column, row);
    if (size < 0) return Refused(kTextNotANumber, table, column, row);
    return std::nullopt;
}

}  // namespace

// Swapping when the earlier area is larger leaves the smallest area first.
void SortSheetTable(Project& project, LengthUnit unit) {
    ExchangeSort(project.sheets, project.SheetRowCount, unit,
                 [](uint32_t a, uint32_t b) { return a > b; });
}

// Swapping when the earlier area is smaller leaves the largest part first.
void SortPartTable(Project& project, LengthUnit unit) {
    ExchangeSort(project.parts, project.PartRowCount, unit,
                 [](uint32_t a, uint32_t b) { return a < b; });
}

std::string PreparationPlace(const Refusal& refusal, const std::function<std::string(int)>& text) {
    // Only a size-not-positive refusal whose cell lies on a row above 0 gets a place. Any other
    // refusal yields an empty string, which PreparationMessage then leaves out.
    if (refusal.text != kTextSizeNotPositive || !refusal.cell || refusal.cell->row <= 0) return {};
    const int title =
        refusal.cell->table == InputTable::Sheets ? kTextSheetTableTitle : kTextPartTableTitle;
    return text(title) + ", " + text(kTextRowLabel) + std::to_string(refusal.cell->row);
}

std::string PreparationMessage(const Refusal& refusal,
                               const std::function<std::string(int)>& text) {
    // A refusal that carries its own message is shown as it is, without the place line.
    if (!refusal.message.empty()) return refusal.message;
    std::string message = text(refusal.text);
    const std::string place = PreparationPlace(refusal, text);
    if (!place.empty()) message += "\n" + place;
    return message;
}

Refusal PrepareOptimiserInput(Project& project, LengthUnit unit, Tenths kerf,
                              const BoardTrim& trim) {
    // An empty table is refused before sorting and with no cell, since no row is at fault.
    if (project.SheetRowCount <= 0 || project.PartRowCount <= 0)
        return Refusal{kTextNothingToCut, std::nullopt, {}};
    // Sorting comes before any check, so row numbers in refusals and in the instances below refer
    // to the sorted tables.
    SortSheetTable(project, unit);
    SortPartTable(project, unit);

    // The input is built in a local and assigned only at the end, so any refusal below leaves
    // project.input and project.result as they were.
    OptimiserInput input;
    input.kerf = kerf;

    int64_t instances = 0;
    for (int32_t r = 1; r <= project.SheetRowCount; ++r) {
        const SheetRow& sheet = project.sheets[r];
        int32_t q = 0;
        Tenths length = 0, width = 0;
        // Checks run cell by cell within a row and then row by row, so the refusal names the first
        // faulty cell met.
        if (auto refused = CheckQuantity(sheet, InputTable::Sheets, r, q)) return *refused;
        if (auto refused = CheckSize(sheet, sheet.length, InputTable::Sheets, r, unit, length))
            return *refused;
        if (auto refused = CheckSize(sheet, sheet.width, InputTable::Sheets, r, unit, width))
            return *refused;
        // A board price the bill could not read would price the sheets wrongly: refused here.
        if (sheet.price.find_first_not_of(" \t") != std::string::npos) {
            // A price made only of spaces and tabs counts as blank and is accepted; any other
            // price must read as a number of 0 or more.
            const std::optional<double> price = ParseDecimal(sheet.price);
            if (!price || *price < 0)
                return Refused(kTextNotANumber, InputTable::Sheets, ColumnOf(sheet, sheet.price),
                               r);
        }
        const bool offcut = sheet.NoTrim();
        // Offcut rows get no trim. For full boards a negative trim setting counts as 0, and
        // widthEdges goes to trimX while lengthEdges goes to trimY.
        const Tenths trimX = offcut ? 0 : std::max<Tenths>(trim.widthEdges, 0);
        const Tenths trimY = offcut ? 0 : std::max<Tenths>(trim.lengthEdges, 0);
        input.SheetRows.push_back({length, width, q, sheet.description, trimX, trimY, offcut,
                                   sheet.material, sheet.price});
        // The running total is checked after adding this row but before its instances are created,
        // so a row that would pass kMaxSheetInstances is refused without allocating them.
        instances += q;
        if (instances > kMaxSheetInstances)
            return Refused(kTextNotANumber, InputTable::Sheets,
                           ColumnOf(sheet, sheet.quantity.text), r);
        for (int32_t k = 0; k < q; ++k) {
            // Numbers run 1, 2, 3… across all rows in sorted order, and each instance also records
            // its row r and that row's quantity q.
            const int32_t number = static_cast<int32_t>(input.SheetInstances.size()) + 1;
            input.SheetInstances.push_back({length, width, q, number, r, trimX, trimY, offcut});
        }
    }

    int64_t pieces = 0;
    for (int32_t r = 1; r <= project.PartRowCount; ++r) {
        const PartRow& row = project.parts[r];
        int32_t q = 0;
        Tenths length = 0, width = 0;
        if (auto refused = CheckQuantity(row, InputTable::Parts, r, q)) return *refused;
        if (auto refused = CheckSize(row, row.length, InputTable::Parts, r, unit, length))
            return *refused;
        if (auto refused = CheckSize(row, row.width, InputTable::Parts, r, unit, width))
            return *refused;
        const std::optional<int32_t> grain = row.grain.Value();
        if (!grain)
            return Refused(kTextNotANumber, InputTable::Parts, ColumnOf(row, row.grain.text), r);
        pieces += q;
        // The pieces follow the same check-before-build order as the sheets, with the running
        // count held against kMaxPieces.
        if (pieces > kMaxPieces)
            return Refused(kTextNotANumber, InputTable::Parts, ColumnOf(row, row.quantity.text), r);
        const PreparedSize prepared = PreparedPartSize(row, length, width, kerf, unit);
        PartInput part;
        part.length = prepared.length;
        part.width = prepared.width;
        part.quantity = q;
        part.row = r;
        part.grain = *grain;
        input.PartInputs.push_back(part);
    }
    input.PartWorks = input.PartInputs;
    // The cast cannot overflow, since pieces has just been held to kMaxPieces.
    input.TotalPieces = static_cast<int32_t>(pieces);

    project.input = std::move(input);
    // Any earlier result referred to the old input and is cleared with it.
    project.result = RunResult{};
    // The sheets of one material follow one another: each material runs on its own.
    GroupSheetInstancesByMaterial(project);
    return Refusal{};
}

}  // namespace trimora

// Carrying a finished result back into the stock list: good offcuts become new one-off sheet
// rows, and the sheets the result used are subtracted from the sheet table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/length_units.h"
#include "core/run_records.h"

namespace trimora {

struct Project;

// The two one-shot buttons of the input page: enabled by a run that placed every part,
// disabled again once used. The window reads this state.
struct StockActions {
    bool transferGoodOffcuts = false;  // BitBtn15
    bool subtractUsedSheets = false;   // TableMinus

    void EnableAfterRun() { transferGoodOffcuts = subtractUsedSheets = true; }
    void Disable() { transferGoodOffcuts = subtractUsedSheets = false; }
};

struct UsableSize {
    Tenths length = 0;
    Tenths width = 0;
    friend bool operator==(const UsableSize&, const UsableSize&) = default;
};

// A side that ends on the sheet's far edge needs no further cut; any other side is bounded
// by a part, whose cut costs one kerf. Negative for an offcut thinner than the kerf.
UsableSize OffcutUsableSize(const Offcut& offcut, const SheetInstance& referenceSheet, Tenths kerf);

struct GoodOffcutRules {
    Tenths kerf = 0;       // Testera
    Tenths minLength = 0;  // Visak
    Tenths minWidth = 0;   // Visak2
    LengthUnit unit = 0;
    std::string remnantText;  // language text 21
};

// The good offcuts of the result in result order: their index in Offcuts and usable size.
// layoutSheets holds the representative sheet number of each layout of the layout list, in
// its order.
struct GoodOffcut {
    int32_t index = 0;
    UsableSize size;
    friend bool operator==(const GoodOffcut&, const GoodOffcut&) = default;
};
std::vector<GoodOffcut> GoodOffcuts(const Project& project, std::span<const int32_t> layoutSheets,
                                    const GoodOffcutRules& rules);

// Appends a one-off sheet row (quantity 1) of this size, description and material, such as
// a remnant. SheetQuantityTotal is left to the caller.
void AppendOneOffSheetRow(Project& project, UsableSize size, LengthUnit unit,
                          const std::string& description, const std::string& material = {});
// The material of the sheet offcut `index` of the result lies on, as the run saw it.
const std::string& OffcutMaterial(const Project& project, int32_t index);

// BitBtn15: appends one sheet row per good offcut of the result. Returns the number of rows
// added; refreshes SheetQuantityTotal and disables the button. With store codes (one per good
// offcut) each row's description names its code after the remnant text.
// The usable sizes of the good offcuts of the result, in result order: the rows that
// TransferGoodOffcuts appends.
std::vector<UsableSize> GoodOffcutSizes(const Project& project,
                                        std::span<const int32_t> layoutSheets,
                                        const GoodOffcutRules& rules);

// BitBtn15: appends one sheet row per good offcut of the result. layoutSheets holds the
// representative sheet number of each layout of the layout list, in its order. Returns the
// number of rows added; refreshes SheetQuantityTotal and disables the button. Each row has
// the material of the sheet its offcut lies on.
int32_t TransferGoodOffcuts(Project& project, std::span<const int32_t> layoutSheets,
                            const GoodOffcutRules& rules, StockActions& actions,
                            std::span<const std::string> storeCodes = {});

// What TableMinus does to one sheet-table row: its quantity and the sheets it gives.
struct RowTaking {
    int32_t quantity = 0;
    int32_t taken = 0;
    // A row that ends at 0 is removed from the table (also one that was 0 already).
    bool Removed() const { return quantity - taken == 0; }
};

// The takings of TableMinus for rows 1..SheetRowCount (index row - 1), or nullopt when a
// quantity cell is not a whole number.
std::optional<std::vector<RowTaking>> PlanUsedSheets(const Project& project, LengthUnit unit);

// TableMinus: lowers, for every sheet that carries a part, the quantity of the first table
// row of its size and material, then removes the rows that reached 0. Returns 0, or language text
// 272 when a quantity cell is not a whole number (then nothing is changed). Refreshes
// SheetQuantityTotal and disables the button.
int SubtractUsedSheets(Project& project, LengthUnit unit, StockActions& actions);

}  // namespace trimora

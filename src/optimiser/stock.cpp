/*
 * Turns a finished run into edits of the sheet table. GoodOffcuts walks the result's offcuts,
 * measures each one with OffcutUsableSize against a reference sheet taken from the layout list,
 * and keeps those that meet the minimum sizes. TransferGoodOffcuts appends each kept offcut as a
 * quantity-1 remnant row through AppendOneOffSheetRow, with the material that OffcutMaterial
 * finds. SubtractUsedSheets first has PlanUsedSheets read every quantity and match each sheet
 * instance carrying a part to a row of the same size and material. It then writes the lowered
 * quantities and removes the rows left at 0. Both actions recompute SheetQuantityTotal and switch
 * their StockActions flag off.
 */
#include "optimiser/stock.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "core/materials.h"
#include "core/project.h"
#include "core/tables.h"
#include "core/text_numbers.h"

namespace trimora {

namespace {

// Sheet numbers are 1-based positions in SheetInstances, so number n is element n-1. Any number
// outside 1..size gives nullptr.
const SheetInstance* InstanceByNumber(const Project& project, int32_t number) {
    const auto& sheets = project.input.SheetInstances;
    if (number < 1 || number > static_cast<int32_t>(sheets.size())) return nullptr;
    return &sheets[number - 1];
}

}  // namespace

const std::string& OffcutMaterial(const Project& project, int32_t index) {
    // A function-local static, so the empty string returned for an unknown offcut or sheet stays a
    // valid reference for the caller.
    static const std::string kNone;
    const auto& offcuts = project.result.Offcuts;
    if (index < 0 || index >= static_cast<int32_t>(offcuts.size())) return kNone;
    const SheetInstance* sheet =
        InstanceByNumber(project, offcuts[static_cast<size_t>(index)].sheet);
    return sheet != nullptr ? RunSheetMaterial(project, sheet->row) : kNone;
}

UsableSize OffcutUsableSize(const Offcut& offcut, const SheetInstance& referenceSheet,
                            Tenths kerf) {
    // The worked case is kerf 4 on a reference sheet 28000 long. With x1 20000 and x2 28000 the
    // length is 8000, since the side reaches the sheet's length. With x2 at 27000 the length would
    // be 6996.
    UsableSize size{offcut.x2 - offcut.x1 - kerf, offcut.y2 - offcut.y1 - kerf};
    if (offcut.x2 == referenceSheet.length) size.length += kerf;
    if (offcut.y2 == referenceSheet.width) size.width += kerf;
    return size;
}

std::vector<GoodOffcut> GoodOffcuts(const Project& project, std::span<const int32_t> layoutSheets,
                                    const GoodOffcutRules& rules) {
    // The reference sheet of an offcut is the representative sheet of its layout; an offcut
    // on a sheet that is only a repeat of a layout keeps the one found before it.
    int32_t reference = layoutSheets.empty() ? 0 : layoutSheets.front();
    std::vector<GoodOffcut> good;
    const auto& offcuts = project.result.Offcuts;
    for (std::size_t k = 0; k < offcuts.size(); ++k) {
        const Offcut& offcut = offcuts[k];
        // An offcut on a listed representative sheet makes that sheet the reference. It stays the
        // reference for the offcuts that follow, until the next offcut on a listed sheet.
        for (int32_t number : layoutSheets)
            if (number == offcut.sheet) reference = number;
        const SheetInstance* sheet = InstanceByNumber(project, reference);
        // Without a usable reference the offcut's own sheet is used, and failing that a
        // default-constructed SheetInstance.
        if (sheet == nullptr) sheet = InstanceByNumber(project, offcut.sheet);
        const UsableSize size =
            OffcutUsableSize(offcut, sheet != nullptr ? *sheet : SheetInstance{}, rules.kerf);
        // Either side below its minimum drops the offcut, while a side exactly at the minimum
        // passes. k keeps the offcut's position in Offcuts, which OffcutMaterial needs.
        if (size.length < rules.minLength || size.width < rules.minWidth) continue;
        good.push_back({static_cast<int32_t>(k), size});
    }
    return good;
}

std::vector<UsableSize> GoodOffcutSizes(const Project& project,
                                        std::span<const int32_t> layoutSheets,
                                        const GoodOffcutRules& rules) {
    std::vector<UsableSize> sizes;
    for (const GoodOffcut& good : GoodOffcuts(project, layoutSheets, rules))
        sizes.push_back(good.size);
    return sizes;
}

void AppendOneOffSheetRow(Project& project, UsableSize size, LengthUnit unit,
                          const std::string& description, const std::string& material) {
    // The count is raised first, so the new row goes into the first slot past the old last row.
    const int32_t row = ++project.SheetRowCount;
    SheetRow sheet;
    sheet.length.text = FormatLength(size.length, unit);
    sheet.width.text = FormatLength(size.width, unit);
    sheet.quantity.text = "1";
    sheet.description = description;
    sheet.material = material;
    // A remnant has clean sawn edges: the board trim is not for it.
    sheet.noTrim = "1";
    project.sheets.At(row) = std::move(sheet);
}

int32_t TransferGoodOffcuts(Project& project, std::span<const int32_t> layoutSheets,
                            const GoodOffcutRules& rules, StockActions& actions,
                            std::span<const std::string> storeCodes) {
    int32_t added = 0;
    for (const GoodOffcut& good : GoodOffcuts(project, layoutSheets, rules)) {
        // Store codes are matched by position among the good offcuts, not by index in Offcuts. A
        // missing or empty code leaves the plain remnant text.
        const std::size_t k = static_cast<std::size_t>(added);
        AppendOneOffSheetRow(project, good.size, rules.unit,
                             k < storeCodes.size() && !storeCodes[k].empty()
                                 ? rules.remnantText + " " + storeCodes[k]
                                 : rules.remnantText,
                             OffcutMaterial(project, good.index));
        ++added;
    }
    // AppendOneOffSheetRow leaves the total to its caller, so it is recomputed once after all the
    // rows are added.
    project.SheetQuantityTotal = QuantityTotal(project.sheets, project.SheetRowCount);
    actions.transferGoodOffcuts = false;
    return added;
}

std::optional<std::vector<RowTaking>> PlanUsedSheets(const Project& project, LengthUnit unit) {
    // A negative row count is treated as 0, giving an empty plan.
    const int32_t rows = std::max<int32_t>(project.SheetRowCount, 0);
    std::vector<RowTaking> plan(static_cast<size_t>(rows));
    std::vector<Tenths> length(plan.size(), 0), width(plan.size(), 0);
    // A used sheet is taken only from a row of its own material.
    for (int32_t r = 1; r <= rows; ++r) {
        const SheetRow& sheet = project.sheets[r];
        const std::optional<int32_t> q = sheet.quantity.Value();
        // Any unreadable quantity aborts the whole plan, so SubtractUsedSheets can refuse before
        // touching the table.
        if (!q) return std::nullopt;
        plan[static_cast<size_t>(r - 1)].quantity = *q;
        length[static_cast<size_t>(r - 1)] = sheet.length.In(unit);
        width[static_cast<size_t>(r - 1)] = sheet.width.In(unit);
    }
    std::set<int32_t> used;
    // A sheet counts as used only when at least one placed part lies on it. Each instance is
    // looked at once, however many parts it carries.
    for (const PlacedPart& p : project.result.PlacedParts) used.insert(p.sheet);
    for (const SheetInstance& sheet : project.input.SheetInstances) {
        if (!used.contains(sheet.number)) continue;
        // A row of the same kind first (offcuts or full boards), so that a used offcut is
        // not taken from the new boards of its size.
        const std::string& material = RunSheetMaterial(project, sheet.row);
        // Takes one sheet from the first row, in table order, that has the instance's size (table
        // cells read in `unit`), its material and stock left. With sameKind, the row's offcut
        // marking must also match the instance's.
        auto take = [&](bool sameKind) {
            for (size_t i = 0; i < plan.size(); ++i) {
                if (length[i] == sheet.length && width[i] == sheet.width &&
                    plan[i].quantity - plan[i].taken > 0 &&
                    SameMaterial(project.sheets[static_cast<int32_t>(i) + 1].material, material) &&
                    (!sameKind ||
                     project.sheets[static_cast<int32_t>(i) + 1].NoTrim() == sheet.offcut)) {
                    ++plan[i].taken;
                    return true;
                }
            }
            return false;
        };
        // An offcut instance whose size is held by both a full-board row and an offcut row is
        // taken from the offcut row. It falls back to the full-board row only once the offcut row
        // is used up, and an instance that matches no row is taken from none.
        if (!take(true)) take(false);
    }
    return plan;
}

int SubtractUsedSheets(Project& project, LengthUnit unit, StockActions& actions) {
    // Every quantity is read before anything changes, so a bad cell leaves the table whole.
    const std::optional<std::vector<RowTaking>> plan = PlanUsedSheets(project, unit);
    if (!plan) return kTextNotANumber;
    SheetTable& table = project.sheets;
    // quantity is 1-based like the table, with slot 0 unused, so it can be erased in step with the
    // rows below.
    std::vector<int32_t> quantity(plan->size() + 1, 0);
    for (size_t i = 0; i < plan->size(); ++i) {
        const RowTaking& row = (*plan)[i];
        quantity[i + 1] = row.quantity - row.taken;
        // Only rows that gave sheets have their cell rewritten; the others keep their text as
        // typed.
        if (row.taken > 0)
            table.At(static_cast<int32_t>(i) + 1).quantity.text = std::to_string(quantity[i + 1]);
    }
    // A row at 0 is removed whether it reached 0 here or held 0 already. r is not advanced after a
    // removal because the next row has moved into r, and quantity is erased at the same index to
    // stay aligned.
    for (int32_t r = 1; r <= project.SheetRowCount;) {
        if (quantity[r] == 0) {
            table.RemoveRow(r);
            quantity.erase(quantity.begin() + r);
            --project.SheetRowCount;
        } else {
            ++r;
        }
    }
    project.SheetQuantityTotal = QuantityTotal(project.sheets, project.SheetRowCount);
    actions.subtractUsedSheets = false;
    return 0;
}

}  // namespace trimora

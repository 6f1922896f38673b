/*
 * Builds the text report, the bill and the statistics panel of a cutting result. RunReport expects
 * InitReport to have cleared the running totals first. It indexes placed parts and offcuts by
 * sheet, decides whether to group by material and writes the sheet list. It then either processes
 * each layout and writes one bill and one set of totals, or writes one section per material.
 * ProcessLayout gathers a layout's part and offcut lines and figures, and WriteLayoutSection adds
 * them to the job. Bill amounts are rounded to the cent and summed as shown. A bad price or
 * quantity cell sets conversionError, and false is returned.
 */
#include "output/report.h"

#include "core/table_columns.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>
#include <utility>

#include "config/band_table.h"
#include "core/materials.h"
#include "core/number_format.h"
#include "core/sheet_yield.h"
#include "core/text_numbers.h"
#include "output/alignment.h"

namespace trimora {

namespace {

// Fixed-width underlines: the short one goes under report headings, the bill rule under the bill
// title and total, the long one under totals.
const std::string kShortRule(16, '-');
const std::string kBillRule(19, '-');
const std::string kTotalsRule(51, '-');

// Text already as wide as width or wider is returned whole, never cut.
std::string PadLeft(std::string text, size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

// The list number: right-aligned in three characters, then a full stop.
std::string N3(int64_t k) {
    // For example 7 gives "  7." and 1234 gives "1234.", because longer numbers are not cut.
    return PadLeft(std::to_string(k), 3) + ".";
}

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Leading and trailing spaces and one leading '+' are allowed. Empty text, overflow or any
// trailing character gives nullopt, so " +12 " reads 12 and "12a" reads nothing.
std::optional<int32_t> ParseInteger(std::string_view text) {
    text = TrimSpaces(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Saturates a 64-bit sum into the Tenths range, so an oversized total formats as the extreme value
// instead of wrapping.
Tenths ClampTenths(int64_t value) {
    return static_cast<Tenths>(std::clamp<int64_t>(value, std::numeric_limits<Tenths>::min(),
                                                   std::numeric_limits<Tenths>::max()));
}

// A language text with its %1 replaced.
std::string Filled(std::string text, std::string_view value) {
    // Only the first %1 is replaced. A text without one comes back unchanged.
    const size_t at = text.find("%1");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

const std::string kMaterialRule(51, '=');

// The price of a result's sheet row, found as its material is.
const std::string& RunSheetPrice(const Project& project, int32_t row) {
    // When the run saved no sheet rows, the sheet table is read directly at that row. Otherwise
    // the run's own rows are used, counted from 1, and a row outside them gives an empty price.
    const auto& rows = project.input.SheetRows;
    if (rows.empty()) return project.sheets[row].price;
    // A static empty string, so that a reference can be returned for a row the run does not hold.
    static const std::string kNone;
    return row >= 1 && row <= static_cast<int32_t>(rows.size()) ? rows[row - 1].price : kNone;
}

AreaTenths ClampArea(uint64_t area) {
    return static_cast<AreaTenths>(
        std::min<uint64_t>(area, static_cast<uint64_t>(std::numeric_limits<AreaTenths>::max())));
}

}  // namespace

void SetStatisticsCaptions(StatisticsPanel& panel, LengthUnit unit, AreaStyle style,
                           const TextLookup& text) {
    // With no lookup set, every caption is just its unit in brackets.
    const auto t = [&text](int number) { return text ? text(number) : std::string(); };
    const std::string length = LengthUnitSuffix(unit, false);
    panel.Label26 = t(kTextPartsArea) + " (" + AreaUnitSuffix(style) + ")";
    panel.Label27 = t(kTextAverageYield) + " (%)";
    panel.Label28 = t(kTextLastYield) + " (%)";
    panel.Label40 = t(kTextCuttingLength) + " (" + length + ")";
    panel.Label54 = t(kTextBandLength) + " (" + length + ")";
}

// Takes the unit, area style, both prices, the good offcut size and the duplicate setting from
// Settings. The band list is moved in.
ReportOptions ReportOptionsFrom(const Settings& settings, std::vector<ReportBand> bands) {
    ReportOptions options;
    options.lengthUnit = settings.JedMere;
    options.areaStyle = settings.AreaStyle;
    options.CENA1 = settings.CENA1;
    options.CENA2 = settings.CENA2;
    options.Visak = settings.Visak;
    options.PrintDuplicate = settings.PrintDuplicate;
    options.bands = std::move(bands);
    return options;
}

Stat::Stat(const Project& source, ReportOptions reportOptions, TextLookup lookup)
    : project(source), options(std::move(reportOptions)), text(std::move(lookup)) {}

// Clears the job-wide accumulators that every layout adds to. totalSheetArea is cleared by
// RunReport instead. indent is the prefix of every report and bill line.
void Stat::InitReport() {
    partLines.clear();
    offcutLines.clear();
    partsPlaced = 0;
    sheetNumber = 0;
    repeatCount = 0;
    totalPartsArea = 0;
    cutLength = 0;
    sheetsUsed = 0;
    goodOffcutArea = 0;
    yieldSum = 0;
    indent = "  ";
}

bool Stat::RunReport() {
    totalSheetArea = 0;
    const std::vector<SheetInstance>& sheets = project.input.SheetInstances;
    layoutList = BuildLayoutList(sheets, project.result.PlacedParts, options.PrintDuplicate,
                                 project.SheetRowCount);

    // Sized one past the sheet count so sheet numbers index directly from 1 and entry 0 stays
    // empty. A part or offcut with a sheet outside 1..count appears in no list.
    placementsOfSheet.assign(sheets.size() + 1, {});
    offcutsOfSheet.assign(sheets.size() + 1, {});
    const auto& placed = project.result.PlacedParts;
    for (size_t i = 0; i < placed.size(); ++i) {
        if (placed[i].sheet >= 1 && static_cast<size_t>(placed[i].sheet) <= sheets.size())
            placementsOfSheet[placed[i].sheet].push_back(i);
    }
    const auto& offcuts = project.result.Offcuts;
    for (size_t i = 0; i < offcuts.size(); ++i) {
        if (offcuts[i].sheet >= 1 && static_cast<size_t>(offcuts[i].sheet) <= sheets.size())
            offcutsOfSheet[offcuts[i].sheet].push_back(i);
    }
    // Must follow BuildLayoutList, because it maps each layout of the list to a material.
    SetUpMaterials();

    WriteSheetList();
    // The material path processes the layouts itself, material by material, and writes its own
    // bill and totals.
    if (byMaterial) return WriteMaterialSections();
    for (layoutIndex = 0; layoutIndex < layoutList.LayoutCount(); ++layoutIndex) ProcessLayout();
    return WriteBillAndTotals();
}

// A linear search with SameMaterial. It returns npos when no material matches.
size_t Stat::MaterialOf(const std::string& material) const {
    for (size_t m = 0; m < materialFigures.size(); ++m)
        if (SameMaterial(materialFigures[m].name, material)) return m;
    return std::string::npos;
}

void Stat::SetUpMaterials() {
    const std::vector<SheetInstance>& sheets = project.input.SheetInstances;
    materialFigures.clear();
    layoutMaterial.clear();
    layoutYields.assign(layoutList.layouts.size(), 0.0f);
    materialPanelLines.clear();
    rowPrices = false;
    // Grouping turns on when the project uses materials or any sheet of the run names one.
    // rowPrices turns on when any run sheet carries a non-blank price.
    byMaterial = UsesMaterials(project);
    for (const SheetInstance& sheet : sheets) {
        if (!MaterialKey(RunSheetMaterial(project, sheet.row)).empty()) byMaterial = true;
        if (!TrimSpaces(RunSheetPrice(project, sheet.row)).empty()) rowPrices = true;
    }
    if (!byMaterial) return;

    // Names are stored trimmed, and a name already present under SameMaterial is not added twice.
    const auto add = [this](const std::string& material) {
        if (MaterialOf(material) != std::string::npos) return;
        MaterialFigures figures;
        figures.name = std::string(TrimSpaces(material));
        materialFigures.push_back(std::move(figures));
    };
    for (const std::string& material : ProjectMaterials(project)) add(material);
    // The run's sheets may name a material the table no longer holds.
    for (const SheetInstance& sheet : sheets) add(RunSheetMaterial(project, sheet.row));
    for (const PartInput& part : project.input.PartInputs) {
        // The material is added before it is looked up, so MaterialOf cannot return npos on the
        // next line.
        add(project.parts[part.row].material);
        materialFigures[MaterialOf(project.parts[part.row].material)].partsEntered += part.quantity;
    }
    // Every run sheet's material was added above, so each layout finds its material. Layout sheet
    // numbers count from 1.
    for (int32_t k = 0; k < layoutList.LayoutCount(); ++k) {
        const SheetInstance& sheet = sheets[layoutList.layouts[k].sheet - 1];
        const size_t m = MaterialOf(RunSheetMaterial(project, sheet.row));
        layoutMaterial.push_back(m);
        materialFigures[m].layouts.push_back(k);
    }
}

void Stat::ProcessLayout() {
    const std::vector<SheetInstance>& sheets = project.input.SheetInstances;
    layoutPartCount = 0;
    offcutCount = 0;
    layoutPartsArea = 0;
    perimeterSum = 0;
    const Layout& layout = layoutList.layouts[layoutIndex];
    sheetNumber = layout.sheet;
    repeatCount = layout.repeatCount;
    sheetLength = sheets[sheetNumber - 1].length;
    sheetWidth = sheets[sheetNumber - 1].width;
    // A negative trim counts as no trim.
    sheetTrimX = std::max(sheets[sheetNumber - 1].trimX, 0);
    sheetTrimY = std::max(sheets[sheetNumber - 1].trimY, 0);
    CollectLayoutParts();
    CollectLayoutOffcuts();
    // Snapshots taken so the material's share is the difference the layout adds. For example, a
    // cut length of 5000 before and 7200 after adds 2200 to the layout's material.
    const int64_t cutBefore = cutLength;
    const uint64_t sheetAreaBefore = totalSheetArea;
    WriteLayoutSection();
    layoutYields[layoutIndex] = lastYield;
    if (!byMaterial) return;
    MaterialFigures& figures = materialFigures[layoutMaterial[layoutIndex]];
    figures.partsPlaced += layoutPartCount;
    figures.partsArea += layoutPartsArea;
    figures.cutLength += cutLength - cutBefore;
    figures.sheetsUsed += repeatCount;
    figures.sheetArea += totalSheetArea - sheetAreaBefore;
}

// Each line takes the current reportFormat, so a change of bold or size step applies to every line
// appended after it.
void Stat::AppendReportLine(std::string line) {
    RichLine rich = reportFormat;
    rich.text = std::move(line);
    report.push_back(std::move(rich));
}

// Bill lines are built from their text alone and ignore reportFormat.
void Stat::AppendBillLine(std::string line) {
    bill.push_back({std::move(line), false, 0});
}

// Unreadable or empty cells count as 0: an edge without band may hold an empty thickness.
Tenths Stat::ReadLength(const std::string& cell) const {
    return std::max<Tenths>(ParseLength(options.lengthUnit, cell), 0);
}

// FL and FA clamp before formatting, so oversized sums print as the largest value instead of
// wrapping.
std::string Stat::FL(int64_t value) const {
    return FormatLength(ClampTenths(value), options.lengthUnit);
}

std::string Stat::FA(uint64_t area, bool withSuffix) const {
    return FormatArea(ClampArea(area), options.areaStyle, withSuffix);
}

std::string Stat::LS(bool bare) const {
    return LengthUnitSuffix(options.lengthUnit, bare);
}

std::string Stat::AS() const {
    return AreaUnitSuffix(options.areaStyle);
}

// Starts the report anew, with the format reset to its default.
void Stat::WriteSheetList() {
    report.clear();
    reportFormat = RichLine{};

    // Bold is switched on for the title and never off again.
    reportFormat.bold = true;
    // Size steps are raised and lowered in pairs, so each heading ends back at the base step.
    reportFormat.sizeStep += 3;
    AppendReportLine(indent + T(kTextReportTitle));
    reportFormat.sizeStep -= 3;
    AppendReportLine(" ");
    reportFormat.sizeStep += 2;
    AppendReportLine(indent + T(kTextSheetsUsed));
    reportFormat.sizeStep -= 2;
    AppendReportLine(indent + kShortRule);

    // The sheets as the run saw them: the table may have changed since (used sheets
    // subtracted, remnants appended) while this result is still shown.
    const auto& runRows = project.input.SheetRows;
    // Uses the run's own rows when it saved any, and the table's row count otherwise.
    const int32_t rowCount =
        runRows.empty() ? project.SheetRowCount : static_cast<int32_t>(runRows.size());
    std::vector<int32_t> rows;
    std::vector<std::string> lengths, widths;
    for (int32_t r = 1; r <= rowCount; ++r) {
        // Only rows with at least one used sheet are listed. Their numbers follow the listing
        // order, not the table row.
        if (layoutList.UsedCount(r) <= 0) continue;
        rows.push_back(r);
        // Without run rows the table's texts are shown as entered. With them, the run's values are
        // formatted in the current unit.
        if (runRows.empty()) {
            lengths.push_back(project.sheets[r].length.text);
            widths.push_back(project.sheets[r].width.text);
        } else {
            lengths.push_back(FL(runRows[static_cast<size_t>(r) - 1].length));
            widths.push_back(FL(runRows[static_cast<size_t>(r) - 1].width));
        }
    }
    lengths = AlignDecimals(lengths);
    widths = AlignDecimals(widths);
    // With materials the rows are listed material by material, each under its name.
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::vector<size_t> materialOfRow(rows.size(), 0);
    if (byMaterial) {
        for (size_t i = 0; i < rows.size(); ++i)
            materialOfRow[i] = MaterialOf(RunSheetMaterial(project, rows[i]));
        // The stable sort keeps table order within a material. Materials follow their index in
        // materialFigures, which is the order SetUpMaterials added them.
        std::stable_sort(order.begin(), order.end(), [&materialOfRow](size_t a, size_t b) {
            return materialOfRow[a] < materialOfRow[b];
        });
    }
    for (size_t n = 0; n < order.size(); ++n) {
        const size_t i = order[n];
        // A material heading is written before the first row and before each row whose material
        // differs from the previous row's.
        if (byMaterial && (n == 0 || materialOfRow[order[n - 1]] != materialOfRow[i]))
            AppendReportLine(indent + MaterialHeading(materialFigures[materialOfRow[i]].name));
        const std::string& description = RunSheetDescription(project, rows[i]);
        AppendReportLine(indent + N3(static_cast<int64_t>(n) + 1) + lengths[i] + " x " + widths[i] +
                         " " + LS(true) + " (x" + std::to_string(layoutList.UsedCount(rows[i])) +
                         ") " + (description.empty() ? "" : " '" + description + "'"));
    }
    AppendReportLine(" ");
}

void Stat::CollectLayoutParts() {
    const PartTable& parts = project.parts;
    // A negative part row count is treated as 0. Placements whose row lies outside the table are
    // not counted.
    const int32_t rowCount = std::max(project.PartRowCount, 0);
    std::vector<int32_t> counts(static_cast<size_t>(rowCount) + 1, 0);
    for (size_t i : placementsOfSheet[sheetNumber]) {
        const int32_t row = project.result.PlacedParts[i].row;
        if (row >= 1 && row <= rowCount) ++counts[row];
    }

    std::vector<int32_t> rows;
    std::vector<std::string> lengths, widths;
    for (int32_t r = 1; r <= rowCount; ++r) {
        if (counts[r] <= 0) continue;
        rows.push_back(r);
        lengths.push_back(parts[r].length.text);
        widths.push_back(parts[r].width.text);
    }
    lengths = AlignDecimals(lengths);
    widths = AlignDecimals(widths);

    for (size_t i = 0; i < rows.size(); ++i) {
        const int32_t r = rows[i];
        const int64_t count = counts[r];
        const CutSize cut = PartCutSize(parts[r], options.lengthUnit);
        pieceLength = cut.length;
        pieceWidth = cut.width;
        // Perimeters count every repeat of the layout. For a 600 x 400 part placed twice on a
        // layout repeated 3 times, this adds 2 × 1000 × 2 × 3 = 12000.
        perimeterSum += 2 * (static_cast<int64_t>(pieceLength) + pieceWidth) * count * repeatCount;
        layoutPartsArea +=
            static_cast<uint64_t>(static_cast<int64_t>(pieceLength) * pieceWidth * count) *
            static_cast<uint64_t>(repeatCount);
        // The figures multiply by repeatCount, while the line below shows the count on one sheet.
        layoutPartCount += static_cast<int32_t>(count) * repeatCount;

        const std::string& name = parts[r].initials;
        partLines.push_back(N3(static_cast<int64_t>(i) + 1) + lengths[i] + " x" + widths[i] + " " +
                            LS(true) + PadLeft("(x" + std::to_string(count) + ")", 5) +
                            PadLeft(name.empty() ? "" : "'" + name + "'", 9));
    }
}

void Stat::CollectLayoutOffcuts() {
    const auto& offcuts = project.result.Offcuts;
    const std::vector<size_t>& indices = offcutsOfSheet[sheetNumber];
    std::vector<std::string> lengths, widths, areas;
    for (size_t i : indices) {
        const Offcut& o = offcuts[i];
        const int64_t length = static_cast<int64_t>(o.x2) - o.x1;
        const int64_t width = static_cast<int64_t>(o.y2) - o.y1;
        lengths.push_back(FL(length));
        widths.push_back(FL(width));
        areas.push_back(FormatArea(length * width, options.areaStyle, false));
    }
    lengths = AlignDecimals(lengths);
    widths = AlignDecimals(widths);
    // The area column gets one extra character of width.
    areas = AlignDecimals(areas, ColumnWidthRule::kLongestPlusOne);

    for (size_t k = 0; k < indices.size(); ++k) {
        const Offcut& o = offcuts[indices[k]];
        pieceLength = ClampTenths(static_cast<int64_t>(o.x2) - o.x1);
        pieceWidth = ClampTenths(static_cast<int64_t>(o.y2) - o.y1);
        ++offcutCount;
        perimeterSum += 2 * (static_cast<int64_t>(pieceLength) + pieceWidth) * repeatCount;
        std::string remark;
        // A good offcut needs both sides at least Visak. Its area, times the repeats, goes into
        // goodOffcutArea, which the bill subtracts from the board area.
        if (pieceLength >= options.Visak && pieceWidth >= options.Visak) {
            remark = T(kTextGoodOffcutRemark);
            const int64_t area = static_cast<int64_t>(pieceLength) * pieceWidth;
            if (area > 0)
                goodOffcutArea += static_cast<uint64_t>(area) * static_cast<uint64_t>(repeatCount);
        }
        offcutLines.push_back(N3(static_cast<int64_t>(k) + 1) + lengths[k] + " x" + widths[k] +
                              " " + LS(true) + " =" + areas[k] + " " + AS() + remark);
    }
}

void Stat::WriteLayoutSection() {
    partsPlaced += layoutPartCount;
    totalPartsArea += layoutPartsArea;
    // Half the piece perimeters less half the perimeter of the board inside its trim: the
    // inner cuts. A trimmed board adds its trim cuts: two along its length, two across the
    // board left between them.
    const int64_t innerLength = static_cast<int64_t>(sheetLength) - 2 * sheetTrimX;
    const int64_t innerWidth = static_cast<int64_t>(sheetWidth) - 2 * sheetTrimY;
    int64_t trimCuts = 0;
    if (sheetTrimY > 0) trimCuts += 2 * static_cast<int64_t>(sheetLength);
    if (sheetTrimX > 0) trimCuts += 2 * innerWidth;
    // Every piece edge is shared by two pieces, except the board's outer edges. So half the summed
    // perimeters, less the inner board's half perimeter, gives the inner cuts. For example, a 2800
    // x 2070 board with trims of 10, filled by one 2780 x 2050 part, gives 4830 − (4830 − 9700) =
    // 9700, which is only the trim cuts.
    cutLength += perimeterSum / 2 - (innerLength + innerWidth - trimCuts) * repeatCount;
    sheetsUsed += repeatCount;

    const int64_t sheetArea = static_cast<int64_t>(sheetLength) * sheetWidth;
    const double layoutSheetArea = static_cast<double>(sheetArea) * repeatCount;
    // The share of one layout's board taken by its parts. For example, 2898000 of part area on one
    // 2800 x 2070 sheet (5796000) gives 50. An empty sheet gives 0.
    lastYield =
        layoutSheetArea > 0
            ? static_cast<float>(100.0 * static_cast<double>(layoutPartsArea) / layoutSheetArea)
            : 0.0f;
    // yieldSum adds one value per layout, whatever its repeats, so the average yield is over
    // layouts.
    yieldSum += lastYield;
    if (sheetArea > 0) totalSheetArea += static_cast<uint64_t>(sheetArea) * repeatCount;

    AppendReportLine(" ");
    reportFormat.sizeStep += 2;
    AppendReportLine(indent + T(kTextLayoutHeading) + " " + std::to_string(layoutIndex + 1) +
                     " (x" + std::to_string(repeatCount) + ") ");
    reportFormat.sizeStep -= 2;
    AppendReportLine(indent + kShortRule);

    const SheetInstance& sheet = project.input.SheetInstances[sheetNumber - 1];
    const std::string& description = RunSheetDescription(project, sheet.row);
    AppendReportLine(indent + FL(sheetLength) + " " + LS(true) + " x " + FL(sheetWidth) + " " +
                     LS(true) + " = " + FormatArea(sheetArea, options.areaStyle, true) + ", " +
                     T(kTextYield) + "= " + FormatGeneral(lastYield, 4) + "%" +
                     (description.empty() ? "" : " '" + description + "'"));

    AppendReportLine(" ");
    AppendReportLine(indent + T(kTextPartListHeading));
    for (const std::string& line : partLines) AppendReportLine(indent + indent + line);
    AppendReportLine(" ");
    AppendReportLine(indent + T(kTextOffcutListHeading));
    for (const std::string& line : offcutLines) AppendReportLine(indent + indent + line);

    // Cleared so the next layout's lists start empty.
    partLines.clear();
    offcutLines.clear();
}

// With no layouts there is nothing to average: the yields read 0.
std::string Stat::AverageYieldText() const {
    if (layoutList.LayoutCount() == 0) return "0";
    return FormatGeneral(static_cast<double>(yieldSum) / layoutList.LayoutCount(), 4);
}

// The parts' share of all the board used, repeats counted.
std::string Stat::MaterialYieldText() const {
    // With no board area the yield reads 0.
    if (totalSheetArea == 0) return "0";
    return FormatGeneral(static_cast<float>(100.0 * static_cast<double>(totalPartsArea) /
                                            static_cast<double>(totalSheetArea)),
                         4);
}

// lastYield is already the yield of one sheet of the last layout, however often it repeats.
std::string Stat::LastYieldText() const {
    if (layoutList.LayoutCount() == 0) return "0";
    return FormatGeneral(lastYield, 4);
}

std::string Stat::MaterialHeadingName(const std::string& name) const {
    // A material without a name is headed by the language text for no material.
    return name.empty() ? T(kTextWithoutMaterial) : name;
}

std::string Stat::MaterialHeading(const std::string& name) const {
    return T(kTextMaterialHeading) + MaterialHeadingName(name);
}

// A total of lengths as the sum of the lengths as shown, so that it reads as their sum.
std::string Stat::ShownLengthSum(const std::vector<int64_t>& values) const {
    const LengthUnit unit = options.lengthUnit;
    // Unit codes 4 and above are inch fractions, summed in Tenths after each shown value is read
    // back.
    if (unit >= 4) {
        // Fractions of an inch: each shown value read back is within half a tenth of a
        // millimetre of its fraction, far below the fractions' step.
        int64_t sum = 0;
        for (int64_t value : values) sum += ParseLength(unit, FL(value));
        return FL(sum);
    }
    static constexpr int kDigits[] = {-1, -2, -4, -3};
    double sum = 0;
    for (int64_t value : values) sum += ParseDecimal(FL(value)).value_or(0.0);
    // Each shown value is read back as a decimal, summed and rounded at the unit's place (kDigits,
    // -2 being the cent place as on the bill), which removes float noise. A negative unit takes
    // entry 0.
    return sum == 0 ? "0" : FloatToText(RoundToDigits(sum, kDigits[std::max(unit, 0)]));
}

std::string Stat::ShownAreaSum(const std::vector<uint64_t>& values) const {
    double sum = 0;
    for (uint64_t value : values) sum += ParseDecimal(FA(value, false)).value_or(0.0);
    // Area sums are rounded to three decimals for area style 2, otherwise to two.
    return FloatToText(RoundToDigits(sum, options.areaStyle == 2 ? -3 : -2));
}

bool Stat::BillSheets(size_t m, double& total, int& pricedLines) {
    // One line for the whole sheet area happens only when no row has a price and the bill is not
    // divided by material.
    if (!rowPrices && m == std::string::npos) {
        // The sheet material: the area as displayed times the price.
        const uint64_t net = totalSheetArea >= goodOffcutArea ? totalSheetArea - goodOffcutArea : 0;
        const double shownNet = ParseDecimal(FA(net, false)).value_or(0.0);
        const double sheetCost = static_cast<double>(options.CENA1) * shownNet;
        const std::string sheetCostText = FormatGeneral(sheetCost, 8);
        AppendBillLine(indent + "(" + FA(totalSheetArea, true) + " - " + FA(goodOffcutArea, true) +
                       ") * " + FormatGeneral(options.CENA1, 8) + " = " + sheetCostText);
        // The total adds the amounts as the bill shows them.
        total += ParseDecimal(sheetCostText).value_or(0.0);
        ++pricedLines;
        return true;
    }

    // Sheet by sheet, each with its own good offcuts: the sheets of rows without a price
    // together at the sheet price setting, then each row with a price of its own. Every
    // amount is rounded to the cent, so that the sums below add up to what is shown.
    struct Group {
        int32_t row = 0;  // 0: the rows without a price
        uint64_t area = 0, goodArea = 0;
        int64_t boardArea = 0;
    };
    // Group 0 collects the rows without a price. It is always present but is skipped below if it
    // gathers no area.
    std::vector<Group> groups(1);
    const std::vector<SheetInstance>& sheets = project.input.SheetInstances;
    for (size_t s = 1; s <= sheets.size(); ++s) {
        // Only sheets that hold at least one placed part are billed.
        if (placementsOfSheet[s].empty()) continue;
        const SheetInstance& sheet = sheets[s - 1];
        if (m != std::string::npos && MaterialOf(RunSheetMaterial(project, sheet.row)) != m)
            continue;
        const int32_t row = TrimSpaces(RunSheetPrice(project, sheet.row)).empty() ? 0 : sheet.row;
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [row](const Group& g) { return g.row == row; });
        // Each priced row gets one group, in the order its first sheet appears.
        if (group == groups.end()) group = groups.insert(groups.end(), Group{row});
        const int64_t area = static_cast<int64_t>(sheet.length) * sheet.width;
        // The group is created before this check, so a group with only zero-area sheets keeps area
        // 0 and is skipped.
        if (area <= 0) continue;
        // boardArea takes the area of the group's last sheet. It is read only for a priced row.
        group->boardArea = area;
        group->area += static_cast<uint64_t>(area);
        for (size_t i : offcutsOfSheet[s]) {
            const Offcut& o = project.result.Offcuts[i];
            const int64_t length = static_cast<int64_t>(o.x2) - o.x1;
            const int64_t width = static_cast<int64_t>(o.y2) - o.y1;
            // The same good offcut rule as the report, applied sheet by sheet here, without repeat
            // counts.
            if (length >= options.Visak && width >= options.Visak && length * width > 0)
                group->goodArea += static_cast<uint64_t>(length * width);
        }
    }
    for (const Group& group : groups) {
        if (group.area == 0) continue;
        // The difference of the two areas as shown, as a hand check of the line finds it.
        const double shownNet =
            std::max(RoundToDigits(ParseDecimal(FA(group.area, false)).value_or(0.0) -
                                       ParseDecimal(FA(group.goodArea, false)).value_or(0.0),
                                   options.areaStyle == 2 ? -3 : -2),
                     0.0);
        const std::string areas =
            indent + "(" + FA(group.area, true) + " - " + FA(group.goodArea, true) + ") * ";
        std::string costText;
        if (group.row == 0) {
            costText =
                FloatToText(RoundToDigits(static_cast<double>(options.CENA1) * shownNet, -2));
            AppendBillLine(areas + FormatGeneral(options.CENA1, 8) + " = " + costText);
        } else {
            // A board's price spread over its area: the customer pays for the board used
            // less the good offcuts, as at the sheet price setting.
            const std::string& priceText = RunSheetPrice(project, group.row);
            const std::optional<double> price = ParseDecimal(priceText);
            // An unreadable or negative price stops the bill with conversionError set, and the
            // callers then return false.
            if (!price || *price < 0) {
                conversionError = "'" + priceText + "' is not a valid floating point value";
                return false;
            }
            const std::string boardText = FA(static_cast<uint64_t>(group.boardArea), false);
            const double shownBoard = ParseDecimal(boardText).value_or(0.0);
            // The price is spread over the board's shown area. For example, a price of 80, a board
            // of 5.80 and a net of 9.29 give 80 × 9.29 / 5.80 = 128.1379, which rounds to 128.14.
            const double cost =
                shownBoard > 0 ? RoundToDigits(*price * shownNet / shownBoard, -2) : 0.0;
            costText = FloatToText(cost);
            AppendBillLine(areas + FormatGeneral(*price, 8) + " " + T(kTextPerBoard) + " / " +
                           boardText + " " + AS() + " = " + costText);
        }
        total += ParseDecimal(costText).value_or(0.0);
        ++pricedLines;
    }
    return true;
}

bool Stat::BillBands(size_t m, int64_t& length, double& total, int& pricedLines,
                     bool& headingWritten) {
    const std::string perUnit = PricePerUnit(T(kTextPricePer), options.lengthUnit);
    const std::string lengthSuffix = LS(true).empty() ? "" : " " + LS(true);
    // Edge banding per band type; entry 0 (no band) is never priced.
    for (size_t k = 1; k < options.bands.size() && !options.bands[k].name.empty(); ++k) {
        const ReportBand& band = options.bands[k];
        const int64_t allowance = ReadLength(band.allowance);
        int64_t sum = 0;
        for (int32_t r = 1; r <= project.PartRowCount; ++r) {
            const PartRow& part = project.parts[r];
            if (m != std::string::npos && MaterialOf(part.material) != m) continue;
            // The edges along the length and across it, in turn: 0, 2, 1, 3.
            for (int edge : {kLengthEdges[0], kWidthEdges[0], kLengthEdges[1], kWidthEdges[1]}) {
                if (part.edges[static_cast<size_t>(edge)].band != band.name) continue;
                const bool alongLength = edge == kLengthEdges[0] || edge == kLengthEdges[1];
                const int64_t size = ReadLength(alongLength ? part.length.text : part.width.text);
                const std::string& quantityText = part.quantity.text;
                const std::optional<int32_t> quantity = ParseInteger(quantityText);
                if (!quantity) {
                    conversionError = "'" + quantityText + "' is not a valid integer value";
                    return false;
                }
                // The entered quantity is used, not what was placed. For example, a 600 part with
                // an allowance of 20, quantity 3 and the band on both length edges adds 620 × 3 ×
                // 2 = 3720.
                sum += (size + allowance) * *quantity;
            }
        }
        // A band with no length writes no line. The heading comes only before the first band that
        // is billed.
        if (sum < 1) continue;
        length += sum;
        if (!headingWritten) {
            AppendBillLine(indent + T(kTextBandLength));
            AppendBillLine(indent + kBillRule);
            headingWritten = true;
        }
        // The price is read only for a band with length, so a bad price on an unused band does not
        // stop the bill.
        const std::optional<double> price = ParseDecimal(band.price);
        if (!price) {
            conversionError = "'" + band.price + "' is not a valid floating point value";
            return false;
        }
        // Rounded to the cent, like any other amount of money on the bill.
        const double cost =
            RoundToDigits(*price * LengthInUnit(ClampTenths(sum), options.lengthUnit), -2);
        AppendBillLine(indent + T(kTextBandType) + ": " + band.name + " " + FL(sum) + lengthSuffix +
                       " * " + band.price + " " + perUnit + " = " + FloatToText(cost));
        total += cost;
        ++pricedLines;
    }
    return true;
}

// Cutting, priced per metre of the report's cutting length.
void Stat::BillCutting(int64_t length, bool afterBands, double& total, int& pricedLines) {
    // A cutting price of 0 writes no cutting line.
    if (options.CENA2 == 0) return;
    const std::string metresText = FormatLength(ClampTenths(length), 2);
    const double metres = ParseDecimal(metresText).value_or(0.0);
    // For example, 72000 Tenths shown as 7.2 metres at a price of 1.5 gives 10.8.
    const double cost = RoundToDigits(static_cast<double>(options.CENA2) * metres, -2);
    // A blank line separates the cutting line from the band lines, only when band lines were
    // written.
    if (afterBands) AppendBillLine(" ");
    AppendBillLine(indent + T(kTextCutting) + ": " + metresText + " " + LengthUnitSuffix(2, false) +
                   " * " + FormatGeneral(options.CENA2, 8) + " " +
                   PricePerUnit(T(kTextPricePer), 2) + " = " + FloatToText(cost));
    total += cost;
    ++pricedLines;
}

bool Stat::WriteBillAndTotals() {
    bill.clear();
    AppendBillLine(indent + T(kTextBillTitle));
    AppendBillLine(indent + kBillRule);

    double total = 0;
    int pricedLines = 0;
    if (!BillSheets(std::string::npos, total, pricedLines)) return false;
    AppendBillLine(" ");
    bandLength = 0;
    bool headingWritten = false;
    if (!BillBands(std::string::npos, bandLength, total, pricedLines, headingWritten)) return false;
    BillCutting(cutLength, headingWritten, total, pricedLines);
    // The total line appears only when more than one amount was billed.
    if (pricedLines > 1) {
        AppendBillLine(indent + kBillRule);
        AppendBillLine(indent + T(kTextBillTotal) + ": " + FloatToText(RoundToDigits(total, -2)));
    }

    // The cost text is empty here, so the totals carry no cost line.
    WriteJobTotals(kTextTotalsHeading, FA(totalPartsArea, false), FL(cutLength), FL(bandLength),
                   {});
    return true;
}

// The whole job's totals in the report, then the statistics panel; a cost line only when the
// bill is divided by material.
void Stat::WriteJobTotals(int heading, const std::string& areaText, const std::string& cutText,
                          const std::string& bandText, const std::string& costText) {
    AppendReportLine(" ");
    AppendReportLine(indent + T(heading) + ":");
    AppendReportLine(indent + kTotalsRule);
    const std::string averageYield = AverageYieldText();
    const std::string lastYieldText = LastYieldText();
    const std::pair<int, std::string> totals[] = {
        {kTextPartsEntered, std::to_string(project.input.TotalPieces)},
        {kTextPartsPlaced, std::to_string(partsPlaced)},
        {kTextSheetsUsed, std::to_string(sheetsUsed)},
        {kTextPartsArea, areaText + " " + AS()},
        {kTextAverageYield, averageYield + " %"},
        {kTextMaterialYield, MaterialYieldText() + " %"},
        {kTextLastYield, lastYieldText + " %"},
        {kTextCuttingLength, cutText + " " + LS(false)},
        {kTextBandLength, bandText + " " + LS(false)},
    };
    for (const auto& [number, value] : totals) AppendReportLine(indent + T(number) + " " + value);
    if (!costText.empty()) AppendReportLine(indent + T(kTextCost) + " " + costText);
    // A methodText of 0 adds no method line.
    if (options.methodText != 0) AppendReportLine(indent + T(options.methodText));

    StatisticsPanel p;
    p.Label34 = std::to_string(project.input.TotalPieces);
    p.Label33 = std::to_string(partsPlaced);
    p.Label32 = std::to_string(sheetsUsed);
    p.Label31 = areaText;
    p.Label30 = averageYield;
    p.Label29 = lastYieldText;
    p.Label41 = cutText;
    p.Label55 = bandText;
    // The captions are set after the values and carry the current units.
    SetStatisticsCaptions(p, options.lengthUnit, options.areaStyle, text);
    for (size_t i = 0; i < materialPanelLines.size(); ++i)
        p.materials += (i == 0 ? "" : "\n") + materialPanelLines[i];
    panel = std::move(p);
}

// One section per material: its layouts and its totals in the report, its amounts in the
// bill. The whole job's totals follow, each the sum of the materials' figures as shown.
bool Stat::WriteMaterialSections() {
    bill.clear();
    AppendBillLine(indent + T(kTextBillTitle));
    AppendBillLine(indent + kBillRule);
    double billTotal = 0;
    bandLength = 0;

    std::vector<uint64_t> areas;
    std::vector<int64_t> cuts, bands;
    for (size_t m = 0; m < materialFigures.size(); ++m) {
        MaterialFigures& figures = materialFigures[m];
        // A material with no layouts and no parts entered gets no section.
        if (figures.layouts.empty() && figures.partsEntered == 0) continue;

        AppendReportLine(" ");
        reportFormat.sizeStep += 2;
        AppendReportLine(indent + MaterialHeading(figures.name));
        reportFormat.sizeStep -= 2;
        AppendReportLine(indent + kMaterialRule);
        for (int32_t k : figures.layouts) {
            // Layouts are processed in material order, each adding to its material's figures.
            // Their headings still use the list's numbers.
            layoutIndex = k;
            ProcessLayout();
        }

        AppendBillLine(indent + MaterialHeading(figures.name));
        double total = 0;
        int pricedLines = 0;
        if (!BillSheets(m, total, pricedLines)) return false;
        bool headingWritten = false;
        // Band length accumulates straight into the material's figures, and the job's band length
        // then sums these.
        if (!BillBands(m, figures.bandLength, total, pricedLines, headingWritten)) return false;
        // Cutting is priced on this material's own cut length.
        BillCutting(figures.cutLength, headingWritten, total, pricedLines);
        const double amount = RoundToDigits(total, -2);
        figures.costText = FloatToText(amount);
        AppendBillLine(indent + Filled(T(kTextMaterialTotals), MaterialHeadingName(figures.name)) +
                       ": " + figures.costText);
        AppendBillLine(" ");
        // The bill total adds each material's cost as shown.
        billTotal += ParseDecimal(figures.costText).value_or(0.0);
        bandLength += figures.bandLength;

        WriteMaterialTotals(figures);
        areas.push_back(figures.partsArea);
        cuts.push_back(figures.cutLength);
        bands.push_back(figures.bandLength);
    }
    const std::string costText = FloatToText(RoundToDigits(billTotal, -2));
    AppendBillLine(indent + kBillRule);
    AppendBillLine(indent + T(kTextBillTotal) + ": " + costText);

    // The yields of the whole job, in the order of the layout list.
    yieldSum = 0;
    for (float yield : layoutYields) yieldSum += yield;
    lastYield = layoutYields.empty() ? 0.0f : layoutYields.back();

    // Each job total is the sum of the material figures as shown, so the totals read as the sum of
    // the sections.
    WriteJobTotals(kTextWholeJobTotals, ShownAreaSum(areas), ShownLengthSum(cuts),
                   ShownLengthSum(bands), costText);
    return true;
}

void Stat::WriteMaterialTotals(const MaterialFigures& figures) {
    // The material's yield uses its parts area over its board area, repeats counted. It reads 0
    // with no board area.
    const std::string yield =
        figures.sheetArea == 0
            ? "0"
            : FormatGeneral(static_cast<float>(100.0 * static_cast<double>(figures.partsArea) /
                                               static_cast<double>(figures.sheetArea)),
                            4);
    const std::pair<int, std::string> totals[] = {
        {kTextPartsEntered, std::to_string(figures.partsEntered)},
        {kTextPartsPlaced, std::to_string(figures.partsPlaced)},
        {kTextSheetsUsed, std::to_string(figures.sheetsUsed)},
        {kTextPartsArea, FA(figures.partsArea, false) + " " + AS()},
        {kTextMaterialYield, yield + " %"},
        {kTextCuttingLength, FL(figures.cutLength) + " " + LS(false)},
        {kTextBandLength, FL(figures.bandLength) + " " + LS(false)},
        {kTextCost, figures.costText},
    };
    const std::string heading = Filled(T(kTextMaterialTotals), MaterialHeadingName(figures.name));
    AppendReportLine(" ");
    AppendReportLine(indent + heading + ":");
    AppendReportLine(indent + kTotalsRule);
    // A blank line separates each material's block in the panel from the one before it.
    if (!materialPanelLines.empty()) materialPanelLines.push_back("");
    materialPanelLines.push_back(heading + ":");
    for (const auto& [number, value] : totals) {
        AppendReportLine(indent + T(number) + " " + value);
        materialPanelLines.push_back(indent + T(number) + " " + value);
    }
}

}  // namespace trimora

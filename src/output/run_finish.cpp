/*
 * Turns a finished result into what a run hands back: it builds report options from the settings
 * and the band table, runs the Stat report builder once, and copies its layouts, report, bill,
 * panel and placed count into a FinishedRun. When fewer parts were placed than entered, it lists
 * each part row that fell short with one reason: no sheet of the row's material, too large for
 * every usable sheet, or its placed and entered counts. It also maps the statistics panel to and
 * from its stored texts and flattens rich text to plain lines.
 */
#include "output/run_finish.h"

#include "core/materials.h"
#include "core/text_numbers.h"
#include "optimiser/material_runs.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace trimora {

// Copies each band record's name, allowance and price text unchanged and in table order.
ReportOptions MakeReportOptions(const Settings& settings, const BandTable& bands) {
    std::vector<ReportBand> reportBands;
    for (const BandRecord& band : bands.records)
        reportBands.push_back(ReportBand{band.name, band.allowance, band.price});
    return ReportOptionsFrom(settings, std::move(reportBands));
}

FinishedRun FinishRunReport(const Project& project, const ReportOptions& options,
                            const TextLookup& text) {
    // InitReport must run before RunReport. A false result still leaves the partial report and
    // bill, and both are copied below.
    Stat stat(project, options, text);
    stat.InitReport();
    const bool complete = stat.RunReport();

    FinishedRun run;
    run.layouts = stat.Layouts();
    run.report = stat.Report();
    run.bill = stat.Bill();
    run.panel = stat.Panel();
    run.partsPlaced = stat.PartsPlaced();
    if (!complete) run.conversionError = stat.ConversionError();
    // The placed count includes the repeat counts of identical layouts.
    run.allPlaced = run.partsPlaced >= project.input.TotalPieces;
    // Zero means no message; otherwise the not-all-placed text is shown together with the per-row
    // lines.
    run.messageText = run.allPlaced ? 0 : kTextNotAllPlaced;
    if (!run.allPlaced) {
        run.unplacedLines = UnplacedRowLines(project, text);
        run.message = UnplacedRowsMessage(project, text);
    }
    return run;
}

// Counts the placements of each input row and lists every row whose count is below its quantity. A
// placement whose 1-based row lies outside the input rows is ignored. Example: quantity 3 with two
// placements gives placed 2, so the row is listed.
std::vector<UnplacedRow> UnplacedRows(const Project& project) {
    const std::vector<PartInput>& rows = project.input.PartInputs;
    std::vector<int32_t> placed(rows.size(), 0);
    for (const PlacedPart& p : project.result.PlacedParts)
        if (p.row >= 1 && p.row <= static_cast<int64_t>(rows.size())) ++placed[p.row - 1];
    std::vector<UnplacedRow> out;
    for (size_t i = 0; i < rows.size(); ++i) {
        const PartInput& part = rows[i];
        if (placed[i] >= part.quantity) continue;
        UnplacedRow row;
        row.row = part.row;
        // Indexed by the row's own number, not by its position i in the input list.
        const PartRow& typed = project.parts[part.row];
        row.initials = typed.initials;
        row.length = typed.length.text;
        row.width = typed.width.text;
        row.placed = placed[i];
        row.entered = part.quantity;
        // Only the sheets of its own material could take it.
        row.material = typed.material;
        const bool materials = UsesMaterials(project);
        auto ownMaterial = [&](const SheetInstance& s) {
            return !materials || SameMaterial(RunSheetMaterial(project, s.row), typed.material);
        };
        const auto& sheets = project.input.SheetInstances;
        // Set only when materials are in use and no sheet instance carries the row's material.
        row.noBoard = materials && std::none_of(sheets.begin(), sheets.end(), ownMaterial);
        // Only sheets of the row's own material count. A part may be turned unless its grain is 1.
        // Example: part 800 x 300 on sheet 500 x 900 fails as kept (800 > 500) but fits turned
        // (300 <= 500, 800 <= 900).
        row.fitsNoSheet = std::none_of(sheets.begin(), sheets.end(), [&](const SheetInstance& s) {
            const bool kept = part.length <= s.length && part.width <= s.width;
            const bool turned = part.grain != 1 && part.width <= s.length && part.length <= s.width;
            return ownMaterial(s) && (kept || turned);
        });
        out.push_back(std::move(row));
    }
    return out;
}

namespace {

// ": no board of material M", the material named as the row has it.
std::string MaterialReason(const TextLookup& text, const std::string& material) {
    const std::string key = MaterialKey(material);
    // Otherwise the name, trimmed of spaces and tabs, replaces the first "%1" in the text, or is
    // appended when the text has none.
    if (key.empty()) return text(kTextNoBoardWithoutMaterial);
    const size_t begin = material.find_first_not_of(" \t");
    const size_t end = material.find_last_not_of(" \t");
    const std::string named = material.substr(begin, end - begin + 1);
    std::string reason = text(kTextNoBoardOfMaterial);
    if (const size_t at = reason.find("%1"); at != std::string::npos)
        reason.replace(at, 2, named);
    else
        reason += named;
    return reason;
}

}  // namespace

std::vector<std::string> UnplacedRowLines(const Project& project, const TextLookup& text,
                                          int shown) {
    const std::vector<UnplacedRow> rows = UnplacedRows(project);
    // A negative count lists nothing. Rows past the listed ones are summed into one closing line.
    const size_t listed = std::min(rows.size(), static_cast<size_t>(std::max(shown, 0)));
    std::vector<std::string> lines;
    for (size_t i = 0; i < listed; ++i) {
        const UnplacedRow& r = rows[i];
        std::string line = text(kTextRowLabel) + std::to_string(r.row);
        // Initials are added only when they hold a character other than a space.
        if (r.initials.find_first_not_of(' ') != std::string::npos) line += "  " + r.initials;
        line += "  " + r.length + " x " + r.width;
        // The reasons are checked in this order: no board of the material, then too large for
        // every sheet, then the placed and entered counts.
        if (r.noBoard)
            line += MaterialReason(text, r.material);
        else if (r.fitsNoSheet)
            line += text(kTextLargerThanEverySheet);
        else
            line +=
                text(kTextRowPlaced) + std::to_string(r.placed) + " / " + std::to_string(r.entered);
        lines.push_back(std::move(line));
    }
    if (rows.size() > listed)
        lines.push_back(text(kTextMoreRows) + std::to_string(rows.size() - listed));
    return lines;
}

std::string UnplacedRowsMessage(const Project& project, const TextLookup& text, int shown) {
    std::string message = text(kTextNotAllPlaced);
    const std::vector<std::string> lines = UnplacedRowLines(project, text, shown);
    // The extra newline leaves a blank line between the heading and the first row line.
    if (!lines.empty()) message += "\n";
    for (const std::string& line : lines) message += "\n" + line;
    return message;
}

StatisticsTexts StatisticsTextsOf(const StatisticsPanel& panel) {
    return StatisticsTexts{panel.Label34, panel.Label33, panel.Label32, panel.Label31,
                           panel.Label30, panel.Label29, panel.Label41, panel.Label55};
}

// Captions are rebuilt from the unit and area style. The materials text stays empty because it is
// not stored.
StatisticsPanel StatisticsPanelOf(const StatisticsTexts& values, LengthUnit unit, AreaStyle style,
                                  const TextLookup& text) {
    StatisticsPanel panel;
    panel.Label34 = values.parts;
    panel.Label33 = values.usedParts;
    panel.Label32 = values.usedSheets;
    panel.Label31 = values.partArea;
    panel.Label30 = values.averageYield;
    panel.Label29 = values.lastSheetYield;
    panel.Label41 = values.cutLength;
    panel.Label55 = values.bandingLength;
    SetStatisticsCaptions(panel, unit, style, text);
    return panel;
}

// Drops the bold and size format and ends every line with a newline. Empty text gives an empty
// string.
std::string PlainText(const RichText& text) {
    std::string out;
    for (const RichLine& line : text) {
        out += line.text;
        out += '\n';
    }
    return out;
}

}  // namespace trimora

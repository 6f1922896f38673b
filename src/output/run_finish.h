// What follows a finished layout run, shared by the desktop program and the command line:
// the report object builds the layout list, report, bill and statistics, and the run is
// judged complete or not.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/band_table.h"
#include "config/settings.h"
#include "core/project.h"
#include "optimiser/run_preparation.h"
#include "output/layout_list.h"
#include "output/report.h"

namespace trimora {

// A message box holds this many rows before the rest is only counted.
inline constexpr int kUnplacedRowsShown = 15;

// The report options of the program settings and the band table.
ReportOptions MakeReportOptions(const Settings& settings, const BandTable& bands);

struct FinishedRun {
    LayoutList layouts;
    RichText report;
    RichText bill;
    std::optional<StatisticsPanel> panel;
    int32_t partsPlaced = 0;
    // Every piece of the part table lies on a sheet; otherwise messageText is 20 and message
    // is that text followed by the rows that kept pieces.
    bool allPlaced = false;
    int messageText = 0;
    std::string message;
    std::vector<std::string> unplacedLines;  // the list alone, one row a line
    // Set when the bill met a text it could not convert (the report stays as far as written).
    std::string conversionError;
};

// A part row that kept pieces after a run.
struct UnplacedRow {
    int32_t row = 0;                      // part-table row, 1-based
    std::string initials, length, width;  // the cells as they stand
    int32_t placed = 0;
    int32_t entered = 0;
    // Its prepared size fits on no sheet of its material, turned or not (turned only when
    // its grain lets it turn).
    bool fitsNoSheet = false;
    // The run had no sheet of its material at all (only when the project names materials).
    bool noBoard = false;
    std::string material;  // as the row has it
};

// The part rows of the last run's input that have fewer pieces placed than entered, in
// row order.
std::vector<UnplacedRow> UnplacedRows(const Project& project);

// One line for each row that kept pieces: text 26, the row number, the initials,
// length x width, then text 28 with placed / entered, text 32 for a part larger than
// every sheet, or for a part whose material has no sheet text 850 with the material (text
// 851 for a part without a material). After `shown` rows one more line counts the rest with
// text 30.
std::vector<std::string> UnplacedRowLines(const Project& project, const TextLookup& text,
                                          int shown = kUnplacedRowsShown);
// Language text 20, an empty line and the lines above.
std::string UnplacedRowsMessage(const Project& project, const TextLookup& text,
                                int shown = kUnplacedRowsShown);

FinishedRun FinishRunReport(const Project& project, const ReportOptions& options,
                            const TextLookup& text);

// The eight statistics values as the project document stores them.
StatisticsTexts StatisticsTextsOf(const StatisticsPanel& panel);

// The panel of the values a project file stores, with the captions of the current units.
StatisticsPanel StatisticsPanelOf(const StatisticsTexts& values, LengthUnit unit, AreaStyle style,
                                  const TextLookup& text);

// The rich lines as plain text, one line per line, each ended by a line feed.
std::string PlainText(const RichText& text);

}  // namespace trimora

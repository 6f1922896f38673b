// The project state: everything the main window holds as data. One object, owned by the
// main window; tests build it directly.
#pragma once

#include <cstdint>
#include <string>

#include "core/run_records.h"
#include "core/table_rows.h"

namespace trimora {

struct ProjectDetails {
    std::string coverTitle;
    std::string author;
    std::string clientName;
    std::string clientSurname;
    std::string address1, address2, address3;
    std::string clientPhone;
    std::string clientNote;
    friend bool operator==(const ProjectDetails&, const ProjectDetails&) = default;
};

// The eight values of the statistics panel, exactly as displayed.
struct StatisticsTexts {
    std::string parts;
    std::string usedParts;
    std::string usedSheets;
    std::string partArea;
    std::string averageYield;
    std::string lastSheetYield;
    std::string cutLength;
    std::string bandingLength;
    friend bool operator==(const StatisticsTexts&, const StatisticsTexts&) = default;
};

// Texts that belong to the current result and are kept outside Project: the statistics
// panel, the report and the bill. A load replaces or clears them.
struct ProjectTexts {
    StatisticsTexts statistics;
    std::string report;
    std::string bill;
};

struct Project {
    SheetTable sheets;  // StringGrid1
    PartTable parts;    // StringGrid2
    int32_t SheetRowCount = 0;
    int32_t PartRowCount = 0;
    int32_t SheetQuantityTotal = 0;
    int32_t PartQuantityTotal = 0;
    std::string RememberedCellText;
    // BitBtn16 sets every grain flag alternately to "1" and "0", starting with "1".
    bool GrainToggleSetsOne = true;

    ProjectDetails details;
    std::string fileName;  // the current project file name

    OptimiserInput input;
    RunResult result;
};

inline bool SheetRowNoTrim(const Project& project, int32_t row) {
    return project.sheets[row].NoTrim();
}
inline void SetSheetRowNoTrim(Project& project, int32_t row, bool noTrim) {
    project.sheets.At(row).noTrim = noTrim ? "1" : "";
}

// The description of a result's sheet row: as the run saw it, or from the table when the
// instances were not made by a run.
inline const std::string& RunSheetDescription(const Project& project, int32_t row) {
    const auto& rows = project.input.SheetRows;
    if (rows.empty()) return project.sheets[row].description;
    static const std::string kNone;
    return row >= 1 && row <= static_cast<int32_t>(rows.size()) ? rows[row - 1].description : kNone;
}

// The material of a result's sheet row, found as its description is.
inline const std::string& RunSheetMaterial(const Project& project, int32_t row) {
    const auto& rows = project.input.SheetRows;
    if (rows.empty()) return project.sheets[row].material;
    static const std::string kNone;
    return row >= 1 && row <= static_cast<int32_t>(rows.size()) ? rows[row - 1].material : kNone;
}

// The kerf every output of the result draws and lists with: the one the result was computed
// with, or the current setting when the result does not say.
inline int32_t ResultKerf(const Project& project, int32_t currentKerf) {
    return project.input.kerf >= 0 ? project.input.kerf : currentKerf;
}

}  // namespace trimora

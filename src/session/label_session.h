// Labels of the open project: what a label print run reads from a project session, and the
// job a command line asks for.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "labels/label_file.h"
#include "labels/label_printing.h"
#include "output/date_format.h"
#include "session/project_session.h"

namespace trimora {

// The session's tables, details and result with the layout list built from it, its settings
// and the captions of the band columns. dateText is the printing time as the Date
// line shows it.
LabelSources LabelSourcesOf(const ProjectSession& session, std::string dateText);

// The Date line's value: the moment in the user's date format followed by " - " and the time
// as hh:mm and a blank. A date format that cannot be read gives the usual one.
std::string LabelDateText(const std::string& dateFormat, const DateTime& when);

// The paper a PDF of the style is written on: A4, or US Letter for a style that fits Letter
// but not A4 (millimetres).
PaperSize LabelPdfPaper(const LabelStyle& style);

struct LabelRequest {
    std::optional<std::string> styleName;  // the active style when unset
    // The classes asked for; when none is, the switches of the settings file.
    std::array<bool, kLabelClassCount> classes{};
};

struct LabelJobOutcome {
    LabelJob job;
    bool styleFound = true;
};

// The job from an opened settings file and a request.
LabelJobOutcome LabelJobFor(const LabelSettingsFile& file, const LabelRequest& request);

}  // namespace trimora

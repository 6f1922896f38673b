// Labels of the open project: what a label print run reads from a project session, and the
// job a command line asks for.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "files/project_session.h"
#include "labels/label_file.h"
#include "labels/label_printing.h"

namespace trimora {

// The session's tables, details and result, the layout list of its last finished run, its
// settings and the captions of the band columns. dateText is the printing time as the Date
// line shows it.
LabelSources LabelSourcesOf(const ProjectSession& session, std::string dateText);

// The date format's pattern for the Date line: the user's date format, a dash and the time.
std::string LabelDatePattern(const std::string& dateFormat);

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

#include "labels/label_session.h"

namespace trimora {

// Fills a LabelSources from the session: its project, the layouts of its last run, the font and
// company name, the offcut limits, the kerf and the length unit. The band captions are session
// texts 184 to 187, one per side index 0 to 3.
LabelSources LabelSourcesOf(const ProjectSession& session, std::string dateText) {
    const Settings& settings = session.settings();
    LabelSources sources;
    sources.project = &session.project();
    sources.layouts = &session.LastRun().layouts;
    sources.DefFont = settings.DefFont;
    sources.CompanyName = settings.CompanyName;
    sources.dateText = std::move(dateText);
    sources.Visak = settings.Visak;
    sources.Visak2 = settings.Visak2;
    sources.Testera = settings.Testera;
    sources.lengthUnit = settings.JedMere;
    for (int side = 0; side < 4; ++side)
        sources.bandCaptions[static_cast<std::size_t>(side)] = session.Text(184 + side);
    return sources;
}

std::string LabelDatePattern(const std::string& dateFormat) {
    // Appends the quoted separator and the hours and minutes to the user's date format, keeping
    // the trailing space.
    return dateFormat + " ' - ' hh:mm ";
}

LabelJobOutcome LabelJobFor(const LabelSettingsFile& file, const LabelRequest& request) {
    LabelJobOutcome outcome;
    // The file's active style is used unless the request names one.
    int style = file.Active();
    if (request.styleName) {
        const std::optional<int> found = file.FindStyle(*request.styleName);
        if (!found) {
            // An unknown style name stops here and returns a default job, marked not found.
            outcome.styleFound = false;
            return outcome;
        }
        style = *found;
    }
    outcome.job = LabelJobFrom(file, style);
    // Only when the request selects at least one of the first three classes do its switches
    // replace those from the file.
    if (request.classes[0] || request.classes[1] || request.classes[2])
        outcome.job.classes = request.classes;
    return outcome;
}

}  // namespace trimora

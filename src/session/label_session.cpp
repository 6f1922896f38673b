/*
 * Builds what a label print run reads from an open project session, formats the Date line, chooses
 * the paper a label PDF is written on, and turns a command-line request into a LabelJob. The
 * sources keep the session's project by address and copy the rest, so they are only valid while
 * that project lives. LabelJobFor starts from the settings file's active style unless the request
 * names one.
 */
#include "session/label_session.h"

#include "core/text_numbers.h"

namespace trimora {

LabelSources LabelSourcesOf(const ProjectSession& session, std::string dateText) {
    const Settings& settings = session.settings();
    LabelSources sources;
    // A pointer, not a copy: the sources must not outlive the session's project.
    sources.project = &session.project();
    // The layout list built anew from the result, as every printout takes it.
    const Project& project = session.project();
    sources.layouts = BuildLayoutList(project.input.SheetInstances, project.result.PlacedParts,
                                      settings.PrintDuplicate, project.SheetRowCount);
    sources.DefFont = settings.DefFont;
    sources.CompanyName = settings.CompanyName;
    sources.dateText = std::move(dateText);
    sources.Visak = settings.Visak;
    sources.Visak2 = settings.Visak2;
    sources.Testera = ResultKerf(project, settings.Testera);
    sources.lengthUnit = settings.JedMere;
    // The four band captions come from consecutive text numbers starting at kTextEdgeCaptionFirst.
    for (int side = 0; side < 4; ++side)
        sources.bandCaptions[static_cast<std::size_t>(side)] =
            session.Text(kTextEdgeCaptionFirst + side);
    sources.projectName = session.ProjectName();
    sources.offcutCodes = session.OffcutCodes();
    return sources;
}

std::string LabelDateText(const std::string& dateFormat, const DateTime& when) {
    // The time is appended to the user's format; when the combined format cannot be used, the
    // default format is used, with a blank and no time.
    if (std::optional<std::string> text = TryFormatDateTime(dateFormat + " ' - ' hh:mm ", when))
        return *text;
    return PrintedDateTime(kDefaultDateFormat, when) + " ";
}

PaperSize LabelPdfPaper(const LabelStyle& style) {
    constexpr PaperSize kA4{210, 297};
    constexpr PaperSize kLetter{215.9, 279.4};
    // Letter is chosen only when the A4 check fails (non-zero) and the Letter check passes (zero);
    // a style that fits both, or neither, gets A4.
    if (CheckLabelStyle(style, kA4.width, kA4.height) != 0 &&
        CheckLabelStyle(style, kLetter.width, kLetter.height) == 0)
        return kLetter;
    return kA4;
}

LabelJobOutcome LabelJobFor(const LabelSettingsFile& file, const LabelRequest& request) {
    LabelJobOutcome outcome;
    int style = file.Active();
    if (request.styleName) {
        const std::optional<int> found = file.FindStyle(*request.styleName);
        if (!found) {
            // An unknown style name gives styleFound false and a default job.
            outcome.styleFound = false;
            return outcome;
        }
        style = *found;
    }
    outcome.job = LabelJobFrom(file, style);
    // The request's classes replace the file's only when it sets at least one of the first three;
    // all false keeps the settings file's switches.
    if (request.classes[0] || request.classes[1] || request.classes[2])
        outcome.job.classes = request.classes;
    return outcome;
}

}  // namespace trimora

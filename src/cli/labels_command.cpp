// labels: the part, used sheet and offcut labels of a project as a PDF file, laid out by a
// label style of the label settings file. The file is only read.
#include <string>

#include "cli/cli.h"
#include "core/text_numbers.h"
#include "labels/label_file.h"
#include "session/label_session.h"

#ifdef TRIMORA_HAVE_PDF
#include "paint/label_pdf.h"
#include "paint/pdf_file.h"
#endif

namespace trimora::cli {

namespace {

ExitCode WriteLabels(const Context& context, const std::string& path, const LabelJob& job,
                     const LabelSources& sources) {
#ifdef TRIMORA_HAVE_PDF
    const HeadlessGui gui;
    const LabelPdfOutcome written = WriteLabelsPdf(path, job, sources);
    if (written.messageText == kTextLabelStyleNotPrintable) {
        context.Report(written.messageText, job.style.Name);
        return ExitCode::Refused;
    }
    if (written.messageText != 0) {
        context.Report(written.messageText, path);
        return ExitCode::WriteFailed;
    }
    return ExitCode::Ok;
#else
    (void)path, (void)job, (void)sources;
    context.Fail("this build cannot write PDF files");
    return ExitCode::WriteFailed;
#endif
}

}  // namespace

ExitCode RunLabels(const Context& context, const Arguments& arguments) {
    const std::string* pdf = arguments.Value("--pdf");
    if (pdf == nullptr) return UsageError("labels needs --pdf FILE");
    if (pdf->empty()) return WrongValue("--pdf", *pdf);
    if (arguments.positional.size() != 1) return ExitCode::Usage;
    if (!CheckOutputs(context, arguments.positional[0], {{"--pdf", pdf, ".pdf"}}))
        return ExitCode::Usage;

    LabelSettingsFile file;
    const std::filesystem::path settingsFile = context.Folders().File(LabelSettingsPath).ReadPath();
    if (file.Open(settingsFile) != 0) {
        // A headless run cannot ask whether to repair the file; it prints with the labels
        // the program comes with and leaves the file alone.
        context.Fail("the label settings file " + settingsFile.string() +
                     " is missing or damaged; using the label styles the program comes with");
        file.OpenText(DefaultLabelSettingsXml());
    }
    LabelRequest request;
    if (const std::string* style = arguments.Value("--style")) request.styleName = *style;
    request.classes = {arguments.Has("--parts"), arguments.Has("--sheets"),
                       arguments.Has("--offcuts")};
    const LabelJobOutcome wanted = LabelJobFor(file, request);
    if (!wanted.styleFound) {
        return UsageError("no label style is named \"" + *request.styleName + "\"");
    }

    ProjectSession session = context.NewSession();
    if (const auto failed = context.LoadProject(session, arguments.positional[0])) return *failed;

    const LabelSources sources =
        LabelSourcesOf(session, LabelDateText(session.settings().DateFormat, LocalNow()));
    if (LabelsToPrint(sources, wanted.job.classes).empty()) {
        context.Fail("there are no labels to print");
        return ExitCode::Refused;
    }
    return WriteLabels(context, *pdf, wanted.job, sources);
}

}  // namespace trimora::cli

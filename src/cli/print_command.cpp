// print: the printed documents of a project that already holds layouts, as one PDF file,
// without a new run. The PDF options are shared with optimise.
#include <string>

#include "cli/cli.h"
#include "cli/pdf_output.h"

namespace trimora::cli {

// Builds the PDF request from the options. Both a plain absence of --pdf and a usage error return
// nullopt, so wrong tells them apart; the usage error has already been reported by then. wrong is
// reset first so that a stale value from the caller never counts.
std::optional<LayoutsPdfRequest> PdfRequestOf(const Arguments& arguments, bool& wrong) {
    wrong = false;
    const std::string* file = arguments.Value("--pdf");
    if (file == nullptr) {
        // The page options mean nothing without a file to write.
        for (const char* option : {"--per-page", "--cover", "--with-report", "--dpi", "--cuts"}) {
            // Only the first stray page option is reported, because the loop stops at it.
            if (!arguments.Has(option)) continue;
            UsageError(std::string(option) + " goes only with --pdf FILE");
            wrong = true;
            break;
        }
        return std::nullopt;
    }
    LayoutsPdfRequest request;
    request.file = *file;
    if (const std::string* v = arguments.Value("--per-page")) {
        const std::optional<int> n = ParseSmallInt(*v, 1, 4);
        // ParseSmallInt allows 1..4 and 3 is refused on its own, so only 1, 2 or 4 layouts per
        // page pass; for example, --per-page 3 is a usage error.
        if (!n || *n == 3) {
            WrongValue("--per-page", *v);
            wrong = true;
            return std::nullopt;
        }
        request.choices.layoutsPerPage = *n;
    }
    if (const std::string* v = arguments.Value("--dpi")) {
        const std::optional<int> dpi = ParseSmallInt(*v, 72, 1200);
        if (!dpi) {
            WrongValue("--dpi", *v);
            wrong = true;
            return std::nullopt;
        }
        request.dpi = *dpi;
    }
    request.choices.cover = arguments.Has("--cover");
    request.choices.report = arguments.Has("--with-report");
    request.choices.cuts = arguments.Has("--cuts");
    // An empty --pdf text is checked last, after the other options have already been parsed into
    // the request.
    if (request.file.empty()) {
        WrongValue("--pdf", request.file);
        wrong = true;
    }
    return wrong ? std::nullopt : std::optional(request);
}

// The availability check comes first and ends in WriteFailed. A last run without layouts is
// refused. Otherwise the print sources are filled from the session's project, last run and
// settings, and a nonzero text number from the writer is reported together with the output file
// name.
ExitCode WritePdf(const Context& context, const ProjectSession& session,
                  const LayoutsPdfRequest& request) {
    if (!PdfAvailable()) {
        context.Fail("this build cannot write PDF files");
        return ExitCode::WriteFailed;
    }
    const FinishedRun& run = session.LastRun();
    if (run.layouts.LayoutCount() == 0) {
        context.Fail("the project holds no layouts to print");
        return ExitCode::Refused;
    }
    LayoutPrintSources sources;
    sources.project = &session.project();
    sources.layouts = &run.layouts;
    sources.report = run.report;
    sources.projectFileName = session.project().fileName;
    sources.settings = PrintSettingsFrom(session.settings(), session.project());
    sources.text = context.Lookup();
    if (const int failed = WriteLayoutsPdfHeadless(request, sources)) {
        context.Report(failed, request.file);
        return ExitCode::WriteFailed;
    }
    return ExitCode::Ok;
}

// Options and outputs are checked before the project is loaded. The PDF is written before the
// reopened run is judged, so a conversion error or unplaced parts still leave the PDF written but
// end with BillIncomplete or NotAllPlaced.
ExitCode RunPrint(const Context& context, const Arguments& arguments) {
    bool wrong = false;
    const std::optional<LayoutsPdfRequest> request = PdfRequestOf(arguments, wrong);
    if (wrong) return ExitCode::Usage;
    if (!request) return UsageError("print needs --pdf FILE");
    // Exactly one positional argument, the project file, is accepted.
    if (arguments.positional.size() != 1) return ExitCode::Usage;
    if (!CheckOutputs(context, arguments.positional[0], {{"--pdf", &request->file, ".pdf"}}))
        return ExitCode::Usage;

    ProjectSession session = context.NewSession();
    if (const auto failed = context.LoadProject(session, arguments.positional[0])) return *failed;
    // This is checked on the stored result before FinishRun, so a project without placed parts
    // never rebuilds its run.
    if (session.project().result.PlacedParts.empty()) {
        context.Fail("the project holds no layouts to print");
        return ExitCode::Refused;
    }
    // The stored layouts with their report, as a load that shows them again builds them.
    const RunOutcome reopened = session.FinishRun();
    const ExitCode written = WritePdf(context, session, *request);
    if (written != ExitCode::Ok) return written;
    if (!reopened.conversionError.empty()) {
        context.Fail(reopened.conversionError);
        return ExitCode::BillIncomplete;
    }
    if (!reopened.allPlaced) {
        context.Report(reopened.messageText);
        return ExitCode::NotAllPlaced;
    }
    return ExitCode::Ok;
}

}  // namespace trimora::cli

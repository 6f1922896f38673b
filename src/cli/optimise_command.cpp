// optimise: reads a project file, computes the layouts, writes the result as a project
// document and the report and bill as text.
#include <chrono>
#include <cstdio>

#include "cli/cli.h"
#include "core/text_numbers.h"

namespace trimora::cli {

namespace {

// Runs shorter than this print no progress.
constexpr auto kQuietSeconds = std::chrono::seconds(2);

}  // namespace

ExitCode RunOptimise(const Context& context, const Arguments& arguments) {
    RunMethod method;
    // Without a given alpha nobody steers the search, so it steers itself on every sheet.
    method.manual.steer = !arguments.Has("--alpha");
    if (const std::string* v = arguments.Value("--alpha")) {
        const std::optional<float> alpha = ParseManualAlpha(*v);
        if (!alpha || !(*alpha >= 0)) return WrongValue("--alpha", *v);
        method.manual.alpha = *alpha;
    }
    if (const std::string* v = arguments.Value("--target")) {
        const std::optional<int32_t> target = ParseTargetYield(*v);
        if (!target || *target > 100) return WrongValue("--target", *v);
        method.manual.targetYield = *target;
    }
    // The best-yield search is a third way to lay out. Its budget bounds the manual search
    // too; the automatic run is bounded by its candidates.
    const bool best = arguments.Has("--best");
    const bool manualRun = arguments.Has("--manual");
    if (best && manualRun)
        return UsageError("--best and --manual are two ways to lay out: choose one");
    std::optional<double> seconds;
    if (const std::string* v = arguments.Value("--time")) {
        if (!best && !manualRun)
            return UsageError("--time bounds --best or --manual and goes only with one of them");
        if (!(seconds = ParseBestSeconds(*v))) return WrongValue("--time", *v);
    }
    if (arguments.positional.size() != 1) return ExitCode::Usage;
    if (!CheckOutputs(context, arguments.positional[0],
                      {{"--out", arguments.Value("--out"), {}},
                       {"--report", arguments.Value("--report"), {}},
                       {"--bill", arguments.Value("--bill"), {}},
                       {"--pdf", arguments.Value("--pdf"), ".pdf"},
                       {"--dxf", arguments.Value("--dxf"), ".dxf"}}))
        return ExitCode::Usage;
    // The project is written under exactly the name given, so the name must be one a project
    // file can have; this is checked before the run.
    const std::string* out = arguments.Value("--out");
    bool asXml = false;
    if (out) {
        switch (ClassifyProjectOutputName(*out)) {
            case ProjectOutputName::Project:
                break;
            case ProjectOutputName::Xml:
                asXml = true;
                break;
            case ProjectOutputName::NotAFile:
                return UsageError("--out " + *out + ": not a file name (a folder?)");
            case ProjectOutputName::WrongExtension:
                return UsageError("--out " + *out + ": the name must end in .trp or .xml");
        }
    }
    bool wrongPdf = false;
    const std::optional<LayoutsPdfRequest> pdf = PdfRequestOf(arguments, wrongPdf);
    if (wrongPdf) return ExitCode::Usage;
    if (arguments.Has("--dxf-version") && !arguments.Has("--dxf"))
        return UsageError("--dxf-version goes only with --dxf FILE");

    ProjectSession session = context.NewSession();
    if (const auto failed = context.LoadProject(session, arguments.positional[0])) return *failed;

    method.kind = manualRun ? RunKind::manual : best ? RunKind::bestYield : RunKind::automatic;
    if (manualRun && seconds) method.manual.seconds = *seconds;
    if (best) method.seconds = seconds;
    RunProgress progress;
    // A long manual search says how far it got, once a second, so a script's user sees it
    // move.
    const auto start = std::chrono::steady_clock::now();
    auto shown = start;
    const std::string progressLine = session.Text(kTextManualProgress);
    progress.manual = [&](int64_t placed, int64_t total) {
        const auto now = std::chrono::steady_clock::now();
        if (now - start < kQuietSeconds || now - shown < std::chrono::seconds(1)) return;
        shown = now;
        std::fprintf(stderr, "trimora-cli: %s\n",
                     ManualProgressLine(progressLine, placed, total).c_str());
    };
    const RunEnd result = session.Run(method, progress);
    const Refusal& prepared = result.preparation;
    if (prepared.Refused()) {
        if (!prepared.message.empty())
            context.Fail(prepared.message);
        else
            context.Report(prepared.text, PreparationPlace(prepared, [&session](int n) {
                               return session.Text(n);
                           }));
        return ExitCode::Refused;
    }
    if (result.refusedText != 0) {
        context.Report(result.refusedText);
        return ExitCode::Refused;
    }
    const RunOutcome& run = result.outcome;
    const ProjectTexts& texts = session.Texts();

    ExitCode status = ExitCode::Ok;
    if (out) {
        const SaveOutcome saved = session.Save(true, asXml, *out);
        if (saved.refusal.Refused() || saved.cancelled) {
            context.Report(saved.refusal.Refused() ? saved.refusal.text : kTextProjectNotSaved,
                           saved.failedPath.empty() ? *out : saved.failedPath);
            if (saved.detailText != 0) context.Report(saved.detailText);
            status = ExitCode::WriteFailed;
        }
    }
    if (const std::string* bill = arguments.Value("--bill");
        bill && !WriteOutputFile(context, *bill, texts.bill)) {
        status = ExitCode::WriteFailed;
    }
    if (const std::string* report = arguments.Value("--report"); !report) {
        if (!WriteStandardOutput(context, texts.report)) status = ExitCode::WriteFailed;
    } else if (!WriteOutputFile(context, *report, texts.report)) {
        status = ExitCode::WriteFailed;
    }
    // The layouts as far as they go, even when some pieces found no sheet: the exit code
    // tells that the job is not complete.
    if (pdf) {
        if (const ExitCode written = WritePdf(context, session, *pdf); written != ExitCode::Ok)
            status = written;
    }
    if (const std::string* dxf = arguments.Value("--dxf")) {
        const std::string* version = arguments.Value("--dxf-version");
        if (const ExitCode written = WriteDxf(context, session, *dxf, version ? *version : "");
            written != ExitCode::Ok && status == ExitCode::Ok)
            status = written;
    }
    if (status != ExitCode::Ok) return status;
    if (!run.conversionError.empty()) {
        context.Fail(run.conversionError);
        return ExitCode::BillIncomplete;
    }
    if (!run.allPlaced) {
        context.Report(run.messageText);
        // The rows that kept pieces, as the window lists them.
        for (const std::string& line : run.unplacedLines)
            std::fprintf(stderr, "  %s\n", line.c_str());
        return ExitCode::NotAllPlaced;
    }
    return ExitCode::Ok;
}

}  // namespace trimora::cli

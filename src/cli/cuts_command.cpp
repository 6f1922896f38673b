// cuts: the numbered saw cuts of every layout a project holds, as text on the standard output
// or as a CSV file for scripts.
#include <cstdio>
#include <string>

#include "cli/cli.h"
#include "core/text_numbers.h"
#include "output/cut_list.h"
#include "output/layout_list.h"

namespace trimora::cli {

namespace {}  // namespace

// Takes exactly one operand, the project path. Every option check comes before the project is
// loaded, so a wrong --csv fails with a usage code without reading the project.
ExitCode RunCuts(const Context& context, const Arguments& arguments) {
    if (arguments.positional.size() != 1) return ExitCode::Usage;
    const std::string* csv = arguments.Value("--csv");
    // A --csv given with an empty name is rejected as a wrong value. It is not treated as if the
    // option were absent.
    if (csv != nullptr && csv->empty()) return WrongValue("--csv", *csv);
    // Each output entry pairs the option name with its value and the extension it must carry. A
    // null value here stands for --csv not given.
    if (!CheckOutputs(context, arguments.positional[0], {{"--csv", csv, ".csv"}}))
        return ExitCode::Usage;

    ProjectSession session = context.NewSession();
    if (const auto failed = context.LoadProject(session, arguments.positional[0])) return *failed;
    const Project& project = session.project();
    // With no placed parts there are no layouts to number. This gets its own exit code instead of
    // an empty list.
    if (project.result.PlacedParts.empty()) {
        context.Report(kTextNoLayouts, arguments.positional[0]);
        return ExitCode::NoLayouts;
    }
    const Settings& settings = context.settings();
    const LayoutList layouts =
        BuildLayoutList(project.input.SheetInstances, project.result.PlacedParts,
                        settings.PrintDuplicate, project.SheetRowCount);
    const LengthUnit unit = settings.JedMere;
    const Tenths kerf = ResultKerf(project, settings.Testera);
    // With --csv the list goes only to the file and nothing is printed. Without it the text form
    // goes to standard output. Both forms use the same layouts, unit and kerf.
    if (csv != nullptr) {
        if (!WriteOutputFile(context, *csv,
                             CutListCsv(project, layouts, unit, kerf, context.Lookup())))
            return ExitCode::WriteFailed;
        return ExitCode::Ok;
    }
    if (!WriteStandardOutput(context, CutListText(project, layouts, unit, kerf, context.Lookup())))
        return ExitCode::WriteFailed;
    return ExitCode::Ok;
}

}  // namespace trimora::cli

// import: fills a new project's sheet table and part table from ranges of a spreadsheet
// workbook (.xlsx, .ods or .csv) and writes the project, ready to be optimised.
#include <filesystem>

#include "cli/cli.h"
#include "files/spreadsheet_import.h"

namespace trimora::cli {

ExitCode RunImport(const Context& context, const Arguments& arguments) {
    const std::string* out = arguments.Value("--out");
    const std::string* sheets = arguments.Value("--sheets");
    const std::string* parts = arguments.Value("--parts");
    if (arguments.positional.size() != 1) return ExitCode::Usage;
    if (out == nullptr) return UsageError("import needs --out PROJECT, the project to write");
    if (sheets == nullptr && parts == nullptr)
        return UsageError("import needs --sheets RANGES or --parts RANGES, or both");
    const std::string* worksheet = arguments.Value("--worksheet");

    ProjectSession session = context.NewSession();
    const WorkbookImport imported = ImportWorkbookRanges(
        session.project(), arguments.positional[0], worksheet ? *worksheet : std::string(),
        sheets ? *sheets : std::string(), parts ? *parts : std::string(),
        context.settings().XlConvComma, true, context.Bands());
    if (!imported.ok()) {
        context.Report(imported.error, imported.detail);
        const bool unreadable = imported.error == kTextWorkbookUnreadable ||
                                imported.error == kTextWorkbookTooLarge ||
                                imported.error == kTextWorksheetMissing;
        return unreadable ? ExitCode::Unreadable : ExitCode::Refused;
    }
    const bool asXml = std::filesystem::path(*out).extension() == ".xml";
    const SaveOutcome saved = session.Save(true, asXml, *out);
    if (saved.messageText != 0 || saved.cancelled) {
        context.Report(saved.messageText != 0 ? saved.messageText : kTextNothingToSave, *out);
        return ExitCode::WriteFailed;
    }
    return ExitCode::Ok;
}

}  // namespace trimora::cli

// import: fills a new project's sheet table and part table from ranges of a spreadsheet
// workbook (.xlsx, .ods or .csv) and writes the project, ready to be optimised.
#include <filesystem>

#include "cli/cli.h"
#include "core/text_numbers.h"
#include "files/spreadsheet_import.h"

namespace trimora::cli {

// Checks the options, then imports the ranges into a new session's project and saves it under
// --out. An import failure stops before anything is written.
ExitCode RunImport(const Context& context, const Arguments& arguments) {
    const std::string* out = arguments.Value("--out");
    const std::string* sheets = arguments.Value("--sheets");
    const std::string* parts = arguments.Value("--parts");
    if (arguments.positional.size() != 1) return ExitCode::Usage;
    // --out is required because the import only fills the session in memory.
    if (out == nullptr) return UsageError("import needs --out PROJECT, the project to write");
    // One of the two range options is enough; the other table is then left as it is.
    if (sheets == nullptr && parts == nullptr)
        return UsageError("import needs --sheets RANGES or --parts RANGES, or both");
    // --out carries no required extension here, because its extension picks the saved format
    // below.
    if (!CheckOutputs(context, arguments.positional[0], {{"--out", out, {}}}))
        return ExitCode::Usage;
    // Turns an absent option into an empty string, so every request field is a string and never
    // null.
    auto value = [&](const char* option) {
        const std::string* given = arguments.Value(option);
        return given ? *given : std::string();
    };

    ProjectSession session = context.NewSession();
    // Header words are loaded per table from the program folder and handed to the import by
    // pointer. They live until this function returns, which outlasts the ImportWorkbookRanges
    // call.
    const ImportHeaderWords sheetWords =
        ImportHeaderWordsOf(context.ProgramFolder(), InputTable::Sheets);
    const ImportHeaderWords partWords =
        ImportHeaderWordsOf(context.ProgramFolder(), InputTable::Parts);
    WorkbookImportRequest request;
    request.workbook = arguments.positional[0];
    request.worksheet = value("--worksheet");
    request.sheetsWorksheet = value("--sheets-worksheet");
    request.partsWorksheet = value("--parts-worksheet");
    request.sheetRanges = value("--sheets");
    request.partRanges = value("--parts");
    request.convertComma = context.settings().XlConvComma;
    // Imported rows are appended to the tables of the project the new session holds.
    request.append = true;
    request.sheetWords = &sheetWords;
    request.partWords = &partWords;
    const WorkbookImport imported =
        ImportWorkbookRanges(session.project(), request, context.Bands());
    if (!imported.ok()) {
        // A nonzero detailText is a text number shown in the session's language. Otherwise the
        // plain detail string is shown.
        context.Report(imported.error, imported.detailText != 0
                                           ? context.Texts().LanguageText(imported.detailText)
                                           : imported.detail);
        // These three errors mean the workbook or worksheet could not be read (exit 3). Any other
        // import error is a refusal (exit 4).
        const bool unreadable = imported.error == kTextWorkbookUnreadable ||
                                imported.error == kTextWorkbookTooLarge ||
                                imported.error == kTextWorksheetMissing;
        return unreadable ? ExitCode::Unreadable : ExitCode::Refused;
    }
    // Only an exact ".xml" extension saves as XML. Any other name, ".XML" included, is saved in
    // the project format.
    const bool asXml = std::filesystem::path(*out).extension() == ".xml";
    const SaveOutcome saved = session.Save(true, asXml, *out);
    if (saved.refusal.Refused() || saved.cancelled) {
        // A refusal reports its own text, and a cancelled save reports kTextProjectNotSaved. The
        // failing path is named when the save gave one, else the --out name.
        context.Report(saved.refusal.Refused() ? saved.refusal.text : kTextProjectNotSaved,
                       saved.failedPath.empty() ? *out : saved.failedPath);
        return ExitCode::WriteFailed;
    }
    return ExitCode::Ok;
}

}  // namespace trimora::cli

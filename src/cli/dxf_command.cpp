// dxf: writes the layouts a project file holds as a DXF drawing, with the layers, classes and
// templates of the DXF settings file (which is not changed).
#include "cli/cli.h"
#include "core/text_numbers.h"
#include "dxf/dxf_writer.h"

namespace trimora::cli {

// Also called by the optimise command after its run. The layouts come from session.LastRun()
// through DxfLayoutsOf rather than from a fresh layout list.
ExitCode WriteDxf(const Context& context, const ProjectSession& session, const std::string& file,
                  const std::string& version) {
    const Settings& settings = context.settings();
    const LayoutList layouts =
        DxfLayoutsOf(session.project(), session.LastRun().layouts, settings.PrintDuplicate);
    // The result is 0 on success. Otherwise it is a text number that names the failure.
    const int error = ExportLayoutsDxfWithSettings(
        context.Folders().File(DxfSettingsFile).ReadPath(), version, session.project(), layouts,
        settings.JedMere, settings.AreaStyle,
        static_cast<uint16_t>(ResultKerf(session.project(), settings.Testera)), file);
    if (error == 0) return ExitCode::Ok;
    // An unknown DXF version is reported with the version given and counts as a usage error (exit
    // 2). Every other failure names the output file and counts as a write failure (exit 5).
    context.Report(error, error == kTextDxfUnknownVersion ? version : file);
    return error == kTextDxfUnknownVersion ? ExitCode::Usage : ExitCode::WriteFailed;
}

ExitCode RunDxf(const Context& context, const Arguments& arguments) {
    // Exactly two operands: the project to read and the DXF file to write, which must end in .dxf.
    if (arguments.positional.size() != 2) return ExitCode::Usage;
    if (!CheckOutputs(context, arguments.positional[0],
                      {{"FILE", &arguments.positional[1], ".dxf"}}))
        return ExitCode::Usage;
    ProjectSession session = context.NewSession();
    if (const auto failed = context.LoadProject(session, arguments.positional[0])) return *failed;
    if (session.project().result.PlacedParts.empty()) {
        context.Report(kTextNoLayouts, arguments.positional[0]);
        return ExitCode::NoLayouts;
    }
    const std::string* version = arguments.Value("--dxf-version");
    // An absent --dxf-version reaches the writer as an empty string.
    return WriteDxf(context, session, arguments.positional[1], version ? *version : "");
}

}  // namespace trimora::cli

// Writes a project's layouts in every DXF version of the shipped settings, for a real DXF
// reader to check. Some names are replaced by Serbian ones with a line break, so the reader
// also sees how texts outside ASCII come through.
//
//   dxf_sample PROGRAM_FOLDER PROJECT OUTPUT_FOLDER
//
// Writes OUTPUT_FOLDER/<n>.dxf for version n and OUTPUT_FOLDER/expected.json with what the
// drawings must hold.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "config/settings.h"
#include "core/project.h"
#include "dxf/dxf_settings.h"
#include "dxf/dxf_writer.h"
#include "files/project_document.h"
#include "optimiser/automatic_layout.h"
#include "optimiser/run_preparation.h"
#include "output/layout_list.h"

using namespace trimora;
namespace fs = std::filesystem;

namespace {

std::string Json(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// What a reader shows of a text: one line, no outer blanks.
std::string Shown(const std::string& text) {
    std::string out;
    // CR and LF each become one space before the outer blanks are trimmed. A text of blanks alone
    // gives an empty string.
    for (char c : text) out += (c == '\n' || c == '\r') ? ' ' : c;
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Exits with 2 for a wrong argument count and with 1 for every other failure.
    if (argc != 4) {
        std::fputs("usage: dxf_sample PROGRAM_FOLDER PROJECT OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    const fs::path programFolder = argv[1];
    const fs::path output = argv[3];
    const Settings settings = DefaultSettings(programFolder);
    const LengthUnit unit = 0;  // millimetres
    Project project;
    ProjectTexts texts;
    ProjectDocumentSettings documentSettings = DocumentSettingsOf(settings);
    documentSettings.unit = unit;
    const LoadOutcome loaded = LoadProject(project, texts, documentSettings,
                                           LoadOptions{argv[2], false, LoadSource::CommandLine});
    if (loaded.status != LoadStatus::Loaded) {
        std::fprintf(stderr, "dxf_sample: %s cannot be read\n", argv[2]);
        return 1;
    }
    project.parts.SetCell(4, 1,
                          "  \xC4\x8C"
                          "elo\nlevo ");  // "Čelo", a line break, "levo"
    project.parts.SetCell(4, 2,
                          "\xC5\xBD-plo\xC4\x8D"
                          "a");  // "Ž-ploča"
    project.sheets.SetCell(4, 1,
                           "Iverica \xC4\x87"
                           "o\xC5\xA1"
                           "ak {1}");  // "Iverica ćošak"
    // The layouts are built from project.input after this preparation fills it. A refusal stops
    // the run before any file is written.
    if (PrepareOptimiserInput(project, unit, settings.Testera).Refused()) return 1;
    LayoutRandom random;
    RunAutomaticLayout(project.input, project.result, 100, random);
    const LayoutList layouts = BuildLayoutList(
        project.input.SheetInstances, project.result.PlacedParts, true, project.SheetRowCount);

    DxfSettings dxf;
    const fs::path settingsFile = DxfSettingsFile(programFolder);
    if (LoadDxfSettings(settingsFile, dxf) != DxfSettingsStatus::Complete) {
        std::fputs("dxf_sample: the DXF settings cannot be read\n", stderr);
        return 1;
    }
    fs::create_directories(output);
    std::string versions;
    // Each version in turn is made active before its options are built, so file i.dxf holds
    // version i.
    for (std::size_t i = 0; i < dxf.versions.size(); ++i) {
        dxf.active = static_cast<int32_t>(i);
        const DxfExportOptions options =
            DxfExportOptionsOf(dxf, settingsFile, unit, settings.AreaStyle, settings.Testera);
        const fs::path file = output / (std::to_string(i) + ".dxf");
        if (ExportLayoutsDxf(options, project, layouts, file) != 0) {
            std::fprintf(stderr, "dxf_sample: %s not written\n", file.c_str());
            return 1;
        }
        // The versions array lists names in file-number order.
        versions += (i ? ", " : "") + Json(dxf.versions[i]);
    }

    int placed = 0, offcuts = 0;
    std::string names, descriptions;
    // layout.sheet is 1-based into SheetInstances. Parts and offcuts are counted only on sheets
    // that have a layout.
    for (const Layout& layout : layouts.layouts) {
        const SheetInstance& sheet = project.input.SheetInstances[layout.sheet - 1];
        descriptions +=
            (descriptions.empty() ? "" : ", ") + Json(project.sheets.Cell(4, sheet.row));
        for (const PlacedPart& part : project.result.PlacedParts) {
            if (part.sheet != layout.sheet) continue;
            ++placed;
            names += (names.empty() ? "" : ", ") + Json(Shown(project.parts.Cell(4, part.row)));
        }
        // The comparison adds 1 for each offcut on this layout's sheet and 0 otherwise.
        for (const Offcut& offcut : project.result.Offcuts) offcuts += offcut.sheet == layout.sheet;
    }
    const DxfExportOptions options =
        DxfExportOptionsOf(dxf, settingsFile, unit, settings.AreaStyle, settings.Testera);
    std::string layers;
    for (const DxfOutputClass& c : options.classes)
        layers += (layers.empty() ? "" : ", ") + Json(c.layer);
    std::ofstream json(output / "expected.json");
    json << "{\n  \"versions\": [" << versions << "],\n  \"parts\": " << placed
         << ",\n  \"offcuts\": " << offcuts << ",\n  \"layouts\": " << layouts.LayoutCount()
         << ",\n  \"kerf_mm\": " << settings.Testera / 10.0 << ",\n  \"class_layers\": [" << layers
         << "],\n  \"names\": [" << names << "],\n  \"descriptions\": [" << descriptions
         << "]\n}\n";
    // Returns 1 if the stream failed while opening or writing.
    return json ? 0 : 1;
}

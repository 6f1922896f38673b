// The DXF export settings file Config/trmxdxf.xml: the DXF versions with their template
// blocks, the six layers, which output class goes on which layer, the version chosen last and
// the last exported file. The file is shipped with the program and only updated in place.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/program_folder.h"

namespace trimora {

inline constexpr int kDxfLayerCount = 6;
inline constexpr int kDxfClassCount = 6;
inline constexpr int kDxfColourCount = 7;  // AutoCAD colour index 1 red .. 7 white

// The output classes, in the order of the file's items.
enum DxfClass : int {
    kDxfPart = 0,
    kDxfPartName,
    kDxfPartDimension,
    kDxfOffcut,
    kDxfOffcutDimension,
    kDxfLayoutHeader,
};

struct DxfLayerSetting {
    std::string name;            // txtLayer0..txtLayer5
    int32_t colourPosition = 0;  // cmbLayer0..cmbLayer5: colour - 1
    bool operator==(const DxfLayerSetting&) const = default;
};

struct DxfClassSetting {
    int32_t layer = 0;    // position in the class's layer list (cmbPart, ...)
    bool output = false;  // chkPart, ...
    bool operator==(const DxfClassSetting&) const = default;
};

// The values of the export dialog's controls.
struct DxfSettings {
    std::string filepath;  // the last exported file
    std::array<DxfLayerSetting, kDxfLayerCount> layers;
    // The names the six layer lists of the classes show: the layer names as last loaded.
    std::array<std::string, kDxfLayerCount> layerChoices;
    std::array<DxfClassSetting, kDxfClassCount> classes;
    std::vector<std::string> versions;  // cmbVersions
    int32_t active = -1;                // selected version, -1 for none

    bool operator==(const DxfSettings&) const = default;
};

// Program folder + "Config//trmxdxf.xml".
std::filesystem::path DxfSettingsFile(const std::filesystem::path& programFolder);

enum class DxfSettingsStatus {
    Complete,
    Missing,  // the file cannot be opened or read
    Damaged,  // not well-formed, too large, or an element or number is missing or invalid
};

// File to controls, in the order of the file. A failure ends the transfer at that step: what
// was transferred stays, the rest of `settings` keeps its previous values.
DxfSettingsStatus LoadDxfSettings(const std::filesystem::path& file, DxfSettings& settings);

// Controls to file: the stored values are changed in the loaded document, everything else in
// it (unknown elements, comments, the declared encoding) is saved back unchanged, as the
// user's copy. The file is replaced only once the new one is complete; a missing or damaged
// file is left alone.
DxfSettingsStatus StoreDxfSettings(const UserFile& file, const DxfSettings& settings);

// Replaces `lines` with block h1, h2 or h3 (which = 1, 2, 3) of the version at versionIndex,
// split at CR, LF and CR LF. Returns false, leaving `lines` unchanged, when the file cannot be
// read or has no such block.
bool LoadTemplateBlock(const std::filesystem::path& file, int32_t versionIndex, int which,
                       std::vector<std::string>& lines);

// Splits a text into lines at CR LF, LF and a lone CR; a final line end starts no new line.
std::vector<std::string> SplitTemplateLines(const std::string& text);

}  // namespace trimora

// The DXF drawing of the cutting layouts: every layout of the layout list becomes a band with
// a rectangle for each part and offcut, their dimension and name texts and a header line. The
// header, tables and objects come from the template blocks of the chosen version; the writer
// puts its layer and entity records between them and patches the extents.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/length_units.h"
#include "core/project.h"
#include "core/text_numbers.h"
#include "dxf/dxf_settings.h"
#include "output/layout_list.h"

namespace trimora {

// The handle counter; the first handle written is 00BF.
inline constexpr int64_t kFirstDxfHandleCounter = 190;

struct DxfOutputClass {
    bool output = false;
    std::string layer;  // the layer name shown in the class's list
};

// Everything one export reads besides the project.
struct DxfExportOptions {
    std::filesystem::path settingsFile;  // where the template blocks are read
    int32_t versionIndex = -1;
    std::string versionName;
    std::array<std::string, kDxfLayerCount> layerNames;  // layer 0 is written as "0"
    std::array<int32_t, kDxfLayerCount> layerColours{7, 7, 7, 7, 7, 7};  // 1..7
    std::array<DxfOutputClass, kDxfClassCount> classes;
    LengthUnit unit = 0;  // the display unit
    AreaStyle areaStyle = 2;
    uint16_t kerf = 0;  // Testera
};

// The export options of the dialog's values. A layer name left empty in the file is written
// as "Layer1" ... "Layer5", the name the dialog gives an emptied field.
DxfExportOptions DxfExportOptionsOf(const DxfSettings& settings,
                                    const std::filesystem::path& settingsFile, LengthUnit unit,
                                    AreaStyle areaStyle, uint16_t kerf);

// The names of the versions the writer draws entities for, oldest first.
const std::vector<std::string>& KnownDxfVersions();

// A text as a value line of the given version: line breaks and other control characters
// become blanks, characters outside ASCII become \U+XXXX (the notation readers of these
// pre-Unicode versions decode), and for MTEXT the format characters \ { } are escaped. Long
// texts are cut at 250 characters, the longest value every version accepts on one line.
std::string DxfTextValue(std::string_view versionName, std::string_view text);

// The record writers. Each appends its group-code and value lines and takes a new handle for
// every handle it writes.
void WriteDxfLayer(std::string_view versionName, std::string_view layerName, int32_t colour,
                   std::vector<std::string>& lines, int64_t& handleCounter);
void WriteDxfRectangle(std::string_view versionName, std::string_view layerName,
                       std::vector<std::string>& lines, float bottom, float right, float top,
                       float left, int64_t& handleCounter);
void WriteDxfText(std::string_view versionName, std::string_view layerName,
                  std::vector<std::string>& lines, int32_t height, int64_t y, int64_t x,
                  int64_t& handleCounter, std::string_view text);

struct DxfDrawing {
    bool templatesRead = false;  // all three blocks of the version could be read
    std::vector<std::string> lines;
};

// The whole file as lines.
DxfDrawing ComposeDxf(const DxfExportOptions& options, const Project& project,
                      const LayoutList& layouts);

// Writes the file, each line ended by CR LF, through a temporary file that replaces `path`
// only when complete. Returns 0, kTextDxfSettingsUnreadable when a template block cannot be
// read (nothing is written), or kTextDxfNotWritten.
int ExportLayoutsDxf(const DxfExportOptions& options, const Project& project,
                     const LayoutList& layouts, const std::filesystem::path& path);

// The layouts an export draws: the last run's list, or, for a project loaded with layouts
// whose results were not shown again, the list built from its result records.
LayoutList DxfLayoutsOf(const Project& project, const LayoutList& lastRun, bool printDuplicate);

// The export without the dialog (command line): the settings file's layers and classes, the
// version of that name (empty: the one chosen last). The settings file is not changed.
// Returns 0, kTextDxfSettingsUnreadable, kTextDxfUnknownVersion or kTextDxfNotWritten.
int ExportLayoutsDxfWithSettings(const std::filesystem::path& settingsFile,
                                 const std::string& versionName, const Project& project,
                                 const LayoutList& layouts, LengthUnit unit, AreaStyle areaStyle,
                                 uint16_t kerf, const std::filesystem::path& path);

}  // namespace trimora

/*
 * Turns the export settings and a finished cutting result into DXF text lines and writes them to a
 * file. ComposeDxf copies template block h1, adds the six layer records and copies h2. For each
 * layout it then draws parts and offcuts as rectangles with dimension, name and header texts, and
 * finally copies h3. Last, it patches header variables and placeholder lines with the drawing's
 * extent and the handle seed. The version name picks a family, which decides entity types, handle
 * placement and text escaping. One handle counter is passed by reference through every writer, so
 * handles keep increasing across the file.
 */
#include "dxf/dxf_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "core/materials.h"
#include "core/number_format.h"
#include "core/sheet_yield.h"
#include "core/table_columns.h"
#include "core/text_numbers.h"
#include "dxf/replace_file.h"

namespace trimora {

namespace {

// Groups the version names by how their entities are written.
enum class Family {
    Unknown,
    Early,  // 2.5, 2.6, R9: no handles at all
    R10,    // R10, R11: handles after the layer
    R13,    // POLYLINE with subclass markers, MTEXT
    R14,    // LWPOLYLINE, MTEXT
    R2000,  // as R14, layers with plot flag, lineweight and plot style
};

// Names must match the KnownDxfVersions spellings exactly, case included. Any other name, the
// empty one too, is Unknown.
Family FamilyOf(std::string_view name) {
    if (name == "AutoCAD 2.5" || name == "AutoCAD 2.6" || name == "AutoCAD R9")
        return Family::Early;
    if (name == "AutoCAD R10" || name == "AutoCAD R11") return Family::R10;
    if (name == "AutoCAD R13") return Family::R13;
    if (name == "AutoCAD R14") return Family::R14;
    if (name == "AutoCAD 2000" || name == "AutoCAD 2002" || name == "AutoCAD 2004")
        return Family::R2000;
    return Family::Unknown;
}

bool UsesMText(Family family) {
    return family == Family::R13 || family == Family::R14 || family == Family::R2000;
}

// Text values longer than this are cut: the oldest readers take no more on one line.
constexpr std::size_t kMaxTextValue = 250;

// The counter is raised before formatting, so the first handle is the counter's value plus one.
// Handles are uppercase hex padded to four digits: a counter of 0x1F gives "0020".
std::string NewHandle(int64_t& handleCounter) {
    ++handleCounter;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04llX", static_cast<unsigned long long>(handleCounter));
    return buffer;
}

void Add(std::vector<std::string>& lines, std::initializer_list<std::string_view> values) {
    for (std::string_view value : values) lines.emplace_back(value);
}

std::string Number(float value) {
    return FloatToText(static_cast<double>(value));
}

// Saturates to the Tenths range, so a very large band offset still formats.
Tenths ClampTenths(int64_t value) {
    return static_cast<Tenths>(std::clamp<int64_t>(value, std::numeric_limits<Tenths>::min(),
                                                   std::numeric_limits<Tenths>::max()));
}

// C(v): the length as the output unit shows it, read back and held in single precision.
float Coordinate(int64_t value, LengthUnit unit) {
    // The length is formatted as the unit prints it and parsed back, so drawn coordinates carry
    // the same rounding as the printed lengths. Unparsable text becomes 0.
    const std::optional<double> read = ParseDecimal(FormatLength(ClampTenths(value), unit));
    constexpr double kScale = 1.0;
    return static_cast<float>(read.value_or(0.0) * kScale);
}

// Decodes one UTF-8 character at `i`; malformed input yields U+FFFD and moves on by one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int extra = 0;
    char32_t value = 0;
    // The lead byte sets the sequence length: 110xxxxx means two bytes, 1110xxxx three and
    // 11110xxx four. A stray continuation byte or a lead of 0xF8 or above is replaced.
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07u;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text is replaced.
    if (i + static_cast<std::size_t>(extra) >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        value = (value << 6) | (next & 0x3Fu);
    }
    // Overlong forms, values above U+10FFFF and surrogates are rejected; for example C0 80 decodes
    // to 0, which is below 0x80. Each failure consumes only one byte, so the next byte is tried as
    // a new lead.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return value;
}

// A layer name as a value line: one line, ASCII only.
std::string LayerValue(std::string_view name) {
    // An empty version name is the Unknown family, so no MTEXT escaping is done. Control
    // characters still become blanks and non-ASCII characters become \U+ escapes.
    return DxfTextValue({}, name);
}

void ReplaceLine(std::vector<std::string>& lines, std::size_t index, std::string value) {
    // An index past the end is ignored, so a marker near the end of a template cannot write
    // outside the lines.
    if (index < lines.size()) lines[index] = std::move(value);
}

// Only ASCII letters are folded; other bytes must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::optional<std::size_t> FindMarker(const std::vector<std::string>& lines,
                                      std::string_view marker) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (EqualsIgnoringCase(lines[i], marker)) return i;
    return std::nullopt;
}

// Every byte up to and including the space is trimmed, control characters included.
std::string Trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return std::string(text);
}

// A length of a part row; an unreadable one counts as nothing.
Tenths PartLength(const LengthField& field, LengthUnit unit) {
    const Tenths value = field.In(unit);
    // A negative value from In marks an unreadable length.
    return value < 0 ? 0 : value;
}

int64_t ParseHex(std::string_view text) {
    // Only the first 16 characters are read. Blanks are skipped, so " 2A" gives 42.
    text = std::string_view(text).substr(0, 16);
    int64_t value = 0;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (c == ' ') continue;
        // Any other character returns -1, as does a value above 2^52. The $HANDSEED update then
        // falls back to the counter.
        if (digit < 0) return -1;
        value = value * 16 + digit;
        if (value > (int64_t{1} << 52)) return -1;
    }
    return value;
}

// Drawing context for one layout. It holds references to the shared lines, the handle counter and
// maxX, so every layout writes into one drawing and maxX grows across all of them.
struct Band {
    std::vector<std::string>& lines;
    const DxfExportOptions& options;
    int64_t& handles;
    LengthUnit outputUnit;
    int32_t height;
    int64_t y0;
    float& maxX;

    struct Corners {
        float left, right, top, bottom;
    };

    Corners Place(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
        // Each side moves inward by half the kerf. Example: kerf 40, x1 0 and x2 1000 give left 30
        // and right 990 tenths before conversion, the extra 10 being the margin.
        const int32_t h = options.kerf / 2;
        Corners c{};
        c.left = Coordinate(int64_t{x1} + 10 + h, outputUnit);
        c.right = Coordinate(int64_t{x2} + 10 - h, outputUnit);
        // y is flipped against the band offset, so rows further down the sheet get smaller y
        // values.
        c.top = Coordinate(y0 - y1 - h, outputUnit);
        c.bottom = Coordinate(y0 - y2 + h, outputUnit);
        // Tracks the widest right edge over all layouts; this sets $EXTMAX and the view
        // placeholders.
        if (maxX < c.right) maxX = c.right;
        return c;
    }

    const DxfOutputClass& Class(DxfClass which) const {
        return options.classes[static_cast<std::size_t>(which)];
    }

    void Rectangle(DxfClass which, const Corners& c) const {
        // Rectangles check the class's output switch themselves, while Text leaves that check to
        // its callers.
        if (!Class(which).output) return;
        WriteDxfRectangle(options.versionName, LayerValue(Class(which).layer), lines, c.bottom,
                          c.right, c.top, c.left, handles);
    }

    void Text(DxfClass which, int64_t y, int64_t x, std::string_view text) const {
        // Whole-unit coordinates, as truncated by callers; the shared band height is used as the
        // text height.
        WriteDxfText(options.versionName, LayerValue(Class(which).layer), lines, height, y, x,
                     handles, text);
    }

    // The horizontal dimension above the middle of the top edge, the vertical one at the
    // middle of the left edge.
    void Dimensions(DxfClass which, const Corners& c, std::string_view horizontal,
                    std::string_view vertical) const {
        if (!Class(which).output) return;
        const double left = c.left, right = c.right, top = c.top, bottom = c.bottom;
        // Coordinates are truncated toward zero to whole units; for example left 3 and right 99
        // put the horizontal text at x 51.
        Text(which, static_cast<int64_t>(std::trunc(top - 1)),
             static_cast<int64_t>(std::trunc(left + (right - left) * 0.5)), horizontal);
        Text(which, static_cast<int64_t>(std::trunc(top + (bottom - top) * 0.5)),
             static_cast<int64_t>(std::trunc(left + 1)), vertical);
    }
};

}  // namespace

DxfExportOptions DxfExportOptionsOf(const DxfSettings& settings,
                                    const std::filesystem::path& settingsFile, LengthUnit unit,
                                    AreaStyle areaStyle, uint16_t kerf) {
    // A name that is blank after trimming is replaced: index 0 becomes "0", any other index i
    // becomes "Layer" followed by i, such as "Layer3".
    const auto fallback = [](const std::string& name, std::size_t index) {
        if (!Trimmed(name).empty()) return name;
        return index == 0 ? std::string("0") : "Layer" + std::to_string(index);
    };
    DxfExportOptions options;
    options.settingsFile = settingsFile;
    options.versionIndex = settings.active;
    // An active index outside the list leaves versionName empty. That is the Unknown family, which
    // writes layers but no entities.
    if (settings.active >= 0 && settings.active < static_cast<int32_t>(settings.versions.size()))
        options.versionName = settings.versions[static_cast<std::size_t>(settings.active)];
    for (std::size_t i = 0; i < kDxfLayerCount; ++i) {
        options.layerNames[i] = fallback(settings.layers[i].name, i);
        options.layerColours[i] = settings.layers[i].colourPosition + 1;
    }
    for (std::size_t c = 0; c < kDxfClassCount; ++c) {
        const DxfClassSetting& setting = settings.classes[c];
        options.classes[c].output = setting.output;
        // Clamping keeps an out-of-range class layer on one of the six lists, and the name comes
        // from layerChoices, not layers.
        const auto layer = static_cast<std::size_t>(std::clamp(setting.layer, 0, 5));
        options.classes[c].layer = fallback(settings.layerChoices[layer], layer);
    }
    options.unit = unit;
    options.areaStyle = areaStyle;
    options.kerf = kerf;
    return options;
}

const std::vector<std::string>& KnownDxfVersions() {
    static const std::vector<std::string> names = {
        "AutoCAD 2.5", "AutoCAD 2.6", "AutoCAD R9",   "AutoCAD R10",  "AutoCAD R11",
        "AutoCAD R13", "AutoCAD R14", "AutoCAD 2000", "AutoCAD 2002", "AutoCAD 2004"};
    return names;
}

std::string DxfTextValue(std::string_view versionName, std::string_view text) {
    const bool mtext = UsesMText(FamilyOf(versionName));
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char32_t c = NextCodePoint(text, i);
        std::string piece;
        // Control characters, DEL included, become a blank, so a value never spans more than one
        // line.
        if (c < 0x20 || c == 0x7F) {
            piece = " ";
        } else if (c < 0x80) {
            const char ascii = static_cast<char>(c);
            // Only versions that write MTEXT escape backslash and braces, since these format
            // MTEXT; for TEXT they stay literal.
            if (mtext && (ascii == '\\' || ascii == '{' || ascii == '}')) piece.push_back('\\');
            piece.push_back(ascii);
        } else {
            char buffer[16];
            // Non-ASCII characters become \U+ with four hex digits, for example "é" as "\U+00E9".
            // Characters beyond U+FFFF are written as U+FFFD.
            std::snprintf(buffer, sizeof buffer, "\\U+%04X",
                          static_cast<unsigned>(c > 0xFFFF ? 0xFFFD : c));
            piece = buffer;
        }
        // Only whole pieces are added, and the first piece that would pass 250 characters ends the
        // value, so an escape is never split.
        if (out.size() + piece.size() > kMaxTextValue) break;
        out += piece;
    }
    return out;
}

void WriteDxfLayer(std::string_view versionName, std::string_view layerName, int32_t colour,
                   std::vector<std::string>& lines, int64_t& handleCounter) {
    const Family family = FamilyOf(versionName);
    // Only R13 and later write a handle and subclass markers in the layer record.
    const bool records = family == Family::R13 || family == Family::R14 || family == Family::R2000;
    Add(lines, {"0", "LAYER"});
    if (records) {
        lines.push_back("5");
        lines.push_back(NewHandle(handleCounter));
        Add(lines, {"100", "AcDbSymbolTableRecord", "100", "AcDbLayerTableRecord"});
    }
    Add(lines,
        {"2", LayerValue(layerName), "70", "0", "62", std::to_string(colour), "6", "CONTINUOUS"});
    if (family == Family::R2000) {
        Add(lines, {"290", "1", "370", "-3", "390"});
        // For 2000-style versions, the value after group 390 is a fresh handle, which also
        // advances the counter.
        lines.push_back(NewHandle(handleCounter));
    }
}

void WriteDxfRectangle(std::string_view versionName, std::string_view layerName,
                       std::vector<std::string>& lines, float bottom, float right, float top,
                       float left, int64_t& handleCounter) {
    const Family family = FamilyOf(versionName);
    const std::string layer(layerName);
    // Corners in the order left-top, right-top, right-bottom, left-bottom.
    const float xs[4] = {left, right, right, left};
    const float ys[4] = {top, top, bottom, bottom};
    const auto handle = [&] {
        lines.push_back("5");
        lines.push_back(NewHandle(handleCounter));
    };
    switch (family) {
        case Family::Unknown:
            return;
        case Family::R14:
        case Family::R2000:
            Add(lines, {"0", "LWPOLYLINE"});
            handle();
            // For LWPOLYLINE, group 70 set to 1 marks the outline closed, 90 gives the four
            // vertices and 43 a constant width of 0.
            Add(lines, {"100", "AcDbEntity", "8", layer, "100", "AcDbPolyline", "90", "4", "70",
                        "1", "43", "0.0"});
            for (int k = 0; k < 4; ++k) Add(lines, {"10", Number(xs[k]), "20", Number(ys[k])});
            return;
        default:
            break;
    }
    const bool r13 = family == Family::R13;
    const bool r10 = family == Family::R10;
    // Head of every record of the polyline: type, handle and layer in the version's order.
    const auto head = [&](std::string_view type) {
        Add(lines, {"0", type});
        if (r13) {
            handle();
            Add(lines, {"100", "AcDbEntity"});
        }
        Add(lines, {"8", layer});
    };
    head("POLYLINE");
    if (r13) Add(lines, {"100", "AcDb2dPolyline"});
    // R10 and R11 put the handle after the layer; the early versions write none.
    if (r10) handle();
    Add(lines, {"66", "1"});
    // R10 and R13 also write a zero base point and the closed flag; the early versions write only
    // the vertices-follow flag.
    if (r10 || r13) Add(lines, {"10", "0.0", "20", "0.0", "30", "0.0", "70", "1"});
    // Five vertices are written, the fifth repeating the first through k % 4, which closes the
    // outline explicitly.
    for (int k = 0; k < 5; ++k) {
        head("VERTEX");
        if (r10) handle();
        if (r13) Add(lines, {"100", "AcDbVertex", "100", "AcDb2dVertex"});
        Add(lines, {"10", Number(xs[k % 4]), "20", Number(ys[k % 4])});
        if (r10 || r13) Add(lines, {"30", "0"});
    }
    // SEQEND ends the vertex list, and every polyline needs one.
    head("SEQEND");
    if (r10) handle();
}

void WriteDxfText(std::string_view versionName, std::string_view layerName,
                  std::vector<std::string>& lines, int32_t height, int64_t y, int64_t x,
                  int64_t& handleCounter, std::string_view text) {
    const Family family = FamilyOf(versionName);
    if (family == Family::Unknown) return;
    const std::string value = DxfTextValue(versionName, text);
    const std::string layer(layerName);
    if (UsesMText(family)) {
        // MTEXT always carries a handle and subclass markers. x, y and height are written as whole
        // numbers.
        Add(lines, {"0", "MTEXT", "5"});
        lines.push_back(NewHandle(handleCounter));
        Add(lines, {"100", "AcDbEntity",
                    "8",   layer,
                    "100", "AcDbMText",
                    "10",  std::to_string(x),
                    "20",  std::to_string(y),
                    "30",  "0",
                    "40",  std::to_string(height),
                    "41",  "500",
                    "71",  "1",
                    "72",  "5",
                    "1",   value});
        return;
    }
    // TEXT gets a handle only in the R10 family; the early versions have none.
    Add(lines, {"0", "TEXT", "8", layer});
    if (family == Family::R10) {
        lines.push_back("5");
        lines.push_back(NewHandle(handleCounter));
    }
    Add(lines, {"10", std::to_string(x), "20", std::to_string(y), "40", std::to_string(height), "1",
                value});
}

DxfDrawing ComposeDxf(const DxfExportOptions& options, const Project& project,
                      const LayoutList& layouts) {
    DxfDrawing drawing;
    const std::string& version = options.versionName;
    // Output units 3 to 5 count as inch units: coordinates then use unit 3 and text height 1, all
    // other units use unit 0 and height 10.
    const bool inches = options.unit >= 3 && options.unit <= 5;
    const LengthUnit u = inches ? 3 : 0;
    const int32_t t = inches ? 1 : 10;
    int64_t handles = kFirstDxfHandleCounter;
    int64_t y0 = 0;
    float maxX = 0;

    std::vector<std::string> block;
    // read tracks all three template blocks. Composing goes on when one fails, but
    // ExportLayoutsDxf then refuses to write.
    bool read = LoadTemplateBlock(options.settingsFile, options.versionIndex, 1, block);
    std::vector<std::string>& lines = drawing.lines;
    lines = block;

    for (std::size_t i = 0; i < kDxfLayerCount; ++i)
        WriteDxfLayer(version, i == 0 ? "0" : options.layerNames[i], options.layerColours[i], lines,
                      handles);

    block.clear();
    // The load comes before && read, so each block is still fetched and inserted after an earlier
    // failure.
    read = LoadTemplateBlock(options.settingsFile, options.versionIndex, 2, block) && read;
    lines.insert(lines.end(), block.begin(), block.end());

    const std::vector<SheetInstance>& sheets = project.input.SheetInstances;
    for (const Layout& layout : layouts.layouts) {
        // Sheet numbers are 1-based; a layout whose sheet lies outside 1 to the sheet count is
        // skipped.
        if (layout.sheet < 1 || layout.sheet > static_cast<int32_t>(sheets.size())) continue;
        const SheetInstance& sheet = sheets[static_cast<std::size_t>(layout.sheet - 1)];
        const int32_t a = sheet.length, b = sheet.width;
        // Each layout is drawn above the previous one, the offset growing by the sheet width plus
        // 600 tenths. For example, widths 2070 and 1830 give y0 2670, then 5100.
        y0 += int64_t{b} + 600;
        Band band{lines, options, handles, u, t, y0, maxX};

        for (const PlacedPart& part : project.result.PlacedParts) {
            if (part.sheet != layout.sheet) continue;
            const Band::Corners c = band.Place(part.x1, part.y1, part.x2, part.y2);
            band.Rectangle(kDxfPart, c);

            const PartRow& row = project.parts[part.row];
            const LengthUnit unit = options.unit;
            const auto thickness = [&](int edge) {
                return BandThicknessCell(row.edges[static_cast<size_t>(edge)].thickness.text, unit);
            };
            const auto marks = [&](const std::array<int, 2>& edges) {
                return row.edges[static_cast<size_t>(edges[0])].mark +
                       row.edges[static_cast<size_t>(edges[1])].mark;
            };
            const Tenths length = PartLength(row.length, unit);
            const Tenths width = PartLength(row.width, unit);
            // The printed lengths are the part sizes minus the band thicknesses on the two edges
            // named in each list. For example, length 7200 with 20 on each width edge prints 7160.
            const Tenths lc = length - thickness(kWidthEdges[0]) - thickness(kWidthEdges[1]);
            const Tenths wc = width - thickness(kLengthEdges[0]) - thickness(kLengthEdges[1]);
            const std::string alongLength = FormatLength(lc, u) + marks(kLengthEdges);
            const std::string alongWidth = FormatLength(wc, u) + marks(kWidthEdges);
            // A rotated part swaps the two texts, so each one stays with the edge it measures.
            if (part.rotated)
                band.Dimensions(kDxfPartDimension, c, alongWidth, alongLength);
            else
                band.Dimensions(kDxfPartDimension, c, alongLength, alongWidth);

            if (band.Class(kDxfPartName).output) {
                // The initials sit two text heights in from the bottom right corner.
                band.Text(kDxfPartName, static_cast<int64_t>(std::trunc(double{c.bottom} + 2 * t)),
                          static_cast<int64_t>(std::trunc(double{c.right} - 2 * t)),
                          Trimmed(row.initials));
            }
        }

        for (const Offcut& offcut : project.result.Offcuts) {
            if (offcut.sheet != layout.sheet) continue;
            const Band::Corners c = band.Place(offcut.x1, offcut.y1, offcut.x2, offcut.y2);
            band.Rectangle(kDxfOffcut, c);
            // An offcut that reaches the far edge of the sheet needs no cut there.
            const int32_t k = options.kerf;
            // Example: kerf 40 and an offcut from 0 to 1000 prints 960; if 1000 is also the sheet
            // length, it prints 1000.
            const Tenths xs = offcut.x2 - offcut.x1 - k + (offcut.x2 == a ? k : 0);
            const Tenths ys = offcut.y2 - offcut.y1 - k + (offcut.y2 == b ? k : 0);
            band.Dimensions(kDxfOffcutDimension, c, FormatLength(xs, options.unit),
                            FormatLength(ys, options.unit));
        }

        if (band.Class(kDxfLayoutHeader).output) {
            const int64_t sheetArea = int64_t{a} * b;
            // The report's yield of this sheet.
            const float yield = SheetYield(project, layout.sheet, options.unit);
            const std::string& material = RunSheetMaterial(project, sheet.row);
            const std::string& description = RunSheetDescription(project, sheet.row);
            // The material leads the header; a description that only repeats it is left out.
            const bool sameAsMaterial = !material.empty() && SameMaterial(description, material);
            std::string header =
                (sameAsMaterial ? std::string() : description + " ") +
                FormatLength(a, options.unit) + "x" + FormatLength(b, options.unit) + "=" +
                FormatArea(sheetArea, options.areaStyle, true) + " PI%=" + FormatGeneral(yield, 4) +
                " (x" + std::to_string(layout.repeatCount) + ")";
            // The header reads as material, then description, then the sizes "length x width =
            // area", then the yield and the repeat count.
            if (!material.empty()) header = material + " | " + header;
            // The header sits 300 tenths above the band offset, 10 tenths in from the left.
            band.Text(kDxfLayoutHeader, static_cast<int64_t>(std::trunc(Coordinate(y0 + 300, u))),
                      static_cast<int64_t>(std::trunc(Coordinate(10, u))), header);
        }
    }

    block.clear();
    read = LoadTemplateBlock(options.settingsFile, options.versionIndex, 3, block) && read;
    lines.insert(lines.end(), block.begin(), block.end());
    drawing.templatesRead = read;

    // The header variables that depend on the drawing.
    const std::string height = FormatLength(ClampTenths(y0), u);
    const double heightValue = ParseDecimal(height).value_or(0.0);
    // A header variable is followed by group code 10, the x value, group code 20 and the y value,
    // so the values sit two and four lines after the marker.
    for (std::string_view marker : {"$EXTMIN", "$LIMMIN"}) {
        if (const auto at = FindMarker(lines, marker)) {
            ReplaceLine(lines, *at + 2, "0.0");
            ReplaceLine(lines, *at + 4, "0.0");
        }
    }
    for (std::string_view marker : {"$EXTMAX", "$LIMMAX"}) {
        if (const auto at = FindMarker(lines, marker)) {
            ReplaceLine(lines, *at + 2, Number(maxX));
            ReplaceLine(lines, *at + 4, height);
        }
    }
    // Whole template lines matching these placeholders, compared without case, are replaced by the
    // extent values.
    for (std::string& line : lines) {
        if (EqualsIgnoringCase(line, "*viewheight") || EqualsIgnoringCase(line, "*yview*"))
            line = height;
        else if (EqualsIgnoringCase(line, "*xview*"))
            line = Number(maxX);
        else if (EqualsIgnoringCase(line, "*xcenterview*"))
            line = FloatToText(static_cast<double>(maxX) * 0.5);
        else if (EqualsIgnoringCase(line, "*ycenterview*"))
            line = FloatToText(heightValue * 0.5);
    }
    if (FamilyOf(version) == Family::R2000) {
        // This is only done for 2000-style versions: 1 for inch output, 4 otherwise.
        if (const auto at = FindMarker(lines, "$INSUNITS"))
            ReplaceLine(lines, *at + 2, inches ? "1" : "4");
    }
    // Readers that check handles want the seed above every handle in the file; the template's
    // own handles all lie below the first one written here.
    if (const auto at = FindMarker(lines, "$HANDSEED"); at && *at + 2 < lines.size()) {
        // An unreadable template seed parses as -1, so the counter-based seed is used.
        const int64_t seed = std::max(ParseHex(lines[*at + 2]), handles + 1);
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(seed));
        lines[*at + 2] = buffer;
    }
    return drawing;
}

int ExportLayoutsDxf(const DxfExportOptions& options, const Project& project,
                     const LayoutList& layouts, const std::filesystem::path& path) {
    const DxfDrawing drawing = ComposeDxf(options, project, layouts);
    // A missing template block returns the message id without writing any file.
    if (!drawing.templatesRead) return kTextDxfSettingsUnreadable;
    std::string content;
    std::size_t size = 0;
    // The size is worked out first, CR LF included, so that content is allocated once.
    for (const std::string& line : drawing.lines) size += line.size() + 2;
    content.reserve(size);
    for (const std::string& line : drawing.lines) {
        content += line;
        content += "\r\n";
    }
    return ReplaceFileContent(path, content) ? 0 : kTextDxfNotWritten;
}

LayoutList DxfLayoutsOf(const Project& project, const LayoutList& lastRun, bool printDuplicate) {
    // The last run's layouts are reused when there are any. With none and no placed parts, the
    // empty list is returned as it is.
    if (!lastRun.layouts.empty() || project.result.PlacedParts.empty()) return lastRun;
    return BuildLayoutList(project.input.SheetInstances, project.result.PlacedParts, printDuplicate,
                           project.SheetRowCount);
}

int ExportLayoutsDxfWithSettings(const std::filesystem::path& settingsFile,
                                 const std::string& versionName, const Project& project,
                                 const LayoutList& layouts, LengthUnit unit, AreaStyle areaStyle,
                                 uint16_t kerf, const std::filesystem::path& path) {
    DxfSettings settings;
    if (LoadDxfSettings(settingsFile, settings) != DxfSettingsStatus::Complete)
        return kTextDxfSettingsUnreadable;
    // An empty name keeps the active version from the file; any other name must match a listed
    // version exactly.
    if (!versionName.empty()) {
        const auto found =
            std::find(settings.versions.begin(), settings.versions.end(), versionName);
        if (found == settings.versions.end()) return kTextDxfUnknownVersion;
        settings.active = static_cast<int32_t>(found - settings.versions.begin());
    }
    return ExportLayoutsDxf(DxfExportOptionsOf(settings, settingsFile, unit, areaStyle, kerf),
                            project, layouts, path);
}

}  // namespace trimora

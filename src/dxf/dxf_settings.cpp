/*
 * Reads and updates the DXF export settings XML with pugixml, and pulls the template text blocks
 * out of it. Every public entry point goes through Open. Open checks the file's size, reads it
 * whole as bytes and parses it keeping every node and the layout whitespace. It records the
 * status, the detected encoding and the whitespace outside the root, which the parser drops.
 * Loading walks the filepath attribute, layers, items and versions in that order and stops at the
 * first missing or out-of-range value. Storing first resolves every target node, then writes the
 * values into the same document and saves it with the outer whitespace put back.
 */
#include "dxf/dxf_settings.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>

#include <pugixml.hpp>

#include "dxf/replace_file.h"

namespace trimora {

namespace {

// The shipped file is a few tens of kilobytes; anything far larger is not a settings file and
// is refused before it is read into memory.
constexpr std::uintmax_t kMaxSettingsFileSize = 8u * 1024u * 1024u;

// Plain decimal integer with an optional sign; surrounding blanks are tolerated.
std::optional<int32_t> ReadInteger(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // std::from_chars takes a minus but no plus, so a leading plus is dropped first. The empty
    // check after it turns blank text or a lone "+" into no value.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both an out-of-range value and trailing characters fail. For example " 12 " gives 12, while
    // "12a" and "3000000000" give no value.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int32_t> ReadInteger(const pugi::xml_node& element) {
    // An empty node reads as no value, so callers can chain child lookups and check the result
    // once.
    if (!element) return std::nullopt;
    return ReadInteger(element.text().get());
}

// The n-th child element of that name, or an empty node.
pugi::xml_node NthChild(const pugi::xml_node& parent, const char* name, int32_t n) {
    // A negative position matches nothing.
    if (n < 0) return {};
    int32_t i = 0;
    // Only siblings with that name are counted, so other elements in between do not shift the
    // position; position 0 is the first such child.
    for (pugi::xml_node child = parent.child(name); child; child = child.next_sibling(name)) {
        if (i++ == n) return child;
    }
    return {};
}

int32_t CountChildren(const pugi::xml_node& parent, const char* name) {
    int32_t count = 0;
    for (pugi::xml_node child = parent.child(name); child; child = child.next_sibling(name))
        ++count;
    return count;
}

// The status starts as Missing and Open raises it to Complete only after a successful parse. Every
// early return in Open therefore reports the file as missing, unless that return set Damaged.
struct OpenedDocument {
    DxfSettingsStatus status = DxfSettingsStatus::Missing;
    pugi::xml_document document;
    pugi::xml_encoding encoding = pugi::encoding_auto;
    // The line ends outside the root element, which the parser does not keep.
    std::string afterDeclaration;
    std::string trailing;
};

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Takes the whitespace that follows the XML declaration and that ends the file (8-bit
// encodings only, where these are plain bytes).
void KeepOuterWhitespace(const std::string& content, OpenedDocument& opened) {
    // In other encodings these characters are not single plain bytes, so nothing is kept, and a
    // save writes the document without its original outer line ends.
    if (opened.encoding != pugi::encoding_utf8 && opened.encoding != pugi::encoding_latin1) return;
    // rfind at position 0 is a prefix test: only a file that begins with the declaration has the
    // whitespace after it kept.
    if (content.rfind("<?xml", 0) == 0) {
        std::size_t end = content.find("?>");
        if (end != std::string::npos) {
            end += 2;
            std::size_t stop = end;
            while (stop < content.size() && IsXmlSpace(content[stop])) ++stop;
            // For "<?xml ...?>\r\n<trmx_dxf>" this keeps "\r\n".
            opened.afterDeclaration = content.substr(end, stop - end);
        }
    }
    std::size_t start = content.size();
    while (start > 0 && IsXmlSpace(content[start - 1])) --start;
    // This is the run of blanks and line ends at the very end of the file; it is empty when the
    // file ends on the closing tag.
    opened.trailing = content.substr(start);
}

std::string WithOuterWhitespace(std::string saved, const OpenedDocument& opened) {
    // The kept run goes back right after the saved declaration. A saved text without a declaration
    // only gets the trailing run appended.
    if (!opened.afterDeclaration.empty() && saved.rfind("<?xml", 0) == 0) {
        const std::size_t end = saved.find("?>");
        if (end != std::string::npos) saved.insert(end + 2, opened.afterDeclaration);
    }
    return saved + opened.trailing;
}

// Everything of the document is kept, the layout whitespace too, so a store changes nothing
// but the stored values.
constexpr unsigned kParseFlags = pugi::parse_full | pugi::parse_ws_pcdata;

void Open(const std::filesystem::path& file, OpenedDocument& opened) {
    std::error_code error;
    // A path that does not exist, names a directory or cannot be examined leaves the status
    // Missing.
    if (!std::filesystem::is_regular_file(file, error)) return;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return;
    // An oversized file counts as damaged, not missing, and is never read.
    if (size > kMaxSettingsFileSize) {
        opened.status = DxfSettingsStatus::Damaged;
        return;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    std::string content(static_cast<std::size_t>(size), '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    // A short read, for example when the file shrank after its size was taken, is reported as
    // missing.
    if (in.gcount() != static_cast<std::streamsize>(content.size())) return;
    const pugi::xml_parse_result parsed =
        opened.document.load_buffer(content.data(), content.size(), kParseFlags);
    if (!parsed) {
        opened.status = DxfSettingsStatus::Damaged;
        return;
    }
    // The detected encoding is kept so that a store saves the document in that same encoding.
    opened.encoding = parsed.encoding;
    KeepOuterWhitespace(content, opened);
    opened.status = DxfSettingsStatus::Complete;
}

// Concatenated character data of an element (a block may be split by a comment or CDATA).
std::string ElementText(const pugi::xml_node& element) {
    std::string text;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        // Only character data counts. Comments, processing instructions and nested elements are
        // skipped, so "a<!--x-->b" reads as "ab".
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
    }
    return text;
}

class StringWriter : public pugi::xml_writer {
public:
    // The saved output is collected in memory so that the outer whitespace can be added before the
    // file is replaced.
    void write(const void* data, size_t size) override {
        content.append(static_cast<const char*>(data), size);
    }
    std::string content;
};

}  // namespace

std::filesystem::path DxfSettingsFile(const std::filesystem::path& programFolder) {
    // The doubled separator is part of the program's literal path; the file system reads it
    // as one.
    return std::filesystem::path(programFolder.string() + "/Config//trmxdxf.xml");
}

std::vector<std::string> SplitTemplateLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    bool open = false;
    // Each CR or LF closes the current line, even an empty one. A CR directly followed by LF is
    // consumed as a single line end.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(current));
            current.clear();
            open = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            continue;
        }
        current.push_back(c);
        open = true;
    }
    // open is true only if text follows the last line end. So "a\r\nb\n" gives "a" and "b",
    // "a\n\nb" gives "a", "" and "b", and an empty text gives no lines.
    if (open) lines.push_back(std::move(current));
    return lines;
}

DxfSettingsStatus LoadDxfSettings(const std::filesystem::path& file, DxfSettings& settings) {
    OpenedDocument opened;
    Open(file, opened);
    // Missing or Damaged from Open is returned as it is, and settings are left untouched.
    if (opened.status != DxfSettingsStatus::Complete) return opened.status;
    constexpr DxfSettingsStatus kDamaged = DxfSettingsStatus::Damaged;

    const pugi::xml_node root = opened.document.child("trmx_dxf");
    if (!root) return kDamaged;
    const pugi::xml_attribute filepath = root.attribute("filepath");
    // The attribute must exist, but its value may be empty.
    if (!filepath) return kDamaged;
    settings.filepath = filepath.value();

    const pugi::xml_node layers = root.child("layers");
    for (int32_t i = 0; i < kDxfLayerCount; ++i) {
        // If the layers element is absent or has fewer than six layer children, NthChild returns
        // an empty node. Its name lookup then fails and the file is Damaged.
        const pugi::xml_node layer = NthChild(layers, "layer", i);
        const pugi::xml_node name = layer.child("name");
        if (!name) return kDamaged;
        settings.layers[static_cast<std::size_t>(i)].name = name.text().get();
        const std::optional<int32_t> colour = ReadInteger(layer.child("color"));
        // The stored colours 1 to 7 become positions 0 to 6; for example colour 7 is stored as
        // position 6.
        if (!colour || *colour < 1 || *colour > kDxfColourCount) return kDamaged;
        settings.layers[static_cast<std::size_t>(i)].colourPosition = *colour - 1;
    }

    const pugi::xml_node items = root.child("items");
    for (int32_t c = 0; c < kDxfClassCount; ++c) {
        // The class layer lists take the layer names loaded just above.
        for (std::size_t i = 0; i < kDxfLayerCount; ++i)
            settings.layerChoices[i] = settings.layers[i].name;
        const pugi::xml_node item = NthChild(items, "item", c);
        const std::optional<int32_t> layer = ReadInteger(item.child("layer"));
        // An item's layer must index one of the six layers.
        if (!layer || *layer < 0 || *layer >= kDxfLayerCount) return kDamaged;
        DxfClassSetting& setting = settings.classes[static_cast<std::size_t>(c)];
        setting.layer = *layer;
        const std::optional<int32_t> output = ReadInteger(item.child("output"));
        if (!output) return kDamaged;
        // Any integer is accepted here, but only 1 switches the output on; 2 reads as off.
        setting.output = *output == 1;
    }

    const pugi::xml_node versions = root.child("versions");
    if (!versions) return kDamaged;
    // The list is emptied before the checks below, so a failure after this point leaves it empty
    // or partly filled.
    settings.versions.clear();
    // An absent attribute yields empty text, which reads as no value and makes the file Damaged.
    const std::optional<int32_t> count = ReadInteger(versions.attribute("count").value());
    if (!count || *count < 0) return kDamaged;
    // A count beyond the elements present lists the versions that are there; the selection
    // below must then lie among them.
    const int32_t listed = std::min(*count, CountChildren(versions, "version"));
    for (int32_t i = 0; i < listed; ++i) {
        const pugi::xml_node name = NthChild(versions, "version", i).child("name");
        if (!name) return kDamaged;
        settings.versions.emplace_back(name.text().get());
    }
    const std::optional<int32_t> active = ReadInteger(versions.attribute("active").value());
    // The active index must point at a listed version. With count 5 but only 3 version elements,
    // listed is 3 and active may be 0 to 2.
    if (!active || *active < 0 || *active >= listed) return kDamaged;
    settings.active = *active;
    return DxfSettingsStatus::Complete;
}

DxfSettingsStatus StoreDxfSettings(const UserFile& file, const DxfSettings& settings) {
    OpenedDocument opened;
    // The document is read from ReadPath and written to WritePath, so the two may be different
    // files.
    Open(file.ReadPath(), opened);
    if (opened.status != DxfSettingsStatus::Complete) return opened.status;
    constexpr DxfSettingsStatus kDamaged = DxfSettingsStatus::Damaged;

    // Every element is looked up before anything is written, so a damaged file is never
    // saved half-changed.
    pugi::xml_node root = opened.document.child("trmx_dxf");
    // Nothing has been changed yet, so returning here leaves both the document and the file as
    // they were.
    if (!root) return kDamaged;
    const pugi::xml_node layers = root.child("layers");
    std::array<pugi::xml_node, kDxfLayerCount> names, colours;
    for (int32_t i = 0; i < kDxfLayerCount; ++i) {
        const pugi::xml_node layer = NthChild(layers, "layer", i);
        names[static_cast<std::size_t>(i)] = layer.child("name");
        colours[static_cast<std::size_t>(i)] = layer.child("color");
        if (!names[static_cast<std::size_t>(i)] || !colours[static_cast<std::size_t>(i)])
            return kDamaged;
    }
    const pugi::xml_node items = root.child("items");
    std::array<pugi::xml_node, kDxfClassCount> itemLayers, outputs;
    for (int32_t c = 0; c < kDxfClassCount; ++c) {
        const pugi::xml_node item = NthChild(items, "item", c);
        itemLayers[static_cast<std::size_t>(c)] = item.child("layer");
        outputs[static_cast<std::size_t>(c)] = item.child("output");
        if (!itemLayers[static_cast<std::size_t>(c)] || !outputs[static_cast<std::size_t>(c)])
            return kDamaged;
    }
    pugi::xml_node versions = root.child("versions");
    if (!versions) return kDamaged;

    pugi::xml_attribute filepath = root.attribute("filepath");
    // The filepath and active attributes are created when absent, but every element must already
    // exist.
    if (!filepath) filepath = root.append_attribute("filepath");
    filepath.set_value(settings.filepath.c_str());
    for (std::size_t i = 0; i < kDxfLayerCount; ++i) {
        names[i].text().set(settings.layers[i].name.c_str());
        // Positions 0 to 6 are written back as colours 1 to 7, the inverse of the load.
        colours[i].text().set(std::to_string(settings.layers[i].colourPosition + 1).c_str());
    }
    for (std::size_t c = 0; c < kDxfClassCount; ++c) {
        itemLayers[c].text().set(std::to_string(settings.classes[c].layer).c_str());
        outputs[c].text().set(settings.classes[c].output ? "1" : "0");
    }
    pugi::xml_attribute active = versions.attribute("active");
    if (!active) active = versions.append_attribute("active");
    // Version names and the count are never written; in the versions element only the active index
    // changes.
    active.set_value(std::to_string(settings.active).c_str());

    StringWriter writer;
    // format_raw adds no indentation, so the layout comes only from the whitespace kept at parse
    // time.
    opened.document.save(writer, "", pugi::format_raw, opened.encoding);
    if (!ReplaceFileContent(file.WritePath(),
                            WithOuterWhitespace(std::move(writer.content), opened)))
        return DxfSettingsStatus::Missing;
    return DxfSettingsStatus::Complete;
}

bool LoadTemplateBlock(const std::filesystem::path& file, int32_t versionIndex, int which,
                       std::vector<std::string>& lines) {
    // which values outside 1 to 3 are refused before the file is opened.
    if (which < 1 || which > 3) return false;
    OpenedDocument opened;
    Open(file, opened);
    if (opened.status != DxfSettingsStatus::Complete) return false;
    const pugi::xml_node version =
        NthChild(opened.document.child("trmx_dxf").child("versions"), "version", versionIndex);
    const char* const names[] = {"h1", "h2", "h3"};
    const pugi::xml_node block = version.child(names[which - 1]);
    if (!block) return false;
    lines = SplitTemplateLines(ElementText(block));
    return true;
}

}  // namespace trimora

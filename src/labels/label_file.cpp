/*
 * Reads, checks, edits and writes the label settings XML through a pugixml document. Open reads
 * the file, capped in size, and OpenText parses it. Impl::Check then validates the structure and
 * caches the Labels node, the first `count` Label nodes and the three class nodes. Every accessor
 * and setter works on those cached nodes and changes the document in place. Save serializes the
 * whole document and writes it atomically. A failed open leaves an empty Impl: there are no
 * styles, readers see null nodes, and Save refuses.
 */
#include "labels/label_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "core/atomic_file.h"
#include "core/length_units.h"
#include "core/number_format.h"
#include "core/text_numbers.h"

namespace trimora {

namespace {

// Indexed by unit number: 0 mm, 1 cm, 2 inch, the same order as the rows and columns of kFactors.
constexpr std::array<std::string_view, kLabelUnitCount> kUnitTexts = {"mm", "cm", "inch"};
constexpr std::array<std::string_view, kLabelClassCount> kClassElements = {"Part", "UsedTable",
                                                                           "Offcut"};
constexpr std::array<std::string_view, kLabelItemCount> kItemElements = {
    "Size",    "Name",  "Company", "Project", "Author",  "Client",
    "Address", "Phone", "Note",    "Date",    "Material"};
// Items that older files do not have: missing, they are off.
constexpr std::string_view kOptionalItem = "Material";

// Factors from the row's unit to the column's unit (mm, cm, inch).
constexpr double kFactors[kLabelUnitCount][kLabelUnitCount] = {
    {1.0, 0.1, 0.039370079331436747924},
    {10.0, 1.0, 0.39370079331436747927},
    {25.4, 2.54, 1.0},
};

// The children of a Label element, in the order a new style gets them.
constexpr std::array<std::string_view, 13> kStyleElements = {
    "SizeUnit",       "SizeWidth",  "SizeLength",   "MarginUnit", "MarginLeft",
    "MarginRight",    "MarginTop",  "MarginBottom", "GutterUnit", "GutterHorizontal",
    "GutterVertical", "LayoutRows", "LayoutColumns"};

// pugixml takes nul-terminated names, which a string_view does not promise, so each name is copied
// into a string for c_str.
std::string Name(std::string_view view) {
    return std::string(view);
}

// Spaces and tabs are trimmed and one leading '+' is removed, because from_chars does not accept a
// plus sign. Empty text, overflow and trailing characters give nullopt. For example, " +12 " gives
// 12, while "12px" and "" give nothing.
std::optional<int64_t> ParseInteger(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Values outside the int32 range, such as 3000000000, give nullopt rather than wrapping.
std::optional<int32_t> ParseInt32(std::string_view text) {
    const std::optional<int64_t> value = ParseInteger(text);
    if (!value || *value < INT32_MIN || *value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(*value);
}

// Accepts only 0 up to kLabelUnitCount - 1, so that a parsed unit can index kUnitTexts and
// kFactors.
std::optional<int> ParseUnit(std::string_view text) {
    const std::optional<int64_t> value = ParseInteger(text);
    if (!value || *value < 0 || *value >= kLabelUnitCount) return std::nullopt;
    return static_cast<int>(*value);
}

// Written capitalised, as in the shipped file; ParseLabelBool reads both forms back without regard
// to case.
const char* BoolText(bool value) {
    return value ? "True" : "False";
}

pugi::xml_node Child(pugi::xml_node node, std::string_view name) {
    return node.child(Name(name).c_str());
}

// The element's text, with the element created when missing.
void SetChildText(pugi::xml_node node, std::string_view name, const std::string& text) {
    pugi::xml_node child = Child(node, name);
    if (!child) child = node.append_child(Name(name).c_str());
    child.text().set(text.c_str());
}

void SetAttribute(pugi::xml_node node, const char* name, const std::string& value) {
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) attribute = node.append_attribute(name);
    attribute.set_value(value.c_str());
}

}  // namespace

// An out-of-range unit gives an empty view rather than an index past the array.
std::string_view LabelUnitText(int unit) {
    return unit >= 0 && unit < kLabelUnitCount ? kUnitTexts[static_cast<std::size_t>(unit)]
                                               : std::string_view();
}

// No range check: c must be a valid LabelClass. The same holds for LabelItemElement.
std::string_view LabelClassElement(LabelClass c) {
    return kClassElements[static_cast<std::size_t>(c)];
}

std::string_view LabelItemElement(LabelItemKind k) {
    return kItemElements[static_cast<std::size_t>(k)];
}

int ClampLabelFontSize(int64_t size) {
    if (size < kMinLabelFontSize) return kMinLabelFontSize;
    if (size > kMaxLabelFontSize) return kMaxLabelFontSize;
    return static_cast<int>(size);
}

// Equal units, or a unit out of range, return the text untouched, even when it is no number.
// Otherwise the text is parsed, multiplied and rounded to three decimals. For example, "2.625"
// inch to mm gives 66.675, and "10" mm to cm gives "1".
std::optional<std::string> ConvertLabelLength(std::string_view text, int fromUnit, int toUnit) {
    if (fromUnit == toUnit) return std::string(text);
    if (fromUnit < 0 || fromUnit >= kLabelUnitCount || toUnit < 0 || toUnit >= kLabelUnitCount)
        return std::string(text);
    const std::optional<double> value = ParseDecimal(text);
    if (!value) return std::nullopt;
    const double factor =
        kFactors[static_cast<std::size_t>(fromUnit)][static_cast<std::size_t>(toUnit)];
    return FloatToText(RoundToDigits(*value * factor, -3));
}

// Spaces and tabs are dropped everywhere, not only at the ends, and ASCII letters are lowered, so
// " T rue" reads as true. The number fallback parses the original text: "0" gives false and "2"
// gives true.
std::optional<bool> ParseLabelBool(std::string_view text) {
    std::string lower;
    for (char ch : text) {
        if (ch == ' ' || ch == '\t') continue;
        lower += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    }
    if (lower == "true") return true;
    if (lower == "false") return false;
    if (const std::optional<double> number = ParseDecimal(text)) return *number != 0.0;
    return std::nullopt;
}

std::filesystem::path LabelSettingsPath(const std::filesystem::path& programFolder) {
    return programFolder / "Config" / "trmxlabels.xml";
}

// Returns 0 when the default text was written to the file's write path, otherwise
// kTextLabelFileNotWritten.
int RestoreDefaultLabelSettings(const UserFile& file) {
    return WriteFileAtomically(file.WritePath(), DefaultLabelSettingsXml()) ==
                   FileWriteStatus::Written
               ? 0
               : kTextLabelFileNotWritten;
}

// ---- the document ------------------------------------------------------------------------

struct LabelSettingsFile::Impl {
    pugi::xml_document document;
    pugi::xml_node labels;
    std::vector<pugi::xml_node> styles;  // the first `count` Label elements
    // Indexed by LabelClass in the order of kClassElements; filled by Check.
    std::array<pugi::xml_node, kLabelClassCount> classes{};

    bool Check();
    void CollectStyles(int count);
    int Count() const { return static_cast<int>(styles.size()); }
};

namespace {

// Requires all thirteen children, readable units and int32 layout counts. The length texts are not
// checked as numbers; one that is no number later reads as 0 mm in the designer.
bool CheckStyle(pugi::xml_node label) {
    for (std::string_view element : kStyleElements)
        if (!Child(label, element)) return false;
    for (std::string_view unit : {"SizeUnit", "MarginUnit", "GutterUnit"})
        if (!ParseUnit(Child(label, unit).text().get())) return false;
    return ParseInt32(Child(label, "LayoutRows").text().get()) &&
           ParseInt32(Child(label, "LayoutColumns").text().get());
}

// Material may be missing, for older files; every other item needs readable output and bold flags,
// an integer fontsize and a text attribute, even an empty one. The Qr element is not checked.
bool CheckClass(pugi::xml_node node) {
    if (!node || !ParseLabelBool(node.attribute("output").value()) ||
        !ParseLabelBool(node.attribute("border").value()))
        return false;
    const pugi::xml_node items = node.child("Item");
    if (!items) return false;
    for (std::string_view name : kItemElements) {
        const pugi::xml_node item = Child(items, name);
        if (!item && name == kOptionalItem) continue;
        if (!item || !ParseLabelBool(item.attribute("output").value()) ||
            !ParseLabelBool(item.attribute("bold").value()) ||
            !ParseInteger(item.attribute("fontsize").value()) || !item.attribute("text"))
            return false;
    }
    return true;
}

}  // namespace

// Collects at most `count` Label elements in document order. Later Label elements stay in the
// document and are saved, but are never listed.
void LabelSettingsFile::Impl::CollectStyles(int count) {
    styles.clear();
    for (pugi::xml_node label = labels.child("Label");
         label && static_cast<int>(styles.size()) < count; label = label.next_sibling("Label"))
        styles.push_back(label);
}

// A missing root gives a null node, so labels is null and the check fails. The active attribute
// only has to be an integer; Active() treats out-of-range values as 0.
bool LabelSettingsFile::Impl::Check() {
    const pugi::xml_node root = document.child("trmx_label");
    labels = root.child("Labels");
    if (!labels) return false;
    const std::optional<int64_t> count = ParseInteger(labels.attribute("count").value());
    if (!count || *count < 1 || *count > kMaxLabelStyles) return false;
    if (!ParseInteger(labels.attribute("active").value())) return false;
    CollectStyles(static_cast<int>(*count));
    // The count is the list length: a file naming more styles than it holds is damaged.
    if (Count() != *count) return false;
    for (pugi::xml_node label : styles)
        if (!CheckStyle(label)) return false;
    const pugi::xml_node content = root.child("Content");
    for (std::size_t c = 0; c < kLabelClassCount; ++c) {
        classes[c] = Child(content, kClassElements[c]);
        if (!CheckClass(classes[c])) return false;
    }
    return true;
}

LabelSettingsFile::LabelSettingsFile() : impl_(std::make_unique<Impl>()) {}
LabelSettingsFile::~LabelSettingsFile() = default;
LabelSettingsFile::LabelSettingsFile(LabelSettingsFile&&) noexcept = default;
LabelSettingsFile& LabelSettingsFile::operator=(LabelSettingsFile&&) noexcept = default;

// file_ is stored even when reading fails, but Save then refuses because no Labels node was found.
// The size is checked before reading, so an oversized file is never loaded.
int LabelSettingsFile::Open(const UserFile& file) {
    file_ = file;
    const std::filesystem::path read = file.ReadPath();
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(read, error);
    if (error || size > kMaxLabelFileBytes) return kTextLabelFileDamaged;
    std::ifstream in(read, std::ios::binary);
    if (!in) return kTextLabelFileDamaged;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return kTextLabelFileDamaged;
    return OpenText(bytes.str());
}

int LabelSettingsFile::OpenText(std::string_view xml) {
    // A fresh Impl is made before parsing, so nothing of a previous document survives. On failure
    // it is replaced again, since Check may already have set labels or classes before it failed.
    impl_ = std::make_unique<Impl>();
    if (xml.size() > kMaxLabelFileBytes) return kTextLabelFileDamaged;
    // load_buffer copies the bytes, so xml may be a temporary such as the stream's string in Open.
    const pugi::xml_parse_result parsed = impl_->document.load_buffer(
        xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed || !impl_->Check()) {
        impl_ = std::make_unique<Impl>();
        return kTextLabelFileDamaged;
    }
    return 0;
}

std::string LabelSettingsFile::Serialize() const {
    std::ostringstream out;
    impl_->document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

int LabelSettingsFile::Save() const {
    // Refuses when file_.Shipped() is empty or no document was opened.
    if (file_.Shipped().empty() || !impl_->labels) return kTextLabelFileNotWritten;
    return WriteFileAtomically(file_.WritePath(), Serialize()) == FileWriteStatus::Written
               ? 0
               : kTextLabelFileNotWritten;
}

int LabelSettingsFile::StyleCount() const {
    return impl_->Count();
}

// Unreadable or out-of-range values give 0; with no styles open, 0 is returned as well.
int LabelSettingsFile::Active() const {
    const std::optional<int64_t> active = ParseInteger(impl_->labels.attribute("active").value());
    if (!active || *active < 0 || *active >= StyleCount()) return 0;
    return static_cast<int>(*active);
}

std::vector<std::string> LabelSettingsFile::StyleNames() const {
    std::vector<std::string> names;
    for (pugi::xml_node label : impl_->styles) names.emplace_back(label.attribute("Name").value());
    return names;
}

// The lengths come back as stored text. A unit or layout count that cannot be read, for example
// one written out of range by SetStyle, falls back to 0.
std::optional<LabelStyle> LabelSettingsFile::Style(int index) const {
    if (index < 0 || index >= StyleCount()) return std::nullopt;
    const pugi::xml_node label = impl_->styles[static_cast<std::size_t>(index)];
    auto text = [&](const char* name) { return std::string(label.child(name).text().get()); };
    LabelStyle style;
    style.Name = label.attribute("Name").value();
    style.SizeUnit = ParseUnit(text("SizeUnit")).value_or(0);
    style.SizeWidth = text("SizeWidth");
    style.SizeLength = text("SizeLength");
    style.MarginUnit = ParseUnit(text("MarginUnit")).value_or(0);
    style.MarginLeft = text("MarginLeft");
    style.MarginRight = text("MarginRight");
    style.MarginTop = text("MarginTop");
    style.MarginBottom = text("MarginBottom");
    style.GutterUnit = ParseUnit(text("GutterUnit")).value_or(0);
    style.GutterHorizontal = text("GutterHorizontal");
    style.GutterVertical = text("GutterVertical");
    style.LayoutRows = ParseInt32(text("LayoutRows")).value_or(0);
    style.LayoutColumns = ParseInt32(text("LayoutColumns")).value_or(0);
    return style;
}

// Gives the first listed style whose name matches exactly, with case counted; duplicates after it
// are not reached.
std::optional<int> LabelSettingsFile::FindStyle(std::string_view name) const {
    for (int k = 0; k < StyleCount(); ++k)
        if (name == impl_->styles[static_cast<std::size_t>(k)].attribute("Name").value()) return k;
    return std::nullopt;
}

// Name is not written back, so a style cannot be renamed here. The units are written without a
// range check.
bool LabelSettingsFile::SetStyle(int index, const LabelStyle& style) {
    if (index < 0 || index >= StyleCount()) return false;
    const pugi::xml_node label = impl_->styles[static_cast<std::size_t>(index)];
    SetChildText(label, "SizeUnit", std::to_string(style.SizeUnit));
    SetChildText(label, "SizeWidth", style.SizeWidth);
    SetChildText(label, "SizeLength", style.SizeLength);
    SetChildText(label, "MarginUnit", std::to_string(style.MarginUnit));
    SetChildText(label, "MarginLeft", style.MarginLeft);
    SetChildText(label, "MarginRight", style.MarginRight);
    SetChildText(label, "MarginTop", style.MarginTop);
    SetChildText(label, "MarginBottom", style.MarginBottom);
    SetChildText(label, "GutterUnit", std::to_string(style.GutterUnit));
    SetChildText(label, "GutterHorizontal", style.GutterHorizontal);
    SetChildText(label, "GutterVertical", style.GutterVertical);
    SetChildText(label, "LayoutRows", std::to_string(style.LayoutRows));
    SetChildText(label, "LayoutColumns", std::to_string(style.LayoutColumns));
    return true;
}

bool LabelSettingsFile::SetActive(int index) {
    if (index < 0 || index >= StyleCount()) return false;
    SetAttribute(impl_->labels, "active", std::to_string(index));
    return true;
}

void LabelSettingsFile::AddStyle(const std::string& name) {
    // After the last listed style, so that the count names it even when the file holds
    // further Label elements that the list does not reach.
    pugi::xml_node label = impl_->styles.empty()
                               ? impl_->labels.append_child("Label")
                               : impl_->labels.insert_child_after("Label", impl_->styles.back());
    // A new style has "0" for every length and unit and a 1 x 1 layout. It becomes the active
    // style, and the count follows the list length.
    label.append_attribute("Name").set_value(name.c_str());
    for (std::string_view element : kStyleElements) {
        const bool layout = element == "LayoutRows" || element == "LayoutColumns";
        label.append_child(Name(element).c_str()).text().set(layout ? "1" : "0");
    }
    impl_->styles.push_back(label);
    SetAttribute(impl_->labels, "count", std::to_string(StyleCount()));
    SetAttribute(impl_->labels, "active", std::to_string(StyleCount() - 1));
}

bool LabelSettingsFile::DeleteStyle(int index) {
    // The last style is never removed, since Check rejects a count below 1. The active style is
    // reset to 0 because the old index may now point elsewhere.
    if (StyleCount() <= 1 || index < 0 || index >= StyleCount()) return false;
    impl_->labels.remove_child(impl_->styles[static_cast<std::size_t>(index)]);
    impl_->styles.erase(impl_->styles.begin() + index);
    SetAttribute(impl_->labels, "count", std::to_string(StyleCount()));
    SetAttribute(impl_->labels, "active", "0");
    return true;
}

// With no document open, the node is null and every value falls back: flags false and fontsize 8.
// Fontsize is only narrowed to the int32 range here, not to the label font limits.
LabelClassContent LabelSettingsFile::Content(LabelClass c) const {
    const pugi::xml_node node = impl_->classes[static_cast<std::size_t>(c)];
    LabelClassContent content;
    content.border = ParseLabelBool(node.attribute("border").value()).value_or(false);
    const pugi::xml_node items = node.child("Item");
    for (std::size_t k = 0; k < kLabelItemCount; ++k) {
        const pugi::xml_node item = Child(items, kItemElements[k]);
        LabelItem& out = content.items[k];
        out.output = ParseLabelBool(item.attribute("output").value()).value_or(false);
        out.bold = ParseLabelBool(item.attribute("bold").value()).value_or(false);
        const int64_t size = ParseInteger(item.attribute("fontsize").value()).value_or(8);
        out.fontsize = static_cast<int>(std::clamp<int64_t>(size, INT32_MIN, INT32_MAX));
        out.text = item.attribute("text").value();
    }
    // Older files have no code settings; a value that cannot be read leaves the code off.
    if (const pugi::xml_node qr = node.child("Qr")) {
        content.qr.output = ParseLabelBool(qr.attribute("output").value()).value_or(false);
        const std::optional<int64_t> size = ParseInteger(qr.attribute("size").value());
        content.qr.size = size
                              ? static_cast<int>(std::clamp<int64_t>(*size, kMinQrSize, kMaxQrSize))
                              : kDefaultQrSize;
        const std::optional<int64_t> place = ParseInteger(qr.attribute("place").value());
        // An unreadable or out-of-range place leaves the LabelClassContent default in place.
        if (place && *place >= 0 && *place < kQrPlaceCount)
            content.qr.place = static_cast<QrPlace>(*place);
    }
    return content;
}

// Writes every item, creating any that are missing, such as Material in an older file. It also
// creates a Qr element when absent, so an older file gains both on save. xml_node is a handle, so
// the non-const copy appends into the same document.
void LabelSettingsFile::SetContent(LabelClass c, const LabelClassContent& content) {
    const pugi::xml_node node = impl_->classes[static_cast<std::size_t>(c)];
    if (!node) return;
    SetAttribute(node, "border", BoolText(content.border));
    const pugi::xml_node items = node.child("Item");
    for (std::size_t k = 0; k < kLabelItemCount; ++k) {
        pugi::xml_node item = Child(items, kItemElements[k]);
        const LabelItem& in = content.items[k];
        if (!item) item = pugi::xml_node(items).append_child(Name(kItemElements[k]).c_str());
        SetAttribute(item, "output", BoolText(in.output));
        SetAttribute(item, "bold", BoolText(in.bold));
        SetAttribute(item, "fontsize", std::to_string(in.fontsize));
        SetAttribute(item, "text", in.text);
    }
    pugi::xml_node qr = node.child("Qr");
    if (!qr) qr = pugi::xml_node(node).append_child("Qr");
    SetAttribute(qr, "output", BoolText(content.qr.output));
    SetAttribute(qr, "size", std::to_string(content.qr.size));
    SetAttribute(qr, "place", std::to_string(static_cast<int>(content.qr.place)));
}

// Without an open document the node is null and the class reads as off.
bool LabelSettingsFile::Output(LabelClass c) const {
    const pugi::xml_node node = impl_->classes[static_cast<std::size_t>(c)];
    return ParseLabelBool(node.attribute("output").value()).value_or(false);
}

void LabelSettingsFile::SetOutput(LabelClass c, bool output) {
    const pugi::xml_node node = impl_->classes[static_cast<std::size_t>(c)];
    if (node) SetAttribute(node, "output", BoolText(output));
}

}  // namespace trimora

/*
 * Keeps document text valid on the way in and strict on the way out. Writers set element texts and
 * attributes through XmlSafeText, and rebuild lists with ListContainer so that the `count`
 * attribute and the items agree. Readers take lists with ListItems and integers with IntChild or
 * ParseInt32, and these refuse rather than guess. HoldsNulReference works on a tree parsed without
 * reference expansion, so that numeric references can still be seen as written.
 */
#include "files/document_xml.h"

#include <cctype>
#include <charconv>
#include <system_error>

namespace trimora::docxml {

bool ParseInt32(std::string_view text, int32_t& value) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // from_chars refuses a leading '+', so one is dropped here. A lone "+" then becomes empty and
    // fails on the next line. For example, " +42 " reads as 42, "4.2" stops at '.' and fails, and
    // a value out of the 32-bit range fails through the error code.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

namespace {

// The length of the UTF-8 sequence at `at` and its code point, or 0 when the bytes there
// are not a well-formed sequence (overlong forms, surrogates and values above U+10FFFF
// included).
size_t DecodeUtf8(std::string_view text, size_t at, char32_t& code) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // The caller must pass `at` below text.size(), because the lead byte is read unchecked.
    const unsigned char lead = byte(at);
    size_t length = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1Fu, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0Fu, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07u, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused.
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3Fu);
    }
    // The minimum check refuses overlong forms: C0 80 decodes to 0, which is below 0x80.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// A reference like "&#0;", "&#000;" or "&#x0;" starting at `at`.
bool IsNulReference(std::string_view text, size_t at) {
    if (text.compare(at, 2, "&#") != 0) return false;
    size_t i = at + 2;
    if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) ++i;
    const size_t digits = i;
    while (i < text.size() && text[i] == '0') ++i;
    // At least one '0' must come before ';'. "&#;" fails because no zero was read, and "&#10;"
    // fails because '1' is not ';'.
    return i > digits && i < text.size() && text[i] == ';';
}

bool HasNulReference(const char* value) {
    const std::string_view text(value);
    // The search advances by one, so every "&#" in the value is tested.
    for (size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 1))
        if (IsNulReference(text, at)) return true;
    return false;
}

}  // namespace

std::string XmlSafeText(std::string_view text, bool attribute) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        char32_t code = 0;
        const size_t length = DecodeUtf8(text, at, code);
        if (length == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD for a byte that is not UTF-8
            // The scan advances one byte at a time, so each undecodable byte gives its own U+FFFD.
            ++at;
            continue;
        }
        if (code == '\r' && !attribute) {
            // An XML reader returns CR LF and a lone CR in element text as one LF.
            out += '\n';
            // CR LF is consumed as a pair and yields one LF; a lone CR yields one LF too.
            at += at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
            continue;
        }
        // Valid UTF-8 outside the XML character ranges, such as U+0001, is dropped without a
        // replacement.
        if (IsXmlChar(code)) out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

pugi::xml_node Child(pugi::xml_node parent, const char* name) {
    pugi::xml_node node = parent.child(name);
    // Only the first child of that name is reused; later duplicates are left as they are.
    return node ? node : parent.append_child(name);
}

void SetText(pugi::xml_node parent, const char* name, std::string_view value) {
    Child(parent, name).text().set(XmlSafeText(value, false).c_str());
}

void SetAttribute(pugi::xml_node node, const char* name, std::string_view value) {
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) attribute = node.append_attribute(name);
    attribute.set_value(XmlSafeText(value, true).c_str());
}

void SetInt(pugi::xml_node parent, const char* name, int32_t value) {
    SetText(parent, name, std::to_string(value));
}

pugi::xml_node ListContainer(pugi::xml_node parent, const char* name, const char* item,
                             size_t count) {
    pugi::xml_node list = Child(parent, name);
    while (pugi::xml_node old = list.child(item)) list.remove_child(old);
    pugi::xml_attribute attr = list.attribute("count");
    if (!attr) attr = list.append_attribute("count");
    attr.set_value(std::to_string(count).c_str());
    return list;
}

std::string Text(pugi::xml_node parent, const char* name) {
    return parent.child(name).text().get();
}

std::string Attribute(pugi::xml_node node, const char* name) {
    return node.attribute(name).value();
}

bool ListItems(pugi::xml_node list, const char* item, int32_t limit,
               std::vector<pugi::xml_node>& items) {
    int32_t count = 0;
    // A missing `count` attribute yields an empty value, which ParseInt32 refuses.
    if (!ParseInt32(list.attribute("count").value(), count)) return false;
    if (count < 0 || count > limit) return false;
    // On an early false return, `items` keeps whatever it held before.
    items.clear();
    // Items beyond the count are not read: templates may carry items and other tools leave
    // stale ones behind. Fewer items than the count is a damaged list.
    for (pugi::xml_node node = list.child(item); node && static_cast<int32_t>(items.size()) < count;
         node = node.next_sibling(item))
        items.push_back(node);
    // For example, count 3 with two items fails, while count 2 with five items reads the first
    // two.
    return static_cast<int32_t>(items.size()) == count;
}

bool HoldsNulReference(pugi::xml_node unexpanded) {
    struct Finder : pugi::xml_tree_walker {
        bool found = false;
        bool for_each(pugi::xml_node& node) override {
            if (node.type() == pugi::node_pcdata && HasNulReference(node.value())) found = true;
            // The attribute loop runs only until a reference is found; a pcdata hit skips it
            // entirely.
            for (pugi::xml_attribute a = node.first_attribute(); a && !found;
                 a = a.next_attribute())
                found = HasNulReference(a.value());
            // Returning false stops the traversal at the first match.
            return !found;
        }
    } finder;
    unexpanded.traverse(finder);
    return finder.found;
}

bool IntChild(pugi::xml_node item, const char* name, int32_t& value) {
    pugi::xml_node node = item.child(name);
    // A missing child or an empty text both fail here.
    return node && ParseInt32(node.text().get(), value);
}

}  // namespace trimora::docxml

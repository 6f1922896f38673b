// Element helpers shared by the project document's writer and reader: children found or
// created by name, list containers whose `count` attribute always matches their items, and
// the strict decimal integers the document's counts and layout records are made of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace trimora::docxml {

// A decimal integer, optionally surrounded by blanks; anything else (empty, fractions,
// letters, out of the 32-bit range) is refused.
bool ParseInt32(std::string_view text, int32_t& value);

// ---- writing ---------------------------------------------------------------------------

// The text as the document stores it: only characters XML 1.0 allows (others dropped;
// bytes that are not UTF-8 become U+FFFD) and, in element texts, line ends as XML readers
// return them (CR LF and a lone CR become LF).
std::string XmlSafeText(std::string_view text, bool attribute);

// Finds a child element by name, creating it at the end of the parent when missing.
pugi::xml_node Child(pugi::xml_node parent, const char* name);
// Element texts and attribute values always go through XmlSafeText.
void SetText(pugi::xml_node parent, const char* name, std::string_view value);
void SetAttribute(pugi::xml_node node, const char* name, std::string_view value);
void SetInt(pugi::xml_node parent, const char* name, int32_t value);

// A list container with its count, emptied of items a template might carry so the
// items always match the count.
pugi::xml_node ListContainer(pugi::xml_node parent, const char* name, const char* item,
                             size_t count);

// ---- reading ---------------------------------------------------------------------------

// The text of a child element; empty when it is missing.
std::string Text(pugi::xml_node parent, const char* name);
std::string Attribute(pugi::xml_node node, const char* name);

// The first `count` items of a list container (its `count` attribute, at most `limit`);
// fewer items than the count fail the read, further items are not read.
bool ListItems(pugi::xml_node list, const char* item, int32_t limit,
               std::vector<pugi::xml_node>& items);

// Whether a text or attribute value of a document parsed without reference expansion holds a
// reference to U+0000, which the parser would turn into the end of the text.
bool HoldsNulReference(pugi::xml_node unexpanded);

// A child that must be present and hold a decimal integer.
bool IntChild(pugi::xml_node item, const char* name, int32_t& value);

}  // namespace trimora::docxml

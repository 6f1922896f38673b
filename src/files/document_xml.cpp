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
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

pugi::xml_node Child(pugi::xml_node parent, const char* name) {
    pugi::xml_node node = parent.child(name);
    return node ? node : parent.append_child(name);
}

void SetText(pugi::xml_node parent, const char* name, const std::string& value) {
    Child(parent, name).text().set(value.c_str());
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
    if (!ParseInt32(list.attribute("count").value(), count)) return false;
    if (count < 0 || count > limit) return false;
    items.clear();
    for (pugi::xml_node node = list.child(item); node; node = node.next_sibling(item)) {
        if (static_cast<int32_t>(items.size()) == count) return false;
        items.push_back(node);
    }
    return static_cast<int32_t>(items.size()) == count;
}

bool IntChild(pugi::xml_node item, const char* name, int32_t& value) {
    pugi::xml_node node = item.child(name);
    return node && ParseInt32(node.text().get(), value);
}

}  // namespace trimora::docxml

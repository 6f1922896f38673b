/*
 * Compares materials by a key that ignores leading and trailing spaces or tabs and ASCII letter
 * case, and applies it to the project's sheet and part rows, which are read from index 1 through
 * SheetRowCount and PartRowCount.
 */
#include "core/materials.h"

#include <algorithm>

namespace trimora {

std::string MaterialKey(std::string_view material) {
    const auto space = [](char c) { return c == ' ' || c == '\t'; };
    while (!material.empty() && space(material.front())) material.remove_prefix(1);
    while (!material.empty() && space(material.back())) material.remove_suffix(1);
    std::string key(material);
    // Only ASCII A to Z are lowered; other UTF-8 letters keep their case, so "Č" and "č" give
    // different keys.
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

bool SameMaterial(std::string_view a, std::string_view b) {
    return MaterialKey(a) == MaterialKey(b);
}

bool UsesMaterials(const Project& project) {
    for (int32_t r = 1; r <= project.SheetRowCount; ++r)
        if (!MaterialKey(project.sheets[r].material).empty()) return true;
    for (int32_t r = 1; r <= project.PartRowCount; ++r)
        if (!MaterialKey(project.parts[r].material).empty()) return true;
    return false;
}

std::vector<std::string> ProjectMaterials(const Project& project) {
    std::vector<std::string> materials;
    std::vector<std::string> keys;
    // Keeps the first spelling met for each key, sheet rows before part rows, so "Oak " then "oak"
    // yields only "Oak "; an empty material is kept too, once.
    const auto add = [&](const std::string& material) {
        std::string key = MaterialKey(material);
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) return;
        keys.push_back(std::move(key));
        materials.push_back(material);
    };
    for (int32_t r = 1; r <= project.SheetRowCount; ++r) add(project.sheets[r].material);
    for (int32_t r = 1; r <= project.PartRowCount; ++r) add(project.parts[r].material);
    return materials;
}

}  // namespace trimora

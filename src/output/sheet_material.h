// The material of a result's sheet as the outputs name it: the diagram's size line, the
// printed caption and the cut list. A project without materials names none, so its outputs
// stay as they were.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/project.h"

namespace trimora {

using TextLookup = std::function<std::string(int)>;

// The material of sheet number `sheet` (1-based) of the result; empty when the sheet has
// none or the number names no sheet.
const std::string& ResultSheetMaterial(const Project& project, int32_t sheet);

// "Material: Oak decor 18"; empty for the empty material.
std::string MaterialCaption(const std::string& material, const TextLookup& text);

}  // namespace trimora

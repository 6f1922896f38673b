// Materials of a project: the text on a sheet row or a part row that says which boards a part
// may be cut from. Two materials are the same when they differ only in letter case and in
// spaces around them, so "Oak 18" typed on a part finds the sheets of "oak 18 ".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/project.h"

namespace trimora {

// The material as compared: surrounding spaces dropped, ASCII letters in lower case.
std::string MaterialKey(std::string_view material);

bool SameMaterial(std::string_view a, std::string_view b);

// True when any filled sheet or part row names a material.
bool UsesMaterials(const Project& project);

// The materials of the filled rows, each once, in table order: the sheet table's first, then
// those only parts name, in part-table order. Each is spelled as where it first appears;
// the empty material ("any board") is listed when a row has none.
std::vector<std::string> ProjectMaterials(const Project& project);

}  // namespace trimora

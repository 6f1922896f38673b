/*
 * Finds the material of a result sheet through the input row it was cut from, and builds the
 * caption that names a material.
 */
#include "output/sheet_material.h"

#include "core/text_numbers.h"

namespace trimora {

const std::string& ResultSheetMaterial(const Project& project, int32_t sheet) {
    // Static so that the returned reference outlives the call.
    static const std::string kNone;
    const auto& sheets = project.input.SheetInstances;
    if (sheet < 1 || static_cast<size_t>(sheet) > sheets.size()) return kNone;
    return RunSheetMaterial(project, sheets[static_cast<size_t>(sheet) - 1].row);
}

std::string MaterialCaption(const std::string& material, const TextLookup& text) {
    if (material.empty()) return {};
    return (text ? text(kTextMaterialCaption) : std::string()) + ": " + material;
}

}  // namespace trimora

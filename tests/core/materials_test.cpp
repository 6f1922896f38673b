/*
 * Checks how material names are compared and listed. Two names are the same material when they
 * match after case folding and trimming outer blanks. A project lists each material once, sheets
 * before parts in row order, reading only rows within the filled row counts.
 */
#include "core/materials.h"

#include <gtest/gtest.h>

namespace trimora {
namespace {

TEST(Materials, CaseAndSurroundingSpacesDoNotMakeAnotherMaterial) {
    EXPECT_TRUE(SameMaterial("Oak 18", " oak 18\t"));
    EXPECT_TRUE(SameMaterial("", "  "));
    // Inner spaces still count, so "Oak 18" and "Oak18" are different materials.
    EXPECT_FALSE(SameMaterial("Oak 18", "Oak18"));
    EXPECT_FALSE(SameMaterial("", "HDF 3"));
    EXPECT_EQ(MaterialKey("  Melamine WHITE 18 "), "melamine white 18");
}

// "White 18" and "white 18 " collapse to one entry with the first spelling, "OAK 18" joins "Oak
// 18", and the empty material is listed as an entry of its own.
TEST(Materials, ListedOnceInTableOrderSheetsFirst) {
    Project project;
    project.SheetRowCount = 3;
    project.sheets.At(1).material = "White 18";
    project.sheets.At(2).material = "Oak 18";
    project.sheets.At(3).material = "white 18 ";
    project.PartRowCount = 3;
    project.parts.At(1).material = "HDF 3";
    project.parts.At(2).material = "OAK 18";
    project.parts.At(3).material = "";
    EXPECT_TRUE(UsesMaterials(project));
    EXPECT_EQ(ProjectMaterials(project),
              (std::vector<std::string>{"White 18", "Oak 18", "HDF 3", ""}));

    Project plain;
    plain.SheetRowCount = 1;
    plain.PartRowCount = 1;
    // Rows beyond the counts are not filled rows.
    plain.sheets.At(2).material = "Oak 18";
    // Only empty materials within the counts means no material is used, yet the listing still
    // holds the empty one.
    EXPECT_FALSE(UsesMaterials(plain));
    EXPECT_EQ(ProjectMaterials(plain), (std::vector<std::string>{""}));
}

}  // namespace
}  // namespace trimora

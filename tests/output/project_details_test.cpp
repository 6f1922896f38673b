/*
 * Tests that text limits count characters, not bytes, that LimitedDetails caps the client name at
 * 25 and the note at 100, and how the address memo shows and takes back address lines.
 */
#include "output/project_details.h"

#include <gtest/gtest.h>

namespace trimora {
namespace {

TEST(DetailsLimits, CharactersNotBytes) {
    EXPECT_EQ(LimitText("abcdef", 4), "abcd");
    // Each accented letter takes two bytes in UTF-8 but counts as one character.
    EXPECT_EQ(LimitText("ĐŠČĆŽđšččž", 3), "ĐŠČ");
    EXPECT_EQ(LimitText("short", 25), "short");
    EXPECT_EQ(CharacterCount("Đorđe"), 5);
    ProjectDetails d;
    d.clientName = std::string(30, 'n');
    d.clientNote = std::string(120, 'x');
    d.address1 = std::string(500, 'a');  // address lines have no limit
    const ProjectDetails limited = LimitedDetails(d);
    EXPECT_EQ(limited.clientName.size(), 25u);
    EXPECT_EQ(limited.clientNote.size(), 100u);
    EXPECT_EQ(limited.address1.size(), 500u);
}

TEST(DetailsAddress, MemoShowsFilledLinesAndOkTakesThemInOrder) {
    ProjectDetails d;
    d.address2 = "Main street 1";
    d.address3 = "Belgrade";
    EXPECT_EQ(AddressMemoLines(d), (std::vector<std::string>{"Main street 1", "Belgrade"}));
    // Taking back the two filled lines shifts them up, so address3 is left empty.
    SetAddressFromMemo(d, AddressMemoLines(d));
    EXPECT_EQ(d.address1, "Main street 1");
    EXPECT_EQ(d.address2, "Belgrade");
    EXPECT_EQ(d.address3, "");
    // Only three address lines exist, so the fourth memo line "d" is dropped.
    SetAddressFromMemo(d, {"a", "b", "c", "d"});
    EXPECT_EQ(d.address3, "c");
}

}  // namespace
}  // namespace trimora

// The project details dialog without the window: the longest text each detail takes, and
// how the three address lines go into and come out of the dialog's three-line memo.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/project.h"

namespace trimora {

// Longest text accepted, in characters; 0 for no limit.
inline constexpr int kCoverTitleMax = 60;
inline constexpr int kAuthorMax = 60;
inline constexpr int kClientNameMax = 25;
inline constexpr int kClientSurnameMax = 35;
inline constexpr int kClientPhoneMax = 30;
inline constexpr int kClientNoteMax = 100;
inline constexpr int kAddressLines = 3;

// The first `maxChars` characters of a UTF-8 text (a character is never cut in two).
std::string LimitText(std::string_view text, int maxChars);
// Characters of a UTF-8 text.
int CharacterCount(std::string_view text);

// The memo's lines when the dialog opens: the non-empty address lines in order.
std::vector<std::string> AddressMemoLines(const ProjectDetails& details);

// OK: the memo's lines 1 to 3 become address lines 1 to 3 (a missing line an empty one).
void SetAddressFromMemo(ProjectDetails& details, const std::vector<std::string>& memoLines);

// The details as the dialog's fields would take them: each cut to its limit.
ProjectDetails LimitedDetails(const ProjectDetails& details);

}  // namespace trimora

/*
 * Keeps the recent-projects list, a fixed array of kRecentProjectCount names with the newest
 * first, and turns it into menu captions. AddRecentProject moves a name to the front.
 * RefreshRecentMenu strips each name's extension, shortens long paths to a measured width through
 * ShortenPath and doubles ampersands. CheckRecentEntry tells whether a chosen entry still names an
 * existing regular file.
 */
#include "files/recent_projects.h"

#include "core/text_numbers.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace trimora {

namespace {

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// Characters, not bytes: a continuation byte of UTF-8 does not start a character.
size_t CharacterCount(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The part that always stays in front: a drive ("C:\"), a share ("\\server\share\") or
// the root ("/").
size_t PrefixLength(std::string_view path) {
    // "C:\a" gives 3 and "C:" alone 2; "\\srv\share\x" gives 12, keeping "\\srv\share\"; "/usr"
    // gives 1.
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
        return path.size() > 2 && IsSeparator(path[2]) ? 3 : 2;
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        size_t server = path.find_first_of("/\\", 2);
        if (server == std::string_view::npos) return path.size();
        size_t share = path.find_first_of("/\\", server + 1);
        return share == std::string_view::npos ? path.size() : share + 1;
    }
    return !path.empty() && IsSeparator(path[0]) ? 1 : 0;
}

// Doubles each & so a menu shows it as a character rather than as an access key.
std::string EscapeAccessKeys(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

}  // namespace

// A blank name is refused, and a name already first changes nothing and returns false.
bool AddRecentProject(RecentProjects& list, const std::string& name) {
    if (IsBlank(name)) return false;
    int found = -1;
    for (int k = 0; k < kRecentProjectCount; ++k)
        if (list[k] == name) found = k;  // the last occurrence counts
    if (found == 0) return false;
    // Entries above the old position shift down one and overwrite it; a new name pushes out the
    // last entry. Found at 3: entries 0 to 2 move to 1 to 3 and the name goes to 0.
    const int last = found > 0 ? found : kRecentProjectCount - 1;
    for (int k = last; k > 0; --k) list[k] = list[k - 1];
    list[0] = name;
    return true;
}

std::string ShortenPath(std::string_view path, int maxWidth, const TextWidthFunction& width) {
    // A path that fits is returned whole.
    if (width(path) <= maxWidth) return std::string(path);
    const size_t prefixEnd = PrefixLength(path);
    const std::string prefix(path.substr(0, prefixEnd));
    std::vector<std::string> folders;
    std::string current;
    for (char c : path.substr(prefixEnd)) {
        if (IsSeparator(c)) {
            folders.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    const std::string fileName = current;
    // The ellipsis uses a backslash if the path holds any, else a slash.
    const char separator = path.find('\\') != std::string_view::npos ? '\\' : '/';

    // Drop leading folders one at a time behind an ellipsis.
    for (size_t drop = 1; drop <= folders.size(); ++drop) {
        // "C:\a\b\c\f.txt" tries "C:\...\b\c\f.txt", then "C:\...\c\f.txt", then "C:\...\f.txt".
        std::string candidate = prefix + "..." + separator;
        for (size_t i = drop; i < folders.size(); ++i) candidate += folders[i] + separator;
        candidate += fileName;
        if (width(candidate) <= maxWidth) return candidate;
    }
    // Then the prefix goes too, and last the bare file name, even if it is still too wide.
    std::string candidate = std::string("...") + separator + fileName;
    if (width(candidate) <= maxWidth) return candidate;
    return fileName;
}

std::string RecentDisplayName(const std::string& fileName, const TextWidthFunction& width) {
    std::string name = fileName;
    const size_t dot = name.rfind('.');
    const size_t separator = name.find_last_of("/\\");
    // Only a dot after the last separator starts an extension, so a dotted folder name is kept.
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator))
        name.erase(dot);
    // Names shorter than kRecentNameShortenFrom characters are not measured at all.
    if (CharacterCount(name) < static_cast<size_t>(kRecentNameShortenFrom)) return name;
    return ShortenPath(name, kRecentNameMaxWidth, width);
}

RecentMenu RefreshRecentMenu(const RecentProjects& list, const TextWidthFunction& width) {
    RecentMenu menu;
    for (int k = 0; k < kRecentProjectCount; ++k) {
        if (list[k].empty()) continue;
        menu.items[k].visible = true;
        menu.items[k].caption =
            "&" + std::to_string(k + 1) + " " + EscapeAccessKeys(RecentDisplayName(list[k], width));
    }
    // The separator follows only the first entry.
    menu.separatorVisible = !list[0].empty();
    return menu;
}

int CheckRecentEntry(const RecentProjects& list, int index) {
    if (index < 0 || index >= kRecentProjectCount || IsBlank(list[index]))
        return kTextRecentMissing;
    std::error_code ec;
    // Errors are kept in ec and count as missing rather than throwing.
    return std::filesystem::is_regular_file(list[index], ec) ? 0 : kTextRecentMissing;
}

}  // namespace trimora

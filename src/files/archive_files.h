// Reading the project archive from a folder: the area and price of each project file of the
// three kinds, for reading only; the files are never loaded into the project.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "output/archive.h"

namespace trimora {

// The area and price of one file, by its kind (extension in any letter case, and for .trp
// the first byte). A file that cannot be opened, is not one of the three kinds or holds a
// value that is not a number (or an area beyond 64 bits) gives an error.
ArchiveRead ReadArchiveEntry(const std::filesystem::path& path);

// The regular files of the folder that match the filter, sorted by name (letter case ignored),
// at most kMaxArchiveRows.
std::vector<std::string> ArchiveFileNames(const std::filesystem::path& folder,
                                          std::string_view filter);

// ListArchive: every matching file of the folder, in list order. A file that cannot be read
// gets its row marked and the listing goes on; the grand total counts the rows read.
ArchiveList ListArchive(const std::filesystem::path& folder, std::string_view filter,
                        AreaStyle style, const TextLookup& text);

}  // namespace trimora

// Reading a whole file that is expected to be small. Every file the programs read may be
// damaged or hostile, so a file beyond the limit is not read at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace trimora {

// The bytes of a regular file of at most `limit` bytes; nullopt for a missing, unreadable or
// larger file, or anything that is not a regular file.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::uintmax_t limit);

}  // namespace trimora

#include "core/small_file.h"

#include <fstream>
#include <iterator>

namespace trimora {

std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::uintmax_t limit) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > limit) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    bytes.reserve(static_cast<size_t>(size));
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The file may have grown since its size was taken.
    if (in.bad() || bytes.size() > limit) return std::nullopt;
    return bytes;
}

}  // namespace trimora

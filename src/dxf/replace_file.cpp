#include "dxf/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

namespace trimora {

namespace {

std::FILE* CreateUnique(const std::filesystem::path& target, std::filesystem::path& created) {
    std::random_device device;
    std::mt19937 generator(device());
    std::uniform_int_distribution<unsigned> digit(0, 35);
    const std::filesystem::path folder = target.parent_path();
    for (int attempt = 0; attempt < 32; ++attempt) {
        std::string name = "." + target.filename().string() + ".";
        for (int i = 0; i < 8; ++i) {
            const unsigned d = digit(generator);
            name.push_back(static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10));
        }
        name += ".tmp";
        created = folder.empty() ? std::filesystem::path(name) : folder / name;
        // "x": fails when the name exists, so a file of someone else is never overwritten.
        if (std::FILE* file = std::fopen(created.c_str(), "wbx")) return file;
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

}  // namespace

bool ReplaceFileContent(const std::filesystem::path& target, std::string_view content) {
    std::filesystem::path temporary;
    std::FILE* file = CreateUnique(target, temporary);
    if (!file) return false;
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    const bool closed = std::fclose(file) == 0;
    std::error_code error;
    if (!written || !closed) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

}  // namespace trimora

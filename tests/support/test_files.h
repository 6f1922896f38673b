// Whole-file reading and writing for tests that build fixtures on disk, and the edit that
// turns a good fixture into a damaged one.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace trimora::test {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Replaces the first `from` (after `anchor` when one is given), failing the test when the
// text is not there.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to,
                            const std::string& anchor = {}) {
    const size_t at = text.find(from, anchor.empty() ? 0 : text.find(anchor));
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace trimora::test

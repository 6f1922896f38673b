// Writing a file so that the previous one survives any failure: the content goes to a new,
// uniquely named file in the target's folder, which replaces the target only when complete.
#pragma once

#include <filesystem>
#include <string_view>

namespace trimora {

// False when the temporary file cannot be created or written, or the target not replaced
// (a read-only target is never replaced); the target is then unchanged and no temporary file
// is left behind. The work is done by WriteFileAtomically, the program's one way to replace
// a file: links are written through and the file keeps its permissions.
bool ReplaceFileContent(const std::filesystem::path& target, std::string_view content);

}  // namespace trimora

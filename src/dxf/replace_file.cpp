/*
 * Reduces the atomic write's status to a yes or no: true only when it reports Written.
 */
#include "dxf/replace_file.h"

#include "core/atomic_file.h"

namespace trimora {

bool ReplaceFileContent(const std::filesystem::path& target, std::string_view content) {
    return WriteFileAtomically(target, content) == FileWriteStatus::Written;
}

}  // namespace trimora

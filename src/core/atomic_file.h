// Replacing a file without ever losing it: the new content goes to a fresh, uniquely named
// temporary file in the target's folder and replaces the target only once it is complete.
// Every file the programs write goes through here.
#pragma once

#include <filesystem>
#include <string_view>

namespace trimora {

enum class FileWriteStatus {
    Written,
    ReadOnly,  // the target exists and must not be written (no write permission): unchanged
    Failed,    // the folder is not writable, the disk is full, the target is a folder, ...
};

// Writes `bytes` as the file `target`. A symbolic link is written through: the file it
// names is replaced and the link stays. An existing file keeps its permissions (and, where
// the process may, its owner); a new file gets the usual permissions of a new file. On any
// failure the target is unchanged and no temporary file is left behind. A device or pipe
// (/dev/null, /dev/stdout) is written into directly, as it cannot be replaced.
FileWriteStatus WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// The file a path ends at once symbolic links are followed (the path itself when it is
// none, or when it does not exist yet). Empty for a chain of links that does not end.
std::filesystem::path FollowLinks(const std::filesystem::path& path);

// A write beyond the process's file-size limit would otherwise kill the program with
// SIGXFSZ before it could remove its temporary file; ignored, the write fails and cleans
// up. Called once at the start of each program.
void IgnoreFileSizeSignal();

}  // namespace trimora

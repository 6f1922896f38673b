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

// Why a write failed, as far as the system says.
enum class FileWriteProblem {
    None,
    DiskFull,      // no space left, a quota or the file-size limit reached
    NoFolder,      // the folder does not exist (removed, renamed, never there)
    NoPermission,  // the folder (or the file) may not be written
    Other,         // the target is a folder, an input/output error, ...
};

// Writes `bytes` as the file `target`. A symbolic link is written through: the file it
// names is replaced and the link stays. An existing file keeps its permissions (and, where
// the process may, its owner); a new file gets the usual permissions of a new file. On any
// failure the target is unchanged and no temporary file is left behind. A device or pipe
// (/dev/null, /dev/stdout) is written into directly, as it cannot be replaced.
// A successful write also removes the temporary files that earlier writes of the same file
// left behind when they were killed (only those of its own name pattern, and only those older
// than a minute, so that a save running in parallel keeps its own).
FileWriteStatus WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);
// The same, saying why it failed.
FileWriteStatus WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                    FileWriteProblem& problem);

// Whether a path names a regular file, or a link to one. A pipe, a device, a socket or a
// folder is no file to read a document from: opening a pipe would wait for a writer forever.
bool IsRegularFileOrLinkToOne(const std::filesystem::path& path);

// The file a path ends at once symbolic links are followed (the path itself when it is
// none, or when it does not exist yet). Empty for a chain of links that does not end.
std::filesystem::path FollowLinks(const std::filesystem::path& path);

// A write beyond the process's file-size limit would otherwise kill the program with
// SIGXFSZ before it could remove its temporary file; ignored, the write fails and cleans
// up. Called once at the start of each program.
void IgnoreFileSizeSignal();

}  // namespace trimora

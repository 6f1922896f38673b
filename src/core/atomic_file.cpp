#include "core/atomic_file.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trimora {

namespace fs = std::filesystem;

namespace {

// The same limit the system applies to a chain of links.
constexpr int kMaxLinkHops = 40;

bool WriteAllBytes(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Creates a file that did not exist, beside the target so that the final rename stays on
// one file system. The permissions asked for are those of any new file; the umask applies.
int CreateTemporaryBeside(const fs::path& target, fs::path& temporary) {
    std::random_device random;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 64; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
        temporary = folder / ("." + target.filename().string() + suffix);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) return -1;
    }
    return -1;
}

void SyncFolder(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

fs::path FollowLinks(const fs::path& path) {
    fs::path current = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        std::error_code ec;
        const fs::path next = fs::read_symlink(current, ec);
        if (ec) return {};
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return {};
}

FileWriteStatus WriteFileAtomically(const fs::path& target, std::string_view bytes) {
    if (target.empty() || !target.has_filename()) return FileWriteStatus::Failed;
    const fs::path file = FollowLinks(target);
    if (file.empty() || !file.has_filename()) return FileWriteStatus::Failed;

    struct stat old {};
    const bool exists = ::stat(file.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return FileWriteStatus::Failed;
    if (exists && (S_ISCHR(old.st_mode) || S_ISFIFO(old.st_mode))) {
        // A device or a pipe (/dev/null, /dev/stdout) cannot be replaced, only written into.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return errno == EACCES ? FileWriteStatus::ReadOnly : FileWriteStatus::Failed;
        const bool ok = WriteAllBytes(fd, bytes);
        return ::close(fd) == 0 && ok ? FileWriteStatus::Written : FileWriteStatus::Failed;
    }
    if (exists) {
        if (!S_ISREG(old.st_mode)) return FileWriteStatus::Failed;
        // A file nobody may write is read-only to us too, even where the system would let
        // this process replace it.
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return FileWriteStatus::ReadOnly;
        if (::access(file.c_str(), W_OK) != 0)
            return errno == EACCES || errno == EPERM || errno == EROFS ? FileWriteStatus::ReadOnly
                                                                       : FileWriteStatus::Failed;
    }

    fs::path temporary;
    const int fd = CreateTemporaryBeside(file, temporary);
    if (fd < 0) return FileWriteStatus::Failed;
    bool ok = WriteAllBytes(fd, bytes);
    if (ok && exists) {
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
        // Only a privileged process may give the file back to another owner; when it cannot,
        // the file belongs to whoever saved it, as with any new file.
        if (ok && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Kept as the saving user's file.
        }
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temporary.c_str(), file.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return FileWriteStatus::Failed;
    }
    SyncFolder(file);
    return FileWriteStatus::Written;
}

void IgnoreFileSizeSignal() {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace trimora

#include "core/atomic_file.h"

#include <cerrno>
#include <chrono>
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

// Temporary files are named "." + the target's name + "." + 8 hex digits + ".tmp".
constexpr size_t kTemporaryDigits = 8;
constexpr char kTemporaryEnd[] = ".tmp";
// A temporary this old belongs to no write still running.
constexpr auto kStaleTemporaryAge = std::chrono::minutes(1);

FileWriteProblem ProblemOf(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return FileWriteProblem::DiskFull;
        case ENOENT:
        case ENOTDIR:
            return FileWriteProblem::NoFolder;
        case EACCES:
        case EPERM:
        case EROFS:
            return FileWriteProblem::NoPermission;
        default:
            return FileWriteProblem::Other;
    }
}

bool IsTemporaryOf(const std::string& name, const std::string& target) {
    const std::string start = "." + target + ".";
    const size_t endSize = sizeof kTemporaryEnd - 1;
    if (name.size() != start.size() + kTemporaryDigits + endSize) return false;
    if (name.compare(0, start.size(), start) != 0) return false;
    if (name.compare(name.size() - endSize, endSize, kTemporaryEnd) != 0) return false;
    for (size_t i = start.size(); i < start.size() + kTemporaryDigits; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Removes what killed writes of this file left behind. Failures change nothing: the file
// itself was written.
void RemoveStaleTemporaries(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string target = file.filename().string();
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return;
    const auto now = fs::file_time_type::clock::now();
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return;
        if (!IsTemporaryOf(it->path().filename().string(), target)) continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
        const auto written = fs::last_write_time(it->path(), typeError);
        if (typeError || now - written < kStaleTemporaryAge) continue;
        ::unlink(it->path().c_str());
    }
}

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
        std::snprintf(suffix, sizeof suffix, ".%08x%s", static_cast<unsigned>(random()),
                      kTemporaryEnd);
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
    FileWriteProblem problem = FileWriteProblem::None;
    return WriteFileAtomically(target, bytes, problem);
}

FileWriteStatus WriteFileAtomically(const fs::path& target, std::string_view bytes,
                                    FileWriteProblem& problem) {
    problem = FileWriteProblem::Other;
    const auto failed = [&problem](int error) {
        problem = ProblemOf(error);
        return FileWriteStatus::Failed;
    };
    if (target.empty() || !target.has_filename()) return FileWriteStatus::Failed;
    const fs::path file = FollowLinks(target);
    if (file.empty() || !file.has_filename()) return FileWriteStatus::Failed;

    struct stat old {};
    const bool exists = ::stat(file.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return failed(errno);
    if (exists && (S_ISCHR(old.st_mode) || S_ISFIFO(old.st_mode))) {
        // A device or a pipe (/dev/null, /dev/stdout) cannot be replaced, only written into.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            failed(error);
            return error == EACCES ? FileWriteStatus::ReadOnly : FileWriteStatus::Failed;
        }
        const bool ok = WriteAllBytes(fd, bytes);
        const int writeError = errno;
        if (::close(fd) == 0 && ok) {
            problem = FileWriteProblem::None;
            return FileWriteStatus::Written;
        }
        return failed(ok ? errno : writeError);
    }
    if (exists) {
        if (!S_ISREG(old.st_mode)) return FileWriteStatus::Failed;
        // A file nobody may write is read-only to us too, even where the system would let
        // this process replace it.
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            problem = FileWriteProblem::NoPermission;
            return FileWriteStatus::ReadOnly;
        }
        if (::access(file.c_str(), W_OK) != 0) {
            const int error = errno;
            failed(error);
            return error == EACCES || error == EPERM || error == EROFS ? FileWriteStatus::ReadOnly
                                                                       : FileWriteStatus::Failed;
        }
    }

    fs::path temporary;
    const int fd = CreateTemporaryBeside(file, temporary);
    if (fd < 0) return failed(errno);
    int error = 0;
    bool ok = WriteAllBytes(fd, bytes);
    if (!ok) error = errno;
    if (ok && exists) {
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
        if (!ok) error = errno;
        // Only a privileged process may give the file back to another owner; when it cannot,
        // the file belongs to whoever saved it, as with any new file.
        if (ok && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Kept as the saving user's file.
        }
    }
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temporary.c_str(), file.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return failed(error);
    }
    SyncFolder(file);
    RemoveStaleTemporaries(file);
    problem = FileWriteProblem::None;
    return FileWriteStatus::Written;
}

bool IsRegularFileOrLinkToOne(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void IgnoreFileSizeSignal() {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace trimora

#include "core/program_folder.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

namespace trimora {

namespace {

namespace fs = std::filesystem;

const char* NonEmptyEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

bool IsFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// The desktop's user-dirs.dirs is a few lines; anything larger is not read further.
constexpr std::streamsize kMaxUserDirsBytes = 64 * 1024;

std::string ReadUserDirsFile() {
    fs::path config;
    if (const char* xdg = NonEmptyEnvironment("XDG_CONFIG_HOME"))
        config = xdg;
    else if (const char* home = NonEmptyEnvironment("HOME"))
        config = fs::path(home) / ".config";
    else
        return {};
    std::ifstream in(config / "user-dirs.dirs", std::ios::binary);
    if (!in) return {};
    std::string content(static_cast<size_t>(kMaxUserDirsBytes), '\0');
    in.read(content.data(), kMaxUserDirsBytes);
    content.resize(static_cast<size_t>(in.gcount()));
    return content;
}

}  // namespace

fs::path ResolveProgramFolder(const fs::path& executableDir) {
    if (const char* home = NonEmptyEnvironment("TRIMORA_HOME")) return fs::path(home);
    if (IsFolder(executableDir / "Config")) return executableDir;
    const fs::path installed = (executableDir / ".." / "share" / "trimora").lexically_normal();
    if (IsFolder(installed / "Config")) return installed;
    return executableDir;
}

fs::path ResolveUserDataFolder() {
    if (const char* home = NonEmptyEnvironment("TRIMORA_HOME")) return fs::path(home);
    if (const char* data = NonEmptyEnvironment("XDG_DATA_HOME")) return fs::path(data) / "Trimora";
    if (const char* home = NonEmptyEnvironment("HOME"))
        return fs::path(home) / ".local" / "share" / "Trimora";
    return {};
}

fs::path ResolveProjectsFolder() {
    if (const char* home = NonEmptyEnvironment("TRIMORA_HOME")) return fs::path(home) / "Projects";
    const char* home = NonEmptyEnvironment("HOME");
    if (home == nullptr) return {};
    return DocumentsFolderFrom(ReadUserDirsFile(), home) / "Trimora";
}

fs::path DocumentsFolderFrom(std::string_view userDirsFile, const fs::path& home) {
    const fs::path fallback = home / "Documents";
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=\"";
    size_t start = 0;
    while (start < userDirsFile.size()) {
        size_t end = userDirsFile.find('\n', start);
        if (end == std::string_view::npos) end = userDirsFile.size();
        std::string_view line = userDirsFile.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.substr(0, kKey.size()) != kKey) continue;
        line.remove_prefix(kKey.size());
        const size_t quote = line.find('"');
        if (quote == std::string_view::npos) return fallback;
        std::string_view value = line.substr(0, quote);
        // The file names either $HOME/... or an absolute path; "$HOME/" alone is the home
        // folder itself, which the desktop uses to switch the folder off.
        constexpr std::string_view kHome = "$HOME";
        fs::path folder;
        if (value.substr(0, kHome.size()) == kHome) {
            value.remove_prefix(kHome.size());
            while (!value.empty() && value.front() == '/') value.remove_prefix(1);
            if (value.empty()) return fallback;
            folder = home / std::string(value);
        } else if (!value.empty() && value.front() == '/') {
            folder = std::string(value);
        } else {
            return fallback;
        }
        return folder.lexically_normal();
    }
    return fallback;
}

UserFile::UserFile(fs::path shipped, fs::path user)
    : shipped_(std::move(shipped)), user_(std::move(user)) {}

fs::path UserFile::ReadPath() const {
    std::error_code error;
    if (!user_.empty() && fs::exists(fs::symlink_status(user_, error))) return user_;
    return shipped_;
}

fs::path UserFile::WritePath() const {
    if (user_.empty()) return {};
    std::error_code error;
    fs::create_directories(user_.parent_path(), error);
    return user_;
}

ProgramFolders::ProgramFolders(fs::path programFolder, fs::path userFolder, fs::path projectsFolder)
    : program(std::move(programFolder)),
      user(std::move(userFolder)),
      projects(std::move(projectsFolder)) {}

namespace {

fs::path WithoutTrailingSeparator(fs::path folder) {
    folder = folder.lexically_normal();
    while (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
    return folder;
}

}  // namespace

bool SameFolderName(const fs::path& a, const fs::path& b) {
    return WithoutTrailingSeparator(a) == WithoutTrailingSeparator(b);
}

ProgramFolders ResolveProgramFolders(const fs::path& executableDir) {
    if (const char* home = NonEmptyEnvironment("TRIMORA_HOME"))
        return ProgramFolders(fs::path(home));
    ProgramFolders folders(ResolveProgramFolder(executableDir), ResolveUserDataFolder(),
                           ResolveProjectsFolder());
    // Without a home folder the dialogs start among the shipped examples.
    if (folders.projects.empty()) folders.projects = folders.program / "Projects";
    return folders;
}

}  // namespace trimora

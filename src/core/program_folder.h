#pragma once

#include <filesystem>
#include <string_view>
#include <type_traits>

namespace trimora {

// The folder holding Config, Lang, Projects and Help: TRIMORA_HOME when set, otherwise the
// executable's own folder when the folders lie beside it (a build tree, an unpacked portable
// copy), otherwise ../share/trimora next to the executable's folder (an installation under
// /usr, /usr/local or any other prefix).
std::filesystem::path ResolveProgramFolder(const std::filesystem::path& executableDir);

// The folder for files the user changes and keeps across projects: TRIMORA_HOME when set
// (portable use and tests keep everything in one folder), otherwise $XDG_DATA_HOME/Trimora,
// otherwise $HOME/.local/share/Trimora. Empty when none of these is known. Not created here.
std::filesystem::path ResolveUserDataFolder();

// Where new projects, PDF files and imports start: TRIMORA_HOME/Projects when TRIMORA_HOME is
// set, otherwise Trimora inside the user's documents folder (the desktop's XDG_DOCUMENTS_DIR,
// else $HOME/Documents). Empty when no home folder is known. Not created here: the first
// save creates it.
std::filesystem::path ResolveProjectsFolder();

// A file the program ships in its program folder and the user may change. Reading takes the
// user's copy once there is one, otherwise the shipped file; a change is always written to the
// user's copy, so the shipped file stays as installed and the first change copies it. In a
// portable program folder both name the same file.
class UserFile {
public:
    UserFile() = default;
    // One file for reading and writing. Implicit: a plain path is such a file.
    template <class File>
    requires std::is_constructible_v<std::filesystem::path, const File&> UserFile(
        const File& file)  // NOLINT(google-explicit-constructor)
        : UserFile(std::filesystem::path(file), std::filesystem::path(file)) {}
    UserFile(std::filesystem::path shipped, std::filesystem::path user);

    // The user's copy when it exists (even a damaged one: the user's choice counts), else the
    // shipped file.
    std::filesystem::path ReadPath() const;
    // The user's copy, its folder created when missing (a failure shows when writing). Empty
    // when no user folder is known, so that a write fails rather than touch the shipped file.
    std::filesystem::path WritePath() const;

    const std::filesystem::path& Shipped() const { return shipped_; }
    const std::filesystem::path& User() const { return user_; }

private:
    std::filesystem::path shipped_;
    std::filesystem::path user_;
};

// The three folders a program works with.
struct ProgramFolders {
    std::filesystem::path program;   // the shipped defaults; never written
    std::filesystem::path user;      // the user's copies of changed files; empty when unknown
    std::filesystem::path projects;  // where file dialogs start when nothing is remembered

    ProgramFolders() = default;
    // Everything in one folder, as with TRIMORA_HOME: the folder itself for the user's copies,
    // its Projects for the dialogs. Implicit: a plain program folder is such a set of folders.
    template <class Folder>
    requires std::is_constructible_v<std::filesystem::path, const Folder&> ProgramFolders(
        const Folder& folder)  // NOLINT(google-explicit-constructor)
        : ProgramFolders(std::filesystem::path(folder), std::filesystem::path(folder),
                         std::filesystem::path(folder) / "Projects") {}
    ProgramFolders(std::filesystem::path programFolder, std::filesystem::path userFolder,
                   std::filesystem::path projectsFolder);

    // The file `pathIn(folder)` names, shipped below `program`, changed below `user`.
    template <class PathIn>
    UserFile File(PathIn pathIn) const {
        return UserFile(pathIn(program), user.empty() ? std::filesystem::path() : pathIn(user));
    }
};

// Whether two names stand for the same folder, spelled alike up to "." and ".." steps and
// trailing separators (the file system is not asked).
bool SameFolderName(const std::filesystem::path& a, const std::filesystem::path& b);

// The folders for an executable in this folder, from the environment.
ProgramFolders ResolveProgramFolders(const std::filesystem::path& executableDir);

// The documents folder the desktop names: the XDG_DOCUMENTS_DIR line of user-dirs.dirs (with
// $HOME expanded), else home/Documents. `userDirsFile` is the content of that file.
std::filesystem::path DocumentsFolderFrom(std::string_view userDirsFile,
                                          const std::filesystem::path& home);

}  // namespace trimora

#pragma once

#include <filesystem>

namespace trimora {

// The folder holding Config, Lang, Projects and Help: TRIMORA_HOME when set, otherwise the
// executable's own folder.
std::filesystem::path ResolveProgramFolder(const std::filesystem::path& executableDir);

// The folder for files the user changes and keeps across projects: TRIMORA_HOME when set
// (portable use and tests keep everything in one folder), otherwise $XDG_DATA_HOME/Trimora,
// otherwise $HOME/.local/share/Trimora. Empty when none of these is known. Not created here.
std::filesystem::path ResolveUserDataFolder();

}  // namespace trimora

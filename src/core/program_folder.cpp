#include "core/program_folder.h"

#include <cstdlib>

namespace trimora {

namespace {

const char* NonEmptyEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

std::filesystem::path ResolveProgramFolder(const std::filesystem::path& executableDir) {
    if (const char* home = NonEmptyEnvironment("TRIMORA_HOME")) return std::filesystem::path(home);
    return executableDir;
}

std::filesystem::path ResolveUserDataFolder() {
    if (const char* home = NonEmptyEnvironment("TRIMORA_HOME")) return std::filesystem::path(home);
    if (const char* data = NonEmptyEnvironment("XDG_DATA_HOME"))
        return std::filesystem::path(data) / "Trimora";
    if (const char* home = NonEmptyEnvironment("HOME"))
        return std::filesystem::path(home) / ".local" / "share" / "Trimora";
    return {};
}

}  // namespace trimora

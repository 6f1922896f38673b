// Reading the INI file the desktop program keeps its settings in, without Qt: the same
// syntax and escapes as Qt's INI settings format, so trimora-cli sees exactly the values the
// desktop program wrote. The file is only read here; the desktop program is its one writer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/key_value_store.h"

namespace trimora {

// A settings file bigger than this is refused as damaged: the real one is a few kilobytes.
inline constexpr std::uintmax_t kMaxSettingsFileBytes = 1024u * 1024u;

// The section the program's values live in (the version key, flattened to one section).
inline constexpr std::string_view kSettingsGroup = "Trimora_1.3";

// One value as the file holds it: a text, or a list when the value had unquoted commas.
struct IniValue {
    std::vector<std::string> items;  // one item for a plain text
    bool isList = false;
    bool invalid = false;  // "@Invalid()": written for a value that holds nothing
};

// Keys are the full paths ("Trimora_1.3/Testera"); keys of [General] have no section part.
using IniValues = std::map<std::string, IniValue, std::less<>>;

// Parses the file's bytes (UTF-8). A later occurrence of a key wins. Never fails: lines that
// cannot be read are skipped, as the desktop program's reader skips them.
IniValues ParseIniText(std::string_view text);

// The user's settings file: <config>/VELMAR/Trimora.ini, where <config> is XDG_CONFIG_HOME
// when that is an absolute path, otherwise HOME/.config. Empty when neither is known.
std::filesystem::path UserSettingsFile(const std::function<const char*(const char*)>& getenv);

enum class IniReadStatus { Ok, Missing, Unreadable };

// A read-only store over the values of one section. Every write is refused, so loading the
// settings from it never changes the file.
class IniFileStore : public KeyValueStore {
public:
    IniFileStore() = default;
    IniFileStore(IniValues values, std::string group);

    // Reads and parses the file. Missing: no such file (the store is empty); Unreadable: the
    // file exists but cannot be read or is too large (the store is empty).
    static IniFileStore Open(const std::filesystem::path& file, IniReadStatus& status,
                             std::string group = std::string(kSettingsGroup));

    bool ValueExists(std::string_view name) const override;
    std::optional<std::string> ReadString(std::string_view name) const override;
    std::optional<int32_t> ReadInteger(std::string_view name) const override;
    std::optional<double> ReadDouble(std::string_view name) const override;
    bool WriteString(std::string_view, std::string_view) override { return false; }
    bool WriteInteger(std::string_view, int32_t) override { return false; }
    bool WriteDouble(std::string_view, double) override { return false; }

private:
    const IniValue* Find(std::string_view name) const;

    IniValues values_;
    std::string group_;
};

// Where a headless run takes its settings from: the user's file (the default), a file named
// on the command line, or the program's defaults alone.
enum class SettingsChoice { UserFile, NamedFile, Defaults };

struct SettingsSource {
    SettingsChoice choice = SettingsChoice::UserFile;
    std::filesystem::path file;  // the file read or looked for; empty with Defaults
    IniReadStatus status = IniReadStatus::Missing;
    IniFileStore store;  // empty unless a file was read
};

// Opens the settings a headless run uses. `namedFile` wins over the user's file; `defaults`
// wins over both.
SettingsSource OpenSettingsSource(const std::optional<std::filesystem::path>& namedFile,
                                  bool defaults,
                                  const std::function<const char*(const char*)>& getenv);

// One line saying where the settings came from ("settings: FILE", with "not found, program
// defaults" or "unreadable, program defaults" after it when the file gave nothing).
std::string DescribeSettingsSource(const SettingsSource& source);

}  // namespace trimora

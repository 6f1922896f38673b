/*
 * Reads a settings file in an INI dialect with escaped keys, quoted and escaped values, comma
 * lists and "@"-typed texts into a flat map keyed "section/key", and answers typed lookups under
 * an optional group. ParseIniText cuts the text into logical lines with ReadLine, turns section
 * headers into a key prefix, and decodes each key with UnescapeKey and each value with
 * UnescapeValue and DecodeTyped. IniFileStore::Open reads one regular file up to a size limit,
 * OpenSettingsSource picks program defaults, a named file or the user file, and
 * DescribeSettingsSource says which one was used.
 */
#include "config/ini_file.h"

#include <fstream>
#include <system_error>

#include "core/atomic_file.h"
#include "core/number_format.h"

namespace trimora {

namespace {

// These are only the blanks ReadLine skips; unlike Trimmed, it does not treat \v or \f as blank.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// These are the characters at which ReadLine's inner scan stops; everything else is passed over in
// a tight loop.
bool IsSpecial(char c) {
    return c == '=' || c == '\n' || c == '\r' || c == '\\' || c == '"' || c == ';';
}

std::string_view Trimmed(std::string_view text) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Returns -1 for anything that is not a hex digit; callers test for that value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Encodes one UTF-16 code unit as one to three UTF-8 bytes; for example, 0xE9 gives 0xC3 0xA9. A
// unit in D800..DFFF cannot be paired here, so it becomes U+FFFD.
void AppendCodeUnit(std::string& out, char16_t unit) {
    const uint32_t c = unit;
    if (c >= 0xD800 && c <= 0xDFFF) {
        out += "\xEF\xBF\xBD";  // a lone surrogate has no UTF-8 form
    } else if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One logical line: where it starts, how long it is and where its first "=" outside quotes
// stands (npos when it has none). Comment lines (";" first) are skipped; a ";" later outside
// quotes ends the line; quoted text and backslash escapes may run over line ends.
struct Line {
    size_t start = 0;
    size_t length = 0;
    size_t equals = std::string_view::npos;
};

// Moves pos past one logical line and fills line, returning false once nothing but blanks is left.
// Leading blanks and line ends are skipped first; for example, "a=1\n" from pos 0 gives start 0,
// length 3 and equals 1, and pos stops on the "\n".
bool ReadLine(std::string_view data, size_t& pos, Line& line) {
    const size_t n = data.size();
    bool inQuotes = false;
    line.equals = std::string_view::npos;
    size_t start = pos;
    while (start < n && IsSpace(data[start])) ++start;
    size_t i = start;
    while (i < n) {
        char ch = data[i];
        // The fast scan over ordinary characters; reaching the end of the data finishes the line.
        while (!IsSpecial(ch)) {
            if (++i == n) goto done;
            ch = data[i];
        }
        ++i;
        // Only the first unquoted "=" counts, so a value may itself hold "=" signs.
        if (ch == '=') {
            if (!inQuotes && line.equals == std::string_view::npos) line.equals = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            // A line end right at the start, which can follow a comment, only moves the start on.
            // Inside quotes a line end stays part of the line.
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                goto done;
            }
        } else if (ch == '\\') {
            // The escaped character is stepped over so it can neither end the line nor toggle
            // quotes; an escaped CR LF or LF CR pair is stepped over as one.
            if (i < n) {
                const char escaped = data[i++];
                if (i < n) {
                    const char next = data[i];
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n')) ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else {  // ';'
            // A ";" first on the line makes it a comment: it and the blanks after it are skipped,
            // and scanning goes on from there as a new start.
            if (i == start + 1) {
                while (i < n && data[i] != '\n' && data[i] != '\r') ++i;
                while (i < n && IsSpace(data[i])) ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                goto done;
            }
        }
    }
done:
    pos = i;
    line.start = start;
    line.length = i > start ? i - start : 0;
    return line.length > 0;
}

// "%XX" and "%UXXXX" stand for one character, a backslash for the group separator "/".
std::string UnescapeKey(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    size_t i = 0;
    while (i < key.size()) {
        const char ch = key[i];
        if (ch == '\\') {
            out += '/';
            ++i;
            continue;
        }
        if (ch != '%' || i + 1 == key.size()) {
            out += ch;
            ++i;
            continue;
        }
        size_t first = i + 1;
        size_t digits = 2;
        // "U" selects four hex digits for one UTF-16 unit instead of two; for example, "%U00E9"
        // becomes the bytes C3 A9.
        if (key[first] == 'U') {
            ++first;
            digits = 4;
        }
        bool ok = first + digits <= key.size();
        uint32_t value = 0;
        for (size_t k = 0; ok && k < digits; ++k) {
            const int d = HexDigit(key[first + k]);
            if (d < 0) ok = false;
            value = value * 16 + static_cast<uint32_t>(d < 0 ? 0 : d);
        }
        if (!ok) {
            out += '%';
            ++i;
            continue;
        }
        AppendCodeUnit(out, static_cast<char16_t>(value));
        i = first + digits;
    }
    return out;
}

// 0 marks an unknown escape. UnescapeValue then appends nothing, so the backslash and its
// character both disappear, unless the character is "x", an octal digit or a line end.
char SimpleEscape(char c) {
    switch (c) {
        case 'a':
            return '\a';
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        case 'v':
            return '\v';
        case '"':
        case '?':
        case '\'':
        case '\\':
            return c;
        default:
            return 0;
    }
}

// A value: quotes keep blanks and commas, backslash escapes (C style, \x hex and octal),
// unquoted commas separate list items, blanks around unquoted items are dropped.
IniValue UnescapeValue(std::string_view str) {
    IniValue value;
    std::string current;
    bool inQuotes = false;
    bool quoted = false;
    size_t i = 0;
    // Trailing blanks are chopped only beyond this length of current. It is moved up after skipped
    // blanks, after an escape and after a closing quote, so escaped or quoted blanks survive.
    size_t chopLimit = 0;
    const size_t n = str.size();

    auto skipSpaces = [&] {
        while (i < n && (str[i] == ' ' || str[i] == '\t')) ++i;
        chopLimit = current.size();
    };
    auto chop = [&] {
        while (current.size() > chopLimit && (current.back() == ' ' || current.back() == '\t'))
            current.pop_back();
    };

    skipSpaces();
    bool ended = false;
    while (i < n && !ended) {
        const char c = str[i];
        if (c == '\\') {
            ++i;
            // A backslash as the last character ends the value; ended also skips the final chop,
            // so any blanks in front of it stay.
            if (i >= n) {
                ended = true;
                break;
            }
            const char ch = str[i++];
            if (const char simple = SimpleEscape(ch); simple != 0) {
                current += simple;
            } else if (ch == 'x') {
                if (i >= n) {
                    ended = true;
                    break;
                }
                // "\x" with no hex digit after it adds nothing. Otherwise every hex digit that
                // follows is taken, shifted into one 16-bit unit.
                if (HexDigit(str[i]) >= 0) {
                    char16_t unit = 0;
                    while (i < n && HexDigit(str[i]) >= 0)
                        unit = static_cast<char16_t>((unit << 4) + HexDigit(str[i++]));
                    AppendCodeUnit(current, unit);
                }
            } else if (ch >= '0' && ch <= '7') {
                // Octal digits are likewise taken as long as they follow, into one 16-bit unit.
                char16_t unit = static_cast<char16_t>(ch - '0');
                while (i < n && str[i] >= '0' && str[i] <= '7')
                    unit = static_cast<char16_t>((unit << 3) + (str[i++] - '0'));
                AppendCodeUnit(current, unit);
            } else if (ch == '\n' || ch == '\r') {
                if (i < n && (str[i] == '\n' || str[i] == '\r') && str[i] != ch) ++i;
            }
            chopLimit = current.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            // After a closing quote the following blanks are skipped, and the quoted text becomes
            // safe from chopping.
            if (!inQuotes) skipSpaces();
        } else if (c == ',' && !inQuotes) {
            // An item that contained quotes is not chopped at all.
            if (!quoted) chop();
            if (!value.isList) {
                value.isList = true;
                value.items.clear();
            }
            value.items.push_back(std::move(current));
            current.clear();
            quoted = false;
            ++i;
            skipSpaces();
        } else {
            // A plain run up to the next backslash, quote or comma is copied in one piece.
            size_t j = i + 1;
            while (j < n && str[j] != '\\' && str[j] != '"' && str[j] != ',') ++j;
            current.append(str.substr(i, j - i));
            i = j;
        }
    }
    if (!ended && !quoted) chop();
    value.items.push_back(std::move(current));
    return value;
}

// Texts that begin with "@" carry a type: "@@" escapes a plain leading "@", "@Invalid()" is
// no value, "@String(...)" and "@ByteArray(...)" hold a text. Other typed values are nothing
// the settings hold, so they read as invalid.
bool DecodeTyped(std::string& item) {
    if (item.empty() || item[0] != '@') return true;
    if (item.starts_with("@@")) {
        item.erase(0, 1);
        return true;
    }
    if (item.ends_with(")")) {
        if (item.starts_with("@String(")) {
            item = item.substr(8, item.size() - 9);
            return true;
        }
        if (item.starts_with("@ByteArray(")) {
            item = item.substr(11, item.size() - 12);
            return true;
        }
        return false;
    }
    return true;
}

// Accepts one optional sign followed by at most 11 digits, checked in 64 bits against the int32
// range; "2147483648" is refused and "-2147483648" is accepted.
std::optional<int32_t> ParseInteger(std::string_view text) {
    text = Trimmed(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 11) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

}  // namespace

IniValues ParseIniText(std::string_view text) {
    // A UTF-8 byte order mark at the start is dropped.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    IniValues values;
    std::string section;
    size_t pos = 0;
    Line line;
    while (ReadLine(text, pos, line)) {
        const std::string_view content = text.substr(line.start, line.length);
        // content is never empty here, because ReadLine returns true only for a line longer than
        // 0. A "[" line sets the prefix for the keys that follow; without a "]" the rest of the
        // line is the name.
        if (content.front() == '[') {
            size_t close = content.find(']');
            if (close == std::string_view::npos) close = content.size();
            const std::string_view name = Trimmed(content.substr(1, close - 1));
            auto lower = [](std::string_view s) {
                std::string out(s);
                for (char& c : out)
                    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
                return out;
            };
            // "[General]" in any case means no prefix, while "[%General]" names a real section
            // called General with the "%" dropped and its case kept.
            if (lower(name) == "general") {
                section.clear();
            } else if (lower(name) == "%general") {
                section = std::string(name.substr(1)) + "/";
            } else {
                section = UnescapeKey(name) + "/";
            }
            continue;
        }
        if (line.equals == std::string_view::npos) continue;
        // line.equals is an offset into the whole text, so it is made relative to content.
        const size_t equals = line.equals - line.start;
        const std::string key = section + UnescapeKey(Trimmed(content.substr(0, equals)));
        IniValue value = UnescapeValue(content.substr(equals + 1));
        // Only a single non-list "@Invalid()" marks the value absent this way. In a list every
        // item is decoded, and one undecodable item marks the whole value invalid.
        if (!value.isList && value.items.front() == "@Invalid()") {
            value.invalid = true;
        } else {
            for (std::string& item : value.items)
                if (!DecodeTyped(item)) value.invalid = true;
        }
        // A repeated key replaces the earlier value.
        values[key] = std::move(value);
    }
    return values;
}

// XDG_CONFIG_HOME is used only when it is set, non-empty and absolute; otherwise HOME/.config is
// used. When neither is available the result is an empty path, which OpenSettingsSource takes to
// mean there is no configuration folder.
std::filesystem::path UserSettingsFile(const std::function<const char*(const char*)>& getenv) {
    std::filesystem::path config;
    const char* xdg = getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && *xdg != '\0' && std::filesystem::path(xdg).is_absolute()) {
        config = xdg;
    } else {
        const char* home = getenv("HOME");
        if (home == nullptr || *home == '\0') return {};
        config = std::filesystem::path(home) / ".config";
    }
    return config / "VELMAR" / "Trimora.ini";
}

IniFileStore::IniFileStore(IniValues values, std::string group)
    : values_(std::move(values)), group_(std::move(group)) {}

// Always returns a store, empty unless the read succeeded; status tells Missing from Unreadable. A
// file reports Missing only when exists gave no error.
IniFileStore IniFileStore::Open(const std::filesystem::path& file, IniReadStatus& status,
                                std::string group) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        status = ec ? IniReadStatus::Unreadable : IniReadStatus::Missing;
        return IniFileStore({}, std::move(group));
    }
    // A pipe or a device is never opened: reading one could wait forever.
    if (!IsRegularFileOrLinkToOne(file)) {
        status = IniReadStatus::Unreadable;
        return IniFileStore({}, std::move(group));
    }
    // The size is taken first and the file is read in one call; a read shorter than that size
    // counts as unreadable.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || size > kMaxSettingsFileBytes || !in) {
        status = IniReadStatus::Unreadable;
        return IniFileStore({}, std::move(group));
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    if (in.gcount() != static_cast<std::streamsize>(size)) {
        status = IniReadStatus::Unreadable;
        return IniFileStore({}, std::move(group));
    }
    status = IniReadStatus::Ok;
    return IniFileStore(ParseIniText(bytes), std::move(group));
}

// The group is put in front of the name with a "/" when there is one. An invalid value reads as
// absent here, although ValueExists still counts it.
const IniValue* IniFileStore::Find(std::string_view name) const {
    std::string key = group_;
    if (!key.empty()) key += '/';
    key += name;
    const auto it = values_.find(key);
    if (it == values_.end() || it->second.invalid) return nullptr;
    return &it->second;
}

bool IniFileStore::ValueExists(std::string_view name) const {
    std::string key = group_;
    if (!key.empty()) key += '/';
    key += name;
    return values_.contains(key);
}

std::optional<std::string> IniFileStore::ReadString(std::string_view name) const {
    const IniValue* value = Find(name);
    if (value == nullptr) return std::nullopt;
    // A text with unquoted commas (typed in by hand) comes back as a list; join it again.
    std::string text;
    // For example, an unquoted "a,b" that was read as a list comes back as "a, b".
    for (size_t k = 0; k < value->items.size(); ++k) {
        if (k > 0) text += ", ";
        text += value->items[k];
    }
    return text;
}

std::optional<int32_t> IniFileStore::ReadInteger(std::string_view name) const {
    const std::optional<std::string> text = ReadString(name);
    if (!text) return std::nullopt;
    return ParseInteger(*text);
}

std::optional<double> IniFileStore::ReadDouble(std::string_view name) const {
    const std::optional<std::string> text = ReadString(name);
    if (!text) return std::nullopt;
    // The text is trimmed before ParseDecimal sees it.
    return ParseDecimal(Trimmed(*text));
}

SettingsSource OpenSettingsSource(const std::optional<std::filesystem::path>& namedFile,
                                  bool defaults,
                                  const std::function<const char*(const char*)>& getenv) {
    SettingsSource source;
    // --defaults takes precedence even over a named file, and no file is opened.
    if (defaults) {
        source.choice = SettingsChoice::Defaults;
        return source;
    }
    if (namedFile) {
        source.choice = SettingsChoice::NamedFile;
        source.file = *namedFile;
    } else {
        source.file = UserSettingsFile(getenv);
        // With no configuration folder the source keeps an empty file and opens nothing.
        if (source.file.empty()) return source;
    }
    source.store = IniFileStore::Open(source.file, source.status);
    return source;
}

std::string DescribeSettingsSource(const SettingsSource& source) {
    if (source.choice == SettingsChoice::Defaults) return "settings: program defaults (--defaults)";
    if (source.file.empty()) return "settings: program defaults (no configuration folder)";
    std::string line = "settings: " + source.file.string();
    switch (source.status) {
        case IniReadStatus::Ok:
            break;
        case IniReadStatus::Missing:
            line += " (not found, program defaults)";
            break;
        case IniReadStatus::Unreadable:
            line += " (unreadable, program defaults)";
            break;
    }
    return line;
}

}  // namespace trimora

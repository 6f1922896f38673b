/*
 * Fills the numbered text table from language files and supplies the built-in fallbacks.
 * LoadLanguageFile finds the file by its exact name or by a case-blind scan of Lang, and reads it
 * with a size cap. DecodeLanguageBytes turns the bytes into UTF-8, and ParseLanguageText stores
 * each "#n# \"text\"" line. When the parse stops on damage, every number the file did not give is
 * filled from BuiltInEnglishTexts, which is parsed once from the embedded English file.
 * LanguageNames lists the files a user can pick, and BuiltInDefaultsTable builds a table from one
 * form's element defaults.
 */
#include "config/language.h"

#include "core/code_pages.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

namespace trimora {

namespace {

// A function-local static, so LanguageText can return a reference for out-of-range numbers without
// it dangling.
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

bool IsBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

enum class NumberPart { Number, OutOfRange, NotANumber };

// A decimal integer with optional sign, blanks allowed around it. Values beyond the table are
// reported as out of range without overflowing.
NumberPart ReadNumberPart(std::string_view s, int& value) {
    // Blanks are trimmed first, so "# 12 #" reads as 12, while "#1 2#" is NotANumber because the
    // inner blank is not a digit.
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t end = s.size();
    while (end > i && (s[end - 1] == ' ' || s[end - 1] == '\t')) --end;
    s = s.substr(i, end - i);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return NumberPart::NotANumber;
    long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return NumberPart::NotANumber;
        // Digits stop adding once v reaches 1000, so v never exceeds 9999 however long the input
        // is: "1234567" climbs 1, 12, 123, 1234 and then holds at 1234, which is OutOfRange.
        if (v < kLanguageTextCount) v = v * 10 + (c - '0');
    }
    // "-0" reads as 0; any other negative number is OutOfRange, so its line is skipped rather than
    // treated as damage.
    if (negative && v != 0) return NumberPart::OutOfRange;
    if (v >= kLanguageTextCount) return NumberPart::OutOfRange;
    value = static_cast<int>(v);
    return NumberPart::Number;
}

// Reads at most limit + 1 bytes, so an oversized file is noticed without reading it whole.
bool ReadCapped(const std::filesystem::path& path, std::string& bytes, bool& tooLarge) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields false, which LoadLanguageFile reports as MissingFile.
    if (!in) return false;
    bytes.clear();
    tooLarge = false;
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        bytes.append(buffer, static_cast<size_t>(in.gcount()));
        // The check runs after each 64 KiB chunk, so reading stops at the first chunk that takes
        // the total past the cap.
        if (bytes.size() > kMaxLanguageFileBytes) {
            tooLarge = true;
            return true;
        }
    }
    // Reaching end of file sets eof and fail but not bad, so only a real read error reports
    // failure.
    return !in.bad();
}

// The extension is taken by value, so lowercasing it leaves the caller's string unchanged.
bool IsTrlExtension(std::string extension) {
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".trl";
}

// The language list takes "*.trl" in any letter case, so a file listed as "German" may be
// "German.TRL"; find it where the file system tells the cases apart.
std::filesystem::path FindListedFile(const std::filesystem::path& programFolder,
                                     std::string_view name) {
    std::error_code ec;
    std::filesystem::directory_iterator it(programFolder / "Lang", ec);
    if (ec) return {};
    // Errors go to ec rather than throwing; an error while advancing ends the scan and keeps what
    // was seen.
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        const std::string file = it->path().filename().string();
        // The base name must match exactly, case included, and only the four extension characters
        // are compared case-blind: "German" finds "German.TRL" but not "german.trl".
        if (file.size() != name.size() + 4 || file.compare(0, name.size(), name) != 0) continue;
        std::error_code typeError;
        if (IsTrlExtension(file.substr(name.size())) && it->is_regular_file(typeError))
            return it->path();
    }
    return {};
}

}  // namespace

const std::string& LanguageTable::LanguageText(int n) const {
    if (n < 0 || n >= kLanguageTextCount) return EmptyText();
    return texts_[static_cast<size_t>(n)];
}

void LanguageTable::SetText(int n, std::string text) {
    if (n < 0 || n >= kLanguageTextCount) return;
    texts_[static_cast<size_t>(n)] = std::move(text);
}

// Rejects truncated sequences, stray continuation bytes, overlong forms, code points above
// U+10FFFF and surrogates.
bool IsValidUtf8(std::string_view bytes) {
    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if ((b0 & 0xE0) == 0xC0) {
            extra = 1;
            cp = b0 & 0x1F;
            min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2;
            cp = b0 & 0x0F;
            min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3;
            cp = b0 & 0x07;
            min = 0x10000;
        } else {
            return false;
        }
        // The last continuation byte sits at i + extra, so that index must be below n: a lone
        // "\xC3" as the final byte fails here.
        if (i + static_cast<size_t>(extra) >= n) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // An overlong form such as C0 80 decodes to 0, which is below the minimum of 0x80 and is
        // rejected.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

std::string Cp1250ToUtf8(std::string_view bytes) {
    return CodePageToUtf8(bytes, CodePage::Windows1250);
}

std::string DecodeLanguageBytes(std::string_view bytes) {
    if (IsValidUtf8(bytes)) {
        // The byte order mark is only dropped in the UTF-8 branch.
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
        return std::string(bytes);
    }
    // A single invalid sequence anywhere sends the whole file through Windows-1250.
    return Cp1250ToUtf8(bytes);
}

LanguageLoadResult ParseLanguageText(std::string_view text, LanguageTable& table,
                                     std::vector<bool>* given) {
    if (given != nullptr) given->assign(kLanguageTextCount, false);
    LanguageLoadResult result;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        // CR LF consumes two characters and a lone CR or LF consumes one; a final line break adds
        // no empty line.
        size_t end = text.find_first_of("\r\n", pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? end : end - pos);
        if (end == std::string_view::npos)
            pos = text.size();
        else
            pos = end +
                  ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
        ++lineNumber;

        const size_t hash1 = line.find('#');
        if (hash1 == std::string_view::npos) {
            // Blank lines are harmless; anything else without a number is damage.
            if (IsBlank(line)) continue;
            result.status = LanguageLoadStatus::SyntaxError;
            result.errorLine = lineNumber;
            return result;
        }
        const size_t hash2 = line.find('#', hash1 + 1);
        if (hash2 == std::string_view::npos) {
            result.status = LanguageLoadStatus::SyntaxError;
            result.errorLine = lineNumber;
            return result;
        }
        const std::string_view numberPart = line.substr(hash1 + 1, hash2 - hash1 - 1);
        // Matched exactly, with no blanks around it; everything after this line is ignored and the
        // status stays Ok.
        if (numberPart == "FINISH LINE") break;

        int number = 0;
        const NumberPart kind = ReadNumberPart(numberPart, number);
        if (kind == NumberPart::NotANumber) {
            result.status = LanguageLoadStatus::SyntaxError;
            result.errorLine = lineNumber;
            return result;
        }
        if (kind == NumberPart::OutOfRange) continue;

        std::string value;
        // The quote search starts at the beginning of the line, not after the number: "#12# \"Open
        // file\"" stores "Open file" as text 12.
        const size_t quote1 = line.find('"');
        if (quote1 != std::string_view::npos) {
            const size_t quote2 = line.find('"', quote1 + 1);
            value = std::string(line.substr(
                quote1 + 1, quote2 == std::string_view::npos ? quote2 : quote2 - quote1 - 1));
        }
        // A line without quotes stores an empty text, clearing whatever an earlier line set for
        // that number.
        table.SetText(number, std::move(value));
        if (given != nullptr && number >= 0 && number < kLanguageTextCount)
            (*given)[static_cast<size_t>(number)] = true;
    }
    return result;
}

const LanguageTable& BuiltInEnglishTexts() {
    // Parsed only on the first call; C++ makes the initialisation of a function-local static
    // happen once, even across threads.
    static const LanguageTable texts = [] {
        LanguageTable table;
        ParseLanguageText(DecodeLanguageBytes(BuiltInEnglishLanguageFile()), table);
        return table;
    }();
    return texts;
}

std::string LanguageFileErrorMessage(const LanguageLoadResult& result) {
    std::string message(kLanguageFileErrorText);
    if (!result.path.empty()) message += ": " + result.path.string();
    if (result.errorLine > 0) message += ", line " + std::to_string(result.errorLine);
    return message;
}

std::filesystem::path LanguageFilePath(const std::filesystem::path& programFolder,
                                       std::string_view name) {
    return programFolder / "Lang" / std::filesystem::path(std::string(name) + ".trl");
}

LanguageLoadResult LoadLanguageFile(const std::filesystem::path& programFolder,
                                    std::string_view name, LanguageTable& table) {
    LanguageLoadResult result;
    result.path = LanguageFilePath(programFolder, name);
    // The name comes from the settings store: it must not lead out of the Lang folder.
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name == "." ||
        name == "..") {
        result.status = LanguageLoadStatus::MissingFile;
        return result;
    }
    std::error_code ec;
    // The exact-case path is tried first; the folder is only scanned when that path is not a
    // regular file.
    if (!std::filesystem::is_regular_file(result.path, ec)) {
        const std::filesystem::path listed = FindListedFile(programFolder, name);
        if (listed.empty()) {
            result.status = LanguageLoadStatus::MissingFile;
            return result;
        }
        result.path = listed;
    }
    std::string bytes;
    bool tooLarge = false;
    if (!ReadCapped(result.path, bytes, tooLarge)) {
        result.status = LanguageLoadStatus::MissingFile;
        return result;
    }
    std::vector<bool> given(kLanguageTextCount, false);
    // Starts as a copy of result (status Ok, with the path), so an oversized file becomes
    // SyntaxError with errorLine 0 and leaves the table untouched.
    LanguageLoadResult parsed = result;
    if (tooLarge)
        parsed.status = LanguageLoadStatus::SyntaxError;
    else
        parsed = ParseLanguageText(DecodeLanguageBytes(bytes), table, &given);
    // ParseLanguageText returns a result without a path, so the path of the file actually read is
    // put back.
    parsed.path = result.path;
    // Only numbers the file did not store are filled; for an oversized file that is all of them,
    // so the whole table becomes English.
    if (parsed.status == LanguageLoadStatus::SyntaxError) {
        const LanguageTable& english = BuiltInEnglishTexts();
        for (int n = 0; n < kLanguageTextCount; ++n)
            if (!given[static_cast<size_t>(n)]) table.SetText(n, english.LanguageText(n));
    }
    return parsed;
}

std::vector<std::string> LanguageNames(const std::filesystem::path& programFolder) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(programFolder / "Lang", ec);
    if (ec) return names;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string file = it->path().filename().string();
        // A file named just ".trl" is skipped, since it would give an empty language name.
        if (file.size() <= 4) continue;
        if (!IsTrlExtension(file.substr(file.size() - 4))) continue;
        names.push_back(file.substr(0, file.size() - 4));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ElementText(const FormElement& element, const LanguageTable& table) {
    // For example, text "Width" with suffix ": " gives "Width: ".
    return table.LanguageText(element.textNumber) + std::string(element.suffix);
}

LanguageTable BuiltInDefaultsTable(int formNumber) {
    LanguageTable table;
    // Records which numbers are already set, so the first element with a default text decides each
    // number and later elements sharing that number leave it as it is.
    std::array<bool, kLanguageTextCount> set{};
    for (const FormElement& element : FormElements(formNumber)) {
        if (element.defaultText.empty()) continue;
        auto& done = set[static_cast<size_t>(element.textNumber)];
        if (done) continue;
        table.SetText(element.textNumber, std::string(element.defaultText));
        done = true;
    }
    return table;
}

}  // namespace trimora

// The single-byte code pages that project documents of our users and of other tools are
// written in, decoded to UTF-8, the only encoding the program keeps texts in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trimora {

enum class CodePage {
    Windows1250,  // Central European (Srpski latinica), the code page of older files
    Windows1252,  // Western European
    Latin1,       // ISO-8859-1
    Latin2,       // ISO-8859-2
};

// The code page an encoding name (as an XML declaration gives it) stands for, in any letter
// case: "windows-1250", "cp1250", "ISO-8859-2", "latin2", ... Empty for any other name.
std::optional<CodePage> CodePageByName(std::string_view name);

// Every byte to its character in UTF-8; bytes the code page leaves undefined become U+FFFD.
std::string CodePageToUtf8(std::string_view bytes, CodePage page);

// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t code);

}  // namespace trimora

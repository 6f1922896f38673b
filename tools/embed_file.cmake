# Writes the bytes of INPUT as a C++ source file OUTPUT that defines
# `std::string_view trimora::FUNCTION()`, so that a shipped file is also built into the program.
#   cmake -DINPUT=... -DOUTPUT=... -DFUNCTION=... -P embed_file.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    "
       bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}"
"// Made at build time from ${name} by tools/embed_file.cmake.
#include <string_view>

namespace trimora {

namespace {

constexpr unsigned char kBytes[] = {
    ${bytes}0};

}  // namespace

std::string_view ${FUNCTION}() {
    return {reinterpret_cast<const char*>(kBytes), sizeof kBytes - 1};
}

}  // namespace trimora
")

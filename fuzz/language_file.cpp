// Fuzz entry: the language file loader. The bytes are a language file Lang/Fuzz.trl.
// Whatever it holds, every text in the table must come out as valid UTF-8.
#include <cstddef>
#include <cstdint>

#include "config/language.h"
#include "scratch_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace trimora;
    fuzz::WriteScratchFile("Lang/Fuzz.trl", fuzz::AsText(data, size));
    LanguageTable table;
    const LanguageLoadResult result = LoadLanguageFile(fuzz::ScratchFolder(), "Fuzz", table);
    TRIMORA_FUZZ_CHECK(result.status != LanguageLoadStatus::MissingFile);
    for (int n = 0; n < kLanguageTextCount; ++n)
        TRIMORA_FUZZ_CHECK(IsValidUtf8(table.LanguageText(n)));
    return 0;
}

// Fuzz entry: the edge band file reader. The bytes are Config/bands.trb. The file reader
// (which reads in pieces) must agree with the reader of the whole text, and a table that was
// read must save and read back unchanged.
#include <cstddef>
#include <cstdint>

#include "config/band_table.h"
#include "core/text_numbers.h"
#include "scratch_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace trimora;
    const auto file = fuzz::WriteScratchFile("Config/bands.trb", fuzz::AsText(data, size));
    const BandLoadResult loaded = LoadBandTypes(file);
    const BandLoadResult parsed = ParseBandTypes(fuzz::AsText(data, size));
    TRIMORA_FUZZ_CHECK(loaded.error == parsed.error);
    TRIMORA_FUZZ_CHECK(loaded.table.records == parsed.table.records);
    TRIMORA_FUZZ_CHECK(loaded.table.Count() <= kMaxBandTypes);
    if (loaded.error == kTextBandFileUnreadable) {
        TRIMORA_FUZZ_CHECK(loaded.table.Count() == 0);
        return 0;
    }

    const auto saved = fuzz::ScratchFolder() / "Config" / "saved.trb";
    TRIMORA_FUZZ_CHECK(SaveBandTypes(saved, loaded.table) == 0);
    const BandLoadResult again = LoadBandTypes(saved);
    TRIMORA_FUZZ_CHECK(again.error == 0);
    TRIMORA_FUZZ_CHECK(again.table.records == loaded.table.records);
    return 0;
}

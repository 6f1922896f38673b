// Fuzz entry: the offcut store reader. The bytes are offcuts.xml of the user's data folder.
// Reading the file and reading its text must agree; a store that is read holds valid,
// distinct codes below its counter, and writes back into the same store.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "core/text_numbers.h"
#include "files/offcut_store.h"
#include "scratch_files.h"

namespace {

using namespace trimora;

bool SameStore(const OffcutStoreData& a, const OffcutStoreData& b) {
    return a.next == b.next && a.offcuts == b.offcuts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = fuzz::WriteScratchFile("offcuts.xml", fuzz::AsText(data, size));
    const StoreOutcome read = OffcutStore(file).Read();
    const std::optional<OffcutStoreData> parsed = ParseOffcutStore(fuzz::AsText(data, size));
    TRIMORA_FUZZ_CHECK(read.Ok() == parsed.has_value());
    TRIMORA_FUZZ_CHECK(read.Ok() || read.messageText == kTextStoreDamaged);
    if (!parsed) return 0;
    TRIMORA_FUZZ_CHECK(SameStore(read.data, *parsed));

    TRIMORA_FUZZ_CHECK(parsed->offcuts.size() <= kMaxStoredOffcuts);
    std::set<std::string> codes;
    for (const StoredOffcut& offcut : parsed->offcuts) {
        const std::optional<int64_t> number = OffcutCodeNumber(offcut.code);
        TRIMORA_FUZZ_CHECK(number.has_value() && *number < parsed->next);
        TRIMORA_FUZZ_CHECK(codes.insert(offcut.code).second);
        TRIMORA_FUZZ_CHECK(offcut.length > 0 && offcut.width > 0);
    }

    const std::optional<OffcutStoreData> again = ParseOffcutStore(SerializeOffcutStore(*parsed));
    TRIMORA_FUZZ_CHECK(again.has_value() && SameStore(*again, *parsed));
    return 0;
}

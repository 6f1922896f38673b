// Fuzz entry: the label settings reader. The bytes are Config/trmxlabels.xml. Reading the
// file and reading its text must agree; a file that opens must give every style and class
// content, and save and open again with the same values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/text_numbers.h"
#include "labels/label_file.h"
#include "scratch_files.h"

namespace {

using namespace trimora;

void CheckSameValues(const LabelSettingsFile& a, const LabelSettingsFile& b) {
    TRIMORA_FUZZ_CHECK(a.StyleCount() == b.StyleCount());
    TRIMORA_FUZZ_CHECK(a.Active() == b.Active());
    TRIMORA_FUZZ_CHECK(a.StyleNames() == b.StyleNames());
    for (int i = 0; i < a.StyleCount(); ++i) TRIMORA_FUZZ_CHECK(a.Style(i) == b.Style(i));
    for (const LabelClass c : {LabelClass::Parts, LabelClass::UsedSheets, LabelClass::Offcuts}) {
        TRIMORA_FUZZ_CHECK(a.Content(c) == b.Content(c));
        TRIMORA_FUZZ_CHECK(a.Output(c) == b.Output(c));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = fuzz::WriteScratchFile("Config/trmxlabels.xml", fuzz::AsText(data, size));
    LabelSettingsFile opened;
    const int error = opened.Open(file);
    LabelSettingsFile fromText;
    TRIMORA_FUZZ_CHECK(fromText.OpenText(fuzz::AsText(data, size)) == error);
    TRIMORA_FUZZ_CHECK(error == 0 || error == kTextLabelFileDamaged);
    if (error != 0) return 0;

    TRIMORA_FUZZ_CHECK(opened.StyleCount() >= 0 && opened.StyleCount() <= kMaxLabelStyles);
    TRIMORA_FUZZ_CHECK(opened.Active() >= 0);
    TRIMORA_FUZZ_CHECK(opened.StyleCount() == 0 || opened.Active() < opened.StyleCount());
    for (int i = 0; i < opened.StyleCount(); ++i) TRIMORA_FUZZ_CHECK(opened.Style(i).has_value());
    TRIMORA_FUZZ_CHECK(!opened.Style(opened.StyleCount()).has_value());
    CheckSameValues(opened, fromText);

    TRIMORA_FUZZ_CHECK(opened.Save() == 0);
    LabelSettingsFile again;
    TRIMORA_FUZZ_CHECK(again.Open(file) == 0);
    CheckSameValues(opened, again);
    return 0;
}

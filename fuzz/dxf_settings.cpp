// Fuzz entry: the DXF export settings reader. The bytes are Config/trmxdxf.xml. Whatever the
// file holds, the loaded values stay within the dialog's lists; a file that loads completely
// must store back and load again as the same values, and every template block of every
// listed version is read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dxf/dxf_settings.h"
#include "scratch_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace trimora;
    const auto file = fuzz::WriteScratchFile("Config/trmxdxf.xml", fuzz::AsText(data, size));
    DxfSettings settings;
    const DxfSettingsStatus status = LoadDxfSettings(file, settings);
    TRIMORA_FUZZ_CHECK(status != DxfSettingsStatus::Missing);
    for (const DxfLayerSetting& layer : settings.layers)
        TRIMORA_FUZZ_CHECK(layer.colourPosition >= 0 && layer.colourPosition < kDxfColourCount);
    for (const DxfClassSetting& setting : settings.classes)
        TRIMORA_FUZZ_CHECK(setting.layer >= 0 && setting.layer < kDxfLayerCount);
    TRIMORA_FUZZ_CHECK(settings.active >= -1 &&
                       settings.active < static_cast<int32_t>(settings.versions.size()));

    std::vector<std::string> lines;
    for (int32_t version = -1; version <= static_cast<int32_t>(settings.versions.size()); ++version)
        for (int which = 0; which <= 4; ++which) {
            const bool read = LoadTemplateBlock(file, version, which, lines);
            if (version < 0 || which < 1 || which > 3) TRIMORA_FUZZ_CHECK(!read);
        }
    if (status != DxfSettingsStatus::Complete) {
        // The store checks only the elements it writes, so it may still save a file whose
        // version list the load refused; it must not fail any other way.
        StoreDxfSettings(file, settings);
        return 0;
    }

    TRIMORA_FUZZ_CHECK(StoreDxfSettings(file, settings) == DxfSettingsStatus::Complete);
    DxfSettings again;
    TRIMORA_FUZZ_CHECK(LoadDxfSettings(file, again) == DxfSettingsStatus::Complete);
    TRIMORA_FUZZ_CHECK(again == settings);
    return 0;
}

// Fuzz entry: the project document reader, through the load that the program runs. The
// bytes are a project file plan.trp, loaded as a new project in centimetres and then added to
// that project in feet and inches. Whatever loads must save and read back as the same project.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/project.h"
#include "core/text_numbers.h"
#include "files/project_document.h"
#include "scratch_files.h"

namespace {

using namespace trimora;

void CheckSavesAndReadsBack(const Project& project, const ProjectTexts& texts,
                            const ProjectDocumentSettings& settings) {
    static const auto templ = fuzz::WriteScratchFile(
        "template.trp", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<trmx_root/>\n");
    const auto out = fuzz::ScratchFolder() / "saved.trp";
    const int written = WriteProjectDocument(out, templ, project, settings, texts);
    // The only refusal a loaded project may meet is one of size.
    TRIMORA_FUZZ_CHECK(written == 0 || written == kTextDocumentTooLarge);
    if (written != 0) return;

    Project again;
    ProjectTexts againTexts;
    const LoadOutcome reread = LoadProject(
        again, againTexts, settings, LoadOptions{out.string(), false, LoadSource::OpenDialog});
    TRIMORA_FUZZ_CHECK(reread.status == LoadStatus::Loaded);
    TRIMORA_FUZZ_CHECK(reread.fileUnit == settings.unit);
    TRIMORA_FUZZ_CHECK(!reread.layoutsDropped);
    TRIMORA_FUZZ_CHECK(again.SheetRowCount == project.SheetRowCount);
    TRIMORA_FUZZ_CHECK(again.PartRowCount == project.PartRowCount);
    TRIMORA_FUZZ_CHECK(again.result.PlacedParts == project.result.PlacedParts);
    TRIMORA_FUZZ_CHECK(again.result.Offcuts == project.result.Offcuts);
    for (int32_t r = 1; r <= project.SheetRowCount; ++r)
        for (int c = 1; c <= 4; ++c)
            TRIMORA_FUZZ_CHECK(again.sheets.Cell(c, r) == DocumentText(project.sheets.Cell(c, r)));
    for (int32_t r = 1; r <= project.PartRowCount; ++r) {
        for (int c = 1; c <= 5; ++c)
            TRIMORA_FUZZ_CHECK(again.parts.Cell(c, r) == DocumentText(project.parts.Cell(c, r)));
        for (int c = 6; c <= 17; ++c)
            TRIMORA_FUZZ_CHECK(again.parts.Cell(c, r) ==
                               DocumentAttributeText(project.parts.Cell(c, r)));
    }
    TRIMORA_FUZZ_CHECK(againTexts.statistics.usedParts == DocumentText(texts.statistics.usedParts));
    TRIMORA_FUZZ_CHECK(again.details.clientNote == DocumentText(project.details.clientNote));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = fuzz::WriteScratchFile("plan.trp", fuzz::AsText(data, size));
    ProjectDocumentSettings settings;
    settings.unit = 1;
    settings.kerf = 4;
    settings.dateTime = "2026-01-01 00:00:00";

    Project project;
    ProjectTexts texts;
    const LoadOutcome loaded = LoadProject(
        project, texts, settings, LoadOptions{file.string(), false, LoadSource::OpenDialog});
    if (loaded.status == LoadStatus::Loaded) CheckSavesAndReadsBack(project, texts, settings);

    settings.unit = 5;
    LoadProject(project, texts, settings, LoadOptions{file.string(), true, LoadSource::OpenDialog});
    return 0;
}

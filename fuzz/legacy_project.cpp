// Fuzz entry: the readers of the two older line-based formats. The bytes are read as an older
// text project plan.trp and as a Bodrix file plan.bdx, each into a project that already has
// rows. A file the reader refuses must leave the project as it was; the Bodrix line reader
// must keep its own limits.
#include <cstddef>
#include <cstdint>

#include "core/project.h"
#include "files/legacy_project.h"
#include "files/project_document.h"
#include "scratch_files.h"

namespace {

using namespace trimora;

// A project with one sheet row and one part row, so that a refused file can be seen to have
// changed nothing.
void FillProject(Project& project) {
    project.sheets.SetCell(1, 1, "2800");
    project.SheetRowCount = 1;
    project.parts.SetCell(1, 1, "600");
    project.PartRowCount = 1;
}

void CheckUnchanged(const Project& project) {
    TRIMORA_FUZZ_CHECK(project.SheetRowCount == 1);
    TRIMORA_FUZZ_CHECK(project.PartRowCount == 1);
    TRIMORA_FUZZ_CHECK(project.sheets.Cell(1, 1) == "2800");
    TRIMORA_FUZZ_CHECK(project.parts.Cell(1, 1) == "600");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto text = fuzz::WriteScratchFile("plan.trp", fuzz::AsText(data, size));
    ProjectDocumentSettings settings;
    settings.unit = 1;
    settings.kerf = 4;
    settings.dateTime = "2026-01-01 00:00:00";
    for (const bool add : {false, true}) {
        Project project;
        FillProject(project);
        ProjectTexts texts;
        bool dropped = false;
        const LengthUnit unit = ReadTextProject(text, add, project, texts, settings, dropped);
        if (unit == -1) CheckUnchanged(project);
        TRIMORA_FUZZ_CHECK(project.SheetRowCount >= 1 && project.PartRowCount >= 1);
    }

    const auto bodrix = fuzz::WriteScratchFile("plan.bdx", fuzz::AsText(data, size));
    if (const auto lines = ReadBodrixLines(bodrix)) {
        TRIMORA_FUZZ_CHECK(lines->size() <= kMaxBodrixLines);
        for (const auto& line : *lines) TRIMORA_FUZZ_CHECK(line.size() <= kBodrixPieceLength);
        if (const auto records = BodrixRecords(*lines)) {
            // A sheet's last, unused line may be cut off by the end of the file.
            for (const BodrixRecord& record : *records)
                TRIMORA_FUZZ_CHECK(record.first + (record.sheet ? 5 : 8) <= lines->size());
        }
    }
    Project project;
    FillProject(project);
    ProjectTexts texts;
    bool dropped = false;
    if (ReadBodrixFile(bodrix, project, texts, dropped) == -1) CheckUnchanged(project);
    return 0;
}

// Fuzz entry: the spreadsheet workbook reader. The bytes are read as an .xlsx, an .ods and a
// delimited text file, under limits much smaller than the program's so that a bomb is met
// quickly. A workbook is either refused whole or keeps within every limit; the first bytes
// are also read as a cell range, which must write and read back as itself.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/text_numbers.h"
#include "files/workbook.h"
#include "scratch_files.h"

namespace {

using namespace trimora;

void CheckRead(const WorkbookRead& read, const WorkbookLimits& limits) {
    TRIMORA_FUZZ_CHECK(read.error == 0 || read.error == kTextWorkbookUnreadable ||
                       read.error == kTextWorkbookTooLarge);
    if (read.error != 0) {
        TRIMORA_FUZZ_CHECK(read.workbook.sheets.empty());
        return;
    }
    TRIMORA_FUZZ_CHECK(read.workbook.sheets.size() <= static_cast<size_t>(limits.worksheets));
    std::int64_t cells = 0;
    for (const Worksheet& sheet : read.workbook.sheets) {
        TRIMORA_FUZZ_CHECK(read.workbook.Find(sheet.name) != nullptr);
        for (const auto& [at, text] : sheet.cells) {
            TRIMORA_FUZZ_CHECK(at.first >= 1 && at.first <= kMaxWorkbookRows);
            TRIMORA_FUZZ_CHECK(at.second >= 1 && at.second <= kMaxWorkbookColumns);
            TRIMORA_FUZZ_CHECK(!text.empty() && text.size() <= limits.cellBytes);
            ++cells;
        }
        TRIMORA_FUZZ_CHECK(sheet.UsedRows() <= kMaxWorkbookRows);
        TRIMORA_FUZZ_CHECK(sheet.UsedColumns() <= kMaxWorkbookColumns);
    }
    TRIMORA_FUZZ_CHECK(cells <= limits.cells);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::AsText(data, size);
    WorkbookLimits limits;
    limits.fileBytes = 1u << 20;
    limits.partBytes = 256u << 10;
    limits.totalBytes = 1u << 20;
    limits.archiveEntries = 200;
    limits.markup = 50000;
    limits.cells = 20000;
    limits.cellBytes = 1000;
    limits.worksheets = 20;

    CheckRead(ReadXlsx(bytes, limits), limits);
    CheckRead(ReadOds(bytes, limits), limits);
    CheckRead(ReadCsv(bytes, "Sheet", limits), limits);
    for (const char* name : {"book.xlsx", "book.ods", "book.csv"})
        CheckRead(ReadWorkbookFile(fuzz::WriteScratchFile(name, bytes), limits), limits);

    if (const auto range = ParseRange(bytes.substr(0, 40))) {
        TRIMORA_FUZZ_CHECK(range->column1 <= range->column2 && range->row1 <= range->row2);
        TRIMORA_FUZZ_CHECK(range->column1 >= 1 && range->column2 <= kMaxWorkbookColumns);
        TRIMORA_FUZZ_CHECK(range->row1 >= 1 && range->row2 <= kMaxWorkbookRows);
        TRIMORA_FUZZ_CHECK(ParseRange(RangeAddress(*range)) == range);
    }
    return 0;
}

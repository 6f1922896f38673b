/*
 * Reads each project file of a folder just far enough to get its sheet area and price, then builds
 * the archive list from them. ReadArchiveEntry first makes sure the path is an openable regular
 * file, then picks a reader by the detected format. Each reader takes the price and the unit, then
 * sums length × width × quantity of every sheet row through AddSheetArea, which refuses
 * non-numbers and 64-bit overflow. ArchiveFileNames lists the matching regular files, sorted and
 * capped, and ListArchive reads each one into a row and totals only the rows that were read.
 */
#include "files/archive_files.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <optional>
#include <system_error>

#include <pugixml.hpp>

#include "core/atomic_file.h"
#include "core/number_format.h"
#include "core/tables.h"
#include "core/text_numbers.h"
#include "files/legacy_project.h"
#include "files/project_document.h"

namespace trimora {

namespace fs = std::filesystem;

namespace {

// Each sheet row of the text format spans six lines after the tab_1 marker; the reader uses the
// second to fourth of them as length, width and quantity.
constexpr int kLineFormatRowLines = 6;

// Casting to unsigned char first keeps bytes above 127 out of tolower, where a negative value
// would be undefined.
char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = Lower(c);
    return out;
}

// Adds length x width x quantity of one sheet row to the area; false when a value is not a
// number or the sum leaves 64 bits.
bool AddSheetArea(LengthUnit unit, std::string_view length, std::string_view width,
                  std::string_view quantity, AreaTenths& area) {
    // A negative result counts as unreadable. Example: length 2000, width 1000, quantity 3 adds
    // 2,000,000 × 3 = 6,000,000 to the area.
    const Tenths l = ParseLength(unit, length);
    const Tenths w = ParseLength(unit, width);
    const std::optional<int32_t> q = ParseWholeNumber(quantity);
    if (l < 0 || w < 0 || !q) return false;
    AreaTenths product = 0;
    if (__builtin_mul_overflow(static_cast<AreaTenths>(l) * w, static_cast<AreaTenths>(*q),
                               &product))
        return false;
    // On overflow this returns false and every caller then drops the whole entry, so the sum left
    // in area is not used.
    return !__builtin_add_overflow(area, product, &area);
}

bool ReadDocumentEntry(const fs::path& path, ArchiveEntry& entry) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    // The size is checked before parsing, so a document above the cap is never loaded; a size that
    // cannot be read is refused too.
    if (ec || size > kMaxProjectDocumentBytes) return false;
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) return false;
    const pugi::xml_node job = doc.child("trmx_root").child("job");
    if (!job) return false;
    const std::optional<double> price = ParseDecimal(job.child("price1").text().get());
    const std::optional<int32_t> unit = ParseWholeNumber(job.child("measure").text().get());
    // The unit must be a whole number from 0 to 5, otherwise the file is refused.
    if (!price || !unit || *unit < 0 || *unit > 5) return false;
    const pugi::xml_node list = job.child("data").child("tab_sheets");
    const std::optional<int32_t> count = ParseWholeNumber(list.attribute("count").value());
    if (!count || *count < 0 || *count > kMaxDocumentTableRows) return false;
    int32_t items = 0;
    entry.area = 0;
    for (pugi::xml_node sheet = list.child("sheet"); sheet; sheet = sheet.next_sibling("sheet")) {
        // As many sheets as the count says, no more and no fewer.
        if (++items > *count) return false;
        // Remembered so that this row's own area can be added to boardPricedArea when the row has
        // a price.
        const AreaTenths before = entry.area;
        if (!AddSheetArea(*unit, sheet.child("len").text().get(), sheet.child("wid").text().get(),
                          sheet.child("qty").text().get(), entry.area))
            return false;
        // A board price of the row's own (as the run reads it: empty for none).
        const std::string_view boardPrice = sheet.child("price").text().get();
        // A price that is empty or only blanks and tabs means the row has none; its area still
        // counts in the total.
        if (boardPrice.find_first_not_of(" \t") == std::string_view::npos) continue;
        const std::optional<double> each = ParseDecimal(boardPrice);
        if (!each || !(*each >= 0 && *each <= kMaxBoardPrice)) return false;
        // Example: a row of area 6,000,000 with price 12.5 and quantity 3 adds 6,000,000 to
        // boardPricedArea and 37.5 to boardCost. The quantity already parsed inside AddSheetArea.
        entry.boardPricedArea += entry.area - before;
        entry.boardCost += *each * *ParseWholeNumber(sheet.child("qty").text().get());
    }
    // Fewer sheet elements than the count are refused, just as more are inside the loop.
    if (items != *count) return false;
    entry.price = *price;
    return true;
}

bool ReadTextProjectEntry(const fs::path& path, ArchiveEntry& entry) {
    const std::optional<std::vector<std::string>> lines = ReadTextProjectLines(path);
    if (!lines) return false;
    const std::optional<double> price = ParseDecimal(FindTextValue(*lines, "CENA1"));
    const std::optional<int32_t> unit = ParseWholeNumber(FindTextValue(*lines, "JEDMERE"));
    const std::optional<int32_t> rows = ParseWholeNumber(FindTextValue(*lines, "TABLA1"));
    // A negative row count is refused; zero rows give area 0 without looking for the tab_1 marker.
    if (!price || !unit || *unit < 0 || *unit > 5 || !rows || *rows < 0) return false;
    entry.area = 0;
    if (*rows > 0) {
        const std::optional<size_t> at = FindTextLine(*lines, "tab_1");
        if (!at) return false;
        const size_t first = *at + 1;
        if ((lines->size() - first) / kLineFormatRowLines < static_cast<size_t>(*rows))
            return false;
        for (size_t r = 0; r < static_cast<size_t>(*rows); ++r) {
            const size_t row = first + r * kLineFormatRowLines;
            if (!AddSheetArea(*unit, (*lines)[row + 1], (*lines)[row + 2], (*lines)[row + 3],
                              entry.area))
                return false;
        }
    }
    entry.price = *price;
    return true;
}

bool ReadBodrixEntry(const fs::path& path, ArchiveEntry& entry) {
    const std::optional<std::vector<std::string>> lines = ReadBodrixLines(path);
    if (!lines || lines->size() < 2) return false;
    const std::optional<double> price = ParseDecimal((*lines)[1]);
    if (!price) return false;
    // The records are walked as the loader walks them, so a sheet after a part row is found.
    const std::optional<std::vector<BodrixRecord>> records = BodrixRecords(*lines);
    if (!records) return false;
    entry.area = 0;
    for (const BodrixRecord& record : *records) {
        if (!record.sheet) continue;
        // Values: column 0, length, width, quantity, description.
        if (!AddSheetArea(1, (*lines)[record.first + 1], (*lines)[record.first + 2],
                          (*lines)[record.first + 3], entry.area))
            return false;
    }
    entry.price = *price;
    return true;
}

// Matches a name against a pattern with "*" and "?", letter case ignored.
}  // namespace

ArchiveRead ReadArchiveEntry(const fs::path& path) {
    ArchiveRead read;
    {
        std::error_code ec;
        // Only a file is opened: a pipe would wait for a writer forever.
        if (!IsRegularFileOrLinkToOne(path)) {
            read.error = kTextArchiveCannotOpen;
            return read;
        }
        std::ifstream probe(path, std::ios::binary);
        // The type is asked again after the stream opened; either failure gives the cannot-open
        // error.
        if (!probe || !fs::is_regular_file(path, ec)) {
            read.error = kTextArchiveCannotOpen;
            return read;
        }
    }
    bool ok = false;
    switch (DetectProjectFileFormat(path)) {
        case ProjectFileFormat::ProjectDocument:
            // An .xml exchange file is not an archive entry.
            read.entry.kind = ArchiveKind::ProjectDocument;
            // Only a .trp extension, in any letter case, is read as a document entry.
            ok = Lower(path.extension().string()) == ".trp" && ReadDocumentEntry(path, read.entry);
            break;
        case ProjectFileFormat::TextProject:
            read.entry.kind = ArchiveKind::TextProject;
            ok = ReadTextProjectEntry(path, read.entry);
            break;
        case ProjectFileFormat::Bodrix:
            read.entry.kind = ArchiveKind::Bodrix;
            ok = ReadBodrixEntry(path, read.entry);
            break;
        case ProjectFileFormat::Unknown:
            break;
    }
    // The Unknown format leaves ok false, so it gets the same unreadable error as a parse failure.
    if (!ok) read.error = kTextArchiveUnreadable;
    return read;
}

std::vector<std::string> ArchiveFileNames(const fs::path& folder, std::string_view filter) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return names;
    // increment with an error code ends the listing on failure instead of throwing; the names
    // gathered so far are kept.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::error_code typeError;
        // Entries whose type cannot be read are skipped like any other entry that is not a regular
        // file.
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        if (ArchiveNameMatches(name, filter)) names.push_back(std::move(name));
    }
    // Names are compared without letter case first, with the exact compare deciding ties. So
    // "A.trp" always comes before "a.trp", because 'A' is less than 'a'.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = Lower(a), lb = Lower(b);
        return la != lb ? la < lb : a < b;
    });
    // The cap is applied after sorting, so the first names in this order are the ones kept.
    if (names.size() > kMaxArchiveRows) names.resize(kMaxArchiveRows);
    return names;
}

ArchiveList ListArchive(const fs::path& folder, std::string_view filter, AreaStyle style,
                        const TextLookup& text) {
    ArchiveList list;
    for (const std::string& name : ArchiveFileNames(folder, filter))
        list.rows.push_back(ArchiveRowOf(name, ReadArchiveEntry(folder / name), style, text));
    std::vector<std::string> totals;
    // Rows that could not be read give no total, so they add nothing to the grand total.
    for (const ArchiveRow& row : list.rows)
        if (row.read) totals.push_back(row.total);
    list.grandTotal = ArchiveGrandTotal(totals);
    return list;
}

}  // namespace trimora

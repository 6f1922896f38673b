#include "files/legacy_project.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>
#include <utility>

#include "core/number_format.h"
#include "core/small_file.h"
#include "core/tables.h"
#include "files/document_layouts.h"

namespace trimora {

namespace fs = std::filesystem;

namespace {

constexpr int kLineFormatSheetLines = 6;
constexpr int kLineFormatShortPartLines = 8;  // "TRIMORA 1.5"
constexpr int kLineFormatPartLines = 18;
constexpr int kBodrixSheetLines = 6;  // after the marker: five values and one unused line
constexpr int kBodrixPartLines = 8;   // after the marker
constexpr size_t kBodrixFirstRecordLine = 4;

// A count of records or rows: a non-negative integer no larger than the limit.
std::optional<int32_t> ParseCount(const std::string& text, int64_t limit) {
    const std::optional<int32_t> value = ParseWholeNumber(text);
    if (!value || *value < 0 || *value > limit) return std::nullopt;
    return value;
}

// Splits at CR LF, LF or CR; a line end at the very end gives no empty line after it.
template <class Sink>
bool SplitLines(std::string_view bytes, Sink&& sink) {
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = bytes.size();
        if (!sink(bytes.substr(start, end - start))) return false;
        if (end == bytes.size()) break;
        const bool crlf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
        start = end + (crlf ? 2 : 1);
    }
    return true;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return text;
}

// The rows of one section: `count` records of `perRecord` lines following the section line.
// Unset when the section is missing (and needed) or the file ends inside it.
std::optional<size_t> SectionStart(const std::vector<std::string>& lines, std::string_view key,
                                   int32_t count, int perRecord) {
    if (count == 0) return size_t{0};
    const std::optional<size_t> at = FindTextLine(lines, key);
    if (!at) return std::nullopt;
    const size_t available = lines.size() - *at - 1;
    if (available / static_cast<size_t>(perRecord) < static_cast<size_t>(count))
        return std::nullopt;
    return *at + 1;
}

// A layout value in millimetres becomes Tenths; one that would not fit is refused.
bool TimesTen(int32_t& value) {
    if (value > std::numeric_limits<int32_t>::max() / 10 ||
        value < std::numeric_limits<int32_t>::min() / 10)
        return false;
    value *= 10;
    return true;
}

// `count` records of `N` integers each, starting at line `first`; the values at the 1-based
// positions in `tenfold` are taken times ten.
template <size_t N>
bool ReadIntegerRecords(const std::vector<std::string>& lines, size_t first, int32_t count,
                        const std::array<bool, N>& tenfold,
                        std::vector<std::array<int32_t, N>>& records) {
    records.resize(static_cast<size_t>(count));
    for (size_t r = 0; r < records.size(); ++r) {
        for (size_t k = 0; k < N; ++k) {
            const std::optional<int32_t> value = ParseWholeNumber(lines[first + r * N + k]);
            if (!value) return false;
            records[r][k] = *value;
            if (tenfold[k] && !TimesTen(records[r][k])) return false;
        }
    }
    return true;
}

// The keyed value, refusing a key that is the last line (its value was cut off).
std::optional<std::string> KeyValue(const std::vector<std::string>& lines, std::string_view key) {
    const std::optional<size_t> at = FindTextLine(lines, key);
    if (!at) return std::string("0");
    if (*at + 1 >= lines.size()) return std::nullopt;
    return lines[*at + 1];
}

// The report or bill section: a line with the number of text lines, then the lines. Unset
// when the number is malformed or the lines are missing; empty when the section is absent.
std::optional<std::string> TextSection(const std::vector<std::string>& lines,
                                       std::string_view key) {
    const std::optional<size_t> at = FindTextLine(lines, key);
    if (!at) return std::string();
    if (*at + 1 >= lines.size()) return std::nullopt;
    const size_t first = *at + 2;
    const std::optional<int32_t> n = ParseCount(
        lines[*at + 1], static_cast<int64_t>(lines.size() - std::min(first, lines.size())));
    if (!n) return std::nullopt;
    std::string text;
    for (size_t i = 0; i < static_cast<size_t>(*n); ++i) {
        text += lines[first + i];
        text += '\n';
    }
    return text;
}

int32_t SumOfQuantities(const PartTable& parts, int32_t firstRow, int32_t lastRow) {
    int64_t total = 0;
    for (int32_t r = firstRow; r <= lastRow; ++r) {
        const std::optional<int32_t> q = ParseWholeNumber(parts[r].quantity.text);
        if (q && *q > 0) total += *q;
    }
    return static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
}

// The edges of a part from a file that knows no edge bands.
void WithoutBands(PartRow& part) {
    for (EdgeBand& edge : part.edges) {
        edge.band = "-";
        edge.thickness.text = "0";
    }
}

// The rows were replaced or extended: the previous result no longer describes them.
void DropResult(Project& project, ProjectTexts& texts, bool& layoutsDropped) {
    if (!project.result.PlacedParts.empty() || !project.result.Offcuts.empty())
        layoutsDropped = true;
    project.result = RunResult{};
    project.input.SheetInstances.clear();
    project.input.kerf = -1;
    texts.statistics = StatisticsTexts{};
}

}  // namespace

std::optional<std::vector<std::string>> ReadTextProjectLines(const fs::path& path) {
    const std::optional<std::string> bytes = ReadSmallFile(path, kMaxTextProjectBytes);
    if (!bytes) return std::nullopt;
    std::vector<std::string> lines;
    const bool within = SplitLines(*bytes, [&](std::string_view line) {
        if (lines.size() >= kMaxTextProjectLines) return false;
        lines.emplace_back(line);
        return true;
    });
    if (!within) return std::nullopt;
    return lines;
}

std::optional<std::vector<std::string>> ReadBodrixLines(const fs::path& path) {
    const std::optional<std::string> bytes = ReadSmallFile(path, kMaxBodrixBytes);
    if (!bytes) return std::nullopt;
    std::vector<std::string> lines;
    const bool within = SplitLines(*bytes, [&](std::string_view line) {
        // An empty line is a line too; a longer one goes on as the next line.
        do {
            if (lines.size() >= kMaxBodrixLines) return false;
            const std::string_view piece = line.substr(0, kBodrixPieceLength);
            lines.emplace_back(Trimmed(piece));
            line.remove_prefix(piece.size());
        } while (!line.empty());
        return true;
    });
    if (!within) return std::nullopt;
    return lines;
}

std::optional<size_t> FindTextLine(const std::vector<std::string>& lines, std::string_view key) {
    const auto it = std::find(lines.begin(), lines.end(), key);
    if (it == lines.end()) return std::nullopt;
    return static_cast<size_t>(it - lines.begin());
}

std::string FindTextValue(const std::vector<std::string>& lines, std::string_view key) {
    const std::optional<size_t> at = FindTextLine(lines, key);
    if (!at) return "0";
    if (*at + 1 >= lines.size()) return {};
    return lines[*at + 1];
}

std::optional<std::vector<BodrixRecord>> BodrixRecords(const std::vector<std::string>& lines) {
    std::vector<BodrixRecord> records;
    size_t i = kBodrixFirstRecordLine;
    // A record starts wherever at least two more lines follow; shorter tails are ignored.
    while (i + 2 < lines.size()) {
        BodrixRecord record;
        record.sheet = lines[i] == "tab_1";
        record.first = i + 1;
        // The five values of a sheet must be there; its last, unused line may be cut off.
        const size_t needed = record.sheet ? 5 : kBodrixPartLines;
        if (lines.size() - record.first < needed) return std::nullopt;
        records.push_back(record);
        i = record.first + (record.sheet ? kBodrixSheetLines : kBodrixPartLines);
    }
    return records;
}

LengthUnit ReadTextProject(const fs::path& path, bool add, Project& project, ProjectTexts& texts,
                           const ProjectDocumentSettings& settings, bool& layoutsDropped) {
    const std::optional<std::vector<std::string>> read = ReadTextProjectLines(path);
    if (!read) return -1;
    const std::vector<std::string>& lines = *read;
    const std::string header = lines.empty() ? std::string() : lines.front();

    // Everything is checked before anything is stored.
    auto value = [&](std::string_view key) { return KeyValue(lines, key); };
    const std::optional<std::string> unitText = value("JEDMERE");
    const std::optional<int32_t> unit = unitText ? ParseWholeNumber(*unitText) : std::nullopt;
    if (!unit || *unit < 0 || *unit > 5) return -1;

    std::optional<int32_t> counts[5];
    const char* const countKeys[5] = {"DUZ_ELEM", "DUZ_VISKOVI", "DUZ_TABLE", "TABLA1", "TABLA2"};
    const int64_t limits[5] = {kMaxDocumentPlacedParts, kMaxDocumentOffcuts,
                               kMaxDocumentSheetInstances,
                               int64_t{kMaxDocumentTableRows} - project.SheetRowCount,
                               int64_t{kMaxDocumentTableRows} - project.PartRowCount};
    for (int k = 0; k < 5; ++k) {
        const std::optional<std::string> text = value(countKeys[k]);
        if (!text || !(counts[k] = ParseCount(*text, limits[k]))) return -1;
    }
    const int32_t placedCount = *counts[0], offcutCount = *counts[1], tableCount = *counts[2];
    const int32_t sheetRows = *counts[3], partRows = *counts[4];

    const char* const detailKeys[9] = {"[cover_title]", "[author]",     "[cl_name]",
                                       "[cl_surname]",  "[cl_adress1]", "[cl_adress2]",
                                       "[cl_adress3]",  "[cl_phone]",   "[cl_note]"};
    std::string details[9];
    for (int k = 0; k < 9; ++k) {
        std::optional<std::string> text = value(detailKeys[k]);
        if (!text) return -1;
        details[k] = *text == "0" ? std::string() : std::move(*text);
    }
    std::string stats[8];
    for (int k = 0; k < 8; ++k) {
        std::optional<std::string> text = value("STAT" + std::to_string(k + 1));
        if (!text) return -1;
        stats[k] = std::move(*text);
    }

    const bool shortParts = header == kTextProjectHeader;
    const int partLines = shortParts ? kLineFormatShortPartLines : kLineFormatPartLines;
    const std::optional<size_t> sheetStart =
        SectionStart(lines, "tab_1", sheetRows, kLineFormatSheetLines);
    const std::optional<size_t> partStart =
        SectionStart(lines, shortParts ? "tab_2" : "tab_2a", partRows, partLines);
    if (!sheetStart || !partStart) return -1;

    const bool readLayouts = !add && !settings.loadSema;
    std::vector<std::array<int32_t, 9>> placedRecords;
    std::vector<std::array<int32_t, 5>> offcutRecords, tableRecords;
    if (readLayouts) {
        const std::optional<size_t> placedStart = SectionStart(lines, "elem", placedCount, 9);
        const std::optional<size_t> offcutStart = SectionStart(lines, "viskovi", offcutCount, 5);
        const std::optional<size_t> tableStart = SectionStart(lines, "table", tableCount, 5);
        if (!placedStart || !offcutStart || !tableStart) return -1;
        // Corners are millimetres; the third value of a sheet record is taken times ten like
        // the two lengths before it, as the older files were always read.
        constexpr std::array<bool, 9> placedTenfold = {false, true,  true,  true, true,
                                                       false, false, false, false};
        constexpr std::array<bool, 5> offcutTenfold = {false, true, true, true, true};
        constexpr std::array<bool, 5> tableTenfold = {true, true, true, false, false};
        if (!ReadIntegerRecords(lines, *placedStart, placedCount, placedTenfold, placedRecords) ||
            !ReadIntegerRecords(lines, *offcutStart, offcutCount, offcutTenfold, offcutRecords) ||
            !ReadIntegerRecords(lines, *tableStart, tableCount, tableTenfold, tableRecords))
            return -1;
    }
    std::string report, bill;
    if (!add && !settings.loadReport) {
        std::optional<std::string> reportText = TextSection(lines, "xxStat1");
        std::optional<std::string> billText = TextSection(lines, "xxStat2");
        if (!reportText || !billText) return -1;
        report = std::move(*reportText);
        bill = std::move(*billText);
    }

    // ---- storing
    ProjectDetails& d = project.details;
    std::string* const detailFields[9] = {&d.coverTitle,    &d.author,      &d.clientName,
                                          &d.clientSurname, &d.address1,    &d.address2,
                                          &d.address3,      &d.clientPhone, &d.clientNote};
    for (int k = 0; k < 9; ++k) *detailFields[k] = std::move(details[k]);
    StatisticsTexts& s = texts.statistics;
    std::string* const statFields[8] = {&s.parts,     &s.usedParts,    &s.usedSheets,
                                        &s.partArea,  &s.averageYield, &s.lastSheetYield,
                                        &s.cutLength, &s.bandingLength};
    for (int k = 0; k < 8; ++k) *statFields[k] = std::move(stats[k]);

    // The older formats list a row's fields one line each, in the order of the grid's columns
    // (the first line stands for the header column and holds nothing).
    const int32_t firstSheet = project.SheetRowCount + 1;
    for (int32_t i = 0; i < sheetRows; ++i)
        for (int c = 0; c < kLineFormatSheetLines; ++c)
            project.sheets.SetCell(
                c, firstSheet + i,
                lines[*sheetStart + static_cast<size_t>(i) * kLineFormatSheetLines +
                      static_cast<size_t>(c)]);
    project.SheetRowCount += sheetRows;

    const int32_t firstPart = project.PartRowCount + 1;
    for (int32_t i = 0; i < partRows; ++i) {
        const int32_t r = firstPart + i;
        const size_t at = *partStart + static_cast<size_t>(i) * static_cast<size_t>(partLines);
        const int columns = shortParts ? 6 : kLineFormatPartLines;
        for (int c = 0; c < columns; ++c)
            project.parts.SetCell(c, r, lines[at + static_cast<size_t>(c)]);
        // The oldest files know no edge bands.
        if (shortParts) WithoutBands(project.parts.At(r));
    }
    project.PartRowCount += partRows;

    if (readLayouts) {
        project.result = RunResult{};
        project.result.PlacedParts.reserve(placedRecords.size());
        // The eighth and ninth values of a placement are checked but not kept: nothing uses
        // them.
        for (const auto& v : placedRecords)
            project.result.PlacedParts.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
        project.result.Offcuts.reserve(offcutRecords.size());
        for (const auto& v : offcutRecords)
            project.result.Offcuts.push_back({v[0], v[1], v[2], v[3], v[4]});
        auto& instances = project.input.SheetInstances;
        instances.clear();
        instances.reserve(tableRecords.size());
        for (const auto& v : tableRecords) instances.push_back({v[0], v[1], v[2], v[3], v[4]});
        // Layouts that name sheets or part rows the file does not hold, or lie off their
        // sheets, cannot be shown.
        if (!LayoutsLieOnSheets(project.result, instances, project.PartRowCount)) {
            DropResult(project, texts, layoutsDropped);
        }
    } else {
        // Layouts not read leave no result at all, rather than the file's counts over the
        // records of another project.
        const bool had = !project.result.PlacedParts.empty() || !project.result.Offcuts.empty();
        project.result = RunResult{};
        project.input.SheetInstances.clear();
        // Rows added to a project no longer match its statistics either.
        if (add) {
            texts.statistics = StatisticsTexts{};
            layoutsDropped = had;
        }
    }
    if (!add && !settings.loadReport) {
        texts.report = std::move(report);
        texts.bill = std::move(bill);
    }
    // The next run prepares its own input from the tables. These files never kept the kerf
    // of their layouts.
    project.input.PartInputs.clear();
    project.input.PartWorks.clear();
    project.input.TotalPieces = SumOfQuantities(project.parts, firstPart, project.PartRowCount);
    project.input.kerf = -1;
    return *unit;
}

LengthUnit ReadBodrixFile(const fs::path& path, Project& project, ProjectTexts& texts,
                          bool& layoutsDropped) {
    const std::optional<std::vector<std::string>> read = ReadBodrixLines(path);
    if (!read) return -1;
    const std::vector<std::string>& lines = *read;
    const std::optional<std::vector<BodrixRecord>> records = BodrixRecords(lines);
    if (!records) return -1;

    const int64_t sheets = std::count_if(records->begin(), records->end(),
                                         [](const BodrixRecord& r) { return r.sheet; });
    const int64_t parts = static_cast<int64_t>(records->size()) - sheets;
    if (project.SheetRowCount + sheets > kMaxDocumentTableRows ||
        project.PartRowCount + parts > kMaxDocumentTableRows)
        return -1;

    const int32_t firstPart = project.PartRowCount + 1;
    for (const BodrixRecord& record : *records) {
        if (record.sheet) {
            const int32_t r = ++project.SheetRowCount;
            for (int c = 0; c < 5; ++c)
                project.sheets.SetCell(c, r, lines[record.first + static_cast<size_t>(c)]);
        } else {
            const int32_t r = ++project.PartRowCount;
            for (int c = 0; c < kBodrixPartLines; ++c)
                project.parts.SetCell(c, r, lines[record.first + static_cast<size_t>(c)]);
            // Bodrix parts carry no edge bands.
            WithoutBands(project.parts.At(r));
        }
    }
    DropResult(project, texts, layoutsDropped);
    project.input.PartInputs.clear();
    project.input.PartWorks.clear();
    project.input.TotalPieces = SumOfQuantities(project.parts, firstPart, project.PartRowCount);
    return 1;
}

}  // namespace trimora

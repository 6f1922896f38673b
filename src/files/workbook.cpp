/*
 * Reads xlsx, ods and csv workbooks from memory into worksheets: maps from (row, column) to the
 * non-empty text of each cell, plus the positions of formula cells that have no computed value. It
 * also converts between cell addresses and column and row numbers. ReadWorkbookFile loads the file
 * and DetectWorkbookFormat picks a reader. Each reader owns a Budget that counts unpacked bytes
 * and stored cells against WorkbookLimits and keeps the first error text code. The archive readers
 * unpack parts through Archive and check their markup in ParseXml before pugixml builds a tree;
 * csv text is decoded to UTF-8 and split on a guessed separator. On a failure a reader returns no
 * sheets and an error code, never a partial workbook.
 */
#include "files/workbook.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>

#include <pugixml.hpp>

#include "core/number_format.h"
#include "core/text_numbers.h"

namespace trimora {

namespace fs = std::filesystem;

namespace {

// ---- small text helpers ----------------------------------------------------------------

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char keeps bytes above 0x7F from reaching std::tolower as negative
    // values, which it does not accept; only ASCII letters are compared with the result here.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The name without its namespace prefix: writers differ in the prefixes they choose.
std::string_view LocalName(const char* name) {
    // Only the first colon splits: "x:row" gives "row" and "row" stays "row".
    std::string_view full(name);
    const std::size_t colon = full.find(':');
    return colon == std::string_view::npos ? full : full.substr(colon + 1);
}

bool Is(const pugi::xml_node& node, std::string_view local) {
    // Text, comment and other non-element nodes never match, whatever their name.
    return node.type() == pugi::node_element && LocalName(node.name()) == local;
}

pugi::xml_node Child(const pugi::xml_node& node, std::string_view local) {
    for (pugi::xml_node child : node.children())
        if (Is(child, local)) return child;
    // pugixml's empty node: its children, attributes and text are all empty, so callers chain
    // Child(Child(...)) and read .text() without checking in between.
    return {};
}

pugi::xml_attribute Attribute(const pugi::xml_node& node, std::string_view local) {
    // Attributes are matched by local name too, so a namespaced "r:id" answers to "id".
    for (pugi::xml_attribute attribute : node.attributes())
        if (LocalName(attribute.name()) == local) return attribute;
    return {};
}

// A whole decimal number within [low, high], or nothing.
std::optional<int64_t> ParseWhole(std::string_view text, int64_t low, int64_t high) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // At most 18 digits keeps value * 10 within int64; a sign, a decimal point or an inner blank
    // gives nothing. Example: "  42\t" within 1..100 gives 42, and "0042" gives 42 as well.
    if (text.empty() || text.size() > 18) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

// A stored number as a spreadsheet shows it as text; nothing when it is not a number.
std::optional<std::string> NumberText(std::string_view stored) {
    // The writer's spelling of the number is replaced by the program's own FloatToText spelling,
    // so the same value reads the same from every format.
    const std::optional<double> value = ParseDecimal(stored);
    if (!value) return std::nullopt;
    return FloatToText(*value);
}

// ---- what one read may still spend -----------------------------------------------------

struct Budget {
    // One Budget is made per ReadXlsx, ReadOds or ReadCsv call, so its counts cover a single file.
    const WorkbookLimits& limits;
    // Bytes unpacked over all parts of the archive so far, held against limits.totalBytes.
    std::uint64_t unpacked = 0;
    // Distinct positions stored: values and uncomputed formulas are counted together against
    // limits.cells.
    std::int64_t cells = 0;
    // The language text code of the first failure; 0 while nothing has failed.
    int error = 0;

    // Only the first failure is kept. It returns false so callers can write `return
    // budget.Fail(...)`.
    bool Fail(int text) {
        if (error == 0) error = text;
        return false;
    }
    // Stores a non-empty cell, within the limits.
    bool Put(Worksheet& sheet, int32_t column, int32_t row, std::string text) {
        // Empty texts are never stored, so an absent key and an empty cell read alike through
        // Worksheet::Cell.
        if (text.empty()) return true;
        if (text.size() > limits.cellBytes) return Fail(kTextWorkbookTooLarge);
        if (column < 1 || column > kMaxWorkbookColumns || row < 1 || row > kMaxWorkbookRows)
            return Fail(kTextWorkbookUnreadable);
        // A cell written twice keeps the later text and is counted once, because only a new key
        // raises the count.
        auto [it, added] = sheet.cells.insert_or_assign({row, column}, std::move(text));
        if (added && ++cells > limits.cells) return Fail(kTextWorkbookTooLarge);
        return true;
    }
    // Notes a formula cell that carries no computed value; it counts as a cell.
    bool PutUncomputed(Worksheet& sheet, int32_t column, int32_t row) {
        if (column < 1 || column > kMaxWorkbookColumns || row < 1 || row > kMaxWorkbookRows)
            return Fail(kTextWorkbookUnreadable);
        // A position already noted is not counted again.
        if (sheet.uncomputed.insert({row, column}).second && ++cells > limits.cells)
            return Fail(kTextWorkbookTooLarge);
        return true;
    }
};

// ---- zip archives ----------------------------------------------------------------------

struct ZipCloser {
    // zip_discard closes the archive without writing anything back, which suits a read-only
    // archive over a memory buffer.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;
using ZipFilePtr = std::unique_ptr<zip_file_t, ZipFileCloser>;

// Read-only view of a zip archive held in memory. Every failure is reported through the shared
// Budget, and when opening fails Open() stays false and each Has or Read gives nothing.
class Archive {
public:
    Archive(std::string_view bytes, Budget& budget) : budget_(budget) {
        zip_error_t error;
        zip_error_init(&error);
        // The 0 tells libzip not to free the buffer, so `bytes` must outlive the Archive.
        zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        if (source != nullptr) {
            archive_.reset(zip_open_from_source(source, ZIP_RDONLY, &error));
            // When opening fails, the source still belongs to this code and is freed here; once
            // opened, the archive owns it.
            if (!archive_) zip_source_free(source);
        }
        zip_error_fini(&error);
        if (!archive_) {
            budget_.Fail(kTextWorkbookUnreadable);
            return;
        }
        // With too many entries the archive is dropped, so later Has and Read calls find nothing.
        if (zip_get_num_entries(archive_.get(), 0) > budget_.limits.archiveEntries) {
            budget_.Fail(kTextWorkbookTooLarge);
            archive_.reset();
        }
    }

    bool Open() const { return archive_ != nullptr; }

    bool Has(const std::string& name) const {
        // ZIP_FL_NOCASE matches entry names whatever their case, as Read does.
        return archive_ && zip_name_locate(archive_.get(), name.c_str(), ZIP_FL_NOCASE) >= 0;
    }

    // Unpacks one part, counting the bytes as they arrive: the sizes an archive states
    // about itself are not to be trusted.
    std::optional<std::string> Read(const std::string& name) {
        if (!archive_) return std::nullopt;
        const zip_int64_t index = zip_name_locate(archive_.get(), name.c_str(), ZIP_FL_NOCASE);
        if (index < 0) return std::nullopt;
        const std::uint64_t cap = budget_.limits.partBytes;
        zip_stat_t stat;
        zip_stat_init(&stat);
        std::string out;
        // A stated size above the cap fails at once, and a smaller one only sizes the reservation.
        // The bytes counted below still decide.
        if (zip_stat_index(archive_.get(), static_cast<zip_uint64_t>(index), 0, &stat) == 0 &&
            (stat.valid & ZIP_STAT_SIZE) != 0) {
            if (stat.size > cap) {
                budget_.Fail(kTextWorkbookTooLarge);
                return std::nullopt;
            }
            out.reserve(static_cast<std::size_t>(stat.size));
        }
        ZipFilePtr file(zip_fopen_index(archive_.get(), static_cast<zip_uint64_t>(index), 0));
        // A located entry can still fail to open; that counts as unreadable.
        if (!file) {
            budget_.Fail(kTextWorkbookUnreadable);
            return std::nullopt;
        }
        // Each chunk is checked against the per-part cap and the whole-read total before it is
        // appended, so `out` never grows past the cap.
        std::array<char, 65536> chunk;
        for (;;) {
            const zip_int64_t got = zip_fread(file.get(), chunk.data(), chunk.size());
            if (got < 0) {
                budget_.Fail(kTextWorkbookUnreadable);
                return std::nullopt;
            }
            if (got == 0) break;
            const auto count = static_cast<std::uint64_t>(got);
            // The total spans every Read on this Budget, so many parts of moderate size still
            // reach limits.totalBytes.
            budget_.unpacked += count;
            if (out.size() + count > cap || budget_.unpacked > budget_.limits.totalBytes) {
                budget_.Fail(kTextWorkbookTooLarge);
                return std::nullopt;
            }
            out.append(chunk.data(), static_cast<std::size_t>(got));
        }
        // A missing part gives nullopt without setting an error; callers tell "missing" from
        // "failed" by budget.error.
        return out;
    }

private:
    Budget& budget_;
    ZipPtr archive_;
};

// Parses an unpacked part after checking that its markup stays within bounds: every tag and
// attribute becomes a node, so the count decides the memory the document takes.
bool ParseXml(std::string& text, pugi::xml_document& document, Budget& budget) {
    // Each element needs a '<' and each attribute an '=', so this count is an upper bound on the
    // nodes pugixml would allocate. A part made of many tiny tags is refused before parsing.
    std::uint64_t markup = 0;
    for (char c : text)
        if (c == '<' || c == '=') ++markup;
    if (markup > budget.limits.markup) return budget.Fail(kTextWorkbookTooLarge);
    // load_buffer_inplace parses inside text's own buffer and the document points into it, so text
    // must live as long as the document. Every caller here keeps both in the same scope.
    const pugi::xml_parse_result parsed = document.load_buffer_inplace(
        text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed) return budget.Fail(kTextWorkbookUnreadable);
    return true;
}

// Resolves a relationship target against the folder of the part that names it.
std::string ResolvePartName(std::string_view folder, std::string_view target) {
    std::vector<std::string> parts;
    auto push = [&parts](std::string_view path) {
        std::size_t start = 0;
        // `<=` lets the piece after the last '/' be handled; an empty path pushes nothing.
        while (start <= path.size()) {
            std::size_t end = path.find('/', start);
            if (end == std::string_view::npos) end = path.size();
            const std::string_view piece = path.substr(start, end - start);
            // ".." removes the previous piece, and a ".." above the root is dropped; "." and empty
            // pieces (from "//") vanish.
            if (piece == "..") {
                if (!parts.empty()) parts.pop_back();
            } else if (!piece.empty() && piece != ".") {
                parts.emplace_back(piece);
            }
            start = end + 1;
        }
    };
    // Relative targets start from the folder, while a target beginning with '/' starts from the
    // package root. Examples: folder "xl" with "worksheets/sheet1.xml" gives
    // "xl/worksheets/sheet1.xml"; folder "xl/drawings" with "../media/a.png" gives
    // "xl/media/a.png"; "/xl/styles.xml" gives "xl/styles.xml".
    if (target.empty() || target.front() != '/') push(folder);
    push(target);
    std::string name;
    for (const std::string& part : parts) {
        if (!name.empty()) name += '/';
        name += part;
    }
    return name;
}

std::string FolderOf(std::string_view part) {
    // "xl/workbook.xml" gives "xl", and a name without '/' gives "", the package root.
    const std::size_t slash = part.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash));
}

// ---- xlsx ------------------------------------------------------------------------------

// The text of a string item: its own text, or its formatted runs joined; phonetic hints are
// not part of the value.
std::string StringItemText(const pugi::xml_node& item) {
    std::string text;
    // Only direct t children and t elements inside r runs contribute; other children, such as
    // phonetic runs, are skipped.
    for (pugi::xml_node child : item.children()) {
        if (Is(child, "t")) {
            text += child.text().get();
        } else if (Is(child, "r")) {
            for (pugi::xml_node run : child.children())
                if (Is(run, "t")) text += run.text().get();
        }
    }
    return text;
}

// Column and row of a cell reference such as "B7".
std::optional<std::pair<int32_t, int32_t>> ParseCellReference(std::string_view reference) {
    const std::optional<CellRange> range = ParseRange(reference);
    // The reference must be one cell written without a colon, so "B7:B7" is refused although it
    // spans one cell; "$B$7" passes through ParseRange.
    if (!range || range->column1 != range->column2 || range->row1 != range->row2 ||
        reference.find(':') != std::string_view::npos)
        return std::nullopt;
    return std::pair{range->column1, range->row1};
}

bool ReadXlsxSheet(pugi::xml_node root, const std::vector<std::string>& shared, Worksheet& sheet,
                   Budget& budget) {
    // Without sheetData the loop runs zero times and the sheet stays empty.
    const pugi::xml_node data = Child(root, "sheetData");
    // Rows and cells without an "r" attribute carry on from the previous number: a row after <row
    // r="5"> that lacks "r" is row 6.
    int32_t row = 0;
    for (pugi::xml_node rowNode : data.children()) {
        if (!Is(rowNode, "row")) continue;
        if (pugi::xml_attribute r = Attribute(rowNode, "r")) {
            const std::optional<int64_t> number = ParseWhole(r.value(), 1, kMaxWorkbookRows);
            if (!number) return budget.Fail(kTextWorkbookUnreadable);
            row = static_cast<int32_t>(*number);
        } else {
            ++row;
        }
        // This is needed for rows numbered by counting, since ParseWhole already bounds an
        // explicit "r".
        if (row > kMaxWorkbookRows) return budget.Fail(kTextWorkbookUnreadable);
        // Restarting at 0 makes a row's first cell without "r" column 1.
        int32_t column = 0;
        for (pugi::xml_node cell : rowNode.children()) {
            if (!Is(cell, "c")) continue;
            if (pugi::xml_attribute r = Attribute(cell, "r")) {
                const auto reference = ParseCellReference(r.value());
                if (!reference) return budget.Fail(kTextWorkbookUnreadable);
                column = reference->first;
            } else {
                ++column;
            }
            // A missing "t" attribute reads as empty and takes the number branch below.
            const std::string_view type = Attribute(cell, "t").value();
            const std::string_view value = Child(cell, "v").text().get();
            std::string text;
            if (type == "s") {
                if (!value.empty()) {
                    // With no shared strings the upper bound is -1, so every index is refused; an
                    // index that is out of range or not a number fails the whole read.
                    const auto index =
                        ParseWhole(value, 0, static_cast<int64_t>(shared.size()) - 1);
                    if (!index) return budget.Fail(kTextWorkbookUnreadable);
                    text = shared[static_cast<std::size_t>(*index)];
                }
            } else if (type == "inlineStr") {
                text = StringItemText(Child(cell, "is"));
            } else if (type == "b") {
                // "0" reads as False and any other stored value as True.
                if (!value.empty()) text = value == "0" ? "False" : "True";
            } else if (type == "str" || type == "e" || type == "d") {
                // These types are kept as stored, without number conversion.
                text = value;
            } else if (!value.empty()) {
                // Untyped or "n" cells must hold a number, else the whole workbook is unreadable.
                std::optional<std::string> number = NumberText(value);
                if (!number) return budget.Fail(kTextWorkbookUnreadable);
                text = std::move(*number);
            }
            // A formula cell whose value came out empty is noted as uncomputed. An empty inline
            // string is excluded because its text comes from its own string item, not from a
            // computed value.
            if (text.empty() && type != "inlineStr" && Child(cell, "f") &&
                !budget.PutUncomputed(sheet, column, row))
                return false;
            // After the note comes the value itself, which Put ignores when empty.
            if (!budget.Put(sheet, column, row, std::move(text))) return false;
        }
    }
    // Every cell of a merged block but its first reads as empty.
    std::int64_t steps = 0;
    // Each merged block is walked through the cell map in (row, column) order, starting from its
    // top-left corner and jumping past cells outside it. Example: block B2:C3 with cells B2, C2,
    // E2, A3 and B3. B2 is kept, C2 is erased, E2 jumps to lower_bound(row 3, column B), B3 is
    // erased there, and A3 is never visited.
    for (pugi::xml_node merge : Child(root, "mergeCells").children()) {
        if (!Is(merge, "mergeCell")) continue;
        const std::optional<CellRange> block = ParseRange(Attribute(merge, "ref").value());
        if (!block) continue;
        auto it = sheet.cells.lower_bound({block->row1, block->column1});
        while (it != sheet.cells.end() && it->first.first <= block->row2) {
            // The steps of all merges together are capped at four times the cell limit, so many
            // overlapping merge ranges cannot make the walk run unbounded.
            if (++steps > budget.limits.cells * 4) return budget.Fail(kTextWorkbookTooLarge);
            const auto [r, c] = it->first;
            if (c > block->column2) {
                it = sheet.cells.lower_bound({r + 1, block->column1});
            } else if (c < block->column1) {
                it = sheet.cells.lower_bound({r, block->column1});
            } else if (r == block->row1 && c == block->column1) {
                ++it;
            } else {
                it = sheet.cells.erase(it);
            }
        }
    }
    return true;
}

// The officeDocument part named by the package relationships; xl/workbook.xml by default.
std::string XlsxWorkbookPart(Archive& archive, Budget& budget) {
    std::optional<std::string> rels = archive.Read("_rels/.rels");
    if (rels) {
        pugi::xml_document document;
        if (ParseXml(*rels, document, budget)) {
            for (pugi::xml_node rel : document.document_element().children()) {
                const std::string_view type = Attribute(rel, "Type").value();
                // Any relationship type ending in "/officeDocument" (15 characters) counts,
                // whatever namespace URI precedes it; its target is resolved from the package
                // root.
                if (type.size() >= 15 && type.substr(type.size() - 15) == "/officeDocument")
                    return ResolvePartName("", Attribute(rel, "Target").value());
            }
        }
    }
    // A parse failure of the rels part has already set budget.error, which ReadXlsx checks next.
    // The default name is used only when the rels part is missing or lacks that relationship.
    return "xl/workbook.xml";
}

// ---- ods -------------------------------------------------------------------------------

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // January and February count as months of the previous year, so the month index (m - 3 or m +
    // 9) starts from March. Traced for 1970-01-01: y = 1969, era = 4, yoe = 369, doy = 306, doe =
    // 135080, and 4 × 146097 + 135080 − 719468 = 0.
    y -= m <= 2 ? 1 : 0;
    // Negative years round toward minus infinity here, so era stays correct before year 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// "2024-01-15" or "2024-01-15T12:30:00" as the spreadsheet's serial day number.
std::optional<std::string> DateSerialText(std::string_view text) {
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto y = ParseWhole(text.substr(0, 4), 1, 9999);
    const auto m = ParseWhole(text.substr(5, 2), 1, 12);
    const auto d = ParseWhole(text.substr(8, 2), 1, 31);
    if (!y || !m || !d) return std::nullopt;
    // The serial counts days from 1899-12-30, so "1899-12-31" gives 1 and "1900-01-01" gives 2.
    double serial = static_cast<double>(DaysFromCivil(*y, *m, *d) - DaysFromCivil(1899, 12, 30));
    // The time is read only when "T" and both colons sit in their places, and seconds may carry a
    // fraction: "2024-01-15T12:00:00" adds 0.5 to the day.
    if (text.size() >= 19 && text[10] == 'T' && text[13] == ':' && text[16] == ':') {
        const auto h = ParseWhole(text.substr(11, 2), 0, 23);
        const auto mi = ParseWhole(text.substr(14, 2), 0, 59);
        const std::optional<double> s = ParseDecimal(text.substr(17));
        if (!h || !mi || !s) return std::nullopt;
        serial += (static_cast<double>(*h * 3600 + *mi * 60) + *s) / 86400.0;
    }
    return FloatToText(serial);
}

// "PT12H30M00S" as a fraction of a day.
std::optional<std::string> TimeFractionText(std::string_view text) {
    // Only "PT" followed by number-and-unit pairs is read. A duration with days ("P1DT...") gives
    // nothing, so OdsCellText falls back to the shown text.
    if (text.size() < 3 || text.substr(0, 2) != "PT") return std::nullopt;
    text.remove_prefix(2);
    double seconds = 0;
    while (!text.empty()) {
        std::size_t end = 0;
        while (end < text.size() &&
               (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.'))
            ++end;
        // Either no digits, or a number with no unit letter after it.
        if (end == 0 || end == text.size()) return std::nullopt;
        const std::optional<double> number = ParseDecimal(text.substr(0, end));
        if (!number) return std::nullopt;
        switch (text[end]) {
            case 'H':
                seconds += *number * 3600;
                break;
            case 'M':
                seconds += *number * 60;
                break;
            case 'S':
                seconds += *number;
                break;
            default:
                return std::nullopt;
        }
        text.remove_prefix(end + 1);
    }
    // "PT12H30M00S" is 45000 seconds, and 45000 / 86400 ≈ 0.5208 of a day.
    return FloatToText(seconds / 86400.0);
}

void AppendParagraph(const pugi::xml_node& node, std::string& text, std::size_t cap) {
    for (pugi::xml_node child : node.children()) {
        // Appending stops once text exceeds cap, so text can end up longer than cap by one piece;
        // Budget::Put then refuses the cell as too large.
        if (text.size() > cap) return;
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        } else if (Is(child, "s")) {
            // A missing or invalid count is one blank; a larger count is limited to cap.
            const auto count = ParseWhole(Attribute(child, "c").value(), 1, 1000000);
            text.append(static_cast<std::size_t>(
                            std::min<int64_t>(count.value_or(1), static_cast<int64_t>(cap))),
                        ' ');
        } else if (Is(child, "tab")) {
            text += '\t';
        } else if (Is(child, "line-break")) {
            text += '\n';
        } else if (child.type() == pugi::node_element && !Is(child, "annotation")) {
            AppendParagraph(child, text, cap);
        }
    }
}

std::string OdsCellText(const pugi::xml_node& cell, std::size_t cap) {
    const std::string_view type = Attribute(cell, "value-type").value();
    // Typed values come first; a typed attribute that does not parse falls through to the cell's
    // paragraph text.
    if (type == "float" || type == "percentage" || type == "currency") {
        if (auto number = NumberText(Attribute(cell, "value").value())) return *number;
    } else if (type == "date") {
        if (auto serial = DateSerialText(Attribute(cell, "date-value").value())) return *serial;
    } else if (type == "time") {
        if (auto fraction = TimeFractionText(Attribute(cell, "time-value").value()))
            return *fraction;
    } else if (type == "boolean") {
        const std::string_view value = Attribute(cell, "boolean-value").value();
        if (value == "true") return "True";
        if (value == "false") return "False";
    } else if (type == "string") {
        // string-value holds the exact string, and without it the paragraphs are read.
        if (pugi::xml_attribute value = Attribute(cell, "string-value")) return value.value();
    }
    std::string text;
    bool first = true;
    // Paragraphs are joined with '\n', with no break before the first.
    for (pugi::xml_node paragraph : cell.children()) {
        if (!Is(paragraph, "p")) continue;
        if (!first) text += '\n';
        first = false;
        AppendParagraph(paragraph, text, cap);
        if (text.size() > cap) break;
    }
    return text;
}

int64_t Repeat(const pugi::xml_node& node, const char* attribute) {
    const pugi::xml_attribute a = Attribute(node, attribute);
    if (!a) return 1;
    // A missing or invalid count counts as 1, and a count is at most 2^30, so the products formed
    // from it later stay within int64.
    return ParseWhole(a.value(), 1, 1 << 30).value_or(1);
}

// `row` is the number of rows read so far, shared by reference with nested header rows and row
// groups, so their rows keep numbering on from the rows before them.
bool ReadOdsRows(const pugi::xml_node& parent, Worksheet& sheet, int32_t& row, Budget& budget) {
    for (pugi::xml_node node : parent.children()) {
        if (Is(node, "table-header-rows") || Is(node, "table-row-group") ||
            Is(node, "table-rows")) {
            if (!ReadOdsRows(node, sheet, row, budget)) return false;
            continue;
        }
        if (!Is(node, "table-row")) continue;
        const int64_t rows = Repeat(node, "number-rows-repeated");
        // Returning true ends only this level; outer levels go on but meet the same check at once.
        if (row >= kMaxWorkbookRows) return true;  // trailing filler beyond the last row
        // The row's non-empty cells, with the columns they repeat over.
        std::vector<std::pair<int32_t, std::string>> values;
        // Formula cells without a computed value.
        std::vector<int32_t> formulas;
        // int64 because repeat counts can add up past int32.
        int64_t column = 0;
        for (pugi::xml_node cell : node.children()) {
            if (!Is(cell, "table-cell") && !Is(cell, "covered-table-cell")) continue;
            const int64_t columns = Repeat(cell, "number-columns-repeated");
            std::string text =
                Is(cell, "table-cell") ? OdsCellText(cell, budget.limits.cellBytes) : std::string();
            // A formula without a value-type has no computed value.
            const bool uncomputed = text.empty() && Is(cell, "table-cell") &&
                                    Attribute(cell, "formula") && !Attribute(cell, "value-type");
            if (!text.empty() || uncomputed) {
                // The check runs before anything is pushed, so one cell repeated 2^30 times cannot
                // fill the vectors. Columns past kMaxWorkbookColumns are dropped, not refused.
                if (static_cast<int64_t>(values.size() + formulas.size()) + columns >
                    budget.limits.cells)
                    return budget.Fail(kTextWorkbookTooLarge);
                for (int64_t k = 1; k <= columns && column + k <= kMaxWorkbookColumns; ++k) {
                    if (uncomputed)
                        formulas.push_back(static_cast<int32_t>(column + k));
                    else
                        values.emplace_back(static_cast<int32_t>(column + k), text);
                }
            }
            column += columns;
        }
        // Repeats past the sheet's last row are dropped: with row = 10 and three repeats, rows
        // 11..13 are written and last = 13.
        const int64_t last = std::min<int64_t>(row + rows, kMaxWorkbookRows);
        if (!values.empty()) {
            // The cost of the repeats is checked up front: three repeats of a row with two values
            // need six cells of the remaining budget.
            if ((last - row) * static_cast<int64_t>(values.size()) >
                budget.limits.cells - budget.cells)
                return budget.Fail(kTextWorkbookTooLarge);
            for (int64_t r = row + 1; r <= last; ++r)
                for (const auto& [c, text] : values)
                    if (!budget.Put(sheet, c, static_cast<int32_t>(r), text)) return false;
        }
        if (!formulas.empty()) {
            if ((last - row) * static_cast<int64_t>(formulas.size()) >
                budget.limits.cells - budget.cells)
                return budget.Fail(kTextWorkbookTooLarge);
            for (int64_t r = row + 1; r <= last; ++r)
                for (const int32_t c : formulas)
                    if (!budget.PutUncomputed(sheet, c, static_cast<int32_t>(r))) return false;
        }
        // The counter advances for empty rows too, so blank rows keep their place.
        row = static_cast<int32_t>(last);
    }
    return true;
}

// ---- csv -------------------------------------------------------------------------------

bool IsUtf8(std::string_view text) {
    // Accepts well-formed UTF-8 only. Lead bytes must lie in C2..F4 and follow bytes have the form
    // 10xxxxxx; overlong three- and four-byte forms, surrogates and code points above U+10FFFF are
    // refused. Pure ASCII passes.
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            code = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            code = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            code = c & 0x07u;
        } else {
            return false;
        }
        // A lead byte without all its follow bytes before the end fails.
        if (i + extra >= text.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// Upper halves of the two code pages (0x80..0xFF); 0 marks a byte without a character.
constexpr std::array<uint16_t, 128> kCp1250 = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, 0,      0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};
// Indexed by byte − 0x80 for bytes 0x80..0x9F only; Cp1252 below maps 0xA0..0xFF to the same code
// point.
constexpr std::array<uint16_t, 32> kCp1252Low = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

uint16_t Cp1252(unsigned char c) {
    return c < 0xA0 ? kCp1252Low[c - 0x80u] : static_cast<uint16_t>(c);
}

void AppendUtf8(std::string& out, uint32_t code) {
    // One- to three-byte forms are enough: every code passed here comes from a 16-bit table or is
    // U+FFFD.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Bytes where the two code pages hold different letters. Windows-1250 wins when its reading
// gives the Central European letters of those places (č ć đ ř ě ...) more often than
// Windows-1252 gives its Western ones (è æ ð ø ì ...); a tie keeps Windows-1252.
bool LooksLikeCp1250(std::string_view text) {
    // č Č ć Ć đ Đ ł Ł ą ę ř ě ň ů ő ű ś ź ż Ś Ź Ż ť ď ľ
    constexpr std::string_view k1250 =
        "\xE8\xC8\xE6\xC6\xF0\xD0\xB3\xA3\xB9\xEA\xF8\xEC\xF2\xF9\xF5\xFB\x9C\x9F\xBF\x8C\x8F"
        "\xAF\x9D\xEF\xBE";
    // è È æ Æ ð Ð ø Ø ì ò ù õ û ï à ñ å ã ê ª ³ ¹ ¿ œ Ÿ ¾ Œ
    constexpr std::string_view k1252 = "\xE0\xF1\xE5\xE3\xC0\xD1\xC5\xC3\xAA\x83\x88\x98";
    // Each byte above 0x7F is tested against both lists independently, so a byte in both counts
    // for both.
    int central = 0;
    int western = 0;
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x80) continue;
        if (k1250.find(c) != std::string_view::npos) ++central;
        if (k1252.find(c) != std::string_view::npos) ++western;
    }
    // The strict comparison makes a tie, including text with none of these bytes, choose
    // Windows-1252.
    return central > western;
}

std::string DecodeSingleByte(std::string_view text, bool cp1250) {
    std::string out;
    // The reservation guesses some growth from multi-byte output; the string still grows as
    // needed.
    out.reserve(text.size() + text.size() / 4);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
            continue;
        }
        uint16_t code = cp1250 ? kCp1250[c - 0x80u] : Cp1252(c);
        // A byte with no character in the chosen code page becomes U+FFFD.
        if (code == 0) code = 0xFFFD;
        AppendUtf8(out, code);
    }
    return out;
}

// Splits text into records of fields; quoted fields may hold separators, quotes (doubled)
// and line breaks.
template <typename OnField, typename OnRecordEnd>
bool SplitCsv(std::string_view text, char separator, OnField onField, OnRecordEnd onRecordEnd) {
    std::string field;
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool any = false;
    while (i < n) {
        field.clear();
        // A quote opens a quoted field only at its start; later in an unquoted field it is plain
        // text, so `a"b,c` gives the fields a"b and c.
        if (text[i] == '"') {
            ++i;
            for (;;) {
                if (i >= n) break;  // an unclosed quote runs to the end of the file
                if (text[i] == '"') {
                    // A doubled quote inside quotes stands for one quote: `"a""b"x` gives a"bx.
                    if (i + 1 < n && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            // Anything between the closing quote and the separator belongs to the field.
            while (i < n && text[i] != separator && text[i] != '\n' && text[i] != '\r')
                field += text[i++];
        } else {
            // An unquoted field ends at the separator or a line break, so an empty line gives one
            // empty field and then a record end.
            while (i < n && text[i] != separator && text[i] != '\n' && text[i] != '\r')
                field += text[i++];
        }
        any = true;
        if (!onField(field)) return false;
        // At the end of the text, the record is closed by the `any` check below.
        if (i >= n) break;
        if (text[i] == separator) {
            ++i;
            // A separator as the very last character adds one more empty field, so "a,b," gives
            // three fields.
            if (i == n && !onField(std::string())) return false;
            continue;
        }
        // "\r\n", a lone "\r" and "\n" each end exactly one record.
        if (text[i] == '\r') ++i;
        if (i < n && text[i] == '\n') ++i;
        if (!onRecordEnd()) return false;
        any = false;
    }
    // Text without a final line break still closes its last record, and text ending in one adds no
    // empty record.
    if (any && !onRecordEnd()) return false;
    return true;
}

// The separator of the first lines: the one found the same number of times on every line
// wins, with the highest count; otherwise the most frequent one; a file with none of them
// has one column.
char DetectSeparator(std::string_view text) {
    // The order matters for ties: tab first, then ';', then ','.
    constexpr std::array<char, 3> kCandidates = {'\t', ';', ','};
    std::array<std::vector<int>, 3> counts;
    std::size_t start = 0;
    int lines = 0;
    // At most 20 non-blank lines are looked at; blank lines are skipped and not counted.
    while (start < text.size() && lines < 20) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.find_first_not_of(" \r\t") == std::string_view::npos) continue;
        ++lines;
        for (std::size_t k = 0; k < kCandidates.size(); ++k) {
            int count = 0;
            bool quoted = false;
            for (char c : line) {
                // Quotes toggle within one line, so separators inside quoted text are not counted.
                // Lines split on '\n' alone, so a quoted line break is not followed.
                if (c == '"') quoted = !quoted;
                if (!quoted && c == kCandidates[k]) ++count;
            }
            counts[k].push_back(count);
        }
    }
    char best = ',';
    int bestCount = 0;
    bool bestSteady = false;
    for (std::size_t k = 0; k < kCandidates.size(); ++k) {
        if (counts[k].empty()) continue;
        int total = 0;
        // Steady means every line has the same count and that count is above zero.
        bool steady = counts[k].front() > 0;
        for (int count : counts[k]) {
            total += count;
            if (count != counts[k].front()) steady = false;
        }
        const int score = steady ? counts[k].front() : total;
        // A candidate found on no line is never chosen.
        if (total == 0) continue;
        // A steady candidate beats an unsteady one whatever their scores, and an equal score keeps
        // the earlier candidate. Example: lines "a;b;c" and "1;2,5;3" give ';' counts 2, 2
        // (steady, score 2) and ',' counts 0, 1 (total 1), so ';' wins.
        if ((steady && !bestSteady) || (steady == bestSteady && score > bestCount)) {
            best = kCandidates[k];
            bestCount = score;
            bestSteady = steady;
        }
    }
    // With none found the choice is ','; each line is then a single field anyway.
    return best;
}

}  // namespace

// ---- Worksheet, Workbook ---------------------------------------------------------------

const std::string& Worksheet::Cell(int32_t column, int32_t row) const {
    // The static empty string is valid for the whole program run, so absent and empty cells give a
    // reference alike.
    static const std::string kEmpty;
    const auto it = cells.find({row, column});
    return it == cells.end() ? kEmpty : it->second;
}

int32_t Worksheet::UsedRows() const {
    // Keys compare row first, so the map's last key lies in the highest row; uncomputed positions
    // do not count here.
    return cells.empty() ? 0 : cells.rbegin()->first.first;
}

int32_t Worksheet::UsedColumns() const {
    int32_t columns = 0;
    // The column is the second key, so finding the widest column needs a full scan.
    for (const auto& [key, text] : cells) columns = std::max(columns, key.second);
    return columns;
}

const Worksheet* Workbook::Find(std::string_view name) const {
    // The first exact, case-sensitive match is returned; of two sheets with the same name the
    // earlier one is found.
    for (const Worksheet& sheet : sheets)
        if (sheet.name == name) return &sheet;
    return nullptr;
}

std::vector<std::string> Workbook::SheetNames() const {
    std::vector<std::string> names;
    for (const Worksheet& sheet : sheets) names.push_back(sheet.name);
    return names;
}

// ---- readers ---------------------------------------------------------------------------

WorkbookRead ReadXlsx(std::string_view bytes, const WorkbookLimits& limits) {
    // Steps run in this order: the archive; the workbook part named by the package rels; the
    // workbook's own rels, mapping ids to parts; the shared strings; then each sheet in workbook
    // order. Shared strings must come before the sheets because cells index into them.
    WorkbookRead result;
    Budget budget{limits};
    Archive archive(bytes, budget);
    // Partly read sheets are dropped; the error is the budget's, or kTextWorkbookUnreadable when
    // nothing failed on the budget.
    auto fail = [&]() {
        result.workbook.sheets.clear();
        result.error = budget.error != 0 ? budget.error : kTextWorkbookUnreadable;
        return result;
    };
    if (!archive.Open()) return fail();

    const std::string workbookPart = XlsxWorkbookPart(archive, budget);
    if (budget.error != 0) return fail();
    std::optional<std::string> workbookXml = archive.Read(workbookPart);
    if (!workbookXml) return fail();
    pugi::xml_document workbookDocument;
    if (!ParseXml(*workbookXml, workbookDocument, budget)) return fail();

    // Relationship ids of the workbook part to the parts they name.
    const std::string folder = FolderOf(workbookPart);
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and a workbook part at the root gives
    // "_rels/workbook.xml.rels".
    const std::string relsName = (folder.empty() ? std::string() : folder + "/") + "_rels/" +
                                 workbookPart.substr(folder.empty() ? 0 : folder.size() + 1) +
                                 ".rels";
    std::map<std::string, std::string> targets;
    std::optional<std::string> relsXml = archive.Read(relsName);
    // A missing rels part is no error here, only a failed unpack is; sheets then find no target
    // below and fail there.
    if (budget.error != 0) return fail();
    pugi::xml_document relsDocument;
    if (relsXml) {
        if (!ParseXml(*relsXml, relsDocument, budget)) return fail();
        for (pugi::xml_node rel : relsDocument.document_element().children()) {
            if (!Is(rel, "Relationship")) continue;
            // A repeated Id keeps the later target.
            targets[Attribute(rel, "Id").value()] =
                ResolvePartName(folder, Attribute(rel, "Target").value());
        }
    }

    std::vector<std::string> shared;
    {
        std::string sharedName =
            (folder.empty() ? std::string() : folder + "/") + "sharedStrings.xml";
        // The map iterates ids in sorted order, so of several targets ending in
        // "sharedstrings.xml" (in any case) the one with the last id wins.
        for (const auto& [id, target] : targets)
            if (Lower(target).ends_with("sharedstrings.xml")) sharedName = target;
        std::optional<std::string> sharedXml = archive.Read(sharedName);
        if (budget.error != 0) return fail();
        if (sharedXml) {
            pugi::xml_document document;
            if (!ParseXml(*sharedXml, document, budget)) return fail();
            for (pugi::xml_node item : document.document_element().children()) {
                if (!Is(item, "si")) continue;
                shared.push_back(StringItemText(item));
                // Each string is held to the same cellBytes limit that Put applies to cells.
                if (shared.back().size() > limits.cellBytes) {
                    budget.Fail(kTextWorkbookTooLarge);
                    return fail();
                }
            }
        }
    }

    const pugi::xml_node sheetsNode = Child(workbookDocument.document_element(), "sheets");
    // Without a sheets element the workbook is unreadable.
    if (!sheetsNode) return fail();
    for (pugi::xml_node sheetNode : sheetsNode.children()) {
        if (!Is(sheetNode, "sheet")) continue;
        // The sheet limit is checked before each sheet is read.
        if (static_cast<int>(result.workbook.sheets.size()) >= limits.worksheets) {
            budget.Fail(kTextWorkbookTooLarge);
            return fail();
        }
        // "id" by local name finds the namespaced relationship id; an id without a target fails
        // the whole read.
        const auto target = targets.find(Attribute(sheetNode, "id").value());
        if (target == targets.end()) return fail();
        std::optional<std::string> sheetXml = archive.Read(target->second);
        // A chart sheet or dialog sheet has no cells: it is listed empty.
        if (budget.error != 0) return fail();
        Worksheet sheet;
        sheet.name = Attribute(sheetNode, "name").value();
        if (sheetXml) {
            pugi::xml_document document;
            if (!ParseXml(*sheetXml, document, budget)) return fail();
            if (!ReadXlsxSheet(document.document_element(), shared, sheet, budget)) return fail();
        }
        result.workbook.sheets.push_back(std::move(sheet));
    }
    // A workbook listing no sheets is unreadable.
    if (result.workbook.sheets.empty()) return fail();
    return result;
}

WorkbookRead ReadOds(std::string_view bytes, const WorkbookLimits& limits) {
    WorkbookRead result;
    Budget budget{limits};
    Archive archive(bytes, budget);
    auto fail = [&]() {
        result.workbook.sheets.clear();
        result.error = budget.error != 0 ? budget.error : kTextWorkbookUnreadable;
        return result;
    };
    if (!archive.Open()) return fail();
    // All sheets of an ods package are in content.xml; without it the read fails.
    std::optional<std::string> content = archive.Read("content.xml");
    if (!content) return fail();
    pugi::xml_document document;
    if (!ParseXml(*content, document, budget)) return fail();
    // A missing body or spreadsheet element yields pugixml's empty node, which the next check
    // refuses.
    const pugi::xml_node spreadsheet =
        Child(Child(document.document_element(), "body"), "spreadsheet");
    if (!spreadsheet) return fail();
    for (pugi::xml_node table : spreadsheet.children()) {
        if (!Is(table, "table")) continue;
        if (static_cast<int>(result.workbook.sheets.size()) >= limits.worksheets) {
            budget.Fail(kTextWorkbookTooLarge);
            return fail();
        }
        Worksheet sheet;
        sheet.name = Attribute(table, "name").value();
        // Each table numbers its rows from its own start.
        int32_t row = 0;
        if (!ReadOdsRows(table, sheet, row, budget)) return fail();
        result.workbook.sheets.push_back(std::move(sheet));
    }
    if (result.workbook.sheets.empty()) return fail();
    return result;
}

WorkbookRead ReadCsv(std::string_view bytes, std::string sheetName, const WorkbookLimits& limits) {
    WorkbookRead result;
    Budget budget{limits};
    std::string decoded;
    // With a byte order mark the rest must be valid UTF-8; there is no fallback to a code page.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
        if (!IsUtf8(bytes)) return {{}, kTextWorkbookUnreadable};
        decoded = bytes;
    } else if (IsUtf8(bytes)) {
        decoded = bytes;
    } else {
        // Without a mark and not valid UTF-8, the text is decoded from the single-byte code page
        // LooksLikeCp1250 picks.
        decoded = DecodeSingleByte(bytes, LooksLikeCp1250(bytes));
    }
    // A NUL byte does not belong in text: this is some other kind of file.
    if (decoded.find('\0') != std::string::npos) return {{}, kTextWorkbookUnreadable};
    // The separator is guessed on the decoded text.
    const char separator = DetectSeparator(decoded);
    Worksheet sheet;
    sheet.name = std::move(sheetName);
    // Rows count from 1; column counts the fields of the current record from 1.
    int32_t row = 1;
    int32_t column = 0;
    const bool ok = SplitCsv(
        decoded, separator,
        [&](const std::string& field) {
            // Too many fields or records is reported as too large, not as unreadable.
            if (++column > kMaxWorkbookColumns || row > kMaxWorkbookRows)
                return budget.Fail(kTextWorkbookTooLarge);
            // Empty fields store nothing but still take their column.
            return budget.Put(sheet, column, row, field);
        },
        [&]() {
            ++row;
            column = 0;
            return true;
        });
    // SplitCsv fails only through these callbacks, and each of them sets budget.error before
    // returning false.
    if (!ok) return {{}, budget.error};
    // A csv always gives one sheet, named after the file stem: "parts.csv" gives "parts".
    result.workbook.sheets.push_back(std::move(sheet));
    return result;
}

WorkbookFormat DetectWorkbookFormat(const fs::path& path, std::string_view bytes) {
    const std::string extension = Lower(path.extension().string());
    // Zip archives begin with a local file header signature or, when empty, with the
    // end-of-central-directory signature.
    if (bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4) ||
        bytes.substr(0, 4) == std::string_view("PK\x05\x06", 4)) {
        if (extension == ".ods" || extension == ".ots") return WorkbookFormat::Ods;
        if (extension == ".xlsx" || extension == ".xlsm" || extension == ".xltx")
            return WorkbookFormat::Xlsx;
        // An archive under another name: its content says which kind it is.
        return bytes.find("content.xml") != std::string_view::npos &&
                       bytes.find("[Content_Types].xml") == std::string_view::npos
                   ? WorkbookFormat::Ods
                   : WorkbookFormat::Xlsx;
    }
    // A file named .xlsx or .ods that is no archive maps to xlsx, so it is reported as damaged
    // instead of being read as csv; every other name reads as csv.
    if (extension == ".xlsx" || extension == ".ods") return WorkbookFormat::Xlsx;
    return WorkbookFormat::Csv;
}

WorkbookRead ReadWorkbookFile(const fs::path& path, const WorkbookLimits& limits) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    // file_size sets `error` for a missing file; a directory or other non-regular file is refused
    // too.
    if (error || !fs::is_regular_file(path, error)) return {{}, kTextWorkbookUnreadable};
    // The size is checked before anything is read.
    if (size > limits.fileBytes) return {{}, kTextWorkbookTooLarge};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {{}, kTextWorkbookUnreadable};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    // A short read, for example from a file that shrank meanwhile, is unreadable.
    if (static_cast<std::uintmax_t>(in.gcount()) != size) return {{}, kTextWorkbookUnreadable};
    const std::string extension = Lower(path.extension().string());
    switch (DetectWorkbookFormat(path, bytes)) {
        case WorkbookFormat::Xlsx:
            // A file named .xlsx or .ods that is no archive at all is damaged.
            if (bytes.substr(0, 2) != "PK") return {{}, kTextWorkbookUnreadable};
            return ReadXlsx(bytes, limits);
        case WorkbookFormat::Ods:
            return ReadOds(bytes, limits);
        case WorkbookFormat::Csv:
            return ReadCsv(bytes, path.stem().string(), limits);
    }
    // Reached only for a format value outside the three cases.
    return {{}, kTextWorkbookUnreadable};
}

// ---- addresses -------------------------------------------------------------------------

std::string ColumnName(int32_t column) {
    // Bijective base 26, with no zero digit: 1 gives "A" and 26 gives "Z". Traced for 28: (27 %
    // 26) = 1 gives 'B', column becomes 1, then 0 gives 'A', so "AB". Zero or less gives "".
    std::string name;
    while (column > 0) {
        const int32_t digit = (column - 1) % 26;
        name.insert(name.begin(), static_cast<char>('A' + digit));
        column = (column - 1) / 26;
    }
    return name;
}

std::string CellAddress(int32_t column, int32_t row) {
    // CellAddress(2, 4) gives "B4".
    return ColumnName(column) + std::to_string(row);
}

namespace {

// One corner such as "B7" or "$B$7".
std::optional<std::pair<int32_t, int32_t>> ParseCorner(std::string_view text) {
    std::size_t i = 0;
    // One optional '$' before the letters and one before the row; letters may be in either case.
    if (i < text.size() && text[i] == '$') ++i;
    int64_t column = 0;
    const std::size_t lettersStart = i;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) {
        column = column * 26 + (std::toupper(static_cast<unsigned char>(text[i])) - 'A' + 1);
        // The bound is checked after each letter, so a long run of letters stops before it could
        // overflow.
        if (column > kMaxWorkbookColumns) return std::nullopt;
        ++i;
    }
    if (i == lettersStart) return std::nullopt;
    if (i < text.size() && text[i] == '$') ++i;
    const std::optional<int64_t> row = ParseWhole(text.substr(i), 1, kMaxWorkbookRows);
    // ParseWhole would trim blanks, so blanks are refused separately: "B 7" and "B7 " fail, while
    // "$ab$7" gives column 28, row 7.
    if (!row || text.substr(i).find_first_of(" \t") != std::string_view::npos) return std::nullopt;
    return std::pair{static_cast<int32_t>(column), static_cast<int32_t>(*row)};
}

}  // namespace

std::optional<CellRange> ParseRange(std::string_view address) {
    while (!address.empty() && address.front() == ' ') address.remove_prefix(1);
    while (!address.empty() && address.back() == ' ') address.remove_suffix(1);
    const std::size_t colon = address.find(':');
    // Without a colon the whole text is the single corner, giving a one-cell range.
    const auto first = ParseCorner(address.substr(0, colon));
    if (!first) return std::nullopt;
    std::pair<int32_t, int32_t> second = *first;
    if (colon != std::string_view::npos) {
        const auto parsed = ParseCorner(address.substr(colon + 1));
        if (!parsed) return std::nullopt;
        second = *parsed;
    }
    CellRange range;
    // The corners may come in any order: "B7:A2" gives columns 1..2 and rows 2..7.
    range.column1 = std::min(first->first, second.first);
    range.column2 = std::max(first->first, second.first);
    range.row1 = std::min(first->second, second.second);
    range.row2 = std::max(first->second, second.second);
    return range;
}

std::string RangeAddress(const CellRange& range) {
    // The result always has two corners and no '$': a one-cell range gives "A1:A1".
    return CellAddress(range.column1, range.row1) + ":" + CellAddress(range.column2, range.row2);
}

}  // namespace trimora

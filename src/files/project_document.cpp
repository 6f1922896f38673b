#include "files/project_document.h"

#include "core/tables.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "core/atomic_file.h"
#include "core/code_pages.h"
#include "core/number_format.h"
#include "core/text_numbers.h"
#include "files/document_layouts.h"
#include "files/document_xml.h"
#include "files/legacy_project.h"

namespace trimora {

namespace fs = std::filesystem;
using docxml::Attribute;
using docxml::Child;
using docxml::ListContainer;
using docxml::ListItems;
using docxml::ParseInt32;
using docxml::SetAttribute;
using docxml::SetInt;
using docxml::SetText;
using docxml::Text;

namespace {

// The document keeps a part's edges as elements of their own, in edge order, each with the
// band's name, thickness and mark as attributes. The other fields of both rows are elements
// named in their field lists (SheetRowFields, PartRowFields).
constexpr const char* kEdgeNames[kEdgeCount] = {"bl1", "bl2", "bw1", "bw2"};
struct EdgeAttribute {
    const char* name;
    std::string& (*text)(EdgeBand&);
};
constexpr EdgeAttribute kEdgeAttributes[] = {
    {"val", [](EdgeBand& e) -> std::string& { return e.band; }},
    {"th", [](EdgeBand& e) -> std::string& { return e.thickness.text; }},
    {"sg", [](EdgeBand& e) -> std::string& { return e.mark; }},
};

// The fields of a row that are elements of the document, written in field order.
template <class Row>
void WriteRowElements(pugi::xml_node node, const Row& row, std::span<const RowField<Row>> fields) {
    for (const RowField<Row>& field : fields)
        if (field.element) {
            const std::string& text = field.text(const_cast<Row&>(row));
            if (!text.empty() || !OptionalElement(field.kind)) SetText(node, field.element, text);
        }
}

template <class Row>
void ReadRowElements(pugi::xml_node node, Row& row, std::span<const RowField<Row>> fields) {
    for (const RowField<Row>& field : fields)
        if (field.element) field.text(row) = Text(node, field.element);
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string LowerExtension(const fs::path& path) {
    return Lower(path.extension().string());
}

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

int32_t CellInt(const std::string& text) {
    int32_t value = 0;
    return ParseInt32(text, value) ? value : 0;
}

// ---- writing ---------------------------------------------------------------------------

// Prices are single-precision settings; the widening keeps their value exactly.
std::string FormatPrice(float price) {
    return FormatGeneral(static_cast<double>(price), 8);
}

std::string CurrentDateTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char buffer[64];
    size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(buffer, n);
}

std::string JoinAddress(const ProjectDetails& d) {
    return d.address1 + "\n" + d.address2 + "\n" + d.address3;
}

void FillDocument(pugi::xml_node root, const Project& project,
                  const ProjectDocumentSettings& settings, const ProjectTexts& texts) {
    const ProjectDetails& d = project.details;
    SetText(root, "version", kProjectDocumentVersion);
    SetText(root, "type", kProjectDocumentType);
    SetText(root, "author", d.author);
    SetText(root, "company", settings.companyName);
    SetText(root, "date_time", settings.dateTime.empty() ? CurrentDateTime() : settings.dateTime);

    pugi::xml_node job = Child(root, "job");
    SetInt(job, "measure", settings.unit);
    SetText(job, "cover_title", d.coverTitle);
    SetText(job, "client_name", d.clientName);
    SetText(job, "client_surname", d.clientSurname);
    SetText(job, "client_address", JoinAddress(d));
    SetText(job, "client_phone", d.clientPhone);
    SetText(job, "client_note", d.clientNote);
    SetText(job, "price1", FormatPrice(settings.price1));
    SetText(job, "price2", FormatPrice(settings.price2));
    SetText(job, "price3", FormatPrice(settings.price3));

    pugi::xml_node data = Child(job, "data");
    pugi::xml_node stats = Child(data, "stats");
    const StatisticsTexts& s = texts.statistics;
    SetText(stats, "parts", s.parts);
    SetText(stats, "used_parts", s.usedParts);
    SetText(stats, "used_sheets", s.usedSheets);
    SetText(stats, "part_area", s.partArea);
    SetText(stats, "average_yield", s.averageYield);
    SetText(stats, "last_sheet_yield", s.lastSheetYield);
    SetText(stats, "cut_length", s.cutLength);
    SetText(stats, "banding_length", s.bandingLength);

    const int32_t sheetRows = std::max<int32_t>(project.SheetRowCount, 0);
    pugi::xml_node sheets = ListContainer(data, "tab_sheets", "sheet", sheetRows);
    for (int32_t r = 1; r <= sheetRows; ++r) {
        pugi::xml_node sheet = sheets.append_child("sheet");
        WriteRowElements(sheet, project.sheets[r], SheetRowFields());
        // Only marked rows carry the mark, so a project without offcut rows is written as
        // before; readers that do not know it pass it by.
        if (project.sheets[r].NoTrim()) SetAttribute(sheet, "notrim", "1");
    }

    const int32_t partRows = std::max<int32_t>(project.PartRowCount, 0);
    pugi::xml_node parts = ListContainer(data, "tab_parts", "part", partRows);
    for (int32_t r = 1; r <= partRows; ++r) {
        pugi::xml_node part = parts.append_child("part");
        PartRow row = project.parts[r];
        WriteRowElements(part, row, PartRowFields());
        for (int k = 0; k < kEdgeCount; ++k) {
            pugi::xml_node edge = part.append_child(kEdgeNames[k]);
            for (const EdgeAttribute& attribute : kEdgeAttributes)
                SetAttribute(edge, attribute.name, attribute.text(row.edges[k]));
        }
    }

    WriteLayoutRecords(Child(data, "diagrams"), project.result);
    WriteResultSheets(Child(data, "diagrams"), project);
    WriteResultKerf(Child(data, "diagrams"), project);
}

// Whether the reader would take the project back: the counts it accepts and the sheet
// numbers its rebuilt sheet instances reach. The size of the file is checked once written.
bool WithinReadLimits(const Project& project, const DocumentLimits& limits) {
    if (project.SheetRowCount > limits.tableRows || project.PartRowCount > limits.tableRows)
        return false;
    const RunResult& result = project.result;
    if (result.PlacedParts.size() > static_cast<size_t>(std::max(limits.placedParts, 0)) ||
        result.Offcuts.size() > static_cast<size_t>(std::max(limits.offcuts, 0)))
        return false;
    for (const PlacedPart& e : result.PlacedParts)
        if (e.sheet > limits.sheetInstances) return false;
    for (const Offcut& o : result.Offcuts)
        if (o.sheet > limits.sheetInstances) return false;
    // The sheets and the kerf the result keeps beside it: one item per row of the run.
    if (!result.PlacedParts.empty() || !result.Offcuts.empty()) {
        if (project.input.kerf > limits.kerf) return false;
        const auto& instances = project.input.SheetInstances;
        if (instances.size() > static_cast<size_t>(std::max(limits.sheetInstances, 0)))
            return false;
        int32_t items = 0;
        for (size_t i = 0; i < instances.size(); ++i)
            if (i == 0 || instances[i].row != instances[i - 1].row ||
                instances[i].length != instances[i - 1].length ||
                instances[i].width != instances[i - 1].width)
                if (++items > limits.tableRows) return false;
    }
    return true;
}

// ---- reading ---------------------------------------------------------------------------

std::string TrimRight(std::string text) {
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
    return text;
}

void SplitAddress(const std::string& address, ProjectDetails& d) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (lines.size() < 3 && start <= address.size()) {
        size_t end = address.find('\n', start);
        if (end == std::string::npos) end = address.size();
        std::string line = address.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    lines.resize(3);
    d.address1 = TrimRight(lines[0]);
    d.address2 = TrimRight(lines[1]);
    d.address3 = lines[2];
}

// The texts of the rows before `firstNewRow` are in the current unit, those read from the
// document in its own unit.
Tenths RowLength(const LengthField& field, int32_t row, int32_t firstNewRow,
                 LengthUnit documentUnit, LengthUnit currentUnit) {
    return field.In(row < firstNewRow ? currentUnit : documentUnit);
}

void RebuildSheetInstances(Project& p, int32_t firstNewRow, LengthUnit documentUnit,
                           LengthUnit currentUnit, int32_t limit) {
    auto& instances = p.input.SheetInstances;
    instances.clear();
    p.input.SheetRows.clear();
    for (int32_t r = 1; r <= p.SheetRowCount; ++r) {
        const SheetRow& sheet = p.sheets[r];
        const int32_t quantity = CellInt(sheet.quantity.text);
        const Tenths length = RowLength(sheet.length, r, firstNewRow, documentUnit, currentUnit);
        const Tenths width = RowLength(sheet.width, r, firstNewRow, documentUnit, currentUnit);
        p.input.SheetRows.push_back(
            {length, width, quantity, sheet.description, 0, 0, false, sheet.material, sheet.price});
        for (int32_t k = 0; k < quantity; ++k) {
            // Instances are derived data; the next run rebuilds them from the table, so a
            // table asking for more than the capacity only loses the layouts on them.
            if (static_cast<int32_t>(instances.size()) >= limit) return;
            const int32_t number = static_cast<int32_t>(instances.size()) + 1;
            instances.push_back(SheetInstance{length, width, quantity, number, r});
        }
    }
}

void RebuildPartInputs(Project& p, int32_t firstNewRow, LengthUnit documentUnit,
                       LengthUnit currentUnit, int32_t kerf) {
    auto& inputs = p.input.PartInputs;
    inputs.clear();
    int64_t total = 0;
    for (int32_t r = 1; r <= p.PartRowCount; ++r) {
        // A stored project must load: sizes that do not read count as 0 here, where a run
        // refuses them.
        const LengthUnit unit = r < firstNewRow ? currentUnit : documentUnit;
        const PartRow& part = p.parts[r];
        const Tenths length = std::max<Tenths>(part.length.In(unit), 0);
        const Tenths width = std::max<Tenths>(part.width.In(unit), 0);
        const PreparedSize prepared = PreparedPartSize(part, length, width, kerf, unit);
        PartInput in;
        in.length = prepared.length;
        in.width = prepared.width;
        in.quantity = CellInt(part.quantity.text);
        in.row = r;
        in.grain = CellInt(part.grain.text);
        total += std::max(in.quantity, 0);
        inputs.push_back(in);
    }
    p.input.TotalPieces =
        static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
    // The remaining quantities are those the stored result leaves.
    p.input.PartWorks = inputs;
    for (const PlacedPart& placed : p.result.PlacedParts) {
        PartWork& work = p.input.PartWorks[placed.row - 1];
        if (work.quantity > 0) --work.quantity;
    }
}

// The read itself, on the caller's working copy. Returns the document's unit or -1.
bool ReadFileBytes(const fs::path& path, std::uintmax_t limit, std::string& bytes) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > limit) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.resize(static_cast<size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that grew since its size was taken is read no further than that size.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return !in.bad();
}

// The value of the `encoding` pseudo-attribute of an 8-bit XML declaration at the start of
// the document (after a UTF-8 byte order mark); empty when there is none.
std::string DeclaredEncoding(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    if (bytes.substr(0, 5) != "<?xml") return {};
    const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    size_t at = declaration.find("encoding");
    if (at == std::string_view::npos) return {};
    at += 8;
    auto skipBlanks = [&] {
        while (at < declaration.size() && std::isspace(static_cast<unsigned char>(declaration[at])))
            ++at;
    };
    skipBlanks();
    if (at >= declaration.size() || declaration[at] != '=') return {};
    ++at;
    skipBlanks();
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) return {};
    const char quote = declaration[at++];
    const size_t end = declaration.find(quote, at);
    if (end == std::string_view::npos) return {};
    return std::string(declaration.substr(at, end - at));
}

// Brings the document to UTF-8 before it is parsed: documents declared in one of the single
// byte code pages our users meet (files of other tools, older regional settings) are decoded,
// so their letters read right and are saved as UTF-8. Documents in UTF-16 or UTF-32 (byte
// order mark or wide "<?xml") are left to the parser. Any other declared encoding is refused
// rather than read as if it were UTF-8.
bool DecodeToUtf8(std::string& bytes, pugi::xml_encoding& encoding) {
    encoding = pugi::encoding_auto;
    const auto wide = [&](std::string_view start) {
        return bytes.compare(0, start.size(), start) == 0;
    };
    if (wide("\xFE\xFF") || wide("\xFF\xFE") || wide(std::string_view("\0<\0?", 4)) ||
        wide(std::string_view("<\0?\0", 4)) || wide(std::string_view("\0\0\xFE\xFF", 4)) ||
        wide(std::string_view("\0\0\0<", 4)))
        return true;
    encoding = pugi::encoding_utf8;
    std::string name = DeclaredEncoding(bytes);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.empty() || name == "utf-8" || name == "utf8" || name == "us-ascii" || name == "ascii")
        return true;
    const std::optional<CodePage> page = CodePageByName(name);
    if (!page) return false;
    bytes = CodePageToUtf8(bytes, *page);
    return true;
}

// Parses the document. A reference to the character U+0000 would silently end the text it
// stands in, so a document holding one is refused rather than read shortened.
bool ParseDocument(std::string& bytes, pugi::xml_document& doc) {
    pugi::xml_encoding encoding = pugi::encoding_auto;
    if (!DecodeToUtf8(bytes, encoding)) return false;
    // Whitespace-only texts are kept: a blank initials cell is a real value.
    constexpr unsigned kOptions = pugi::parse_default | pugi::parse_ws_pcdata;
    {
        pugi::xml_document unexpanded;
        if (!unexpanded.load_buffer(bytes.data(), bytes.size(), kOptions & ~pugi::parse_escapes,
                                    encoding))
            return false;
        if (docxml::HoldsNulReference(unexpanded)) return false;
    }
    return static_cast<bool>(doc.load_buffer(bytes.data(), bytes.size(), kOptions, encoding));
}

LengthUnit ReadInto(const fs::path& path, bool add, Project& p, ProjectTexts& texts,
                    const ProjectDocumentSettings& settings, bool& layoutsDropped) {
    const DocumentLimits& limits = settings.limits;
    pugi::xml_document doc;
    {
        std::string bytes;
        if (!ReadFileBytes(path, limits.bytes, bytes) || !ParseDocument(bytes, doc)) return -1;
    }
    pugi::xml_node root = doc.child("trmx_root");
    if (!root) return -1;
    pugi::xml_node job = root.child("job");
    pugi::xml_node data = job.child("data");
    pugi::xml_node stats = data.child("stats");
    pugi::xml_node diagrams = data.child("diagrams");

    // Everything is checked before anything is stored.
    int32_t unit = -1;
    if (!ParseInt32(Text(job, "measure"), unit) || unit < 0 || unit > 5) return -1;

    const int32_t firstSheet = add ? p.SheetRowCount + 1 : 1;
    const int32_t firstPart = add ? p.PartRowCount + 1 : 1;
    std::vector<pugi::xml_node> sheets, parts;
    if (!ListItems(data.child("tab_sheets"), "sheet", limits.tableRows - (firstSheet - 1), sheets))
        return -1;
    if (!ListItems(data.child("tab_parts"), "part", limits.tableRows - (firstPart - 1), parts))
        return -1;
    RunResult layouts;
    if (!ReadLayoutRecords(diagrams, limits.placedParts, limits.offcuts, layouts)) return -1;
    std::vector<RunSheetRow> resultSheets;
    if (!ReadResultSheets(diagrams, limits.tableRows, limits.sheetInstances, resultSheets))
        return -1;
    int32_t resultKerf = -1;
    if (!ReadResultKerf(diagrams, limits.kerf, resultKerf)) return -1;

    ProjectDetails& d = p.details;
    d.author = Text(root, "author");
    d.coverTitle = Text(job, "cover_title");
    d.clientName = Text(job, "client_name");
    d.clientSurname = Text(job, "client_surname");
    SplitAddress(Text(job, "client_address"), d);
    d.clientPhone = Text(job, "client_phone");
    d.clientNote = Text(job, "client_note");

    texts.report.clear();
    StatisticsTexts& s = texts.statistics;
    s.parts = Text(stats, "parts");
    s.usedParts = Text(stats, "used_parts");
    s.usedSheets = Text(stats, "used_sheets");
    s.partArea = Text(stats, "part_area");
    s.averageYield = Text(stats, "average_yield");
    s.lastSheetYield = Text(stats, "last_sheet_yield");
    s.cutLength = Text(stats, "cut_length");
    s.bandingLength = Text(stats, "banding_length");

    if (!add) {
        p.sheets.ClearBody();
        p.parts.ClearBody();
    }
    p.SheetRowCount = firstSheet - 1 + static_cast<int32_t>(sheets.size());
    for (size_t i = 0; i < sheets.size(); ++i) {
        const int32_t r = firstSheet + static_cast<int32_t>(i);
        SheetRow& sheet = p.sheets.At(r);
        ReadRowElements(sheets[i], sheet, SheetRowFields());
        sheet.noTrim = Attribute(sheets[i], "notrim") == "1" ? "1" : "";
    }
    p.PartRowCount = firstPart - 1 + static_cast<int32_t>(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        const int32_t r = firstPart + static_cast<int32_t>(i);
        PartRow& part = p.parts.At(r);
        ReadRowElements(parts[i], part, PartRowFields());
        for (int k = 0; k < kEdgeCount; ++k) {
            pugi::xml_node edge = parts[i].child(kEdgeNames[k]);
            for (const EdgeAttribute& attribute : kEdgeAttributes)
                attribute.text(part.edges[k]) = Attribute(edge, attribute.name);
        }
    }

    p.result = std::move(layouts);
    RebuildSheetInstances(p, firstSheet, unit, settings.unit, limits.sheetInstances);
    // A document that keeps the sheets of its result shows it on them, whatever the sheet
    // table holds now (the used sheets may have been subtracted before the save). Older
    // documents only have the table to go by.
    const bool ownSheets = !add && !resultSheets.empty();
    if (ownSheets) {
        p.input.SheetRows = std::move(resultSheets);
        p.input.SheetInstances = ExpandSheetRows(p.input.SheetRows);
    }
    // The stored layouts refer to the document's own rows; after rows were appended to a
    // project they no longer describe the tables, and neither does any earlier result. A
    // layout that does not lie on the sheet it is shown on (the document's own, or the one the
    // table gives) is never attached: the next save keeps that sheet beside it, and the file
    // must read back as it was loaded.
    if (add || !LayoutsLieOnSheets(p.result, p.input.SheetInstances, p.PartRowCount)) {
        layoutsDropped = add ? !p.result.PlacedParts.empty() || !p.result.Offcuts.empty() : true;
        p.result = RunResult{};
        texts.statistics = StatisticsTexts{};
        texts.report.clear();
        texts.bill.clear();
    }
    // The prepared sizes are those of the run that made the result.
    p.input.kerf = p.result.PlacedParts.empty() && p.result.Offcuts.empty() ? -1 : resultKerf;
    RebuildPartInputs(p, firstPart, unit, settings.unit, ResultKerf(p, settings.kerf));
    return unit;
}

// Re-expresses the length cells of rows firstRow..lastRow in the current unit. A cell that
// does not read in the document's own unit would be carried over as text and then read in
// the current unit, with another meaning: such a cell fails the load, and the first one is
// reported by its row in the document. Blank cells are blank in every unit.
//
// Band thicknesses come from the band table, whose unit may not be the document's: they are
// read as the numbers they are, and one that is no length at all counts as no band thickness,
// as a run takes it. They never fail the load.
// Field by field, the length fields of the rows in turn.
template <class Row>
bool ReexpressLengths(RowTable<Row>& rows, std::span<const RowField<Row>> fields, int32_t firstRow,
                      int32_t lastRow, LengthUnit from, LengthUnit to, InputTable table,
                      std::optional<RefusedCell>& bad) {
    for (const RowField<Row>& field : fields) {
        if (field.kind != FieldKind::Length && field.kind != FieldKind::Thickness) continue;
        const bool thickness = field.kind == FieldKind::Thickness;
        for (int32_t r = firstRow; r <= lastRow; ++r) {
            std::string& text = field.text(rows.At(r));
            if (IsBlank(text)) continue;
            const Tenths value = thickness ? std::max<Tenths>(ReadBandThickness(text, from), 0)
                                           : ParseLength(from, text);
            if (value < 0) {
                bad = RefusedCell{table, r - firstRow + 1, field.column};
                return false;
            }
            text = FormatLength(value, to);
        }
    }
    return true;
}

}  // namespace

// ---- public --------------------------------------------------------------------------------

std::string DocumentText(std::string_view text) {
    return docxml::XmlSafeText(text, false);
}

std::string DocumentAttributeText(std::string_view text) {
    return docxml::XmlSafeText(text, true);
}

std::string LoadFailureDetail(const LoadOutcome& outcome,
                              const std::function<std::string(int)>& languageText) {
    const std::optional<RefusedCell>& cell = outcome.refusal.cell;
    if (!cell) return {};
    std::string detail = languageText(
        cell->table == InputTable::Sheets ? kTextSheetLengthUnreadable : kTextPartLengthUnreadable);
    const std::pair<const char*, std::string> values[] = {{"%1", std::to_string(cell->row)},
                                                          {"%2", std::to_string(cell->column)}};
    for (const auto& [mark, value] : values)
        if (const size_t at = detail.find(mark); at != std::string::npos)
            detail.replace(at, 2, value);
    return detail;
}

std::string LoadMessageText(const LoadOutcome& outcome,
                            const std::function<std::string(int)>& languageText) {
    const std::string text = languageText(outcome.refusal.text);
    const std::string detail = LoadFailureDetail(outcome, languageText);
    return detail.empty() ? text : text + "\n\n" + detail;
}

ProjectDocumentSettings DocumentSettingsOf(const Settings& settings) {
    ProjectDocumentSettings s;
    s.unit = settings.JedMere;
    s.areaStyle = settings.AreaStyle;
    s.kerf = settings.Testera;
    s.companyName = settings.CompanyName;
    s.price1 = settings.CENA1;
    s.price2 = settings.CENA2;
    s.price3 = settings.CENA3;
    s.loadSema = settings.LoadSema;
    s.loadReport = settings.LoadReport;
    return s;
}

DocumentCapacity DocumentCapacityOf(const DocumentLimits& limits) {
    // The bytes `count` placed parts of one-digit values take where the writer puts them.
    const auto bytesOf = [](size_t count) {
        pugi::xml_document doc;
        RunResult result;
        result.PlacedParts.assign(count, PlacedPart{});
        pugi::xml_node data = Child(Child(doc.append_child("trmx_root"), "job"), "data");
        WriteLayoutRecords(Child(data, "diagrams"), result);
        std::ostringstream out;
        doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
        return static_cast<std::uintmax_t>(out.str().size());
    };
    const std::uintmax_t smallest = std::max<std::uintmax_t>(bytesOf(2) - bytesOf(1), 1);
    DocumentCapacity capacity;
    capacity.pieces = std::min<int64_t>(std::max(limits.placedParts, 0),
                                        static_cast<int64_t>(limits.bytes / smallest));
    capacity.tableRows = limits.tableRows;
    return capacity;
}

fs::path ProjectTemplatePath(const fs::path& programFolder) {
    return programFolder / "Config" / "template.trp";
}

fs::path ProjectDialogFolder(const Project& project, const fs::path& projectsFolder) {
    if (IsBlank(project.fileName)) return projectsFolder;
    return fs::path(project.fileName).parent_path();
}

bool SaveNeedsDialog(const Project& project, bool saveAs, bool asXml) {
    return saveAs || asXml || IsBlank(project.fileName);
}

std::string SaveTargetName(const std::string& fileName, bool asXml) {
    if (IsBlank(fileName)) return {};
    fs::path path(fileName);
    const char* wanted = asXml ? ".xml" : ".trp";
    // A name that already has the extension, in whatever letter case, is kept as given:
    // on a file system that tells the cases apart it names another file otherwise.
    if (LowerExtension(path) == wanted) return fileName;
    path.replace_extension(wanted);
    return path.string();
}

ProjectOutputName ClassifyProjectOutputName(const std::string& name) {
    if (IsBlank(name) || name.back() == '/') return ProjectOutputName::NotAFile;
    const fs::path path(name);
    const std::string file = path.filename().string();
    std::error_code ec;
    if (file == "." || file == ".." || fs::is_directory(path, ec))
        return ProjectOutputName::NotAFile;
    const std::string ext = LowerExtension(path);
    if (ext == ".trp") return ProjectOutputName::Project;
    if (ext == ".xml") return ProjectOutputName::Xml;
    return ProjectOutputName::WrongExtension;
}

int WriteProjectDocument(const fs::path& target, const fs::path& templ, const Project& project,
                         const ProjectDocumentSettings& settings, const ProjectTexts& texts) {
    if (IsBlank(target.string())) return kTextProjectNotSaved;

    pugi::xml_document doc;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(templ, ec);
    if (ec || size > kMaxProjectDocumentBytes) return kTextProjectNotSaved;
    if (!doc.load_file(templ.c_str(), pugi::parse_default | pugi::parse_declaration))
        return kTextProjectNotSaved;
    pugi::xml_node root = doc.child("trmx_root");
    if (!root) return kTextProjectNotSaved;
    // The document is always written as UTF-8, so its declaration must say so.
    if (pugi::xml_node decl = doc.first_child(); decl.type() == pugi::node_declaration) {
        if (pugi::xml_attribute enc = decl.attribute("encoding")) enc.set_value("UTF-8");
    }

    if (!WithinReadLimits(project, settings.limits)) return kTextDocumentTooLarge;
    FillDocument(root, project, settings, texts);

    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    const std::string bytes = std::move(out).str();
    if (bytes.size() > settings.limits.bytes) return kTextDocumentTooLarge;
    FileWriteProblem problem = FileWriteProblem::None;
    switch (WriteFileAtomically(target, bytes, problem)) {
        case FileWriteStatus::Written:
            return 0;
        case FileWriteStatus::ReadOnly:
            return kTextFileReadOnly;
        case FileWriteStatus::Failed:
            break;
    }
    switch (problem) {
        case FileWriteProblem::DiskFull:
            return kTextSaveDiskFull;
        case FileWriteProblem::NoFolder:
            return kTextSaveNoFolder;
        case FileWriteProblem::NoPermission:
            return kTextSaveNoPermission;
        case FileWriteProblem::None:
        case FileWriteProblem::Other:
            break;
    }
    return kTextSaveNotWritten;
}

SaveOutcome SaveProject(Project& project, const ProjectDocumentSettings& settings,
                        const ProjectTexts& texts, const SaveOptions& options) {
    SaveOutcome outcome;
    if (project.SheetRowCount <= 0 && project.PartRowCount <= 0) {
        outcome.refusal.text = kTextProjectNotSaved;
        return outcome;
    }
    const bool dialog = SaveNeedsDialog(project, options.saveAs, options.asXml);
    if (dialog && IsBlank(options.chosenPath)) {
        outcome.cancelled = true;
        return outcome;
    }
    const std::string& name = dialog ? options.chosenPath : project.fileName;
    const std::string target = SaveTargetName(name, options.asXml);
    if (IsBlank(target)) {
        outcome.refusal.text = kTextProjectNotSaved;
        return outcome;
    }
    const int written =
        WriteProjectDocument(target, options.templatePath, project, settings, texts);
    outcome.refusal.text = written;
    if (written != 0) {
        if (written != kTextProjectNotSaved && written != kTextDocumentTooLarge)
            outcome.failedPath = target;
        return outcome;
    }
    outcome.writtenPath = target;
    // An export never renames the project; a save names it after the file written.
    if (!options.asXml) {
        outcome.fileNameChanged = project.fileName != target;
        project.fileName = target;
        outcome.addToRecent = true;
    }
    return outcome;
}

DocumentReadResult ReadProjectDocument(const fs::path& path, bool add, Project& project,
                                       ProjectTexts& texts,
                                       const ProjectDocumentSettings& settings) {
    Project work = project;
    ProjectTexts workTexts = texts;
    DocumentReadResult result;
    result.unit = ReadInto(path, add, work, workTexts, settings, result.layoutsDropped);
    if (result.unit < 0) return DocumentReadResult{};
    project = std::move(work);
    texts = std::move(workTexts);
    return result;
}

ProjectFileFormat DetectProjectFileFormat(const fs::path& path) {
    const std::string ext = LowerExtension(path);
    if (ext == ".bdx") return ProjectFileFormat::Bodrix;
    if (ext == ".xml") return ProjectFileFormat::ProjectDocument;
    if (ext != ".trp") return ProjectFileFormat::Unknown;
    // The older line-based project files start with their header word "TRIMORA 1.5".
    std::ifstream in(path, std::ios::binary);
    char first = 0;
    if (in.get(first) && first == 'T') return ProjectFileFormat::TextProject;
    return ProjectFileFormat::ProjectDocument;
}

LoadOutcome LoadProject(Project& project, ProjectTexts& texts,
                        const ProjectDocumentSettings& settings, const LoadOptions& options) {
    LoadOutcome outcome;
    if (IsBlank(options.path)) return outcome;
    const fs::path path(options.path);

    // Opening a pipe would wait for a writer forever: only a file is opened at all.
    std::error_code ec;
    if (fs::exists(path, ec) && !IsRegularFileOrLinkToOne(path)) {
        outcome.status = LoadStatus::OpenFailed;
        outcome.refusal.text = kTextNotAFile;
        return outcome;
    }
    std::ifstream probe(path, std::ios::binary);
    if (!probe || !IsRegularFileOrLinkToOne(path)) {
        outcome.status = LoadStatus::OpenFailed;
        outcome.refusal.text = kTextCannotOpenProject;
        return outcome;
    }
    probe.close();

    const ProjectFileFormat format = DetectProjectFileFormat(path);
    switch (format) {
        case ProjectFileFormat::ProjectDocument:
        case ProjectFileFormat::TextProject:
        case ProjectFileFormat::Bodrix:
            break;
        case ProjectFileFormat::Unknown:
            outcome.status = LoadStatus::UnknownType;
            outcome.refusal.text = kTextProjectUnreadable;
            return outcome;
    }

    const bool isXml = LowerExtension(path) == ".xml";
    // An XML file always replaces the project.
    const bool add = options.add && !isXml;

    Project work = project;
    ProjectTexts workTexts = texts;
    if (!add) {
        work.sheets.ClearBody();
        work.parts.ClearBody();
        work.SheetRowCount = work.PartRowCount = 0;
        work.SheetQuantityTotal = work.PartQuantityTotal = 0;
        workTexts.report.clear();
        workTexts.bill.clear();
    }
    const int32_t sheetsBefore = work.SheetRowCount;
    const int32_t partsBefore = work.PartRowCount;

    bool dropped = false;
    LengthUnit unit = -1;
    if (format == ProjectFileFormat::TextProject)
        unit = ReadTextProject(path, add, work, workTexts, settings, dropped);
    else if (format == ProjectFileFormat::Bodrix)
        unit = ReadBodrixFile(path, work, workTexts, dropped);
    else
        unit = ReadInto(path, add, work, workTexts, settings, dropped);
    if (unit < 0) {
        outcome.status = LoadStatus::ReadFailed;
        outcome.refusal.text = kTextProjectUnreadable;
        return outcome;
    }

    if (unit != settings.unit) {
        std::optional<RefusedCell> bad;
        const bool readable =
            ReexpressLengths(work.sheets, SheetRowFields(), sheetsBefore + 1, work.SheetRowCount,
                             unit, settings.unit, InputTable::Sheets, bad) &&
            ReexpressLengths(work.parts, PartRowFields(), partsBefore + 1, work.PartRowCount, unit,
                             settings.unit, InputTable::Parts, bad);
        if (!readable) {
            outcome.status = LoadStatus::ReadFailed;
            outcome.refusal = Refusal{kTextProjectUnreadable, bad, {}};
            return outcome;
        }
    }
    work.SheetQuantityTotal = QuantityTotal(work.sheets, work.SheetRowCount);
    work.PartQuantityTotal = QuantityTotal(work.parts, work.PartRowCount);

    // Appending rows keeps the project's own name: a later save must not overwrite the
    // file the rows came from.
    if (!add) {
        outcome.fileNameChanged = work.fileName != options.path;
        work.fileName = options.path;
    }

    outcome.status = LoadStatus::Loaded;
    outcome.fileUnit = unit;
    outcome.layoutsDropped = dropped;
    if (dropped && !add) outcome.noticeText = kTextLayoutsNotRestored;
    // A project comes back as it was cut: whatever holds layouts once read (a project
    // document of either extension; an older project only when LoadSema let its layouts
    // be read) reopens them. The sheets of a stored result are its own: an empty sheet
    // table (every sheet used and subtracted) does not hide it.
    const bool sheets = work.SheetRowCount > 0 || !work.input.SheetRows.empty();
    outcome.showResults =
        !add && sheets && work.PartRowCount > 0 && !work.result.PlacedParts.empty();
    outcome.addToRecent = options.source == LoadSource::OpenDialog && !options.add;

    project = std::move(work);
    texts = std::move(workTexts);
    return outcome;
}

}  // namespace trimora

/*
 * Stores the run result in a document's diagrams node and reads it back: the sheet instances
 * folded into rows, the kerf, and the placed-part and offcut records. Field tables pair each child
 * element name with a member pointer, so a writer and its reader walk the same fields in the same
 * order. On reading, ReadResultSheets checks the rows, ExpandSheetRows numbers them out into
 * instances again, and LayoutsLieOnSheets checks the read records against those instances. Readers
 * refuse the whole list on any unreadable value or a count above the limit.
 */
#include "files/document_layouts.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "files/document_xml.h"

namespace trimora {

namespace {

// One table of these drives both SetInt on writing and IntChild on reading, so both use the same
// element names for the same members.
template <class Record>
struct IntField {
    const char* element;
    int32_t Record::*member;
};

// The children of `e`, in document order: the record's first corner is `x`, `y`, its
// opposite corner `x1`, `y1`.
constexpr IntField<PlacedPart> kElementFields[] = {
    {"tnb", &PlacedPart::sheet}, {"x", &PlacedPart::x1},  {"y", &PlacedPart::y1},
    {"x1", &PlacedPart::x2},     {"y1", &PlacedPart::y2}, {"rot", &PlacedPart::rotated},
    {"enb", &PlacedPart::row},
};

// The children of `o`, in document order.
constexpr IntField<Offcut> kOffcutFields[] = {
    {"tnb", &Offcut::sheet}, {"x", &Offcut::x1},  {"y", &Offcut::y1},
    {"x1", &Offcut::x2},     {"y1", &Offcut::y2},
};

// The container is sized by records.size(); each record becomes one item child, with its fields in
// table order.
template <class Record, size_t N>
void WriteList(pugi::xml_node diagrams, const char* list, const char* item,
               const IntField<Record> (&fields)[N], const std::vector<Record>& records) {
    pugi::xml_node container = docxml::ListContainer(diagrams, list, item, records.size());
    for (const Record& record : records) {
        pugi::xml_node node = container.append_child(item);
        for (const IntField<Record>& field : fields)
            docxml::SetInt(node, field.element, record.*field.member);
    }
}

// The list is refused if it has more items than the limit, or if any item lacks a field or holds a
// non-integer; records may then be partly filled.
template <class Record, size_t N>
bool ReadList(pugi::xml_node diagrams, const char* list, const char* item, int32_t limit,
              const IntField<Record> (&fields)[N], std::vector<Record>& records) {
    std::vector<pugi::xml_node> items;
    if (!docxml::ListItems(diagrams.child(list), item, limit, items)) return false;
    records.assign(items.size(), Record{});
    for (size_t i = 0; i < items.size(); ++i)
        for (const IntField<Record>& field : fields)
            if (!docxml::IntChild(items[i], field.element, records[i].*field.member)) return false;
    return true;
}

constexpr IntField<RunSheetRow> kSheetFields[] = {
    {"len", &RunSheetRow::length},
    {"wid", &RunSheetRow::width},
    {"qty", &RunSheetRow::quantity},
};

// The board price of a result's sheet row, found as its material is.
const std::string& RunSheetPrice(const Project& project, int32_t row) {
    // With no SheetRows, the row number indexes project.sheets directly. Otherwise it is 1-based
    // into SheetRows, and a row outside 1..size gives an empty price: for example, row 0 gets
    // kNone.
    const auto& rows = project.input.SheetRows;
    if (rows.empty()) return project.sheets[row].price;
    // Static, so the reference that is returned stays valid after the call.
    static const std::string kNone;
    return row >= 1 && row <= static_cast<int32_t>(rows.size()) ? rows[row - 1].price : kNone;
}

// The texts of a sheet item that only a project with materials has: written only when set,
// like the trim below, so that the sheets of a project without materials are stored as before.
struct TextField {
    const char* element;
    std::string RunSheetRow::*member;
};
constexpr TextField kSheetMaterialFields[] = {
    {"mat", &RunSheetRow::material},
    {"price", &RunSheetRow::price},
};

}  // namespace

void WriteResultSheets(pugi::xml_node diagrams, const Project& project) {
    // Consecutive instances of one table row make one item; rows without a sheet in the run
    // are left out, which renumbers the rows but keeps every instance's number and size.
    std::vector<RunSheetRow> rows;
    // Without placed parts or offcuts the loop stops at once, so an empty sheet list is written.
    const bool result = !project.result.PlacedParts.empty() || !project.result.Offcuts.empty();
    int32_t lastRow = 0;
    for (const SheetInstance& sheet : project.input.SheetInstances) {
        if (!result) break;
        // Only back-to-back instances of the same row with equal size, trims and offcut mark
        // merge. Example: three such instances of row 2 give one item with quantity 3, while a
        // row-2 instance after a row-3 one starts a new item.
        if (!rows.empty() && sheet.row == lastRow && rows.back().length == sheet.length &&
            rows.back().width == sheet.width && rows.back().trimX == sheet.trimX &&
            rows.back().trimY == sheet.trimY && rows.back().offcut == sheet.offcut) {
            ++rows.back().quantity;
            continue;
        }
        rows.push_back({sheet.length, sheet.width, 1, RunSheetDescription(project, sheet.row),
                        sheet.trimX, sheet.trimY, sheet.offcut,
                        RunSheetMaterial(project, sheet.row), RunSheetPrice(project, sheet.row)});
        lastRow = sheet.row;
    }
    pugi::xml_node container = docxml::ListContainer(diagrams, "sheets", "s", rows.size());
    for (const RunSheetRow& row : rows) {
        pugi::xml_node node = container.append_child("s");
        for (const IntField<RunSheetRow>& field : kSheetFields)
            docxml::SetInt(node, field.element, row.*field.member);
        docxml::SetText(node, "descr", row.description);
        for (const TextField& field : kSheetMaterialFields)
            if (!(row.*field.member).empty())
                docxml::SetText(node, field.element, row.*field.member);
        // The trim the run laid out inside, and the offcut mark: written only when set, so
        // that older readers, which skip them, see the same sheets as before.
        if (row.trimX != 0) docxml::SetInt(node, "trim_x", row.trimX);
        if (row.trimY != 0) docxml::SetInt(node, "trim_y", row.trimY);
        if (row.offcut) docxml::SetInt(node, "offcut", 1);
    }
}

bool ReadResultSheets(pugi::xml_node diagrams, int32_t maxRows, int32_t maxInstances,
                      std::vector<RunSheetRow>& rows) {
    rows.clear();
    pugi::xml_node list = diagrams.child("sheets");
    // A document without a sheets list reads as no rows, not as an error.
    if (!list) return true;
    std::vector<pugi::xml_node> items;
    if (!docxml::ListItems(list, "s", maxRows, items)) return false;
    rows.assign(items.size(), RunSheetRow{});
    int64_t instances = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        for (const IntField<RunSheetRow>& field : kSheetFields)
            if (!docxml::IntChild(items[i], field.element, rows[i].*field.member)) return false;
        if (rows[i].length < 0 || rows[i].width < 0 || rows[i].quantity < 0) return false;
        // The running sum is 64-bit, so adding quantities cannot overflow before the cap check.
        // Example: with a cap of 100, quantities 60 and 50 reach 110 and are refused.
        instances += rows[i].quantity;
        if (instances > maxInstances) return false;
        rows[i].description = docxml::Text(items[i], "descr");
        for (const TextField& field : kSheetMaterialFields)
            rows[i].*field.member = docxml::Text(items[i], field.element);
        // Optional: a trim that does not read, or leaves no board, is refused like a bad size.
        for (auto [element, member] :
             {std::pair{"trim_x", &RunSheetRow::trimX}, std::pair{"trim_y", &RunSheetRow::trimY}}) {
            if (!items[i].child(element)) continue;
            if (!docxml::IntChild(items[i], element, rows[i].*member) || rows[i].*member < 0)
                return false;
        }
        // Each trim is doubled in 64 bits and must stay below the size. Example: length 1000
        // refuses trimX 500 (1000 ≥ 1000) and accepts 499 (998).
        if ((rows[i].trimX != 0 || rows[i].trimY != 0) &&
            (2 * static_cast<int64_t>(rows[i].trimX) >= rows[i].length ||
             2 * static_cast<int64_t>(rows[i].trimY) >= rows[i].width))
            return false;
        // Only the value 1 sets the mark; an offcut element that does not read is ignored rather
        // than refused.
        int32_t offcut = 0;
        if (items[i].child("offcut") && docxml::IntChild(items[i], "offcut", offcut))
            rows[i].offcut = offcut == 1;
    }
    return true;
}

void WriteResultKerf(pugi::xml_node diagrams, const Project& project) {
    const bool result = !project.result.PlacedParts.empty() || !project.result.Offcuts.empty();
    // A template's element must not pass for the kerf of a result that has none.
    diagrams.remove_child("kerf");
    // The kerf is written only when there is a result and the kerf is not negative.
    if (result && project.input.kerf >= 0) docxml::SetInt(diagrams, "kerf", project.input.kerf);
}

bool ReadResultKerf(pugi::xml_node diagrams, int32_t maxKerf, int32_t& kerf) {
    // -1 stands for no kerf; a value outside 0..maxKerf refuses the document.
    kerf = -1;
    if (!diagrams.child("kerf")) return true;
    int32_t value = 0;
    if (!docxml::IntChild(diagrams, "kerf", value) || value < 0 || value > maxKerf) return false;
    kerf = value;
    return true;
}

bool LayoutsLieOnSheets(const RunResult& result, const std::vector<SheetInstance>& sheets,
                        int32_t partRows) {
    const auto count = static_cast<int64_t>(sheets.size());
    for (const PlacedPart& e : result.PlacedParts) {
        // Sheet numbers are 1-based into sheets, and part row numbers are 1-based up to partRows.
        if (e.sheet < 1 || e.sheet > count || e.row < 1 || e.row > partRows) return false;
        const SheetInstance& s = sheets[static_cast<size_t>(e.sheet) - 1];
        // A part needs its first corner inside the sheet and a far corner not before it; the far
        // corner is not compared with the sheet size.
        if (e.x1 < 0 || e.y1 < 0 || e.x1 >= s.length || e.y1 >= s.width || e.x2 < e.x1 ||
            e.y2 < e.y1)
            return false;
    }
    for (const Offcut& o : result.Offcuts) {
        if (o.sheet < 1 || o.sheet > count) return false;
        const SheetInstance& s = sheets[static_cast<size_t>(o.sheet) - 1];
        // An offcut needs a non-negative first corner and a far corner that reaches at most the
        // sheet's length and width.
        if (o.x1 < 0 || o.y1 < 0 || o.x2 > s.length || o.y2 > s.width) return false;
    }
    return true;
}

// Instances are numbered from 1 across all rows and carry their 1-based row number. Example:
// quantities 2 and 1 give instances 1 and 2 of row 1, then instance 3 of row 2; a quantity of 0
// adds none.
std::vector<SheetInstance> ExpandSheetRows(const std::vector<RunSheetRow>& rows) {
    std::vector<SheetInstance> instances;
    for (size_t i = 0; i < rows.size(); ++i)
        for (int32_t k = 0; k < rows[i].quantity; ++k)
            instances.push_back({rows[i].length, rows[i].width, rows[i].quantity,
                                 static_cast<int32_t>(instances.size()) + 1,
                                 static_cast<int32_t>(i) + 1, rows[i].trimX, rows[i].trimY,
                                 rows[i].offcut});
    return instances;
}

void WriteLayoutRecords(pugi::xml_node diagrams, const RunResult& result) {
    WriteList(diagrams, "elements", "e", kElementFields, result.PlacedParts);
    WriteList(diagrams, "offcuts", "o", kOffcutFields, result.Offcuts);
}

bool ReadLayoutRecords(pugi::xml_node diagrams, int32_t maxPlacedParts, int32_t maxOffcuts,
                       RunResult& result) {
    // Because of &&, offcuts are not read once the placed parts fail.
    return ReadList(diagrams, "elements", "e", maxPlacedParts, kElementFields,
                    result.PlacedParts) &&
           ReadList(diagrams, "offcuts", "o", maxOffcuts, kOffcutFields, result.Offcuts);
}

}  // namespace trimora

#include "files/document_layouts.h"

#include <vector>

#include "files/document_xml.h"

namespace trimora {

namespace {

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

}  // namespace

void WriteLayoutRecords(pugi::xml_node diagrams, const RunResult& result) {
    WriteList(diagrams, "elements", "e", kElementFields, result.PlacedParts);
    WriteList(diagrams, "offcuts", "o", kOffcutFields, result.Offcuts);
}

bool ReadLayoutRecords(pugi::xml_node diagrams, int32_t maxPlacedParts, int32_t maxOffcuts,
                       RunResult& result) {
    return ReadList(diagrams, "elements", "e", maxPlacedParts, kElementFields,
                    result.PlacedParts) &&
           ReadList(diagrams, "offcuts", "o", maxOffcuts, kOffcutFields, result.Offcuts);
}

}  // namespace trimora

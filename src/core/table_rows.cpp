/*
 * Builds the constant field lists that tie each grid column of the sheet and part tables to a
 * field of SheetRow or PartRow, and answers lookups over them. Each entry pairs a column, a
 * FieldKind, a document element name and an edge with a captureless lambda that returns a
 * reference to the row's text. RowTable cells, cell checks and unit conversion all read and write
 * through these lists.
 */
#include "core/table_rows.h"

#include <iterator>
#include <limits>

namespace trimora {

namespace {

// Sheet columns 1 to 7 in order. An edge of -1 marks a field of no edge.
constexpr RowField<SheetRow> kSheetFields[] = {
    {kLengthColumn, FieldKind::Length, "len", -1,
     [](SheetRow& r) -> std::string& { return r.length.text; }},
    {kWidthColumn, FieldKind::Length, "wid", -1,
     [](SheetRow& r) -> std::string& { return r.width.text; }},
    {kQuantityColumn, FieldKind::Quantity, "qty", -1,
     [](SheetRow& r) -> std::string& { return r.quantity.text; }},
    {kDescriptionColumn, FieldKind::Text, "descr", -1,
     [](SheetRow& r) -> std::string& { return r.description; }},
    {kSheetNoTrimColumn, FieldKind::NoTrim, nullptr, -1,
     [](SheetRow& r) -> std::string& { return r.noTrim; }},
    {kSheetMaterialColumn, FieldKind::Material, "mat", -1,
     [](SheetRow& r) -> std::string& { return r.material; }},
    {kSheetPriceColumn, FieldKind::Price, "price", -1,
     [](SheetRow& r) -> std::string& { return r.price; }},
};

// Edge is a template parameter so the lambda can name edges[Edge] without a capture, which it
// needs in order to convert to the plain function pointer RowField holds; Band<2>() shows column
// 8.
template <int Edge>
constexpr RowField<PartRow> Band() {
    return {kFirstBandColumn + Edge, FieldKind::Band, nullptr, Edge,
            [](PartRow& r) -> std::string& { return r.edges[Edge].band; }};
}
template <int Edge>
constexpr RowField<PartRow> Thickness() {
    return {kFirstBandThicknessColumn + Edge, FieldKind::Thickness, nullptr, Edge,
            [](PartRow& r) -> std::string& { return r.edges[Edge].thickness.text; }};
}
template <int Edge>
constexpr RowField<PartRow> Mark() {
    return {kFirstBandMarkColumn + Edge, FieldKind::Mark, nullptr, Edge,
            [](PartRow& r) -> std::string& { return r.edges[Edge].mark; }};
}

// Part columns 1 to 18: sizes, quantity, initials and grain, then band names in 6 to 9,
// thicknesses in 10 to 13, marks in 14 to 17, and the material last.
constexpr RowField<PartRow> kPartFields[] = {
    {kLengthColumn, FieldKind::Length, "len", -1,
     [](PartRow& r) -> std::string& { return r.length.text; }},
    {kWidthColumn, FieldKind::Length, "wid", -1,
     [](PartRow& r) -> std::string& { return r.width.text; }},
    {kQuantityColumn, FieldKind::Quantity, "qty", -1,
     [](PartRow& r) -> std::string& { return r.quantity.text; }},
    {kInitialsColumn, FieldKind::Text, "ini", -1,
     [](PartRow& r) -> std::string& { return r.initials; }},
    {kGrainColumn, FieldKind::Grain, "rot", -1,
     [](PartRow& r) -> std::string& { return r.grain.text; }},
    Band<0>(),
    Band<1>(),
    Band<2>(),
    Band<3>(),
    Thickness<0>(),
    Thickness<1>(),
    Thickness<2>(),
    Thickness<3>(),
    Mark<0>(),
    Mark<1>(),
    Mark<2>(),
    Mark<3>(),
    {kPartMaterialColumn, FieldKind::Material, "mat", -1,
     [](PartRow& r) -> std::string& { return r.material; }},
};

}  // namespace

// The field lists must cover every grid column the grid model names.
static_assert(std::size(kSheetFields) == kSheetColumns - 1);
// Column 0 holds no data, so there are 7 sheet entries for 8 columns and 18 part entries for 19.
static_assert(std::size(kPartFields) == kPartColumns - 1);

namespace {

template <class Row, size_t N>
const RowField<Row>* FieldAt(const RowField<Row> (&fields)[N], int column) {
    for (const RowField<Row>& field : fields)
        if (field.column == column) return &field;
    return nullptr;
}

template <class Row, size_t N>
int ColumnOfText(const RowField<Row> (&fields)[N], const Row& row, const std::string& text) {
    for (const RowField<Row>& field : fields)
        if (&field.text(const_cast<Row&>(row)) == &text) return field.column;
    return 0;
}

}  // namespace

// A plus sign, blanks, a decimal point, a lone minus or an empty text all give nullopt.
std::optional<int32_t> ParseQuantity(std::string_view text) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // The magnitude may reach one past the 32-bit maximum so "-2147483648" still parses;
        // "2147483648" passes here but fails the range check below. Stopping early also keeps long
        // digit strings from overflowing the 64-bit sum.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

// The arrays have static storage, so the spans stay valid for the whole program.
std::span<const RowField<SheetRow>> SheetRowFields() {
    return kSheetFields;
}
std::span<const RowField<PartRow>> PartRowFields() {
    return kPartFields;
}

const RowField<SheetRow>* SheetFieldAt(int column) {
    return FieldAt(kSheetFields, column);
}
const RowField<PartRow>* PartFieldAt(int column) {
    return FieldAt(kPartFields, column);
}

int ColumnOf(const SheetRow& row, const std::string& text) {
    return ColumnOfText(kSheetFields, row, text);
}
int ColumnOf(const PartRow& row, const std::string& text) {
    return ColumnOfText(kPartFields, row, text);
}

int SheetColumnCount() {
    return kSheetColumns;
}
int PartColumnCount() {
    return kPartColumns;
}

// The local static gives Cell a lasting empty string to return by reference for cells with no
// storage or no field.
const std::string& TableGrid::EmptyText() {
    static const std::string kEmpty;
    return kEmpty;
}

}  // namespace trimora

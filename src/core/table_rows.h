// The rows of the sheet table and of the part table as typed records, and the one list of
// their fields that says which grid column shows a field and which project document element
// stores it. Every other reader and writer goes by field name, never by column.
//
// A field keeps its text exactly as typed, so files and grids show what the user wrote. What
// the text stands for is read from it by the field itself: lengths in the unit asked for (the
// project's unit; a unit change rewrites the texts, so a value can never be stale), whole
// numbers as they are.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/length_units.h"

namespace trimora {

// Whole-number text of a quantity: an optional minus sign and digits, within 32 bits.
std::optional<int32_t> ParseQuantity(std::string_view text);

// A length typed in the project's unit.
struct LengthField {
    std::string text;
    // The length in `unit` (ParseLength): -1 when the text is no length.
    Tenths In(LengthUnit unit) const { return ParseLength(unit, text); }
    bool operator==(const LengthField&) const = default;
};

// A whole number: a quantity or the grain flag.
struct WholeField {
    std::string text;
    std::optional<int32_t> Value() const { return ParseQuantity(text); }
    bool operator==(const WholeField&) const = default;
};

// The band of one edge of a part, copied from a band type when chosen.
struct EdgeBand {
    std::string band;       // name of the band type (band entry 0's for an edge without band)
    LengthField thickness;  // taken off the part's size; see BandThickness
    std::string mark;       // diagram mark written after the size the edge runs along
    bool operator==(const EdgeBand&) const = default;
};

inline constexpr int kEdgeCount = 4;
// Edges 0 and 1 run along the part's length, 2 and 3 along its width.
inline constexpr std::array<int, 2> kLengthEdges = {0, 1};
inline constexpr std::array<int, 2> kWidthEdges = {2, 3};

struct SheetRow {
    LengthField length;
    LengthField width;
    WholeField quantity;
    std::string description;
    // "1" marks a row of stock offcuts, which the board trim does not apply to.
    std::string noTrim;
    // The board's material ("Melamine white 18"); empty: the board of a project without
    // materials. Parts go only on boards of their own material.
    std::string material;
    // The price of one board of this row as typed; empty: the sheet price setting.
    std::string price;

    bool NoTrim() const { return noTrim == "1"; }
    bool operator==(const SheetRow&) const = default;
};

struct PartRow {
    LengthField length;
    LengthField width;
    WholeField quantity;
    std::string initials;  // the part's short name
    // "1": the part keeps its orientation; "0": it may be turned.
    WholeField grain;
    std::array<EdgeBand, kEdgeCount> edges;
    // The material the part is cut from: it goes only on sheets of the same material (an
    // empty material only on sheets without one).
    std::string material;

    bool operator==(const PartRow&) const = default;
};

// The grid columns: the grid model (the field lists below and the grids that show them) is
// the only user. Column 0 of both grids is a narrow header column without data; both tables
// begin with length, width, quantity and a name.
inline constexpr int kLengthColumn = 1;
inline constexpr int kWidthColumn = 2;
inline constexpr int kQuantityColumn = 3;
inline constexpr int kDescriptionColumn = 4;  // sheet table
inline constexpr int kSheetNoTrimColumn = 5;  // sheet table
inline constexpr int kSheetMaterialColumn = 6;
inline constexpr int kSheetPriceColumn = 7;
inline constexpr int kSheetColumns = 8;
inline constexpr int kInitialsColumn = 4;  // part table
inline constexpr int kGrainColumn = 5;
// The band names of edges 0..3, then their thicknesses, then their marks; the columns right
// of the band names are never shown.
inline constexpr int kFirstBandColumn = 6;
inline constexpr int kLastBandColumn = kFirstBandColumn + kEdgeCount - 1;
inline constexpr int kFirstBandThicknessColumn = kFirstBandColumn + kEdgeCount;
inline constexpr int kFirstBandMarkColumn = kFirstBandThicknessColumn + kEdgeCount;
// The part's material comes last, so that the older columns keep their numbers.
inline constexpr int kPartMaterialColumn = kFirstBandMarkColumn + kEdgeCount;
inline constexpr int kPartColumns = kPartMaterialColumn + 1;

// What a field holds, for the cell editing, the unit change and the document.
enum class FieldKind {
    Text,       // free text
    Length,     // a length in the project's unit
    Quantity,   // a whole number, summed into the table's total
    Grain,      // the grain flag, toggled by a click
    NoTrim,     // the sheet row's offcut switch
    Band,       // an edge's band name: the band picker edits the three edge fields at once
    Thickness,  // an edge's band thickness, a length read as the number it is
    Mark,       // an edge's diagram mark
    Material,   // the material a board is or a part is cut from
    Price,      // a sheet row's board price, a number in the bill's currency
};

// Fields the document writes only when they hold something, so that a project that does not
// use them is stored exactly as before and older readers meet nothing new.
inline bool OptionalElement(FieldKind kind) {
    return kind == FieldKind::Material || kind == FieldKind::Price;
}

// One field of a row: the grid column that shows it, the document element that stores it
// (none for the edges and the offcut switch, which the document keeps its own way), the edge
// it belongs to, and its text.
template <class Row>
struct RowField {
    int column;
    FieldKind kind;
    const char* element;
    int edge;
    std::string& (*text)(Row&);
};

// The fields in grid order. A new field is a member of the row and one line here.
std::span<const RowField<SheetRow>> SheetRowFields();
std::span<const RowField<PartRow>> PartRowFields();

// The field shown in a grid column, or null (column 0 and beyond the last).
const RowField<SheetRow>* SheetFieldAt(int column);
const RowField<PartRow>* PartFieldAt(int column);
// The grid column that shows `text`, a field of `row`: for a message naming the cell.
int ColumnOf(const SheetRow& row, const std::string& text);
int ColumnOf(const PartRow& row, const std::string& text);

int SheetColumnCount();
int PartColumnCount();

// The texts of a table by (column, row) for the grids and the cell editing; rows are 1-based,
// row 0 is the header and holds nothing. Column 0 is the grid's row header: it holds no field
// of the row, only a text of the grid's own that stays in place when rows move. Both tables
// offer it.
class TableGrid {
public:
    virtual ~TableGrid() = default;
    virtual int ColumnCount() const = 0;
    // Rows that hold storage (header included); cells beyond read as empty.
    virtual int RowCount() const = 0;
    virtual const std::string& Cell(int column, int row) const = 0;
    virtual void SetCell(int column, int row, std::string text) = 0;
    virtual void SwapRows(int a, int b) = 0;
    // Empties every field of the row.
    virtual void ClearRow(int row) = 0;
    // Moves rows row+1.. up by one and empties the last stored row.
    virtual void RemoveRow(int row) = 0;
    // Drops every row.
    virtual void ClearBody() = 0;

protected:
    static const std::string& EmptyText();
};

// One table: its rows as records, 1-based. Rows grow on demand.
template <class Row>
class RowTable final : public TableGrid {
public:
    // Row `row`, or an empty row beyond the stored ones.
    const Row& operator[](int32_t row) const {
        static const Row kEmptyRow{};
        return row >= 1 && row <= Stored() ? rows_[Index(row)] : kEmptyRow;
    }
    // Row `row`, stored on demand.
    Row& At(int32_t row) {
        if (row > Stored()) {
            rows_.resize(static_cast<size_t>(row));
            headers_.resize(static_cast<size_t>(row));
        }
        return rows_[Index(row)];
    }

    int ColumnCount() const override;
    int RowCount() const override { return Stored() + 1; }
    const std::string& Cell(int column, int row) const override {
        if (row < 1 || row > Stored()) return EmptyText();
        if (column == 0) return headers_[Index(row)];
        const RowField<Row>* field = FieldAt(column);
        return field ? field->text(const_cast<Row&>(rows_[Index(row)])) : EmptyText();
    }
    void SetCell(int column, int row, std::string text) override {
        if (row < 1) return;
        if (column == 0) {
            At(row);
            headers_[Index(row)] = std::move(text);
        } else if (const RowField<Row>* field = FieldAt(column)) {
            field->text(At(row)) = std::move(text);
        }
    }
    void SwapRows(int a, int b) override {
        if (a < 1 || b < 1 || a == b) return;
        At(std::max(a, b));
        std::swap(rows_[Index(a)], rows_[Index(b)]);
    }
    void ClearRow(int row) override {
        if (row >= 1 && row <= Stored()) rows_[Index(row)] = Row{};
    }
    void RemoveRow(int row) override {
        if (row < 1 || row > Stored()) return;
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(Index(row)));
        rows_.emplace_back();
    }
    void ClearBody() override {
        rows_.clear();
        headers_.clear();
    }

    bool operator==(const RowTable&) const = default;

private:
    static const RowField<Row>* FieldAt(int column);
    int Stored() const { return static_cast<int>(rows_.size()); }
    static size_t Index(int32_t row) { return static_cast<size_t>(row - 1); }

    std::vector<Row> rows_;
    std::vector<std::string> headers_;  // column 0, beside rows_
};

template <>
inline int RowTable<SheetRow>::ColumnCount() const {
    return SheetColumnCount();
}
template <>
inline int RowTable<PartRow>::ColumnCount() const {
    return PartColumnCount();
}
template <>
inline const RowField<SheetRow>* RowTable<SheetRow>::FieldAt(int column) {
    return SheetFieldAt(column);
}
template <>
inline const RowField<PartRow>* RowTable<PartRow>::FieldAt(int column) {
    return PartFieldAt(column);
}

using SheetTable = RowTable<SheetRow>;  // StringGrid1
using PartTable = RowTable<PartRow>;    // StringGrid2

}  // namespace trimora

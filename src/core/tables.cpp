/*
 * Carries out the editing of a Project's sheet and part tables: checking quick-entry fields and
 * appending them as rows, selecting and validating grid cells, choosing edge bands, toggling grain
 * and offcut flags, deleting and clearing rows, and canonicalising material and price texts. Most
 * functions change the Project in place and return a TableOutcome or Notice telling the caller
 * which field texts to set, where focus goes and what message to show. SheetRowCount and
 * PartRowCount, not the grids' storage, decide which rows exist, and the cached quantity totals
 * are refreshed after each quantity change. SelectCell must precede ValidateCell on a cell,
 * because a refused edit restores the text SelectCell kept in RememberedCellText.
 */
#include "core/tables.h"

#include <span>

#include <algorithm>
#include <limits>
#include <utility>

#include "core/materials.h"
#include "core/number_format.h"
#include "core/text_numbers.h"

namespace trimora {

namespace {

// Saturates instead of wrapping: 2147483000 plus 1000 gives 2147483647.
int32_t Clamp32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The kind of field a grid cell shows; Text for a column without one.
FieldKind KindAt(InputTable table, int column) {
    if (table == InputTable::Sheets) {
        const RowField<SheetRow>* field = SheetFieldAt(column);
        return field ? field->kind : FieldKind::Text;
    }
    const RowField<PartRow>* field = PartFieldAt(column);
    return field ? field->kind : FieldKind::Text;
}

// Returns the counter itself so DeleteTableRow can lower the right one.
int32_t& CountOf(Project& project, InputTable table) {
    return table == InputTable::Sheets ? project.SheetRowCount : project.PartRowCount;
}

int32_t& TotalOf(Project& project, InputTable table) {
    return table == InputTable::Sheets ? project.SheetQuantityTotal : project.PartQuantityTotal;
}

// Recomputed from the rows, so an edited quantity is counted with its new text.
int32_t TableTotal(const Project& project, InputTable table) {
    return table == InputTable::Sheets ? QuantityTotal(project.sheets, project.SheetRowCount)
                                       : QuantityTotal(project.parts, project.PartRowCount);
}

Control GridControl(InputTable table) {
    return table == InputTable::Sheets ? Control::StringGrid1 : Control::StringGrid2;
}

// Only rows within the project's filled count; rows the grid stores beyond it, such as the empty
// row RemoveRow appends, do not count.
bool IsFilledRow(const Project& project, InputTable table, int row) {
    return row >= 1 && row <= RowCount(project, table);
}

TableOutcome Refused(int text, Notice notice) {
    TableOutcome outcome;
    outcome.error = text;
    notice.text = text;
    outcome.notice = std::move(notice);
    return outcome;
}

Notice ErrorAtControl(Control control, int dx, int dy) {
    Notice notice;
    notice.anchor = NoticeAnchor::Control;
    notice.control = control;
    notice.dx = dx;
    notice.dy = dy;
    return notice;
}

Notice ErrorAtMouse(int dx = 0) {
    Notice notice;
    notice.anchor = NoticeAnchor::Mouse;
    notice.dx = dx;
    return notice;
}

// The checks shared by both quick entries, in the order the user sees their messages: sizes
// present, quantity a whole number, quantity above 0, sizes valid lengths. The canonical size
// texts are returned in `length` and `width`.
int CheckEntry(std::string& length, std::string& width, const std::string& quantity,
               LengthUnit unit, int32_t& count) {
    // Each check returns at its first failure, so with width "" and quantity "x" the user sees the
    // size-or-quantity text, not the quantity one; a quantity of "0" or "-3" also gives
    // size-or-quantity.
    if (length.empty() || width.empty()) return kTextSizeOrQuantity;
    const std::optional<int32_t> parsed = ParseQuantity(quantity);
    if (!parsed) return kTextQuantityNotInteger;
    if (*parsed <= 0) return kTextSizeOrQuantity;
    // The fields are canonicalised when left; a text that slipped past that is still not
    // stored as a length.
    for (std::string* size : {&length, &width}) {
        NormalizedLength normal = NormalizeSizeText(*size, unit);
        if (normal.error != 0) return normal.error;
        // A length whose parts are all zero has an empty canonical text: no size at all.
        if (normal.text.empty()) return kTextSizeOrQuantity;
        *size = std::move(normal.text);
    }
    // `count` is written only after every check passed.
    count = *parsed;
    return 0;
}

bool IsEdgeCount(std::string_view text) {
    return text == "0" || text == "1" || text == "2";
}

// Edit16 / Edit17 of a new part: "0" no banded edge, "1" the first edge, "2" both edges.
void WriteEdges(PartRow& part, const BandTable& bands, std::string_view count,
                const std::array<int, 2>& edges, int band) {
    // Entry 0 is the no-band entry. Count "0" gives both edges entry 0, "1" gives only the first
    // edge `band`, "2" gives both; any other text behaves like "1", so callers check the count or
    // pass "0".
    const int firstEntry = count == "0" ? 0 : band;
    const int secondEntry = count == "2" ? band : 0;
    SetEdgeBand(part.edges[edges[0]], bands, firstEntry);
    SetEdgeBand(part.edges[edges[1]], bands, secondEntry);
}

TableOutcome ValidateCell(Project& project, InputTable table, int column, int row,
                          LengthUnit unit) {
    TableOutcome outcome;
    // A cell of an unfilled row is left unchecked and gets a default outcome.
    if (!IsFilledRow(project, table, row)) return outcome;
    TableGrid& grid = Grid(project, table);
    outcome.hidePreview = true;
    const FieldKind kind = KindAt(table, column);
    // A rejected text gives the cell its previous text back.
    const auto refuse = [&](int error) {
        // Puts back the text SelectCell remembered, so it restores this cell's text only if
        // SelectCell ran on it first.
        grid.SetCell(column, row, project.RememberedCellText);
        TableOutcome refused = Refused(error, ErrorAtMouse());
        refused.hidePreview = true;
        return refused;
    };
    if (kind == FieldKind::Length) {
        NormalizedLength normal = NormalizeSizeText(grid.Cell(column, row), unit);
        if (normal.error != 0) return refuse(normal.error);
        grid.SetCell(column, row, std::move(normal.text));
    } else if (kind == FieldKind::Quantity) {
        // A negative quantity would make the totals and the run's piece count wrong.
        const std::optional<int32_t> quantity = ParseQuantity(grid.Cell(column, row));
        if (!quantity || *quantity < 0) return refuse(kTextNotANumber);
        // The cell already holds the new quantity, so the total is summed afresh; the quantity
        // text itself stays as typed.
        TotalOf(project, table) = TableTotal(project, table);
    } else if (kind == FieldKind::Price) {
        // The trimmed price is written back; an empty price passes.
        CheckedPrice price = CheckPriceText(grid.Cell(column, row));
        if (price.error != 0) return refuse(price.error);
        grid.SetCell(column, row, std::move(price.text));
    } else if (kind == FieldKind::Material) {
        // Material text is never refused, only trimmed and cut to kMaxMaterialChars characters.
        // Other kinds are kept as typed.
        grid.SetCell(column, row, MaterialText(grid.Cell(column, row)));
    }
    return outcome;
}

}  // namespace

bool IsCommitKey(QuickField field, int key) {
    return key == 13 || key == 20 || (field == QuickField::Edit8 && key == 9);
}

// Sheet entry runs material, price, then Edit1 to Edit4; part entry runs material, Edit5 to Edit8,
// with an edge count field after each size only when banding is on. Edit4 and Edit8, which the
// appends refill with "1", and any other control give None.
Control NextQuickEntryFocus(QuickField field, bool banding) {
    switch (field) {
        case Control::Edit1:
            return Control::Edit2;
        case Control::Edit2:
            return Control::Edit3;
        case Control::Edit3:
            return Control::Edit4;
        case Control::SheetMaterial:
            return Control::SheetPrice;
        case Control::SheetPrice:
            return Control::Edit1;
        case Control::PartMaterial:
            return Control::Edit5;
        case Control::Edit5:
            return Control::Edit6;
        case Control::Edit6:
            return banding ? Control::Edit16 : Control::Edit7;
        case Control::Edit16:
            return Control::Edit7;
        case Control::Edit7:
            return banding ? Control::Edit17 : Control::Edit8;
        case Control::Edit17:
            return Control::Edit8;
        default:
            return Control::None;
    }
}

NormalizedLength NormalizeSizeText(std::string_view text, LengthUnit unit) {
    NormalizedLength refused;
    refused.error = kTextSizeNotPositive;
    // A minus sign is no length, but what the user meant is a size below zero.
    if (const std::optional<double> number = ParseDecimal(text); number && *number <= 0)
        return refused;
    NormalizedLength normal = NormalizeLengthText(text, unit);
    // An error, or the empty canonical text of an all-zero length, is handed back as is;
    // CheckEntry turns the empty text into its size-or-quantity message.
    if (normal.error != 0 || normal.text.empty()) return normal;
    // Less than half a tenth of a millimetre, or feet and inches that add up to nothing.
    if (ParseLength(unit, normal.text) <= 0) return refused;
    return normal;
}

TableOutcome LeaveLengthField(QuickField field, std::string_view text, LengthUnit unit) {
    TableOutcome outcome;
    const bool sheetField = field == QuickField::Edit2 || field == QuickField::Edit3;
    const bool partField = field == QuickField::Edit6 || field == QuickField::Edit7;
    // Only the size fields Edit2, Edit3, Edit6 and Edit7 are handled; any other field, or an empty
    // size, gives an empty outcome and is not refused here.
    if ((!sheetField && !partField) || text.empty()) return outcome;
    const Control name = field;
    NormalizedLength normal = NormalizeSizeText(text, unit);
    if (normal.error == 0) {
        outcome.fields.push_back({name, std::move(normal.text)});
        return outcome;
    }
    // A refused size empties the field and takes focus back to it; the notice sits by the control
    // for a sheet size and at the mouse for a part size.
    outcome = Refused(normal.error, sheetField ? ErrorAtControl(name, -80, 120) : ErrorAtMouse());
    outcome.fields.push_back({name, ""});
    outcome.focus = name;
    return outcome;
}

TableOutcome CommitEdgeCount(QuickField field, std::string_view text) {
    TableOutcome outcome;
    if (field != QuickField::Edit16 && field != QuickField::Edit17) return outcome;
    if (IsEdgeCount(text)) {
        // An accepted count moves focus on as NextQuickEntryFocus does with banding on.
        outcome.focus = field == QuickField::Edit16 ? Control::Edit7 : Control::Edit8;
        return outcome;
    }
    Notice plain;
    plain.kind = NoticeKind::Plain;
    outcome = Refused(kTextEdgeCount, plain);
    // A wrong count empties the field but sets no focus.
    outcome.fields.push_back({field, ""});
    return outcome;
}

TableOutcome AppendSheet(Project& project, const SheetEntry& entry, LengthUnit unit) {
    // Copies, since CheckEntry rewrites the sizes in place and `entry` must stay untouched.
    std::string length = entry.length;
    std::string width = entry.width;
    int32_t quantity = 0;
    if (const int error = CheckEntry(length, width, entry.quantity, unit, quantity); error != 0)
        return Refused(error, ErrorAtControl(Control::Edit4, -80, 120));
    CheckedPrice price = CheckPriceText(entry.price);
    if (price.error != 0) {
        TableOutcome refused = Refused(price.error, ErrorAtControl(Control::SheetPrice, -80, 120));
        refused.focus = Control::SheetPrice;
        return refused;
    }

    // The count is raised only after every check passed, so a refused entry changes nothing; At
    // stores the row if the grid has none there yet.
    const int32_t row = ++project.SheetRowCount;
    project.SheetQuantityTotal = Clamp32(int64_t{project.SheetQuantityTotal} + quantity);
    SheetRow& sheet = project.sheets.At(row);
    sheet.length.text = std::move(length);
    sheet.width.text = std::move(width);
    // The quantity keeps its typed text, so "007" is stored as typed while the total adds 7.
    sheet.quantity.text = entry.quantity;
    sheet.description = entry.description;
    sheet.material = MaterialText(entry.material);
    sheet.price = std::move(price.text);

    TableOutcome outcome;
    outcome.fields.push_back({Control::Edit4, "1"});
    outcome.focus = Control::Edit2;
    outcome.hidePreview = true;
    return outcome;
}

bool EntryLacksBand(const PartEntry& entry, bool banding) {
    const auto marked = [](std::string_view count) { return count == "1" || count == "2"; };
    // With banding on and band 0, lengthEdges "1" gives true; both counts "0" give false.
    return banding && entry.band <= 0 && (marked(entry.lengthEdges) || marked(entry.widthEdges));
}

TableOutcome AppendPart(Project& project, const PartEntry& entry, const BandTable& bands,
                        bool banding, LengthUnit unit) {
    std::string length = entry.length;
    std::string width = entry.width;
    int32_t quantity = 0;
    if (const int error = CheckEntry(length, width, entry.quantity, unit, quantity); error != 0)
        return Refused(error, ErrorAtMouse(-200));
    // A part whose edge cells stayed empty would have no band thickness to subtract, so an
    // edge count left uncommitted is refused here as well.
    if (banding) {
        // The length count is checked before the width count, and the first bad one gets focus
        // with a plain notice.
        for (auto [text, field] : {std::pair{&entry.lengthEdges, Control::Edit16},
                                   std::pair{&entry.widthEdges, Control::Edit17}}) {
            if (IsEdgeCount(*text)) continue;
            Notice plain;
            plain.kind = NoticeKind::Plain;
            TableOutcome refused = Refused(kTextEdgeCount, plain);
            refused.focus = field;
            return refused;
        }
    }

    const int32_t row = ++project.PartRowCount;
    project.PartQuantityTotal = Clamp32(int64_t{project.PartQuantityTotal} + quantity);
    PartRow& part = project.parts.At(row);
    part.length.text = std::move(length);
    part.width.text = std::move(width);
    part.quantity.text = entry.quantity;
    part.initials = entry.initials;
    // A new part starts free to be turned.
    part.grain.text = "0";
    part.material = MaterialText(entry.material);
    // Without banding the count fields are hidden and every edge is an edge without band.
    WriteEdges(part, bands, banding ? std::string_view(entry.lengthEdges) : "0", kLengthEdges,
               entry.band);
    WriteEdges(part, bands, banding ? std::string_view(entry.widthEdges) : "0", kWidthEdges,
               entry.band);

    TableOutcome outcome;
    outcome.fields.push_back({Control::Edit8, "1"});
    outcome.focus = Control::Edit6;
    outcome.hidePreview = true;
    return outcome;
}

namespace {
// Only spaces and tabs count as blanks.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}
}  // namespace

std::string MaterialText(std::string_view text) {
    text = Trimmed(text);
    // Count characters, not bytes: the continuation bytes of UTF-8 are 10xxxxxx.
    int characters = 0;
    size_t end = 0;
    for (; end < text.size(); ++end) {
        const bool continuation = (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80;
        // Stops at the lead byte of the character one past the limit, so the cut never splits a
        // multi-byte character.
        if (!continuation && ++characters > kMaxMaterialChars) break;
    }
    // The second trim drops a blank the cut may leave at the end.
    return std::string(Trimmed(text.substr(0, end)));
}

CheckedPrice CheckPriceText(std::string_view text) {
    CheckedPrice checked;
    text = Trimmed(text);
    // A blank price is no error and yields empty text, which the row reads as the sheet price
    // setting.
    if (text.empty()) return checked;
    const std::optional<double> value = ParseDecimal(text);
    if (!value || *value < 0 || *value > kMaxBoardPrice) {
        checked.error = kTextPriceNotValid;
        return checked;
    }
    // The trimmed text is kept as typed, so "12.50" stays "12.50".
    checked.text = std::string(text);
    return checked;
}

// Each distinct material once, in row order, with the trimmed spelling of its first row;
// SameMaterial decides sameness, and rows with an empty MaterialKey are skipped.
std::vector<std::string> SheetMaterials(const Project& project) {
    std::vector<std::string> materials;
    for (int32_t row = 1; row <= project.SheetRowCount; ++row) {
        const std::string& material = project.sheets[row].material;
        if (MaterialKey(material).empty()) continue;
        const bool known =
            std::any_of(materials.begin(), materials.end(),
                        [&](const std::string& m) { return SameMaterial(m, material); });
        if (!known) materials.push_back(std::string(Trimmed(material)));
    }
    return materials;
}

// True when the project uses materials or any filled sheet row has a price that is not blank.
bool ShowsMaterialColumns(const Project& project) {
    if (UsesMaterials(project)) return true;
    for (int32_t row = 1; row <= project.SheetRowCount; ++row)
        if (!Trimmed(project.sheets[row].price).empty()) return true;
    return false;
}

// The edge gets its own copies of the entry's name, thickness and mark.
void SetEdgeBand(EdgeBand& edge, const BandTable& bands, int entry) {
    const BandRecord& record = bands.EntryOrNone(entry);
    edge.band = record.name;
    edge.thickness.text = record.thickness;
    edge.mark = record.mark;
}

CellSelection SelectCell(Project& project, InputTable table, int column, int row, bool banding) {
    CellSelection selection;
    // An unfilled row is refused with a notice at the grid, and no text is remembered.
    if (!IsFilledRow(project, table, row)) {
        selection.action = CellAction::Refuse;
        Notice notice = ErrorAtControl(GridControl(table), 100, 150);
        notice.text = kTextRowNotFilled;
        selection.notice = std::move(notice);
        return selection;
    }
    const FieldKind kind = KindAt(table, column);
    // The grain cell flips on the click and is never edited as text.
    if (table == InputTable::Parts && kind == FieldKind::Grain) {
        ToggleGrainCell(project, row);
        selection.action = CellAction::GrainFlipped;
        selection.hidePreview = true;
        return selection;
    }
    // Kept for ValidateCell, which restores it if the edit is refused.
    project.RememberedCellText = Grid(project, table).Cell(column, row);
    if (table == InputTable::Parts && banding && kind == FieldKind::Band)
        selection.action = CellAction::BandPicker;
    return selection;
}

TableOutcome ValidateSheetCell(Project& project, int column, int row, LengthUnit unit) {
    return ValidateCell(project, InputTable::Sheets, column, row, unit);
}

TableOutcome ValidatePartCell(Project& project, int column, int row, LengthUnit unit) {
    return ValidateCell(project, InputTable::Parts, column, row, unit);
}

TableOutcome ChooseCellBand(Project& project, const BandTable& bands, int column, int row,
                            int entry) {
    TableOutcome outcome;
    const RowField<PartRow>* field = PartFieldAt(column);
    // Ignored for an unfilled row or a column that is not a band name; field->edge, 0 to 3, picks
    // the edge.
    if (!IsFilledRow(project, InputTable::Parts, row) || !field || field->kind != FieldKind::Band)
        return outcome;
    SetEdgeBand(project.parts.At(row).edges[static_cast<size_t>(field->edge)], bands, entry);
    outcome.hidePreview = true;
    return outcome;
}

void ToggleGrainCell(Project& project, int row) {
    if (!IsFilledRow(project, InputTable::Parts, row)) return;
    WholeField& grain = project.parts.At(row).grain;
    // "0" becomes "1"; "1" and any other text, empty included, become "0".
    grain.text = grain.text == "0" ? "1" : "0";
}

void ToggleSheetNoTrim(Project& project, int row) {
    if (!IsFilledRow(project, InputTable::Sheets, row)) return;
    SetSheetRowNoTrim(project, row, !SheetRowNoTrim(project, row));
}

int GrainImageIndex(std::string_view cell) {
    if (cell == "0") return kImageGrainFree;
    if (cell == "1") return kImageGrainKept;
    return -1;
}

GrainToggle ToggleAllGrain(Project& project) {
    // Each press sets every filled part row to one value and the flag flips, so the next press
    // sets the other; the image returned goes with the value just set.
    const bool one = project.GrainToggleSetsOne;
    GrainToggle toggle{one ? "1" : "0", one ? kImageGrainButtonSetOne : kImageGrainButtonSetZero};
    for (int32_t row = 1; row <= project.PartRowCount; ++row)
        project.parts.At(row).grain.text = toggle.value;
    project.GrainToggleSetsOne = !one;
    return toggle;
}

TableGrid& Grid(Project& project, InputTable table) {
    if (table == InputTable::Sheets) return project.sheets;
    return project.parts;
}

const TableGrid& Grid(const Project& project, InputTable table) {
    if (table == InputTable::Sheets) return project.sheets;
    return project.parts;
}

int32_t RowCount(const Project& project, InputTable table) {
    return table == InputTable::Sheets ? project.SheetRowCount : project.PartRowCount;
}

Control EmptyTableClickFocus(const Project& project, InputTable table) {
    if (RowCount(project, table) > 0) return Control::None;
    // A click on an empty table moves focus to its first size field, Edit2 or Edit6.
    return table == InputTable::Sheets ? Control::Edit2 : Control::Edit6;
}

std::optional<Notice> DeleteRowQuestion(const Project& project, InputTable table, int row) {
    if (!IsFilledRow(project, table, row)) return std::nullopt;
    Notice notice = ErrorAtMouse();
    notice.text = kTextDeleteRow;
    notice.kind = NoticeKind::Confirmation;
    notice.buttons = NoticeButtons::YesNoCancel;
    return notice;
}

bool DeleteTableRow(Project& project, InputTable table, int row) {
    if (!IsFilledRow(project, table, row)) return false;
    TableGrid& grid = Grid(project, table);
    int32_t& count = CountOf(project, table);
    // RemoveRow shifts the rows up and appends an empty one but leaves the column-0 headers in
    // place; ClearRow then empties the row just past the new last filled one. Deleting row 1 of 3
    // moves rows 2 and 3 up, clears row 3 and leaves a count of 2.
    grid.RemoveRow(row);
    grid.ClearRow(count);
    --count;
    TotalOf(project, table) = TableTotal(project, table);
    return true;
}

Notice ClearTableQuestion(InputTable table) {
    Notice notice = table == InputTable::Sheets ? ErrorAtControl(Control::BitBtn3, -200, 80)
                                                : ErrorAtMouse(-220);
    notice.text = table == InputTable::Sheets ? kTextClearSheets : kTextClearParts;
    notice.kind = NoticeKind::Confirmation;
    notice.buttons = NoticeButtons::YesNoCancel;
    return notice;
}

void ClearTable(Project& project, InputTable table) {
    if (table == InputTable::Sheets) {
        // The sheet rows are blanked to a single space in every column, as they always were.
        for (int32_t row = 1; row <= project.SheetRowCount; ++row)
            for (int column = 0; column < project.sheets.ColumnCount(); ++column)
                project.sheets.SetCell(column, row, " ");
        project.SheetRowCount = 0;
        project.SheetQuantityTotal = 0;
    } else {
        // ClearRow empties only the fields, so the part rows' headers keep their texts.
        for (int32_t row = 1; row <= project.PartRowCount; ++row) project.parts.ClearRow(row);
        project.PartRowCount = 0;
        project.PartQuantityTotal = 0;
    }
}

namespace {
template <class Row>
int32_t SumOfQuantities(const RowTable<Row>& table, int32_t rows) {
    int64_t sum = 0;
    for (int32_t row = 1; row <= rows; ++row)
        if (const std::optional<int32_t> quantity = table[row].quantity.Value()) sum += *quantity;
    return Clamp32(sum);
}

// The length fields of a row, re-expressed from one unit in another.
template <class Row>
int ConvertRow(Row& row, std::span<const RowField<Row>> fields, LengthUnit from, LengthUnit to) {
    int failures = 0;
    for (const RowField<Row>& field : fields) {
        if (field.kind != FieldKind::Length && field.kind != FieldKind::Thickness) continue;
        std::string& text = field.text(row);
        // A band thickness is taken as the number it is (see ReadBandThickness).
        const Tenths value = field.kind == FieldKind::Thickness ? ReadBandThickness(text, from)
                                                                : ParseLength(from, text);
        // A text that reads as no length is counted and left as it was, and the rest of the row is
        // still converted.
        if (value < 0) {
            ++failures;
            continue;
        }
        text = FormatLength(value, to);
    }
    return failures;
}
}  // namespace

int32_t QuantityTotal(const SheetTable& table, int32_t rows) {
    return SumOfQuantities(table, rows);
}

int32_t QuantityTotal(const PartTable& table, int32_t rows) {
    return SumOfQuantities(table, rows);
}

void RecomputeQuantityTotals(Project& project) {
    project.SheetQuantityTotal = QuantityTotal(project.sheets, project.SheetRowCount);
    project.PartQuantityTotal = QuantityTotal(project.parts, project.PartRowCount);
}

// "Parts" with 12 gives "Parts (12)".
std::string TableCaption(std::string_view languageText, int32_t total) {
    std::string caption(languageText);
    caption += " (";
    caption += std::to_string(total);
    caption += ")";
    return caption;
}

std::string SheetTableCaption(std::string_view text130, const Project& project) {
    return TableCaption(text130, project.SheetQuantityTotal);
}

std::string PartTableCaption(std::string_view text131, const Project& project) {
    return TableCaption(text131, project.PartQuantityTotal);
}

// Walks the filled rows and returns how many cells could not be read in `from`; those keep their
// old text, so 0 means every length now reads in `to`.
int ConvertLengthCells(Project& project, InputTable table, LengthUnit from, LengthUnit to) {
    int failures = 0;
    for (int32_t row = 1; row <= RowCount(project, table); ++row)
        failures += table == InputTable::Sheets
                        ? ConvertRow(project.sheets.At(row), SheetRowFields(), from, to)
                        : ConvertRow(project.parts.At(row), PartRowFields(), from, to);
    return failures;
}

}  // namespace trimora

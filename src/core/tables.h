// Operations on the sheet table and the part table: quick entry, cell selection and
// validation, row deletion, clearing, the grain flags and the edge band cells. The window
// passes in the texts of its controls and carries out the returned outcome: it shows the
// message (if any) where the notice says, writes the returned field texts, moves the focus
// and hides the preview page when asked. The table captions follow SheetQuantityTotal and
// PartQuantityTotal, so the window renews them after every operation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/band_records.h"
#include "core/controls.h"
#include "core/length_units.h"
#include "core/project.h"
#include "core/table_columns.h"
#include "core/table_rows.h"
#include "core/text_numbers.h"

namespace trimora {

// Grain images of the program's image list.
inline constexpr int kImageGrainFree = 15;           // cell "0"
inline constexpr int kImageGrainKept = 14;           // cell "1"
inline constexpr int kImageGrainButtonSetOne = 11;   // BitBtn16 after setting every flag to 1
inline constexpr int kImageGrainButtonSetZero = 10;  // BitBtn16 after setting every flag to 0

enum class InputTable { Sheets, Parts };  // StringGrid1, StringGrid2

// The quick-entry fields are controls like any other: Control::Edit1 .. Control::Edit17.
using QuickField = Control;

// How and where a message box is shown.
enum class NoticeKind { Error, Confirmation, Plain };
enum class NoticeButtons { Ok, YesNoCancel };
enum class NoticeAnchor {
    Centred,  // the box's ordinary place
    Control,  // top-left = main window's top-left + the control's top-left in it + (dx, dy)
    Mouse,    // top-left = mouse position + (dx, dy)
};

struct Notice {
    int text = 0;  // language text number
    NoticeKind kind = NoticeKind::Error;
    NoticeButtons buttons = NoticeButtons::Ok;
    NoticeAnchor anchor = NoticeAnchor::Centred;
    Control control = Control::None;  // for NoticeAnchor::Control
    int dx = 0;
    int dy = 0;

    bool operator==(const Notice&) const = default;
};

struct FieldText {
    Control control = Control::None;
    std::string text;

    bool operator==(const FieldText&) const = default;
};

// What the window does after an operation.
struct TableOutcome {
    int error = 0;                  // 0, or the language text number of the message
    std::optional<Notice> notice;   // the message box to show, when there is one
    std::vector<FieldText> fields;  // new texts of quick-entry controls
    Control focus = Control::None;  // gets the focus; None: leave it
    bool hidePreview = false;       // the input changed, so the result page pag3 is stale

    bool Ok() const { return error == 0; }
};

// ---- quick entry ------------------------------------------------------------------------

// Enter (13) and character 20 commit every quick-entry field; Edit8 also takes Tab (9).
bool IsCommitKey(QuickField field, int key);
// The field that follows a committed one; None after Edit4 and Edit8, whose commit appends
// a row (the outcome then names the focus).
Control NextQuickEntryFocus(QuickField field, bool banding);

// A sheet's or part's length or width: canonicalised as NormalizeLengthText does, and
// refused with kTextSizeNotPositive when it is a number of 0 or less or comes to 0 in the
// internal unit, since no saw cuts such a size.
NormalizedLength NormalizeSizeText(std::string_view text, LengthUnit unit);

// Exit of Edit2, Edit3, Edit6 or Edit7: a non-empty text is canonicalised in the unit. A
// rejected one (not a length, or not greater than zero) clears the field and takes the focus
// back.
TableOutcome LeaveLengthField(QuickField field, std::string_view text, LengthUnit unit);

// Commit of Edit16 or Edit17: "0", "1" or "2" move the focus on (Edit7, Edit8); anything else
// clears the field with language text 18.
TableOutcome CommitEdgeCount(QuickField field, std::string_view text);

struct SheetEntry {
    std::string length;       // Edit2
    std::string width;        // Edit3
    std::string quantity;     // Edit4
    std::string description;  // Edit1
    // Initialised here, so that entries written without them stay complete.
    std::string material{};  // SheetMaterial
    std::string price{};     // SheetPrice: empty for the sheet price setting
};

// Commit of Edit4: appends a sheet row, or refuses with 2, 207 or kTextPriceNotValid
// (nothing changes). The material and the price stay in their fields for the next sheet.
TableOutcome AppendSheet(Project& project, const SheetEntry& entry, LengthUnit unit);

struct PartEntry {
    std::string initials;     // Edit5
    std::string length;       // Edit6
    std::string width;        // Edit7
    std::string quantity;     // Edit8
    std::string lengthEdges;  // Edit16: banded edges along the length
    std::string widthEdges;   // Edit17: banded edges along the width
    int band = 0;             // ComboBox2's item index
    std::string material{};   // PartMaterial, initialised like the sheet entry's
};

// Commit of Edit8: appends a part row with its grain flag "0" and its edge band cells, or
// refuses with 2, 207 or 18 (nothing changes). With banding off every edge gets entry 0.
TableOutcome AppendPart(Project& project, const PartEntry& entry, const BandTable& bands,
                        bool banding, LengthUnit unit);

// With banding on, an edge count of 1 or 2 but band entry 0 ("-") would band nothing: the
// entry asks for the band type before the row goes in.
bool EntryLacksBand(const PartEntry& entry, bool banding);

// ---- materials and prices ----------------------------------------------------------------

// A material as the tables keep it: the surrounding blanks dropped, at most kMaxMaterialChars
// characters (a UTF-8 character is never cut in two).
std::string MaterialText(std::string_view text);

// The price of one board of a sheet row: empty, which stands for the sheet price setting (a
// price per unit of area), or a decimal number from 0 up to kMaxBoardPrice.
inline constexpr double kMaxBoardPrice = 1e9;
struct CheckedPrice {
    std::string text;  // the price to keep: the text without surrounding blanks
    int error = 0;     // kTextPriceNotValid, or 0
};
CheckedPrice CheckPriceText(std::string_view text);

// The materials the part entry offers: those of the filled sheet rows, each once (as
// SameMaterial compares them), in table order, spelled as where they first appear. The empty
// material is not among them.
std::vector<std::string> SheetMaterials(const Project& project);

// Whether the tables show their material columns (and the sheet table its price column): once
// any row names a material or, for the prices, any sheet row has one. A project without them
// shows its tables as it always did.
bool ShowsMaterialColumns(const Project& project);

// ---- cells ------------------------------------------------------------------------------

// Gives an edge band entry `entry`: its name, its thickness and its diagram mark. An entry the
// table does not have gives the texts of an edge without band.
void SetEdgeBand(EdgeBand& edge, const BandTable& bands, int entry);

enum class CellAction {
    Select,        // the cell is selected; its text is now RememberedCellText
    Refuse,        // keep the previous selection; show the notice
    GrainFlipped,  // the grain flag was toggled; the cell is not selected
    BandPicker,    // select, and show ComboBox1 over the cell with the cell's text
};

struct CellSelection {
    CellAction action = CellAction::Select;
    std::optional<Notice> notice;
    bool hidePreview = false;
};

// The grid's cell operations below name the cell by its grid column.

// A cell of the table is selected (click or keys).
CellSelection SelectCell(Project& project, InputTable table, int column, int row, bool banding);

// End of an in-place edit of a cell (or selection of a length cell while the editor is open:
// a failed check then refuses that selection). Lengths are canonicalised and must be greater
// than zero, quantities must be whole numbers not below 0; a rejected text is replaced by
// RememberedCellText. A material keeps MaterialText; a board price must pass CheckPriceText
// (kTextPriceNotValid).
TableOutcome ValidateSheetCell(Project& project, int column, int row, LengthUnit unit);
TableOutcome ValidatePartCell(Project& project, int column, int row, LengthUnit unit);

// An entry chosen in the band picker ComboBox1 over an edge's band name cell.
TableOutcome ChooseCellBand(Project& project, const BandTable& bands, int column, int row,
                            int entry);

// The grain flag: "0" becomes "1", anything else "0".
void ToggleGrainCell(Project& project, int row);

// The sheet table's switch of a filled row between a full board and a row of offcuts, which
// the board trim does not apply to.
void ToggleSheetNoTrim(Project& project, int row);
// The image drawn for a grain cell: kImageGrainFree, kImageGrainKept, or -1 (nothing).
int GrainImageIndex(std::string_view cell);

struct GrainToggle {
    std::string value;  // what every flag was set to
    int buttonImage;    // BitBtn16's new icon
};
// BitBtn16: every filled part row gets "1" on the first press, "0" on the next, and so on.
GrainToggle ToggleAllGrain(Project& project);

// ---- rows and totals --------------------------------------------------------------------

int32_t RowCount(const Project& project, InputTable table);

// The table as the grid shows it, texts by (column, row).
TableGrid& Grid(Project& project, InputTable table);
const TableGrid& Grid(const Project& project, InputTable table);

// A click on a table without rows moves the focus to its first size field (Edit2, Edit6);
// None when the table has rows.
Control EmptyTableClickFocus(const Project& project, InputTable table);

// Deleterow2 / Deleterow1 on `row`: the question to ask (language text 14), or nothing when
// the row is not a filled one.
std::optional<Notice> DeleteRowQuestion(const Project& project, InputTable table, int row);
// After a Yes: the following rows move up and the total is recomputed.
bool DeleteTableRow(Project& project, InputTable table, int row);

// BitBtn3 / BitBtn4: the question (289, 290) and, after a Yes, the clearing.
Notice ClearTableQuestion(InputTable table);
void ClearTable(Project& project, InputTable table);

// Sum of the quantities of the filled rows; one that is not a whole number adds nothing.
int32_t QuantityTotal(const SheetTable& table, int32_t rows);
int32_t QuantityTotal(const PartTable& table, int32_t rows);
void RecomputeQuantityTotals(Project& project);

// language text + " (" + total + ")".
std::string TableCaption(std::string_view languageText, int32_t total);
// Label15 from language text 130, Label21 from language text 131.
std::string SheetTableCaption(std::string_view text130, const Project& project);
std::string PartTableCaption(std::string_view text131, const Project& project);

// Unit change: the length fields of the filled rows (sizes, band thicknesses) are parsed in
// the old unit and written in the new one. A field that does not parse keeps its text; the
// count of such fields is returned (one warning each: 293 sheets, 294 parts).
int ConvertLengthCells(Project& project, InputTable table, LengthUnit from, LengthUnit to);

}  // namespace trimora

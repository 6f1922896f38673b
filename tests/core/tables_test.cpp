/*
 * Tests the logic behind the sheet and part grids: quick entry that appends a row, cell selection,
 * per-column validation, band choice for edges, deleting and clearing rows, grain toggling,
 * totals, captions and unit conversion. Each operation works on a Project and returns a value
 * holding the error number, the notice with its anchor and offsets, new field texts, the control
 * to focus and whether the preview is hidden. Tests compare these values exactly and check that a
 * refused operation leaves row counts, totals and cells untouched.
 */
#include "core/tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>

namespace trimora {
namespace {

constexpr LengthUnit kMm = 0;
constexpr LengthUnit kCm = 1;
constexpr LengthUnit kFeetInches = 5;

// Entry 0 is the no-band record ("-" with thickness 0). Entries 1 and 2 give name, thickness and
// mark as later written into the part's edge cells.
BandTable ThreeBands() {
    BandTable bands;
    bands.records = {{"-", "0", "", "0", "0"},
                     {"PVC1", "0.1", "+", "3", "0.6"},
                     {"ABS2", "0.2", "=", "3", "1.2"}};
    return bands;
}

// Builds the notice a test expects. The defaults, no control and no offset, fit notices anchored
// at the mouse.
Notice At(NoticeAnchor anchor, int text, Control control = Control::None, int dx = 0, int dy = 0) {
    Notice notice;
    notice.text = text;
    notice.anchor = anchor;
    notice.control = control;
    notice.dx = dx;
    notice.dy = dy;
    return notice;
}

// Turns an expected notice into the Yes/No/Cancel confirmation used for deleting and clearing.
Notice Question(Notice notice) {
    notice.kind = NoticeKind::Confirmation;
    notice.buttons = NoticeButtons::YesNoCancel;
    return notice;
}

// An ASSERT inside a void helper only returns from the helper, so a failed append records the
// failure but the calling test runs on.
void AddSheet(Project& project, const std::string& length, const std::string& width,
              const std::string& quantity) {
    ASSERT_TRUE(AppendSheet(project, {length, width, quantity, "d"}, kMm).Ok());
}

// The part entry lists initials first, then length, width, quantity, both edge counts and a band
// index; banding is on.
void AddPart(Project& project, const std::string& length, const std::string& width,
             const std::string& quantity, const std::string& initials = "P") {
    ASSERT_TRUE(AppendPart(project, {initials, length, width, quantity, "0", "0", 0}, ThreeBands(),
                           true, kMm)
                    .Ok());
}

// ---- quick entry ----------------------------------------------------------------------

TEST(AppendSheet, WritesTheRowAndMovesOn) {
    Project project;
    const TableOutcome outcome = AppendSheet(project, {"2800", "2070.04", "3", "MDF 18"}, kMm);
    ASSERT_TRUE(outcome.Ok());
    EXPECT_FALSE(outcome.notice);
    EXPECT_EQ(project.SheetRowCount, 1);
    EXPECT_EQ(project.SheetQuantityTotal, 3);
    EXPECT_EQ(project.sheets.Cell(1, 1), "2800");
    // Millimetre sizes keep one decimal: 2070.04 rounds to 2070.0 and is stored as "2070".
    EXPECT_EQ(project.sheets.Cell(2, 1), "2070");  // canonical in mm
    EXPECT_EQ(project.sheets.Cell(3, 1), "3");
    EXPECT_EQ(project.sheets.Cell(4, 1), "MDF 18");
    // After a sheet is added, Edit4 is reset to "1" and focus goes to Edit2, ready for the next
    // sheet.
    EXPECT_EQ(outcome.fields, (std::vector<FieldText>{{Control::Edit4, "1"}}));
    EXPECT_EQ(outcome.focus, Control::Edit2);
    EXPECT_TRUE(outcome.hidePreview);

    ASSERT_TRUE(AppendSheet(project, {"1000", "500", "2", ""}, kMm).Ok());
    EXPECT_EQ(project.SheetRowCount, 2);
    // The total adds each quantity: 3 + 2 = 5.
    EXPECT_EQ(project.SheetQuantityTotal, 5);
}

// Shared by the sheet and part entry tests, so both kinds of entry refuse the same texts with the
// same error numbers.
struct EntryCase {
    const char* length;
    const char* width;
    const char* quantity;
    int error;
};

// Per the table: an empty length or width, or a quantity of 0 or -3, give 2. A decimal, letters,
// empty, overflowing or blank-led quantity gives 207. An unreadable length gives 272. A negative,
// zero or rounded-to-zero size gives 33.
const EntryCase kRefusedEntries[] = {
    {"", "2070", "1", 2},         {"2800", "", "1", 2},
    {"2800", "2070", "0", 2},     {"2800", "2070", "-3", 2},
    {"2800", "2070", "1.5", 207}, {"2800", "2070", "abc", 207},
    {"2800", "2070", "", 207},    {"2800", "2070", "99999999999", 207},
    {"2800", "2070", " 2", 207},  {"28x0", "2070", "1", 272},
    {"2800", "-20", "1", 33},     {"0", "2070", "1", 33},
    {"2800", "0.04", "1", 33},
};

TEST(AppendSheet, SizesAreStoredCanonical) {
    Project project;
    ASSERT_TRUE(AppendSheet(project, {"12 1/3\"", "1' 2\"", "1", ""}, 4).Ok());
    // Unit 4 keeps inch fractions in 64ths: 1/3 is 0.333 and the nearest 64th is 21/64. One foot
    // two inches is stored as 14".
    EXPECT_EQ(project.sheets.Cell(1, 1), "12 21/64\"");
    EXPECT_EQ(project.sheets.Cell(2, 1), "14\"");
}

// Each case starts from one sheet of quantity 4, so any change to the count, the total or row 2
// shows a partly applied refusal.
TEST(AppendSheet, RefusesWithoutChangingAnything) {
    for (const EntryCase& c : kRefusedEntries) {
        SCOPED_TRACE(std::string(c.length) + " | " + c.width + " | " + c.quantity);
        Project project;
        AddSheet(project, "100", "100", "4");
        const TableOutcome outcome =
            AppendSheet(project, {c.length, c.width, c.quantity, "x"}, kMm);
        EXPECT_EQ(outcome.error, c.error);
        ASSERT_TRUE(outcome.notice);
        // Sheet entry notices point at Edit4, offset 80 left and 120 down.
        EXPECT_EQ(*outcome.notice, At(NoticeAnchor::Control, c.error, Control::Edit4, -80, 120));
        EXPECT_TRUE(outcome.fields.empty());
        EXPECT_FALSE(outcome.hidePreview);
        EXPECT_EQ(project.SheetRowCount, 1);
        EXPECT_EQ(project.SheetQuantityTotal, 4);
        EXPECT_EQ(project.sheets.Cell(1, 2), "");
    }
}

TEST(AppendSheet, KeepsTheBoardsMaterialAndPrice) {
    Project project;
    // The material is stored without outer blanks and the price as typed.
    SheetEntry entry{"2800", "2070", "2", "", " Oak 18 ", "45.5"};
    const TableOutcome outcome = AppendSheet(project, entry, kMm);
    ASSERT_TRUE(outcome.Ok());
    EXPECT_EQ(project.sheets[1].material, "Oak 18");
    EXPECT_EQ(project.sheets[1].price, "45.5");
    // The fields keep them for the next sheet of the same board.
    EXPECT_EQ(outcome.fields, (std::vector<FieldText>{{Control::Edit4, "1"}}));

    entry.price = "-1";
    // A negative price refuses the whole entry with kTextPriceNotValid, with the notice and focus
    // at the price field, and nothing is appended.
    const TableOutcome refused = AppendSheet(project, entry, kMm);
    EXPECT_EQ(refused.error, kTextPriceNotValid);
    ASSERT_TRUE(refused.notice);
    EXPECT_EQ(*refused.notice,
              At(NoticeAnchor::Control, kTextPriceNotValid, Control::SheetPrice, -80, 120));
    EXPECT_EQ(refused.focus, Control::SheetPrice);
    EXPECT_EQ(project.SheetRowCount, 1);
    EXPECT_EQ(project.SheetQuantityTotal, 2);
}

TEST(AppendPart, KeepsThePartsMaterial) {
    Project project;
    PartEntry entry{"P", "600", "400", "2", "0", "0", 0, "oak 18 "};
    ASSERT_TRUE(AppendPart(project, entry, ThreeBands(), false, kMm).Ok());
    // The part's material is trimmed too, here with banding off.
    EXPECT_EQ(project.parts[1].material, "oak 18");
}

// MaterialText trims, then cuts at kMaxMaterialChars characters, not bytes. A two-byte letter
// repeated past the limit keeps exactly twice that many bytes, so no character is split.
TEST(Materials, TextIsCutAtWholeCharacters) {
    EXPECT_EQ(MaterialText("\t Oak 18  "), "Oak 18");
    std::string longName;
    for (int i = 0; i < kMaxMaterialChars + 5; ++i) longName += "\u010D";  // two bytes each
    const std::string kept = MaterialText(longName);
    EXPECT_EQ(kept.size(), 2u * kMaxMaterialChars);
    EXPECT_EQ(MaterialText(std::string(kMaxMaterialChars, 'x') + "yz"),
              std::string(kMaxMaterialChars, 'x'));
}

// SheetMaterials reads sheets only, merges names with the same key under the first spelling and
// drops the empty material, unlike ProjectMaterials.
TEST(Materials, ThePartEntryOffersTheSheetMaterialsOnce) {
    Project project;
    for (const char* material : {"Melamine white 18", "", "Oak 18", "melamine WHITE 18 "})
        ASSERT_TRUE(AppendSheet(project, {"2800", "2070", "1", "", material, ""}, kMm).Ok());
    // A material only a part names is not a board to choose.
    ASSERT_TRUE(AppendPart(project, {"P", "600", "400", "1", "0", "0", 0, "HDF 3"}, ThreeBands(),
                           false, kMm)
                    .Ok());
    EXPECT_EQ(SheetMaterials(project), (std::vector<std::string>{"Melamine white 18", "Oak 18"}));
}

// The columns show once any filled row has a price or a material. A material on an unfilled row
// does not count.
TEST(Materials, ColumnsShowOnceAMaterialOrAPriceIsUsed) {
    Project project;
    AddSheet(project, "2800", "2070", "1");
    AddPart(project, "600", "400", "1");
    EXPECT_FALSE(ShowsMaterialColumns(project));
    project.sheets.At(1).price = "30";
    EXPECT_TRUE(ShowsMaterialColumns(project));
    project.sheets.At(1).price = "";
    project.parts.At(1).material = "Oak 18";
    EXPECT_TRUE(ShowsMaterialColumns(project));
    // Rows below the filled ones do not count.
    project.parts.At(1).material = "";
    project.sheets.At(2).material = "Oak 18";
    EXPECT_FALSE(ShowsMaterialColumns(project));
}

TEST(AppendPart, WritesTheRowWithGrainAndNoBand) {
    Project project;
    const TableOutcome outcome =
        AppendPart(project, {"AB", "600", "450.55", "2", "0", "0", 1}, ThreeBands(), true, kMm);
    ASSERT_TRUE(outcome.Ok());
    EXPECT_EQ(project.PartRowCount, 1);
    EXPECT_EQ(project.PartQuantityTotal, 2);
    // Mm widths keep one decimal, so 450.55 becomes "450.6". The initials sit in column 4. With
    // zero edge counts, every band column gets "-", every thickness "0" and every mark is empty;
    // the material column stays empty.
    const std::vector<std::string> expected = {"",  "600", "450.6", "2", "AB", "0", "-",
                                               "-", "-",   "-",     "0", "0",  "0", "0",
                                               "",  "",    "",      "",  ""};
    for (int column = 0; column < kPartColumns; ++column)
        EXPECT_EQ(project.parts.Cell(column, 1), expected[column]) << "column " << column;
    // Edit8 is reset to "1" and focus moves to Edit6 for the next part.
    EXPECT_EQ(outcome.fields, (std::vector<FieldText>{{Control::Edit8, "1"}}));
    EXPECT_EQ(outcome.focus, Control::Edit6);
    EXPECT_TRUE(outcome.hidePreview);
}

TEST(AppendPart, RefusesAtTheMouseWithoutChangingAnything) {
    for (const EntryCase& c : kRefusedEntries) {
        SCOPED_TRACE(std::string(c.length) + " | " + c.width + " | " + c.quantity);
        Project project;
        AddPart(project, "100", "100", "4");
        const TableOutcome outcome = AppendPart(
            project, {"X", c.length, c.width, c.quantity, "0", "0", 0}, ThreeBands(), true, kMm);
        EXPECT_EQ(outcome.error, c.error);
        ASSERT_TRUE(outcome.notice);
        // Part entry notices appear at the mouse, 200 to the left, with no control.
        EXPECT_EQ(*outcome.notice, At(NoticeAnchor::Mouse, c.error, Control::None, -200, 0));
        EXPECT_EQ(project.PartRowCount, 1);
        EXPECT_EQ(project.PartQuantityTotal, 4);
        EXPECT_EQ(project.parts.Cell(1, 2), "");
    }
}

// Band index 2 is ABS2. The length edge count fills columns 6 and 7 in order and the width count
// fills 8 and 9; each edge's thickness sits 4 columns further on and its mark 8 further.
TEST(AppendPart, EdgeCountsChooseTheBandOfEachEdge) {
    struct Case {
        const char* lengthEdges;
        const char* widthEdges;
        std::vector<std::string> names;  // columns 6..9
    };
    const Case cases[] = {
        {"0", "0", {"-", "-", "-", "-"}},
        {"1", "0", {"ABS2", "-", "-", "-"}},
        {"2", "0", {"ABS2", "ABS2", "-", "-"}},
        {"0", "1", {"-", "-", "ABS2", "-"}},
        {"2", "2", {"ABS2", "ABS2", "ABS2", "ABS2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lengthEdges) + "/" + c.widthEdges);
        Project project;
        ASSERT_TRUE(AppendPart(project, {"", "600", "400", "1", c.lengthEdges, c.widthEdges, 2},
                               ThreeBands(), true, kMm)
                        .Ok());
        for (int k = 0; k < 4; ++k) {
            const bool banded = c.names[k] == "ABS2";
            EXPECT_EQ(project.parts.Cell(6 + k, 1), c.names[k]);
            EXPECT_EQ(project.parts.Cell(10 + k, 1), banded ? "0.2" : "0");
            EXPECT_EQ(project.parts.Cell(14 + k, 1), banded ? "=" : "");
        }
    }
}

// With banding off the edge counts are not read, so even "7" passes and every edge gets entry
// zero.
TEST(AppendPart, WithoutBandingEveryEdgeGetsEntryZero) {
    Project project;
    ASSERT_TRUE(
        AppendPart(project, {"", "600", "400", "1", "2", "7", 2}, ThreeBands(), false, kMm).Ok());
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(project.parts.Cell(6 + k, 1), "-");
        EXPECT_EQ(project.parts.Cell(10 + k, 1), "0");
    }
}

// With banding on, an edge count other than 0, 1 or 2, empty included, refuses the entry with
// error 18 and focuses the field that holds it.
TEST(AppendPart, UncommittedEdgeCountIsRefused) {
    for (auto [lengthEdges, widthEdges, field] :
         {std::tuple{"3", "0", Control::Edit16}, std::tuple{"", "0", Control::Edit16},
          std::tuple{"1", "x", Control::Edit17}}) {
        Project project;
        const TableOutcome outcome = AppendPart(
            project, {"", "600", "400", "1", lengthEdges, widthEdges, 1}, ThreeBands(), true, kMm);
        EXPECT_EQ(outcome.error, 18);
        ASSERT_TRUE(outcome.notice);
        EXPECT_EQ(outcome.notice->kind, NoticeKind::Plain);
        EXPECT_EQ(outcome.focus, field);
        EXPECT_EQ(project.PartRowCount, 0);
    }
}

// Even with no band records and index -1, every edge still gets "-" and thickness "0".
TEST(AppendPart, WithoutABandFileEdgesStillGetNoBandTexts) {
    Project project;
    ASSERT_TRUE(
        AppendPart(project, {"", "600", "400", "1", "2", "2", -1}, BandTable{}, true, kMm).Ok());
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(project.parts.Cell(6 + k, 1), "-");
        EXPECT_EQ(project.parts.Cell(10 + k, 1), "0");
    }
}

// A valid length is rewritten in canonical form: 12.346 cm becomes "12.35", two decimals of a
// centimetre. On an error the field is cleared, focus stays on it, and the notice sits at the
// control for Edit2 and Edit3 or at the mouse otherwise.
TEST(QuickEntry, LengthFieldsAreCanonicalisedWhenLeft) {
    struct Case {
        QuickField field;
        const char* text;
        LengthUnit unit;
        int error;
        const char* canonical;
    };
    const Case cases[] = {
        {QuickField::Edit2, "12.34", kMm, 0, "12.3"},
        {QuickField::Edit7, "12.346", kCm, 0, "12.35"},
        {QuickField::Edit3, "abc", kMm, 272, ""},
        {QuickField::Edit2, "-5", kMm, 33, ""},
        {QuickField::Edit6, "0", kCm, 33, ""},
        {QuickField::Edit7, "0.000", kMm, 33, ""},
        {QuickField::Edit3, "0.04", kMm, 33, ""},  // rounds to no size at all
        {QuickField::Edit6, "-1' 2\"", kFeetInches, 274, ""},
        {QuickField::Edit6, "5 6 7", kFeetInches, 277, ""},
        {QuickField::Edit7, "5.5", kFeetInches, 274, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Control name = c.field;
        const TableOutcome outcome = LeaveLengthField(c.field, c.text, c.unit);
        EXPECT_EQ(outcome.fields, (std::vector<FieldText>{{name, c.canonical}}));
        if (c.error == 0) {
            EXPECT_TRUE(outcome.Ok());
            EXPECT_FALSE(outcome.notice);
            EXPECT_EQ(outcome.focus, Control::None);
            continue;
        }
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(outcome.focus, name);
        const bool sheetField = c.field == QuickField::Edit2 || c.field == QuickField::Edit3;
        ASSERT_TRUE(outcome.notice);
        EXPECT_EQ(*outcome.notice, sheetField ? At(NoticeAnchor::Control, c.error, name, -80, 120)
                                              : At(NoticeAnchor::Mouse, c.error));
    }
}

// Empty text, or a field that holds no length, is not rewritten and raises no error.
TEST(QuickEntry, EmptyOrOtherFieldsAreLeftAlone) {
    EXPECT_TRUE(LeaveLengthField(QuickField::Edit6, "", kMm).fields.empty());
    EXPECT_TRUE(LeaveLengthField(QuickField::Edit4, "abc", kMm).fields.empty());
    EXPECT_TRUE(LeaveLengthField(QuickField::Edit4, "abc", kMm).Ok());
}

// Only "0", "1" and "2" commit and move focus on. A leading zero, a blank, a sign, 3 or empty
// clears the field and shows a plain centred notice with error 18.
TEST(QuickEntry, EdgeCountCommit) {
    EXPECT_EQ(CommitEdgeCount(QuickField::Edit16, "0").focus, Control::Edit7);
    EXPECT_EQ(CommitEdgeCount(QuickField::Edit16, "2").focus, Control::Edit7);
    EXPECT_EQ(CommitEdgeCount(QuickField::Edit17, "1").focus, Control::Edit8);
    for (const char* text : {"3", "", "01", " 1", "-1"}) {
        SCOPED_TRACE(text);
        const TableOutcome outcome = CommitEdgeCount(QuickField::Edit17, text);
        EXPECT_EQ(outcome.error, 18);
        ASSERT_TRUE(outcome.notice);
        EXPECT_EQ(outcome.notice->kind, NoticeKind::Plain);
        EXPECT_EQ(outcome.notice->anchor, NoticeAnchor::Centred);
        EXPECT_EQ(outcome.fields, (std::vector<FieldText>{{Control::Edit17, ""}}));
        EXPECT_EQ(outcome.focus, Control::None);
    }
}

TEST(QuickEntry, CommitKeysAndFocusOrder) {
    EXPECT_TRUE(IsCommitKey(QuickField::Edit2, 13));
    EXPECT_TRUE(IsCommitKey(QuickField::Edit1, 20));
    EXPECT_FALSE(IsCommitKey(QuickField::Edit4, 9));
    EXPECT_TRUE(IsCommitKey(QuickField::Edit8, 9));
    EXPECT_FALSE(IsCommitKey(QuickField::Edit8, 32));

    // With banding the edge count fields Edit16 and Edit17 come after Edit6 and Edit7. Without it
    // Edit6 leads to Edit7 and Edit7 to Edit8.
    const std::vector<std::pair<QuickField, Control>> banded = {
        {QuickField::Edit1, Control::Edit2},
        {QuickField::Edit2, Control::Edit3},
        {QuickField::Edit3, Control::Edit4},
        {QuickField::Edit4, Control::None},
        {QuickField::Edit5, Control::Edit6},
        {QuickField::Edit6, Control::Edit16},
        {QuickField::Edit16, Control::Edit7},
        {QuickField::Edit7, Control::Edit17},
        {QuickField::Edit17, Control::Edit8},
        {QuickField::Edit8, Control::None},
        // The board comes before the sheet's name, the material before the part's.
        {QuickField::SheetMaterial, Control::SheetPrice},
        {QuickField::SheetPrice, Control::Edit1},
        {QuickField::PartMaterial, Control::Edit5}};
    for (const auto& [field, next] : banded) EXPECT_EQ(NextQuickEntryFocus(field, true), next);
    EXPECT_EQ(NextQuickEntryFocus(QuickField::Edit6, false), Control::Edit7);
    EXPECT_EQ(NextQuickEntryFocus(QuickField::Edit7, false), Control::Edit8);
}

// ---- cells ------------------------------------------------------------------------------

class FilledTables : public ::testing::Test {
protected:
    // Two sheets with quantities 2 and 3, and two parts A (4) and B (5), give totals of 5 and 9.
    void SetUp() override {
        AddSheet(project, "2800", "2070", "2");
        AddSheet(project, "1000", "500", "3");
        AddPart(project, "600", "400", "4", "A");
        AddPart(project, "300", "200", "5", "B");
    }
    Project project;
};

// Row 3 lies below the filled rows and row 0 is the header. Both are refused with notice 13 at the
// grid, and the remembered text is untouched.
TEST_F(FilledTables, SelectingBelowTheFilledRowsIsRefused) {
    for (InputTable table : {InputTable::Sheets, InputTable::Parts}) {
        project.RememberedCellText = "kept";
        const Control grid =
            table == InputTable::Sheets ? Control::StringGrid1 : Control::StringGrid2;
        for (int row : {3, 0}) {
            const CellSelection selection = SelectCell(project, table, 1, row, true);
            EXPECT_EQ(selection.action, CellAction::Refuse);
            ASSERT_TRUE(selection.notice);
            EXPECT_EQ(*selection.notice, At(NoticeAnchor::Control, 13, grid, 100, 150));
        }
        EXPECT_EQ(project.RememberedCellText, "kept");
    }
    Project empty;
    // An empty project refuses even row 1.
    EXPECT_EQ(SelectCell(empty, InputTable::Parts, 1, 1, false).action, CellAction::Refuse);
}

TEST_F(FilledTables, SelectingRemembersTheCellText) {
    // Selecting stores the cell's text to bring back if an edit is refused: the second sheet's
    // width is 500, the first part's initials are A.
    EXPECT_EQ(SelectCell(project, InputTable::Sheets, 2, 2, false).action, CellAction::Select);
    EXPECT_EQ(project.RememberedCellText, "500");
    EXPECT_EQ(SelectCell(project, InputTable::Parts, 4, 1, false).action, CellAction::Select);
    EXPECT_EQ(project.RememberedCellText, "A");
}

// Clicking part column 5 flips the grain instead of selecting: "0" becomes "1" and back, and the
// remembered text is unchanged.
TEST_F(FilledTables, GrainColumnTogglesInsteadOfSelecting) {
    project.RememberedCellText = "kept";
    const CellSelection first = SelectCell(project, InputTable::Parts, 5, 2, false);
    EXPECT_EQ(first.action, CellAction::GrainFlipped);
    EXPECT_TRUE(first.hidePreview);
    EXPECT_EQ(project.parts.Cell(5, 2), "1");
    SelectCell(project, InputTable::Parts, 5, 2, false);
    EXPECT_EQ(project.parts.Cell(5, 2), "0");
    EXPECT_EQ(project.parts.Cell(5, 1), "0");
    EXPECT_EQ(project.RememberedCellText, "kept");

    // Any other text counts as set: "x" becomes "0" when toggled.
    project.parts.SetCell(5, 1, "x");
    ToggleGrainCell(project, 1);
    EXPECT_EQ(project.parts.Cell(5, 1), "0");
    // Column 5 of the sheet table is nothing special.
    EXPECT_EQ(SelectCell(project, InputTable::Sheets, 4, 1, false).action, CellAction::Select);
}

TEST(GrainImages, ZeroOneOrNothing) {
    EXPECT_EQ(GrainImageIndex("0"), 15);
    EXPECT_EQ(GrainImageIndex("1"), 14);
    // A cell that is neither "0" nor "1" has no image, shown as -1.
    EXPECT_EQ(GrainImageIndex(""), -1);
}

// The picker opens only over part columns 6 to 9 with the last argument true. The thickness
// column, the sheet table or false select normally and remember the text.
TEST_F(FilledTables, BandPickerOnlyOverEdgeCellsWithBanding) {
    EXPECT_EQ(SelectCell(project, InputTable::Parts, 6, 1, true).action, CellAction::BandPicker);
    EXPECT_EQ(project.RememberedCellText, "-");
    EXPECT_EQ(SelectCell(project, InputTable::Parts, 9, 2, true).action, CellAction::BandPicker);
    EXPECT_EQ(SelectCell(project, InputTable::Parts, 6, 1, false).action, CellAction::Select);
    EXPECT_EQ(SelectCell(project, InputTable::Parts, 10, 1, true).action, CellAction::Select);
    EXPECT_EQ(SelectCell(project, InputTable::Sheets, 4, 1, true).action, CellAction::Select);
}

TEST_F(FilledTables, ChoosingABandWritesItsThreeCells) {
    // Column 8 is the first width edge: its name, thickness and mark go to columns 8, 12 and 16,
    // and the neighbouring edge keeps "-".
    const TableOutcome outcome = ChooseCellBand(project, ThreeBands(), 8, 2, 1);
    EXPECT_TRUE(outcome.hidePreview);
    EXPECT_EQ(project.parts.Cell(8, 2), "PVC1");
    EXPECT_EQ(project.parts.Cell(12, 2), "0.1");
    EXPECT_EQ(project.parts.Cell(16, 2), "+");
    EXPECT_EQ(project.parts.Cell(9, 2), "-");
    // Outside the edge columns or the filled rows nothing is written.
    ChooseCellBand(project, ThreeBands(), 10, 2, 1);
    ChooseCellBand(project, ThreeBands(), 6, 3, 1);
    EXPECT_EQ(project.parts.Cell(10, 2), "0");
    EXPECT_EQ(project.parts.Cell(6, 3), "");
}

TEST(SetEdgeBand, WritesNameThicknessAndMark) {
    Project project;
    // The count is set directly so row 4 counts as filled without entering three rows first.
    project.PartRowCount = 4;
    PartTable& parts = project.parts;
    ChooseCellBand(project, ThreeBands(), 7, 4, 2);
    EXPECT_EQ(parts.Cell(7, 4), "ABS2");
    EXPECT_EQ(parts.Cell(11, 4), "0.2");
    EXPECT_EQ(parts.Cell(15, 4), "=");
    // Index 9 is past the three records, so the edge falls back to no band: "-", "0" and an empty
    // mark.
    SetEdgeBand(parts.At(4).edges[1], ThreeBands(), 9);  // an entry the table lacks: no band
    EXPECT_EQ(parts.Cell(7, 4), "-");
    EXPECT_EQ(parts.Cell(11, 4), "0");
    EXPECT_EQ(parts.Cell(15, 4), "");
    ChooseCellBand(project, ThreeBands(), 5, 4, 1);  // not an edge column
    ChooseCellBand(project, ThreeBands(), 10, 4, 1);
    EXPECT_EQ(parts.Cell(5, 4), "");
    EXPECT_EQ(parts.Cell(14, 4), "");
}

TEST_F(FilledTables, CellEditsAreValidatedPerColumn) {
    struct Case {
        InputTable table;
        int column;
        LengthUnit unit;
        const char* typed;
        int error;
        const char* stored;  // the cell afterwards
    };
    // A rejected edit restores the remembered text. Accepted lengths are made canonical, and a
    // part quantity may be 0 but not negative. Materials are trimmed. Prices must be non-negative
    // decimal numbers with a point; a comma, words or an exponent give 902.
    const Case cases[] = {
        {InputTable::Sheets, 1, kMm, "2750.06", 0, "2750.1"},
        {InputTable::Sheets, 2, kMm, "wide", 272, "REMEMBERED"},
        {InputTable::Sheets, 2, kMm, "", 272, "REMEMBERED"},
        {InputTable::Parts, 1, kFeetInches, "5 6 7", 277, "REMEMBERED"},
        {InputTable::Parts, 2, kFeetInches, "5' 6\"", 0, "5' 6\""},
        {InputTable::Sheets, 1, kMm, "0", 33, "REMEMBERED"},
        {InputTable::Parts, 2, kMm, "-3", 33, "REMEMBERED"},
        {InputTable::Parts, 1, kFeetInches, "0", 33, "REMEMBERED"},
        {InputTable::Sheets, 3, kMm, "1.5", 272, "REMEMBERED"},
        {InputTable::Parts, 3, kMm, "-2", 272, "REMEMBERED"},
        {InputTable::Parts, 3, kMm, "x", 272, "REMEMBERED"},
        {InputTable::Parts, 3, kMm, "0", 0, "0"},
        {InputTable::Sheets, 4, kMm, "any text", 0, "any text"},
        {InputTable::Parts, 4, kMm, "", 0, ""},
        // Materials are free text without surrounding blanks; board prices are numbers.
        {InputTable::Sheets, 6, kMm, "  Oak 18 ", 0, "Oak 18"},
        {InputTable::Parts, 18, kMm, "HDF 3", 0, "HDF 3"},
        {InputTable::Sheets, 7, kMm, "45.50", 0, "45.50"},
        {InputTable::Sheets, 7, kMm, " 12 ", 0, "12"},
        {InputTable::Sheets, 7, kMm, "", 0, ""},
        {InputTable::Sheets, 7, kMm, "0", 0, "0"},
        {InputTable::Sheets, 7, kMm, "-5", 902, "REMEMBERED"},
        {InputTable::Sheets, 7, kMm, "12,5", 902, "REMEMBERED"},
        {InputTable::Sheets, 7, kMm, "cheap", 902, "REMEMBERED"},
        {InputTable::Sheets, 7, kMm, "2e9", 902, "REMEMBERED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in column " + std::to_string(c.column));
        // Each case edits a copy, so one case's stored text cannot affect the next.
        Project copy = project;
        TableGrid& grid = Grid(copy, c.table);
        copy.RememberedCellText = "REMEMBERED";
        grid.SetCell(c.column, 2, c.typed);
        const TableOutcome outcome = c.table == InputTable::Sheets
                                         ? ValidateSheetCell(copy, c.column, 2, c.unit)
                                         : ValidatePartCell(copy, c.column, 2, c.unit);
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(grid.Cell(c.column, 2), c.stored);
        EXPECT_TRUE(outcome.hidePreview);
        if (c.error != 0) {
            ASSERT_TRUE(outcome.notice);
            EXPECT_EQ(*outcome.notice, At(NoticeAnchor::Mouse, c.error));
        } else {
            EXPECT_FALSE(outcome.notice);
        }
    }
}

// Quantity 10 replaces 4, so 10 + 5 = 15. The sheet's 7 replaces 3, so 2 + 7 = 9, and each caption
// shows its new total.
TEST_F(FilledTables, AnAcceptedQuantityRenewsTheTotal) {
    project.parts.SetCell(3, 1, "10");
    EXPECT_TRUE(ValidatePartCell(project, 3, 1, kMm).Ok());
    EXPECT_EQ(project.PartQuantityTotal, 15);
    EXPECT_EQ(PartTableCaption("Parts", project), "Parts (15)");
    project.sheets.SetCell(3, 2, "7");
    EXPECT_TRUE(ValidateSheetCell(project, 3, 2, kMm).Ok());
    EXPECT_EQ(project.SheetQuantityTotal, 9);
    EXPECT_EQ(SheetTableCaption("Sheets", project), "Sheets (9)");
}

// Selecting stored "2800", and the rejected text is replaced by it whole.
TEST_F(FilledTables, ARejectedEditOfThePreviousTextComesBackWhole) {
    // Select, type, leave: the whole cycle restores what the cell had on selection.
    SelectCell(project, InputTable::Sheets, 1, 1, false);
    project.sheets.SetCell(1, 1, "5 6 7");
    EXPECT_EQ(ValidateSheetCell(project, 1, 1, kMm).error, 272);
    EXPECT_EQ(project.sheets.Cell(1, 1), "2800");
}

// ---- rows and totals --------------------------------------------------------------------

TEST_F(FilledTables, DeletingARowMovesTheRestUp) {
    // Parts A (4), B (5) and C (6) total 15. Deleting B leaves A and C with 10, C moves to row 2
    // with its band cells, and row 3 is emptied.
    AddPart(project, "100", "50", "6", "C");
    const auto question = DeleteRowQuestion(project, InputTable::Parts, 2);
    ASSERT_TRUE(question);
    EXPECT_EQ(*question, Question(At(NoticeAnchor::Mouse, 14)));
    ASSERT_TRUE(DeleteTableRow(project, InputTable::Parts, 2));
    EXPECT_EQ(project.PartRowCount, 2);
    EXPECT_EQ(project.PartQuantityTotal, 10);
    EXPECT_EQ(project.parts.Cell(4, 1), "A");
    EXPECT_EQ(project.parts.Cell(4, 2), "C");
    EXPECT_EQ(project.parts.Cell(6, 2), "-");
    for (int column = 1; column < kPartColumns; ++column)
        EXPECT_EQ(project.parts.Cell(column, 3), "") << column;
}

// Only rows 1 up to the count can be deleted; row 3 and the header row 0 give no question and no
// change.
TEST_F(FilledTables, DeletingIsOnlyForFilledRows) {
    EXPECT_FALSE(DeleteRowQuestion(project, InputTable::Sheets, 3));
    EXPECT_FALSE(DeleteRowQuestion(project, InputTable::Sheets, 0));
    EXPECT_FALSE(DeleteTableRow(project, InputTable::Sheets, 3));
    EXPECT_EQ(project.SheetRowCount, 2);
}

TEST(DeleteRow, TheOnlyRowLeavesAnEmptyTable) {
    Project project;
    AddSheet(project, "2800", "2070", "4");
    ASSERT_TRUE(DeleteTableRow(project, InputTable::Sheets, 1));
    EXPECT_EQ(project.SheetRowCount, 0);
    EXPECT_EQ(project.SheetQuantityTotal, 0);
    EXPECT_EQ(SheetTableCaption("Ploce", project), "Ploce (0)");
    EXPECT_EQ(project.sheets.Cell(1, 1), "");
    // A click on an empty table moves focus to its first entry field, Edit2 or Edit6. Once the
    // table has a row, no focus is given.
    EXPECT_EQ(EmptyTableClickFocus(project, InputTable::Sheets), Control::Edit2);
    EXPECT_EQ(EmptyTableClickFocus(project, InputTable::Parts), Control::Edit6);
    AddPart(project, "1", "1", "1");
    EXPECT_EQ(EmptyTableClickFocus(project, InputTable::Parts), Control::None);
}

// Clearing sheets asks at BitBtn3 with text 289, and clearing parts asks at the mouse with text
// 290. Cleared sheet cells, column 0 included, hold a single space, while cleared part cells are
// empty.
TEST_F(FilledTables, ClearingTheTables) {
    EXPECT_EQ(ClearTableQuestion(InputTable::Sheets),
              Question(At(NoticeAnchor::Control, 289, Control::BitBtn3, -200, 80)));
    EXPECT_EQ(ClearTableQuestion(InputTable::Parts),
              Question(At(NoticeAnchor::Mouse, 290, Control::None, -220, 0)));

    ClearTable(project, InputTable::Sheets);
    EXPECT_EQ(project.SheetRowCount, 0);
    EXPECT_EQ(project.SheetQuantityTotal, 0);
    for (int column = 0; column < kSheetColumns; ++column)
        EXPECT_EQ(project.sheets.Cell(column, 2), " ");
    EXPECT_EQ(project.PartRowCount, 2);

    ClearTable(project, InputTable::Parts);
    EXPECT_EQ(project.PartRowCount, 0);
    EXPECT_EQ(project.PartQuantityTotal, 0);
    for (int column = 1; column < kPartColumns; ++column)
        EXPECT_EQ(project.parts.Cell(column, 1), "");

    // A cleared table fills from row 1 again, and a deleted last row is empty, not blanked.
    AddSheet(project, "500", "500", "1");
    EXPECT_EQ(project.sheets.Cell(1, 1), "500");
    EXPECT_EQ(project.SheetQuantityTotal, 1);
    ASSERT_TRUE(DeleteTableRow(project, InputTable::Sheets, 1));
    for (int column = 1; column < kSheetColumns; ++column)
        EXPECT_EQ(project.sheets.Cell(column, 1), "") << column;
}

// The button sets every filled row to one value, starting with "1" and then alternating, and
// returns the image for the button. Rows below the filled ones stay empty.
TEST_F(FilledTables, GrainButtonAlternatesStartingWithOne) {
    const GrainToggle first = ToggleAllGrain(project);
    EXPECT_EQ(first.value, "1");
    EXPECT_EQ(first.buttonImage, 11);
    EXPECT_EQ(project.parts.Cell(5, 1), "1");
    EXPECT_EQ(project.parts.Cell(5, 2), "1");
    EXPECT_EQ(project.parts.Cell(5, 3), "");  // rows below stay empty
    const GrainToggle second = ToggleAllGrain(project);
    EXPECT_EQ(second.value, "0");
    EXPECT_EQ(second.buttonImage, 10);
    EXPECT_EQ(project.parts.Cell(5, 2), "0");
    EXPECT_EQ(ToggleAllGrain(project).value, "1");
}

// Only plain decimal integers within the int32 range parse. A plus sign, blanks, decimals,
// exponents or any value past the range give no value, while a single minus is allowed.
TEST(Quantities, ParseWholeNumbersOnly) {
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"0", 0},
        {"17", 17},
        {"-4", -4},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483648", INT32_MIN},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1.0", std::nullopt},
        {"+3", std::nullopt},
        {"3 ", std::nullopt},
        {"1e3", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ParseQuantity(text), value) << text;
}

// Unreadable cells add nothing and 100 in row 4 is left out, giving 5 + 7 = 12. With INT32_MAX in
// row 1, adding 7 stays at INT32_MAX.
TEST(Quantities, TotalSkipsBadCellsAndSaturates) {
    SheetTable grid;
    grid.SetCell(3, 1, "5");
    grid.SetCell(3, 2, "x");
    grid.SetCell(3, 3, "7");
    grid.SetCell(3, 4, "100");  // below the filled rows
    EXPECT_EQ(QuantityTotal(grid, 3), 12);
    grid.SetCell(3, 1, "2147483647");
    EXPECT_EQ(QuantityTotal(grid, 3), INT32_MAX);
}

TEST(Captions, LanguageTextAndTotal) {
    EXPECT_EQ(TableCaption("Sheets", 0), "Sheets (0)");
    EXPECT_EQ(TableCaption("", 12), " (12)");
    Project project;
    project.PartQuantityTotal = 42;
    EXPECT_EQ(PartTableCaption("Delovi", project), "Delovi (42)");
}

// The return value counts the cells that could not be converted; they are left as they were. 2750
// mm becomes 275 cm, and quantities are not touched.
TEST(UnitChange, LengthCellsAreRewrittenAndBadOnesCounted) {
    Project project;
    AddSheet(project, "2750", "1830", "1");
    AddPart(project, "600", "400", "1");
    project.parts.SetCell(10, 1, "1");
    project.parts.SetCell(12, 1, "junk");

    EXPECT_EQ(ConvertLengthCells(project, InputTable::Sheets, kMm, kCm), 0);
    EXPECT_EQ(project.sheets.Cell(1, 1), "275");
    EXPECT_EQ(project.sheets.Cell(2, 1), "183");
    EXPECT_EQ(project.sheets.Cell(3, 1), "1");

    EXPECT_EQ(ConvertLengthCells(project, InputTable::Parts, kMm, kCm), 1);
    EXPECT_EQ(project.parts.Cell(1, 1), "60");
    // A 1 mm band becomes 0.1 cm, while the "junk" thickness is kept and counted once.
    EXPECT_EQ(project.parts.Cell(10, 1), "0.1");
    EXPECT_EQ(project.parts.Cell(11, 1), "0");
    EXPECT_EQ(project.parts.Cell(12, 1), "junk");

    // A band thickness that came in decimal inches into fractional inches is converted as
    // the number it is.
    project.parts.SetCell(12, 1, "0.04");
    project.parts.SetCell(13, 1, "1/32\"");
    // From unit 4 to mm, "0.04" is read as a plain number of inches, 1.016 mm, stored as "1".
    // 1/32" is 0.79375 mm, stored as "0.8".
    EXPECT_EQ(ConvertLengthCells(project, InputTable::Parts, 4, kMm), 0);
    EXPECT_EQ(project.parts.Cell(12, 1), "1");
    EXPECT_EQ(project.parts.Cell(13, 1), "0.8");
}

}  // namespace
}  // namespace trimora

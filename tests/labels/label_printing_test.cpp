/*
 * Tests label printing from start to end. They check which labels a project yields: one per piece,
 * one per use of a used sheet, and one per offcut large enough. They check where a label style
 * puts labels on the paper, which styles are refused, which text lines a label carries, and what
 * reaches a RecordingPrintTarget. The Fixture builds a small project and its LabelSources, Job
 * wraps a style and per-class content into a LabelJob, and each printing test runs PrintLabels and
 * then inspects the recorded calls by kind.
 */
#include "labels/label_printing.h"

#include <gtest/gtest.h>

#include "core/text_numbers.h"
#include "support/recording_canvas.h"

namespace trimora {
namespace {

using test::CallKind;
using test::RecordingPrintTarget;

// The height argument goes into SizeWidth. Margins, gutters and units keep their defaults, so
// callers set only what a test needs.
LabelStyle Style(const char* length, const char* height, int rows, int columns) {
    LabelStyle style;
    style.Name = "test";
    style.SizeLength = length;
    style.SizeWidth = height;
    style.LayoutRows = rows;
    style.LayoutColumns = columns;
    return style;
}

// A 3 x 8 grid of 70 x 37 mm labels. 3 x 70 = 210 mm wide, and 0.5 + 8 x 37 + 0.5 = 297 mm high,
// which fills an A4 sheet exactly.
LabelStyle A4Three8() {
    LabelStyle style = Style("70", "37", 8, 3);
    style.MarginTop = "0.5";
    style.MarginBottom = "0.5";
    return style;
}

// PartRowCount is raised before any cell is written, so the first part lands in row 1. Columns 1
// to 4 take length, width, quantity and name, column 5 is left unset, and columns 6 to 9 take the
// four band cells, "-" by default.
void AddPart(Project& project, const char* length, const char* width, const char* qty,
             const char* name, std::array<const char*, 4> bands = {"-", "-", "-", "-"}) {
    const int row = ++project.PartRowCount;
    project.parts.SetCell(1, row, length);
    project.parts.SetCell(2, row, width);
    project.parts.SetCell(3, row, qty);
    project.parts.SetCell(4, row, name);
    for (int k = 0; k < 4; ++k)
        project.parts.SetCell(6 + k, row, bands[static_cast<std::size_t>(k)]);
}

// Two sheet rows, three sheet instances of 2800 x 2070, two layouts (the first used twice),
// three offcuts of which two are good.
struct Fixture {
    Project project;
    LabelSources sources;

    Fixture() {
        // The sheet cells are in the project's length unit (cm here, lengthUnit 1), while
        // SheetInstances below hold the same sizes ten times larger.
        project.SheetRowCount = 2;
        project.sheets.SetCell(1, 1, "280");
        project.sheets.SetCell(2, 1, "207");
        project.sheets.SetCell(4, 1, "Oak");
        project.sheets.SetCell(1, 2, "244");
        project.sheets.SetCell(2, 2, "122");
        project.sheets.SetCell(4, 2, "Birch");
        // Each instance is {length, width, row quantity, instance number, sheet row}, the order
        // the optimiser tests build. Instances 1 and 2 come from sheet row 1 and instance 3 from
        // row 2.
        project.input.SheetInstances = {
            {2800, 2070, 2, 1, 1}, {2800, 2070, 2, 2, 1}, {2440, 1220, 1, 3, 2}};
        AddPart(project, "70", "40", "3", "Door", {"ABS", "-", "ABS", "-"});
        // A quantity of 0 gives this row no labels, so the expected list jumps from part row 1 to
        // part row 3.
        AddPart(project, "50", "30", "0", "Never");
        AddPart(project, "60", "20", "2", "");
        // Each offcut is {sheet, x1, y1, x2, y2}. Only the first and third pass the size test,
        // which gives offcut labels 0 and 2.
        project.result.Offcuts = {
            {1, 0, 1000, 2800, 2070},  // reaches both sheet edges: 2800 x 1070
            {1, 2000, 0, 2030, 500},   // too narrow
            {3, 100, 100, 1100, 600},  // inside: 996 x 496
        };
        // The second value of each pair is how many used-sheet labels that layout gets: two for
        // layout 0 and one for layout 1.
        sources.layouts.layouts = {{1, 2}, {3, 1}};
        sources.project = &project;
        sources.CompanyName = "Shop";
        // Printed as the last line exactly as given, trailing space included.
        sources.dateText = "12/12/2026 - 14:35 ";
        sources.Testera = 4;
        sources.Visak = 60;
        sources.Visak2 = 60;
        sources.lengthUnit = 1;
        sources.bandCaptions = {"Band L1", "Band L2", "Band W1", "Band W2"};
    }
};

// One size line, shown and bold at 10 pt. The same shape is read back in the printing test, whose
// first text is bold and size 10.
LabelClassContent SizeOnly() {
    LabelClassContent content;
    content.border = true;
    content.items[0] = {true, true, 10, ""};
    return content;
}

// The classes flags are ordered parts, used sheets, offcuts, the same order LabelsToPrint takes.
// Every class gets the size-only content.
LabelJob Job(const LabelStyle& style, bool parts, bool used, bool offcuts) {
    LabelJob job;
    job.style = style;
    job.classes = {parts, used, offcuts};
    job.content = {SizeOnly(), SizeOnly(), SizeOnly()};
    return job;
}

// Part labels carry the 1-based part row and repeat once per piece: row 1 three times, row 3
// twice. Used-sheet labels carry the layout index once per repeat. Offcut labels carry the offcut
// index, and offcut 1 is dropped for being 30 wide.
TEST(LabelPrinting, CountsEveryPieceEveryUsedSheetAndEveryGoodOffcut) {
    Fixture f;
    const auto all = LabelsToPrint(f.sources, {true, true, true});
    const std::vector<LabelRef> expected = {
        {LabelClass::Parts, 1},      {LabelClass::Parts, 1},      {LabelClass::Parts, 1},
        {LabelClass::Parts, 3},      {LabelClass::Parts, 3},      {LabelClass::UsedSheets, 0},
        {LabelClass::UsedSheets, 0}, {LabelClass::UsedSheets, 1}, {LabelClass::Offcuts, 0},
        {LabelClass::Offcuts, 2}};
    EXPECT_EQ(all, expected);
    // Parts and offcuts without used sheets: the offcuts follow the last part label.
    const auto some = LabelsToPrint(f.sources, {true, false, true});
    // 5 part labels plus 2 offcut labels. The first offcut sits at index 5, right after the last
    // part.
    ASSERT_EQ(some.size(), 7u);
    EXPECT_EQ(some[5], (LabelRef{LabelClass::Offcuts, 0}));
    // At 1100 neither good offcut qualifies (2800 x 1070 and 996 x 496), so an offcut-only request
    // yields nothing.
    f.sources.Visak2 = 1100;
    EXPECT_TRUE(LabelsToPrint(f.sources, {false, false, true}).empty());
    // The offcut reaches the right and bottom edges of its 2800 x 2070 sheet, so neither side
    // loses the 4, giving 2800 x (2070 - 1000) = 1070.
    EXPECT_EQ(LabelOffcutSize(f.project, f.project.result.Offcuts[0], 4).length, 2800);
    EXPECT_EQ(LabelOffcutSize(f.project, f.project.result.Offcuts[0], 4).width, 1070);
}

TEST(LabelPrinting, PositionsOfAThreeByEightSheetAtThreeHundredDpi) {
    Fixture f;
    // 5 fixture labels plus 24 more gives 29. That is 24 per 3 x 8 page, so 2 pages.
    for (int k = 0; k < 24; ++k) AddPart(f.project, "10", "10", "1", "P");  // 29 labels
    RecordingPrintTarget target;
    const LabelPrintResult result =
        PrintLabels(target, Job(A4Three8(), true, false, false), f.sources);
    EXPECT_EQ(result.messageText, 0);
    EXPECT_EQ(result.labels, 29);
    EXPECT_EQ(result.pages, 2);
    const auto frames = target.Of(CallKind::FrameRect);
    ASSERT_EQ(frames.size(), 29u);
    // 300 dpi: 11.811 dots per mm, each edge on the dot nearest to where the style puts it
    // (the 0.5 mm top margin included; right and bottom exclusive, so the lines lie on dots
    // 827 and 443). The first label, the last of page one, the first of page two.
    EXPECT_EQ((std::array{frames[0].x1, frames[0].y1, frames[0].x2, frames[0].y2}),
              (std::array{0, 6, 828, 444}));
    EXPECT_EQ(frames[0].page, 1);
    // The second label starts at 70 mm x 11.811 = 826.8, rounded to dot 827. The first frame's x2
    // of 828 is that line plus one, because the right edge is exclusive.
    EXPECT_EQ((std::array{frames[1].x1, frames[1].y1}), (std::array{827, 6}));
    // Label 23 is column 2, row 7: x = 140 mm gives 1654, y = 0.5 + 7 x 37 = 259.5 mm gives 3065,
    // and 296.5 mm gives 3502 + 1. x2 stops at 2480, the 210 mm paper width.
    EXPECT_EQ((std::array{frames[23].x1, frames[23].y1, frames[23].x2, frames[23].y2}),
              (std::array{1654, 3065, 2480, 3503}));  // the frame stays on the page
    EXPECT_EQ(frames[23].page, 1);
    EXPECT_EQ((std::array{frames[24].x1, frames[24].y1}), (std::array{0, 6}));
    EXPECT_EQ(frames[24].page, 2);
    const auto texts = target.Of(CallKind::Text);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].text, "70 x 40");
    // The first text starts 12 dots right of and below the label's corner at (0, 6).
    EXPECT_EQ((std::array{texts[0].x1, texts[0].y1}), (std::array{12, 18}));
    EXPECT_TRUE(texts[0].font.bold);
    EXPECT_EQ(texts[0].font.size, 10);
    // The job title opens the recording and EndDoc closes it.
    EXPECT_EQ(target.calls.front().text, kLabelJobTitle);
    EXPECT_EQ(target.calls.back().kind, CallKind::EndDoc);
}

// A 3 x 2 grid holds 6 labels. Six labels fill one page and start no second; a seventh needs one
// NewPage. NewPage calls are therefore always pages - 1.
TEST(LabelPrinting, FullPageStartsNoEmptyPage) {
    struct Case {
        int parts;
        int pages;
    };
    for (const Case c : {Case{6, 1}, Case{7, 2}}) {
        Project project;
        for (int k = 0; k < c.parts; ++k) AddPart(project, "1", "1", "1", "");
        LabelSources sources;
        sources.project = &project;
        RecordingPrintTarget target;
        const LabelPrintResult result =
            PrintLabels(target, Job(Style("60", "40", 3, 2), true, false, false), sources);
        EXPECT_EQ(result.pages, c.pages) << c.parts;
        EXPECT_EQ(target.Of(CallKind::NewPage).size(), static_cast<std::size_t>(c.pages - 1));
    }
}

// Each position is margin + index x (size + gutter), with no sum carried across steps. Across: 10
// + 3 x (38.1 + 2.54) = 131.92. Down: label 39 is row 9, so 15.15 + 9 x (21.2 + 0.3) = 208.65.
// Positions run row by row, so index 4 opens row 1.
TEST(LabelPrinting, LabelsStandAtTheirExactPlaces) {
    // Fractional sizes and gutters add up over a row and down a column without drifting.
    LabelStyle style = Style("38.1", "21.2", 10, 4);
    style.MarginLeft = "10";
    style.MarginTop = "15.15";
    style.GutterHorizontal = "2.54";
    style.GutterVertical = "0.3";
    const auto positions = LabelPagePositions(*LabelGeometryOf(style), 0, 0);
    ASSERT_EQ(positions.size(), 40u);
    EXPECT_NEAR(positions[1].x, 50.64, 1e-9);
    EXPECT_NEAR(positions[3].x, 131.92, 1e-9);
    EXPECT_NEAR(positions[4].y, 36.65, 1e-9);
    EXPECT_NEAR(positions[39].y, 208.65, 1e-9);
    EXPECT_NEAR(positions[39].x, 131.92, 1e-9);
}

TEST(LabelPrinting, MarginsAreMeasuredFromThePaperEdge) {
    LabelStyle style = Style("50", "20", 1, 1);
    style.MarginLeft = "5";
    // The third argument is the printer's unprintable left edge, so 5 - 4.2 = 0.8 mm inside the
    // printable area.
    EXPECT_NEAR(LabelPagePositions(*LabelGeometryOf(style), 4.2, 0)[0].x, 0.8, 1e-9);
    style.MarginLeft = "10";
    EXPECT_NEAR(LabelPagePositions(*LabelGeometryOf(style), 4.2, 0)[0].x, 5.8, 1e-9);
    // A margin inside the printer's edge starts at the printable area, not beyond it.
    style.MarginLeft = "3";
    EXPECT_EQ(LabelPagePositions(*LabelGeometryOf(style), 4.2, 0)[0].x, 0);
}

TEST(LabelPrinting, StylesThatCannotBePrintedAreRefused) {
    Fixture f;
    // Three 2.625 in labels, two 0.125 in gutters and a 0.1875 in left margin need 8.3125 in.
    // Letter is 8.5 in wide and accepts it; A4 is about 8.27 in wide and refuses it.
    LabelStyle inch = Style("2.625", "1", 10, 3);
    inch.SizeUnit = 2;
    inch.MarginUnit = 2;
    inch.GutterUnit = 2;
    inch.MarginLeft = "0.1875";
    inch.MarginTop = "0.5";
    inch.GutterHorizontal = "0.125";
    EXPECT_EQ(CheckLabelStyle(inch, 215.9, 279.4), 0);  // Letter
    EXPECT_EQ(CheckLabelStyle(inch, 210, 297), kTextLabelStyleNotPrintable);
    EXPECT_EQ(CheckLabelStyle(A4Three8(), 210, 297), 0);

    // Each variant breaks one rule: 9 x 37 mm rows overflow 297 mm, zero columns, a gutter that is
    // not a number, zero label height, and a negative margin. A refused style must leave the
    // target untouched, with not even a job started.
    LabelStyle nine = A4Three8();
    nine.LayoutRows = 9;
    LabelStyle noColumns = A4Three8();
    noColumns.LayoutColumns = 0;
    LabelStyle text = A4Three8();
    text.GutterVertical = "wide";
    LabelStyle zero = A4Three8();
    zero.SizeWidth = "0";
    LabelStyle negative = A4Three8();
    negative.MarginLeft = "-3";
    for (const LabelStyle& style : {nine, noColumns, text, zero, negative}) {
        RecordingPrintTarget target;
        const LabelPrintResult result =
            PrintLabels(target, Job(style, true, true, true), f.sources);
        EXPECT_EQ(result.messageText, kTextLabelStyleNotPrintable);
        EXPECT_TRUE(target.calls.empty()) << target.Dump();
    }
    // With no class chosen there are no labels, and PrintLabels starts no document.
    RecordingPrintTarget none;
    EXPECT_EQ(PrintLabels(none, Job(A4Three8(), false, false, false), f.sources).labels, 0);
    EXPECT_TRUE(none.calls.empty());
}

TEST(LabelPrinting, LinesFollowTheContentOrderWithTheBandLineAfterTheSize) {
    Fixture f;
    LabelClassContent content;
    for (auto& item : content.items) item = {true, false, 8, ""};
    // Every other item is shown at 8 pt and not bold.
    content.items[0].output = false;  // no size line: the band line still comes
    content.items[5].text = "For: ";
    f.project.details = {"Kitchen", "Ana", "Marko", "Petrovic", "Street 1",
                         "Town",    "",    "555",   "note"};
    const auto lines = LabelLines({LabelClass::Parts, 1}, content, f.sources);
    std::vector<std::string> texts;
    for (const LabelLine& line : lines) texts.push_back(line.text);
    // After the band line, the lines follow the project details in order. Details 2 and 3 are
    // joined with a space behind the item's "For: " prefix, the town line begins with a space, and
    // the empty detail leaves a single space. The date comes last.
    const std::vector<std::string> expected = {"ini-Door Band L1-ABS Band W1-ABS ",
                                               "Door",
                                               "Shop",
                                               "Kitchen",
                                               "Ana",
                                               "For: Marko Petrovic",
                                               "Street 1",
                                               " Town",
                                               " ",
                                               "555",
                                               "note",
                                               "12/12/2026 - 14:35 "};
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(lines[0].fontsize, 9);

    // Offcut 2 measures 996 x 496 and is shown in cm because lengthUnit is 1.
    const auto offcut = LabelLines({LabelClass::Offcuts, 2}, SizeOnly(), f.sources);
    ASSERT_EQ(offcut.size(), 1u);
    EXPECT_EQ(offcut[0].text, "9.96 x 4.96");  // cm
    content.items[0].output = true;
    // Used-sheet label 1 is layout {3, 1}. Instance 3 comes from sheet row 2, so the label shows
    // its cell size and its name, Birch.
    const auto used = LabelLines({LabelClass::UsedSheets, 1}, content, f.sources);
    EXPECT_EQ(used[0].text, "244 x 122");
    EXPECT_EQ(used[1].text, "Birch");
    const auto offcutName = LabelLines({LabelClass::Offcuts, 0}, content, f.sources);
    // Offcuts have no name, so that line is produced but not drawn.
    EXPECT_FALSE(offcutName[1].drawn);
}

TEST(LabelPrinting, TextStaysInsideItsLabel) {
    Fixture f;
    // A 300-character name is far wider than a 70 mm label.
    f.project.parts.SetCell(4, 1, std::string(300, 'W'));
    LabelJob job = Job(A4Three8(), true, false, false);
    for (auto& item : job.content[0].items) item = {true, false, 20, "x"};
    RecordingPrintTarget target;
    // Integer division makes this 4 dots per point, and the height check below uses 20 x 300 / 72
    // = 83 dots.
    target.pixelsPerPoint = 300 / 72;
    PrintLabels(target, job, f.sources);
    const auto frames = target.Of(CallKind::FrameRect);
    const auto texts = target.Of(CallKind::Text);
    ASSERT_FALSE(texts.empty());
    for (const auto& text : texts) {
        const auto& frame = frames[0];
        // Only texts of the first label are checked: any that start at or past the second label's
        // left edge, or at or below y 437, are skipped.
        if (text.x1 >= frames[1].x1 || text.y1 >= 437) continue;
        test::RecordingCanvas metrics;
        metrics.pixelsPerPoint = target.pixelsPerPoint;
        metrics.SetFont(text.font);
        EXPECT_LE(text.x1 + metrics.TextWidth(text.text), frame.x2) << text.text;
        EXPECT_LE(text.y1 + 20 * 300 / 72, frame.y2) << text.text;
    }
}

}  // namespace
}  // namespace trimora

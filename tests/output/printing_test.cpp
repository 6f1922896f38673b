/*
 * Drives the diagram, cover, rich-text and table printouts through a RecordingPrintTarget and
 * checks the recorded calls: page geometry, slot positions and scales, header, caption and
 * dimension texts, page breaks, copies, ranges and cut-list pages, mostly at 300 dpi. The
 * PrintingTest fixture holds one project, its layout list, the print settings and the target. Use
 * must run before any print, and tests that print more than once clear the target between runs, so
 * the recorded calls belong to the last run only. Free-standing tests cover the page heading, the
 * document title, date formats and the table printouts.
 */
#include "output/printing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "core/text_numbers.h"
#include "output/date_format.h"
#include "output/table_printout.h"
#include "support/recording_canvas.h"

namespace trimora {
namespace {

using test::CallKind;
using test::CanvasCall;
using test::RecordingPrintTarget;

// Text ids print as "T<n>", as the expected headings T484 and T485 and the titles T196 show.
std::string Text(int n) {
    return "T" + std::to_string(n);
}

// A fixed print time makes the header and cover time strings exact.
const DateTime kWhen{2026, 3, 7, 9, 5, 0};

// n layouts on n different 2800 x 2070 mm sheets; sheet row r is described "S<r>" and holds
// part row r, 600 x 400 in the top-left corner, and two offcuts: a large one that reaches
// both far edges and a strip 500 mm long and only 5 mm high below the part.
Project MakeProject(int n) {
    Project p;
    p.SheetRowCount = n;
    p.PartRowCount = n;
    for (int r = 1; r <= n; ++r) {
        p.sheets.SetCell(1, r, "2800");
        p.sheets.SetCell(2, r, "2070");
        p.sheets.SetCell(3, r, "1");
        p.sheets.SetCell(4, r, "S" + std::to_string(r));
        p.parts.SetCell(1, r, "600");
        p.parts.SetCell(2, r, "400");
        p.parts.SetCell(3, r, "1");
        p.parts.SetCell(4, r, "P" + std::to_string(r));
        p.input.SheetInstances.push_back({28000, 20700, 1, r, r});
        p.result.PlacedParts.push_back({r, 0, 0, 6004, 4004, 0, r});
        p.result.Offcuts.push_back({r, 6004, 0, 28000, 20700});
        p.result.Offcuts.push_back({r, 0, 4004, 5004, 4054});
    }
    return p;
}

class PrintingTest : public ::testing::Test {
protected:
    // Visak 60 is the height up to which the tests expect offcuts to be hatched instead of sized.
    // 4 pixels per point is 300 / 72 rounded down, the resolution most expectations assume.
    PrintingTest() {
        settings.lengthUnit = 0;
        settings.areaStyle = 2;
        settings.Testera = 4;
        settings.Visak = 60;
        // Name and details join into the heading " Velmar - Creator of the Trimora".
        settings.CompanyName = "Velmar";
        settings.CompanyDetails = " - Creator of the Trimora";
        target.pixelsPerPoint = 4;
    }
    // Replaces the project and its layouts. The file name is set afterwards because MakeProject
    // returns a fresh project, and the heading shows only its last part, kitchen.trp.
    void Use(int layoutCount) {
        project = MakeProject(layoutCount);
        layouts = BuildLayoutList(project.input.SheetInstances, project.result.PlacedParts, true,
                                  project.SheetRowCount);
        project.fileName = "/home/shop/Projects/kitchen.trp";
    }
    // Scales the 2480 x 3508 portrait page of 300 dpi to the given dpi; pixels per point use
    // integer division, so 600 dpi gives 8.
    void SetDpi(int dpi) {
        target.dpiX = target.dpiY = dpi;
        target.portraitWidth = 2480 * dpi / 300;
        target.portraitHeight = 3508 * dpi / 300;
        target.pixelsPerPoint = dpi / 72;
    }
    // Returns 0 when the document printed; the target keeps every call with its page number.
    int PrintDiagrams(int perPage, LayoutSpan span, int copies = 1) {
        DiagramJob job;
        job.layoutsPerPage = perPage;
        job.copies = copies;
        job.span = span;
        job.when = kWhen;
        job.projectFileName = project.fileName;
        return PrintDiagramDocument(target, project, layouts, job, settings, Text);
    }
    // The diagram captions (font 7), in drawing order.
    std::vector<CanvasCall> Captions() const {
        std::vector<CanvasCall> out;
        for (const CanvasCall& c : target.Of(CallKind::Text))
            if (c.font.size == 7) out.push_back(c);
        return out;
    }
    // The first page begins without a NewPage call, hence the added one.
    int Pages() const { return static_cast<int>(target.Of(CallKind::NewPage).size()) + 1; }

    Project project;
    LayoutList layouts;
    PrintSettings settings;
    RecordingPrintTarget target;
};

TEST_F(PrintingTest, PageGeometryAndSlotsAt300Dpi) {
    const DiagramPageGeometry g = DiagramGeometry(3508, 2480, 300);
    // On the landscape 3508 x 2480 page at 300 dpi, the usable area is 3157 x 2232, the top margin
    // 248, the left margin 175, and a point is 4 pixels.
    EXPECT_EQ(std::tie(g.uw, g.uh, g.tm, g.lm, g.pt), std::make_tuple(3157, 2232, 248, 175, 4));
    EXPECT_THAT(DiagramSlots(g, 1), ::testing::ElementsAre(Slot{175, 248}));
    // The second column starts at 175 + 3157 / 2 = 1753. The second row at 1396 matches 248 +
    // (2232 + 64) / 2, where 64 pixels are 16 points.
    EXPECT_THAT(DiagramSlots(g, 4), ::testing::ElementsAre(Slot{175, 248}, Slot{1753, 248},
                                                           Slot{175, 1396}, Slot{1753, 1396}));
    // Portrait for two a page: 2480 x 3508.
    const DiagramPageGeometry p = DiagramGeometry(2480, 3508, 300);
    // Portrait swaps the sides: usable 2232 x 3157, with margins 124 and 350. The second slot at
    // 1960 matches 350 + (3157 + 64) / 2, truncated.
    EXPECT_THAT(DiagramSlots(p, 2), ::testing::ElementsAre(Slot{124, 350}, Slot{124, 1960}));
    // Down: (uh - tm - 16 pt) / W, or / 2W; across: uw / L, or / 2L.
    EXPECT_DOUBLE_EQ(DiagramScale(g, 1, 28000, 20700), 1920.0 / 20700);
    EXPECT_DOUBLE_EQ(DiagramScale(g, 4, 28000, 20700), 1920.0 / 41400);
    // Portrait, two a page: 3157 - 350 - 64 = 2743, over twice the width, 41400.
    EXPECT_DOUBLE_EQ(DiagramScale(p, 2, 28000, 20700), 2743.0 / 41400);
    // A zero length gives scale 0.
    EXPECT_EQ(DiagramScale(g, 1, 0, 20700), 0.0);
}

TEST_F(PrintingTest, OneLayoutAPageDrawsPartsOffcutsCaptionAndHeaderAt300Dpi) {
    Use(1);
    ASSERT_EQ(PrintDiagrams(1, {0, 0}), 0);
    EXPECT_EQ(target.GetOrientation(), Orientation::Landscape);
    const std::vector<CanvasCall> frames = target.Of(CallKind::FrameRect);
    // k = 1920 / 20700: the part ends at 175 + 6004 k, 248 + 4004 k.
    const double k = 1920.0 / 20700;
    ASSERT_GE(frames.size(), 4u) << target.Dump();
    // Header frame from 8 pt down, past tm / 2 where the heading and the date need it: 4 px
    // inside it the heading (72 px), the date (48 px) and 4 px below.
    EXPECT_EQ(std::tie(frames[0].x1, frames[0].y1, frames[0].x2, frames[0].y2),
              std::make_tuple(0, 32, 3157, 160));
    // The part's frame, truncated to whole pixels from its scaled corner 6004 x 4004.
    EXPECT_EQ(std::tie(frames[1].x1, frames[1].y1, frames[1].x2, frames[1].y2),
              std::make_tuple(175, 248, static_cast<int>(175 + 6004 * k),
                              static_cast<int>(248 + 4004 * k)));
    // Part labels in font 8 as on screen, initials 2 x 8 points left of the right edge.
    const auto initials = target.TextsEqual("P1");
    ASSERT_EQ(initials.size(), 1u);
    // 2 x 8 points at 300 dpi are 66.67 pixels, subtracted before truncating.
    EXPECT_EQ(initials[0].x1,
              static_cast<int>(static_cast<int>(175 + 6004 * k) - 2 * 300 * 8.0 / 72));
    EXPECT_EQ(initials[0].font.size, 8);
    ASSERT_EQ(target.TextsEqual("600").size(), 1u);  // cut length, centred below the top
    // The large offcut reaches both far edges: its sizes without a kerf deduction, font 6.
    const auto length = target.TextsEqual("2199.6");
    ASSERT_EQ(length.size(), 1u) << target.Dump();
    // The large offcut spans 6004 to 28000, that is 21996, printed as 2199.6. Its text is placed 5
    // pixels left of the offcut's middle and 4 pixels below the slot's top.
    EXPECT_EQ(length[0].x1, static_cast<int>(175 + (6004 + 28000) * k / 2 - 5));
    EXPECT_EQ(length[0].y1, 248 + 4);
    EXPECT_EQ(length[0].font.size, 6);
    EXPECT_EQ(target.TextsEqual("2070").size(), 1u);
    // Caption: description, size, area, and the report's yield: 600 x 400 of 2800 x 2070.
    const std::vector<CanvasCall> captions = Captions();
    ASSERT_EQ(captions.size(), 1u);
    // Area 2.8 x 2.07 = 5.796 m²; PI% is 600 x 400 / (2800 x 2070) = 4.141 %.
    EXPECT_EQ(captions[0].text, "S1 2800x2070=5.796 m² PI%=4.141 (x1)");
    // The caption stands 58 pixels, 14 points at 300 dpi, above the slot's top.
    EXPECT_EQ(std::tie(captions[0].x1, captions[0].y1), std::make_tuple(175, 248 - 58));
    // Header texts.
    const auto heading =
        target.TextsEqual(" Velmar - Creator of the Trimora · T484 1 T485 1 · kitchen.trp");
    ASSERT_EQ(heading.size(), 1u) << target.Dump();
    // The heading starts 4 pixels inside the header frame that begins at 32; the date line follows
    // 72 pixels lower, at 108.
    EXPECT_EQ(std::tie(heading[0].x1, heading[0].y1), std::make_tuple(4, 36));
    const auto printed = target.TextsEqual(" T189 07/03/2026  -  09:05 ");
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(std::tie(printed[0].x1, printed[0].y1), std::make_tuple(4, 108));
    const auto brand = target.TextsEqual(" Trimora ");
    ASSERT_EQ(brand.size(), 1u);
    // The brand text sits 640 pixels in from the page's right edge and 80 up from its bottom.
    EXPECT_EQ(std::tie(brand[0].x1, brand[0].y1), std::make_tuple(3508 - 640, 2480 - 80));
    EXPECT_EQ(target.Of(CallKind::BeginDoc).size(), 1u);
    EXPECT_EQ(target.Of(CallKind::EndDoc).size(), 1u);
}

TEST_F(PrintingTest, At600DpiThePointUnitIs8AndTheHeaderFrameStartsAt64) {
    Use(1);
    SetDpi(600);
    ASSERT_EQ(PrintDiagrams(1, {0, 0}), 0);
    const CanvasCall frame = target.Of(CallKind::FrameRect).front();
    // At 600 dpi every header value doubles: 8 points are 64 pixels, and the frame ends at 2 x 160
    // = 320 and 2 x 3157 = 6314.
    EXPECT_EQ(std::tie(frame.x1, frame.y1, frame.x2, frame.y2), std::make_tuple(0, 64, 6314, 320))
        << target.Dump();
    // The top margin doubles to 496, and the caption stays 14 points above it: 600 x 14 / 72 = 116
    // pixels.
    EXPECT_EQ(Captions().front().y1, 496 - 600 * 14 / 72);
}

TEST_F(PrintingTest, FourAPageWithFiveLayoutsPutsTheFifthTopLeftOnPageTwo) {
    Use(5);
    ASSERT_EQ(PrintDiagrams(4, {0, 4}), 0);
    EXPECT_EQ(Pages(), 2);
    const std::vector<CanvasCall> captions = Captions();
    ASSERT_EQ(captions.size(), 5u);
    EXPECT_EQ(captions[3].page, 1);
    // The fourth layout fills the bottom-right slot of page 1.
    EXPECT_EQ(std::tie(captions[3].x1, captions[3].y1), std::make_tuple(1753, 1396 - 58));
    EXPECT_EQ(captions[4].page, 2);
    EXPECT_EQ(captions[4].text.substr(0, 3), "S5 ");
    EXPECT_EQ(std::tie(captions[4].x1, captions[4].y1), std::make_tuple(175, 248 - 58));
    // One header per page, carrying its page number and the page count.
    EXPECT_EQ(
        target.TextsEqual(" Velmar - Creator of the Trimora · T484 2 T485 2 · kitchen.trp").size(),
        1u);
    // The brand is printed once on each page, so twice.
    EXPECT_EQ(target.TextsEqual(" Trimora ").size(), 2u);
}

// With the cut list on, each page of diagrams is followed by the cut list of each of its
// layouts on a page of its own, and the diagrams carry their cut numbers (four cuts each: the
// offcut beside the part, the part, the waste below the strip and the end of the thin offcut).
TEST_F(PrintingTest, CutListPagesFollowTheirPageOfDiagrams) {
    Use(5);
    DiagramJob job;
    job.layoutsPerPage = 4;
    job.span = {0, 4};
    job.when = kWhen;
    job.cutList = true;
    ASSERT_EQ(PrintDiagramDocument(target, project, layouts, job, settings, Text), 0);
    // Diagrams 1–4 are on page 1, their four cut lists on pages 2–5, diagram 5 on page 6 and its
    // cut list on page 7.
    EXPECT_EQ(Pages(), 7);
    std::vector<std::pair<int, std::string>> titles;
    for (const CanvasCall& c : target.Of(CallKind::Text))
        if (c.text.rfind("T196 ", 0) == 0) titles.emplace_back(c.page, c.text.substr(0, 11));
    EXPECT_THAT(titles,
                ::testing::ElementsAre(std::pair(2, "T196 1 (x1)"), std::pair(3, "T196 2 (x1)"),
                                       std::pair(4, "T196 3 (x1)"), std::pair(5, "T196 4 (x1)"),
                                       std::pair(7, "T196 5 (x1)")));
    std::vector<std::string> numbers;
    for (const CanvasCall& c : target.Of(CallKind::Text))
        if (c.page == 6 && c.font.size == 9 && c.font.bold) numbers.push_back(c.text);
    EXPECT_THAT(numbers, ::testing::ElementsAre("1", "2", "3", "4"));
    // Every list page carries the header with its page number of the seven.
    EXPECT_EQ(target.TextsEqual(" Velmar - Creator of the Trimora · T484 7 T485 7").size(), 1u);
}

TEST_F(PrintingTest, CutNumbersCoverNoDimensionOrName) {
    // The first cut runs down the whole sheet beside the part; its middle is where the large
    // offcut's width stands.
    Use(1);
    DiagramJob job;
    job.span = {0, 0};
    job.when = kWhen;
    job.cutList = true;
    ASSERT_EQ(PrintDiagramDocument(target, project, layouts, job, settings, Text), 0);
    std::vector<CanvasCall> numbers, texts;
    for (const CanvasCall& c : target.Of(CallKind::Text)) {
        if (c.page != 1) continue;
        // Cut numbers are 9-point bold; dimensions and names are 8 or 6 point.
        if (c.font.size == 9 && c.font.bold)
            numbers.push_back(c);
        else if (c.font.size == 8 || c.font.size == 6)
            texts.push_back(c);
    }
    ASSERT_EQ(numbers.size(), 4u);
    // Exactly one "2070" stands on page 1: the large offcut's width, which lies where the first
    // cut's number would be centred.
    ASSERT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const CanvasCall& c) { return c.text == "2070"; }),
              1);
    // Builds boxes from each text's origin and its recorded size at 4 pixels per point; the strict
    // comparisons let boxes whose edges only touch pass.
    const auto overlap = [](const CanvasCall& a, const CanvasCall& b) {
        const int aw = test::RecordedTextWidth(a.text, a.font, 4);
        const int ah = test::RecordedTextHeight(a.text, a.font, 4);
        const int bw = test::RecordedTextWidth(b.text, b.font, 4);
        const int bh = test::RecordedTextHeight(b.text, b.font, 4);
        return a.x1 < b.x1 + bw && b.x1 < a.x1 + aw && a.y1 < b.y1 + bh && b.y1 < a.y1 + ah;
    };
    for (const CanvasCall& n : numbers)
        for (const CanvasCall& t : texts) EXPECT_FALSE(overlap(n, t)) << n.text << " on " << t.text;
}

TEST(PageHeading, CompanyPageOfPagesAndFileJoinedByDots) {
    struct Case {
        const char* name;
        const char* details;
        int page, pages;
        const char* file;
        const char* heading;
    };
    const Case cases[] = {
        {"Velmar", " - Main St 1", 1, 5, "/jobs/kitchen.trp",
         " Velmar - Main St 1 · T484 1 T485 5 · kitchen.trp"},
        {"", "", 2, 3, "", " T484 2 T485 3"},
        {"Shop", "", 1, 1, "C:\\jobs\\a.trp", " Shop · T484 1 T485 1 · a.trp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageHeading(c.name, c.details, c.page, c.pages, c.file, Text), c.heading);
}

TEST(DocumentTitle, TheProjectsName) {
    EXPECT_EQ(DocumentTitle("/home/shop/Projects/kitchen.trp"), "kitchen");
    // Only the last extension is dropped, and an empty path gives "Trimora".
    EXPECT_EQ(DocumentTitle("C:\\jobs\\job.v2.trp"), "job.v2");
    EXPECT_EQ(DocumentTitle(""), "Trimora");
}

TEST_F(PrintingTest, TwoCopiesOfThreeLayoutsGiveSixPagesTheSecondCopyOnAFreshPage) {
    Use(3);
    ASSERT_EQ(PrintDiagrams(1, {0, 2}, 2), 0);
    EXPECT_EQ(Pages(), 6);
    std::vector<std::pair<int, std::string>> seen;
    for (const CanvasCall& c : Captions()) seen.emplace_back(c.page, c.text.substr(0, 2));
    // At one layout a page, the second copy starts again at S1 on page 4.
    EXPECT_THAT(seen,
                ::testing::ElementsAre(std::pair(1, "S1"), std::pair(2, "S2"), std::pair(3, "S3"),
                                       std::pair(4, "S1"), std::pair(5, "S2"), std::pair(6, "S3")));
}

TEST_F(PrintingTest, TwoCopiesAtFourAPageStartTheSecondCopyOnANewPage) {
    Use(3);
    ASSERT_EQ(PrintDiagrams(4, {0, 2}, 2), 0);
    EXPECT_EQ(Pages(), 2);
    const std::vector<CanvasCall> captions = Captions();
    ASSERT_EQ(captions.size(), 6u);
    EXPECT_EQ(captions[3].page, 2);
    // Three layouts leave slot four of page 1 empty; the second copy starts on page 2 in the first
    // slot, at x 175.
    EXPECT_EQ(captions[3].x1, 175);
}

TEST_F(PrintingTest, SelectionPrintsTheCurrentLayoutInTheFirstSlot) {
    Use(3);
    // A selection prints the current layout, index 2, alone, not the 1..1 given in the range.
    const LayoutSpan span = LayoutsToPrint({PrintRangeKind::Selection, 1, 1}, 3, 2);
    EXPECT_EQ(std::tie(span.first, span.last), std::make_tuple(2, 2));
    ASSERT_EQ(PrintDiagrams(4, span), 0);
    const std::vector<CanvasCall> captions = Captions();
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0].text.substr(0, 3), "S3 ");
    EXPECT_EQ(std::tie(captions[0].page, captions[0].x1, captions[0].y1),
              std::make_tuple(1, 175, 190));
}

TEST_F(PrintingTest, RangesAndProposedPages) {
    struct Case {
        PrintRange range;
        int32_t count, current, first, last;
    };
    const Case cases[] = {
        {{PrintRangeKind::All, 1, 1}, 4, 2, 0, 3},   {{PrintRangeKind::Pages, 2, 3}, 4, 0, 1, 2},
        {{PrintRangeKind::Pages, 3, 9}, 4, 0, 2, 3},  // clamped to the list
        {{PrintRangeKind::Pages, 3, 2}, 4, 0, 2, 1},  // reversed: nothing
        {{PrintRangeKind::All, 1, 1}, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        const LayoutSpan s = LayoutsToPrint(c.range, c.count, c.current);
        EXPECT_EQ(std::tie(s.first, s.last), std::tie(c.first, c.last));
    }
    // With current 0, pages 1 to 5 are proposed, with from and to both on 1. With current 3, page
    // 4 is proposed, one past the 0-based index.
    const ProposedPages fromMenu = ProposePages(5, 0);
    EXPECT_EQ(std::tie(fromMenu.minPage, fromMenu.maxPage, fromMenu.fromPage, fromMenu.toPage),
              std::make_tuple(1, 5, 1, 1));
    const ProposedPages shown = ProposePages(5, 3);
    EXPECT_EQ(std::tie(shown.fromPage, shown.toPage), std::make_tuple(4, 4));
}

TEST_F(PrintingTest, OffcutsUpToVisakAreHatchedAndFramedWithoutSizes) {
    Use(1);
    settings.Visak = 60;  // the strip is 50 high
    ASSERT_EQ(PrintDiagrams(1, {0, 0}), 0);
    const double k = 1920.0 / 20700;
    // 4004 and 4054 scale to the strip's top and bottom. Its right end is 175 + 5004 k = 639,
    // hence the x1 < 640 tests below.
    const int top = static_cast<int>(248 + 4004 * k), bottom = static_cast<int>(248 + 4054 * k);
    const auto frames = target.Of(CallKind::FrameRect);
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [&](const CanvasCall& c) {
        return c.x1 == 175 && c.y1 == top && c.y2 == bottom;
    })) << target.Dump();
    // Hatch lines (dotted, 30 pixels apart) run inside the strip; no text stands in it.
    bool hatched = false;
    // Every line on the page must be dotted, so all lines found here are hatch lines.
    for (const CanvasCall& c : target.Of(CallKind::Line)) {
        EXPECT_EQ(c.pen.style, PenStyle::Dot);
        if (c.y1 >= top && c.y2 <= bottom && c.x1 < 640) hatched = true;
    }
    EXPECT_TRUE(hatched);
    for (const CanvasCall& c : target.Of(CallKind::Text))
        EXPECT_FALSE(c.font.size == 6 && c.y1 >= top - 10 && c.y1 <= bottom && c.x1 < 640)
            << test::Describe(c);
    // The strip's sizes would read 500 and 4.6, that is 5004 and 50 each less 4, so neither may
    // appear.
    EXPECT_TRUE(target.TextsEqual("500").empty());
    EXPECT_TRUE(target.TextsEqual("4.6").empty());
    // With a lower minimum the strip would carry its sizes, but 5 mm are 4 printer pixels:
    // no text fits into it, and none runs over the part above.
    target.Clear();
    // At 40, the 50-high strip lies above the limit.
    settings.Visak = 40;
    ASSERT_EQ(PrintDiagrams(1, {0, 0}), 0);
    EXPECT_TRUE(target.TextsEqual("500").empty()) << target.Dump();
    EXPECT_TRUE(target.TextsEqual("4.6").empty());
    // A strip 100 mm high has room: above the minimum it carries both sizes.
    project.result.Offcuts[1] = {1, 0, 4004, 5004, 5004};
    target.Clear();
    ASSERT_EQ(PrintDiagrams(1, {0, 0}), 0);
    EXPECT_EQ(target.TextsEqual("500").size(), 1u) << target.Dump();
    EXPECT_EQ(target.TextsEqual("99.6").size(), 1u);
    target.Clear();
    // A limit of 1000 puts the 100 mm strip back under it, so its sizes disappear again.
    settings.Visak = 1000;
    ASSERT_EQ(PrintDiagrams(1, {0, 0}), 0);
    EXPECT_TRUE(target.TextsEqual("500").empty()) << target.Dump();
}

TEST_F(PrintingTest, LongInitialsMoveInFromTheRightEdge) {
    Use(1);
    project.parts.SetCell(4, 1, "LONGNAME");
    ASSERT_EQ(PrintDiagrams(1, {0, 0}), 0);
    const auto hits = target.TextsEqual("LONGNAME");
    ASSERT_EQ(hits.size(), 1u) << target.Dump();
    const int right = static_cast<int>(175 + 6004 * (1920.0 / 20700));
    EXPECT_EQ(hits[0].font.size, 8);
    // The long name's right end lands one pixel inside the part's right edge, instead of the name
    // starting 2 x 8 points inside it.
    EXPECT_EQ(hits[0].x1 + test::RecordedTextWidth("LONGNAME", hits[0].font, 4), right - 1);
}

TEST_F(PrintingTest, LongTextsAreClippedToTheirSlot) {
    Use(2);
    project.sheets.SetCell(4, 1, std::string(400, 'W'));
    project.parts.SetCell(4, 1, std::string(300, 'N'));
    ASSERT_EQ(PrintDiagrams(4, {0, 1}), 0);
    // The first slot's right edge is 175 + 3157 / 2 = 1753, where the second column begins.
    const int slotRight = 175 + 3157 / 2;
    for (const CanvasCall& c : target.Of(CallKind::Text)) {
        // Header texts stand at 36 and 108, above 150.
        if (c.page != 1 || c.y1 < 150) continue;  // the diagrams, not the header
        if (c.x1 >= slotRight) continue;          // the second slot
        EXPECT_LE(c.x1 + test::RecordedTextWidth(c.text, c.font, 4), slotRight)
            << test::Describe(c);
    }
    // Clipping sheet 1's long description leaves the next caption intact.
    EXPECT_EQ(Captions()[1].text.substr(0, 3), "S2 ");
}

TEST_F(PrintingTest, CoverPagePositionsAt300Dpi) {
    ProjectDetails d;
    d.coverTitle = "Kitchen";
    d.clientName = "";
    d.clientSurname = "Jovanović";
    d.address1 = "Main 1";
    d.address2 = "11000";
    d.address3 = "Beograd";
    d.clientPhone = "011 123";
    d.clientNote = "urgent";
    d.author = "Ana";
    ASSERT_EQ(PrintCoverPage(target, d, settings, kWhen, Text), 0);
    EXPECT_EQ(target.GetOrientation(), Orientation::Portrait);
    // x0 = 2480 div 7 = 354, column 2 at 708; y from 3508 div 4 = 877; L(18) = 75, L(12) = 50.
    struct Expected {
        std::string text;
        int x, y, size;
        bool bold;
    };
    const Expected expected[] = {
        {"Kitchen", 354, 877, 18, true},
        {"T264:", 354, 1102, 12, false},
        {" Jovanović", 708, 1102, 12, false},  // name and surname always one space apart
        {"T259:", 354, 1202, 12, false},
        {"Main 1", 708, 1202, 12, false},
        {"11000", 708, 1267, 12, false},
        {"Beograd", 708, 1332, 12, false},
        {"T260:", 354, 1432, 12, false},
        {"urgent", 708, 1532, 12, false},
        {"T255:", 354, 2631, 12, false},
        {"Ana", 708, 2631, 12, false},
        {"Velmar", 708, 2731, 12, false},
        {"T24", 354, 2831, 12, false},
        {"07/03/2026  -  09:05 ", 708, 2831, 12, false},
    };
    // L(18) = 300 x 18 / 72 = 75, so the client line stands three title lines, 225 pixels, below
    // 877.
    for (const Expected& e : expected) {
        const auto found = target.TextsEqual(e.text);
        ASSERT_EQ(found.size(), 1u) << e.text << "\n" << target.Dump();
        EXPECT_EQ(std::tie(found[0].x1, found[0].y1, found[0].font.size, found[0].font.bold),
                  std::tie(e.x, e.y, e.size, e.bold))
            << e.text;
    }
    // The cover fits on one page.
    EXPECT_EQ(target.Of(CallKind::NewPage).size(), 0u);
}

TEST_F(PrintingTest, LayoutsCoverAndReportMakeThreeDocumentsOrOnePdf) {
    Use(2);
    const RichText report{{"Title", true, 3}, {"line", true, 0}};
    PrintLayoutsJob job;
    job.cover = true;
    job.report = true;
    job.diagrams.layoutsPerPage = 2;
    job.diagrams.span = {0, 1};
    ASSERT_EQ(PrintLayouts(target, project, layouts, report, job, settings, Text), 0);
    const auto begins = target.Of(CallKind::BeginDoc);
    // Without OneDocumentTarget, each part opens its own document: the cover, the report titled
    // T16, and the diagrams.
    ASSERT_EQ(begins.size(), 3u);
    EXPECT_EQ(begins[1].text, "T16");
    EXPECT_EQ(target.Of(CallKind::EndDoc).size(), 3u);

    target.Clear();
    // OneDocumentTarget wraps the target so that all three parts share one document, separated by
    // new pages. Finish ends that document and returns whether it could be completed.
    OneDocumentTarget one(target);
    ASSERT_EQ(PrintLayouts(one, project, layouts, report, job, settings, Text), 0);
    EXPECT_TRUE(one.Finish());
    EXPECT_EQ(target.Of(CallKind::BeginDoc).size(), 1u);
    EXPECT_EQ(target.Of(CallKind::EndDoc).size(), 1u);
    EXPECT_EQ(target.Of(CallKind::NewPage).size(), 2u);  // cover, report, diagrams
    EXPECT_EQ(target.TextsEqual("Title").front().page, 2);
    EXPECT_EQ(Captions().front().page, 3);
}

TEST_F(PrintingTest, ATargetThatCannotBeginGivesTheMessageText) {
    Use(1);
    target.beginDocSucceeds = false;
    PrintLayoutsJob job;
    job.cover = true;
    job.diagrams.span = {0, 0};
    // The failed begin comes back as the message text id kTextPrinterNotOpened, and no text is
    // drawn.
    EXPECT_EQ(PrintLayouts(target, project, layouts, {}, job, settings, Text),
              kTextPrinterNotOpened);
    EXPECT_TRUE(target.Of(CallKind::Text).empty());
    OneDocumentTarget one(target);
    EXPECT_EQ(PrintLayouts(one, project, layouts, {}, job, settings, Text), kTextPrinterNotOpened);
    // Finish returns false when the shared document never opened.
    EXPECT_FALSE(one.Finish());
}

TEST_F(PrintingTest, RichDocumentsBreakPagesAndCarryLongLinesOn) {
    RichText lines;
    for (int i = 0; i < 100; ++i)
        lines.push_back({"line " + std::to_string(i), i == 0, i == 0 ? 3 : 0});
    lines.push_back({std::string(200, 'x'), false, 0});
    ASSERT_EQ(PrintRichDocument(target, lines, "T16", {"Courier New", 8}), 0);
    // The title of 10 points is 60 pixels high, the 8-point lines 48; the page ends at 3358.
    const auto first = target.TextsEqual("line 0");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(std::tie(first[0].x1, first[0].y1, first[0].font.size, first[0].font.bold),
              std::make_tuple(150, 150, 10, true));
    EXPECT_EQ(target.TextsEqual("line 65").front().page, 1);
    EXPECT_EQ(target.TextsEqual("line 65").front().y1, 210 + 64 * 48);
    EXPECT_EQ(target.TextsEqual("line 66").front().page, 2);
    EXPECT_EQ(target.TextsEqual("line 66").front().y1, 150);
    // 2180 pixels of room hold 113 characters of 19.2 pixels.
    const auto texts = target.Of(CallKind::Text);
    EXPECT_EQ(texts[texts.size() - 2].text, std::string(113, 'x'));
    // The remaining 87 of the 200 characters carry onto the next line.
    EXPECT_EQ(texts.back().text, std::string(87, 'x'));
}

TEST(DateFormatTest, FormatsAndFallsBack) {
    const DateTime when{2026, 3, 7, 14, 5, 9};
    // dd and d give the day with and without padding, mm and m the month, yyyy and yy the year,
    // and hh, nn and ss the time.
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", when), "07/03/2026");
    EXPECT_EQ(FormatDateTime("d.m.yy", when), "7.3.26");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", when), "2026-03-07 14:05:09");
    // Text in single or double quotes is copied without its quotes, and the letters are matched
    // without regard to case.
    EXPECT_EQ(FormatDateTime("'on' dd \"of\" mm", when), "on 07 of 03");
    EXPECT_EQ(FormatDateTime("DD/MM/YYYY", when), "07/03/2026");
    // Each malformed format, whether an unknown letter, an unclosed quote or a string of 500
    // characters, falls back to dd/mm/yyyy.
    EXPECT_EQ(FormatDateTime("dd/qq/yyyy", when), "07/03/2026");  // unknown letter
    EXPECT_EQ(FormatDateTime("dd 'mm", when), "07/03/2026");      // unclosed quote
    EXPECT_EQ(FormatDateTime(std::string(500, '/'), when), "07/03/2026");
    // PrintedDateTime adds "  -  hh:nn " after the date; "%x" is not a letter format and also
    // falls back.
    EXPECT_EQ(PrintedDateTime("mm-dd-yyyy", when), "03-07-2026  -  14:05 ");
    EXPECT_EQ(PrintedDateTime("%x", when), "07/03/2026  -  14:05 ");
}

TEST(TablePrintoutTest, SheetListAlignsSizesAndQuantities) {
    Project p;
    p.SheetRowCount = 2;
    for (auto [r, l, w, q, d] :
         {std::tuple{1, "2750", "1830", "12", "Oak"}, std::tuple{2, "2750.5", "920", "3", ""}}) {
        p.sheets.SetCell(1, r, l);
        p.sheets.SetCell(2, r, w);
        p.sheets.SetCell(3, r, q);
        p.sheets.SetCell(4, r, d);
    }
    const RichText lines = SheetListPrintout(p, 0, "07/03/2026", Text);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "   T130-T164(mm) 07/03/2026");
    EXPECT_EQ(lines[1].text, "   " + std::string(83, '-') + " ");
    // Both lengths show one decimal, 2750 as 2750.0, so the column lines up. Widths are padded to
    // 5 characters and quantities to 2.
    EXPECT_EQ(lines[2].text, "     1.  2750.0 x  1830 mm (x12)  'Oak'");
    // An empty description adds nothing after the trailing space.
    EXPECT_EQ(lines[3].text, "     2.  2750.5 x   920 mm (x 3) ");
    for (const RichLine& l : lines) EXPECT_TRUE(l.bold && l.sizeStep == 3);

    p.SheetRowCount = 0;
    // With no rows, only the title and the rule remain.
    EXPECT_EQ(SheetListPrintout(p, 0, "x", Text).size(), 2u);
}

TEST(TablePrintoutTest, PartListShowsInitialsAndTheFourBands) {
    Project p;
    p.PartRowCount = 10;
    for (int r = 1; r <= 10; ++r) {
        p.parts.SetCell(1, r, "600");
        p.parts.SetCell(2, r, "400");
        p.parts.SetCell(3, r, "2");
        for (int c = 6; c <= 9; ++c) p.parts.SetCell(c, r, "none");
    }
    p.parts.SetCell(4, 10, "Door");
    p.parts.SetCell(6, 10, " ABS 2mm ");
    // Unit 1 labels the list in cm while the cells still print as 600 x 400.
    const RichText lines = PartListPrintout(p, 1, "d", Text);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0].text, "   T131-T164(cm) d");
    EXPECT_EQ(lines[2].text, "      1. 600 x 400 cm (x2)             none|  none|  none|  none");
    // Row numbers are right-aligned, so "10." lines up with "1."; the band text " ABS 2mm " is
    // trimmed and right-aligned in the first band column.
    EXPECT_EQ(lines[11].text, "     10. 600 x 400 cm (x2)    'Door'  ABS 2mm|  none|  none|  none");
}

}  // namespace
}  // namespace trimora

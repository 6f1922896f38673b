#include "output/cut_overlay.h"

#include <gtest/gtest.h>

#include <string>

#include "support/recording_canvas.h"

namespace trimora {
namespace {

using test::CallKind;
using test::RecordingCanvas;

std::string Texts(int n) {
    return n == 233 ? "No.;Stage;Direction;Position;Length;Pieces freed" : "";
}

// A 300 x 200 mm sheet in a 300 x 200 pixel surface (one pixel a millimetre): two strips along
// the length, the second split at 120 mm.
struct TwoStrips : ::testing::Test {
    TwoStrips() {
        project.input.SheetInstances.push_back({3000, 2000, 1, 1, 1});
        project.result.PlacedParts = {{1, 0, 0, 3000, 1000, 0, 1},
                                      {1, 0, 1000, 1200, 2000, 0, 1},
                                      {1, 1200, 1000, 3000, 2000, 0, 1}};
        layouts.layouts = {{1, 1}};
    }
    // The screen's cut marks on a 300 x 200 pixel surface.
    void Draw(RecordingCanvas& canvas, std::vector<PixelRect> texts = {}) {
        CutMarks marks(CutsOfSheet(project, 1, 0), ScreenCutMarks("Arial"));
        marks.Draw(canvas, SheetMapping::OnSurface(10, 300, 200), texts);
    }
    Project project;
    LayoutList layouts;
};

TEST_F(TwoStrips, LinesFollowTheCutsTheFirstStageStronger) {
    RecordingCanvas canvas;
    Draw(canvas);
    const auto lines = canvas.Of(CallKind::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(std::tie(lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2),
              std::make_tuple(0, 100, 300, 100));
    EXPECT_EQ(lines[0].pen.width, 3);
    EXPECT_EQ(std::tie(lines[1].x1, lines[1].y1, lines[1].x2, lines[1].y2),
              std::make_tuple(120, 100, 120, 200));
    EXPECT_EQ(lines[1].pen.width, 2);
    const auto texts = canvas.Of(CallKind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "1");
    EXPECT_EQ(texts[1].text, "2");
    EXPECT_TRUE(texts[1].font.bold);
}

TEST_F(TwoStrips, NumbersKeepClearOfTheDiagramsTexts) {
    // A dimension where the first cut's number would stand, at the middle of its line.
    RecordingCanvas canvas;
    Draw(canvas, {{140, 95, 160, 105}});
    const auto texts = canvas.Of(CallKind::Text);
    ASSERT_EQ(texts.size(), 2u);
    const int w = test::RecordedTextWidth("1", texts[0].font, 1);
    EXPECT_TRUE(texts[0].x1 + w <= 140 || texts[0].x1 >= 160) << texts[0].x1;
    EXPECT_EQ(texts[0].y1, 100 - test::RecordedTextHeight("1", texts[0].font, 1) / 2);
}

TEST(PlaceCutTag, NearestFreePlaceAlongTheLine) {
    struct Case {
        std::vector<PixelRect> texts;
        PixelRect tag;
    };
    // A 10 x 8 tag on a line from (0, 50) to (160, 50); places step a sixteenth of it.
    const Case cases[] = {
        {{}, {75, 46, 85, 54}},                                          // the middle
        {{{70, 40, 90, 60}}, {95, 46, 105, 54}},                         // two steps on
        {{{70, 40, 90, 60}, {92, 0, 96, 100}}, {55, 46, 65, 54}},        // two steps back
        {{{-100, 0, 300, 48}, {-100, 52, 300, 100}}, {75, 46, 85, 54}},  // least covered
    };
    for (const Case& c : cases) {
        std::vector<PixelRect> avoid = c.texts;
        EXPECT_EQ(PlaceCutTag(0, 50, 160, 50, 10, 8, avoid), c.tag);
        // The tag is taken: the next one goes elsewhere.
        EXPECT_EQ(avoid.back(), c.tag);
    }
}

TEST_F(TwoStrips, TheCutUnderTheMouseIsNamed) {
    auto at = [&](int x, int y) {
        return CutUnderMouse(project, layouts, 0, 300, 200, 0, 0, Texts, x, y);
    };
    EXPECT_EQ(at(50, 102), "No. 1  Stage 1  Length 300 mm");
    EXPECT_EQ(at(118, 150), "No. 2  Stage 2  Length 100 mm");
    EXPECT_FALSE(at(50, 150).has_value());
    EXPECT_FALSE(at(120, 60).has_value());  // beyond the end of cut 2
    EXPECT_FALSE(CutUnderMouse(project, layouts, 3, 300, 200, 0, 0, Texts, 50, 100).has_value());
}

}  // namespace
}  // namespace trimora

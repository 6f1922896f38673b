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
    Project project;
    LayoutList layouts;
};

TEST_F(TwoStrips, LinesFollowTheCutsTheFirstStageStronger) {
    RecordingCanvas canvas;
    DrawCutOverlay(canvas, project, layouts, 0, 300, 200, 0, "Arial");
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

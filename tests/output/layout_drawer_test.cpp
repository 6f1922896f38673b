#include "output/layout_drawer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "support/recording_canvas.h"

namespace trimora {
namespace {

using test::CallKind;
using test::RecordingCanvas;

TEST(SheetMappingTest, PiecesStayOnTheSurfaceButNotOnAPage) {
    struct Case {
        SheetMapping map;
        double x1, y1, x2, y2;
        PixelRect rect;
    };
    const SheetMapping surface = SheetMapping::OnSurface(10, 300, 200);
    const SheetMapping page = SheetMapping::OnPage(100, 50, 0.5);
    const Case cases[] = {
        {surface, 15, 29, 1999, 1000, {1, 2, 199, 100}},          // truncated
        {surface, -50, -1, 4000, 2500, {0, 0, 300, 200}},         // damaged: kept on it
        {surface, NAN, 0, 10, 10, {0, 0, 1, 1}},                  // no position
        {page, 15, 29, 1999, 1000, {107, 64, 1099, 550}},         // from the slot's corner
        {page, -400, -200, 4000, 2500, {-100, -50, 2100, 1300}},  // nothing kept back
    };
    for (const Case& c : cases) EXPECT_EQ(c.map.Rect(c.x1, c.y1, c.x2, c.y2), c.rect);
    // The board's edge lies a pixel beyond the pieces, except where the surface ends.
    EXPECT_EQ(surface.Edge(2000, 1500), (PixelRect{0, 0, 201, 151}));
    EXPECT_EQ(surface.Edge(3000, 2000), (PixelRect{0, 0, 300, 200}));
    EXPECT_EQ(page.Edge(3000, 2000), (PixelRect{100, 50, 1601, 1051}));
    EXPECT_FALSE(SheetMapping::OnSurface(0, 300, 200).Drawable());
}

// Records where in the drawing it was called and what it was told to keep clear of.
class ProbeOverlay final : public LayoutOverlay {
public:
    ProbeOverlay(const RecordingCanvas& canvas, bool overEdge)
        : canvas_(canvas), overEdge_(overEdge) {}
    bool OverEdge() const override { return overEdge_; }
    void Draw(Canvas&, const SheetMapping&, std::vector<PixelRect>& texts) override {
        callsBefore = canvas_.calls.size();
        textsSeen = texts.size();
    }
    size_t callsBefore = 0, textsSeen = 0;

private:
    const RecordingCanvas& canvas_;
    bool overEdge_;
};

TEST(LayoutDrawerTest, TheOverlayGoesUnderOrOverTheBoardsEdgeAndKeepsClearOfTheTexts) {
    Project project;
    project.input.SheetInstances.push_back({3000, 2000, 1, 1, 1});
    project.PartRowCount = 1;
    project.parts.SetCell(1, 1, "100");
    project.parts.SetCell(2, 1, "60");
    project.parts.SetCell(4, 1, "A");
    project.result.PlacedParts = {{1, 0, 0, 1000, 600, 0, 1}};
    for (const bool overEdge : {false, true}) {
        RecordingCanvas canvas;
        ProbeOverlay overlay(canvas, overEdge);
        const std::vector<PixelRect> texts = DrawLayout(
            canvas, project, 1, SheetMapping::OnSurface(10, 300, 200), LayoutStyle{}, &overlay);
        // The part's frame and the board's edge, the edge last.
        const auto frames = canvas.Of(CallKind::FrameRect);
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(std::tie(frames[1].x2, frames[1].y2), std::make_tuple(300, 200));
        EXPECT_EQ(overlay.callsBefore, canvas.calls.size() - (overEdge ? 0 : 1)) << overEdge;
        // Sizes and initials.
        EXPECT_EQ(overlay.textsSeen, 3u);
        EXPECT_EQ(texts.size(), 3u);
    }
    // A sheet number that names no sheet draws nothing.
    RecordingCanvas canvas;
    DrawLayout(canvas, project, 2, SheetMapping::OnSurface(10, 300, 200), LayoutStyle{});
    EXPECT_TRUE(canvas.calls.empty());
}

}  // namespace
}  // namespace trimora

/*
 * Checks that DrawHatchSample fills the box white, frames it with a solid pen, and then draws one
 * dotted diagonal for each multiple of the spacing from 0 up to width plus height, each cut off at
 * the box's edges.
 */
#include "output/hatch_sample.h"

#include <gtest/gtest.h>

#include <array>

#include "support/recording_canvas.h"

namespace trimora {
namespace {

using test::CallKind;

// Keeps only the line calls, in order, so indices count diagonals alone and skip the fill and the
// frame.
std::vector<test::CanvasCall> Lines(const std::vector<test::CanvasCall>& calls) {
    std::vector<test::CanvasCall> lines;
    for (const auto& c : calls)
        if (c.kind == CallKind::Line) lines.push_back(c);
    return lines;
}

TEST(HatchSample, FrameThenDottedDiagonalsAtTheSpacing) {
    test::RecordingCanvas canvas;
    DrawHatchSample(canvas, 100, 40, 30);
    ASSERT_GE(canvas.calls.size(), 2u);
    EXPECT_EQ(canvas.calls[0].kind, CallKind::FillRect);
    EXPECT_EQ(canvas.calls[0].color, kWhite);
    EXPECT_EQ(canvas.calls[1].kind, CallKind::FrameRect);
    EXPECT_EQ(canvas.calls[1].pen.style, PenStyle::Solid);
    const auto lines = Lines(canvas.calls);
    // s = 0, 30, 60, 90, 120 (<= 140).
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1].pen.style, PenStyle::Dot);
    EXPECT_EQ((std::array{lines[1].x1, lines[1].y1, lines[1].x2, lines[1].y2}),
              (std::array{30, 0, 0, 30}));
    // s = 120 is past the width 100, so the diagonal x + y = 120 starts on the right edge at y 20
    // and ends on the bottom edge at x 80.
    EXPECT_EQ((std::array{lines[4].x1, lines[4].y1, lines[4].x2, lines[4].y2}),
              (std::array{100, 20, 80, 40}));
}

TEST(HatchSample, DenseAtFiveSparseAtFifty) {
    test::RecordingCanvas dense;
    test::RecordingCanvas sparse;
    DrawHatchSample(dense, 100, 40, 5);
    DrawHatchSample(sparse, 100, 40, 50);
    // At spacing 5, s runs from 0 to 140 in 29 steps; at 50, only 0, 50 and 100 stay within 140.
    EXPECT_EQ(Lines(dense.calls).size(), 29u);
    EXPECT_EQ(Lines(sparse.calls).size(), 3u);
    test::RecordingCanvas none;
    DrawHatchSample(none, 100, 40, 0);
    EXPECT_TRUE(Lines(none.calls).empty());
}

}  // namespace
}  // namespace trimora

#include "labels/label_qr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "labels/label_printing.h"
#include "support/recording_canvas.h"

namespace trimora {
namespace {

using test::CallKind;
using test::RecordingPrintTarget;

// Two part rows (3 and 2 pieces), two layouts (the first used twice), two offcuts of which
// the second went into the store.
struct Fixture {
    Project project;
    LabelSources sources;

    Fixture() {
        project.PartRowCount = 2;
        const char* cells[2][4] = {{"70", "40", "3", "Door"}, {"60.5", "20", "2", ""}};
        for (int row = 1; row <= 2; ++row)
            for (int column = 1; column <= 4; ++column)
                project.parts.SetCell(column, row, cells[row - 1][column - 1]);
        project.input.SheetInstances = {{2800, 2070, 2, 1, 1}, {2800, 2070, 2, 2, 1}};
        project.result.Offcuts = {{1, 0, 1000, 2800, 2070}, {2, 0, 1000, 2800, 2070}};
        sources.project = &project;
        sources.layouts.layouts = {{1, 2}, {2, 1}};
        sources.projectName = "Kitchen";
        sources.offcutCodes = {"", "R-000042"};
    }
};

TEST(LabelQr, WhatEachLabelClassCodes) {
    Fixture f;
    struct Case {
        LabelRef label;
        int32_t copy;
        std::string expected;
    };
    const Case cases[] = {
        {{LabelClass::Parts, 1}, 0, "Project: Kitchen\nPart: 1\nPiece: 1/3\nSize: 70 x 40"},
        {{LabelClass::Parts, 1}, 2, "Project: Kitchen\nPart: 1\nPiece: 3/3\nSize: 70 x 40"},
        {{LabelClass::Parts, 2}, 1, "Project: Kitchen\nPart: 2\nPiece: 2/2\nSize: 60.5 x 20"},
        // Used sheets are counted through the repeats of the layouts before them.
        {{LabelClass::UsedSheets, 0}, 1, "Project: Kitchen\nSheet: 2"},
        {{LabelClass::UsedSheets, 1}, 0, "Project: Kitchen\nSheet: 3"},
        {{LabelClass::Offcuts, 1}, 0, "R-000042"},
        // An offcut that is not in the store has nothing to code.
        {{LabelClass::Offcuts, 0}, 0, ""},
        {{LabelClass::UsedSheets, 5}, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LabelQrContent(c.label, c.copy, f.sources), c.expected)
            << static_cast<int>(c.label.cls) << " " << c.label.index << " " << c.copy;
    // A material is named only once a part has one.
    PartQrFields fields{"P", 4, 1, 1, "10 x 5", "Oak 18"};
    EXPECT_EQ(PartQrText(fields),
              "Project: P\nPart: 4\nPiece: 1/1\nSize: 10 x 5\nMaterial: Oak 18");
}

TEST(LabelQr, EncodesOnlyWhatFits) {
    const std::optional<QrMatrix> small = EncodeQr("R-000001");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 21);  // version 1
    EXPECT_FALSE(EncodeQr(""));
    EXPECT_FALSE(EncodeQr(std::string(5000, 'x')));
}

// The modules a canvas received, read back from its black rectangles on a grid of `module`
// dots starting at (left, top).
std::map<std::pair<int, int>, bool> DarkModules(const std::vector<test::CanvasCall>& fills,
                                                int left, int top, int module) {
    std::map<std::pair<int, int>, bool> dark;
    for (const auto& fill : fills) {
        if (!(fill.color == kBlack)) continue;
        EXPECT_EQ((fill.x1 - left) % module, 0);
        EXPECT_EQ(fill.y2 - fill.y1, module);
        for (int x = fill.x1; x < fill.x2; x += module)
            dark[{(x - left) / module, (fill.y1 - top) / module}] = true;
    }
    return dark;
}

TEST(LabelQr, DrawsEveryModuleInsideItsSquare) {
    const std::optional<QrMatrix> matrix = EncodeQr("Project: Kitchen\nSheet: 2");
    ASSERT_TRUE(matrix);
    test::RecordingCanvas canvas;
    const int modules = matrix->width + 2 * kQrQuietModules;
    // 4 dots per module and 3 dots to spare, split around the code.
    const int side = modules * 4 + 3;
    ASSERT_TRUE(DrawQr(canvas, *matrix, 100, 200, side, side));
    const auto fills = canvas.Of(CallKind::FillRect);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.front().color, kWhite);  // the quiet zone is cleared first
    EXPECT_EQ(fills.front().x2 - fills.front().x1, side);
    const int left = 100 + 1 + kQrQuietModules * 4, top = 200 + 1 + kQrQuietModules * 4;
    const auto dark = DarkModules(fills, left, top, 4);
    for (int y = 0; y < matrix->width; ++y)
        for (int x = 0; x < matrix->width; ++x)
            EXPECT_EQ(dark.contains({x, y}), matrix->Dark(x, y)) << x << "," << y;
    // Too small for one dot a module: nothing is drawn.
    test::RecordingCanvas tiny;
    EXPECT_FALSE(DrawQr(tiny, *matrix, 0, 0, modules - 1, modules - 1));
    EXPECT_TRUE(tiny.calls.empty());
}

TEST(LabelQr, CodeTakesItsCornerAndTheTextKeepsClear) {
    Fixture f;
    LabelStyle style;
    style.SizeLength = "70";
    style.SizeWidth = "37";
    style.LayoutRows = 8;
    style.LayoutColumns = 3;
    LabelJob job;
    job.style = style;
    job.classes = {true, false, false};
    job.content[0].items[0] = {true, false, 10, ""};
    job.content[0].items[1] = {true, false, 10, std::string(80, 'W')};
    job.content[0].qr = {true, 20, QrPlace::TopRight};
    // Dots per millimetre in single precision, as label positions are computed.
    const double dots = static_cast<float>(300 * 0.039370079331436747924);
    constexpr double kDotsPerMm = 300 / 25.4;
    for (const QrPlace place :
         {QrPlace::TopRight, QrPlace::BottomRight, QrPlace::TopLeft, QrPlace::BottomLeft}) {
        job.content[0].qr.place = place;
        RecordingPrintTarget target;
        target.pixelsPerPoint = 300 / 72;
        const LabelPrintResult printed = PrintLabels(target, job, f.sources);
        ASSERT_EQ(printed.labels, 5);
        // The first label (0, 0): its white square, 20 mm, in the chosen corner 1 mm inside.
        const auto fills = target.Of(CallKind::FillRect);
        ASSERT_FALSE(fills.empty());
        const auto& square = fills.front();
        const bool left = place == QrPlace::TopLeft || place == QrPlace::BottomLeft;
        const bool bottom = place == QrPlace::BottomRight || place == QrPlace::BottomLeft;
        // Placed on the dot nearest to the millimetre, as every label position is.
        EXPECT_EQ(square.x1, static_cast<int>(std::floor((left ? 1 : 49) * dots + 0.5)));
        EXPECT_EQ(square.y1, static_cast<int>(std::floor((bottom ? 16 : 1) * dots + 0.5)));
        EXPECT_NEAR(square.x2 - square.x1, 20 * kDotsPerMm, 1);
        for (const auto& text : target.Of(CallKind::Text)) {
            if (text.y1 >= 37 * kDotsPerMm || text.x1 >= 70 * kDotsPerMm) continue;
            test::RecordingCanvas metrics;
            metrics.pixelsPerPoint = target.pixelsPerPoint;
            metrics.SetFont(text.font);
            if (left)
                EXPECT_GE(text.x1, square.x2) << text.text;
            else
                EXPECT_LE(text.x1 + metrics.TextWidth(text.text), square.x1) << text.text;
        }
    }
    // Switched off, a label draws no code and its text starts at its left edge again.
    job.content[0].qr.output = false;
    RecordingPrintTarget plain;
    PrintLabels(plain, job, f.sources);
    EXPECT_TRUE(plain.Of(CallKind::FillRect).empty());
}

}  // namespace
}  // namespace trimora

/*
 * Checks the archive list's amounts and printout. FormatFixed rounds and pads amounts,
 * ArchivePriceEdited and ArchiveGrandTotal turn typed text into row and list totals, and
 * ArrangeArchiveColumns shares the grid width. ArchivePrintLines and ArchiveListPrintout turn rows
 * into a printed portrait list.
 */
#include "output/archive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/printing.h"
#include "support/recording_canvas.h"

namespace trimora {
namespace {

// Each looked-up text shows its number, so 23 becomes "<23>" and the expected lines show which
// texts were used.
std::string Text(int n) {
    return "<" + std::to_string(n) + ">";
}

TEST(FormatFixedTest, RoundsHalvesAwayFromZeroWithTheFormatsDigits) {
    struct Case {
        double value;
        int decimals, integerDigits;
        bool grouped;
        std::string expected;
    };
    // Integer digits are padded with zeros: 5 with two digits gives "05.00". Zero integer digits
    // leave ".00" for zero. A tiny negative value rounds to "0.00" with no minus sign. Rounding
    // can add a digit and a group, so 999.995 becomes "1,000.00".
    const std::vector<Case> cases = {
        {37.5, 2, 1, false, "37.50"},
        {0.125, 2, 1, false, "0.13"},
        {2.675, 2, 1, false, "2.67"},  // 2.67499.. in binary
        {9.999, 2, 1, false, "10.00"},
        {-5, 2, 1, false, "-5.00"},
        {-0.001, 2, 1, false, "0.00"},
        {0, 2, 2, false, "00.00"},
        {5, 2, 2, false, "05.00"},
        {123.456, 2, 2, false, "123.46"},
        {0, 2, 0, true, ".00"},
        {0.5, 2, 0, true, ".50"},
        {1234567.5, 2, 0, true, "1,234,567.50"},
        {999.995, 2, 0, true, "1,000.00"},
        {999999.999, 2, 0, true, "1,000,000.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals, c.integerDigits, c.grouped), c.expected)
            << c.value;
}

TEST(ArchiveEditTest, TypedPriceSetsTheRowTotal) {
    // The total is area times price, 3 x 12.5 = 37.50, written with two integer digits, and an
    // empty price counts as 0.
    EXPECT_EQ(ArchivePriceEdited("3 m²", "12.5"), "37.50");
    EXPECT_EQ(ArchivePriceEdited("3 m²", ""), "00.00");
    EXPECT_EQ(ArchivePriceEdited("0.5 m²", "3"), "01.50");
    // A decimal comma, or an area cell holding a text number, gives no total.
    EXPECT_EQ(ArchivePriceEdited("3 m²", "12,5"), std::nullopt);
    EXPECT_EQ(ArchivePriceEdited("<160>", "2"), std::nullopt);
    EXPECT_EQ(ArchiveGrandTotal({"10.40", "20.35"}), "30.75");
    // Empty amounts are skipped, and the sum is grouped by thousands.
    EXPECT_EQ(ArchiveGrandTotal({"37.50", "", "1000000"}), "1,000,037.50");
    // An empty list, or rows without amounts, total 0.00.
    EXPECT_EQ(ArchiveGrandTotal({}), "0.00");
    EXPECT_EQ(ArchiveGrandTotal({"", "00.00"}), "0.00");
}

TEST(ArchiveColumnsTest, ColumnsShareTheGridWidth) {
    const int headings[3] = {40, 30, 50};
    const ArchiveColumns c = ArrangeArchiveColumns(622, headings);
    // The four widths add up to 600 of the 622.
    EXPECT_EQ(std::vector<int>(c.widths, c.widths + 4), (std::vector<int>{360, 90, 60, 90}));
    EXPECT_EQ(std::vector<int>(c.headingX, c.headingX + 3), (std::vector<int>{380, 465, 535}));
}

TEST(ArchivePrintTest, LinesArePaddedIntoColumns) {
    const std::vector<ArchiveRow> rows = {
        {" job.trp ", "34.776 m²", "12.50", "434.70", true},
        {std::string(55, 'n'), "<160>", "", "", false},
    };
    const std::vector<std::string> lines = ArchivePrintLines("/p/arh", "12/12/2026", rows, Text);
    ASSERT_EQ(lines.size(), 6u);
    // The lines are the title with texts 23 and 24, a blank line, heading text 25 and an 83-dash
    // rule.
    EXPECT_EQ(lines[0], "<23>/p/arh<24>12/12/2026");
    EXPECT_EQ(lines[1], " ");
    EXPECT_EQ(lines[2], "<25>");
    EXPECT_EQ(lines[3], std::string(83, '-') + " ");
    // The name is trimmed, then its column is filled with dashes to 50 characters: 7 + 43.
    EXPECT_EQ(lines[4], "job.trp" + std::string(43, '-') + " 34.776 m²  12.50      434.70    ");
    // A 55-character name is not cut to fit its column.
    EXPECT_EQ(lines[5], std::string(55, 'n') + " <160>" + std::string(27, ' '));
}

TEST(ArchivePrintTest, PrintsAsOnePortraitListDocument) {
    const std::vector<std::string> lines =
        ArchivePrintLines("/p", "1/2/2026", {{"a.trp", "1 m²", "2.00", "2.00", true}}, Text);
    const RichText printout = ArchiveListPrintout(lines);
    ASSERT_EQ(printout.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(printout[i], (RichLine{lines[i], false, 0}));

    test::RecordingPrintTarget target;
    target.SetOrientation(Orientation::Landscape);
    ASSERT_EQ(PrintRichDocument(target, printout, "Trimora printout", ListStyle()), 0);
    // Printing switches a landscape target to portrait.
    EXPECT_EQ(target.GetOrientation(), Orientation::Portrait);
    ASSERT_EQ(target.Of(test::CallKind::BeginDoc).size(), 1u);
    EXPECT_EQ(target.Of(test::CallKind::BeginDoc)[0].text, "Trimora printout");
    const auto texts = target.Of(test::CallKind::Text);
    ASSERT_EQ(texts.size(), lines.size());
    EXPECT_EQ(texts[4].text, lines[4]);
    // Each line is one Courier New text call, in order down the page.
    EXPECT_EQ(texts[4].font.face, "Courier New");
    EXPECT_LT(texts[0].y1, texts[4].y1);
}

}  // namespace
}  // namespace trimora

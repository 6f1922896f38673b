/*
 * Checks the label settings: the helpers that convert and step lengths between three units, the
 * way LabelSettingsFile opens, edits and saves the XML of styles and per-class content, the
 * raising of margins to the printer edge, and the preview drawing. The fixture gives each test its
 * own temporary folder holding a copy of DefaultLabelSettingsXml. Opened reopens that copy, so a
 * test can save and then read back what was written. Units are numbered 0 for mm, 1 for cm and 2
 * for inch, as the conversions in the first test show. Damaged input must leave the object empty
 * and unable to save.
 */
#include "labels/label_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/text_numbers.h"
#include "labels/label_designer.h"
#include "support/recording_canvas.h"

namespace trimora {
namespace {

namespace fs = std::filesystem;

// The saved text is read back byte for byte, so it can be searched and compared exactly with the
// defaults.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Truncation replaces any earlier contents, and binary mode writes the text unchanged.
void WriteAll(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

class LabelFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name make the folder unique to each test and each run, so
        // runs side by side never share a settings file.
        folder_ = fs::temp_directory_path() /
                  ("trimora_labels_" + std::to_string(getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers from an earlier run are cleared before the defaults are written.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        file_ = folder_ / "trmxlabels.xml";
        WriteAll(file_, std::string(DefaultLabelSettingsXml()));
    }
    void TearDown() override {
        // Owner permissions are restored first, because AFailedSaveLeavesTheFileAsItWas removes
        // write permission from the folder, and remove_all cannot delete entries from a folder
        // that is not writable.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder_);
    }
    // EXPECT is used rather than ASSERT so that a value can be returned; a failed open is
    // reported, and the test goes on with the object as it stands.
    LabelSettingsFile Opened() {
        LabelSettingsFile file;
        EXPECT_EQ(file.Open(file_), 0);
        return file;
    }
    fs::path folder_, file_;
};

TEST(LabelLength, ConvertsBetweenTheThreeUnits) {
    struct Case {
        const char* text;
        int from, to;
        const char* expected;
    };
    // 70 mm divided by 25.4 gives 2.7559, written as 2.756; converting 2.756 back gives 70.0024,
    // written as 70.002, so three decimals are kept and a round trip can drift. Text in equal
    // units, and a target unit of 5, come back unchanged.
    const Case cases[] = {
        {"70", 0, 2, "2.756"},     {"37", 0, 2, "1.457"},  {"2.756", 2, 0, "70.002"},
        {"1.457", 2, 0, "37.008"}, {"12.5", 0, 1, "1.25"}, {"1.25", 1, 0, "12.5"},
        {"2.54", 1, 2, "1"},       {"1", 2, 1, "2.54"},    {"abc", 1, 1, "abc"},
        {"7", 0, 5, "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertLabelLength(c.text, c.from, c.to), std::string(c.expected))
            << c.text << " " << c.from << "->" << c.to;
    // A comma as the decimal sign is not read, so the conversion gives nullopt instead of passing
    // the text through.
    EXPECT_EQ(ConvertLabelLength("7,5", 0, 2), std::nullopt);
}

TEST(LabelLength, StepsByATenthButNeverToZero) {
    // Stepping 0.1 down by a tenth would reach zero, so nothing is returned, while 0.15 steps down
    // to 0.05.
    EXPECT_EQ(StepLabelLength("0.1", false), std::nullopt);
    EXPECT_EQ(StepLabelLength("0.15", false), std::string("0.05"));
    EXPECT_EQ(StepLabelLength("1", true), std::string("1.1"));
    EXPECT_EQ(StepLabelLength("x", true), std::nullopt);
    // Three decimals are kept, so 3.14159 becomes 3.142, and a comma is refused here too.
    EXPECT_EQ(CanonicalLabelLength("3.14159"), std::string("3.142"));
    EXPECT_EQ(CanonicalLabelLength("3,1"), std::nullopt);
}

TEST(LabelLength, GroupUnitChangeConvertsOnlyThatGroup) {
    LabelStyle style;
    style.SizeLength = "70";
    style.SizeWidth = "37";
    style.MarginLeft = "5";
    // Switching the Size group to inch converts length and width and sets SizeUnit, while the
    // margins keep their millimetre text.
    ASSERT_TRUE(ChangeLabelGroupUnit(style, LabelGroup::Size, 2));
    EXPECT_EQ(style.SizeLength, "2.756");
    EXPECT_EQ(style.SizeWidth, "1.457");
    EXPECT_EQ(style.SizeUnit, 2);
    EXPECT_EQ(style.MarginLeft, "5");
    style.MarginTop = "x";
    // MarginTop is not a number, so the Margins group cannot convert; the call fails, and
    // comparing the whole style shows that no other margin changed either.
    const LabelStyle before = style;
    EXPECT_FALSE(ChangeLabelGroupUnit(style, LabelGroup::Margins, 1));
    EXPECT_EQ(style, before);
}

TEST(LabelLength, BooleansInAnyCaseAndNumbers) {
    // Words match in any case, and a number is true unless it is zero, so -3 is true; any other
    // word gives nullopt.
    EXPECT_EQ(ParseLabelBool("TRUE"), true);
    EXPECT_EQ(ParseLabelBool("false"), false);
    EXPECT_EQ(ParseLabelBool("0"), false);
    EXPECT_EQ(ParseLabelBool("-3"), true);
    EXPECT_EQ(ParseLabelBool("yes"), std::nullopt);
}

TEST_F(LabelFileTest, ShippedFileEqualsTheBuiltInDefaults) {
    LabelSettingsFile shipped, builtIn;
    // The shipped file must parse to the same styles, active index and class content as the
    // built-in text, so the two cannot drift apart.
    ASSERT_EQ(shipped.Open(fs::path(TRIMORA_SOURCE_DATA_DIR) / "Config" / "trmxlabels.xml"), 0);
    ASSERT_EQ(builtIn.OpenText(DefaultLabelSettingsXml()), 0);
    ASSERT_GE(shipped.StyleCount(), 4);
    EXPECT_EQ(shipped.StyleNames(), builtIn.StyleNames());
    EXPECT_EQ(shipped.Active(), builtIn.Active());
    for (int k = 0; k < shipped.StyleCount(); ++k) EXPECT_EQ(shipped.Style(k), builtIn.Style(k));
    for (LabelClass c : {LabelClass::Parts, LabelClass::UsedSheets, LabelClass::Offcuts}) {
        EXPECT_EQ(shipped.Content(c), builtIn.Content(c));
        EXPECT_TRUE(shipped.Output(c));
        EXPECT_TRUE(shipped.Content(c).border);
        EXPECT_TRUE(shipped.Content(c).items[0].output);  // size on every class
    }
    // Item 1 is printed for parts and used sheets but not for offcuts.
    EXPECT_TRUE(shipped.Content(LabelClass::Parts).items[1].output);
    EXPECT_TRUE(shipped.Content(LabelClass::UsedSheets).items[1].output);
    EXPECT_FALSE(shipped.Content(LabelClass::Offcuts).items[1].output);
}

TEST_F(LabelFileTest, StoreChangesValuesInPlaceAndKeepsUnknownContent) {
    std::string xml(DefaultLabelSettingsXml());
    // An unknown element before the closing root tag and another inside a style must both survive
    // a save, so a save that rebuilt the file from the known fields alone would fail here.
    xml.replace(xml.find("</trmx_label>"), 0, "  <Extra keep=\"1\"/>\n");
    xml.replace(xml.find("<SizeUnit>"), 0, "<Comment>mine</Comment>");
    WriteAll(file_, xml);
    LabelSettingsFile file = Opened();
    LabelStyle style = *file.Style(1);
    style.MarginTop = "4.2";
    style.LayoutRows = 6;
    ASSERT_TRUE(file.SetStyle(1, style));
    ASSERT_TRUE(file.SetActive(1));
    ASSERT_EQ(file.Save(), 0);

    const std::string saved = ReadAll(file_);
    EXPECT_NE(saved.find("<Extra keep=\"1\""), std::string::npos);
    EXPECT_NE(saved.find("<Comment>mine</Comment>"), std::string::npos);
    LabelSettingsFile again = Opened();
    EXPECT_EQ(again.Style(1), style);
    EXPECT_EQ(again.Active(), 1);
    // Only the settings file may remain in the folder, so any temporary file used while saving
    // must be gone.
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_EQ(entry.path(), file_) << "temporary file left behind";
}

TEST_F(LabelFileTest, NewStyleIsEmptyAndSelectedDeleteKeepsTheLastOne) {
    LabelSettingsFile file = Opened();
    const int count = file.StyleCount();
    // AddStyle appends a style with default values and the given name and makes it active, so
    // after reopening, Active equals the old count.
    file.AddStyle("Mine");
    ASSERT_EQ(file.Save(), 0);
    LabelSettingsFile again = Opened();
    ASSERT_EQ(again.StyleCount(), count + 1);
    EXPECT_EQ(again.Active(), count);
    LabelStyle expected;
    expected.Name = "Mine";
    EXPECT_EQ(again.Style(count), expected);

    // Deleting the style just before Mine is expected to leave the active index at 0, with Mine
    // still last in the list.
    EXPECT_TRUE(again.DeleteStyle(count - 1));
    EXPECT_EQ(again.Active(), 0);
    EXPECT_EQ(again.StyleNames().back(), "Mine");
    while (again.StyleCount() > 1) ASSERT_TRUE(again.DeleteStyle(0));
    // The last remaining style cannot be deleted.
    EXPECT_FALSE(again.DeleteStyle(0));
    EXPECT_EQ(again.StyleNames(), std::vector<std::string>{"Mine"});
}

TEST_F(LabelFileTest, ClassesKeepIndependentContent) {
    LabelSettingsFile file = Opened();
    const LabelClassContent parts = file.Content(LabelClass::Parts);
    const LabelClassContent used = file.Content(LabelClass::UsedSheets);
    LabelClassContent offcuts = file.Content(LabelClass::Offcuts);
    // Two items of the offcut content change and the class is switched off; the other two classes
    // must come back as they were, so each class is stored on its own.
    offcuts.items[0].output = false;
    offcuts.items[9] = {true, true, 30, "On: "};
    file.SetContent(LabelClass::Offcuts, offcuts);
    file.SetOutput(LabelClass::Offcuts, false);
    ASSERT_EQ(file.Save(), 0);
    LabelSettingsFile again = Opened();
    EXPECT_EQ(again.Content(LabelClass::Offcuts), offcuts);
    EXPECT_EQ(again.Content(LabelClass::Parts), parts);
    EXPECT_EQ(again.Content(LabelClass::UsedSheets), used);
    EXPECT_FALSE(again.Output(LabelClass::Offcuts));
    EXPECT_TRUE(again.Output(LabelClass::Parts));
    // A font size of 30 is saved as given and clamped to 20 when used, and 1 is clamped up to 5.
    EXPECT_EQ(ClampLabelFontSize(again.Content(LabelClass::Offcuts).items[9].fontsize), 20);
    EXPECT_EQ(ClampLabelFontSize(1), 5);
}

TEST_F(LabelFileTest, QrCodeSettingsOfAClassAndOfAnOlderFile) {
    LabelSettingsFile file = Opened();
    EXPECT_EQ(file.Content(LabelClass::Parts).qr, LabelQr{});  // shipped switched off
    LabelClassContent used = file.Content(LabelClass::UsedSheets);
    // Size 32 and BottomLeft are in range, so they must survive a save and reopen unchanged.
    used.qr = {true, 32, QrPlace::BottomLeft};
    file.SetContent(LabelClass::UsedSheets, used);
    ASSERT_EQ(file.Save(), 0);
    EXPECT_EQ(Opened().Content(LabelClass::UsedSheets).qr, used.qr);
    // Only the used-sheets class changed, so parts stays switched off.
    EXPECT_FALSE(Opened().Content(LabelClass::Parts).qr.output);

    // A file without the element prints no code; values out of range are brought back.
    const std::pair<std::string, LabelQr> cases[] = {
        {"", LabelQr{}},
        {"<Qr output=\"True\" size=\"500\" place=\"2\"/>", {true, kMaxQrSize, QrPlace::TopLeft}},
        {"<Qr output=\"1\" size=\"2\" place=\"9\"/>", {true, kMinQrSize, QrPlace::TopRight}},
        {"<Qr output=\"yes\" size=\"x\" place=\"1\"/>",
         {false, kDefaultQrSize, QrPlace::BottomRight}},
    };
    // Each case replaces the first Qr element, the one the Parts checks read, or removes it. Sizes
    // out of range clamp to kMinQrSize or kMaxQrSize, place 9 becomes TopRight, an unreadable size
    // becomes kDefaultQrSize, and an output that is not a boolean reads as false.
    std::string shipped(DefaultLabelSettingsXml());
    const std::string element = "<Qr output=\"False\" size=\"20\" place=\"0\"/>";
    for (const auto& [qr, expected] : cases) {
        std::string xml = shipped;
        xml.replace(xml.find(element), element.size(), qr);
        LabelSettingsFile older;
        ASSERT_EQ(older.OpenText(xml), 0) << qr;
        EXPECT_EQ(older.Content(LabelClass::Parts).qr, expected) << qr;
    }
}

TEST_F(LabelFileTest, DamagedFilesAreRefusedWhole) {
    const std::string good(DefaultLabelSettingsXml());
    // The fragment must exist in the defaults; without the EXPECT, replace at npos would throw
    // instead of reporting which fragment is missing.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string xml = good;
        const std::size_t at = xml.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        xml.replace(at, from.size(), to);
        return xml;
    };
    // Each case breaks one thing: the declared count against the styles present, a zero or
    // overflowing count, an unreadable active index, unit 3, an unreadable number, a missing or
    // renamed element, or a size one byte over kMaxLabelFileBytes.
    const std::string cases[] = {
        "",
        "<trmx_label>",
        with("count=\"5\"", "count=\"6\""),
        with("count=\"5\"", "count=\"0\""),
        with("count=\"5\"", "count=\"99999999999\""),
        with("active=\"0\"", "active=\"x\""),
        with("<SizeUnit>0</SizeUnit>", "<SizeUnit>3</SizeUnit>"),
        with("<LayoutRows>8</LayoutRows>", "<LayoutRows>many</LayoutRows>"),
        with("<MarginTop>0.5</MarginTop>", ""),
        with("<Offcut output", "<Offcutx output"),
        with("fontsize=\"11\"", "fontsize=\"big\""),
        with("<Date output=\"False\"", "<Dates output=\"False\""),
        std::string(kMaxLabelFileBytes + 1, ' '),
    };
    for (const std::string& xml : cases) {
        LabelSettingsFile file;
        // Refusal is whole: no style survives, and Save reports kTextLabelFileNotWritten instead
        // of writing.
        EXPECT_EQ(file.OpenText(xml), kTextLabelFileDamaged) << xml.substr(0, 200);
        EXPECT_EQ(file.StyleCount(), 0);
        EXPECT_EQ(file.Save(), kTextLabelFileNotWritten);
    }
    LabelSettingsFile missing;
    // A missing file is reported as damaged too.
    EXPECT_EQ(missing.Open(folder_ / "none.xml"), kTextLabelFileDamaged);
    // An active style outside the list reads as the first.
    LabelSettingsFile outside;
    // An active index outside the list is not damage, and it reads as 0.
    ASSERT_EQ(outside.OpenText(with("active=\"0\"", "active=\"17\"")), 0);
    EXPECT_EQ(outside.Active(), 0);
}

TEST_F(LabelFileTest, AFailedSaveLeavesTheFileAsItWas) {
    // A folder where the file should be cannot be replaced; no temporary file stays.
    LabelSettingsFile blocked = Opened();
    // With a folder standing where the file was, the save must fail, the folder must stay, and a
    // single folder entry shows that no temporary file was left.
    fs::remove(file_);
    fs::create_directories(file_ / "inside");
    EXPECT_EQ(blocked.Save(), kTextLabelFileNotWritten);
    EXPECT_TRUE(fs::is_directory(file_ / "inside"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
    fs::remove_all(file_);
    WriteAll(file_, std::string(DefaultLabelSettingsXml()));

    // Root ignores folder permissions, so the read-only case cannot fail under it.
    if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    LabelSettingsFile file = Opened();
    file.AddStyle("Lost");
    // Without write permission on the folder the save fails and the file keeps the default text,
    // so the added style is lost rather than half written.
    fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(file.Save(), kTextLabelFileNotWritten);
    fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(ReadAll(file_), std::string(DefaultLabelSettingsXml()));
}

TEST(LabelMargins, RaisedToThePrinterEdgeInTheMarginUnit) {
    const PrinterEdges edges = PrinterEdgesOf(50, 50, 300, 300);  // 4.233 mm
    LabelStyle style;
    style.MarginUnit = 1;  // cm, sizes in inch
    style.SizeUnit = 2;
    style.MarginLeft = "0.5";
    style.MarginTop = "0.2";
    // The edge is 50 dots at 300 per inch, 0.4233 cm in the margin unit; MarginTop at 0.2 cm lies
    // inside it and is raised to 0.423, while MarginLeft at 0.5 cm already clears it. The size
    // unit plays no part.
    EXPECT_TRUE(MarginsInsidePrinterEdge(style, edges));
    RaiseMarginsToPrinterEdge(style, edges);
    EXPECT_EQ(style.MarginLeft, "0.5");
    EXPECT_EQ(style.MarginTop, "0.423");
    style.MarginTop = "0.43";
    // At 0.43 cm each margin clears the 0.4233 cm edge, so none lies inside.
    EXPECT_FALSE(MarginsInsidePrinterEdge(style, PrinterEdgesOf(50, 50, 300, 300)));
}

TEST(LabelPreview, DrawsEveryLabelAndTheMarginBox) {
    test::RecordingCanvas canvas;
    LabelStyle style;
    style.SizeLength = "70";
    style.SizeWidth = "37";
    style.MarginTop = "0.5";
    style.LayoutRows = 8;
    style.LayoutColumns = 3;
    // The frames are the page and then the 8 by 3 labels row by row: frames[2] sits 70 to the
    // right of frames[1], and frames[4], the first of row two, sits 37 lower, matching the label
    // length and width. The four dotted lines of the margin box start at 23, 8.
    DrawLabelPreview(canvas, style, 260, 320);
    const auto frames = canvas.Of(test::CallKind::FrameRect);
    ASSERT_EQ(frames.size(), 1u + 24u);  // the page and the labels
    EXPECT_EQ(frames[1].x1, 24);
    EXPECT_EQ(frames[1].y1, 9);
    EXPECT_EQ(frames[2].x1, 94);
    EXPECT_EQ(frames[4].y1, 46);
    const auto lines = canvas.Of(test::CallKind::Line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].pen.style, PenStyle::Dot);
    EXPECT_EQ(lines[0].x1, 23);
    EXPECT_EQ(lines[0].y1, 8);
}

}  // namespace
}  // namespace trimora

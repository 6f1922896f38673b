/*
 * Tests DXF composition. The fixture writes a settings XML that gives every known version and one
 * unknown name the same three small templates. It then fills a project with one 2800 x 2070 sheet
 * and one placed part, and sets the export options. Most tests call ComposeDxf and read the flat
 * list of group-code and value lines through Entity, Entities, Group and After. A parameterised
 * suite checks each version family's layer, rectangle and text records written directly. The last
 * tests cover text escaping and writing the file.
 */
#include "dxf/dxf_writer.h"

#include "core/text_numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace trimora {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The expectations below show the 9.0 values and the starred view entries replaced in the output.
// After matches markers exactly, so the "$extmax" checks depend on that lowercase spelling here.
constexpr char kH1[] =
    "0\nSECTION\n2\nHEADER\n9\n$EXTMIN\n10\n9.0\n20\n9.0\n9\n$extmax\n10\n9.0\n20\n9.0\n"
    "9\n$LIMMIN\n10\n9.0\n20\n9.0\n9\n$LIMMAX\n10\n9.0\n20\n9.0\n9\n$INSUNITS\n70\n0\n"
    "9\n$HANDSEED\n5\nBF\n0\nENDSEC\n12\n*xcenterview*\n22\n*ycenterview*\n40\n*viewheight\n"
    "0\nTABLE\n2\nLAYER";
// Closes the layer table and opens ENTITIES. With no layouts, the output goes straight from here
// to kH3's ENDSEC, as the empty-layout test checks.
constexpr char kH2[] = "0\nENDTAB\n0\nSECTION\n2\nENTITIES";
constexpr char kH3[] = "0\nENDSEC\n0\nEOF\n";

// A settings file whose versions all share the small templates above.
class DxfWriter : public ::testing::Test {
protected:
    // The folder is named after the current test so tests never share files. It is removed first
    // so leftovers from an earlier run cannot be read.
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("trimora_dxf_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        settingsFile = folder / "trmxdxf.xml";
        // Every version gets the same three templates, so any difference between versions in the
        // output comes from the writer, not from the settings.
        std::string xml = "<trmx_dxf filepath=\"\"><versions active=\"0\" count=\"11\">";
        for (const std::string& name : Names())
            xml += "<version><name>" + name + "</name><h1>" + kH1 + "</h1><h2>" + kH2 +
                   "</h2><h3>" + kH3 + "</h3></version>";
        xml += "</versions></trmx_dxf>";
        // The temporary stream is flushed and closed at the end of this statement, before Compose
        // reads the file.
        std::ofstream(settingsFile) << xml;

        // Sheet row 1 holds length, width, quantity and description. The header text later prints
        // them back as "MDF 18 2800x2070 ... (x3)".
        project.sheets.SetCell(1, 1, "2800");
        project.sheets.SetCell(2, 1, "2070");
        project.sheets.SetCell(3, 1, "3");
        project.sheets.SetCell(4, 1, "MDF 18");
        project.SheetRowCount = 1;
        // Sizes here are in tenths of a millimetre: 2800 mm is 28000.
        project.input.SheetInstances = {{28000, 20700, 3, 1, 1}, {28000, 20700, 3, 2, 1}};
        SetPart(1, "500", "300", " SIDE ");
        project.PartRowCount = 1;
        // The fields are part row, x1, y1, x2, y2, rotated and sheet, as the other tests' edits
        // show. 5040 x 3040 is the 500 x 300 part plus a 40-tenth kerf on each axis.
        project.result.PlacedParts = {{1, 0, 0, 5040, 3040, 0, 1}};
        layouts.layouts = {{1, 3}};

        options.settingsFile = settingsFile;
        Choose("AutoCAD 2000");
        // These are indexed by class, and the layer names and colours run in parallel. The offcut
        // dimensions share "Dims" with the part dimensions.
        options.layerNames = {"0", "Parts", "Names", "Dims", "Offcuts", "Headers"};
        options.layerColours = {7, 3, 4, 2, 1, 6};
        options.classes = {{{true, "Parts"},
                            {true, "Names"},
                            {true, "Dims"},
                            {true, "Offcuts"},
                            {true, "Dims"},
                            {true, "Headers"}}};
        // Unit 0 is millimetres. The kerf is in tenths, so 40 is 4 mm.
        options.unit = 0;
        options.areaStyle = 2;
        options.kerf = 40;
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::vector<std::string> Names() {
        std::vector<std::string> names = KnownDxfVersions();
        names.push_back("AutoCAD R12");  // not a version the writer knows
        return names;
    }
    // versionIndex is the name's position in Names(), the same order the versions were written
    // into the XML. A name that is not listed gives names.size().
    void Choose(const std::string& name) {
        const std::vector<std::string> names = Names();
        options.versionName = name;
        options.versionIndex =
            static_cast<int32_t>(std::find(names.begin(), names.end(), name) - names.begin());
    }
    // Switching every class off and then one on lets a test count MTEXT entities of a single kind.
    void OnlyClass(DxfClass which) {
        for (DxfOutputClass& c : options.classes) c.output = false;
        options.classes[which].output = true;
    }
    // Columns 10 to 13 start at "0" so no band thickness changes the dimensions. Later tests
    // overwrite columns 12 and 13.
    void SetPart(int row, const std::string& length, const std::string& width,
                 const std::string& name) {
        project.parts.SetCell(1, row, length);
        project.parts.SetCell(2, row, width);
        project.parts.SetCell(3, row, "1");
        project.parts.SetCell(4, row, name);
        for (int column = 10; column <= 13; ++column) project.parts.SetCell(column, row, "0");
    }
    // EXPECT rather than ASSERT, so a test still checks the lines when the templates were not
    // read.
    Lines Compose() {
        const DxfDrawing drawing = ComposeDxf(options, project, layouts);
        EXPECT_TRUE(drawing.templatesRead);
        return drawing.lines;
    }
    // The lines from the first "0" / type pair at or after `from` up to the next entity.
    static Lines Entity(const Lines& lines, const std::string& type, std::size_t from = 0) {
        // The search moves one line at a time but cuts the entity at code positions. It steps by
        // two from the type line and stops at the next "0" code. The result does not include that
        // next "0".
        for (std::size_t i = from; i + 1 < lines.size(); i += 1) {
            if (lines[i] != "0" || lines[i + 1] != type) continue;
            std::size_t end = i + 2;
            while (end + 1 < lines.size() && lines[end] != "0") end += 2;
            return Lines(lines.begin() + static_cast<std::ptrdiff_t>(i),
                         lines.begin() + static_cast<std::ptrdiff_t>(end));
        }
        return {};
    }
    // Each "0"/type start yields one entity, in the order they appear in the output.
    static std::vector<Lines> Entities(const Lines& lines, const std::string& type) {
        std::vector<Lines> found;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i] == "0" && lines[i + 1] == type) found.push_back(Entity(lines, type, i));
        return found;
    }
    // Returns the line `below` places after the first exact match, or "?" when the marker is
    // missing or too near the end. For a header variable, 2 gives its x value and 4 gives its y
    // value.
    static std::string After(const Lines& lines, const std::string& marker, std::size_t below) {
        const auto at = std::find(lines.begin(), lines.end(), marker);
        if (at == lines.end() || static_cast<std::size_t>(lines.end() - at) <= below) return "?";
        return *(at + static_cast<std::ptrdiff_t>(below));
    }
    // Value of group `code` in an entity's lines, the n-th occurrence.
    static std::string Group(const Lines& entity, const std::string& code, int n = 0) {
        for (std::size_t i = 2; i + 1 < entity.size(); i += 2)
            if (entity[i] == code && n-- == 0) return entity[i + 1];
        return "?";
    }

    fs::path folder, settingsFile;
    Project project;
    LayoutList layouts;
    DxfExportOptions options;
};

// The part's corners: left 0 + 10 + 20 tenths = 3 mm, right 5040 + 10 - 20 = 503 mm, top 21300 - 0
// - 20 = 2128 mm, bottom 21300 - 3040 + 20 = 1828 mm.
TEST_F(DxfWriter, BandOfA2800By2070SheetPlacesPartHalfAKerfInsideItsCell) {
    const Lines lines = Compose();
    const Lines rectangle = Entity(lines, "LWPOLYLINE");
    ASSERT_FALSE(rectangle.empty());
    EXPECT_EQ(Group(rectangle, "8"), "Parts");
    EXPECT_EQ(
        (Lines{Group(rectangle, "10", 0), Group(rectangle, "20", 0), Group(rectangle, "10", 1),
               Group(rectangle, "20", 1), Group(rectangle, "10", 2), Group(rectangle, "20", 2),
               Group(rectangle, "10", 3), Group(rectangle, "20", 3)}),
        (Lines{"3", "2128", "503", "2128", "503", "1828", "3", "1828"}));

    const std::vector<Lines> texts = Entities(lines, "MTEXT");
    ASSERT_EQ(texts.size(), 4u);  // two dimensions, the name, the header
    const auto at = [&](std::size_t i) {
        return Group(texts[i], "8") + " " + Group(texts[i], "10") + "," + Group(texts[i], "20") +
               " " + Group(texts[i], "40") + " " + Group(texts[i], "1");
    };
    // 253 is the middle of 3 and 503, and 1978 is the middle of 2128 and 1828. The name " SIDE "
    // comes out trimmed.
    EXPECT_EQ(at(0), "Dims 253,2127 10 500");
    EXPECT_EQ(at(1), "Dims 4,1978 10 300");
    EXPECT_EQ(at(2), "Names 483,1848 10 SIDE");
    // The report's yield: 500 x 300 of 2800 x 2070 is 2.588 %; the sheet stands for three.
    EXPECT_EQ(at(3), "Headers 1,2160 10 MDF 18 2800x2070=5.796 m\\U+00B2 PI%=2.588 (x3)");

    // The extents and limits run to 503 x 2130. The view centre is half of each (251.5, 1065) and
    // the view height is 2130. $INSUNITS becomes 4 for millimetres.
    EXPECT_EQ(After(lines, "$EXTMIN", 2), "0.0");
    EXPECT_EQ(After(lines, "$EXTMIN", 4), "0.0");
    EXPECT_EQ(After(lines, "$extmax", 2), "503");
    EXPECT_EQ(After(lines, "$extmax", 4), "2130");
    EXPECT_EQ(After(lines, "$LIMMAX", 2), "503");
    EXPECT_EQ(After(lines, "$LIMMAX", 4), "2130");
    EXPECT_EQ(After(lines, "$INSUNITS", 2), "4");
    EXPECT_EQ(After(lines, "12", 1), "251.5");
    EXPECT_EQ(After(lines, "22", 1), "1065");
    EXPECT_EQ(After(lines, "40", 1), "2130");
}

// Integer halving turns 5 into 2, so only 4 tenths are taken off in all. Coordinates pass through
// float, which is why 11.2 prints as 11.1999998092651.
TEST_F(DxfWriter, OddKerfLosesItsLastTenthOnBothSides) {
    options.kerf = 5;  // half a kerf is 2 tenths
    project.result.PlacedParts = {{1, 100, 200, 5105, 3205, 0, 1}};
    OnlyClass(kDxfPart);
    const Lines rectangle = Entity(Compose(), "LWPOLYLINE");
    // left 100 + 10 + 2, right 5105 + 10 - 2, top 21300 - 200 - 2, bottom 21300 - 3205 + 2
    EXPECT_EQ(Group(rectangle, "10", 0), "11.1999998092651");
    EXPECT_EQ(Group(rectangle, "10", 1), "511.299987792969");
    EXPECT_EQ(Group(rectangle, "20", 0), "2109.80004882813");
    EXPECT_EQ(Group(rectangle, "20", 2), "1809.69995117188");
}

// Collects the values of codes 5 and 390 but skips the template's seed "BF" and the new seed "CC".
// The handles run 00BF to 00CB without a gap from the layers into the entities, and the seed is
// one past the last handle.
TEST_F(DxfWriter, HandlesRunOnFromLayersToEntitiesAndTheSeedFollows) {
    OnlyClass(kDxfPart);
    const Lines lines = Compose();
    std::vector<std::string> handles;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if ((lines[i] == "5" || lines[i] == "390") && lines[i + 1] != "BF" && lines[i + 1] != "CC")
            handles.push_back(lines[i + 1]);
    EXPECT_EQ(handles, (Lines{"00BF", "00C0", "00C1", "00C2", "00C3", "00C4", "00C5", "00C6",
                              "00C7", "00C8", "00C9", "00CA", "00CB"}));
    EXPECT_EQ(After(lines, "$HANDSEED", 2), "CC");
}

// Seven "LAYER" lines: the one in the template's table header plus one record for each of the six
// layer names. The empty extents print as "0", not as "0.0".
TEST_F(DxfWriter, NoLayoutsWritesTheBlocksAroundSixLayersWithZeroExtents) {
    layouts.layouts.clear();
    const Lines lines = Compose();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "LAYER"), 7);  // the table and six records
    EXPECT_EQ(lines.back(), "EOF");
    EXPECT_EQ(After(lines, "$extmax", 2), "0");
    EXPECT_EQ(After(lines, "$extmax", 4), "0");
    EXPECT_EQ(After(lines, "ENTITIES", 1), "0");
    EXPECT_EQ(After(lines, "ENTITIES", 2), "ENDSEC");
}

// Part sizes are typed in inches (5080 tenths is 508 mm, or 20 in). Texts are 1 unit high and
// $INSUNITS becomes 1.
TEST_F(DxfWriter, InchUnitsWriteDecimalInchesWithHeightOneAndTheDisplayUnitForOffcuts) {
    options.unit = 4;  // fractional inch
    project.parts.SetCell(1, 1, "20");
    project.parts.SetCell(2, 1, "12");
    project.result.PlacedParts = {{1, 0, 0, 5080, 3048, 0, 1}};
    project.result.Offcuts = {{1, 5080, 0, 28000, 20700}};
    const Lines lines = Compose();
    const std::vector<Lines> texts = Entities(lines, "MTEXT");
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(Group(texts[0], "40"), "1");
    EXPECT_EQ(Group(texts[0], "1"), "20");          // the part: 508 mm in decimal inches
    // The offcut runs 5080 to 28000 tenths, which is 2292 mm or about 90.24 in, shown to the
    // nearest 64th.
    EXPECT_EQ(Group(texts[3], "1"), "90 15/64\"");  // the offcut in the display unit
    EXPECT_EQ(After(lines, "$INSUNITS", 2), "1");
    // Y0 = 2130 mm = 83.858 in; the part's right edge 5080 + 10 - 20 tenths = 19.961 in.
    EXPECT_EQ(After(lines, "$extmax", 4), "83.858");
    const Lines rectangle = Entity(lines, "LWPOLYLINE");
    EXPECT_EQ(Group(rectangle, "10", 1), "19.9610004425049");
    EXPECT_EQ(Group(texts[5], "10"), "0");  // the header at C(10) = 0.004 in
}

// The first offcut touches the sheet's far edges, so it keeps its full 2296 x 2070. The second
// ends inside the sheet on both axes, so 40 tenths come off each: 5040 - 40 gives 500 and 6960 -
// 40 gives 692.
TEST_F(DxfWriter, OffcutSizesLeaveOutTheKerfOnlyInsideTheSheet) {
    project.result.Offcuts = {{1, 5040, 0, 28000, 20700}, {1, 0, 3040, 5040, 10000}};
    OnlyClass(kDxfOffcutDimension);
    const std::vector<Lines> texts = Entities(Compose(), "MTEXT");
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(Group(texts[0], "1"), "2296");  // reaches the far end: no cut there
    EXPECT_EQ(Group(texts[1], "1"), "2070");
    EXPECT_EQ(Group(texts[2], "1"), "500");
    EXPECT_EQ(Group(texts[3], "1"), "692");
}

// Each band is 2130 high, so the second band's top is at 4260. Each header sits 30 above its band
// top: 2160 for the first and 4290 for the second.
TEST_F(DxfWriter, EachLayoutsYieldCountsOnlyItsOwnPartsAndBandsStackUpwards) {
    // Sheet 2 holds one part as large as the sheet.
    SetPart(2, "2800", "2070", "ALL");
    project.PartRowCount = 2;
    project.result.PlacedParts.push_back({2, 0, 0, 28000, 20700, 0, 2});
    layouts.layouts = {{1, 1}, {2, 1}};
    OnlyClass(kDxfLayoutHeader);
    const Lines lines = Compose();
    const std::vector<Lines> texts = Entities(lines, "MTEXT");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(Group(texts[0], "1"), "MDF 18 2800x2070=5.796 m\\U+00B2 PI%=2.588 (x1)");
    EXPECT_EQ(Group(texts[1], "1"), "MDF 18 2800x2070=5.796 m\\U+00B2 PI%=100 (x1)");
    EXPECT_EQ(Group(texts[1], "20"), "4290");
    EXPECT_EQ(After(lines, "$extmax", 4), "4260");
}

// Columns 12 and 13 at "1" each take 1 mm off the length, so 500 becomes 498. The marks in columns
// 14 to 17 are a, b, c, d. The rotated part puts its 300 width along X first, and each dimension
// carries the marks of its own side.
TEST_F(DxfWriter, RotatedPartShowsItsWidthAlongXAndMarksFollowTheirLengths) {
    project.parts.SetCell(12, 1, "1");
    project.parts.SetCell(13, 1, "1");
    for (int column = 14; column <= 17; ++column)
        project.parts.SetCell(column, 1, std::string(1, static_cast<char>('a' + column - 14)));
    project.result.PlacedParts = {{1, 0, 0, 3040, 5040, 1, 1}};
    OnlyClass(kDxfPartDimension);
    const std::vector<Lines> texts = Entities(Compose(), "MTEXT");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(Group(texts[0], "1"), "300cd");
    EXPECT_EQ(Group(texts[1], "1"), "498ab");
}

TEST_F(DxfWriter, BandThicknessTypedInInchesIsTakenOffAsTheRunTookItOff) {
    // 1/16 inch is 1.5875 mm, so the length is 500 - 1.5875 = 498.4125, shown as 498.4.
    project.parts.SetCell(12, 1, "1/16\"");
    OnlyClass(kDxfPartDimension);
    const std::vector<Lines> texts = Entities(Compose(), "MTEXT");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(Group(texts[0], "1"), "498.4");
    EXPECT_EQ(Group(texts[1], "1"), "300");
}

// A version name the writer does not know still gets its layer records, but without handles or
// subclass markers, and no entities at all.
TEST_F(DxfWriter, UnknownVersionWritesBlocksAndBareLayersOnly) {
    Choose("AutoCAD R12");
    const Lines lines = Compose();
    EXPECT_TRUE(Entity(lines, "LWPOLYLINE").empty());
    EXPECT_TRUE(Entity(lines, "POLYLINE").empty());
    EXPECT_TRUE(Entity(lines, "TEXT").empty());
    EXPECT_TRUE(Entity(lines, "MTEXT").empty());
    EXPECT_EQ(Entity(lines, "LAYER", 30),
              (Lines{"0", "LAYER", "2", "0", "70", "0", "62", "7", "6", "CONTINUOUS"}));
}

// The table keeps "0" as the name of layer zero even when the options rename it. Entities still
// use the class's layer string.
TEST_F(DxfWriter, LayerZeroKeepsItsTableNameWhileEntitiesCarryTheNameFromTheFile) {
    options.layerNames[0] = "Base";
    options.classes[kDxfPart].layer = "Base";
    const Lines lines = Compose();
    EXPECT_EQ(Group(Entity(lines, "LAYER", 30), "2"), "0");
    EXPECT_EQ(Group(Entity(lines, "LWPOLYLINE"), "8"), "Base");
}

// Each family's records, exactly.
struct FamilyCase {
    const char* version;
    Lines layer;
    Lines rectangleHead;  // up to the first corner
    Lines text;
};

class DxfFamilies : public ::testing::TestWithParam<FamilyCase> {};

// One handle counter runs through all three writes, so the expected handles show how many each
// record uses. For R11 and R13 the rectangle takes seven, for R14 one, and for 2004 the layer
// takes two (5 and 390). Version 2.6 writes no handles.
TEST_P(DxfFamilies, RecordsFollowTheVersion) {
    const FamilyCase& c = GetParam();
    Lines lines;
    int64_t handles = kFirstDxfHandleCounter;
    WriteDxfLayer(c.version, "L", 3, lines, handles);
    EXPECT_EQ(lines, c.layer);
    lines.clear();
    // The R14 vertices come out as (1,4.5), (3,4.5), (3,2), (1,2), so 1.0 and 4.5 make the first
    // corner.
    WriteDxfRectangle(c.version, "P", lines, 2.0f, 3.0f, 4.5f, 1.0f, handles);
    const auto corner = std::find(lines.begin(), lines.end(), "1");
    // min keeps the slice inside the output when the writer produces fewer lines than expected.
    EXPECT_EQ(Lines(lines.begin(),
                    std::min(lines.end(),
                             lines.begin() + static_cast<std::ptrdiff_t>(c.rectangleHead.size()))),
              c.rectangleHead);
    EXPECT_NE(corner, lines.end());
    lines.clear();
    // The expected record has 40=10, 20=7 and 10=6, so the arguments are the height, then y, then
    // x.
    WriteDxfText(c.version, "T", lines, 10, 7, 6, handles, "x");
    EXPECT_EQ(lines, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Dxf, DxfFamilies,
    ::testing::Values(
        FamilyCase{"AutoCAD 2.6",
                   {"0", "LAYER", "2", "L", "70", "0", "62", "3", "6", "CONTINUOUS"},
                   {"0", "POLYLINE", "8", "P", "66", "1", "0", "VERTEX", "8", "P", "10", "1", "20",
                    "4.5", "0", "VERTEX"},
                   {"0", "TEXT", "8", "T", "10", "6", "20", "7", "40", "10", "1", "x"}},
        FamilyCase{
            "AutoCAD R11",
            {"0", "LAYER", "2", "L", "70", "0", "62", "3", "6", "CONTINUOUS"},
            {"0",  "POLYLINE", "8",  "P",   "5",  "00BF", "66", "1",      "10", "0.0",
             "20", "0.0",      "30", "0.0", "70", "1",    "0",  "VERTEX", "8",  "P",
             "5",  "00C0",     "10", "1",   "20", "4.5",  "30", "0"},
            {"0", "TEXT", "8", "T", "5", "00C6", "10", "6", "20", "7", "40", "10", "1", "x"}},
        FamilyCase{"AutoCAD R13",
                   {"0", "LAYER", "5", "00BF", "100", "AcDbSymbolTableRecord", "100",
                    "AcDbLayerTableRecord", "2", "L", "70", "0", "62", "3", "6", "CONTINUOUS"},
                   {"0",   "POLYLINE",
                    "5",   "00C0",
                    "100", "AcDbEntity",
                    "8",   "P",
                    "100", "AcDb2dPolyline",
                    "66",  "1",
                    "10",  "0.0",
                    "20",  "0.0",
                    "30",  "0.0",
                    "70",  "1",
                    "0",   "VERTEX",
                    "5",   "00C1",
                    "100", "AcDbEntity",
                    "8",   "P",
                    "100", "AcDbVertex",
                    "100", "AcDb2dVertex",
                    "10",  "1",
                    "20",  "4.5",
                    "30",  "0"},
                   {"0",         "MTEXT", "5",  "00C7", "100", "AcDbEntity", "8", "T",  "100",
                    "AcDbMText", "10",    "6",  "20",   "7",   "30",         "0", "40", "10",
                    "41",        "500",   "71", "1",    "72",  "5",          "1", "x"}},
        FamilyCase{"AutoCAD R14",
                   {"0", "LAYER", "5", "00BF", "100", "AcDbSymbolTableRecord", "100",
                    "AcDbLayerTableRecord", "2", "L", "70", "0", "62", "3", "6", "CONTINUOUS"},
                   {"0",          "LWPOLYLINE", "5",  "00C0", "100",
                    "AcDbEntity", "8",          "P",  "100",  "AcDbPolyline",
                    "90",         "4",          "70", "1",    "43",
                    "0.0",        "10",         "1",  "20",   "4.5",
                    "10",         "3",          "20", "4.5",  "10",
                    "3",          "20",         "2",  "10",   "1",
                    "20",         "2"},
                   {"0",         "MTEXT", "5",  "00C1", "100", "AcDbEntity", "8", "T",  "100",
                    "AcDbMText", "10",    "6",  "20",   "7",   "30",         "0", "40", "10",
                    "41",        "500",   "71", "1",    "72",  "5",          "1", "x"}},
        FamilyCase{"AutoCAD 2004",
                   {"0",   "LAYER",
                    "5",   "00BF",
                    "100", "AcDbSymbolTableRecord",
                    "100", "AcDbLayerTableRecord",
                    "2",   "L",
                    "70",  "0",
                    "62",  "3",
                    "6",   "CONTINUOUS",
                    "290", "1",
                    "370", "-3",
                    "390", "00C0"},
                   {"0", "LWPOLYLINE", "5", "00C1", "100", "AcDbEntity", "8", "P"},
                   {"0",         "MTEXT", "5",  "00C2", "100", "AcDbEntity", "8", "T",  "100",
                    "AcDbMText", "10",    "6",  "20",   "7",   "30",         "0", "40", "10",
                    "41",        "500",   "71", "1",    "72",  "5",          "1", "x"}}));

// R11 and 2000 write non-ASCII as \U+ escapes. Version 2.5 turns CR, LF and tab each into a space.
// R14 escapes backslash and braces, while R10 leaves them alone. A lone lead byte and the
// four-byte sequence each become U+FFFD.
TEST(DxfText, NonAsciiLineBreaksAndFormatCharactersBecomeWhatReadersDecode) {
    struct Case {
        const char* version;
        std::string text;
        std::string value;
    };
    const Case cases[] = {
        {"AutoCAD R11",
         "\xC4\x8C"
         "elo",
         "\\U+010Celo"},
        {"AutoCAD 2000",
         "\xC5\xBD-plo\xC4\x8D"
         "a",
         "\\U+017D-plo\\U+010Da"},
        {"AutoCAD 2.5", "a\r\nb\tc", "a  b c"},
        {"AutoCAD R14", "a\\P{b}", "a\\\\P\\{b\\}"},
        {"AutoCAD R10", "a\\P{b}", "a\\P{b}"},
        {"AutoCAD 2000", "bad \xC4 byte \xF0\x9F\x98\x80", "bad \\U+FFFD byte \\U+FFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(DxfTextValue(c.version, c.text), c.value) << c.text;

    // Long texts stop at 250 characters, never inside an escape.
    const std::string longText = std::string(248, 'a') + "\xC4\x8C";
    EXPECT_EQ(DxfTextValue("AutoCAD 2000", longText), std::string(248, 'a'));
}

TEST_F(DxfWriter, FileIsWrittenWithCrLfAndAFailedExportKeepsTheOldFile) {
    const fs::path target = folder / "out.dxf";
    // A return of 0 means written. The file's lines end in CR LF.
    ASSERT_EQ(ExportLayoutsDxf(options, project, layouts, target), 0);
    std::ifstream in(target, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content.substr(0, 11), "0\r\nSECTION\r");
    EXPECT_EQ(content.substr(content.size() - 5), "EOF\r\n");

    // A folder that does not exist makes the export fail with its own code.
    EXPECT_EQ(ExportLayoutsDxf(options, project, layouts, folder / "missing" / "out.dxf"),
              kTextDxfNotWritten);

    // Without its templates the export refuses rather than writing a file with no header.
    options.settingsFile = folder / "gone.xml";
    EXPECT_EQ(ExportLayoutsDxf(options, project, layouts, target), kTextDxfSettingsUnreadable);
    std::ifstream again(target, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), content);
    // The folder holds only the settings file and out.dxf, so the refused export left no other
    // file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace trimora

/*
 * Tests for reading and writing the DXF settings file and for exporting with it. Each fixture test
 * starts from a fresh copy of the shipped trmxdxf.xml in its own temporary Config folder. Some
 * tests first edit the file's text with Replace. The tests then call LoadDxfSettings,
 * StoreDxfSettings, LoadTemplateBlock or ExportLayoutsDxfWithSettings, and check both the returned
 * status and the bytes left on disk. They expect storing to rewrite only the setting values and
 * keep foreign markup, the declared encoding and the template blocks as they were. Damaged,
 * missing or out-of-range input must leave earlier values and the file untouched.
 */
#include "dxf/dxf_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/text_numbers.h"
#include "dxf/dxf_writer.h"

namespace trimora {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

class DxfSettingsStore : public ::testing::Test {
protected:
    // The folder is named after the running test so tests never share files, and remove_all clears
    // anything an earlier aborted run left behind. Without it, copy_file below would fail because
    // the target already exists.
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("trimora_dxfset_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder / "Config");
        file = DxfSettingsFile(folder);
        fs::copy_file(fs::path(TRIMORA_SOURCE_DATA_DIR) / "Config" / "trmxdxf.xml", file);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Only the first occurrence of from is replaced. A failing ASSERT_NE here returns only from
    // Replace, not from the calling test, so the test goes on with the unedited file. The file is
    // rewritten in binary mode so line ends and eight-bit bytes stay as they were.
    void Replace(const std::string& from, const std::string& to) {
        std::string content = Read(file);
        const std::size_t at = content.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        content.replace(at, from.size(), to);
        std::ofstream(file, std::ios::binary) << content;
    }

    fs::path folder, file;
};

TEST_F(DxfSettingsStore, ShippedFileListsTenVersionsWithAutoCad2000Chosen) {
    DxfSettings settings;
    ASSERT_EQ(LoadDxfSettings(file, settings), DxfSettingsStatus::Complete);
    EXPECT_EQ(settings.versions, KnownDxfVersions());
    ASSERT_EQ(settings.active, 7);
    EXPECT_EQ(settings.versions[7], "AutoCAD 2000");
    EXPECT_EQ(settings.layers[0].name, "0");
    EXPECT_EQ(settings.layerChoices[1], settings.layers[1].name);
    // Every layer's colour must be a valid position in the colour list, from 0 to kDxfColourCount
    // minus one.
    for (std::size_t i = 0; i < kDxfLayerCount; ++i) {
        EXPECT_GE(settings.layers[i].colourPosition, 0);
        EXPECT_LT(settings.layers[i].colourPosition, kDxfColourCount);
    }
    for (const DxfClassSetting& c : settings.classes) EXPECT_TRUE(c.output);

    // Every version's blocks hold what the writer patches.
    for (int32_t v = 0; v < 10; ++v) {
        std::vector<std::string> h1, h3;
        // Blocks 1 and 3 of all ten versions are read. Only versions from index 7 on carry
        // $INSUNITS in block 1.
        ASSERT_TRUE(LoadTemplateBlock(file, v, 1, h1));
        ASSERT_TRUE(LoadTemplateBlock(file, v, 3, h3));
        for (const char* marker : {"$EXTMIN", "$EXTMAX", "$LIMMIN", "$LIMMAX"})
            EXPECT_NE(std::find(h1.begin(), h1.end(), marker), h1.end()) << v << marker;
        EXPECT_EQ(std::find(h1.begin(), h1.end(), "$INSUNITS") != h1.end(), v >= 7) << v;
        EXPECT_EQ(h1.back(), "6");  // the layer table's record count
        EXPECT_EQ(h3.back(), "EOF");
    }
}

TEST_F(DxfSettingsStore, StoreChangesOnlyTheValuesAndReloadShowsThem) {
    // The added comment and the extra attribute are markup the settings don't model; the later
    // checks prove that storing keeps them verbatim.
    Replace("<layers>", "<!-- kept --><layers extra=\"1\">");
    DxfSettings settings;
    ASSERT_EQ(LoadDxfSettings(file, settings), DxfSettingsStatus::Complete);
    std::vector<std::string> blockBefore;
    ASSERT_TRUE(LoadTemplateBlock(file, 3, 2, blockBefore));

    settings.filepath = "/home/shop/out/kitchen.dxf";
    settings.layers[2].name = "Ostaci \xC4\x8D";  // with a character outside ASCII
    settings.layers[2].colourPosition = 6;        // White
    settings.classes[kDxfOffcut] = {5, false};
    settings.active = 3;
    ASSERT_EQ(StoreDxfSettings(file, settings), DxfSettingsStatus::Complete);

    DxfSettings reloaded;
    ASSERT_EQ(LoadDxfSettings(file, reloaded), DxfSettingsStatus::Complete);
    // After a reload, the layer choice lists show the stored name, so the expected value is
    // adjusted before the whole structs are compared.
    settings.layerChoices[2] = settings.layers[2].name;  // the lists show the stored name
    EXPECT_EQ(reloaded, settings);

    const std::string content = Read(file);
    EXPECT_NE(content.find("<color>7</color>"), std::string::npos);
    EXPECT_NE(content.find("<!-- kept --><layers extra=\"1\">"), std::string::npos);
    EXPECT_NE(content.find("<offview>0</offview>"), std::string::npos);
    EXPECT_NE(content.find("<name>Offcut dimension</name>"), std::string::npos);
    EXPECT_NE(content.find("<trmx_dxf version=\"1.0\""), std::string::npos);
    // An rfind starting at position 0 can only match at the very start, so this is a starts-with
    // check for the XML declaration.
    EXPECT_EQ(content.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    std::vector<std::string> blockAfter;
    ASSERT_TRUE(LoadTemplateBlock(file, 3, 2, blockAfter));
    EXPECT_EQ(blockAfter, blockBefore);
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "Config"), fs::directory_iterator()),
              1);
}

TEST_F(DxfSettingsStore, StoringTheLoadedValuesLeavesTheFileAsItWas) {
    const std::string before = Read(file);
    DxfSettings settings;
    ASSERT_EQ(LoadDxfSettings(file, settings), DxfSettingsStatus::Complete);
    ASSERT_EQ(StoreDxfSettings(file, settings), DxfSettingsStatus::Complete);
    // Storing unchanged values must reproduce the file byte for byte.
    EXPECT_EQ(Read(file), before);
}

TEST_F(DxfSettingsStore, DeclaredEightBitEncodingIsKept) {
    std::string content = Read(file);
    content.replace(content.find("UTF-8"), 5, "ISO-8859-1");
    // The 20 is the length of "<name>Offcuts</name>". The literals are split because a hex escape
    // would otherwise swallow the hex digits that follow it, such as the "a" in "ak".
    content.replace(content.find("<name>Offcuts</name>"), 20,
                    "<name>Vi\xB9"
                    "ak \xE8</name>");
    std::ofstream(file, std::ios::binary) << content;
    DxfSettings settings;
    ASSERT_EQ(LoadDxfSettings(file, settings), DxfSettingsStatus::Complete);
    EXPECT_EQ(settings.layers[2].name,
              "Vi\xC2\xB9"
              "ak \xC3\xA8");  // read as UTF-8
    settings.layers[3].name =
        "Ma\xC3\xB1"
        "ana";  // "Mañana"
    // On store, names are converted back to the declared eight-bit encoding, covering both the
    // name that was read and the newly set one.
    ASSERT_EQ(StoreDxfSettings(file, settings), DxfSettingsStatus::Complete);
    const std::string stored = Read(file);
    EXPECT_NE(stored.find("encoding=\"ISO-8859-1\""), std::string::npos);
    EXPECT_NE(stored.find("<name>Vi\xB9"
                          "ak \xE8</name>"),
              std::string::npos);
    EXPECT_NE(stored.find("<name>Ma\xF1"
                          "ana</name>"),
              std::string::npos);
}

TEST_F(DxfSettingsStore, VersionCountDecidesHowManyAreListed) {
    Replace("count=\"10\"", "count=\"2\"");
    DxfSettings settings;
    // Active is moved to 1 so it stays inside the two listed versions. The damaged cases below
    // show that an active index past the list is refused.
    Replace("active=\"7\"", "active=\"1\"");
    ASSERT_EQ(LoadDxfSettings(file, settings), DxfSettingsStatus::Complete);
    EXPECT_EQ(settings.versions, (std::vector<std::string>{"AutoCAD 2.5", "AutoCAD 2.6"}));

    // A count beyond the elements present lists those that are there.
    Replace("count=\"2\"", "count=\"4000000\"");
    ASSERT_EQ(LoadDxfSettings(file, settings), DxfSettingsStatus::Complete);
    EXPECT_EQ(settings.versions.size(), 10u);
}

TEST_F(DxfSettingsStore, DamagedFileStopsAtTheFaultKeepingWhatWasRead) {
    struct Case {
        std::string from, to;
        int layersRead;  // layers whose name and colour were transferred
        bool classesRead;
    };
    // Each case spoils one value. layersRead says how many layers were filled before loading
    // stopped, and classesRead says whether the class settings were reached before the fault.
    const Case cases[] = {
        {"<color>2</color>", "<color>x</color>", 3, false},
        {"<color>2</color>", "<color>8</color>", 3, false},
        {"<layer>5</layer>", "<layer>6</layer>", 6, false},
        {"active=\"7\"", "active=\"10\"", 6, true},
        {"count=\"10\"", "count=\"-1\"", 6, true},
    };
    for (const Case& c : cases) {
        // overwrite_existing is needed because every case reuses the same file path.
        fs::copy_file(fs::path(TRIMORA_SOURCE_DATA_DIR) / "Config" / "trmxdxf.xml", file,
                      fs::copy_options::overwrite_existing);
        Replace(c.from, c.to);
        DxfSettings settings;
        // Colour 4 and output false act as markers, so any layer or class that loading did not
        // reach still shows them afterwards.
        settings.layers.fill({"old", 4});
        settings.classes.fill({0, false});
        EXPECT_EQ(LoadDxfSettings(file, settings), DxfSettingsStatus::Damaged) << c.to;
        for (int i = 0; i < kDxfLayerCount; ++i)
            EXPECT_EQ(settings.layers[static_cast<std::size_t>(i)].colourPosition == 4,
                      i >= c.layersRead)
                << c.to << " layer " << i;
        EXPECT_EQ(settings.classes[kDxfLayoutHeader].output, c.classesRead) << c.to;
        // Whatever the fault, active ends up as -1, so no version counts as chosen.
        EXPECT_EQ(settings.active, -1) << c.to;
    }

    DxfSettings settings;
    // A truncated file makes loading stop as damaged, and storing refuses to write, leaving the
    // bytes unchanged.
    std::ofstream(file, std::ios::binary) << "<trmx_dxf filepath=\"\"><layers>";
    EXPECT_EQ(LoadDxfSettings(file, settings), DxfSettingsStatus::Damaged);
    EXPECT_EQ(StoreDxfSettings(file, settings), DxfSettingsStatus::Damaged);
    EXPECT_EQ(Read(file), "<trmx_dxf filepath=\"\"><layers>");
}

TEST_F(DxfSettingsStore, MissingFileLeavesTheControlsAndIsNotCreated) {
    fs::remove(file);
    DxfSettings settings;
    settings.versions = {"kept"};
    // A missing file leaves the passed-in settings as they were, so controls keep their previous
    // contents.
    EXPECT_EQ(LoadDxfSettings(file, settings), DxfSettingsStatus::Missing);
    EXPECT_EQ(settings.versions, std::vector<std::string>{"kept"});
    EXPECT_EQ(StoreDxfSettings(file, settings), DxfSettingsStatus::Missing);
    EXPECT_FALSE(fs::exists(file));
    std::vector<std::string> lines{"unchanged"};
    EXPECT_FALSE(LoadTemplateBlock(file, 0, 1, lines));
    EXPECT_EQ(lines, std::vector<std::string>{"unchanged"});
}

TEST_F(DxfSettingsStore, TemplateBlockOutsideTheListLeavesTheLinesAlone) {
    std::vector<std::string> lines{"unchanged"};
    // Version indexes outside 0 to 9, and block 4, are rejected. In each case the output vector is
    // left untouched rather than cleared.
    EXPECT_FALSE(LoadTemplateBlock(file, 10, 1, lines));
    EXPECT_FALSE(LoadTemplateBlock(file, -1, 1, lines));
    EXPECT_FALSE(LoadTemplateBlock(file, 0, 4, lines));
    EXPECT_EQ(lines, std::vector<std::string>{"unchanged"});
}

TEST_F(DxfSettingsStore, ExportByVersionNameUsesTheFileWithoutChangingIt) {
    Project project;
    LayoutList none;
    const std::string before = Read(file);
    const fs::path out = folder / "out.dxf";
    // An unknown version name returns kTextDxfUnknownVersion before any output file is created.
    EXPECT_EQ(ExportLayoutsDxfWithSettings(file, "AutoCAD R7", project, none, 0, 2, 4, out),
              kTextDxfUnknownVersion);
    EXPECT_FALSE(fs::exists(out));
    ASSERT_EQ(ExportLayoutsDxfWithSettings(file, "AutoCAD R14", project, none, 0, 2, 4, out), 0);
    EXPECT_NE(Read(out).find("AC1014"), std::string::npos);
    // An empty name falls back to the active version from the settings file, which is AutoCAD 2000
    // in the shipped file. Exporting never writes back to that file.
    ASSERT_EQ(ExportLayoutsDxfWithSettings(file, "", project, none, 0, 2, 4, out), 0);
    EXPECT_NE(Read(out).find("AC1015"), std::string::npos);  // the version chosen last
    EXPECT_EQ(Read(file), before);
    fs::remove(file);
    // Without a settings file, the export fails with kTextDxfSettingsUnreadable.
    EXPECT_EQ(ExportLayoutsDxfWithSettings(file, "", project, none, 0, 2, 4, out),
              kTextDxfSettingsUnreadable);
}

TEST(DxfTemplateLines, SplitAtEveryKindOfLineEnd) {
    EXPECT_EQ(SplitTemplateLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    // An empty line between two line ends is kept, but a final line end adds no empty last
    // element, and empty input yields no lines at all.
    EXPECT_EQ(SplitTemplateLines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(SplitTemplateLines(""), std::vector<std::string>{});
}

}  // namespace
}  // namespace trimora

#include "session/unit_change.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/tables.h"
#include "session/project_session.h"

namespace trimora {
namespace {

namespace fs = std::filesystem;

constexpr LengthUnit kMm = 0;
constexpr LengthUnit kCm = 1;

class UnitChangeTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("trimora_unit_change_" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        bandFile_ = dir_ / "bands.trb";
    }
    void TearDown() override { fs::remove_all(dir_); }

    void WriteBands(const std::string& content) {
        std::ofstream(bandFile_, std::ios::binary) << content;
    }
    std::string ReadBands() {
        std::ifstream in(bandFile_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
    fs::path bandFile_;
    Settings s_;
    BandTable bands_;
    ProjectSession session_{s_, bands_, {}, ProgramFolders()};
};

void AddRow(TableGrid& grid, int32_t& rows,
            std::initializer_list<std::pair<int, const char*>> cells) {
    ++rows;
    for (const auto& [column, text] : cells) grid.SetCell(column, rows, text);
}

TEST_F(UnitChangeTest, MillimetresToCentimetresEverywhere) {
    WriteBands("-\r\n0\r\n\r\n0\r\n0\r\nPVC\r\n2\r\n*\r\n25\r\n1.5\r\nBAD\r\nx\r\n#\r\n3\r\n1\r\n");
    Settings& s = s_;
    s.JedMere = kMm;
    s.Testera = 4;
    s.Visak = s.Visak2 = 60;
    s.DefSheetWidth = 270;
    s.DefSheetHeight = 190;
    Project& p = session_.project();
    AddRow(p.sheets, p.SheetRowCount, {{1, "2750"}, {2, "1830"}, {3, "2"}});
    AddRow(p.sheets, p.SheetRowCount, {{1, "oops"}, {2, "1000"}, {3, "1"}});
    AddRow(p.parts, p.PartRowCount,
           {{1, "600"}, {2, "400"}, {3, "1"}, {10, "2"}, {11, "0"}, {12, "?"}, {13, "?"}});

    const UnitChangeOutcome out = session_.ChangeLengthUnit(s, bandFile_, kCm);
    EXPECT_TRUE(out.changed);
    EXPECT_EQ(s.JedMere, kCm);
    EXPECT_EQ(out.lengthTexts, (std::array<std::string, 5>{"0.04", "0.6", "0.6", "2.7", "1.9"}));
    EXPECT_EQ(p.sheets.Cell(1, 1), "275");
    EXPECT_EQ(p.sheets.Cell(2, 1), "183");
    EXPECT_EQ(p.sheets.Cell(1, 2), "oops");
    EXPECT_EQ(p.sheets.Cell(2, 2), "100");
    EXPECT_EQ(p.parts.Cell(1, 1), "60");
    EXPECT_EQ(p.parts.Cell(10, 1), "0.2");
    EXPECT_EQ(out.sheetCellsKept, 1);
    EXPECT_EQ(out.partCellsKept, 2);
    EXPECT_EQ(out.bandCellsKept, 1);
    EXPECT_EQ(out.bandFileError, 0);
    // Entry 0 records the unit; the others are in centimetres now, priced per centimetre.
    EXPECT_EQ(ReadBands(),
              "-\r\n0\r\n\r\n0\r\nper cm\r\nPVC\r\n0.2\r\n*\r\n2.5\r\n15\r\nBAD\r\nx\r\n#\r\n0."
              "3\r\n10\r\n");

    // And back: the same texts as before.
    const UnitChangeOutcome back = session_.ChangeLengthUnit(s, bandFile_, kMm);
    EXPECT_EQ(back.lengthTexts, (std::array<std::string, 5>{"0.4", "6", "6", "27", "19"}));
    EXPECT_EQ(p.sheets.Cell(1, 1), "2750");
    EXPECT_EQ(p.parts.Cell(10, 1), "2");
    EXPECT_EQ(
        ReadBands(),
        "-\r\n0\r\n\r\n0\r\nper mm\r\nPVC\r\n2\r\n*\r\n25\r\n1.5\r\nBAD\r\nx\r\n#\r\n3\r\n1\r\n");
}

TEST_F(UnitChangeTest, SameUnitOrMissingBandFileChangeNothingThere) {
    Settings& s = s_;
    s.JedMere = kCm;
    Project& p = session_.project();
    AddRow(p.sheets, p.SheetRowCount, {{1, "275"}, {2, "183"}, {3, "1"}});
    EXPECT_FALSE(session_.ChangeLengthUnit(s, bandFile_, kCm).changed);
    EXPECT_FALSE(session_.ChangeLengthUnit(s, bandFile_, 6).changed);
    EXPECT_EQ(p.sheets.Cell(1, 1), "275");

    const UnitChangeOutcome out = session_.ChangeLengthUnit(s, bandFile_, kMm);
    EXPECT_TRUE(out.changed);
    EXPECT_EQ(p.sheets.Cell(1, 1), "2750");
    EXPECT_FALSE(fs::exists(bandFile_));
}

}  // namespace
}  // namespace trimora

/*
 * Tests the loading of legacy projects through LoadProject, covering text projects in the first
 * and later layouts and Bodrix files. Each test copies a fixture into its own temporary folder,
 * sometimes with one string replaced, and loads it into a known project built by Current and
 * CurrentTexts. Starting from that known project shows what a load replaces, appends, converts or
 * leaves alone. Damaged inputs must end in ReadFailed and leave the project and its texts exactly
 * as they were. The line readers, FindTextValue and BodrixRecords are also checked directly.
 */
#include "files/legacy_project.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/project_document.h"
#include "support/test_files.h"

namespace trimora {
namespace {

namespace fs = std::filesystem;

// Fixtures are only read from here; every copy and every damaged variant is written into dir_
// instead.
const fs::path kFixtures = fs::path(TRIMORA_TEST_DATA_DIR) / "legacy";

using test::ReadFile;
using test::Replaced;
using test::WriteFile;

class LegacyProjectTest : public ::testing::Test {
protected:
    // The folder name joins the process id with a counter shared by all fixture instances, so
    // successive tests and parallel test processes never share a folder; remove_all first clears
    // anything left by an aborted run.
    void SetUp() override {
        static std::atomic<int> serial{0};
        dir_ = fs::temp_directory_path() /
               ("trimora_legacy_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A copy of a fixture under another name, optionally changed.
    fs::path Copy(const std::string& fixture, const std::string& name, const std::string& from = {},
                  const std::string& to = {}) {
        // Fixtures are read whole, so an edit can match across line ends such as "\r\n".
        std::string text = ReadFile(kFixtures / fixture);
        if (!from.empty()) text = Replaced(text, from, to);
        const fs::path path = dir_ / name;
        WriteFile(path, text);
        return path;
    }

    // Wraps LoadProject with settings built from the arguments: unit is the display unit, where 0
    // is millimetres and 1 centimetres as the tests below read it, and add appends rows instead of
    // replacing the project. The later tests pass false for both flags and get layouts and a
    // report, while the defaults of true leave both empty.
    LoadOutcome Load(Project& p, ProjectTexts& t, const fs::path& path, LengthUnit unit,
                     bool add = false, bool loadSema = true, bool loadReport = true) {
        ProjectDocumentSettings s;
        s.unit = unit;
        s.loadSema = loadSema;
        s.loadReport = loadReport;
        return LoadProject(p, t, s, LoadOptions{path.string(), add, LoadSource::OpenDialog});
    }

    // A project with one row in each table and a result, to see what a load keeps.
    static Project Current() {
        // The sheet row holds 100, 50 and 1, and the part row holds 10, 5 and 4, matching totals
        // of 1 and 4. The result has one placement and the input one sheet instance, so each test
        // can tell cleared, kept and appended data apart.
        Project p;
        p.SheetRowCount = 1;
        p.sheets.SetCell(1, 1, "100");
        p.sheets.SetCell(2, 1, "50");
        p.sheets.SetCell(3, 1, "1");
        p.PartRowCount = 1;
        p.parts.SetCell(1, 1, "10");
        p.parts.SetCell(2, 1, "5");
        p.parts.SetCell(3, 1, "4");
        p.SheetQuantityTotal = 1;
        p.PartQuantityTotal = 4;
        p.details.coverTitle = "Current";
        p.input.SheetInstances = {{1000, 500, 1, 1, 1}};
        p.result.PlacedParts = {{1, 0, 0, 100, 50, 0, 1}};
        // A load that replaces the project takes the loaded path, while adding or failing keeps
        // this name.
        p.fileName = "current.trp";
        return p;
    }
    static ProjectTexts CurrentTexts() {
        ProjectTexts t;
        t.statistics.parts = "4";
        t.report = "current report";
        t.bill = "current bill";
        return t;
    }

    fs::path dir_;
};

// "JEDMERE" occurs twice, and the value after its first occurrence, "2", is the one returned.
TEST(FindTextValueTest, ReturnsTheLineAfterTheFirstExactMatch) {
    const std::vector<std::string> lines = {"TRIMORA 1.5", "JEDMERE", "2", "CENA1",
                                            "5",           "JEDMERE", "4", "tail"};
    EXPECT_EQ(FindTextValue(lines, "JEDMERE"), "2");
    EXPECT_EQ(FindTextValue(lines, "CENA1"), "5");
    // Case and blanks count; a missing key reads as "0".
    EXPECT_EQ(FindTextValue(lines, "jedmere"), "0");
    EXPECT_EQ(FindTextValue(lines, "CENA1 "), "0");
    EXPECT_EQ(FindTextValue(lines, "TABLA1"), "0");
    // A key on the last line has no value.
    EXPECT_EQ(FindTextValue(lines, "tail"), "");
    // An empty list behaves like a missing key.
    EXPECT_EQ(FindTextValue({}, "JEDMERE"), "0");
}

TEST_F(LegacyProjectTest, TextLinesSplitAtEveryLineEnd) {
    // CRLF, LF and a lone CR each end a line, the empty line between two CRLFs is kept, a final
    // line end adds no empty entry, and the trailing blank of "E " survives.
    WriteFile(dir_ / "a.trp", "A\r\nB\nC\rD\r\n\r\nE \n");
    const auto lines = ReadTextProjectLines(dir_ / "a.trp");
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string>{"A", "B", "C", "D", "", "E "}));
}

TEST_F(LegacyProjectTest, BodrixLinesArePiecesOfTwentyCharactersTrimmed) {
    const std::string twenty(20, 'x');
    // A line of exactly twenty characters stays whole, twenty x's followed by "abc  " split into
    // the twenty and a trimmed "abc", tabs are trimmed like spaces, and the blank line stays as
    // "".
    WriteFile(dir_ / "a.bdx", "  head  \r\n" + twenty + "\r\n" + twenty + "abc  \n\n\tz\t\n");
    const auto lines = ReadBodrixLines(dir_ / "a.bdx");
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string>{"head", twenty, twenty, "abc", "", "z"}));

    // 10,000 lines are read; one more is refused, as is a file beyond the size cap.
    std::string many;
    // Ten thousand lines of "1\n" make only 20,000 bytes, so this case reaches the line cap and
    // not the byte cap.
    for (int i = 0; i < 10000; ++i) many += "1\n";
    WriteFile(dir_ / "many.bdx", many);
    ASSERT_TRUE(ReadBodrixLines(dir_ / "many.bdx"));
    EXPECT_EQ(ReadBodrixLines(dir_ / "many.bdx")->size(), 10000u);
    WriteFile(dir_ / "more.bdx", many + "1\n");
    EXPECT_FALSE(ReadBodrixLines(dir_ / "more.bdx"));
    // 200,001 characters with no line end cut into 10,000 full pieces plus one of a single
    // character, which makes 10,001 lines, one over the cap.
    WriteFile(dir_ / "long.bdx", std::string(20 * 10000 + 1, 'x'));
    EXPECT_FALSE(ReadBodrixLines(dir_ / "long.bdx"));
    WriteFile(dir_ / "huge.bdx", std::string(kMaxBodrixBytes + 1, '\n'));
    EXPECT_FALSE(ReadBodrixLines(dir_ / "huge.bdx"));
    // A missing file gives no result at all, not an empty list.
    EXPECT_FALSE(ReadBodrixLines(dir_ / "missing.bdx"));
}

TEST_F(LegacyProjectTest, FirstVersionLoadsTablesDetailsAndStatisticsButNoLayouts) {
    Project p = Current();
    ProjectTexts t = CurrentTexts();
    const fs::path path = Copy("old15.trp", "old.trp");
    // The display unit is centimetres, while the file reports unit 0, millimetres.
    const LoadOutcome out = Load(p, t, path, 1);  // LoadSema and LoadReport at their defaults
    ASSERT_EQ(out.status, LoadStatus::Loaded);
    EXPECT_EQ(out.fileUnit, 0);
    EXPECT_FALSE(out.showResults);
    EXPECT_EQ(p.fileName, path.string());

    ASSERT_EQ(p.SheetRowCount, 1);
    // Millimetres from the file, shown in the current centimetres.
    EXPECT_EQ(p.sheets.Cell(1, 1), "280");
    EXPECT_EQ(p.sheets.Cell(2, 1), "207");
    EXPECT_EQ(p.sheets.Cell(3, 1), "1");
    EXPECT_EQ(p.sheets.Cell(4, 1), "Oak");
    ASSERT_EQ(p.PartRowCount, 2);
    // Converted values keep their fraction rather than being rounded to whole centimetres.
    EXPECT_EQ(p.parts.Cell(1, 2), "120.05");
    EXPECT_EQ(p.parts.Cell(4, 2), "B");
    EXPECT_EQ(p.parts.Cell(5, 2), "1");
    // The first version has no values for these columns, so columns 6 to 9 take "-", 10 to 13 take
    // "0", and column 14 stays empty.
    for (int c = 6; c <= 9; ++c) EXPECT_EQ(p.parts.Cell(c, 1), "-") << c;
    for (int c = 10; c <= 13; ++c) EXPECT_EQ(p.parts.Cell(c, 1), "0") << c;
    EXPECT_EQ(p.parts.Cell(14, 1), "");
    EXPECT_EQ(p.SheetQuantityTotal, 1);
    // The total is recounted from the file's two part rows, replacing the current project's 4.
    EXPECT_EQ(p.PartQuantityTotal, 3);

    EXPECT_EQ(p.details.coverTitle, "Kitchen");
    EXPECT_EQ(p.details.author, "");  // "0" means empty
    EXPECT_EQ(p.details.clientSurname, "Petrovic");
    EXPECT_EQ(p.details.address1, "Street 1");
    EXPECT_EQ(p.details.address2, "");  // missing key
    EXPECT_EQ(p.details.clientPhone, "");
    EXPECT_EQ(t.statistics.parts, "3");
    EXPECT_EQ(t.statistics.partArea, "0.72");
    EXPECT_EQ(t.statistics.cutLength, "4.2");

    // The file announces layouts, but none were read: no counts over foreign records.
    EXPECT_TRUE(p.result.PlacedParts.empty());
    EXPECT_TRUE(p.result.Offcuts.empty());
    EXPECT_TRUE(p.input.SheetInstances.empty());
    EXPECT_EQ(t.report, "");
    EXPECT_EQ(t.bill, "");
    // The piece count follows the loaded part total of 3, not the current project's 4.
    EXPECT_EQ(p.input.TotalPieces, 3);
}

TEST_F(LegacyProjectTest, LaterVersionWithLayoutsAndReportWhenTheSettingsAllowThem) {
    Project p = Current();
    ProjectTexts t = CurrentTexts();
    // Millimetre display and a replacing load, with both flags false so that layouts and the
    // report are read.
    const LoadOutcome out = Load(p, t, Copy("later.trp", "later.trp"), 0, false, false, false);
    ASSERT_EQ(out.status, LoadStatus::Loaded);
    EXPECT_EQ(out.fileUnit, 1);
    EXPECT_TRUE(out.showResults);
    EXPECT_FALSE(out.layoutsDropped);

    ASSERT_EQ(p.SheetRowCount, 2);
    EXPECT_EQ(p.sheets.Cell(1, 1), "2800");  // centimetres shown in millimetres
    EXPECT_EQ(p.sheets.Cell(2, 2), "1000");
    EXPECT_EQ(p.sheets.Cell(4, 1), "White");
    ASSERT_EQ(p.PartRowCount, 1);
    // The whole part row is checked across all kPartColumns columns, with column 0 left empty.
    const std::vector<std::string> part = {"",  "2000",  "400", "2", "S", "0", "PVC 2",
                                           "-", "PVC 2", "-",   "2", "0", "2", "0",
                                           "#", "",      "#",   "",  ""};
    for (int c = 0; c < kPartColumns; ++c) EXPECT_EQ(p.parts.Cell(c, 1), part[c]) << c;
    EXPECT_EQ(p.details.clientName, "");
    EXPECT_EQ(p.details.address3, "Line 3");
    EXPECT_EQ(p.details.clientNote, "Deliver Monday");

    // Corners in millimetres become Tenths; the table's first three values are taken x10.
    EXPECT_EQ(p.result.PlacedParts, (std::vector<PlacedPart>{{2, 0, 0, 20040, 4040, 0, 1}}));
    EXPECT_TRUE(p.result.Offcuts.empty());
    EXPECT_EQ(p.input.SheetInstances,
              (std::vector<SheetInstance>{
                  {28000, 20700, 20, 1, 1}, {28000, 20700, 20, 2, 1}, {18300, 10000, 10, 3, 2}}));
    // The report is the one line counted after "xxStat1", kept with its line end.
    EXPECT_EQ(t.report, "Layout 1 (x1)\n");
    EXPECT_EQ(t.bill, "");
    // The count equals the quantity 2 of the single part row.
    EXPECT_EQ(p.input.TotalPieces, 2);
}

TEST_F(LegacyProjectTest, FirstVersionLayoutsReadAsMillimetresTimesTen) {
    Project p;
    ProjectTexts t;
    // The same first-version file as above, now in millimetres with both flags false, so its
    // layouts and report are read.
    ASSERT_EQ(Load(p, t, Copy("old15.trp", "old.trp"), 0, false, false, false).status,
              LoadStatus::Loaded);
    // The two extra values of a placement are read but not kept.
    EXPECT_EQ(p.result.PlacedParts, (std::vector<PlacedPart>{{1, 0, 0, 6000, 4000, 0, 1},
                                                             {1, 6000, 0, 10000, 6000, 1, 1}}));
    // Offcut corners are scaled by ten like placements, and 2800 mm becomes 28000.
    EXPECT_EQ(p.result.Offcuts, (std::vector<Offcut>{{1, 12000, 0, 28000, 20700}}));
    EXPECT_EQ(p.input.SheetInstances, (std::vector<SheetInstance>{{28000, 20700, 10, 1, 1}}));
    // Each line of the report and the bill keeps its trailing "\n".
    EXPECT_EQ(t.report, "Report line 1\nReport line 2\n");
    EXPECT_EQ(t.bill, "Bill line\n");
}

TEST_F(LegacyProjectTest, WithoutReportSectionTheReportIsEmpty) {
    Project p = Current();
    ProjectTexts t = CurrentTexts();
    // Removing the "xxStat1" header, its count and its one line leaves a file with no report
    // section, yet it still loads with its layouts.
    const fs::path path = Copy("later.trp", "noreport.trp", "xxStat1\n1\nLayout 1 (x1)\n", "");
    ASSERT_EQ(Load(p, t, path, 1, false, false, false).status, LoadStatus::Loaded);
    EXPECT_EQ(t.report, "");
    EXPECT_EQ(p.result.PlacedParts.size(), 1u);
}

TEST_F(LegacyProjectTest, AddingAppendsRowsAndNeverReadsLayoutsOrReport) {
    Project p = Current();
    ProjectTexts t = CurrentTexts();
    const LoadOutcome out = Load(p, t, Copy("later.trp", "later.trp"), 0, true, false, false);
    ASSERT_EQ(out.status, LoadStatus::Loaded);
    EXPECT_FALSE(out.showResults);
    // This case opens with a current result, which an add cannot keep.
    EXPECT_TRUE(out.layoutsDropped);  // the current result no longer fits the tables
    // Adding keeps the current file name instead of taking the loaded path.
    EXPECT_EQ(p.fileName, "current.trp");
    ASSERT_EQ(p.SheetRowCount, 3);
    EXPECT_EQ(p.sheets.Cell(1, 1), "100");  // the current rows are not converted
    // The file's two sheet rows follow the current one and are converted from centimetres to
    // millimetres.
    EXPECT_EQ(p.sheets.Cell(1, 2), "2800");
    EXPECT_EQ(p.sheets.Cell(1, 3), "1830");
    ASSERT_EQ(p.PartRowCount, 2);
    EXPECT_EQ(p.parts.Cell(1, 2), "2000");
    // 4 is the current 1 plus the three loaded sheet instances, and 6 is the current 4 plus the
    // loaded part quantity of 2.
    EXPECT_EQ(p.SheetQuantityTotal, 4);
    EXPECT_EQ(p.PartQuantityTotal, 6);
    EXPECT_TRUE(p.result.PlacedParts.empty());
    EXPECT_TRUE(p.input.SheetInstances.empty());
    EXPECT_EQ(t.report, "current report");
    EXPECT_EQ(t.bill, "current bill");
    // An add clears the statistics texts but keeps the report and the bill.
    EXPECT_EQ(t.statistics, StatisticsTexts{});
}

TEST_F(LegacyProjectTest, LayoutsNamingSheetsOrRowsTheFileLacksAreDropped) {
    Project p;
    ProjectTexts t;
    // The placement names sheet instance 4 of three.
    const fs::path path = Copy("later.trp", "far.trp", "elem\n2\n", "elem\n4\n");
    const LoadOutcome out = Load(p, t, path, 1, false, false, true);
    ASSERT_EQ(out.status, LoadStatus::Loaded);
    EXPECT_TRUE(out.layoutsDropped);
    EXPECT_FALSE(out.showResults);
    // The tables still load; only the layouts are dropped, and the result and sheet instances are
    // cleared.
    EXPECT_EQ(p.SheetRowCount, 2);
    EXPECT_TRUE(p.result.PlacedParts.empty());
    EXPECT_TRUE(p.input.SheetInstances.empty());
}

// The first-version fixture uses CRLF line ends and the later one uses LF, so each edit must match
// its own fixture's style.
TEST_F(LegacyProjectTest, DamagedTextProjectsChangeNothing) {
    const std::string old15 = ReadFile(kFixtures / "old15.trp");
    const std::string later = ReadFile(kFixtures / "later.trp");
    struct Edit {
        const std::string* text;
        std::string from, to;
    };
    // The edits cover an unreadable or out-of-range unit, row counts that are too large, negative,
    // overflowing or not whole numbers, unreadable list lengths, missing sections, and sections
    // that belong to the other version. They also cover bad layout values and a corner of
    // 300000000, which times ten gives 3,000,000,000, above 2,147,483,647.
    const std::vector<Edit> edits = {
        {&old15, "JEDMERE\r\n0", "JEDMERE\r\nmm"},
        {&old15, "JEDMERE\r\n0", "JEDMERE\r\n6"},
        {&old15, "TABLA1\r\n1", "TABLA1\r\n40"},  // more rows than the file has lines
        {&old15, "TABLA1\r\n1", "TABLA1\r\n-1"},
        {&old15, "TABLA1\r\n1", "TABLA1\r\n99999999999"},
        {&old15, "TABLA2\r\n2", "TABLA2\r\n100000"},
        {&old15, "TABLA2\r\n2", "TABLA2\r\n2.0"},
        {&old15, "DUZ_ELEM\r\n2", "DUZ_ELEM\r\nx"},
        {&old15, "DUZ_VISKOVI\r\n1", "DUZ_VISKOVI\r\n1000001"},
        {&old15, "tab_1\r\n", "tab_one\r\n"},      // rows announced, section missing
        {&old15, "tab_2\r\n", "tab_2a\r\n"},       // the first version has no tab_2a
        {&later, "DUZ_TABLE\n3", "DUZ_TABLE\n4"},  // a layout section cut off
        {&later, "elem\n2\n0\n", "elem\n2\nzero\n"},
        {&later, "elem\n2\n0\n0\n2004", "elem\n2\n0\n0\n300000000"},  // x10 overflows
        {&later, "xxStat1\n1", "xxStat1\n5"},
        {&later, "xxStat2\n0", "xxStat2\n"},
        {&later, "tab_2a\n", "tab_2\n"},  // the later files have no tab_2
    };
    std::vector<std::string> contents;
    for (const Edit& e : edits) contents.push_back(Replaced(*e.text, e.from, e.to));
    contents.push_back(old15 + "[cl_note]");                       // a key without its value
    contents.push_back(old15.substr(0, old15.find("Bill line")));  // cut inside a section
    for (size_t i = 0; i < contents.size(); ++i) {
        SCOPED_TRACE(i < edits.size() ? edits[i].from + " -> " + edits[i].to
                                      : "cut " + std::to_string(i));
        const fs::path path = dir_ / ("bad" + std::to_string(i) + ".trp");
        WriteFile(path, contents[i]);
        Project p = Current();
        ProjectTexts t = CurrentTexts();
        // Centimetres with both flags false, so damage inside layouts and the report is also
        // reached.
        const LoadOutcome out = Load(p, t, path, 1, false, false, false);
        EXPECT_EQ(out.status, LoadStatus::ReadFailed);
        // Every kind of damage gives the same refusal text number.
        EXPECT_EQ(out.refusal.text, 288);
        EXPECT_EQ(p.fileName, "current.trp");
        EXPECT_EQ(p.SheetRowCount, 1);
        EXPECT_EQ(p.sheets.Cell(1, 1), "100");
        EXPECT_EQ(p.details.coverTitle, "Current");
        EXPECT_EQ(p.result.PlacedParts.size(), 1u);
        EXPECT_EQ(t.report, "current report");
    }
}

// With the sheet count already at the maximum, adding the file's one sheet row would pass the
// capacity, so the whole add is refused before anything changes.
TEST_F(LegacyProjectTest, RowCountsThatWouldPassTheCapacityAfterAnAddAreRefused) {
    Project p = Current();
    p.SheetRowCount = kMaxDocumentTableRows;
    ProjectTexts t;
    EXPECT_EQ(Load(p, t, Copy("old15.trp", "old.trp"), 1, true).status, LoadStatus::ReadFailed);
    EXPECT_EQ(p.SheetRowCount, kMaxDocumentTableRows);
}

TEST_F(LegacyProjectTest, BodrixFileGivesSheetAndPartRowsInCentimetres) {
    Project p = Current();
    ProjectTexts t = CurrentTexts();
    // The upper-case name shows that "PLAN.BDX" is still read as a Bodrix file.
    const fs::path path = Copy("plan.bdx", "PLAN.BDX");
    // The display is in millimetres, while the file reports centimetres as fileUnit 1.
    const LoadOutcome out = Load(p, t, path, 0);
    ASSERT_EQ(out.status, LoadStatus::Loaded);
    EXPECT_EQ(out.fileUnit, 1);
    EXPECT_FALSE(out.showResults);
    EXPECT_EQ(p.fileName, path.string());
    ASSERT_EQ(p.SheetRowCount, 1);
    EXPECT_EQ(p.sheets.Cell(0, 1), "1");
    EXPECT_EQ(p.sheets.Cell(1, 1), "2800");  // trimmed, centimetres to millimetres
    EXPECT_EQ(p.sheets.Cell(2, 1), "2070");
    EXPECT_EQ(p.sheets.Cell(3, 1), "2");
    EXPECT_EQ(p.sheets.Cell(4, 1), "Board");
    ASSERT_EQ(p.PartRowCount, 2);
    EXPECT_EQ(p.parts.Cell(1, 1), "600");
    EXPECT_EQ(p.parts.Cell(1, 2), "1205");
    EXPECT_EQ(p.parts.Cell(4, 2), "CD");
    EXPECT_EQ(p.parts.Cell(5, 2), "1");
    for (int r = 1; r <= 2; ++r) {
        for (int c = 6; c <= 9; ++c) EXPECT_EQ(p.parts.Cell(c, r), "-") << c;
        for (int c = 10; c <= 13; ++c) EXPECT_EQ(p.parts.Cell(c, r), "0") << c;
    }
    // The total of 4 comes from the file's two part rows and replaces the current 4.
    EXPECT_EQ(p.PartQuantityTotal, 4);
    // Details stay; the earlier result and its statistics do not describe these rows.
    EXPECT_EQ(p.details.coverTitle, "Current");
    // Details are kept, but the current result, its statistics and the report are cleared, which
    // is reported as layoutsDropped.
    EXPECT_TRUE(out.layoutsDropped);
    EXPECT_TRUE(p.result.PlacedParts.empty());
    EXPECT_EQ(t.statistics, StatisticsTexts{});
    EXPECT_EQ(t.report, "");

    // Added, the rows go after the current ones.
    Project q = Current();
    ProjectTexts u = CurrentTexts();
    // The file is added in centimetres, so the loaded sheet appears unconverted as 280 after the
    // current row, and the current name is kept.
    ASSERT_EQ(Load(q, u, path, 1, true).status, LoadStatus::Loaded);
    EXPECT_EQ(q.SheetRowCount, 2);
    EXPECT_EQ(q.sheets.Cell(1, 2), "280");
    EXPECT_EQ(q.PartRowCount, 3);
    EXPECT_EQ(q.fileName, "current.trp");
}

// The first four lines are a header. A record's first is the index of the line after its marker:
// the part marker at 4 is followed by values at 5 to 12, and the "tab_1" marker at 13 gives first
// 14 and six values.
TEST_F(LegacyProjectTest, BodrixRecordsAreWalkedBySevenAndNineLines) {
    // A part record before a sheet record: the sheet is found after the part's nine lines.
    const std::vector<std::string> lines = {"h", "1", "h", "h",     "P", "1",  "2",  "3", "4", "5",
                                            "6", "7", "8", "tab_1", "0", "10", "20", "3", "d", "-"};
    const auto records = BodrixRecords(lines);
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2u);
    EXPECT_FALSE((*records)[0].sheet);
    EXPECT_EQ((*records)[0].first, 5u);
    EXPECT_TRUE((*records)[1].sheet);
    EXPECT_EQ((*records)[1].first, 14u);
    // A tail of two lines starts no record; header-only files have none.
    EXPECT_EQ(BodrixRecords({"h", "h", "h", "h", "x", "y"})->size(), 0u);
    EXPECT_EQ(BodrixRecords({"h"})->size(), 0u);
}

// The cases are a file cut before the last part's final line, a sheet record with only two values,
// and 10,001 lines, one over the line cap.
TEST_F(LegacyProjectTest, DamagedBodrixFilesChangeNothing) {
    const std::string valid = ReadFile(kFixtures / "plan.bdx");
    std::string overLimit;
    for (int i = 0; i < 10001; ++i) overLimit += "x\n";
    const std::vector<std::string> contents = {
        valid.substr(0, valid.rfind("e6\r\n")),  // the last part cut short
        "h\nh\nh\nh\ntab_1\n1\n280\n",           // sheet cut short
        overLimit,
    };
    for (size_t i = 0; i < contents.size(); ++i) {
        SCOPED_TRACE(i);
        const fs::path path = dir_ / ("bad" + std::to_string(i) + ".bdx");
        WriteFile(path, contents[i]);
        Project p = Current();
        ProjectTexts t = CurrentTexts();
        // Loaded in centimetres with the default flags, every case must fail and leave both
        // tables, the result and the name as they were.
        const LoadOutcome out = Load(p, t, path, 1);
        EXPECT_EQ(out.status, LoadStatus::ReadFailed);
        EXPECT_EQ(out.refusal.text, 288);
        EXPECT_EQ(p.SheetRowCount, 1);
        EXPECT_EQ(p.PartRowCount, 1);
        EXPECT_EQ(p.result.PlacedParts.size(), 1u);
        EXPECT_EQ(p.fileName, "current.trp");
    }
}

}  // namespace
}  // namespace trimora

/*
 * Checks the project document writer and loader against real files in a fresh temporary folder for
 * each test. WriteProjectDocument builds the XML from a template that holds only the root.
 * LoadProject and ReadProjectDocument parse it back, and SaveProject chooses names and targets.
 * Most tests save the fixture's Sample project with the Save helper, edit the saved bytes with
 * Replaced or pugixml, and reload with the Load helper. They check the outcome flags, and that a
 * refused load leaves the caller's tables, file name and texts as they were. Lengths are compared
 * in tenths of a millimetre across six length units, and the tests also cover the writer and
 * reader limits, the characters XML allows, replacing the target file and unknown elements.
 */
#include "files/project_document.h"
#include "core/tables.h"

#include "core/text_numbers.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>
#include <pugixml.hpp>

#include "core/table_columns.h"

#include <csignal>

namespace trimora {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;
using test::Replaced;
using test::WriteFile;

// Fixture that gives every test its own empty folder, the shipped template and base settings; the
// Save and Load helpers copy those settings and change only the unit.
class ProjectDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter is shared by every test in the process, so two runs of one test under the
        // same random seed still get different folders.
        static std::atomic<int> serial{0};
        dir_ = fs::temp_directory_path() /
               ("trimora_doc_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + std::to_string(serial++) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left under the same name by an earlier run that stopped before TearDown,
        // so the folder listings checked later start empty.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        templ_ = fs::path(TRIMORA_SOURCE_DATA_DIR) / "Config" / "template.trp";
        // A fixed time stamp makes the written date_time element predictable; the writer test
        // compares it to this exact text.
        settings_.dateTime = "2024-05-04 13:00:00";
        settings_.companyName = "Velmar";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The names are sorted because directory_iterator gives no fixed order, and the tests compare
    // the listing to sorted lists to show that failed saves leave no temporary files.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Two sheet rows, two part rows, a small result; lengths written in `unit`.
    static Project Sample(const std::string& len, const std::string& wid) {
        // Sheet columns are length, width, quantity and description. The part columns the tests
        // read back start with length, width, quantity, initials and the rotation flag, which the
        // loader turns into grain.
        Project p;
        p.SheetRowCount = 2;
        p.sheets.SetCell(1, 1, len);
        p.sheets.SetCell(2, 1, wid);
        p.sheets.SetCell(3, 1, "2");
        // The description holds <, >, & and quotes, so every round trip also exercises escaping.
        p.sheets.SetCell(4, 1, "Oak <18> & \"white\"");
        p.sheets.SetCell(1, 2, wid);
        p.sheets.SetCell(2, 2, wid);
        p.sheets.SetCell(3, 2, "1");
        p.sheets.SetCell(4, 2, "");
        p.PartRowCount = 2;
        p.parts.SetCell(1, 1, wid);
        p.parts.SetCell(2, 1, wid);
        p.parts.SetCell(3, 1, "3");
        p.parts.SetCell(4, 1, " ");  // the quick entry's blank initials
        p.parts.SetCell(5, 1, "0");
        p.parts.SetCell(1, 2, len);
        p.parts.SetCell(2, 2, wid);
        p.parts.SetCell(3, 2, "1");
        p.parts.SetCell(4, 2, "Šđ €<a>");
        p.parts.SetCell(5, 2, "1");
        // On both part rows only the first band of each group gets real values (the name, a
        // thickness equal to the width text, and the marker "<>"); the other three bands get "-",
        // "0" and an empty string.
        for (int r = 1; r <= 2; ++r)
            for (int k = 0; k < 4; ++k) {
                p.parts.SetCell(6 + k, r, k == 0 ? "PVC 2 'x'" : "-");
                p.parts.SetCell(10 + k, r, k == 0 ? wid : "0");
                p.parts.SetCell(14 + k, r, k == 0 ? "<>" : "");
            }
        // The totals match the rows: sheets 2 + 1 = 3 and parts 3 + 1 = 4.
        p.SheetQuantityTotal = 3;
        p.PartQuantityTotal = 4;
        // Nine detail strings in the order the round trip compares them: cover title, author,
        // name, surname, three address lines, phone and note, several with markup characters.
        p.details = {"Kitchen & bath", "Ana <A.>", "Marko",   "Petrović",       "Street 1",
                     "11000 Belgrade", "Serbia",   "+381 11", "note: \"a\" < b"};
        // The first field of each placed part is its sheet instance number, written as tnb (1 and
        // 3 of the three instances), and the last is its part row, written as enb (1 and 2).
        p.result.PlacedParts = {{1, 0, 0, 100, 200, 0, 1}, {3, 5, 6, 700, 800, 1, 2}};
        // One offcut, on sheet instance 2, which the layout tests renumber to -2.
        p.result.Offcuts = {{2, 100, 0, 2800, 2070}};
        return p;
    }

    // The eight statistics strings fill the eight stats children in order. Report and bill hold
    // old texts, so a test can see whether a load cleared them.
    static ProjectTexts SampleTexts() {
        ProjectTexts t;
        t.statistics = {"4", "4", "2", "1.25 m²", "71.5", "40.25", "12.4", "3 <mm>"};
        t.report = "old report";
        t.bill = "old bill";
        return t;
    }

    // EXPECT rather than ASSERT, so the path comes back even when the write fails and the caller's
    // later checks still run.
    fs::path Save(const Project& p, const std::string& name, LengthUnit unit) {
        ProjectDocumentSettings s = settings_;
        s.unit = unit;
        const fs::path path = dir_ / name;
        EXPECT_EQ(WriteProjectDocument(path, templ_, p, s, SampleTexts()), 0);
        return path;
    }

    // Builds LoadOptions from the path, the add flag and the source; by default it acts as a plain
    // open from the open dialog in the given current unit.
    LoadOutcome Load(Project& p, ProjectTexts& t, const fs::path& path, LengthUnit unit,
                     bool add = false, LoadSource source = LoadSource::OpenDialog) {
        ProjectDocumentSettings s = settings_;
        s.unit = unit;
        return LoadProject(p, t, s, LoadOptions{path.string(), add, source});
    }

    fs::path dir_;
    fs::path templ_;
    ProjectDocumentSettings settings_;
};

// One unit and the two length texts Sample writes in it, with the tenths each text must give when
// the instances are rebuilt.
struct UnitCase {
    LengthUnit unit;
    std::string len, wid;
    Tenths lenTenths, widTenths;
};

TEST_F(ProjectDocumentTest, RoundTripKeepsEveryTextAndRecordInEachUnit) {
    // Every text stands for about 2800 by 2070 mm. 2.8 m gives 28000 tenths; 81.5 decimal inches
    // is 2070.1 mm, so 20701; 96 1/2 inches is 2451.1 mm, so 24511, as is 8' 1/2"; 81 inches is
    // 2057.4 mm, so 20574.
    const std::vector<UnitCase> cases = {
        {0, "2800", "2070.5", 28000, 20705},   {1, "280", "207.05", 28000, 20705},
        {2, "2.8", "2.0705", 28000, 20705},    {3, "110.236", "81.5", 28000, 20701},
        {4, "96 1/2\"", "81\"", 24511, 20574}, {5, "8' 1/2\"", "6' 9\"", 24511, 20574},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.unit);
        const Project saved = Sample(c.len, c.wid);
        const fs::path path = Save(saved, "round" + std::to_string(c.unit) + ".trp", c.unit);

        Project loaded;
        // A file name different from the path, so fileNameChanged shows that the load took over
        // the path.
        loaded.fileName = "other.trp";
        ProjectTexts texts;
        const LoadOutcome out = Load(loaded, texts, path, c.unit);
        ASSERT_EQ(out.status, LoadStatus::Loaded);
        EXPECT_EQ(out.fileUnit, c.unit);
        EXPECT_FALSE(out.layoutsDropped);
        EXPECT_EQ(loaded.fileName, path.string());
        EXPECT_TRUE(out.fileNameChanged);

        ASSERT_EQ(loaded.SheetRowCount, 2);
        ASSERT_EQ(loaded.PartRowCount, 2);
        for (int r = 1; r <= 2; ++r) {
            for (int col = 1; col < kSheetColumns; ++col)
                EXPECT_EQ(loaded.sheets.Cell(col, r), saved.sheets.Cell(col, r)) << col;
            for (int col = 1; col < kPartColumns; ++col)
                EXPECT_EQ(loaded.parts.Cell(col, r), saved.parts.Cell(col, r)) << col;
        }
        EXPECT_EQ(loaded.SheetQuantityTotal, 3);
        EXPECT_EQ(loaded.PartQuantityTotal, 4);
        const ProjectDetails& d = loaded.details;
        EXPECT_EQ(d.coverTitle, saved.details.coverTitle);
        EXPECT_EQ(d.author, saved.details.author);
        EXPECT_EQ(d.clientName, saved.details.clientName);
        EXPECT_EQ(d.clientSurname, saved.details.clientSurname);
        EXPECT_EQ(d.address1, saved.details.address1);
        EXPECT_EQ(d.address2, saved.details.address2);
        EXPECT_EQ(d.address3, saved.details.address3);
        EXPECT_EQ(d.clientPhone, saved.details.clientPhone);
        EXPECT_EQ(d.clientNote, saved.details.clientNote);
        EXPECT_EQ(texts.statistics, SampleTexts().statistics);
        // Statistics come back from the document, but the report does not: it is left empty.
        EXPECT_EQ(texts.report, "");
        EXPECT_EQ(loaded.result.PlacedParts, saved.result.PlacedParts);
        EXPECT_EQ(loaded.result.Offcuts, saved.result.Offcuts);

        // Sheet instances come back in table order, sized from the document's unit.
        const std::vector<SheetInstance> instances = {{c.lenTenths, c.widTenths, 2, 1, 1},
                                                      {c.lenTenths, c.widTenths, 2, 2, 1},
                                                      {c.widTenths, c.widTenths, 1, 3, 2}};
        EXPECT_EQ(loaded.input.SheetInstances, instances);
        EXPECT_EQ(loaded.input.TotalPieces, 4);
        ASSERT_EQ(loaded.input.PartInputs.size(), 2u);
        // Row 2's rotation cell "1" comes back as grain 1 on the second part input.
        EXPECT_EQ(loaded.input.PartInputs[1].grain, 1);
        // One piece of row 1 and the only piece of row 2 are placed.
        EXPECT_EQ(loaded.input.PartWorks[0].quantity, 2);
        EXPECT_EQ(loaded.input.PartWorks[1].quantity, 0);
    }
}

// The template supplies only the root, so every child element and its order below comes from the
// writer.
TEST_F(ProjectDocumentTest, WriterBuildsTheDocumentInItsOrderFromARootOnlyTemplate) {
    Project p = Sample("2800", "2070");
    p.SheetRowCount = 0;  // only parts: the sheet list is written empty
    ProjectDocumentSettings s = settings_;
    s.unit = 1;
    s.price1 = 12.5f;
    s.price2 = 0.1f;
    // The float nearest 123456789 is 123456792. At eight significant digits that is 1.2345679,
    // which the writer prints with its own four-digit exponent.
    s.price3 = 123456789.0f;
    const fs::path path = dir_ / "order.trp";
    ASSERT_EQ(WriteProjectDocument(path, templ_, p, s, SampleTexts()), 0);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(path.c_str()));
    // Lists an element's direct children by name, each followed by a space, so order and presence
    // are checked in one comparison.
    auto names = [](pugi::xml_node node) {
        std::string out;
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
            out += std::string(c.name()) + " ";
        return out;
    };
    pugi::xml_node root = doc.child("trmx_root");
    EXPECT_EQ(names(root), "version type author company date_time job ");
    EXPECT_EQ(names(root.child("job")),
              "measure cover_title client_name client_surname client_address client_phone "
              "client_note price1 price2 price3 data ");
    EXPECT_EQ(names(root.child("job").child("data")), "stats tab_sheets tab_parts diagrams ");
    EXPECT_EQ(names(root.child("job").child("data").child("stats")),
              "parts used_parts used_sheets part_area average_yield last_sheet_yield "
              "cut_length banding_length ");
    EXPECT_STREQ(root.child_value("version"), "1.3");
    EXPECT_STREQ(root.child_value("type"), "TRMX");
    EXPECT_STREQ(root.child_value("company"), "Velmar");
    EXPECT_STREQ(root.child_value("date_time"), "2024-05-04 13:00:00");
    pugi::xml_node job = root.child("job");
    EXPECT_STREQ(job.child_value("measure"), "1");
    // The three address lines are joined with newlines into one element; the reader splits them
    // again.
    EXPECT_STREQ(job.child_value("client_address"), "Street 1\n11000 Belgrade\nSerbia");
    EXPECT_STREQ(job.child_value("price1"), "12.5");
    EXPECT_STREQ(job.child_value("price2"), "0.1");
    EXPECT_STREQ(job.child_value("price3"), "1.2345679E0008");
    pugi::xml_node sheets = job.child("data").child("tab_sheets");
    // A sheet row count of zero still writes tab_sheets, with count 0 and no sheet children.
    EXPECT_STREQ(sheets.attribute("count").value(), "0");
    EXPECT_FALSE(sheets.child("sheet"));
    pugi::xml_node part = job.child("data").child("tab_parts").child("part");
    EXPECT_EQ(names(part), "len wid qty ini rot bl1 bl2 bw1 bw2 ");
    // The band marker "<>" is stored as an attribute of the band element, not as its text.
    EXPECT_STREQ(part.child("bl1").attribute("sg").value(), "<>");
    pugi::xml_node e = job.child("data").child("diagrams").child("elements").child("e");
    EXPECT_EQ(names(e), "tnb x y x1 y1 rot enb ");
    EXPECT_STREQ(job.child("data").child("diagrams").child("offcuts").attribute("count").value(),
                 "1");
    // The markup characters are escaped in the file, not stored raw.
    EXPECT_NE(ReadFile(path).find("<author>Ana &lt;A.&gt;</author>"), std::string::npos);
}

// A document saved in docUnit and opened in currentUnit, with the text every length cell must then
// show.
struct ConversionCase {
    LengthUnit docUnit;
    std::string text;
    LengthUnit currentUnit;
    std::string expected;
};

TEST_F(ProjectDocumentTest, LoadReexpressesLengthsInTheCurrentUnit) {
    // 2750 mm is 275 cm; 1676.4 mm is 66 inches, shown as 5' 6"; the same in reverse; 12 1/2
    // inches is 317.5 mm, so 31.75 cm; 280.2 cm is 2802 mm.
    const std::vector<ConversionCase> cases = {
        {0, "2750", 1, "275"},       {0, "1676.4", 5, "5' 6\""}, {5, "5' 6\"", 0, "1676.4"},
        {4, "12 1/2\"", 1, "31.75"}, {1, "280.2", 0, "2802"},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.text + " to unit " + std::to_string(c.currentUnit));
        const Project saved = Sample(c.text, c.text);
        const fs::path path = Save(saved, "conv.trp", c.docUnit);
        Project loaded;
        ProjectTexts texts;
        ASSERT_EQ(Load(loaded, texts, path, c.currentUnit).status, LoadStatus::Loaded);
        EXPECT_EQ(loaded.sheets.Cell(1, 1), c.expected);
        EXPECT_EQ(loaded.sheets.Cell(2, 1), c.expected);
        EXPECT_EQ(loaded.parts.Cell(1, 2), c.expected);
        // Sample put the width text into the first band thickness, so thicknesses are converted as
        // well.
        EXPECT_EQ(loaded.parts.Cell(10, 1), c.expected);  // band thickness
        // The other thicknesses hold "0", which stays "0" in any unit.
        EXPECT_EQ(loaded.parts.Cell(11, 1), "0");
        EXPECT_EQ(loaded.sheets.Cell(3, 1), "2");  // quantities are not lengths
        // Layouts are stored in tenths, so a change of unit leaves them as they were.
        EXPECT_EQ(loaded.result.PlacedParts, saved.result.PlacedParts);
    }
}

TEST_F(ProjectDocumentTest, AddAppendsRowsConvertsOnlyThoseAndKeepsTheProjectName) {
    // The file holds two sheet rows in millimetres and is added into a project whose rows are in
    // centimetres.
    const fs::path path = Save(Sample("2750", "2000"), "add.trp", 0);  // millimetres

    Project p;
    p.fileName = "/work/kitchen.trp";
    p.SheetRowCount = 3;
    for (int r = 1; r <= 3; ++r) {
        p.sheets.SetCell(1, r, "100");  // centimetres, the current unit
        p.sheets.SetCell(2, r, "50");
        p.sheets.SetCell(3, r, "1");
    }
    p.SheetQuantityTotal = 3;
    // An earlier result, which the add must drop because the tables grow.
    p.result.PlacedParts = {{1, 0, 0, 10, 10, 0, 1}};
    ProjectTexts texts = SampleTexts();

    // Current unit 1 (centimetres): only the two appended rows are converted from the file's
    // millimetres.
    const LoadOutcome out = Load(p, texts, path, 1, /*add=*/true);
    ASSERT_EQ(out.status, LoadStatus::Loaded);
    EXPECT_FALSE(out.showResults);
    EXPECT_FALSE(out.addToRecent);
    EXPECT_FALSE(out.fileNameChanged);
    EXPECT_EQ(p.fileName, "/work/kitchen.trp");
    // Three existing rows plus the file's two; the part table had none, so it holds just the
    // file's two.
    ASSERT_EQ(p.SheetRowCount, 5);
    EXPECT_EQ(p.PartRowCount, 2);
    EXPECT_EQ(p.sheets.Cell(1, 3), "100");
    // The file's 2750 mm becomes 275 in centimetres, and its width 2000 mm becomes 200.
    EXPECT_EQ(p.sheets.Cell(1, 4), "275");
    EXPECT_EQ(p.sheets.Cell(2, 5), "200");
    // Quantity 3 from the existing rows (1 each) plus 3 from the file (2 + 1).
    EXPECT_EQ(p.SheetQuantityTotal, 6);
    // The earlier rows keep their unit when the sheet instances are rebuilt.
    ASSERT_EQ(p.input.SheetInstances.size(), 6u);
    EXPECT_EQ(p.input.SheetInstances[0].length, 10000);
    EXPECT_EQ(p.input.SheetInstances[3].length, 27500);
    EXPECT_EQ(p.input.SheetInstances[5].row, 5);
    // The stored result no longer describes the grown tables.
    EXPECT_TRUE(out.layoutsDropped);
    EXPECT_TRUE(p.result.PlacedParts.empty());
    EXPECT_TRUE(p.result.Offcuts.empty());
    EXPECT_EQ(texts.statistics, StatisticsTexts{});
    EXPECT_EQ(texts.bill, "");
}

TEST_F(ProjectDocumentTest, XmlFileIsNeverAppendedAndReopensItsResultsLikeAProjectFile) {
    const Project saved = Sample("2800", "2070");
    const fs::path trp = Save(saved, "plan.trp", 0);
    const fs::path xml = dir_ / "plan.xml";
    fs::copy_file(trp, xml);
    // The open below must not depend on this setting, which the comment ties to the older
    // line-based files.
    settings_.loadSema = true;  // concerns the older line-based projects only

    Project p = Sample("1", "1");
    p.SheetRowCount = 2;
    ProjectTexts texts;
    // Add is asked for, but an .xml file replaces the tables, so row 1 shows "2800" from the file
    // and not the "1" it had.
    LoadOutcome out = Load(p, texts, xml, 0, /*add=*/true, LoadSource::OpenDialog);
    ASSERT_EQ(out.status, LoadStatus::Loaded);
    EXPECT_EQ(p.SheetRowCount, 2);
    EXPECT_EQ(p.sheets.Cell(1, 1), "2800");
    EXPECT_EQ(p.fileName, xml.string());
    EXPECT_TRUE(out.showResults);
    EXPECT_EQ(p.result.PlacedParts, saved.result.PlacedParts);

    // An XML file opened from the XML dialog shows its results but is not put on the recent list.
    out = Load(p, texts, xml, 0, false, LoadSource::XmlDialog);
    EXPECT_TRUE(out.showResults);
    EXPECT_FALSE(out.addToRecent);

    // A .trp file picked in the XML dialog: results show, and the dialog still keeps it off the
    // recent list.
    out = Load(p, texts, trp, 0, false, LoadSource::XmlDialog);
    EXPECT_TRUE(out.showResults);  // a .trp chosen in the XML dialog is a project file
    EXPECT_FALSE(out.addToRecent);
}

TEST_F(ProjectDocumentTest, ResultsViewReopensForEveryProjectDocumentWithLayouts) {
    // The mixed-case name checks that the extension is compared without regard to case.
    const fs::path path = Save(Sample("2800", "2070"), "MiXeD.Trp", 0);
    Project p;
    ProjectTexts texts;
    // Reuses the same project for both loads, so the second load also replaces what the first one
    // filled in.
    for (const bool loadSema : {false, true}) {
        SCOPED_TRACE(loadSema ? "LoadSema on" : "LoadSema off");
        settings_.loadSema = loadSema;
        const LoadOutcome out = Load(p, texts, path, 0);
        ASSERT_EQ(out.status, LoadStatus::Loaded);  // the letter case of the extension is no matter
        EXPECT_TRUE(out.showResults);
        EXPECT_TRUE(out.addToRecent);
        EXPECT_EQ(p.result.PlacedParts.size(), 2u);
    }

    Project empty = Sample("2800", "2070");
    // An empty RunResult writes a document with no layouts.
    empty.result = RunResult{};
    const fs::path noLayouts = Save(empty, "nolayouts.trp", 0);
    EXPECT_FALSE(Load(p, texts, noLayouts, 0).showResults);
    // Opening such a document from a recent entry does not add it to the recent list again.
    EXPECT_FALSE(Load(p, texts, noLayouts, 0, false, LoadSource::RecentEntry).addToRecent);
}

// The kerf of a result: written beside its layouts when known, read back, used for the
// prepared sizes rebuilt from the tables; an absent one leaves the current kerf in charge.
TEST_F(ProjectDocumentTest, ResultKeepsTheKerfItWasComputedWith) {
    Project saved = Sample("2800", "2070");
    // The kerf is in tenths: 40 here is 4 mm, written as <kerf>40</kerf> beside the layouts.
    saved.input.kerf = 40;
    const std::string withKerf = ReadFile(Save(saved, "kerf.trp", 0));
    ASSERT_NE(withKerf.find("<kerf>40</kerf>"), std::string::npos);
    // Without a result there is no kerf to keep; nor when it is not known.
    Project noResult = saved;
    noResult.result = RunResult{};
    EXPECT_EQ(ReadFile(Save(noResult, "none.trp", 0)).find("<kerf>"), std::string::npos);
    Project unknown = saved;
    // -1 stands for an unknown kerf, which is not written.
    unknown.input.kerf = -1;
    EXPECT_EQ(ReadFile(Save(unknown, "unknown.trp", 0)).find("<kerf>"), std::string::npos);

    struct Case {
        const char* what;
        std::string kerfElement;  // replaces <kerf>40</kerf>
        bool loads;
        int32_t kerf;           // input.kerf after the load
        Tenths preparedLength;  // part row 2 (2800 mm long, no bands) with that kerf
    };
    // The current kerf is 4 tenths, so a case that uses the current kerf can be told apart from
    // the stored 40.
    settings_.kerf = 4;  // the current setting, unlike the stored one
    // Part row 2 is 2800 mm long with no bands: 28000 tenths plus kerf 40 gives 28040, plus kerf 4
    // gives 28004. The cases with unreadable, empty, negative or out-of-range kerf fail the whole
    // read.
    const std::vector<Case> cases = {
        {"stored", "<kerf>40</kerf>", true, 40, 28040},
        {"absent: the current kerf", "", true, -1, 28004},
        {"not a number", "<kerf>4 mm</kerf>", false, 0, 0},
        {"empty", "<kerf/>", false, 0, 0},
        {"negative", "<kerf>-1</kerf>", false, 0, 0},
        {"beyond the setting's range", "<kerf>65536</kerf>", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = dir_ / "case.trp";
        // Each case writes a fresh file from the saved bytes with only the kerf element replaced.
        WriteFile(path, Replaced(withKerf, "<kerf>40</kerf>", c.kerfElement));
        Project p;
        ProjectTexts texts;
        const LoadOutcome out = Load(p, texts, path, 0);
        if (!c.loads) {
            EXPECT_EQ(out.status, LoadStatus::ReadFailed);
            continue;
        }
        ASSERT_EQ(out.status, LoadStatus::Loaded);
        EXPECT_EQ(p.input.kerf, c.kerf);
        // ResultKerf returns the stored kerf when one was read, and otherwise the current one
        // passed in (4).
        EXPECT_EQ(ResultKerf(p, 4), c.kerf < 0 ? 4 : c.kerf);
        ASSERT_EQ(p.input.PartInputs.size(), 2u);
        EXPECT_EQ(p.input.PartInputs[1].length, c.preparedLength);
    }

    // The writer keeps to the limit its reader has.
    ProjectDocumentSettings tight = settings_;
    // A kerf limit of 39 is below the stored 40, so the writer refuses as the reader would, and
    // the old file is not touched.
    tight.limits.kerf = 39;
    WriteFile(dir_ / "tight.trp", "OLD");
    EXPECT_EQ(WriteProjectDocument(dir_ / "tight.trp", templ_, saved, tight, SampleTexts()),
              kTextDocumentTooLarge);
    EXPECT_EQ(ReadFile(dir_ / "tight.trp"), "OLD");
}

TEST_F(ProjectDocumentTest, BrokenOrUnsupportedFilesChangeNothing) {
    const std::string valid = ReadFile(Save(Sample("2800", "2070"), "valid.trp", 0));
    struct Case {
        std::string name;
        // An empty content means the file is not written at all, which gives the missing-file
        // case.
        std::string content;  // empty: the file is not created
        LoadStatus status;
        int text;
    };
    // Only the missing file gets text 31 and OpenFailed; unreadable, truncated, wrongly rooted or
    // line-based content gives ReadFailed with 288; a .txt name is refused by its extension before
    // its content matters.
    const std::vector<Case> cases = {
        {"missing.trp", "", LoadStatus::OpenFailed, 31},
        {"empty.trp", "\n", LoadStatus::ReadFailed, 288},
        {"truncated.trp", valid.substr(0, valid.size() / 2), LoadStatus::ReadFailed, 288},
        {"noise.trp", "<<<\x01\x02 not xml", LoadStatus::ReadFailed, 288},
        {"otherroot.trp",
         Replaced(Replaced(valid, "<trmx_root>", "<root>"), "</trmx_root>", "</root>"),
         LoadStatus::ReadFailed, 288},
        {"old.trp", "TRIMORA 1.5\nJEDMERE\nmm\n", LoadStatus::ReadFailed, 288},
        {"old.BDX", "h\nh\nh\nh\ntab_1\n1\n280\n", LoadStatus::ReadFailed, 288},
        {"plan.txt", valid, LoadStatus::UnknownType, 288},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir_ / c.name;
        if (!c.content.empty()) WriteFile(path, c.content);
        // The project holds known values before each load, so any partial change from the failed
        // load would show below.
        Project p = Sample("1", "1");
        p.fileName = "keep.trp";
        ProjectTexts texts = SampleTexts();
        const LoadOutcome out = Load(p, texts, path, 0);
        EXPECT_EQ(out.status, c.status);
        EXPECT_EQ(out.refusal.text, c.text);
        EXPECT_FALSE(out.refusal.cell);
        EXPECT_EQ(p.fileName, "keep.trp");
        EXPECT_EQ(p.SheetRowCount, 2);
        EXPECT_EQ(p.sheets.Cell(1, 1), "1");
        EXPECT_EQ(texts.report, "old report");
    }
    Project p;
    ProjectTexts texts;
    // A name made only of spaces counts as no choice and cancels the load.
    EXPECT_EQ(Load(p, texts, "  ", 0).status, LoadStatus::Cancelled);
}

TEST_F(ProjectDocumentTest, CountsThatDoNotMatchOrAreAbsurdFailTheWholeRead) {
    const std::string valid = ReadFile(Save(Sample("2800", "2070"), "valid.trp", 0));
    const std::string sheets = "<tab_sheets count=\"2\">";
    const std::string elements = "<elements count=\"2\">";
    // Each edit breaks one count or number in a valid file: more items announced than present,
    // negative, oversized, not an integer, empty or missing counts, a non-numeric sheet number, an
    // empty or missing part row number, and an unknown, non-numeric or missing unit.
    const std::vector<std::pair<std::string, std::string>> edits = {
        {sheets, "<tab_sheets count=\"3\">"},  // three announced, two present
        {sheets, "<tab_sheets count=\"-1\">"},
        {sheets, "<tab_sheets count=\"100001\">"},
        {sheets, "<tab_sheets count=\"99999999999\">"},
        {sheets, "<tab_sheets count=\"2.0\">"},
        {sheets, "<tab_sheets count=\"\">"},
        {sheets, "<tab_sheets>"},
        {"<tab_parts count=\"2\">", "<tab_parts count=\"x\">"},
        {elements, "<elements count=\"1000001\">"},
        {elements, "<elements count=\"3\">"},
        {"<tnb>3</tnb>", "<tnb>3a</tnb>"},
        {"<enb>2</enb>", "<enb></enb>"},
        {"<enb>2</enb>", ""},
        {"<measure>0</measure>", "<measure>7</measure>"},
        {"<measure>0</measure>", "<measure>mm</measure>"},
        {"<measure>0</measure>", ""},
    };
    for (const auto& [from, to] : edits) {
        SCOPED_TRACE(to);
        const fs::path path = dir_ / "bad.trp";
        WriteFile(path, Replaced(valid, from, to));
        Project p = Sample("1", "1");
        p.fileName = "keep.trp";
        ProjectTexts texts = SampleTexts();
        const LoadOutcome out = Load(p, texts, path, 0);
        // Every broken count fails the whole read with the same text and no cell, rather than
        // loading part of the file.
        EXPECT_EQ(out.status, LoadStatus::ReadFailed);
        EXPECT_EQ(out.refusal.text, 288);
        EXPECT_FALSE(out.refusal.cell);
        EXPECT_EQ(p.SheetRowCount, 2);
        EXPECT_EQ(p.sheets.Cell(1, 1), "1");
        EXPECT_EQ(p.details.author, "Ana <A.>");
        EXPECT_EQ(p.fileName, "keep.trp");
        EXPECT_EQ(texts.statistics, SampleTexts().statistics);

        // The reader on its own leaves the project as it was too.
        EXPECT_EQ(ReadProjectDocument(path, true, p, texts, settings_).unit, -1);
        EXPECT_EQ(p.SheetRowCount, 2);
    }
}

TEST_F(ProjectDocumentTest, LayoutsOnMissingSheetsOrRowsAreDroppedNotStored) {
    const std::string valid = ReadFile(Save(Sample("2800", "2070"), "valid.trp", 0));
    // The file has three sheet instances and two part rows, so sheet numbers 4 and 0, part row 3
    // and an offcut on sheet -2 point at nothing.
    const std::vector<std::pair<std::string, std::string>> edits = {
        {"<tnb>3</tnb>", "<tnb>4</tnb>"},  // three sheet instances exist
        {"<tnb>1</tnb>", "<tnb>0</tnb>"},
        {"<enb>2</enb>", "<enb>3</enb>"},   // two part rows exist
        {"<tnb>2</tnb>", "<tnb>-2</tnb>"},  // the offcut
    };
    for (const auto& [from, to] : edits) {
        SCOPED_TRACE(to);
        const fs::path path = dir_ / "layouts.trp";
        WriteFile(path, Replaced(valid, from, to));
        Project p;
        ProjectTexts texts;
        // Sema loading off; the layouts must be dropped either way.
        settings_.loadSema = false;
        const LoadOutcome out = Load(p, texts, path, 0);
        // The tables still load: only the layouts are discarded, so results stay hidden and
        // statistics are cleared.
        ASSERT_EQ(out.status, LoadStatus::Loaded);
        EXPECT_TRUE(out.layoutsDropped);
        EXPECT_FALSE(out.showResults);
        EXPECT_EQ(p.SheetRowCount, 2);
        EXPECT_TRUE(p.result.PlacedParts.empty());
        EXPECT_TRUE(p.result.Offcuts.empty());
        EXPECT_EQ(texts.statistics, StatisticsTexts{});
    }
}

TEST_F(ProjectDocumentTest, AddressLinesAreSplitAndTrimmed) {
    const std::string valid = ReadFile(Save(Sample("2800", "2070"), "valid.trp", 0));
    const std::string address = "<client_address>Street 1\n11000 Belgrade\nSerbia</client_address>";
    struct Case {
        std::string stored, line1, line2, line3;
    };
    // One line fills only the first address field. With four lines, the first two lose their
    // trailing blanks, the third is kept as stored and the fourth is not kept. A leading newline
    // leaves the first field empty, and an empty element leaves all three empty.
    const std::vector<Case> cases = {
        {"One line", "One line", "", ""},
        {"a \t\nb  \nc  \nd", "a", "b", "c  "},
        {"\nsecond", "", "second", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        const fs::path path = dir_ / "address.trp";
        WriteFile(path,
                  Replaced(valid, address, "<client_address>" + c.stored + "</client_address>"));
        Project p;
        ProjectTexts texts;
        ASSERT_EQ(Load(p, texts, path, 0).status, LoadStatus::Loaded);
        EXPECT_EQ(p.details.address1, c.line1);
        EXPECT_EQ(p.details.address2, c.line2);
        EXPECT_EQ(p.details.address3, c.line3);
    }
}

TEST_F(ProjectDocumentTest, FailedSaveLeavesTheOldFileAndNoLeftovers) {
    const fs::path target = dir_ / "plan.trp";
    WriteFile(target, "OLD");
    const Project p = Sample("2800", "2070");

    const fs::path badTemplate = dir_ / "bad_template.trp";
    WriteFile(badTemplate, "<trmx_root><unclosed>");
    // A template that does not parse, a missing template and one with the wrong root element all
    // return 29 before the target is touched.
    EXPECT_EQ(WriteProjectDocument(target, badTemplate, p, settings_, SampleTexts()), 29);
    EXPECT_EQ(WriteProjectDocument(target, dir_ / "none.trp", p, settings_, SampleTexts()), 29);
    const fs::path wrongRoot = dir_ / "wrong_root.trp";
    WriteFile(wrongRoot, "<other/>");
    EXPECT_EQ(WriteProjectDocument(target, wrongRoot, p, settings_, SampleTexts()), 29);
    EXPECT_EQ(ReadFile(target), "OLD");

    // The disk fills up while the new document is written.
    {
        // SIGXFSZ is ignored so that going over the file size limit makes the write fail with an
        // error rather than end the test process.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
        rlimit tiny = previous;
        // A 64-byte limit on file size stands in for a full disk: the document cannot be written
        // in full.
        tiny.rlim_cur = 64;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
        const int result = WriteProjectDocument(target, templ_, p, settings_, SampleTexts());
        // Both the limit and the handler are restored before checking, so later writes in this
        // test run without a limit.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
        EXPECT_EQ(result, kTextSaveDiskFull);
        EXPECT_EQ(ReadFile(target), "OLD");
    }

    // The rename cannot replace a folder: the write fails after the temporary was complete.
    const fs::path folder = dir_ / "folder.trp";
    // The target is a folder that is not empty, so the final replace fails after the complete
    // temporary file was written; the folder's content must survive.
    fs::create_directories(folder / "inside");
    EXPECT_EQ(WriteProjectDocument(folder, templ_, p, settings_, SampleTexts()),
              kTextSaveNotWritten);
    EXPECT_TRUE(fs::is_directory(folder / "inside"));

    EXPECT_EQ(WriteProjectDocument(dir_ / "no_such_folder" / "plan.trp", templ_, p, settings_,
                                   SampleTexts()),
              kTextSaveNoFolder);
    // A folder nobody may write into (the system's administrator may write anywhere).
    if (::geteuid() != 0) {
        fs::create_directories(dir_ / "locked");
        // Read and enter only, no write, so creating a file inside it fails with
        // kTextSaveNoPermission.
        fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(
            WriteProjectDocument(dir_ / "locked" / "plan.trp", templ_, p, settings_, SampleTexts()),
            kTextSaveNoPermission);
        // The empty locked folder is removed so the listing below does not depend on this branch.
        fs::remove(dir_ / "locked");
    }
    // After every failure only the files this test made itself remain; no temporary file is left
    // behind.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"bad_template.trp", "folder.trp",
                                                         "plan.trp", "wrong_root.trp"}));

    // A successful save replaces the old file whole.
    EXPECT_EQ(WriteProjectDocument(target, templ_, p, settings_, SampleTexts()), 0);
    EXPECT_NE(ReadFile(target).find("<trmx_root>"), std::string::npos);
    // A successful save replaces plan.trp in place and still adds no entry.
    EXPECT_EQ(FolderEntries().size(), 4u);
}

// A band thickness comes from the band table, which may hold it in another unit than the
// project's: it is read as the number it is, and whatever was read saves so that every unit
// reads it back.
TEST_F(ProjectDocumentTest, BandThicknessNotInTheDocumentsUnitNeverMakesTheProjectUnreadable) {
    struct Case {
        LengthUnit unit;
        std::string length, width, thickness;
        Tenths tenths;
    };
    // 0.04 inch is 1.016 mm, so 10 tenths; 1/32 inch is 0.79375 mm, so 8; "thin" reads as no
    // length, so 0; "0.05" in centimetres is 0.5 mm, so 5.
    const std::vector<Case> cases = {
        {4, "110\"", "81 1/2\"", "0.04", 10},  // decimal inches in fractional inches
        {5, "9' 2\"", "6' 9\"", "0.04", 10},
        {0, "2800", "2070", "1/32\"", 8},     // an inch fraction in millimetres
        {4, "110\"", "81 1/2\"", "thin", 0},  // no length at all: subtracts nothing, as in a run
        {1, "280", "207", "0.05", 5},         // readable in the unit: kept as typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thickness + " in unit " + std::to_string(c.unit));
        Project p = Sample(c.length, c.width);
        // The second band thickness of part row 2 takes a text that may not read in the document's
        // unit.
        p.parts.SetCell(11, 2, c.thickness);
        const fs::path first = Save(p, "band.trp", c.unit);
        Project loaded;
        ProjectTexts texts;
        ASSERT_EQ(Load(loaded, texts, first, c.unit).status, LoadStatus::Loaded);
        EXPECT_EQ(loaded.result, p.result);
        // Saving what was loaded checks that a thickness read once saves again in a form every
        // unit can read.
        const fs::path again = Save(loaded, "again.trp", c.unit);
        // Both the first file and the resaved one must open in all six units and keep the same
        // layouts.
        for (const fs::path& file : {first, again})
            for (LengthUnit unit = 0; unit <= 5; ++unit) {
                SCOPED_TRACE(file.filename().string() + " read in unit " + std::to_string(unit));
                Project back;
                ProjectTexts t;
                ASSERT_EQ(Load(back, t, file, unit).status, LoadStatus::Loaded);
                // Within the precision of the unit (1/64 inch at worst).
                EXPECT_NEAR(BandThicknessCell(back.parts.Cell(11, 2), unit), c.tenths, 4);
                EXPECT_EQ(back.result, p.result);
            }
    }
}

TEST_F(ProjectDocumentTest, SaveNamesTheProjectButAnExportDoesNot) {
    Project p = Sample("2800", "2070");
    SaveOptions options;
    options.templatePath = templ_;

    // An unnamed project needs the dialog; without a chosen path nothing happens.
    EXPECT_TRUE(SaveNeedsDialog(p, false, false));
    SaveOutcome out = SaveProject(p, settings_, SampleTexts(), options);
    EXPECT_TRUE(out.cancelled);
    EXPECT_EQ(out.refusal.text, 0);

    // A project read from a .bdx file is saved as .trp beside it.
    p.fileName = (dir_ / "plan.bdx").string();
    EXPECT_FALSE(SaveNeedsDialog(p, false, false));
    out = SaveProject(p, settings_, SampleTexts(), options);
    EXPECT_EQ(out.refusal.text, 0);
    EXPECT_EQ(p.fileName, (dir_ / "plan.trp").string());
    EXPECT_TRUE(out.fileNameChanged);
    EXPECT_TRUE(out.addToRecent);
    EXPECT_TRUE(fs::exists(dir_ / "plan.trp"));

    // The export writes plan.xml and leaves the project's own name alone.
    options.saveAs = options.asXml = true;
    options.chosenPath = (dir_ / "plan.xml").string();
    out = SaveProject(p, settings_, SampleTexts(), options);
    EXPECT_EQ(out.refusal.text, 0);
    EXPECT_EQ(out.writtenPath, (dir_ / "plan.xml").string());
    EXPECT_FALSE(out.fileNameChanged);
    EXPECT_FALSE(out.addToRecent);
    EXPECT_EQ(p.fileName, (dir_ / "plan.trp").string());
    EXPECT_TRUE(fs::exists(dir_ / "plan.xml"));

    // A failed save as keeps the old name.
    options.asXml = false;
    // The folder does not exist, so the save as fails with kTextSaveNoFolder, reports the path it
    // tried and keeps the earlier name.
    options.chosenPath = (dir_ / "missing" / "copy.trp").string();
    out = SaveProject(p, settings_, SampleTexts(), options);
    EXPECT_EQ(out.refusal.text, kTextSaveNoFolder);
    EXPECT_EQ(out.failedPath, options.chosenPath);
    EXPECT_FALSE(out.addToRecent);
    EXPECT_EQ(p.fileName, (dir_ / "plan.trp").string());

    // Nothing to save.
    Project empty;
    empty.fileName = p.fileName;
    // An empty project has nothing to save, even under a name, and is refused with 29.
    EXPECT_EQ(SaveProject(empty, settings_, SampleTexts(), SaveOptions{}).refusal.text, 29);
}

TEST_F(ProjectDocumentTest, ShippedTemplateHoldsOnlyTheRoot) {
    pugi::xml_document doc;
    // parse_declaration keeps the XML declaration as the first child, so its encoding attribute
    // can be checked.
    ASSERT_TRUE(doc.load_file(templ_.c_str(), pugi::parse_default | pugi::parse_declaration));
    EXPECT_STREQ(doc.first_child().attribute("encoding").value(), "UTF-8");
    pugi::xml_node root = doc.child("trmx_root");
    ASSERT_TRUE(root);
    EXPECT_FALSE(root.first_child());
    // The template path is the given base folder with Config/template.trp appended.
    EXPECT_EQ(ProjectTemplatePath("/opt/trimora"), fs::path("/opt/trimora/Config/template.trp"));
}

TEST_F(ProjectDocumentTest, LengthThatDoesNotReadInTheDocumentsUnitFailsTheLoad) {
    struct Case {
        LengthUnit docUnit, currentUnit;
        InputTable table;
        int column;
        std::string text;
    };
    // Each cell would read in the current unit, with another meaning: "0.1" in metres is
    // 100 mm, but no feet-and-inch length. (Band thicknesses are read as the numbers they
    // are instead.)
    const std::vector<Case> cases = {
        {5, 2, InputTable::Parts, 2, "0.1"},  {5, 0, InputTable::Sheets, 2, "0.1"},
        {0, 1, InputTable::Sheets, 1, "abc"}, {4, 0, InputTable::Sheets, 2, "1.5x"},
        {1, 5, InputTable::Parts, 1, "-3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " in column " + std::to_string(c.column));
        Project saved = Sample("2800", "2070");
        // A document in feet and inches (5) or fractional inches (4) needs its own length texts,
        // so that only the edited cell fails to read.
        if (c.docUnit == 5) saved = Sample("9' 2 1/4\"", "6' 9 1/2\"");
        if (c.docUnit == 4) saved = Sample("110 1/4\"", "81 1/2\"");
        // Grid selects the sheet or part table; the bad text goes into the given column of row 2.
        Grid(saved, c.table).SetCell(c.column, 2, c.text);
        const fs::path path = Save(saved, "bad.trp", c.docUnit);

        Project current = Sample("1", "1");
        ProjectTexts texts = SampleTexts();
        const Project before = current;
        // Each text would read in the current unit, so the refusal must come from reading it in
        // the document's unit.
        const LoadOutcome out = Load(current, texts, path, c.currentUnit);
        EXPECT_EQ(out.status, LoadStatus::ReadFailed);
        EXPECT_EQ(out.refusal.text, 288);
        // The refusal names the table, row 2 and the column of the cell that did not read.
        EXPECT_EQ(out.refusal.cell, (RefusedCell{c.table, 2, c.column}));
        EXPECT_EQ(current.sheets.Cell(1, 1), before.sheets.Cell(1, 1));
        EXPECT_EQ(current.fileName, before.fileName);
        EXPECT_EQ(texts.report, "old report");

        // In its own unit nothing changes meaning: the cell stays as it is, for the run to
        // refuse.
        Project own;
        ProjectTexts ownTexts;
        ASSERT_EQ(Load(own, ownTexts, path, c.docUnit).status, LoadStatus::Loaded);
        EXPECT_EQ(Grid(own, c.table).Cell(c.column, 2), c.text);
    }

    LoadOutcome failed;
    failed.refusal = Refusal{288, RefusedCell{InputTable::Parts, 7, 12}, {}};
    // Returns the pattern "row %1, column %2" for text 47 and "T" followed by the number for any
    // other.
    const auto text = [](int n) {
        return n == 47 ? std::string("row %1, column %2") : "T" + std::to_string(n);
    };
    // With a refused cell the message is the main text, a blank line and the pattern filled with
    // row 7 and column 12; without a cell it is the main text alone.
    EXPECT_EQ(LoadMessageText(failed, text), "T288\n\nrow 7, column 12");
    failed.refusal.cell.reset();
    EXPECT_EQ(LoadMessageText(failed, text), "T288");
}

TEST_F(ProjectDocumentTest, WriterRefusesExactlyWhatItsReaderWouldRefuse) {
    const Project p = Sample("2800", "2070");  // 2 rows each, 2 placed parts, 1 offcut
    const fs::path target = dir_ / "limits.trp";
    // The exact bytes a save with the default limits writes; each case compares its limits with
    // these counts and this size.
    const std::string exactBytes = ReadFile(Save(p, "measure.trp", 0));
    WriteFile(target, "OLD");

    struct Case {
        const char* what;
        DocumentLimits limits;
        bool fits;
    };
    // The limits in order: rows, placed parts, offcuts, sheet instance numbers and document size
    // in bytes.
    const auto limits = [](int32_t rows, int32_t placed, int32_t offcuts, int32_t sheets,
                           std::uintmax_t bytes) {
        return DocumentLimits{rows, placed, offcuts, sheets, bytes};
    };
    const uintmax_t size = exactBytes.size();
    // The sample has 2 rows per table, 2 placed parts, 1 offcut and sheet numbers up to 3; each
    // refusing case lowers one of these by one, or the size by one byte.
    const std::vector<Case> cases = {
        {"all at the limit", limits(2, 2, 1, 3, size), true},
        {"one row too many", limits(1, 2, 1, 3, size), false},
        {"one placed part too many", limits(2, 1, 1, 3, size), false},
        {"one offcut too many", limits(2, 2, 0, 3, size), false},
        {"a sheet number beyond the instances", limits(2, 2, 1, 2, size), false},
        {"one byte too many", limits(2, 2, 1, 3, size - 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectDocumentSettings s = settings_;
        s.unit = 0;
        s.limits = c.limits;
        const int written = WriteProjectDocument(target, templ_, p, s, SampleTexts());
        // The reader with the same limits, on the document as it would be written.
        WriteFile(dir_ / "probe.trp", exactBytes);
        Project read;
        ProjectTexts texts;
        const LoadOutcome loaded =
            LoadProject(read, texts, s, LoadOptions{(dir_ / "probe.trp").string()});
        if (c.fits) {
            EXPECT_EQ(written, 0);
            EXPECT_EQ(ReadFile(target), exactBytes);
            EXPECT_EQ(loaded.status, LoadStatus::Loaded);
            EXPECT_FALSE(loaded.layoutsDropped);
            // Puts the old content back so the next case can check that a refused write leaves it
            // alone.
            WriteFile(target, "OLD");
        } else {
            EXPECT_EQ(written, kTextDocumentTooLarge);
            EXPECT_EQ(ReadFile(target), "OLD");
            // The reader either fails the read or drops the layouts, matching the writer's
            // refusal.
            EXPECT_TRUE(loaded.status == LoadStatus::ReadFailed || loaded.layoutsDropped);
        }
    }
    // Neither a successful nor a refused write leaves a temporary file beside the target.
    EXPECT_EQ(FolderEntries(),
              (std::vector<std::string>{"limits.trp", "measure.trp", "probe.trp"}));

    // Through the save command the refusal is a message of its own.
    Project named = p;
    named.fileName = target.string();
    ProjectDocumentSettings tight = settings_;
    // One placed part allowed against two present: SaveProject turns the writer's refusal into
    // text 40 and the file keeps its old content.
    tight.limits.placedParts = 1;
    SaveOptions options;
    options.templatePath = templ_;
    const SaveOutcome out = SaveProject(named, tight, SampleTexts(), options);
    EXPECT_EQ(out.refusal.text, 40);
    EXPECT_EQ(ReadFile(target), "OLD");
}

TEST_F(ProjectDocumentTest, OnlyCharactersXmlAllowsAreWrittenAndTheyReadBackAsWritten) {
    Project p = Sample("2800", "2070");
    // Each pair is a raw text and what must reach the file and come back from it: control
    // characters dropped, tab kept, stray bytes and an encoded surrogate replaced by U+FFFD one
    // byte at a time, U+FFFE and U+FFFF removed, CR and CRLF turned into LF, valid UTF-8
    // unchanged.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"a\x01"
         "b\x1f"
         "c",
         "abc"},  // control characters are dropped
        {"tab\tkept", "tab\tkept"},
        {"x\xff"
         "y\xc3",
         "x\xef\xbf\xbdy\xef\xbf\xbd"},  // not UTF-8: U+FFFD per byte
        {"no\xef\xbf\xbe"
         "n\xef\xbf\xbf"
         "c",
         "nonc"},                        // U+FFFE and U+FFFF are no characters
        {"l1\r\nl2\rl3", "l1\nl2\nl3"},  // line ends as XML reads them
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // an encoded surrogate
        {"Šđ €😀", "Šđ €😀"},
    };
    // Row 1's description ends up holding the last text of the list.
    for (size_t i = 0; i < texts.size(); ++i) p.sheets.SetCell(4, 1, texts[i].first);
    p.details.clientNote = texts[0].first;
    // In an attribute, tab, CR and LF survive; the control character \x02 is dropped.
    p.parts.SetCell(14, 1, "\t\r\n\x02<");  // an attribute keeps tab, CR and LF
    for (const auto& [text, expected] : texts) {
        SCOPED_TRACE(text);
        // DocumentText alone gives the same result as the round trip below.
        EXPECT_EQ(DocumentText(text), expected);
        p.sheets.SetCell(4, 2, text);
        const fs::path path = Save(p, "chars.xml", 0);
        const std::string bytes = ReadFile(path);
        // No reference to a character XML 1.0 forbids, which strict readers refuse.
        for (size_t at = bytes.find("&#"); at != std::string::npos; at = bytes.find("&#", at + 1)) {
            const int code = std::stoi(bytes.substr(at + 2));
            EXPECT_TRUE(code == 9 || code == 10 || code == 13) << bytes.substr(at, 8);
        }
        Project loaded;
        ProjectTexts loadedTexts;
        ASSERT_EQ(Load(loaded, loadedTexts, path, 0).status, LoadStatus::Loaded);
        EXPECT_EQ(loaded.sheets.Cell(4, 2), expected);
        // The note got the first text, whose control characters are dropped to "abc".
        EXPECT_EQ(loaded.details.clientNote, "abc");
        EXPECT_EQ(loaded.parts.Cell(14, 1), "\t\r\n<");
    }
}

TEST_F(ProjectDocumentTest, NulReferenceFailsTheReadRatherThanShorteningTheText) {
    const std::string valid = ReadFile(Save(Sample("2800", "2070"), "valid.trp", 0));
    const std::string descr = "<descr>Oak &lt;18&gt; &amp; \"white\"</descr>";
    ASSERT_NE(valid.find(descr), std::string::npos);
    // A zero reference in decimal, in hexadecimal and with an upper-case X, inside element text
    // and inside an attribute; each must fail the read, not cut the text short at the NUL.
    const std::vector<std::pair<std::string, std::string>> edits = {
        {descr, "<descr>Oak&#0;hidden</descr>"},
        {descr, "<descr>Oak&#x000;hidden</descr>"},
        {"val=\"PVC 2 'x'\"", "val=\"PVC&#X0; 2\""},
    };
    for (const auto& [from, to] : edits) {
        SCOPED_TRACE(to);
        WriteFile(dir_ / "nul.trp", Replaced(valid, from, to));
        Project p;
        ProjectTexts t;
        EXPECT_EQ(Load(p, t, dir_ / "nul.trp", 0).status, LoadStatus::ReadFailed);
    }
    // Inside CDATA, or as other references, the characters are ordinary text.
    WriteFile(dir_ / "cdata.trp",
              Replaced(Replaced(valid, descr, "<descr><![CDATA[Oak &#0;]]></descr>"),
                       "<ini> </ini>", "<ini>&#48;&#x30;</ini>"));
    Project p;
    ProjectTexts t;
    ASSERT_EQ(Load(p, t, dir_ / "cdata.trp", 0).status, LoadStatus::Loaded);
    EXPECT_EQ(p.sheets.Cell(4, 1), "Oak &#0;");
    EXPECT_EQ(p.parts.Cell(4, 1), "00");
}

TEST_F(ProjectDocumentTest, SaveRespectsAReadOnlyTargetAndWritesThroughALink) {
    Project p = Sample("2800", "2070");
    SaveOptions options;
    options.templatePath = templ_;
    p.fileName = (dir_ / "locked.trp").string();
    WriteFile(dir_ / "locked.trp", "OLD");
    // Read-only for owner and group: the save is refused with kTextFileReadOnly and the old
    // content stays.
    fs::permissions(dir_ / "locked.trp", fs::perms::owner_read | fs::perms::group_read);
    SaveOutcome out = SaveProject(p, settings_, SampleTexts(), options);
    EXPECT_EQ(out.refusal.text, kTextFileReadOnly);
    EXPECT_EQ(out.failedPath, (dir_ / "locked.trp").string());
    EXPECT_FALSE(out.addToRecent);
    EXPECT_EQ(ReadFile(dir_ / "locked.trp"), "OLD");

    fs::create_directories(dir_ / "real");
    WriteFile(dir_ / "real" / "plan.trp", "OLD");
    // The project file is a symbolic link: the save writes the target file and leaves the link as
    // a link.
    fs::create_symlink(dir_ / "real" / "plan.trp", dir_ / "plan.trp");
    p.fileName = (dir_ / "plan.trp").string();
    out = SaveProject(p, settings_, SampleTexts(), options);
    EXPECT_EQ(out.refusal.text, 0);
    EXPECT_TRUE(fs::is_symlink(dir_ / "plan.trp"));
    EXPECT_NE(ReadFile(dir_ / "real" / "plan.trp").find("<trmx_root>"), std::string::npos);
}

TEST_F(ProjectDocumentTest, OutputNamesAreTakenAsGivenOrRefused) {
    fs::create_directories(dir_ / "folder.trp");
    // .trp and .xml names are accepted in any letter case. Other extensions, no extension, or a
    // name that is only ".trp" are refused. Empty names, names ending in a separator or "..", and
    // existing folders are not files.
    const std::vector<std::pair<std::string, ProjectOutputName>> cases = {
        {"plan.trp", ProjectOutputName::Project},
        {"plan.TRP", ProjectOutputName::Project},
        {"plan.XML", ProjectOutputName::Xml},
        {"a/b/plan.Xml", ProjectOutputName::Xml},
        {"notes.txt", ProjectOutputName::WrongExtension},
        {"plan", ProjectOutputName::WrongExtension},
        {"dir/.trp", ProjectOutputName::WrongExtension},
        {"dir/", ProjectOutputName::NotAFile},
        {"", ProjectOutputName::NotAFile},
        {"dir/..", ProjectOutputName::NotAFile},
        {(dir_ / "folder.trp").string(), ProjectOutputName::NotAFile},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(ClassifyProjectOutputName(name), expected) << name;

    // When saving as XML the name is kept; otherwise the extension becomes .trp, except that a
    // .trp name keeps its own letter case.
    EXPECT_EQ(SaveTargetName("plan.XML", true), "plan.XML");
    EXPECT_EQ(SaveTargetName("plan.Trp", false), "plan.Trp");
    EXPECT_EQ(SaveTargetName("plan.XML", false), "plan.trp");
    EXPECT_EQ(SaveTargetName("plan.bdx", false), "plan.trp");
}

}  // namespace
}  // namespace trimora

namespace trimora {
namespace {

// Rows 1..rows of two tables hold the same fields.
template <class Row>
bool SameRows(const RowTable<Row>& a, const RowTable<Row>& b, int32_t rows) {
    // Rows are numbered from 1, and each is compared as a whole with the row type's ==.
    for (int32_t r = 1; r <= rows; ++r)
        if (!(a[r] == b[r])) return false;
    return true;
}

// Lists the direct children of an element by name, each followed by a space, in document order.
std::string ChildNames(pugi::xml_node node) {
    std::string out;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        out += std::string(c.name()) + " ";
    return out;
}

// The Sample with materials and board prices on some rows, and the sheets of its result kept
// beside it as a run leaves them.
Project MaterialSample(Project p) {
    // Sheet row 1 gets a material and a price, part row 2 only a material; the other rows keep
    // neither.
    p.sheets.At(1).material = "Oak 18";
    p.sheets.At(1).price = "45.5";
    p.parts.At(2).material = "oak 18";
    // The run's copy of the sheets: three instances from the two rows, with the material and price
    // on the first sheet row and a kerf of 40 tenths.
    p.input.SheetInstances = {
        {28000, 20700, 2, 1, 1}, {28000, 20700, 2, 2, 1}, {20700, 20700, 1, 3, 2}};
    p.input.SheetRows = {{28000, 20700, 2, "Oak", 0, 0, false, "Oak 18", "45.5"},
                         {20700, 20700, 1, "", 0, 0, false, "", ""}};
    p.input.kerf = 40;
    return p;
}

// The text with every element named `element` (and its content) taken out.
std::string WithoutElements(std::string text, const std::string& element) {
    const std::string open = "<" + element + ">", close = "</" + element + ">";
    // The search starts again at the same place after each erase, since the text there has moved
    // up; without a matching close tag the rest is left as it is.
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        const size_t end = text.find(close, at);
        if (end == std::string::npos) break;
        text.erase(at, end + close.size() - at);
    }
    return text;
}

TEST_F(ProjectDocumentTest, MaterialsAndPricesAreStoredOnlyWhereSetAndReadBack) {
    struct Case {
        const char* what;
        bool materials;
        const char* file;
    };
    // Materials in a .trp and in an XML export must both be written and read back; a project
    // without any must write none.
    const Case cases[] = {
        {"without materials", false, "plain.trp"},
        {"with materials", true, "materials.trp"},
        {"with materials, exported as XML", true, "materials.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Project base = Sample("2800", "2070");
        const Project saved = c.materials ? MaterialSample(base) : base;
        const fs::path path = Save(saved, c.file, 0);
        const std::string text = ReadFile(path);
        // Only set fields are written: one material and one price per sheet item that has
        // them, in the table and beside the result.
        const auto count = [&](const std::string& what) {
            size_t n = 0;
            for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
                ++n;
            return n;
        };
        // Materials: sheet row 1, part row 2 and the first run sheet row, three in all; prices:
        // sheet row 1 and the first run sheet row, two in all.
        EXPECT_EQ(count("<mat>"), c.materials ? 3u : 0u);
        EXPECT_EQ(count("<price>"), c.materials ? 2u : 0u);
        if (c.materials) {
            // After the older fields, where older readers pass them by.
            pugi::xml_document doc;
            ASSERT_TRUE(doc.load_string(text.c_str()));
            const pugi::xml_node data = doc.child("trmx_root").child("job").child("data");
            // The new mat and price children come after the fields older documents already had,
            // and in a part before its band elements.
            EXPECT_EQ(ChildNames(data.child("tab_sheets").child("sheet")),
                      "len wid qty descr mat price ");
            EXPECT_EQ(ChildNames(data.child("tab_parts").child("part").next_sibling("part")),
                      "len wid qty ini rot mat bl1 bl2 bw1 bw2 ");
            EXPECT_EQ(ChildNames(data.child("diagrams").child("sheets").child("s")),
                      "len wid qty descr mat price ");
        }

        Project loaded;
        ProjectTexts texts;
        ASSERT_EQ(Load(loaded, texts, path, 0).status, LoadStatus::Loaded);
        EXPECT_TRUE(SameRows(loaded.sheets, saved.sheets, 3));
        EXPECT_TRUE(SameRows(loaded.parts, saved.parts, 3));
        EXPECT_EQ(loaded.result, saved.result);
        if (c.materials) {
            EXPECT_EQ(loaded.input.SheetRows, saved.input.SheetRows);
            // The run's first sheet reports the material stored beside the result.
            EXPECT_EQ(RunSheetMaterial(loaded, 1), "Oak 18");
        }

        // A reader that keeps to the elements of older versions, and an older file, see the
        // project without its materials and prices, and nothing else changed.
        const fs::path older = dir_ / (std::string("older_") + c.file);
        // Removing every mat and price element stands for a file written before they existed.
        WriteFile(older, WithoutElements(WithoutElements(text, "mat"), "price"));
        Project old;
        ASSERT_EQ(Load(old, texts, older, 0).status, LoadStatus::Loaded);
        // Without those elements the tables match the plain Sample, and the layouts still load
        // unchanged.
        EXPECT_TRUE(SameRows(old.sheets, base.sheets, 3));
        EXPECT_TRUE(SameRows(old.parts, base.parts, 3));
        EXPECT_EQ(old.result, saved.result);
        for (const RunSheetRow& row : old.input.SheetRows)
            EXPECT_TRUE(row.material.empty() && row.price.empty());
    }
}

// What a later version may add (elements and attributes anywhere, more items of other names
// inside the lists) is passed over: the document reads as it would without them.
TEST_F(ProjectDocumentTest, UnknownElementsAndAttributesAreSkippedEverywhere) {
    const fs::path path = Save(MaterialSample(Sample("2800", "2070")), "known.trp", 0);
    pugi::xml_document doc;
    // Keeping the blank initials the sample has.
    ASSERT_TRUE(doc.load_file(path.c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single));
    // Every element gets an attribute it does not know; every element that holds others or
    // has attributes (lists, items, edges) also a first and a last child it does not know.
    struct Adder : pugi::xml_tree_walker {
        std::vector<pugi::xml_node> elements;
        bool for_each(pugi::xml_node& node) override {
            if (node.type() == pugi::node_element) elements.push_back(node);
            return true;
        }
    } adder;
    doc.traverse(adder);
    size_t containers = 0;
    for (pugi::xml_node node : adder.elements) {
        // A container is an element with attributes or whose first child is an element; plain text
        // leaves get only the unknown attribute.
        const bool container =
            node.first_attribute() || node.first_child().type() == pugi::node_element;
        node.append_attribute("future") = "1";
        if (!container) continue;
        ++containers;
        // Unknown children go first and last, each with its own attribute and a nested element, so
        // the reader must skip them wherever an item or list starts or ends.
        for (pugi::xml_node added :
             {node.prepend_child("grain_match"), node.append_child("edge")}) {
            added.append_attribute("level") = "2";
            added.append_child("deep").text() = "x";
        }
    }
    // More than 20 containers shows that lists, items and band elements were all decorated.
    ASSERT_GT(containers, 20u);
    ASSERT_TRUE(doc.save_file((dir_ / "later.trp").c_str()));

    Project expected, loaded;
    ProjectTexts expectedTexts, loadedTexts;
    // The untouched file loaded the same way is the expected result, so every field can be
    // compared with what the decorated file gives.
    ASSERT_EQ(Load(expected, expectedTexts, path, 0).status, LoadStatus::Loaded);
    const LoadOutcome out = Load(loaded, loadedTexts, dir_ / "later.trp", 0);
    ASSERT_EQ(out.status, LoadStatus::Loaded);
    EXPECT_FALSE(out.layoutsDropped);
    EXPECT_TRUE(SameRows(loaded.sheets, expected.sheets, 3));
    EXPECT_TRUE(SameRows(loaded.parts, expected.parts, 3));
    EXPECT_EQ(loaded.details, expected.details);
    EXPECT_EQ(loadedTexts.statistics, expectedTexts.statistics);
    EXPECT_EQ(loaded.result, expected.result);
    EXPECT_EQ(loaded.input.SheetRows, expected.input.SheetRows);
    EXPECT_EQ(loaded.input.SheetInstances, expected.input.SheetInstances);
    EXPECT_EQ(loaded.input.kerf, expected.input.kerf);
}

}  // namespace
}  // namespace trimora

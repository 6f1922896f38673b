// Runs the real trimora-cli program on project files made with the core writer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/project.h"
#include "files/project_document.h"

namespace trimora {
namespace {

namespace fs = std::filesystem;

struct CliRun {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

CliRun RunCommand(const std::string& command) {
    CliRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The user's settings file and data folder are looked for in a folder no test writes to,
// unless a test's environment names another one.
CliRun RunCli(const std::string& arguments, const std::string& environment = {}) {
    const std::string noConfig =
        (fs::temp_directory_path() / "trimora_cli_test_no_config").string();
    return RunCommand("LANG=C XDG_CONFIG_HOME=" + noConfig + " XDG_DATA_HOME=" + noConfig + " " +
                      environment + " " + TRIMORA_CLI + " " + arguments + " 2>&1");
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void AddSheet(Project& p, const std::string& length, const std::string& width,
              const std::string& quantity) {
    const int r = ++p.SheetRowCount;
    p.sheets.SetCell(1, r, length);
    p.sheets.SetCell(2, r, width);
    p.sheets.SetCell(3, r, quantity);
    p.sheets.SetCell(4, r, "board");
}

void AddPart(Project& p, const std::string& length, const std::string& width,
             const std::string& quantity, const std::string& initials, const std::string& grain) {
    const int r = ++p.PartRowCount;
    p.parts.SetCell(1, r, length);
    p.parts.SetCell(2, r, width);
    p.parts.SetCell(3, r, quantity);
    p.parts.SetCell(4, r, initials);
    p.parts.SetCell(5, r, grain);
    for (int edge = 0; edge < 4; ++edge) {
        p.parts.SetCell(6 + edge, r, "-");
        p.parts.SetCell(10 + edge, r, "0");
        p.parts.SetCell(14 + edge, r, "");
    }
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("trimora_cli_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (std::getenv("TRIMORA_KEEP_TEST_FILES") == nullptr) fs::remove_all(dir_);
    }

    // Reads a project a run wrote, in millimetres and without showing its layouts again.
    static LoadStatus ReadBack(const fs::path& file, Project& back, ProjectTexts& texts) {
        ProjectDocumentSettings settings;
        settings.unit = 0;
        settings.loadSema = false;
        return LoadProject(back, texts, settings, {file.string(), false}).status;
    }

    // A kitchen job in millimetres on two sheet sizes.
    static Project Kitchen() {
        Project p;
        AddSheet(p, "2800", "2070", "2");
        AddSheet(p, "2500", "1250", "1");
        AddPart(p, "720", "560", "4", "SIDE", "1");
        AddPart(p, "764", "540", "6", "SHELF", "0");
        AddPart(p, "716", "396", "8", "DOOR", "1");
        AddPart(p, "1200", "600", "1", "TOP", "0");
        AddPart(p, "564", "100", "10", "RAIL", "0");
        return p;
    }

    fs::path Write(const Project& project, const std::string& name) {
        ProjectDocumentSettings settings;
        settings.unit = 0;
        settings.dateTime = "2026-01-01 08:00:00";
        const fs::path path = dir_ / name;
        EXPECT_EQ(WriteProjectDocument(
                      path, fs::path(TRIMORA_SOURCE_DATA_DIR) / "Config" / "template.trp", project,
                      settings, ProjectTexts{}),
                  0);
        return path;
    }

    // A program folder of its own (languages and template as shipped) with this band file.
    fs::path HomeWithBands(const std::string& bands) {
        const fs::path home = dir_ / "home";
        fs::create_directories(home / "Config");
        fs::copy(fs::path(TRIMORA_SOURCE_DATA_DIR) / "Lang", home / "Lang");
        fs::copy_file(fs::path(TRIMORA_SOURCE_DATA_DIR) / "Config" / "template.trp",
                      home / "Config" / "template.trp");
        std::ofstream(home / "Config" / "bands.trb", std::ios::binary) << bands;
        return home;
    }

    fs::path dir_;
};

TEST_F(CliTest, OptimisesAProjectAndWritesResultReportAndBill) {
    const fs::path in = Write(Kitchen(), "kitchen.trp");
    const fs::path out = dir_ / "result.trp";
    const CliRun run =
        RunCli("optimise " + in.string() + " --unit 0 --out " + out.string() + " --report " +
               (dir_ / "report.txt").string() + " --bill " + (dir_ / "bill.txt").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const std::string report = ReadFile(dir_ / "report.txt");
    EXPECT_NE(report.find("SIDE"), std::string::npos) << report;
    EXPECT_FALSE(ReadFile(dir_ / "bill.txt").empty());

    // The written project holds the layouts: reading it back gives every piece placed.
    Project back;
    ProjectTexts texts;
    ASSERT_EQ(ReadBack(out, back, texts), LoadStatus::Loaded);
    EXPECT_EQ(back.result.PlacedParts.size(), 4u + 6 + 8 + 1 + 10);
    EXPECT_FALSE(back.result.Offcuts.empty());
    EXPECT_FALSE(texts.statistics.usedSheets.empty());
    // Runs sort the tables: the largest part comes first.
    EXPECT_EQ(back.parts.Cell(4, 1), "TOP");
}

TEST_F(CliTest, ImportsAWorkbookIntoAProjectThatOptimises) {
    const fs::path book = fs::path(TRIMORA_TEST_DATA_DIR) / "workbooks" / "cutlist.xlsx";
    const fs::path project = dir_ / "imported.trp";
    CliRun run = RunCli("import " + book.string() + " --unit 0 --worksheet \"Stock sheets\"" +
                        " --sheets A2:A3,B2:B3,C2:C3,D2:D3 --out " + project.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Sheets alone make a project without parts, which the run refuses.
    EXPECT_EQ(RunCli("optimise " + project.string() + " --unit 0").exitCode, 4);

    const fs::path parts = dir_ / "parts.csv";
    {
        std::ofstream out(parts, std::ios::binary);
        out << "2800;2070;2;Board;Oak 18\n720;560;4;SIDE;Oak 18\n716,5;396;8;DOOR;oak 18\n";
    }
    run = RunCli("import " + parts.string() + " --unit 0 --sheets A1,B1,C1,D1,E1" +
                 " --parts A2:A3,B2:B3,C2:C3,D2:D3,E2:E3 --out " + project.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Project back;
    ProjectTexts texts;
    ProjectDocumentSettings settings;
    settings.unit = 0;
    ASSERT_EQ(LoadProject(back, texts, settings, {project.string(), false}).status,
              LoadStatus::Loaded);
    EXPECT_EQ(back.SheetRowCount, 1);
    EXPECT_EQ(back.PartRowCount, 2);
    EXPECT_EQ(back.parts.Cell(1, 2), "716.5");
    EXPECT_EQ(back.parts.Cell(5, 2), "0");
    EXPECT_EQ(back.sheets[1].material, "Oak 18");
    EXPECT_EQ(back.parts[2].material, "oak 18");
    run = RunCli("optimise " + project.string() + " --unit 0");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("SIDE"), std::string::npos) << run.output;
}

TEST_F(CliTest, ImportRefusalsExitWithTheirCodes) {
    const fs::path data = fs::path(TRIMORA_TEST_DATA_DIR) / "workbooks";
    const std::string out = " --out " + (dir_ / "x.trp").string();
    struct Case {
        std::string arguments;
        int exitCode;
        const char* text;  // language text number in the message
    };
    const Case cases[] = {
        {"import " + (data / "truncated.xlsx").string() + " --parts A1:A2" + out, 3, "[169]"},
        {"import " + (data / "bomb.xlsx").string() + " --parts A1:A2" + out, 3, "[170]"},
        {"import " + (data / "cutlist.xlsx").string() + " --worksheet Nope --parts A1" + out, 3,
         "[171]"},
        {"import " + (data / "cutlist.xlsx").string() + " --parts A2:A4,B2:B4,C2:C4" + out, 4,
         "[236]"},
        {"import " + (data / "cutlist.xlsx").string() + " --parts A2:A3,B2:B3,D2:D3" + out, 4,
         "[237]"},
        {"import " + (data / "cutlist.xlsx").string() + " --parts A1,B1,C1,D1,E1,F1" + out, 4,
         "[962]"},
        {"import " + (data / "materials.xlsx").string() + " --parts A2:A4,B2:B4,C2:C4,D2:D4,E2:E3" +
             out,
         4, "[964]"},
        {"import " + (data / "cutlist.xlsx").string() + " --parts A2:A3,x" + out, 4, "[173]"},
        {"import " + (data / "cutlist.xlsx").string() + out, 2, "usage"},
        {"import " + (data / "cutlist.xlsx").string() + " --parts A1", 2, "usage"},
    };
    for (const Case& c : cases) {
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.text), std::string::npos) << c.arguments << "\n" << run.output;
        EXPECT_FALSE(fs::exists(dir_ / "x.trp")) << c.arguments;
    }
}

TEST_F(CliTest, ImportTakesEachTableFromItsWorksheetByItsHeaders) {
    const std::string book =
        (fs::path(TRIMORA_TEST_DATA_DIR) / "workbooks" / "kitchen.xlsx").string();
    const fs::path project = dir_ / "kitchen.trp";
    const std::string tables =
        " --sheets-worksheet Stock --sheets A1:A9,B1:B9,C1:C9,D1:D9"
        " --parts-worksheet Parts --out " +
        project.string();
    CliRun run = RunCli("import " + book + " --unit 0 --parts A1:A4,B1:B4,C1:C4,D1:D4" + tables);
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_NE(run.output.find("cell C4 holds a formula without a computed value"),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::exists(project));

    run = RunCli("import " + book + " --unit 0 --parts A1:A3,B1:B3,C1:C3,D1:D3" + tables);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Project back;
    ProjectTexts texts;
    ASSERT_EQ(ReadBack(project, back, texts), LoadStatus::Loaded);
    EXPECT_EQ(back.SheetRowCount, 1);
    EXPECT_EQ(back.sheets.Cell(4, 1), "Iverica bela");
    EXPECT_EQ(back.PartRowCount, 2);
    EXPECT_EQ(back.parts.Cell(1, 1), "720");
    EXPECT_EQ(back.parts.Cell(4, 2), "Shelf");
}

TEST_F(CliTest, ShippedExampleProjectOptimises) {
    const fs::path example = fs::path(TRIMORA_SOURCE_DATA_DIR) / "Projects" / "kitchen.trp";
    const CliRun run =
        RunCli("optimise " + example.string() + " --out " + (dir_ / "kitchen.xml").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(fs::exists(dir_ / "kitchen.xml"));
}

TEST_F(CliTest, BandPriceThatCannotBeReadFailsTheRun) {
    // A program folder of its own whose band file holds a price that is not a number.
    const fs::path home = HomeWithBands("-\r\n0\r\n\r\n0\r\n0\r\nPVC\r\n1\r\n*\r\n20\r\nabc\r\n");
    Project p = Kitchen();
    p.parts.SetCell(6, 1, "PVC");
    p.parts.SetCell(10, 1, "1");
    p.parts.SetCell(14, 1, "*");
    const fs::path in = Write(p, "banded.trp");
    const CliRun run =
        RunCli("optimise " + in.string() + " --unit 0", "TRIMORA_HOME=" + home.string());
    EXPECT_EQ(run.exitCode, 6) << run.output;
    EXPECT_NE(run.output.find("'abc'"), std::string::npos) << run.output;
}

TEST_F(CliTest, BandFileIsReadInItsOwnUnitWhateverUnitTheRunUses) {
    // A band file written in millimetres: 30 mm allowance at 0.8 per mm.
    const fs::path home =
        HomeWithBands("-\r\n0\r\n\r\n0\r\nper mm\r\nPVC\r\n1\r\n*\r\n30\r\n0.8\r\n");
    Project p = Kitchen();
    p.parts.SetCell(6, 1, "PVC");  // along the 720 mm length of four sides
    const fs::path in = Write(p, "banded.trp");
    // (720 + 30) x 4 = 3000 mm of band, 2400 at 0.8 per mm, in every unit.
    struct Case {
        const char* options;
        const char* length;
        const char* bandLine;
    };
    const Case cases[] = {
        {"--unit 0", "Edge banding length 3000 mm", "PVC 3000 mm * 0.8 per mm = 2400"},
        {"--unit 1", "Edge banding length 300 cm", "PVC 300 cm * 8 per cm = 2400"},
        {"--defaults", "Edge banding length 300 cm", "PVC 300 cm * 8 per cm = 2400"},
    };
    const std::string environment = "TRIMORA_HOME=" + home.string();
    for (const Case& c : cases) {
        const CliRun run =
            RunCli("optimise " + in.string() + " " + c.options + " --language English --report " +
                       (dir_ / "r.txt").string() + " --bill " + (dir_ / "b.txt").string(),
                   environment);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(ReadFile(dir_ / "r.txt").find(c.length), std::string::npos) << c.options;
        EXPECT_NE(ReadFile(dir_ / "b.txt").find(c.bandLine), std::string::npos)
            << c.options << "\n"
            << ReadFile(dir_ / "b.txt");
    }
}

TEST_F(CliTest, SameInputGivesTheSameLayoutInEveryProcess) {
    const fs::path in = Write(Kitchen(), "kitchen.trp");
    const CliRun first = RunCli("optimise " + in.string() + " --unit 0 --level 0");
    const CliRun second = RunCli("optimise " + in.string() + " --unit 0 --level 0");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(first.output, second.output);
}

TEST_F(CliTest, PartLargerThanEverySheetIsReportedWithTextTwenty) {
    Project p = Kitchen();
    AddPart(p, "3000", "500", "1", "BIG", "1");
    const fs::path in = Write(p, "big.trp");
    const CliRun run =
        RunCli("optimise " + in.string() + " --unit 0 --report " + (dir_ / "r.txt").string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("[20]"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(dir_ / "r.txt"));
}

TEST_F(CliTest, RowsThatKeptPiecesAreListedOnStandardError) {
    Project p = Kitchen();
    AddPart(p, "3000", "500", "1", "BIG", "1");
    const fs::path in = Write(p, "big.trp");
    const CliRun run = RunCli("optimise " + in.string() + " --unit 0 --language English --report " +
                              (dir_ / "r.txt").string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // BIG has the largest area, so the sort makes it row 1.
    EXPECT_NE(run.output.find("[20]\n  Row 1  BIG  3000 x 500: larger than every sheet\n"),
              std::string::npos)
        << run.output;
}

TEST_F(CliTest, MaterialOptionLaysOutOneMaterialAndRefusesOneNoRowHas) {
    Project p = Kitchen();
    for (int32_t r = 1; r <= p.SheetRowCount; ++r) p.sheets.At(r).material = "White 18";
    for (int32_t r = 1; r <= p.PartRowCount; ++r) p.parts.At(r).material = "White 18";
    AddSheet(p, "2800", "2070", "1");
    p.sheets.At(p.SheetRowCount).material = "Oak 18";
    AddPart(p, "716", "396", "6", "FRONT", "1");
    p.parts.At(p.PartRowCount).material = "oak 18";
    const fs::path in = Write(p, "materials.trp");

    // All materials at once: every part finds its board.
    CliRun run =
        RunCli("optimise " + in.string() + " --unit 0 --report " + (dir_ / "all.txt").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::string report = ReadFile(dir_ / "all.txt");
    EXPECT_NE(report.find("FRONT"), std::string::npos);
    EXPECT_NE(report.find("SIDE"), std::string::npos);

    // One material: only its rows, in the written project too.
    const fs::path out = dir_ / "oak.trp";
    run = RunCli("optimise " + in.string() + " --unit 0 --material 'OAK 18' --out " + out.string() +
                 " --report " + (dir_ / "oak.txt").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    report = ReadFile(dir_ / "oak.txt");
    EXPECT_NE(report.find("FRONT"), std::string::npos) << report;
    EXPECT_EQ(report.find("SIDE"), std::string::npos) << report;
    Project back;
    ProjectTexts texts;
    ASSERT_EQ(ReadBack(out, back, texts), LoadStatus::Loaded);
    EXPECT_EQ(back.PartRowCount, 1);
    EXPECT_EQ(back.result.PlacedParts.size(), 6u);

    run = RunCli("optimise " + in.string() + " --language English --material Walnut --report " +
                 (dir_ / "walnut.txt").string());
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("material Walnut"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[852]"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(dir_ / "walnut.txt"));
}

TEST_F(CliTest, ASizeOfZeroInTheFileIsRefusedWithItsRow) {
    Project p = Kitchen();
    p.parts.SetCell(2, 5, "0");  // RAIL, the smallest part, stays row 5
    const fs::path in = Write(p, "zero.trp");
    const CliRun run = RunCli("optimise " + in.string() + " --unit 0 --language English");
    EXPECT_EQ(run.exitCode, 4) << run.output;
    EXPECT_NE(run.output.find("greater than zero. PARTS, Row 5 [33]"), std::string::npos)
        << run.output;
}

TEST_F(CliTest, RefusalsAndErrorsExitWithTheirCodes) {
    Project noSheets = Kitchen();
    noSheets.SheetRowCount = 0;
    const fs::path empty = Write(noSheets, "empty.trp");
    Project badQuantity = Kitchen();
    badQuantity.parts.SetCell(3, 2, "2.5");
    const fs::path bad = Write(badQuantity, "bad.trp");
    std::ofstream(dir_ / "broken.trp") << "<trmx_root><sheets count=\"7\">";

    struct Case {
        std::string arguments;
        int exitCode;
        std::string shown;
    };
    const Case cases[] = {
        {"", 2, "usage"},
        {"optimise", 2, "usage"},
        {"optimise x.trp --level 3", 2, "usage"},
        {"optimise " + (dir_ / "missing.trp").string(), 3, "[31]"},
        {"optimise " + (dir_ / "broken.trp").string(), 3, "[288]"},
        {"optimise " + empty.string() + " --unit 0", 4, "[19]"},
        {"optimise " + bad.string() + " --unit 0", 4, "["},
        {"optimise " + empty.string() + " --kerf abc", 2, "--kerf"},
    };
    for (const Case& c : cases) {
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.shown), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

TEST_F(CliTest, ManualSearchPlacesEveryPieceAndWritesTheReport) {
    Project p;
    AddSheet(p, "1000", "600", "3");
    AddPart(p, "400", "300", "4", "PANEL", "1");
    AddPart(p, "300", "200", "3", "SHELF", "0");
    const fs::path in = Write(p, "small.trp");
    const fs::path out = dir_ / "manual.trp";
    const CliRun run = RunCli("optimise " + in.string() +
                              " --unit 0 --manual --level 0 --alpha 0.002 --target 95 --out " +
                              out.string() + " --report " + (dir_ / "report.txt").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(ReadFile(dir_ / "report.txt").find("PANEL"), std::string::npos);

    Project back;
    ProjectTexts texts;
    ASSERT_EQ(ReadBack(out, back, texts), LoadStatus::Loaded);
    ASSERT_EQ(back.result.PlacedParts.size(), 7u);
    for (const PlacedPart& placed : back.result.PlacedParts) {
        EXPECT_GE(placed.sheet, 1);
        EXPECT_LE(placed.sheet, 3);
        EXPECT_LE(placed.x2, 10000);
        EXPECT_LE(placed.y2, 6000);
    }
}

TEST_F(CliTest, ManualSearchWithoutAlphaSteersItselfOnTheExample) {
    // Searched once per sheet at alpha 0.001 the example's three sheets take 22 of its 29
    // pieces; raising alpha sheet by sheet puts all of them on two.
    const fs::path example = fs::path(TRIMORA_SOURCE_DATA_DIR) / "Projects" / "kitchen.trp";
    const fs::path report = dir_ / "steered.txt";
    const CliRun steered =
        RunCli("optimise " + example.string() + " --manual --report " + report.string());
    ASSERT_EQ(steered.exitCode, 0) << steered.output;
    const std::string text = ReadFile(report);
    EXPECT_NE(text.find("Parts placed 29"), std::string::npos) << text;
    EXPECT_NE(text.find("Sheets used 2"), std::string::npos) << text;

    const CliRun fixed =
        RunCli("optimise " + example.string() + " --manual --alpha 0.001 --report " +
               (dir_ / "fixed.txt").string());
    EXPECT_EQ(fixed.exitCode, 1) << fixed.output;
    EXPECT_NE(ReadFile(dir_ / "fixed.txt").find("Parts placed 22"), std::string::npos);
}

// Once its time is spent the search is shorter on every further sheet, so it may need more
// sheets than the kitchen's three, but it still places every piece it has room for.
TEST_F(CliTest, ManualSearchBoundedByTimeStillPlacesEveryPiece) {
    Project job = Kitchen();
    AddSheet(job, "2800", "2070", "4");
    const fs::path in = Write(job, "kitchen.trp");
    const fs::path out = dir_ / "manual.trp";
    const CliRun run = RunCli("optimise " + in.string() + " --unit 0 --manual --time 0.001 --out " +
                              out.string() + " --report " + (dir_ / "report.txt").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Project back;
    ProjectTexts texts;
    ASSERT_EQ(ReadBack(out, back, texts), LoadStatus::Loaded);
    EXPECT_EQ(back.result.PlacedParts.size(), 4u + 6 + 8 + 1 + 10);
}

TEST_F(CliTest, ManualSearchRefusalsAndBadOptions) {
    Project tooBig;
    AddSheet(tooBig, "1000", "600", "1");
    AddPart(tooBig, "2000", "300", "1", "LONG", "1");
    const fs::path big = Write(tooBig, "big.trp");
    const fs::path small = Write(Kitchen(), "kitchen.trp");
    struct Case {
        std::string arguments;
        int exitCode;
        std::string shown;
    };
    const Case cases[] = {
        {"optimise " + small.string() + " --manual --alpha abc", 2, "usage"},
        {"optimise " + small.string() + " --manual --alpha -0.5", 2, "usage"},
        {"optimise " + small.string() + " --manual --alpha", 2, "usage"},
        {"optimise " + small.string() + " --manual --target 9x", 2, "usage"},
        {"optimise " + big.string() + " --unit 0 --manual", 4, "[3]"},
    };
    for (const Case& c : cases) {
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.shown), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

TEST_F(CliTest, BestYieldRunPlacesEveryPieceWithinItsBudget) {
    const fs::path in = Write(Kitchen(), "kitchen.trp");
    const fs::path out = dir_ / "best.trp";
    const CliRun run = RunCli("optimise " + in.string() + " --unit 0 --best --time 0.5 --out " +
                              out.string() + " --report " + (dir_ / "report.txt").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(ReadFile(dir_ / "report.txt").find("SIDE"), std::string::npos);

    Project back;
    ProjectTexts texts;
    ASSERT_EQ(ReadBack(out, back, texts), LoadStatus::Loaded);
    ASSERT_EQ(back.result.PlacedParts.size(), 4u + 6 + 8 + 1 + 10);
    // Three sheets in stock: two of 2800 x 2070, one of 2500 x 1250 (sorted first).
    for (const PlacedPart& placed : back.result.PlacedParts) {
        EXPECT_GE(placed.sheet, 1);
        EXPECT_LE(placed.sheet, 3);
        EXPECT_LE(placed.x2, placed.sheet == 1 ? 25000 : 28000);
        EXPECT_LE(placed.y2, placed.sheet == 1 ? 12500 : 20700);
    }
}

TEST_F(CliTest, TrimAndStageOptionsShapeTheLayoutsAndTheirCuts) {
    const fs::path in = Write(Kitchen(), "kitchen.trp");
    const fs::path out = dir_ / "trimmed.trp";
    const CliRun run = RunCli("optimise " + in.string() +
                              " --unit 0 --language English --best --time 0.3 --trim 15,10 "
                              "--stages 3 --first-cut length --out " +
                              out.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Made by: the "), std::string::npos) << run.output;

    Project back;
    ProjectTexts texts;
    ASSERT_EQ(ReadBack(out, back, texts), LoadStatus::Loaded);
    ASSERT_EQ(back.result.PlacedParts.size(), 4u + 6 + 8 + 1 + 10);
    // 15 mm off the edges along the length, 10 mm off the ends, on every board.
    for (const PlacedPart& placed : back.result.PlacedParts) {
        const SheetInstance& s = back.input.SheetInstances[static_cast<size_t>(placed.sheet) - 1];
        EXPECT_EQ(s.trimY, 150);
        EXPECT_EQ(s.trimX, 100);
        EXPECT_TRUE(placed.x1 >= 100 && placed.y1 >= 150 && placed.x2 <= s.length - 100 &&
                    placed.y2 <= s.width - 150);
    }
    // The cut list starts with the trim cuts, stage 0, along the length.
    const CliRun cuts = RunCli("cuts " + out.string() + " --unit 0 --language English");
    ASSERT_EQ(cuts.exitCode, 0) << cuts.output;
    EXPECT_NE(cuts.output.find("    1      0  along"), std::string::npos) << cuts.output;
    EXPECT_EQ(cuts.output.find("      4  "), std::string::npos) << cuts.output;

    for (const char* option : {"--trim abc", "--trim 101", "--trim 10,", "--trim -1", "--stages 1",
                               "--stages 5", "--stages three", "--first-cut diagonal"}) {
        const CliRun refused =
            RunCli("optimise " + in.string() + " --unit 0 " + std::string(option));
        EXPECT_EQ(refused.exitCode, 2) << option << "\n" << refused.output;
    }
}

TEST_F(CliTest, BestYieldOptionsThatCannotGoTogetherOrBeReadAreUsageErrors) {
    const std::string kitchen = Write(Kitchen(), "kitchen.trp").string();
    const std::string options[] = {
        "--best --manual",     "--time 5",
        "--manual --time 0",   "--best --time 0",
        "--best --time 0.0",   "--best --time -1",
        "--best --time abc",   "--best --time 1e3",
        "--best --time inf",   "--best --time nan",
        "--best --time 1.2.3", "--best --time .",
        "--best --time 86401", "--best --time 99999999999999999999",
        "--best --time",
    };
    for (const std::string& option : options) {
        const CliRun run = RunCli("optimise " + kitchen + " --unit 0 " + option);
        EXPECT_EQ(run.exitCode, 2) << option << "\n" << run.output;
        EXPECT_NE(run.output.find("usage"), std::string::npos) << option;
    }
}

int PdfPages(const fs::path& pdf);

TEST_F(CliTest, AWrongCommandLineSaysInOneLineWhatIsWrong) {
    const std::string kitchen = Write(Kitchen(), "kitchen.trp").string();
    const std::string pdf = (dir_ / "x.pdf").string();
    struct Case {
        std::string arguments;
        std::string line;  // what the program says, after "trimora-cli: "
        std::string help;  // the command the hint names
    };
    const Case cases[] = {
        {"optimise " + kitchen + " --bset", "unknown option --bset; did you mean --best?",
         "optimise"},
        {"optimise " + kitchen + " --best --time abc",
         "--time takes a number of seconds above 0 and up to 86400, such as 30 or 0.5, not "
         "\"abc\"",
         "optimise"},
        {"optimise " + kitchen + " --time 5",
         "--time bounds --best or --manual and goes only with one of them", "optimise"},
        {"optimise " + kitchen + " --pdf " + pdf + " --per-page 3",
         "--per-page takes 1, 2 or 4, not \"3\"", "optimise"},
        {"print " + kitchen + " --pdf " + pdf + " --dpi 1201",
         "--dpi takes a whole number 72..1200, not \"1201\"", "print"},
        {"optimise " + kitchen + " --per-page 2", "--per-page goes only with --pdf FILE",
         "optimise"},
        // A value left out before the next option is not taken from it.
        {"optimise " + kitchen + " --manual --alpha --unit 0",
         "--alpha takes a decimal number of 0 or more, such as 0.01", "optimise"},
        {"optimise " + kitchen + " --level 3", "--level takes 0, 1 or 2, not \"3\"", "optimise"},
        {"optimise", "optimise needs PROJECT", "optimise"},
        {"dxf " + kitchen + " a.dxf b.dxf", "dxf takes PROJECT FILE; \"b.dxf\" is one too many",
         "dxf"},
        {"print " + kitchen, "print needs --pdf FILE", "print"},
        {"cut " + kitchen,
         "unknown command \"cut\"; the commands are optimise, print, labels, dxf, cuts, archive, "
         "import, store",
         ""},
    };
    for (const Case& c : cases) {
        const CliRun run = RunCli(c.arguments + " --defaults");
        EXPECT_EQ(run.exitCode, 2) << c.arguments << "\n" << run.output;
        const std::string help =
            c.help.empty() ? "trimora-cli --help" : "trimora-cli " + c.help + " --help";
        // Two lines and no more: the problem, then where to read on.
        EXPECT_EQ(run.output, "trimora-cli: " + c.line + "\nsee \"" + help + "\" for the usage\n")
            << c.arguments;
    }
}

TEST_F(CliTest, CommandHelpShowsThatCommandOnly) {
    const CliRun all = RunCli("--help --defaults");
    const CliRun dxf = RunCli("dxf --help --defaults");
    EXPECT_EQ(dxf.exitCode, 0);
    for (const char* synopsis : {"trimora-cli optimise PROJECT", "trimora-cli dxf PROJECT FILE",
                                 "trimora-cli import WORKBOOK"})
        EXPECT_NE(all.output.find(synopsis), std::string::npos) << synopsis;
    EXPECT_EQ(dxf.output.rfind("trimora-cli dxf PROJECT FILE [options]\n", 0), 0u) << dxf.output;
    EXPECT_NE(dxf.output.find("--dxf-version NAME"), std::string::npos);
    EXPECT_EQ(dxf.output.find("trimora-cli optimise"), std::string::npos) << dxf.output;
    EXPECT_EQ(dxf.output.find("--per-page"), std::string::npos);
    EXPECT_NE(dxf.output.find("trimora-cli --help"), std::string::npos);
}

TEST_F(CliTest, PdfResolutionUpToTwelveHundredDpi) {
    const fs::path in = Write(Kitchen(), "kitchen.trp");
    const fs::path saved = dir_ / "saved.trp";
    ASSERT_EQ(RunCli("optimise " + in.string() + " --unit 0 --out " + saved.string()).exitCode, 0);
    for (const char* dpi : {"1000", "1200"}) {
        const fs::path pdf = dir_ / (std::string(dpi) + ".pdf");
        const CliRun run =
            RunCli("print " + saved.string() + " --pdf " + pdf.string() + " --dpi " + dpi);
        ASSERT_EQ(run.exitCode, 0) << dpi << "\n" << run.output;
        EXPECT_GT(PdfPages(pdf), 0) << dpi;
    }
}

// The page count of a PDF file as pdfinfo reads it, -1 when it cannot be read.
int PdfPages(const fs::path& pdf) {
    const CliRun info = RunCommand("pdfinfo " + pdf.string());
    const size_t at = info.output.find("Pages:");
    if (info.exitCode != 0 || at == std::string::npos) return -1;
    return std::atoi(info.output.c_str() + at + 6);
}

TEST_F(CliTest, ExampleOptimisesIntoAReadablePdf) {
    const fs::path example = fs::path(TRIMORA_SOURCE_DATA_DIR) / "Projects" / "kitchen.trp";
    const fs::path pdf = dir_ / "out.pdf";
    const CliRun run =
        RunCli("optimise " + example.string() + " --unit 0 --pdf " + pdf.string() +
               " --per-page 2 --cover --with-report --report " + (dir_ / "r.txt").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadFile(pdf).substr(0, 4), "%PDF");
    // The cover, the report on one page, the two layouts on one portrait page.
    EXPECT_EQ(PdfPages(pdf), 3);
    const std::string text = RunCommand("pdftotext " + pdf.string() + " -").output;
    EXPECT_NE(text.find("board 2800x2070"), std::string::npos) << text;
    EXPECT_NE(text.find("SIDE"), std::string::npos);
    // Each diagram shows the yield the report gives its sheet.
    const std::string report = ReadFile(dir_ / "r.txt");
    int captions = 0;
    for (size_t at = text.find("PI%="); at != std::string::npos; at = text.find("PI%=", at + 1)) {
        const std::string yield = text.substr(at + 4, text.find(' ', at) - at - 4);
        EXPECT_NE(report.find("= " + yield + "%"), std::string::npos) << yield << "\n" << report;
        ++captions;
    }
    EXPECT_EQ(captions, 2);
    // The document is titled with the project's name.
    const std::string info = RunCommand("pdfinfo " + pdf.string()).output;
    const size_t title = info.find("Title:");
    ASSERT_NE(title, std::string::npos) << info;
    std::string line = info.substr(title + 6, info.find('\n', title) - title - 6);
    line.erase(0, line.find_first_not_of(' '));
    EXPECT_EQ(line, "kitchen") << info;
}

TEST_F(CliTest, PrintWritesTheLayoutsAProjectHolds) {
    const fs::path in = Write(Kitchen(), "kitchen.trp");
    const fs::path saved = dir_ / "saved.trp";
    ASSERT_EQ(RunCli("optimise " + in.string() + " --unit 0 --out " + saved.string()).exitCode, 0);
    const fs::path pdf = dir_ / "layouts.pdf";
    const CliRun run =
        RunCli("print " + saved.string() + " --unit 0 --pdf " + pdf.string() + " --per-page 4");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(PdfPages(pdf), 1);

    // A project without layouts has nothing to print.
    const CliRun none = RunCli("print " + in.string() + " --pdf " + (dir_ / "x.pdf").string());
    EXPECT_EQ(none.exitCode, 4) << none.output;
    EXPECT_FALSE(fs::exists(dir_ / "x.pdf"));
}

TEST_F(CliTest, CutsListsTheSawCutsOfEveryLayoutAsTextOrCsv) {
    const fs::path in = Write(Kitchen(), "kitchen.trp");
    const fs::path saved = dir_ / "saved.trp";
    ASSERT_EQ(RunCli("optimise " + in.string() + " --unit 0 --out " + saved.string()).exitCode, 0);
    const CliRun text = RunCli("cuts " + saved.string() + " --unit 0 --language English");
    ASSERT_EQ(text.exitCode, 0) << text.output;
    EXPECT_NE(text.output.find("Cut list 1 (x"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("No.  Stage  Direction"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("    1      1  a"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("Cutting length: "), std::string::npos) << text.output;

    const fs::path csv = dir_ / "cuts.csv";
    const CliRun written = RunCli("cuts " + saved.string() + " --unit 0 --csv " + csv.string());
    ASSERT_EQ(written.exitCode, 0) << written.output;
    const std::string lines = ReadFile(csv);
    EXPECT_EQ(lines.rfind("layout,sheet,repeat,number,stage,direction,", 0), 0u) << lines;
    EXPECT_NE(lines.find("\n1,"), std::string::npos) << lines;

    // No layouts, no file to write, no project.
    EXPECT_EQ(RunCli("cuts " + in.string()).exitCode, 7);
    EXPECT_EQ(
        RunCli("cuts " + saved.string() + " --csv " + (dir_ / "no" / "c.csv").string()).exitCode,
        5);
    EXPECT_EQ(RunCli("cuts").exitCode, 2);
}

// A saved result is drawn and listed with the kerf it was computed with, whatever kerf is set
// now; a document that does not keep its kerf takes the one set now.
TEST_F(CliTest, OutputsOfASavedResultKeepTheKerfItWasComputedWith) {
    const fs::path in = Write(Kitchen(), "kitchen.trp");
    const fs::path saved = dir_ / "saved.trp";
    ASSERT_EQ(
        RunCli("optimise " + in.string() + " --unit 0 --kerf 4 --out " + saved.string()).exitCode,
        0);
    const std::string document = ReadFile(saved);
    ASSERT_NE(document.find("<kerf>40</kerf>"), std::string::npos);
    const fs::path older = dir_ / "older.trp";
    std::ofstream(older, std::ios::binary)
        << document.substr(0, document.find("<kerf>40</kerf>")) +
               document.substr(document.find("<kerf>40</kerf>") + 15);

    struct Output {
        const char* what;
        std::string (*make)(const fs::path& project, const std::string& kerf, const fs::path& dir);
    };
    const Output outputs[] = {
        {"cuts",
         [](const fs::path& project, const std::string& kerf, const fs::path&) {
             const CliRun run = RunCli("cuts " + project.string() + " --unit 0 --kerf " + kerf);
             EXPECT_EQ(run.exitCode, 0) << run.output;
             return run.output;
         }},
        {"dxf",
         [](const fs::path& project, const std::string& kerf, const fs::path& dir) {
             const fs::path file = dir / "out.dxf";
             const CliRun run = RunCli("dxf " + project.string() + " " + file.string() +
                                       " --unit 0 --kerf " + kerf);
             EXPECT_EQ(run.exitCode, 0) << run.output;
             return ReadFile(file);
         }},
        {"offcut labels",
         [](const fs::path& project, const std::string& kerf, const fs::path& dir) {
             const fs::path file = dir / "out.pdf";
             const CliRun run = RunCli("labels " + project.string() + " --unit 0 --kerf " + kerf +
                                       " --offcuts --pdf " + file.string());
             EXPECT_EQ(run.exitCode, 0) << run.output;
             return RunCommand("pdftotext " + file.string() + " -").output;
         }},
    };
    for (const Output& output : outputs) {
        SCOPED_TRACE(output.what);
        const std::string kept = output.make(saved, "4", dir_);
        EXPECT_FALSE(kept.empty());
        EXPECT_EQ(output.make(saved, "0.4", dir_), kept);
        EXPECT_EQ(output.make(saved, "10", dir_), kept);
        // Without the element: the kerf set now, as before.
        EXPECT_EQ(output.make(older, "4", dir_), kept);
        EXPECT_NE(output.make(older, "10", dir_), kept);
    }
}

TEST_F(CliTest, PdfOptionsAreCheckedAndAFailedFileLeavesTheOldOne) {
    const fs::path in = Write(Kitchen(), "kitchen.trp");
    const fs::path pdf = dir_ / "old.pdf";
    std::ofstream(pdf) << "old";
    const std::string wrongOptions[] = {" --pdf " + pdf.string() + " --per-page 3", " --per-page 2",
                                        " --pdf " + pdf.string() + " --dpi 5"};
    for (const std::string& bad : wrongOptions) {
        const CliRun run = RunCli("optimise " + in.string() + bad);
        EXPECT_EQ(run.exitCode, 2) << bad << run.output;
    }
    const CliRun print = RunCli("print " + in.string());
    EXPECT_EQ(print.exitCode, 2) << print.output;  // print needs --pdf
    // A folder of that name cannot be replaced by a file: text 112, and nothing changes.
    fs::create_directories(dir_ / "taken.pdf");
    const CliRun failed =
        RunCli("optimise " + in.string() + " --pdf " + (dir_ / "taken.pdf").string());
    EXPECT_EQ(failed.exitCode, 5) << failed.output;
    EXPECT_NE(failed.output.find("[112]"), std::string::npos) << failed.output;
    EXPECT_EQ(ReadFile(pdf), "old");
}

// ---- labels ------------------------------------------------------------------------------

TEST_F(CliTest, LabelsOfTheShippedExample) {
    // The example holds no layouts: its part labels still print, 29 pieces on 3 x 8 labels.
    const fs::path example = fs::path(TRIMORA_SOURCE_DATA_DIR) / "Projects" / "kitchen.trp";
    const fs::path pdf = dir_ / "labels.pdf";
    const CliRun run = RunCli("labels " + example.string() + " --pdf " + pdf.string() + " --parts");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(PdfPages(pdf), 2);
    const std::string text = RunCommand("pdftotext " + pdf.string() + " -").output;
    EXPECT_NE(text.find("ini-SIDE"), std::string::npos) << text;
    EXPECT_NE(text.find("SHELF"), std::string::npos) << text;

    // Used sheets need layouts: nothing to print, and no file.
    const CliRun none =
        RunCli("labels " + example.string() + " --pdf " + (dir_ / "x.pdf").string() + " --sheets");
    EXPECT_EQ(none.exitCode, 4) << none.output;
    EXPECT_FALSE(fs::exists(dir_ / "x.pdf"));
}

TEST_F(CliTest, LabelFramesLieWhereTheStylePutsThem) {
    // Styles with fractional margins, sizes and gutters, one of them in inches: every frame
    // of the first page, as the PDF draws it, within 0.2 mm of the style's place.
    struct Case {
        const char* style;
        double left, top, length, height, gutter;
        int rows, columns;
    };
    const Case cases[] = {
        {"A4 2x7 - 99.1 x 38.1 mm", 4.65, 15.15, 99.1, 38.1, 2.5, 7, 2},
        {"Letter 3x10 - 2 5/8 x 1 inch", 4.7625, 12.7, 66.675, 25.4, 3.175, 10, 3},
    };
    const fs::path example = fs::path(TRIMORA_SOURCE_DATA_DIR) / "Projects" / "kitchen.trp";
    for (const Case& c : cases) {
        const fs::path pdf = dir_ / "labels.pdf";
        const CliRun run = RunCli("labels " + example.string() + " --pdf " + pdf.string() +
                                  " --parts --style '" + c.style + "'");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::string trace = RunCommand("mutool trace " + pdf.string() + " 1").output;
        // Each frame is a stroked path of four corners in dots, scaled to points.
        const std::regex frame(
            R"re(<stroke_path[^>]*transform="([\d.]+) [^>]*>([^]*?)</stroke_path>)re");
        const std::regex point(R"re(x="([-\d.]+)" y="([-\d.]+)")re");
        int index = 0;
        for (auto f = std::sregex_iterator(trace.begin(), trace.end(), frame);
             f != std::sregex_iterator(); ++f, ++index) {
            const double scale = std::stod((*f)[1]) * 25.4 / 72;  // millimetres per dot
            const std::string body = (*f)[2];
            double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
            for (auto p = std::sregex_iterator(body.begin(), body.end(), point);
                 p != std::sregex_iterator(); ++p) {
                const double x = std::stod((*p)[1]) * scale, y = std::stod((*p)[2]) * scale;
                x1 = std::min(x1, x), x2 = std::max(x2, x), y1 = std::min(y1, y),
                y2 = std::max(y2, y);
            }
            const double left = c.left + (index % c.columns) * (c.length + c.gutter);
            const double top = c.top + (index / c.columns) * c.height;
            EXPECT_NEAR(x1, left, 0.2) << c.style << " frame " << index;
            EXPECT_NEAR(x2, left + c.length, 0.2) << c.style << " frame " << index;
            EXPECT_NEAR(y1, top, 0.2) << c.style << " frame " << index;
            EXPECT_NEAR(y2, top + c.height, 0.2) << c.style << " frame " << index;
        }
        EXPECT_EQ(index, std::min(29, c.rows * c.columns)) << trace.substr(0, 2000);
    }
}

TEST_F(CliTest, LabelsOfUsedSheetsAndOffcutsOnAStyleByName) {
    const fs::path in = Write(Kitchen(), "kitchen.trp");
    const fs::path saved = dir_ / "saved.trp";
    ASSERT_EQ(RunCli("optimise " + in.string() + " --unit 0 --out " + saved.string()).exitCode, 0);
    const fs::path pdf = dir_ / "sheets.pdf";
    const CliRun run = RunCli("labels " + saved.string() + " --unit 0 --pdf " + pdf.string() +
                              " --sheets --style \"A4 2x7 - 99.1 x 38.1 mm\"");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(PdfPages(pdf), 1);
    const std::string text = RunCommand("pdftotext " + pdf.string() + " -").output;
    EXPECT_NE(text.find("2800 x 2070"), std::string::npos) << text;
    EXPECT_NE(text.find("board"), std::string::npos) << text;
    EXPECT_EQ(text.find("SIDE"), std::string::npos) << text;

    // A Letter style is written on Letter paper.
    const fs::path letter = dir_ / "letter.pdf";
    ASSERT_EQ(RunCli("labels " + saved.string() + " --pdf " + letter.string() +
                     " --offcuts --style \"Letter 3x10 - 2 5/8 x 1 inch\"")
                  .exitCode,
              0);
    EXPECT_NE(RunCommand("pdfinfo " + letter.string()).output.find("letter"), std::string::npos);

    const CliRun unknown =
        RunCli("labels " + saved.string() + " --pdf " + pdf.string() + " --style Nothing");
    EXPECT_EQ(unknown.exitCode, 2) << unknown.output;
    EXPECT_EQ(RunCli("labels " + saved.string()).exitCode, 2);  // --pdf is required
}

TEST_F(CliTest, LabelStyleThatDoesNotFitIsRefusedAndADamagedFileIsLeftAlone) {
    const fs::path home = dir_ / "home";
    fs::copy(fs::path(TRIMORA_SOURCE_DATA_DIR), home, fs::copy_options::recursive);
    const fs::path labels = home / "Config" / "trmxlabels.xml";
    std::string xml = ReadFile(labels);
    xml.replace(xml.find("<LayoutRows>8</LayoutRows>"), 26, "<LayoutRows>9</LayoutRows>");
    std::ofstream(labels, std::ios::binary | std::ios::trunc) << xml;
    const fs::path example = fs::path(TRIMORA_SOURCE_DATA_DIR) / "Projects" / "kitchen.trp";
    const fs::path pdf = dir_ / "labels.pdf";
    const std::string environment = "TRIMORA_HOME=" + home.string();
    const CliRun refused =
        RunCli("labels " + example.string() + " --pdf " + pdf.string(), environment);
    EXPECT_EQ(refused.exitCode, 4) << refused.output;
    EXPECT_NE(refused.output.find("[140]"), std::string::npos) << refused.output;
    EXPECT_FALSE(fs::exists(pdf));

    std::ofstream(labels, std::ios::binary | std::ios::trunc) << "<trmx_label>";
    const CliRun damaged =
        RunCli("labels " + example.string() + " --pdf " + pdf.string(), environment);
    EXPECT_EQ(damaged.exitCode, 0) << damaged.output;
    EXPECT_NE(damaged.output.find("damaged"), std::string::npos) << damaged.output;
    EXPECT_EQ(PdfPages(pdf), 2);
    EXPECT_EQ(ReadFile(labels), "<trmx_label>");
}

// Every code zbarimg reads on the pages of a PDF (rendered at 150 dpi), in reading order.
std::vector<std::string> DecodedQrCodes(const fs::path& pdf, const fs::path& folder) {
    const fs::path prefix = folder / "page";
    EXPECT_EQ(RunCommand("pdftoppm -png -r 150 " + pdf.string() + " " + prefix.string()).exitCode,
              0);
    std::vector<fs::path> pages;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("page", 0) == 0) pages.push_back(entry.path());
    std::sort(pages.begin(), pages.end());
    std::vector<std::string> codes;
    for (const fs::path& page : pages) {
        const std::string xml =
            RunCommand("zbarimg -q --xml " + page.string() + " 2>/dev/null").output;
        for (size_t at = xml.find("<![CDATA["); at != std::string::npos;
             at = xml.find("<![CDATA[", at)) {
            at += 9;
            const size_t end = xml.find("]]>", at);
            codes.push_back(xml.substr(at, end - at));
        }
    }
    return codes;
}

TEST_F(CliTest, LabelsOfAFortyPieceJobCarryOneReadableQrCodeEach) {
    const fs::path home = dir_ / "home";
    fs::copy(fs::path(TRIMORA_SOURCE_DATA_DIR), home, fs::copy_options::recursive);
    const fs::path labels = home / "Config" / "trmxlabels.xml";
    std::string xml = ReadFile(labels);
    // The codes of the part and used sheet labels switched on, in two different corners.
    xml.replace(xml.find("<Qr output=\"False\" size=\"20\" place=\"0\"/>"), 40,
                "<Qr output=\"True\" size=\"22\" place=\"0\"/>");
    xml.replace(xml.find("<Qr output=\"False\" size=\"20\" place=\"0\"/>"), 40,
                "<Qr output=\"True\" size=\"20\" place=\"3\"/>");
    std::ofstream(labels, std::ios::binary | std::ios::trunc) << xml;

    Project job;
    job.details.coverTitle = "Kitchen 40";
    AddSheet(job, "2800", "2070", "4");
    AddPart(job, "720", "560", "10", "SIDE", "1");
    AddPart(job, "764", "540", "10", "SHELF", "0");
    AddPart(job, "716", "396", "12", "DOOR", "1");
    AddPart(job, "564", "100", "8", "RAIL", "0");
    const fs::path in = Write(job, "job.trp");
    const fs::path saved = dir_ / "saved.trp";
    const std::string environment = "TRIMORA_HOME=" + home.string();
    ASSERT_EQ(RunCli("optimise " + in.string() + " --unit 0 --out " + saved.string(), environment)
                  .exitCode,
              0);
    Project back;
    ProjectTexts texts;
    ASSERT_EQ(ReadBack(saved, back, texts), LoadStatus::Loaded);
    std::set<int32_t> usedSheets;
    for (const PlacedPart& part : back.result.PlacedParts) usedSheets.insert(part.sheet);

    const fs::path pdf = dir_ / "labels.pdf";
    const CliRun run =
        RunCli("labels " + saved.string() + " --unit 0 --pdf " + pdf.string() + " --parts --sheets",
               environment);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const fs::path pages = dir_ / "pages";
    fs::create_directories(pages);
    std::multiset<std::string> decoded;
    for (const std::string& code : DecodedQrCodes(pdf, pages)) decoded.insert(code);

    // The run sorted the part rows by area, largest first.
    std::multiset<std::string> expected;
    const std::pair<int, std::string> rows[] = {
        {10, "764 x 540"}, {10, "720 x 560"}, {12, "716 x 396"}, {8, "564 x 100"}};
    for (int row = 1; row <= 4; ++row) {
        const auto& [pieces, size] = rows[row - 1];
        for (int piece = 1; piece <= pieces; ++piece)
            expected.insert("Project: Kitchen 40\nPart: " + std::to_string(row) +
                            "\nPiece: " + std::to_string(piece) + "/" + std::to_string(pieces) +
                            "\nSize: " + size);
    }
    for (size_t sheet = 1; sheet <= usedSheets.size(); ++sheet)
        expected.insert("Project: Kitchen 40\nSheet: " + std::to_string(sheet));
    EXPECT_EQ(expected.size(), 40 + usedSheets.size());
    EXPECT_EQ(decoded, expected);
}

TEST_F(CliTest, StoreCommandsKeepTheirRules) {
    const fs::path home = dir_ / "home";
    fs::copy(fs::path(TRIMORA_SOURCE_DATA_DIR), home, fs::copy_options::recursive);
    const std::string environment = "TRIMORA_HOME=" + home.string();
    const CliRun added =
        RunCli("store add 800 300 --quantity 2 --material Oak --unit 0", environment);
    ASSERT_EQ(added.exitCode, 0) << added.output;
    EXPECT_EQ(added.output, "R-000001\nR-000002\n");
    ASSERT_EQ(RunCli("store add 40 30 --unit 1", environment).exitCode, 0);

    const fs::path in = Write(Kitchen(), "kitchen.trp");
    const fs::path out = dir_ / "taken.trp";
    const CliRun taken = RunCli(
        "store take " + in.string() + " R-000002 R-000003 --out " + out.string(), environment);
    ASSERT_EQ(taken.exitCode, 0) << taken.output;
    Project back;
    ProjectTexts texts;
    ASSERT_EQ(ReadBack(out, back, texts), LoadStatus::Loaded);
    ASSERT_EQ(back.SheetRowCount, 4);
    EXPECT_EQ(back.sheets.Cell(1, 3), "800");
    EXPECT_NE(back.sheets.Cell(4, 4).find("R-000003"), std::string::npos);
    EXPECT_EQ(back.sheets.Cell(1, 4), "400");

    // Taken offcuts are no longer listed in stock; a second take refuses them all.
    const std::string listed = RunCli("store list --unit 0", environment).output;
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 1) << listed;
    EXPECT_EQ(listed.rfind("R-000001\t800\t300\tOak\tstock\t", 0), 0u) << listed;
    const CliRun again = RunCli(
        "store take " + in.string() + " R-000001 R-000002 --out " + out.string(), environment);
    EXPECT_EQ(again.exitCode, 4) << again.output;
    EXPECT_NE(again.output.find("[704]"), std::string::npos) << again.output;
    EXPECT_EQ(RunCli("store take " + in.string() + " R-000001 --out " + in.string(), environment)
                  .exitCode,
              2);
    EXPECT_EQ(RunCli("store release R-000002", environment).exitCode, 0);
    EXPECT_EQ(RunCli("store release R-000002", environment).exitCode, 4);
    EXPECT_EQ(RunCli("store list --min-length 700 --unit 0", environment).output.substr(0, 18),
              "R-000001\t800\t300\tO");

    // A damaged store is refused and left as it is.
    std::ofstream(home / "offcuts.xml", std::ios::trunc) << "<trimora_offcuts next=";
    const CliRun damaged = RunCli("store add 100 100", environment);
    EXPECT_EQ(damaged.exitCode, 3) << damaged.output;
    EXPECT_NE(damaged.output.find("[700]"), std::string::npos) << damaged.output;
    EXPECT_EQ(ReadFile(home / "offcuts.xml"), "<trimora_offcuts next=");
}

TEST_F(CliTest, ReadsTheUsersCopiesOfTheLabelAndDxfSettings) {
    // The desktop program keeps the files a user changed in the user's data folder; a label
    // style and a DXF version renamed there are known by their new names.
    const fs::path shipped = fs::path(TRIMORA_SOURCE_DATA_DIR) / "Config";
    const fs::path userConfig = dir_ / "data" / "Trimora" / "Config";
    fs::create_directories(userConfig);
    std::string labels = ReadFile(shipped / "trmxlabels.xml");
    labels.replace(labels.find("A4 2x7 - 99.1 x 38.1 mm"), 23, "Workshop");
    std::ofstream(userConfig / "trmxlabels.xml", std::ios::binary) << labels;
    std::string dxf = ReadFile(shipped / "trmxdxf.xml");
    dxf.replace(dxf.find("AutoCAD R14"), 11, "Workshop DXF");
    std::ofstream(userConfig / "trmxdxf.xml", std::ios::binary) << dxf;

    const fs::path saved = dir_ / "saved.trp";
    ASSERT_EQ(RunCli("optimise " + Write(Kitchen(), "kitchen.trp").string() + " --unit 0 --out " +
                     saved.string())
                  .exitCode,
              0);
    const std::string user = "XDG_DATA_HOME=" + (dir_ / "data").string();
    const struct {
        std::string arguments, environment;
        int exitCode;
    } cases[] = {
        {"labels " + saved.string() + " --pdf " + (dir_ / "a.pdf").string() + " --style Workshop",
         user, 0},
        {"labels " + saved.string() + " --pdf " + (dir_ / "b.pdf").string() + " --style Workshop",
         "", 2},
        {"dxf " + saved.string() + " " + (dir_ / "a.dxf").string() +
             " --dxf-version \"Workshop DXF\"",
         user, 0},
        {"dxf " + saved.string() + " " + (dir_ / "b.dxf").string() +
             " --dxf-version \"Workshop DXF\"",
         "", 2},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(c.arguments, c.environment);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
    }
    EXPECT_TRUE(fs::exists(dir_ / "a.pdf"));
    EXPECT_TRUE(fs::exists(dir_ / "a.dxf"));
}

// ---- settings --------------------------------------------------------------------------

class CliSettingsTest : public CliTest {
protected:
    // Four 499 mm squares on two 1000 mm sheets: with a 0.4 mm kerf all four fit on one
    // sheet, with 3 mm only one fits on each.
    fs::path Squares() {
        Project p;
        AddSheet(p, "1000", "1000", "2");
        AddPart(p, "499", "499", "4", "SQ", "0");
        return Write(p, "squares.trp");
    }
    void WriteSettings(const fs::path& file, const std::string& values) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "[Trimora_1.3]\n" << values;
    }
    std::vector<PlacedPart> Layout(const fs::path& result) {
        Project back;
        ProjectTexts texts;
        EXPECT_EQ(ReadBack(result, back, texts), LoadStatus::Loaded);
        return back.result.PlacedParts;
    }
};

TEST_F(CliSettingsTest, SettingsFileKerfGivesTheLayoutOfTheKerfOption) {
    const fs::path in = Squares();
    const fs::path settings = dir_ / "kerf3.ini";
    WriteSettings(settings, "JedMere=0\nTestera=30\nautoparam=0\n");
    const CliRun fromFile = RunCli("optimise " + in.string() + " --settings " + settings.string() +
                                   " --out " + (dir_ / "a.trp").string());
    const CliRun fromOption =
        RunCli("optimise " + in.string() + " --defaults --unit 0 --kerf 3 --level 0 --out " +
               (dir_ / "b.trp").string());
    EXPECT_EQ(fromFile.exitCode, 1) << fromFile.output;  // two squares find no place
    EXPECT_EQ(fromOption.exitCode, 1) << fromOption.output;
    const std::vector<PlacedPart> a = Layout(dir_ / "a.trp");
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a, Layout(dir_ / "b.trp"));
    EXPECT_EQ(a[0].x2 - a[0].x1, 5020);

    // The user's own settings file is the default; an option still overrides one value.
    const std::string config = "XDG_CONFIG_HOME=" + dir_.string();
    WriteSettings(dir_ / "VELMAR" / "Trimora.ini", "JedMere=0\nTestera=30\nautoparam=0\n");
    const CliRun user =
        RunCli("optimise " + in.string() + " --out " + (dir_ / "c.trp").string(), config);
    EXPECT_EQ(user.exitCode, 1) << user.output;
    EXPECT_EQ(Layout(dir_ / "c.trp"), a);
    const CliRun overridden = RunCli(
        "optimise " + in.string() + " --kerf 0.4 --out " + (dir_ / "d.trp").string(), config);
    EXPECT_EQ(overridden.exitCode, 0) << overridden.output;
    EXPECT_EQ(Layout(dir_ / "d.trp").size(), 4u);
}

TEST_F(CliSettingsTest, DefaultsIgnoreTheSettingsFile) {
    const fs::path in = Squares();
    const std::string config = "XDG_CONFIG_HOME=" + dir_.string();
    // A 0.4 mm kerf would fit all four squares; the default of 4 mm fits one on each sheet.
    WriteSettings(dir_ / "VELMAR" / "Trimora.ini", "JedMere=0\nTestera=4\n");
    const CliRun run = RunCli(
        "optimise " + in.string() + " --defaults --out " + (dir_ / "e.trp").string(), config);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    const std::vector<PlacedPart> layout = Layout(dir_ / "e.trp");
    ASSERT_EQ(layout.size(), 2u);
    EXPECT_EQ(layout[0].x2 - layout[0].x1, 5030);  // the default kerf of 4 mm
}

TEST_F(CliSettingsTest, HelpNamesTheSettingsFileRead) {
    const std::string config = "XDG_CONFIG_HOME=" + dir_.string();
    const std::string file = (dir_ / "VELMAR" / "Trimora.ini").string();
    CliRun help = RunCli("--help", config);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("settings: " + file + " (not found, program defaults)"),
              std::string::npos)
        << help.output;
    WriteSettings(file, "Testera=30\n");
    help = RunCli("optimise --help", config);
    EXPECT_NE(help.output.find("settings: " + file + "\n"), std::string::npos) << help.output;
    help = RunCli("--help --defaults", config);
    EXPECT_NE(help.output.find("settings: program defaults (--defaults)"), std::string::npos);
    help = RunCli("--settings " + (dir_ / "other.ini").string() + " --help", config);
    EXPECT_NE(help.output.find("other.ini (not found"), std::string::npos) << help.output;

    // A named file that cannot be read is a usage error, not a silent fall-back.
    const CliRun missing =
        RunCli("optimise " + Squares().string() + " --settings " + (dir_ / "none.ini").string());
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.output.find("none.ini could not be read"), std::string::npos);
}

TEST_F(CliTest, OutputsRespectReadOnlyFilesLinksAndTheUsersOwnFiles) {
    const fs::path in = Write(Kitchen(), "kitchen.trp");
    const std::string run = "optimise " + in.string() + " --unit 0 --level 0";

    // A read-only target of each output is left as it was, with exit code 5.
    for (const std::string option : {"--out", "--report", "--bill"}) {
        SCOPED_TRACE(option);
        const fs::path locked = dir_ / (option == "--out" ? "locked.trp" : "locked.txt");
        std::ofstream(locked) << "OLD";
        fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read);
        const CliRun result = RunCli(run + " " + option + " " + locked.string() +
                                     (option == "--report" ? "" : " --report /dev/null"));
        EXPECT_EQ(result.exitCode, 5) << result.output;
        EXPECT_NE(result.output.find("[43]"), std::string::npos) << result.output;
        EXPECT_EQ(ReadFile(locked), "OLD");
        fs::remove(locked);
    }

    // Links are written through; a user's file named like a fixed temporary name stays.
    fs::create_directories(dir_ / "real");
    std::ofstream(dir_ / "real" / "plan.trp") << "OLD";
    std::ofstream(dir_ / "real" / "r.txt") << "OLD";
    fs::create_symlink(dir_ / "real" / "plan.trp", dir_ / "plan.trp");
    fs::create_symlink(dir_ / "real" / "r.txt", dir_ / "r.txt");
    std::ofstream(dir_ / "r.txt.tmp") << "mine";
    const CliRun linked = RunCli(run + " --out " + (dir_ / "plan.trp").string() + " --report " +
                                 (dir_ / "r.txt").string());
    ASSERT_EQ(linked.exitCode, 0) << linked.output;
    EXPECT_TRUE(fs::is_symlink(dir_ / "plan.trp"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "r.txt"));
    EXPECT_NE(ReadFile(dir_ / "real" / "plan.trp").find("<trmx_root>"), std::string::npos);
    EXPECT_NE(ReadFile(dir_ / "real" / "r.txt").find("SIDE"), std::string::npos);
    EXPECT_EQ(ReadFile(dir_ / "r.txt.tmp"), "mine");
}

TEST_F(CliTest, ProjectIsWrittenUnderTheNameGivenOrNotAtAll) {
    const fs::path in = Write(Kitchen(), "kitchen.trp");
    const std::string run = "optimise " + in.string() + " --unit 0 --level 0 --out ";
    std::ofstream(dir_ / "notes.trp") << "OLD";
    fs::create_directories(dir_ / "folder");
    struct Case {
        std::string out;
        std::string problem;  // in the usage error
    };
    const std::vector<Case> refused = {
        {(dir_ / "notes.txt").string(), ".trp or .xml"},
        {(dir_ / "folder").string() + "/", "not a file name"},
        {(dir_ / "folder").string(), "not a file name"},
        {(dir_ / "plan").string(), ".trp or .xml"},
    };
    for (const Case& c : refused) {
        const CliRun result = RunCli(run + c.out);
        EXPECT_EQ(result.exitCode, 2) << c.out;
        EXPECT_NE(result.output.find(c.problem), std::string::npos) << result.output;
    }
    EXPECT_EQ(ReadFile(dir_ / "notes.trp"), "OLD");
    EXPECT_FALSE(fs::exists(dir_ / "folder" / ".trp"));

    // Either extension in any letter case, kept exactly.
    for (const std::string name : {"plan.XML", "plan.Trp"}) {
        const CliRun result = RunCli(run + (dir_ / name).string());
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_TRUE(fs::exists(dir_ / name)) << name;
    }
    EXPECT_FALSE(fs::exists(dir_ / "plan.xml"));
    EXPECT_FALSE(fs::exists(dir_ / "plan.trp"));
}

TEST_F(CliTest, LengthThatCannotBeReadInTheFilesUnitNamesItsCell) {
    Project p = Kitchen();
    p.parts.SetCell(2, 3, "0.1x");
    const fs::path in = Write(p, "odd.trp");  // millimetres
    const CliRun result = RunCli("optimise " + in.string() + " --unit 2");
    EXPECT_EQ(result.exitCode, 3) << result.output;
    EXPECT_NE(result.output.find("[288]"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("row 3, column 2"), std::string::npos) << result.output;
}

}  // namespace
}  // namespace trimora

namespace trimora {
namespace {

// An older project in millimetres (first version): one sheet, two part rows, no layouts.
const char kOlderProject[] =
    "TRIMORA 1.5\nJEDMERE\n0\nTABLA1\n1\nTABLA2\n2\nCENA1\n12.5\n"
    "tab_1\n1\n2800\n2070\n1\nOak\n-\n"
    "tab_2\n1\n600\n400\n2\nA\n0\nx\ny\n2\n1200\n300\n1\nB\n1\nx\ny\n";

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

TEST_F(CliTest, OlderProjectIsOptimisedIntoAProjectDocument) {
    WriteText(dir_ / "old.trp", kOlderProject);
    const fs::path out = dir_ / "new.trp";
    const CliRun run = RunCli("optimise " + (dir_ / "old.trp").string() + " --unit 1 --out " +
                              out.string() + " --report " + (dir_ / "report.txt").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The result is a project document in the chosen unit, with every piece placed.
    EXPECT_EQ(ReadFile(out).find("TRIMORA"), std::string::npos);
    Project back;
    ProjectTexts texts;
    ProjectDocumentSettings settings;
    settings.unit = 1;
    ASSERT_EQ(LoadProject(back, texts, settings, {out.string(), false}).status, LoadStatus::Loaded);
    EXPECT_EQ(back.sheets.Cell(1, 1), "280");
    EXPECT_EQ(back.PartRowCount, 2);
    EXPECT_EQ(back.result.PlacedParts.size(), 3u);

    // A damaged older file is unreadable, and so is a Bodrix file cut short.
    WriteText(dir_ / "bad.trp", std::string(kOlderProject) + "[cl_note]");  // value cut off
    EXPECT_EQ(RunCli("optimise " + (dir_ / "bad.trp").string()).exitCode, 3);
    WriteText(dir_ / "bad2.trp", "TRIMORA 1.5\nTABLA1\nmany\n");
    const CliRun bad = RunCli("optimise " + (dir_ / "bad2.trp").string());
    EXPECT_EQ(bad.exitCode, 3);
    EXPECT_NE(bad.output.find("288"), std::string::npos) << bad.output;
    WriteText(dir_ / "cut.bdx", "h\n1\nh\nh\ntab_1\n1\n280\n");
    EXPECT_EQ(RunCli("optimise " + (dir_ / "cut.bdx").string()).exitCode, 3);
}

TEST_F(CliTest, ArchiveListsAFolderWithTotals) {
    Project three;
    AddSheet(three, "2800", "2070", "1");
    AddSheet(three, "2800", "2070", "2");
    AddSheet(three, "2800", "2070", "3");
    Write(three, "a job.trp");
    WriteText(dir_ / "b broken.trp", "<broken");
    WriteText(dir_ / "c old.trp", kOlderProject);
    WriteText(dir_ / "notes.txt", "x");

    const CliRun run = RunCli("archive " + dir_.string() + " --area-style 2 --language English");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output,
              "a job.trp\t34.776 m²\t0.00\t0.00\n"
              "b broken.trp\tcannot be read\t\t\n"
              "c old.trp\t5.796 m²\t12.50\t72.45\n"
              "Total:\t72.45\n");

    const CliRun filtered =
        RunCli("archive " + dir_.string() + " --filter old --area-style 1 --language English");
    ASSERT_EQ(filtered.exitCode, 0) << filtered.output;
    EXPECT_EQ(filtered.output, "c old.trp\t57960 cm²\t12.50\t724500.00\nTotal:\t724,500.00\n");

    EXPECT_EQ(RunCli("archive").exitCode, 2);
    EXPECT_EQ(RunCli("archive " + (dir_ / "missing").string()).exitCode, 3);
}

TEST_F(CliTest, LayoutsAreWrittenAsDxfAfterARunAndFromASavedProject) {
    const fs::path in = Write(Kitchen(), "kitchen.trp");
    const fs::path result = dir_ / "result.trp";
    const fs::path first = dir_ / "first.dxf";
    CliRun run =
        RunCli("optimise " + in.string() + " --unit 0 --report " + (dir_ / "report.txt").string() +
               " --out " + result.string() + " --dxf " + first.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string drawing = ReadFile(first);
    EXPECT_EQ(drawing.rfind("0\r\nSECTION\r\n", 0), 0u);
    EXPECT_NE(drawing.find("AC1015"), std::string::npos);  // the version chosen last
    EXPECT_NE(drawing.find("LWPOLYLINE"), std::string::npos);

    const fs::path second = dir_ / "second.dxf";
    run =
        RunCli("dxf " + result.string() + " " + second.string() + " --dxf-version \"AutoCAD R14\"");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string again = ReadFile(second);
    EXPECT_NE(again.find("AC1014"), std::string::npos);
    // The same layouts: as many rectangles as in the first drawing.
    const auto count = [](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = text.find("LWPOLYLINE"); at != std::string::npos;
             at = text.find("LWPOLYLINE", at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(again), count(drawing));
}

TEST_F(CliTest, DxfRefusalsExitWithTheirCodes) {
    const fs::path in = Write(Kitchen(), "kitchen.trp");
    const fs::path out = dir_ / "out.dxf";
    CliRun run = RunCli("dxf " + in.string() + " " + out.string());
    EXPECT_EQ(run.exitCode, 7) << run.output;  // no layouts in the project
    EXPECT_NE(run.output.find("[158]"), std::string::npos) << run.output;

    run = RunCli("optimise " + in.string() + " --report " + (dir_ / "r.txt").string() + " --dxf " +
                 out.string() + " --dxf-version \"AutoCAD R7\"");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("[159]"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(out));

    run = RunCli("optimise " + in.string() + " --dxf-version \"AutoCAD R14\"");
    EXPECT_EQ(run.exitCode, 2) << run.output;

    run = RunCli("optimise " + in.string() + " --report " + (dir_ / "r.txt").string() + " --dxf " +
                 (dir_ / "missing" / "out.dxf").string());
    EXPECT_EQ(run.exitCode, 5) << run.output;
    EXPECT_NE(run.output.find("[157]"), std::string::npos) << run.output;
}

// ---- failed writes, outputs over inputs, odd files ------------------------------------------

// A label PDF that cannot be written whole (the file-size limit of a nearly full disk, or a
// device that takes nothing) is reported with exit code 5 and leaves the old file as it was.
TEST_F(CliTest, LabelPdfOnAFullDiskKeepsTheOldFileAndExitsFive) {
    const fs::path example = fs::path(TRIMORA_SOURCE_DATA_DIR) / "Projects" / "kitchen.trp";
    const fs::path pdf = dir_ / "labels.pdf";
    const std::string old = "%PDF-1.4 the labels printed yesterday";
    std::ofstream(pdf, std::ios::binary) << old;
    // Files of the run may grow to 8 blocks (4 or 8 KB); the labels need far more.
    const CliRun full = RunCommand(
        "ulimit -f 8 && LANG=C XDG_CONFIG_HOME=" + (dir_ / "no_config").string() + " " +
        TRIMORA_CLI + " labels " + example.string() + " --pdf " + pdf.string() + " --parts 2>&1");
    EXPECT_EQ(full.exitCode, 5) << full.output;
    EXPECT_NE(full.output.find("[112]"), std::string::npos) << full.output;
    EXPECT_EQ(ReadFile(pdf), old);

    fs::create_symlink("/dev/full", dir_ / "full.pdf");
    for (const std::string& device : {std::string("/dev/full"), (dir_ / "full.pdf").string()}) {
        const CliRun run = RunCli("labels " + example.string() + " --pdf " + device + " --parts");
        EXPECT_EQ(run.exitCode, 5) << device << run.output;
    }
    // Nothing else was left in the folder.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"full.pdf", "labels.pdf"}));
}

TEST_F(CliTest, AnOutputThatIsTheProjectOrAnotherOutputIsRefusedBeforeAnyWork) {
    const fs::path in = Write(Kitchen(), "kitchen.trp");
    const fs::path saved = dir_ / "saved.trp";
    ASSERT_EQ(RunCli("optimise " + in.string() + " --unit 0 --out " + saved.string()).exitCode, 0);
    fs::create_symlink("saved.trp", dir_ / "link.trp");
    fs::create_hard_link(saved, dir_ / "hard.trp");
    const std::string project = ReadFile(saved);
    const std::string s = saved.string();
    const std::string link = (dir_ / "link.trp").string();
    const std::string other = (dir_ / "other").string();
    const std::string cases[] = {
        "dxf " + s + " " + s,
        "optimise " + s + " --report " + link,
        "optimise " + s + " --pdf " + s,
        "optimise " + s + " --report " + s,
        "optimise " + s + " --bill " + (dir_ / "hard.trp").string(),
        "optimise " + link + " --out " + s,
        "import " + s + " --parts A1:A2 --out " + link,
        "print " + s + " --pdf " + link,
        "labels " + s + " --pdf " + s + " --parts",
        // Two outputs of one command on the same file.
        "optimise " + s + " --report " + other + ".txt --bill " + other + ".txt",
        "optimise " + s + " --pdf " + other + ".pdf --report " +
            (dir_ / "." / "other.pdf").string(),
        // Every output option with an extension of its own is checked as --out is.
        "optimise " + s + " --pdf " + other + ".txt",
        "optimise " + s + " --dxf " + other + ".pdf",
        "print " + s + " --pdf " + other,
        "cuts " + s + " --csv " + other + ".txt",
        "dxf " + s + " " + other + ".csv",
        "labels " + s + " --pdf " + other + ".dxf --parts",
    };
    for (const std::string& command : cases) {
        SCOPED_TRACE(command);
        const CliRun run = RunCli(command);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_EQ(ReadFile(saved), project);
    }
    for (const char* name : {"other.txt", "other.pdf", "other", "other.csv", "other.dxf"})
        EXPECT_FALSE(fs::exists(dir_ / name)) << name;
    // The extensions in any letter case, and devices that several outputs may share.
    EXPECT_EQ(RunCli("cuts " + s + " --csv " + other + ".CSV").exitCode, 0);
    EXPECT_EQ(RunCli("optimise " + s + " --report /dev/null --bill /dev/null").exitCode, 0);
}

TEST_F(CliTest, StandardOutputThatCannotBeWrittenExitsFive) {
    const fs::path in = Write(Kitchen(), "kitchen.trp");
    const fs::path saved = dir_ / "saved.trp";
    ASSERT_EQ(RunCli("optimise " + in.string() + " --unit 0 --out " + saved.string()).exitCode, 0);
    const std::string noConfig = (dir_ / "no_config").string();
    for (const std::string& command :
         {"optimise " + in.string(), "cuts " + saved.string(), "archive " + dir_.string()}) {
        SCOPED_TRACE(command);
        const CliRun run = RunCommand("LANG=C XDG_CONFIG_HOME=" + noConfig + " " + TRIMORA_CLI +
                                      " " + command + " 2>&1 >/dev/full");
        EXPECT_EQ(run.exitCode, 5) << run.output;
        EXPECT_NE(run.output.find("standard output"), std::string::npos) << run.output;
    }
}

// A pipe would block a reader until something writes into it: it is refused at once.
TEST_F(CliTest, APipeGivenAsTheProjectOrTheSettingsIsRefused) {
    const fs::path in = Write(Kitchen(), "kitchen.trp");
    const fs::path pipe = dir_ / "pipe.trp";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The timeout only keeps a regression from hanging the test run.
    const std::string guard = "timeout 20 ";
    CliRun run = RunCommand(guard + TRIMORA_CLI + " cuts " + pipe.string() + " --defaults 2>&1");
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find("[444]"), std::string::npos) << run.output;
    run = RunCommand(guard + TRIMORA_CLI + " optimise " + in.string() + " --settings " +
                     pipe.string() + " 2>&1");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("not a file"), std::string::npos) << run.output;
    run = RunCommand(guard + TRIMORA_CLI + " optimise " + dir_.string() + " --defaults 2>&1");
    EXPECT_EQ(run.exitCode, 3) << run.output;
}

}  // namespace
}  // namespace trimora

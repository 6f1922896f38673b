// A saved result keeps the sheets it was computed on, documents in the code pages of our
// users read right, and list counts below their items read the first items.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/tables.h"
#include "core/text_numbers.h"
#include "session/project_session.h"
#include "support/test_files.h"

namespace trimora {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;
using test::Replaced;
using test::WriteFile;

// The text between the first `from` and the `to` after it, both included, taken out.
std::string Without(std::string text, const std::string& from, const std::string& to) {
    // When `from` is missing, the failure is recorded and the text comes back unchanged, so a test
    // that relies on the cut still runs on and reports what it could not find.
    const size_t begin = text.find(from);
    EXPECT_NE(begin, std::string::npos) << from;
    if (begin == std::string::npos) return text;
    // The search for `to` starts at `begin`, so a `to` earlier in the text is never matched.
    // Example: "a<x>b</x>c" with "<x>" and "</x>" gives begin 1 and end 5, and erases 5 + 4 - 1 =
    // 8 characters, leaving "ac".
    const size_t end = text.find(to, begin);
    EXPECT_NE(end, std::string::npos) << to;
    if (end != std::string::npos) text.erase(begin, end + to.size() - begin);
    return text;
}

// Each test gets its own scratch directory and its own settings and band table. Sessions are built
// from them by NewSession, so a test changes settings_ before it builds the sessions it needs.
class StoredResultTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter is static and atomic, so every SetUp in one process takes a new number.
        // Together with the process id, this keeps the directories of tests, and of test processes
        // running side by side, apart.
        static std::atomic<int> serial{0};
        dir_ = fs::temp_directory_path() /
               ("trimora_stored_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        // Anything left under the same name by an earlier process with the same id is cleared
        // before the test starts.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        settings_.JedMere = 0;  // mm
        settings_.autoparam = 0;
        settings_.LoadSema = false;  // a load shows the stored result again
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The text lookup turns every text number n into "text n". That is why the expected questions
    // and notices below read "text 401", "text 21" and so on.
    ProjectSession NewSession() {
        return ProjectSession(
            settings_, bands_, [](int n) { return "text " + std::to_string(n); },
            fs::path(TRIMORA_SOURCE_DATA_DIR));
    }

    // The small sheet is used first (sheets are sorted by area); the parts all fit on it.
    static void EnterProject(ProjectSession& session, const std::string& smallQuantity) {
        // This empty band table is given to both parts, which have no banding.
        const BandTable noBands;
        Project& p = session.project();
        // Fields are length, width, quantity and description in mm. The run stores them in tenths:
        // the reopened instance reads 10000 × 6000 for this 1000 × 600 row.
        ASSERT_TRUE(AppendSheet(p, {"1000", "600", smallQuantity, "small"}, 0).Ok());
        ASSERT_TRUE(AppendSheet(p, {"2000", "1000", "1", "big"}, 0).Ok());
        // A (400 × 300, 2 pieces) and B (200 × 100, 3 pieces) cover 2·120000 + 3·20000 = 300000
        // mm², half of the 600000 mm² small sheet.
        ASSERT_TRUE(AppendPart(p, {"A", "400", "300", "2", "0", "0", 0}, noBands, false, 0).Ok());
        ASSERT_TRUE(AppendPart(p, {"B", "200", "100", "3", "0", "0", 0}, noBands, false, 0).Ok());
    }

    // The run follows the order every test here uses: PrepareRun, then LayOutAutomatically, then
    // FinishRun. Each part must land on sheet 1, the small one, and only then are the used sheets
    // subtracted, which must change the table.
    static void RunAndSubtract(ProjectSession& session) {
        ASSERT_FALSE(session.PrepareRun().Refused());
        session.LayOutAutomatically();
        ASSERT_TRUE(session.FinishRun().Complete());
        for (const PlacedPart& part : session.project().result.PlacedParts)
            ASSERT_EQ(part.sheet, 1);
        ASSERT_TRUE(session.SubtractUsedSheets().changed);
    }

    fs::path dir_;
    Settings settings_;
    BandTable bands_;
};

// Subtracting the used sheets removes the small row: rebuilt from the table, sheet 1 would
// now be the big sheet (or, with only the small row, no sheet at all).
TEST_F(StoredResultTest, LayoutsComeBackOnTheirSheetsAfterTheUsedSheetsWereSubtracted) {
    // Both table shapes go through the same save and reload. The trace names the one that failed.
    for (const bool onlySmall : {false, true}) {
        SCOPED_TRACE(onlySmall ? "the table ends empty" : "the next row moves up");
        ProjectSession session = NewSession();
        EnterProject(session, "1");
        if (onlySmall) {
            // Only the big row is taken out. The row count is kept in step by hand.
            session.project().sheets.RemoveRow(2);
            session.project().SheetRowCount = 1;
        }
        RunAndSubtract(session);
        // The small row held one sheet, and that sheet is used, so the row goes: 2 rows become 1,
        // and 1 row becomes 0.
        ASSERT_EQ(session.project().SheetRowCount, onlySmall ? 0 : 1);
        // The result and report are copied before saving so they can be compared with what the
        // reopened session rebuilds.
        const RunResult result = session.project().result;
        const std::string report = session.Texts().report;
        // A refusal text of 0 means the save was not refused.
        ASSERT_EQ(session.Save(false, false, (dir_ / "job.trp").string()).refusal.text, 0);

        ProjectSession reopened = NewSession();
        const SessionLoadOutcome loaded =
            reopened.Load((dir_ / "job.trp").string(), false, LoadSource::OpenDialog);
        ASSERT_EQ(loaded.file.status, LoadStatus::Loaded);
        // The stored sheets let the layouts be put back even though the table no longer holds the
        // small row, so nothing is dropped and no notice is given.
        EXPECT_FALSE(loaded.file.layoutsDropped);
        EXPECT_EQ(loaded.file.noticeText, 0);
        const Project& p = reopened.project();
        EXPECT_EQ(p.SheetRowCount, onlySmall ? 0 : 1);
        EXPECT_EQ(p.result, result);
        ASSERT_GE(p.input.SheetInstances.size(), 1u);
        // The instance is still the small board in tenths of a mm (1000 × 600 mm), not the big row
        // that now heads the table.
        EXPECT_EQ(p.input.SheetInstances[0].length, 10000);
        EXPECT_EQ(p.input.SheetInstances[0].width, 6000);
        EXPECT_EQ(RunSheetDescription(p, p.input.SheetInstances[0].row), "small");
        // Loading also hands back a finished run for the stored result, the same kind of outcome
        // FinishRun gives.
        ASSERT_TRUE(loaded.reopened.has_value());
        EXPECT_TRUE(loaded.reopened->Complete());
        ASSERT_EQ(reopened.LastRun().layouts.LayoutCount(), 1);
        // The report of the reopened result describes the sheet it was computed on.
        EXPECT_EQ(reopened.Texts().report, report);
        EXPECT_NE(report.find("'small'"), std::string::npos);
        EXPECT_EQ(report.find("'big'"), std::string::npos);
        // Reopening a stored result does not count as a change to the project.
        EXPECT_FALSE(reopened.Modified());

        // Saved again, the result keeps its sheets.
        ASSERT_EQ(reopened.Save(false, false).refusal.text, 0);
        ProjectSession third = NewSession();
        ASSERT_EQ(
            third.Load((dir_ / "job.trp").string(), false, LoadSource::OpenDialog).file.status,
            LoadStatus::Loaded);
        EXPECT_EQ(third.project().result, result);
        EXPECT_EQ(third.project().input.SheetInstances[0].length, 10000);
    }
}

// The offcut mark of a sheet row and the trim a result was laid out inside come back from the
// file; a file without them (an older writer's) reads as full boards without trim.
TEST_F(StoredResultTest, OffcutMarksAndTheTrimOfTheResultComeBack) {
    // Length trim is 150 and width trim is 100. The expectations below show them landing as trimY
    // 150 and trimX 100.
    settings_.TrimLength = 150;
    settings_.TrimWidth = 100;
    ProjectSession session = NewSession();
    EnterProject(session, "1");
    // Marking row 2 makes its instance an offcut, the second of the two instances. In the file the
    // mark shows as the notrim attribute.
    SetSheetRowNoTrim(session.project(), 2, true);  // the big row holds offcuts
    ASSERT_FALSE(session.PrepareRun().Refused());
    session.LayOutAutomatically();
    ASSERT_TRUE(session.FinishRun().Complete());
    const Project& run = session.project();
    ASSERT_EQ(run.input.SheetInstances.size(), 2u);
    EXPECT_EQ(run.input.SheetInstances[0].trimX, 100);
    EXPECT_EQ(run.input.SheetInstances[0].trimY, 150);
    EXPECT_TRUE(run.input.SheetInstances[1].offcut);
    const RunResult result = run.result;
    const std::string report = session.Texts().report;
    ASSERT_EQ(session.Save(false, false, (dir_ / "job.trp").string()).refusal.text, 0);
    const std::string file = ReadFile(dir_ / "job.trp");
    EXPECT_NE(file.find("notrim=\"1\""), std::string::npos);

    ProjectSession reopened = NewSession();
    ASSERT_EQ(reopened.Load((dir_ / "job.trp").string(), false, LoadSource::OpenDialog).file.status,
              LoadStatus::Loaded);
    const Project& p = reopened.project();
    // Only row 2 carries the mark after reading; row 1 stays an ordinary board.
    EXPECT_FALSE(SheetRowNoTrim(p, 1));
    EXPECT_TRUE(SheetRowNoTrim(p, 2));
    EXPECT_EQ(p.input.SheetInstances, run.input.SheetInstances);
    EXPECT_EQ(p.result, result);
    EXPECT_EQ(reopened.Texts().report, report);
    EXPECT_FALSE(reopened.Modified());

    // Without the new marks the file is one of today: no offcut rows, sheets without trim.
    std::string older = Replaced(file, " notrim=\"1\"", "");
    for (const char* element : {"trim_x", "trim_y", "offcut"})
        while (older.find(std::string("<") + element + ">") != std::string::npos)
            older =
                Without(older, std::string("<") + element + ">", std::string("</") + element + ">");
    WriteFile(dir_ / "older.trp", older);
    ProjectSession old = NewSession();
    ASSERT_EQ(old.Load((dir_ / "older.trp").string(), false, LoadSource::OpenDialog).file.status,
              LoadStatus::Loaded);
    // The mark and all trims default to off when the file does not carry them.
    EXPECT_FALSE(SheetRowNoTrim(old.project(), 2));
    for (const SheetInstance& s : old.project().input.SheetInstances)
        EXPECT_TRUE(s.trimX == 0 && s.trimY == 0 && !s.offcut);
}

// Files of older versions (and of tools that do not know the sheets beside the result) are
// read from the table as before; a result that cannot be put back on its sheets says so.
TEST_F(StoredResultTest, DocumentWithoutItsResultSheetsFallsBackToTheTableAndSaysWhatItDrops) {
    ProjectSession session = NewSession();
    EnterProject(session, "1");
    // The table holds only the small row, so the saved result's sheets section has exactly one
    // sheet.
    session.project().sheets.RemoveRow(2);
    session.project().SheetRowCount = 1;
    ASSERT_FALSE(session.PrepareRun().Refused());
    session.LayOutAutomatically();
    ASSERT_TRUE(session.FinishRun().Complete());
    ASSERT_EQ(session.Save(false, false, (dir_ / "job.trp").string()).refusal.text, 0);
    const std::string saved = ReadFile(dir_ / "job.trp");
    ASSERT_NE(saved.find("<sheets count=\"1\">"), std::string::npos);
    // Cutting out the whole section of the result's sheets leaves a document of the kind an older
    // writer produced.
    const std::string older = Without(saved, "<sheets count=", "</sheets>");

    struct Case {
        const char* what;
        std::string document;
        bool restored;
    };
    // The result is put back only when the table alone still describes boards it fits on. Each
    // other case must drop the layouts with a notice.
    const std::vector<Case> cases = {
        {"as an older version wrote it", older, true},
        {"the sheet row taken out", Replaced(older, "<qty>1</qty>", "<qty>0</qty>"), false},
        // The next save would keep this sheet beside the result, so the result is not taken
        // now rather than lost after that save.
        {"the table's sheet shorter than its layout",
         Replaced(older, "<len>1000</len>", "<len>300</len>"), false},
        {"the sheet kept beside the result shorter than its layout",
         Replaced(saved, "<len>10000</len>", "<len>1000</len>"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(dir_ / "older.trp", c.document);
        ProjectSession reopened = NewSession();
        const SessionLoadOutcome loaded =
            reopened.Load((dir_ / "older.trp").string(), false, LoadSource::OpenDialog);
        ASSERT_EQ(loaded.file.status, LoadStatus::Loaded);
        // Even when the layouts are dropped, the table's sheet row and both part rows are still
        // read.
        EXPECT_EQ(reopened.project().SheetRowCount, 1);
        EXPECT_EQ(reopened.project().PartRowCount, 2);
        if (c.restored) {
            EXPECT_EQ(reopened.project().result, session.project().result);
            EXPECT_EQ(loaded.file.noticeText, 0);
        } else {
            // A dropped result leaves no placed parts and no offcuts, and no reopened run.
            EXPECT_TRUE(loaded.file.layoutsDropped);
            EXPECT_EQ(loaded.file.noticeText, kTextLayoutsNotRestored);
            EXPECT_TRUE(reopened.project().result.PlacedParts.empty());
            EXPECT_TRUE(reopened.project().result.Offcuts.empty());
            EXPECT_FALSE(loaded.reopened.has_value());
        }
    }
}

TEST_F(StoredResultTest, DamagedResultSheetsFailTheWholeRead) {
    ProjectSession session = NewSession();
    // With two small sheets, the counts and quantities in the result's sheets section read 2,
    // which the edits below aim at.
    EnterProject(session, "2");
    ASSERT_FALSE(session.PrepareRun().Refused());
    session.LayOutAutomatically();
    ASSERT_TRUE(session.FinishRun().Complete());
    ASSERT_EQ(session.Save(false, false, (dir_ / "job.trp").string()).refusal.text, 0);
    const std::string saved = ReadFile(dir_ / "job.trp");
    // The edits cover a count above the number of items, a negative count and a missing count, a
    // quantity that is no number, a negative quantity, a quantity of 1000001, a negative length,
    // and a sheet without a width.
    const std::vector<std::pair<std::string, std::string>> edits = {
        {"<sheets count=\"2\">", "<sheets count=\"3\">"},
        {"<sheets count=\"2\">", "<sheets count=\"-1\">"},
        {"<sheets count=\"2\">", "<sheets>"},
        {"<qty>2</qty>", "<qty>x</qty>"},
        {"<qty>2</qty>", "<qty>-1</qty>"},
        {"<qty>2</qty>", "<qty>1000001</qty>"},
        {"<len>10000</len>", "<len>-5</len>"},
        {"<wid>6000</wid>", ""},
    };
    for (const auto& [from, to] : edits) {
        SCOPED_TRACE(to);
        // The extra argument "<sheets count=" points each edit at the result's sheets section
        // rather than at the table, which also holds "<qty>2</qty>".
        WriteFile(dir_ / "bad.trp", Replaced(saved, from, to, "<sheets count="));
        ProjectSession reopened = NewSession();
        const SessionLoadOutcome loaded =
            reopened.Load((dir_ / "bad.trp").string(), false, LoadSource::OpenDialog);
        // Any damage in that section fails the read as a whole. Not even the table's rows are
        // kept, so the row count stays 0.
        EXPECT_EQ(loaded.file.status, LoadStatus::ReadFailed);
        EXPECT_EQ(loaded.file.refusal.text, kTextProjectUnreadable);
        EXPECT_EQ(reopened.project().SheetRowCount, 0);
    }
}

// The sheets kept beside a result keep their material and board price: once the used sheets
// are subtracted, the table no longer has them, and the reopened result still knows what
// each of its sheets is. A file without them (an older writer's) reads them as empty.
TEST_F(StoredResultTest, ResultSheetsKeepTheirMaterialAndPrice) {
    ProjectSession session = NewSession();
    EnterProject(session, "1");
    Project& p = session.project();
    // Only the small row, which the run uses and the subtraction then removes, carries this
    // material and price.
    p.sheets.At(1).material = "Melamine white 18";
    p.sheets.At(1).price = "42.5";
    // The same material spelled otherwise, without a price of its own: what the table says
    // after the subtraction, unlike what the result's sheet says.
    p.sheets.At(2).material = "MELAMINE WHITE 18";
    // Part rows are numbered from 1 up to PartRowCount. Every part gets the small row's material.
    for (int32_t r = 1; r <= p.PartRowCount; ++r) p.parts.At(r).material = "Melamine white 18";
    RunAndSubtract(session);
    ASSERT_EQ(session.project().SheetRowCount, 1);
    ASSERT_EQ(session.Save(false, false, (dir_ / "job.trp").string()).refusal.text, 0);
    const std::string saved = ReadFile(dir_ / "job.trp");

    struct Case {
        const char* what;
        std::string document;
        std::string material, price;  // of the result's first sheet
    };
    const std::vector<Case> cases = {
        {"as written", saved, "Melamine white 18", "42.5"},
        {"without the material and price of the result's sheets",
         Replaced(Replaced(saved, "<mat>Melamine white 18</mat>", "", "<sheets count="),
                  "<price>42.5</price>", "", "<sheets count="),
         "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(dir_ / "case.trp", c.document);
        ProjectSession reopened = NewSession();
        ASSERT_EQ(
            reopened.Load((dir_ / "case.trp").string(), false, LoadSource::OpenDialog).file.status,
            LoadStatus::Loaded);
        const Project& back = reopened.project();
        // After the subtraction the table's row 1 is the former big row, in either case, so its
        // capitals come back unchanged.
        EXPECT_EQ(back.sheets[1].material, "MELAMINE WHITE 18");
        EXPECT_EQ(back.result, session.project().result);
        ASSERT_FALSE(back.input.SheetInstances.empty());
        const int32_t row = back.input.SheetInstances[0].row;
        EXPECT_EQ(RunSheetMaterial(back, row), c.material);
        ASSERT_FALSE(back.input.SheetRows.empty());
        // Rows are numbered from 1, so row r sits at index r - 1 of SheetRows.
        EXPECT_EQ(back.input.SheetRows[static_cast<size_t>(row) - 1].price, c.price);
    }
}

// ---- code pages --------------------------------------------------------------------------

std::string HandWrittenDocument(const std::string& encoding, const std::string& author,
                                const std::string& description) {
    // The document holds one table sheet of 2800 × 2070, no parts and an empty diagram. The author
    // and description bytes are put in raw, so only the declared encoding decides how they are
    // read.
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n<trmx_root><author>" + author +
           "</author><job><measure>0</measure><data>"
           "<tab_sheets count=\"1\"><sheet><len>2800</len><wid>2070</wid><qty>1</qty><descr>" +
           description +
           "</descr></sheet></tab_sheets><tab_parts count=\"0\"/>"
           "<diagrams><elements count=\"0\"/><offcuts count=\"0\"/></diagrams>"
           "</data></job></trmx_root>\n";
}

// Each case gives the raw bytes of a code page and the UTF-8 text they must become. The encoding
// names appear in both upper and lower case, so the name is matched without regard to case.
TEST_F(StoredResultTest, DocumentsInRegionalCodePagesReadTheirLettersAndSaveAsUtf8) {
    struct Case {
        std::string encoding, author, description;
        std::string expectedAuthor, expectedDescription;
    };
    const std::vector<Case> cases = {
        {"windows-1250", "\x8A\x9A\xE6\xE8\xF0\x8E\x9E", "Plo\xE8\x61 \x80",  //
         "ŠšćčđŽž", "Ploča €"},
        {"ISO-8859-2", "\xA9\xB9\xE6\xE8\xF0\xAE\xBE", "Plo\xE8\x61", "ŠšćčđŽž", "Ploča"},
        {"Windows-1252", "Caf\xE9 \x80", "\x9C\x81", "Café €", "œ\xEF\xBF\xBD"},
        {"iso-8859-1", "Caf\xE9", "\xFF", "Café", "ÿ"},
        {"UTF-8", "Šš", "Ploča", "Šš", "Ploča"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        WriteFile(dir_ / "coded.trp", HandWrittenDocument(c.encoding, c.author, c.description));
        ProjectSession session = NewSession();
        const SessionLoadOutcome loaded =
            session.Load((dir_ / "coded.trp").string(), false, LoadSource::OpenDialog);
        ASSERT_EQ(loaded.file.status, LoadStatus::Loaded);
        EXPECT_EQ(session.project().details.author, c.expectedAuthor);
        // Column 4 of the sheet table holds the description, here of row 1.
        EXPECT_EQ(session.project().sheets.Cell(4, 1), c.expectedDescription);

        ASSERT_EQ(session.Save(true, false, (dir_ / "saved.trp").string()).refusal.text, 0);
        const std::string saved = ReadFile(dir_ / "saved.trp");
        // The saved copy names neither regional code page, and the author appears in it as UTF-8
        // text.
        EXPECT_EQ(saved.find("windows"), std::string::npos);
        EXPECT_EQ(saved.find("8859"), std::string::npos);
        EXPECT_NE(saved.find("<author>" + c.expectedAuthor + "</author>"), std::string::npos);
        // Reading the UTF-8 copy again must give the same letters, so the conversion holds over a
        // round trip.
        ProjectSession again = NewSession();
        ASSERT_EQ(
            again.Load((dir_ / "saved.trp").string(), false, LoadSource::OpenDialog).file.status,
            LoadStatus::Loaded);
        EXPECT_EQ(again.project().details.author, c.expectedAuthor);
        EXPECT_EQ(again.project().sheets.Cell(4, 1), c.expectedDescription);
    }
}

TEST_F(StoredResultTest, DocumentsInEncodingsWeDoNotReadAreRefused) {
    // Each of these declared encodings fails the read as a whole, windows-1251 among the regional
    // ones included.
    for (const std::string encoding : {"KOI8-R", "Shift_JIS", "UTF-16", "windows-1251"}) {
        SCOPED_TRACE(encoding);
        WriteFile(dir_ / "coded.trp", HandWrittenDocument(encoding, "\xE6", "x"));
        ProjectSession session = NewSession();
        const SessionLoadOutcome loaded =
            session.Load((dir_ / "coded.trp").string(), false, LoadSource::OpenDialog);
        EXPECT_EQ(loaded.file.status, LoadStatus::ReadFailed);
        EXPECT_EQ(loaded.file.refusal.text, kTextProjectUnreadable);
    }
}

// ---- counts ------------------------------------------------------------------------------

TEST_F(StoredResultTest, CountsBelowTheItemsReadTheFirstItems) {
    const std::string base = HandWrittenDocument("UTF-8", "a", "first");
    // A second sheet (100 × 100, quantity 9, "stale") is added, and the count attribute becomes a
    // placeholder that each case replaces.
    const std::string twoSheets = Replaced(
        Replaced(base, "</sheet></tab_sheets>",
                 "</sheet><sheet><len>100</len><wid>100</wid><qty>9</qty><descr>stale</descr>"
                 "</sheet></tab_sheets>"),
        "<tab_sheets count=\"1\">", "<tab_sheets count=\"COUNT\">");
    struct Case {
        const char* count;
        bool loads;
        int32_t rows;
    };
    // A count of 0 reads no rows, 1 reads only the first, and 2 reads both. A count of 3 is more
    // than the two items present and fails the read.
    for (const Case& c :
         std::vector<Case>{{"0", true, 0}, {"1", true, 1}, {"2", true, 2}, {"3", false, 0}}) {
        SCOPED_TRACE(c.count);
        WriteFile(dir_ / "counts.trp", Replaced(twoSheets, "COUNT", c.count));
        ProjectSession session = NewSession();
        const SessionLoadOutcome loaded =
            session.Load((dir_ / "counts.trp").string(), false, LoadSource::OpenDialog);
        ASSERT_EQ(loaded.file.status, c.loads ? LoadStatus::Loaded : LoadStatus::ReadFailed);
        EXPECT_EQ(session.project().SheetRowCount, c.rows);
        if (c.rows >= 1) {
            EXPECT_EQ(session.project().sheets.Cell(4, 1), "first");
        }
        // The quantity total is 1 + 9 = 10 for both rows, 1 for the first row alone, and 0 when no
        // row is read.
        EXPECT_EQ(session.project().SheetQuantityTotal, c.rows == 2 ? 10 : c.rows);
    }
}

// ---- the stock commands, a discarded result, a cancelled or refused run -------------------

class StockQuestionsTest : public StoredResultTest {
protected:
    void SetUp() override {
        StoredResultTest::SetUp();
        settings_.Testera = 40;  // 4 mm
        settings_.Visak = 1000;  // offcuts of at least 100 x 100 mm are kept
        settings_.Visak2 = 1000;
    }

    // The four columns of every sheet row are flattened in order, so whole tables can be compared
    // at once.
    static std::vector<std::string> SheetCells(const Project& p) {
        std::vector<std::string> cells;
        for (int32_t r = 1; r <= p.SheetRowCount; ++r)
            for (int c = 1; c <= 4; ++c) cells.push_back(p.sheets.Cell(c, r));
        return cells;
    }

    // Unlike RunAndSubtract, this run also requires the layout step itself to succeed, and it
    // leaves the stock untouched.
    void Run(ProjectSession& session) {
        ASSERT_FALSE(session.PrepareRun().Refused());
        ASSERT_TRUE(session.LayOutAutomatically());
        ASSERT_TRUE(session.FinishRun().Complete());
        for (const PlacedPart& part : session.project().result.PlacedParts)
            ASSERT_EQ(part.sheet, 1);  // the small sheet
    }
};

TEST_F(StockQuestionsTest, SubtractSaysWhichRowsChangeAndUndoTakesItBack) {
    for (const std::string quantity : {"2", "1"}) {
        SCOPED_TRACE("small sheets: " + quantity);
        ProjectSession session = NewSession();
        EnterProject(session, quantity);
        Run(session);
        // The save just before the subtraction is what lets Modified read false again after the
        // undo.
        ASSERT_EQ(session.Save(true, false, (dir_ / "job.trp").string()).refusal.text, 0);
        const std::vector<std::string> before = SheetCells(session.project());
        const int32_t total = session.project().SheetQuantityTotal;

        // The small row gives one sheet; at 0 it is removed.
        const std::string change = quantity == "2" ? "2 \u2192 1" : "1 \u2192 0, text 405";
        EXPECT_EQ(session.UsedSheetsQuestion().text,
                  "text 401\n\n1 \u00D7 1000 \u00D7 600   (text 26"
                  "1: " +
                      change + ")\n\ntext 406");
        ASSERT_TRUE(session.SubtractUsedSheets().changed);
        // With two small sheets the row stays at quantity 1, so both rows remain. With one sheet
        // the row is removed.
        EXPECT_EQ(session.project().SheetRowCount, quantity == "2" ? 2 : 1);
        EXPECT_TRUE(session.Modified());
        // Once the used sheets are subtracted, the command is no longer offered for the same
        // result.
        EXPECT_FALSE(session.Stock().subtractUsedSheets);
        ASSERT_TRUE(session.CanUndoStock());

        ASSERT_TRUE(session.UndoStock());
        // The undo brings back every cell, the quantity total and both stock commands, and leaves
        // nothing further to undo.
        EXPECT_EQ(SheetCells(session.project()), before);
        EXPECT_EQ(session.project().SheetQuantityTotal, total);
        EXPECT_TRUE(session.Stock().subtractUsedSheets);
        EXPECT_TRUE(session.Stock().transferGoodOffcuts);
        EXPECT_FALSE(session.CanUndoStock());  // one level
        EXPECT_FALSE(session.Modified());
    }
}

TEST_F(StockQuestionsTest, GoodOffcutsQuestionListsTheRowsTheCommandAdds) {
    ProjectSession session = NewSession();
    EnterProject(session, "1");
    Run(session);
    const std::string question = session.GoodOffcutsQuestion().text;
    const int32_t rowsBefore = session.project().SheetRowCount;
    ASSERT_TRUE(session.TransferGoodOffcuts().changed);
    const Project& p = session.project();
    ASSERT_GT(p.SheetRowCount, rowsBefore);
    // Every size added is named once, with the number of its rows.
    std::map<std::string, int> added, named;
    // Every row the command adds has description text 21. The rows are counted per "length ×
    // width" size.
    for (int32_t r = rowsBefore + 1; r <= p.SheetRowCount; ++r) {
        EXPECT_EQ(p.sheets.Cell(4, r), "text 21");
        ++added[p.sheets.Cell(1, r) + " \u00D7 " + p.sheets.Cell(2, r)];
    }
    const std::string head = "text 403\n", tail = "\n\ntext 406", remnant = "   (text 21)";
    // A find at position 0 checks that the question starts with the head.
    ASSERT_EQ(question.rfind(head, 0), 0u) << question;
    ASSERT_GT(question.size(), head.size() + tail.size());
    ASSERT_EQ(question.substr(question.size() - tail.size()), tail) << question;
    std::istringstream lines(
        question.substr(head.size(), question.size() - head.size() - tail.size()));
    const std::string times = " \u00D7 ";
    // Each line reads "N × length × width   (text 21)". The count N is added to the size between
    // the first " × " and the remnant; for example, "2 × 300 × 200   (text 21)" adds 2 to "300 ×
    // 200".
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        const size_t at = line.find(times);
        const size_t end = line.rfind(remnant);
        ASSERT_TRUE(at != std::string::npos && end == line.size() - remnant.size()) << line;
        named[line.substr(at + times.size(), end - at - times.size())] +=
            std::stoi(line.substr(0, at));
    }
    EXPECT_EQ(named, added);
    EXPECT_TRUE(session.CanUndoStock());

    // Nothing good enough: the question says so, and a quantity that is no number refuses.
    ProjectSession none = NewSession();
    EnterProject(none, "1");
    Run(none);
    // The limit is raised after the session was built. The test expects the session to see the
    // change, so no offcut qualifies.
    settings_.Visak = 100000;
    EXPECT_EQ(none.GoodOffcutsQuestion().text, "text 404");
    // Column 3 holds the quantity. A quantity of "x" makes the used-sheets question return a
    // message instead of a list.
    none.project().sheets.SetCell(3, 2, "x");
    EXPECT_EQ(none.UsedSheetsQuestion().messageText, kTextNotANumber);
}

TEST_F(StockQuestionsTest, DiscardedResultOffersNoStockAndNoStatistics) {
    ProjectSession session = NewSession();
    EnterProject(session, "1");
    Run(session);
    ASSERT_TRUE(session.TransferGoodOffcuts().changed);
    // Statistics must exist before the discard, so their clearing below is observable.
    ASSERT_FALSE(session.Texts().statistics.usedSheets.empty());
    // Discarding clears both stock commands, the undo level, the statistics, the placed parts and
    // the last run's panel.
    session.DiscardResult();
    EXPECT_FALSE(session.Stock().transferGoodOffcuts);
    EXPECT_FALSE(session.Stock().subtractUsedSheets);
    EXPECT_FALSE(session.CanUndoStock());
    EXPECT_EQ(session.Texts().statistics, StatisticsTexts{});
    EXPECT_TRUE(session.project().result.PlacedParts.empty());
    EXPECT_FALSE(session.LastRun().panel.has_value());
}

TEST_F(StockQuestionsTest, CancelledOrRefusedRunLeavesTheProjectAsItWas) {
    ProjectSession session = NewSession();
    EnterProject(session, "1");
    Run(session);
    ASSERT_TRUE(session.SubtractUsedSheets().changed);
    // A row that the next run's sort would move up.
    ASSERT_TRUE(
        AppendPart(session.project(), {"C", "900", "500", "1", "0", "0", 0}, bands_, false, 0)
            .Ok());
    const Project before = session.project();
    const std::string report = session.Texts().report;
    const StockActions stock = session.Stock();

    // The flag is set before the layout starts, so the layout step returns false and no result is
    // produced.
    std::atomic<bool> cancel{true};
    ASSERT_FALSE(session.PrepareRun().Refused());
    EXPECT_EQ(session.project().parts.Cell(4, 1), "C");  // sorted for the run
    EXPECT_FALSE(session.LayOutAutomatically({}, &cancel));
    // Part order, part count, sheet cells, result and sheet instances must all match the snapshot,
    // so even the sort done by PrepareRun is taken back.
    const auto same = [&](const Project& p) {
        EXPECT_EQ(p.parts.Cell(4, 1), before.parts.Cell(4, 1));
        EXPECT_EQ(p.PartRowCount, before.PartRowCount);
        EXPECT_EQ(SheetCells(p), SheetCells(before));
        EXPECT_EQ(p.result, before.result);
        EXPECT_EQ(p.input.SheetInstances, before.input.SheetInstances);
    };
    same(session.project());
    EXPECT_EQ(session.Texts().report, report);
    EXPECT_EQ(session.Stock().transferGoodOffcuts, stock.transferGoodOffcuts);
    EXPECT_EQ(session.Stock().subtractUsedSheets, stock.subtractUsedSheets);
    // The undo of the earlier subtraction is still available after the cancelled run.
    EXPECT_TRUE(session.CanUndoStock());

    // A job whose result no project file could hold is refused with both numbers.
    ProjectSession large(
        settings_, bands_, [](int n) { return n == kTextJobTooManyPieces ? "%1 > %2" : ""; },
        fs::path(TRIMORA_SOURCE_DATA_DIR));
    EnterProject(large, "1");
    // The pieces a project file can hold under default limits are taken as the mark to pass.
    const int64_t capacity = DocumentCapacityOf(DocumentLimits{}).pieces;
    ASSERT_GT(capacity, 1000);
    // A and B bring 5 pieces, and each R row adds 99999, until the total passes the capacity. For
    // a capacity of 1500, one R row makes 100004, and the message reads "100004 > 1500".
    int64_t pieces = 5;
    while (pieces <= capacity) {
        ASSERT_TRUE(
            AppendPart(large.project(), {"R", "500", "500", "99999", "0", "0", 0}, bands_, false, 0)
                .Ok());
        pieces += 99999;
    }
    const Project unsorted = large.project();
    const Refusal refused = large.PrepareRun();
    EXPECT_TRUE(refused.Refused());
    EXPECT_EQ(refused.text, kTextJobTooManyPieces);
    EXPECT_EQ(refused.message, std::to_string(pieces) + " > " + std::to_string(capacity));
    // A refused run sorts nothing and builds no part inputs.
    EXPECT_EQ(large.project().parts.Cell(4, 1), unsorted.parts.Cell(4, 1));
    EXPECT_TRUE(large.project().input.PartInputs.empty());
}

}  // namespace
}  // namespace trimora

/*
 * Tests the project archive readers. ReadArchiveEntry reads one project file (a current .trp, a
 * legacy .trp or a .bdx) into its area and price or an error code. ListArchive turns a folder's
 * matching files into text rows and a grand total, and ArchiveFileNames picks and orders those
 * files. Document writes real documents through WriteProjectDocument from the source template, so
 * the reader is tested against the writer's own output. Each test works in its own temporary
 * folder.
 */
#include "files/archive_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/text_numbers.h"
#include "files/project_document.h"

namespace trimora {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(TRIMORA_TEST_DATA_DIR) / "legacy";

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Message lookup for the listings. "<n>" shows which text number a row uses.
std::string Text(int n) {
    return "<" + std::to_string(n) + ">";
}

class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id plus a shared counter keep folders distinct across test processes and
        // across tests within one process.
        static std::atomic<int> serial{0};
        dir_ = fs::temp_directory_path() /
               ("trimora_archive_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A project document in millimetres with the given sheet rows (length, width, quantity).
    // Board prices of their own, by row, when given.
    fs::path Document(const std::string& name,
                      const std::vector<std::array<std::string, 3>>& sheets, float price,
                      const std::vector<std::string>& boardPrices = {}) {
        Project p;
        // Sheet columns 1 to 3 are length, width and quantity. price1 is the price per square
        // metre, and a board's own price overrides it for that row.
        p.SheetRowCount = static_cast<int32_t>(sheets.size());
        for (size_t i = 0; i < sheets.size(); ++i)
            for (int c = 0; c < 3; ++c)
                p.sheets.SetCell(c + 1, static_cast<int>(i) + 1, sheets[i][static_cast<size_t>(c)]);
        for (size_t i = 0; i < boardPrices.size(); ++i)
            p.sheets.At(static_cast<int32_t>(i) + 1).price = boardPrices[i];
        ProjectDocumentSettings s;
        s.unit = 0;
        s.price1 = price;
        s.dateTime = "2024-01-01 10:00:00";
        const fs::path path = dir_ / name;
        EXPECT_EQ(WriteProjectDocument(
                      path, fs::path(TRIMORA_SOURCE_DATA_DIR) / "Config" / "template.trp", p, s,
                      ProjectTexts{}),
                  0);
        return path;
    }

    fs::path dir_;
};

TEST_F(ArchiveTest, ThreeSheetDocumentListsItsAreaPriceAndTotal) {
    const fs::path path = Document(
        "job.trp", {{"2800", "2070", "1"}, {"2800", "2070", "2"}, {"2800", "2070", "3"}}, 12.5f);
    const ArchiveRead read = ReadArchiveEntry(path);
    ASSERT_EQ(read.error, 0);
    EXPECT_EQ(read.entry.kind, ArchiveKind::ProjectDocument);
    // 1 + 2 + 3 = 6 sheets of 28000 x 20700 tenths make 34.776 m², and at 12.5 that is 434.70.
    EXPECT_EQ(read.entry.area, AreaTenths{6} * 28000 * 20700);
    EXPECT_EQ(read.entry.price, 12.5);

    // A third argument of 2 shows areas in m² and 1 shows them in cm², as the later rows show.
    const ArchiveList list = ListArchive(dir_, "", 2, Text);
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0], (ArchiveRow{"job.trp", "34.776 m²", "12.50", "434.70", true}));
    EXPECT_EQ(list.grandTotal, "434.70");
}

TEST_F(ArchiveTest, BoardPricesOfTheirOwnArePricedByTheBoard) {
    // Two boards at 92.50 each and one at 12.5 per square metre (5.796 m2: 72.45).
    Document("job.trp", {{"2800", "2070", "2"}, {"2800", "2070", "1"}}, 12.5f, {"92.50", " "});
    const ArchiveRead read = ReadArchiveEntry(dir_ / "job.trp");
    ASSERT_EQ(read.error, 0);
    EXPECT_EQ(read.entry.boardPricedArea, AreaTenths{2} * 28000 * 20700);
    EXPECT_EQ(read.entry.boardCost, 185.0);
    const ArchiveList list = ListArchive(dir_, "", 2, Text);
    ASSERT_EQ(list.rows.size(), 1u);
    // 257.45 over 17.388 m2 is 14.81 a square metre.
    EXPECT_EQ(list.rows[0], (ArchiveRow{"job.trp", "17.388 m²", "14.81", "257.45", true}));
    EXPECT_EQ(list.grandTotal, "257.45");
    // Per square centimetre a mean price of boards alone is shown by its first digits, not
    // as 0.00.
    fs::remove(dir_ / "job.trp");
    // Two boards make 11.592 m² or 115920 cm². 185 / 115920 is about 0.0016 per cm².
    Document("boards.trp", {{"2800", "2070", "2"}}, 0.0f, {"92.50"});
    EXPECT_EQ(ListArchive(dir_, "", 1, Text).rows[0],
              (ArchiveRow{"boards.trp", "115920 cm²", "0.0016", "185.00", true}));

    // A board price nobody can read makes the file unreadable, as a damaged size does.
    for (const char* bad : {"abc", "-1", "2e9"}) {
        Document("bad.trp", {{"2800", "2070", "1"}}, 12.5f, {bad});
        EXPECT_EQ(ReadArchiveEntry(dir_ / "bad.trp").error, kTextArchiveUnreadable) << bad;
    }
}

TEST_F(ArchiveTest, OlderFormatsGiveTheirAreaAndPrice) {
    fs::copy_file(kFixtures / "old15.trp", dir_ / "old.trp");
    // The upper-case extension is still listed. 72.45 + 289.80 gives the grand total of 362.25.
    fs::copy_file(kFixtures / "plan.bdx", dir_ / "plan.BDX");
    const ArchiveList list = ListArchive(dir_, "", 2, Text);
    ASSERT_EQ(list.rows.size(), 2u);
    // One 2800 x 2070 mm sheet at 12.5 per square metre.
    EXPECT_EQ(list.rows[0], (ArchiveRow{"old.trp", "5.796 m²", "12.50", "72.45", true}));
    // Two 280 x 207 cm sheets; the Bodrix price is per whole square centimetre.
    EXPECT_EQ(list.rows[1], (ArchiveRow{"plan.BDX", "11.592 m²", "0.0025", "289.80", true}));
    EXPECT_EQ(list.grandTotal, "362.25");

    // A sheet record after a part record still counts.
    WriteFile(dir_ / "mixed.bdx",
              "B\n1\nx\ny\npart\n1\n60\n40\n3\nAB\n0\ne6\ne7\ntab_1\n1\n100\n100\n1\nd\n-\n");
    const ArchiveRead mixed = ReadArchiveEntry(dir_ / "mixed.bdx");
    ASSERT_EQ(mixed.error, 0);
    EXPECT_EQ(mixed.entry.area, AreaTenths{10000} * 10000);
}

TEST_F(ArchiveTest, FilterListsOnlyMatchingProjectFilesInNameOrder) {
    // Only regular .trp and .bdx files are listed, with extensions matched in any case. The filter
    // matches anywhere in the name, "?" stands for one character, and names sort without regard to
    // case.
    for (const char* name :
         {"kit.trp", "KIT2.TRP", "a_kit.bdx", "other.trp", "kit.xml", "kit.trp.bak", "my kit.Bdx"})
        WriteFile(dir_ / name, "x");
    fs::create_directory(dir_ / "kitdir.trp");
    EXPECT_EQ(ArchiveFileNames(dir_, "kit"),
              (std::vector<std::string>{"a_kit.bdx", "kit.trp", "KIT2.TRP", "my kit.Bdx"}));
    EXPECT_EQ(
        ArchiveFileNames(dir_, ""),
        (std::vector<std::string>{"a_kit.bdx", "kit.trp", "KIT2.TRP", "my kit.Bdx", "other.trp"}));
    EXPECT_EQ(ArchiveFileNames(dir_, "k?t2"), (std::vector<std::string>{"KIT2.TRP"}));
    EXPECT_TRUE(ArchiveFileNames(dir_, "nothing").empty());
    EXPECT_TRUE(ArchiveFileNames(dir_ / "missing", "").empty());
    EXPECT_TRUE(ListArchive(dir_, "nothing", 2, Text).rows.empty());
}

TEST_F(ArchiveTest, UnreadableFileInTheMiddleIsMarkedAndTheListingGoesOn) {
    // Unreadable rows show a message in the size column and leave price and total empty. The grand
    // total adds only rows that were read: 10.40 + 20.35 = 30.75.
    Document("a.trp", {{"1000", "1000", "1"}}, 10.4f);  // 1 m2 at 10.40
    WriteFile(dir_ / "b.trp", "<not a project");
    Document("c.trp", {{"1000", "1000", "1"}}, 20.35f);
    Document("d.trp", {{"1000", "abc", "1"}}, 1.0f);  // a length that is no length
    Document("e.trp", {{"1000", "1000", "x"}}, 1.0f);
    const ArchiveList list = ListArchive(dir_, "", 2, Text);
    ASSERT_EQ(list.rows.size(), 5u);
    EXPECT_EQ(list.rows[0].total, "10.40");
    EXPECT_EQ(list.rows[1], (ArchiveRow{"b.trp", "<160>", "", "", false}));
    EXPECT_EQ(list.rows[2].total, "20.35");
    EXPECT_FALSE(list.rows[3].read);
    EXPECT_FALSE(list.rows[4].read);
    EXPECT_EQ(list.grandTotal, "30.75");

    // A missing file gives a different error from a damaged one.
    EXPECT_EQ(ReadArchiveEntry(dir_ / "missing.trp").error, kTextArchiveCannotOpen);
}

TEST_F(ArchiveTest, DamagedValuesMakeTheRowUnreadable) {
    const std::string old = [] {
        std::ifstream in(kFixtures / "old15.trp", std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }();
    // Each edit replaces only the first occurrence in a copy of the fixture: a comma decimal, a
    // row count past the file's rows, unit 9, and a letter inside a length.
    const std::vector<std::pair<std::string, std::string>> edits = {
        {"CENA1\r\n12.5", "CENA1\r\n12,5"},
        {"TABLA1\r\n1", "TABLA1\r\n40"},  // more rows than the file holds
        {"JEDMERE\r\n0", "JEDMERE\r\n9"},
        {"\r\n2800\r\n", "\r\n28o0\r\n"},  // a length that is no length
    };
    for (size_t i = 0; i < edits.size(); ++i) {
        std::string text = old;
        text.replace(text.find(edits[i].first), edits[i].first.size(), edits[i].second);
        const fs::path path = dir_ / ("bad" + std::to_string(i) + ".trp");
        WriteFile(path, text);
        EXPECT_EQ(ReadArchiveEntry(path).error, kTextArchiveUnreadable) << edits[i].second;
    }
    WriteFile(dir_ / "price.bdx", "B\nfree\nx\ny\n");
    EXPECT_EQ(ReadArchiveEntry(dir_ / "price.bdx").error, kTextArchiveUnreadable);
    // Sheets whose area passes 64 bits are refused rather than wrapped.
    Document("huge.trp", {{"9999999", "9999999", "99999"}, {"9999999", "9999999", "99999"}}, 1.0f);
    EXPECT_EQ(ReadArchiveEntry(dir_ / "huge.trp").error, kTextArchiveUnreadable);
    // The count attribute says 2 but only one sheet element follows.
    WriteFile(dir_ / "count.trp",
              "<trmx_root><job><measure>0</measure><price1>1</price1><data><tab_sheets "
              "count=\"2\"><sheet><len>1</len><wid>1</wid><qty>1</qty></sheet></tab_sheets>"
              "</data></job></trmx_root>");
    EXPECT_EQ(ReadArchiveEntry(dir_ / "count.trp").error, kTextArchiveUnreadable);
}

}  // namespace
}  // namespace trimora

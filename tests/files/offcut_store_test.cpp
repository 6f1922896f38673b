/*
 * Tests OffcutStore, which keeps offcuts in an XML file inside one folder, gives out codes through
 * Add and changes states through Move. Add and Move act on the file's current content, as the
 * tests that rewrite the file between calls show. They also cover how a damaged file is refused
 * without being touched, the allowed state moves, the all-or-nothing rule for several codes, and
 * the OffcutsInStock filter. Every test gets its own temporary folder, and stores are built
 * through InFolder.
 */
#include "files/offcut_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <thread>

#include "core/text_numbers.h"
#include "support/test_files.h"

namespace trimora {
namespace {

namespace fs = std::filesystem;

class OffcutStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name joins the process id with the running test's name, so tests and parallel
        // processes never share a store file.
        folder_ = fs::temp_directory_path() /
                  ("trimora-store-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    OffcutStore Store() const { return OffcutStore::InFolder(folder_); }

    // Project and date are fixed and the code is left empty. The state stays at its default, which
    // the stock test below shows OffcutsInStock lists.
    static StoredOffcut Piece(Tenths length, Tenths width, const char* material = "") {
        StoredOffcut offcut;
        offcut.length = length;
        offcut.width = width;
        offcut.material = material;
        offcut.project = "Kitchen";
        offcut.date = "2026-12-13";
        return offcut;
    }

    fs::path folder_;
};

TEST_F(OffcutStoreTest, CodesAreUniqueAndNeverGivenTwice) {
    OffcutStore store = Store();
    // Codes are "R-" plus six digits, counting up from 1 in the order the pieces are given.
    const StoreOutcome first = store.Add({Piece(8000, 3000), Piece(6000, 2500)});
    ASSERT_TRUE(first.Ok());
    EXPECT_EQ(first.codes, (std::vector<std::string>{"R-000001", "R-000002"}));
    // Even when the newest offcut leaves the file, its code is not handed out again.
    OffcutStoreData data = store.Read().data;
    // The newest entry, R-000002, is removed and the file is written back.
    data.offcuts.pop_back();
    test::WriteFile(store.File(), SerializeOffcutStore(data));
    // The next code is still R-000003, so the counter comes from the file's next attribute and not
    // from the entries left.
    EXPECT_EQ(store.Add({Piece(5000, 500)}).codes, std::vector<std::string>{"R-000003"});
    // A store whose counter lags behind its codes continues after the highest code.
    test::WriteFile(store.File(),
                    "<trimora_offcuts next=\"1\"><offcut code=\"R-000123\" length=\"10\" "
                    "width=\"10\" state=\"used\"/></trimora_offcuts>");
    // The counter says 1 but R-000123 exists, so the next code follows the higher of the two.
    EXPECT_EQ(store.Add({Piece(10, 10)}).codes, std::vector<std::string>{"R-000124"});
    // Numbers beyond six digits are written in full.
    EXPECT_EQ(OffcutCode(1234567), "R-1234567");
    // The parser refuses five digits, an extra leading zero, a lower-case prefix, the number zero,
    // a stray letter and an empty string.
    for (const char* code : {"R-00012", "R-0000012", "r-000012", "R-000000", "R-00001x", ""})
        EXPECT_FALSE(OffcutCodeNumber(code)) << code;
}

TEST_F(OffcutStoreTest, TwoWritersAtOnceLoseNoEntry) {
    constexpr int kEach = 40;
    // Every Add uses a new store object, so only the file itself can keep the two threads'
    // read-modify-write steps from overwriting each other.
    auto writer = [this](const char* material) {
        for (int k = 0; k < kEach; ++k) {
            // Each writer has its own store object, as two programs would.
            OffcutStore store = Store();
            EXPECT_TRUE(store.Add({Piece(1000 + k, 500, material)}).Ok());
        }
    };
    std::thread a(writer, "A"), b(writer, "B");
    a.join();
    b.join();
    const StoreOutcome read = Store().Read();
    ASSERT_TRUE(read.Ok());
    // All 80 entries must be present with 80 distinct codes and exactly 40 from each writer.
    ASSERT_EQ(read.data.offcuts.size(), 2u * kEach);
    std::set<std::string> codes;
    int fromA = 0;
    for (const StoredOffcut& offcut : read.data.offcuts) {
        codes.insert(offcut.code);
        fromA += offcut.material == "A";
    }
    EXPECT_EQ(codes.size(), 2u * kEach);
    EXPECT_EQ(fromA, kEach);
}

TEST_F(OffcutStoreTest, DamagedStoreIsRefusedAndKept) {
    const std::string valid =
        "<trimora_offcuts next=\"3\">"
        "<offcut code=\"R-000001\" length=\"100\" width=\"50\" state=\"stock\"/>"
        "<offcut code=\"R-000002\" length=\"100\" width=\"50\" state=\"stock\"/>"
        "</trimora_offcuts>";
    // The undamaged text must parse, so each replacement below is the only cause of a refusal.
    ASSERT_TRUE(ParseOffcutStore(valid));
    const std::pair<std::string, std::string> damages[] = {
        {"<trimora_offcuts", "<trimora_offcut"},                // not XML any more
        {"trimora_offcuts next", "other next"},                 // another document
        {"next=\"3\"", "next=\"x\""},                           // counter unreadable
        {"R-000002", "R-000001"},                               // one code twice
        {"state=\"stock\"/></trim", "state=\"gone\"/></trim"},  // unknown state
        {"length=\"100\"", "length=\"-5\""},                    // no size
        {"<offcut code", "<sheet code"},                        // unknown entry
    };
    OffcutStore store = Store();
    for (const auto& [from, to] : damages) {
        const std::string damaged = test::Replaced(valid, from, to);
        test::WriteFile(store.File(), damaged);
        // Add and Move are refused alike, and the damaged bytes must stay on disk unchanged.
        const StoreOutcome added = store.Add({Piece(10, 10)});
        EXPECT_EQ(added.messageText, kTextStoreDamaged) << to;
        EXPECT_EQ(store.Move({"R-000001"}, OffcutState::Reserved, "P").messageText,
                  kTextStoreDamaged);
        EXPECT_EQ(test::ReadFile(store.File()), damaged) << to;
        // The message names the file, so the user can look at it.
        EXPECT_EQ(StoreMessageText(added, [](int) { return std::string("Store %1 damaged"); }),
                  "Store " + store.File().string() + " damaged");
    }
    // A missing store is an empty one, created by the first change.
    fs::remove(store.File());
    EXPECT_TRUE(store.Read().Ok());
    EXPECT_TRUE(store.Read().data.offcuts.empty());
    // An empty folder path is refused with its own message.
    EXPECT_EQ(OffcutStore::InFolder({}).Add({Piece(10, 10)}).messageText, kTextStoreNoFolder);
}

TEST_F(OffcutStoreTest, StatesMoveOnlyForwardExceptRelease) {
    using S = OffcutState;
    // InStock goes to Reserved and Reserved goes to Used; the only move back is from Reserved to
    // InStock. A step from InStock straight to Used, any move out of Used and a move to the same
    // state are refused.
    const struct {
        S from, to;
        bool allowed;
    } moves[] = {
        {S::InStock, S::Reserved, true},   {S::Reserved, S::Used, true},
        {S::Reserved, S::InStock, true},   {S::InStock, S::Used, false},
        {S::Used, S::InStock, false},      {S::Used, S::Reserved, false},
        {S::Reserved, S::Reserved, false}, {S::InStock, S::InStock, false},
    };
    for (const auto& move : moves)
        EXPECT_EQ(MayMoveOffcut(move.from, move.to), move.allowed)
            << OffcutStateName(move.from) << " -> " << OffcutStateName(move.to);

    OffcutStore store = Store();
    ASSERT_TRUE(store.Add({Piece(100, 50), Piece(200, 50), Piece(300, 50)}).Ok());
    auto state = [&](const char* code) {
        for (const StoredOffcut& offcut : store.Read().data.offcuts)
            if (offcut.code == code) return std::string(OffcutStateName(offcut.state));
        return std::string("missing");
    };
    // All or nothing: one code already taken keeps the other in stock.
    ASSERT_TRUE(store.Move({"R-000001"}, S::Reserved, "Kitchen").Ok());
    // R-000001 is already reserved, so the whole move fails, the subject names that code, and
    // R-000002 stays in stock.
    StoreOutcome refused = store.Move({"R-000002", "R-000001"}, S::Reserved, "Bath");
    EXPECT_EQ(refused.messageText, kTextStoreNotInStock);
    EXPECT_EQ(refused.subject, "R-000001");
    EXPECT_EQ(state("R-000002"), "stock");
    EXPECT_EQ(store.Move({"R-000009"}, S::Reserved, "Bath").messageText, kTextStoreUnknownCode);
    EXPECT_EQ(store.Move({"R-000002"}, S::Used, "Bath").messageText, kTextStoreNotReserved);

    // Releasing only what a project holds leaves another project's reservation alone.
    ASSERT_TRUE(store.Move({"R-000002"}, S::Reserved, "Bath").Ok());
    // With the final true, only pieces reserved for Kitchen are released; Bath's R-000002 is
    // skipped and the call still succeeds.
    ASSERT_TRUE(store.Move({"R-000001", "R-000002"}, S::InStock, "Kitchen", true).Ok());
    EXPECT_EQ(state("R-000001"), "stock");
    EXPECT_EQ(state("R-000002"), "reserved");
    ASSERT_TRUE(store.Move({"R-000002"}, S::Used, "Bath").Ok());
    EXPECT_EQ(state("R-000002"), "used");
    // A used piece cannot be released, and the refusal is kNotReserved.
    EXPECT_EQ(store.Move({"R-000002"}, S::InStock, "Bath").messageText, kTextStoreNotReserved);
    EXPECT_EQ(state("R-000002"), "used");
}

TEST_F(OffcutStoreTest, StockListFiltersByMaterialAndSizeEitherWayRound) {
    OffcutStoreData data;
    data.offcuts = {Piece(8000, 3000, "Oak 18"), Piece(3000, 8000, "oak 18"),
                    Piece(8000, 2000, "Oak 18"), Piece(9000, 9000, "Birch")};
    data.offcuts[0].code = "R-000001";
    data.offcuts[1].code = "R-000002";
    data.offcuts[2].code = "R-000003";
    data.offcuts[3].code = "R-000004";
    data.offcuts.push_back(Piece(9000, 9000, "Oak 18"));
    data.offcuts.back().code = "R-000005";
    data.offcuts.back().state = OffcutState::Reserved;
    auto codes = [&](std::string_view material, Tenths length, Tenths width) {
        std::vector<std::string> found;
        for (const StoredOffcut& offcut : OffcutsInStock(data, material, length, width))
            found.push_back(offcut.code);
        return found;
    };
    using V = std::vector<std::string>;
    // An empty material and zero sizes list every piece in stock, in file order, while reserved
    // R-000005 never appears.
    EXPECT_EQ(codes("", 0, 0), (V{"R-000001", "R-000002", "R-000003", "R-000004"}));
    // Materials are compared without regard to case.
    EXPECT_EQ(codes("OAK 18", 0, 0), (V{"R-000001", "R-000002", "R-000003"}));
    // 8000 by 3000 fits 7000 by 2500 as it is, and 3000 by 8000 fits when turned; 8000 by 2000
    // fails because 2000 is under 2500 and 8000 by 2000 does not fit the other way either.
    EXPECT_EQ(codes("Oak 18", 7000, 2500), (V{"R-000001", "R-000002"}));
    EXPECT_EQ(codes("Oak 18", 2500, 7000), (V{"R-000001", "R-000002"}));
    // Only a 9000 by 9000 piece has a side of at least 8500; the Oak one is reserved, which leaves
    // Birch.
    EXPECT_EQ(codes("", 8500, 0), (V{"R-000004"}));
}

}  // namespace
}  // namespace trimora

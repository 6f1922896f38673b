/*
 * Exercises ProjectSession through the order a caller must keep: PrepareRun must report Ready,
 * then an automatic or best-yield layout runs, then FinishRun. The outcome of FinishRun decides
 * the texts, the last run's layouts and which stock commands are offered. A fixture gives each
 * test its own temporary directory and a session built over the fixture's Settings and BandTable,
 * so later changes to settings_ reach the session. Further tests follow Modified through entry, a
 * new project, save, export, cell edits and loads, and check that a failed or empty operation
 * leaves the project as it was.
 */
#include "files/project_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <utility>

#include <unistd.h>

#include "core/tables.h"

namespace trimora {
namespace {

namespace fs = std::filesystem;

class ProjectSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The static counter gives each test in the process its own directory, and the process id
        // keeps parallel test processes apart; without both, one test's TearDown could delete
        // another's files.
        static std::atomic<int> serial{0};
        dir_ = fs::temp_directory_path() /
               ("trimora_session_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        // Clears anything left at the same path by an earlier process that had the same id.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        settings_.JedMere = 0;  // mm
        settings_.autoparam = 0;
        settings_.Visak = settings_.Visak2 = 500;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // One 1000 x 600 sheet row of 3, two part rows that fit on it with room to spare.
    void EnterSmallProject() {
        // The parts get an empty band table. Worked: A is 2 x 400 x 300 = 240000 and B is 3 x 200
        // x 100 = 60000, so 300000 of the 600000 of one sheet, which is why one sheet is enough
        // and five parts are placed.
        const BandTable noBands;
        ASSERT_TRUE(AppendSheet(session_.project(), {"1000", "600", "3", "board"}, 0).Ok());
        ASSERT_TRUE(
            AppendPart(session_.project(), {"A", "400", "300", "2", "0", "0", 0}, noBands, false, 0)
                .Ok());
        ASSERT_TRUE(
            AppendPart(session_.project(), {"B", "200", "100", "3", "0", "0", 0}, noBands, false, 0)
                .Ok());
    }

    // EXPECT rather than ASSERT lets the helper still return a value and reach FinishRun; the
    // three calls must come in this order.
    RunOutcome RunAutomatically() {
        EXPECT_TRUE(session_.PrepareRun().Ready());
        session_.LayOutAutomatically();
        return session_.FinishRun();
    }

    fs::path dir_;
    Settings settings_;
    BandTable bands_;
    // Texts come back as "text N", so no language file is needed for the session's messages; the
    // data directory is passed in from the build.
    ProjectSession session_{settings_, bands_, [](int n) { return "text " + std::to_string(n); },
                            fs::path(TRIMORA_SOURCE_DATA_DIR)};
};

TEST_F(ProjectSessionTest, BestYieldRunReplacesTheResultAndKeepsItsBestWhenStopped) {
    EnterSmallProject();
    ASSERT_TRUE(RunAutomatically().Complete());
    EXPECT_TRUE(session_.Stock().transferGoodOffcuts);

    // Stopped before it starts: the best layout so far is still a whole result.
    ASSERT_TRUE(session_.PrepareRun().Ready());
    // Preparing a run withdraws the stock commands of the previous result until FinishRun decides
    // on them again.
    EXPECT_FALSE(session_.Stock().transferGoodOffcuts);
    // Stop is already set, so the search stops before it begins and only the layout it starts from
    // can be reported and kept.
    const std::atomic<bool> stop{true};
    const std::thread::id caller = std::this_thread::get_id();
    int reports = 0;
    BestYieldOptions options = session_.BestOptions();
    options.seconds = 0.2;
    session_.LayOutBest(options, &stop, [&](const BestYieldProgress& progress) {
        // Progress reports arrive on the calling thread, so the callback can touch the test's
        // counters without locking.
        EXPECT_EQ(std::this_thread::get_id(), caller);
        EXPECT_GE(progress.sheetsUsed, 1);
        ++reports;
    });
    EXPECT_GE(reports, 1);
    // FinishRun still yields a complete result. Five placed parts are two A plus three B; adding
    // to the automatic run's records would give ten.
    const RunOutcome run = session_.FinishRun();
    EXPECT_TRUE(run.Complete());
    // Replaced, not added to the automatic run's records.
    EXPECT_EQ(session_.project().result.PlacedParts.size(), 5u);
    // Half a sheet of parts: one sheet is enough.
    const int32_t sheet = session_.project().result.PlacedParts.front().sheet;
    for (const PlacedPart& placed : session_.project().result.PlacedParts) {
        EXPECT_EQ(placed.sheet, sheet);
        // The bounds are ten times the 1000 x 600 sheet as entered, the scale the placed
        // coordinates are checked in here.
        EXPECT_LE(placed.x2, 10000);
        EXPECT_LE(placed.y2, 6000);
    }
    EXPECT_TRUE(session_.Stock().transferGoodOffcuts);
}

TEST(BestYieldProgressLine, SheetCountAndBarPosition) {
    // The %1 placeholder takes the count; a template without it gets the count appended, and an
    // empty template yields the count alone.
    EXPECT_EQ(BestSoFarLine("Best so far: %1 sheets", 4), "Best so far: 4 sheets");
    EXPECT_EQ(BestSoFarLine("Najbolje do sada: ", 12), "Najbolje do sada: 12");
    EXPECT_EQ(BestSoFarLine("", 0), "0");
    // What the search minimises: the board area in the area style, then the sheets.
    BestYieldProgress progress;
    // With two values, %1 is the area and %2 the sheet count, whatever their order in the
    // template. The last argument picks the area style: 2 gives square metres with two decimals,
    // and 1 gives whole square centimetres, so the same area reads 11.59 m² or 115900 cm².
    progress.sheetsUsed = 3;
    progress.areaUsed = 1159000000;  // 11.59 square metres
    EXPECT_EQ(BestSoFarLine("Best so far: board area %1, %2 sheet(s)", progress, 2),
              "Best so far: board area 11.59 m\u00B2, 3 sheet(s)");
    EXPECT_EQ(BestSoFarLine("%2 / %1", progress, 1), "3 / 115900 cm\u00B2");
    // The position is the fraction times 100, truncated (0.005 gives 0, 0.999 gives 99) and held
    // to 0..100, and NaN is taken as 0.
    const std::pair<double, int> positions[] = {
        {0, 0},   {0.005, 0}, {0.5, 50}, {0.999, 99},
        {1, 100}, {7, 100},   {-0.2, 0}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& [fraction, position] : positions)
        EXPECT_EQ(BestProgressPosition(fraction), position) << fraction;
}

TEST_F(ProjectSessionTest, BestYieldBudgetComesFromTheSettingsWithinItsRange) {
    // BestTime is held to 1..3600 seconds: zero and negatives become 1, and 99999 becomes 3600.
    const std::pair<int32_t, double> cases[] = {{10, 10}, {1, 1},       {0, 1},
                                                {-3, 1},  {3600, 3600}, {99999, 3600}};
    for (const auto& [stored, seconds] : cases) {
        settings_.BestTime = stored;
        EXPECT_EQ(session_.BestOptions().seconds, seconds) << stored;
    }
}

TEST_F(ProjectSessionTest, AFinishedRunKeepsItsTextsAndOffersEachStockCommandOnce) {
    EnterSmallProject();
    const RunOutcome run = RunAutomatically();
    EXPECT_TRUE(run.Complete());
    // A messageText of 0 means there is no message to show.
    EXPECT_EQ(run.messageText, 0);
    EXPECT_FALSE(session_.LastRun().layouts.layouts.empty());
    EXPECT_FALSE(session_.Texts().report.empty());
    EXPECT_FALSE(session_.Texts().statistics.usedSheets.empty());
    EXPECT_TRUE(session_.Stock().transferGoodOffcuts);
    EXPECT_TRUE(session_.Stock().subtractUsedSheets);

    const int32_t sheets = session_.project().SheetRowCount;
    // The first transfer adds the good offcuts as new sheet rows. The second finds nothing new and
    // leaves the row count alone, so the same remnants cannot be added twice.
    EXPECT_TRUE(session_.TransferGoodOffcuts().changed);
    EXPECT_GT(session_.project().SheetRowCount, sheets);
    const int32_t withRemnants = session_.project().SheetRowCount;
    EXPECT_FALSE(session_.TransferGoodOffcuts().changed);
    EXPECT_EQ(session_.project().SheetRowCount, withRemnants);

    // The parts fill one sheet of the first row; the remnants are other sizes.
    EXPECT_TRUE(session_.SubtractUsedSheets().changed);
    // Cell(3, 1) is the quantity of the first sheet row: 3 entered less 1 used leaves 2. Repeating
    // the command subtracts nothing more.
    EXPECT_EQ(session_.project().sheets.Cell(3, 1), "2");
    EXPECT_FALSE(session_.SubtractUsedSheets().changed);
    EXPECT_EQ(session_.project().sheets.Cell(3, 1), "2");
}

TEST_F(ProjectSessionTest, AnIncompleteRunOffersNoStockAndTheNextStartTakesItBack) {
    EnterSmallProject();
    ASSERT_TRUE(RunAutomatically().Complete());
    // A part that fits on no sheet: the new result is not complete, and the stock commands
    // of the last one do not apply to it.
    ASSERT_TRUE(
        AppendPart(session_.project(), {"C", "3000", "300", "1", "0", "0", 0}, bands_, false, 0)
            .Ok());
    // Part C is 3000 long against the 1000 x 600 sheet, so it cannot be placed.
    const RunOutcome run = RunAutomatically();
    EXPECT_FALSE(run.allPlaced);
    EXPECT_EQ(run.messageText, kTextNotAllPlaced);
    EXPECT_FALSE(session_.Stock().transferGoodOffcuts);
    EXPECT_FALSE(session_.Stock().subtractUsedSheets);
    // With no stock offered, the transfer command reports no change.
    EXPECT_FALSE(session_.TransferGoodOffcuts().changed);
}

TEST_F(ProjectSessionTest, GivingUpAManualRunForgetsItsResult) {
    EnterSmallProject();
    ASSERT_TRUE(RunAutomatically().Complete());
    // Called here after an automatic run, it clears the placed parts, offcuts, layouts, report,
    // statistics and stock offers together.
    session_.GiveUpManualRun();
    EXPECT_TRUE(session_.project().result.PlacedParts.empty());
    EXPECT_TRUE(session_.project().result.Offcuts.empty());
    EXPECT_TRUE(session_.LastRun().layouts.layouts.empty());
    EXPECT_TRUE(session_.Texts().report.empty());
    EXPECT_EQ(session_.Texts().statistics, StatisticsTexts{});
    EXPECT_FALSE(session_.Stock().transferGoodOffcuts);
}

TEST_F(ProjectSessionTest, ModifiedFollowsWhatTheFileKeeps) {
    EXPECT_FALSE(session_.Modified());
    EnterSmallProject();
    EXPECT_TRUE(session_.Modified());
    // NewProject empties the tables and counts as an unmodified state.
    session_.NewProject();
    EXPECT_FALSE(session_.Modified());
    EXPECT_EQ(session_.project().SheetRowCount, 0);

    EnterSmallProject();
    const fs::path file = dir_ / "small.trp";
    // Save with both flags false is a save of the project itself; for a non-empty project the plan
    // carries no refusal text.
    const SavePlan plan = session_.PlanSave(false, false);
    EXPECT_EQ(plan.messageText, 0);
    EXPECT_TRUE(plan.needsDialog);  // a new project has no name yet
    ASSERT_EQ(session_.Save(false, false, file.string()).messageText, 0);
    EXPECT_FALSE(session_.Modified());
    EXPECT_EQ(session_.OwnFileName(), file.string());
    EXPECT_FALSE(session_.PlanSave(false, false).needsDialog);

    // The file keeps the layouts: a run leaves something to save.
    ASSERT_TRUE(RunAutomatically().Complete());
    EXPECT_TRUE(session_.Modified());
    // An export is no save of the project.
    ASSERT_EQ(session_.Save(true, true, (dir_ / "small.xml").string()).messageText, 0);
    // Writing with both flags true kept the own file name and left Modified set.
    EXPECT_TRUE(session_.Modified());
    EXPECT_EQ(session_.OwnFileName(), file.string());
    // Without a path, the save goes to the own file name set by the first save and clears
    // Modified.
    ASSERT_EQ(session_.Save(false, false).messageText, 0);
    EXPECT_FALSE(session_.Modified());

    // Editing a cell and writing the old text back leaves nothing to save.
    Project& project = session_.project();
    const std::string before = project.parts.Cell(4, 1);
    // Modified compares the contents with what was saved rather than recording edits, so writing
    // back the first part's name clears it again.
    project.parts.SetCell(4, 1, "X");
    EXPECT_TRUE(session_.Modified());
    project.parts.SetCell(4, 1, before);
    EXPECT_FALSE(session_.Modified());
}

TEST_F(ProjectSessionTest, ALoadIsUnmodifiedAndAddedRowsAreNot) {
    EnterSmallProject();
    const fs::path file = dir_ / "small.trp";
    // Written with the first flag true; the loads below read this file back.
    ASSERT_EQ(session_.Save(true, false, file.string()).messageText, 0);
    session_.NewProject();

    // A load that replaces the project (second argument false) takes the file's name as the own
    // name and counts as unmodified.
    const SessionLoadOutcome loaded = session_.Load(file.string(), false, LoadSource::OpenDialog);
    ASSERT_EQ(loaded.file.status, LoadStatus::Loaded);
    EXPECT_TRUE(loaded.ownFileNameChanged);
    EXPECT_FALSE(loaded.reopened);  // LoadSema keeps the results view closed
    EXPECT_EQ(session_.project().PartRowCount, 2);
    EXPECT_FALSE(session_.Modified());

    // With the second argument true, the file's two rows are appended to the two already present;
    // the own file name stays, and the added rows leave the project modified.
    const SessionLoadOutcome added = session_.Load(file.string(), true, LoadSource::OpenDialog);
    ASSERT_EQ(added.file.status, LoadStatus::Loaded);
    EXPECT_FALSE(added.ownFileNameChanged);
    EXPECT_EQ(session_.project().PartRowCount, 4);
    EXPECT_TRUE(session_.Modified());

    // A load that fails changes nothing.
    const SessionLoadOutcome missing =
        session_.Load((dir_ / "missing.trp").string(), false, LoadSource::OpenDialog);
    EXPECT_EQ(missing.file.status, LoadStatus::OpenFailed);
    EXPECT_EQ(missing.file.messageText, kTextCannotOpenFile);
    EXPECT_EQ(session_.project().PartRowCount, 4);
    EXPECT_EQ(session_.OwnFileName(), file.string());
}

TEST_F(ProjectSessionTest, NothingToSaveIsRefused) {
    // An empty project is refused both when planning and when saving, and no file is created.
    EXPECT_EQ(session_.PlanSave(false, false).messageText, kTextNothingToSave);
    EXPECT_EQ(session_.Save(true, false, (dir_ / "empty.trp").string()).messageText,
              kTextNothingToSave);
    EXPECT_FALSE(fs::exists(dir_ / "empty.trp"));
}

}  // namespace
}  // namespace trimora

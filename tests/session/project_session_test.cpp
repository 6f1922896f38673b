/*
 * Exercises ProjectSession as it takes a project through a run and the work that follows it. A run
 * is prepared, laid out and finished in that order, either step by step or through Run, which
 * reports its preparation first and only progress after it. A complete finished run offers the two
 * stock commands, each of which works once, and preparing the next run withdraws them. Good
 * offcuts can go to a store in a folder, where they are reserved under the project's cover title,
 * taken into another project, and then marked used or returned when reservations are released.
 * Other tests cover layout regrouping, the best-yield budget and progress text, and how saving and
 * loading decide whether the project counts as modified.
 */
#include "session/project_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <utility>

#include <unistd.h>

#include "core/tables.h"
#include "core/text_numbers.h"

namespace trimora {
namespace {

namespace fs = std::filesystem;

class ProjectSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id plus a per-process counter gives every test its own folder, even when
        // several test processes run side by side.
        static std::atomic<int> serial{0};
        dir_ = fs::temp_directory_path() /
               ("trimora_session_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        // The folder is emptied first, so one left behind by an earlier run cannot put stray files
        // into this test.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        settings_.JedMere = 0;  // mm
        settings_.autoparam = 0;
        settings_.Visak = settings_.Visak2 = 500;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // One 1000 x 600 sheet row of 3, two part rows that fit on it with room to spare.
    void EnterSmallProject() {
        // The pieces are two of 400 x 300 and three of 200 x 100, five in all. They cover 2·120000
        // + 3·20000 = 300000 of the sheet's 600000 square units.
        const BandTable noBands;
        ASSERT_TRUE(AppendSheet(session_.project(), {"1000", "600", "3", "board"}, 0).Ok());
        ASSERT_TRUE(
            AppendPart(session_.project(), {"A", "400", "300", "2", "0", "0", 0}, noBands, false, 0)
                .Ok());
        ASSERT_TRUE(
            AppendPart(session_.project(), {"B", "200", "100", "3", "0", "0", 0}, noBands, false, 0)
                .Ok());
    }

    // Prepare, lay out and finish must come in this order. EXPECT is used rather than ASSERT
    // because gtest's ASSERT needs a function that returns void, and this helper returns a value.
    RunOutcome RunAutomatically() {
        EXPECT_FALSE(session_.PrepareRun().Refused());
        session_.LayOutAutomatically();
        return session_.FinishRun();
    }

    fs::path dir_;
    Settings settings_;
    BandTable bands_;
    ProjectSession session_{settings_, bands_, [](int n) { return "text " + std::to_string(n); },
                            fs::path(TRIMORA_SOURCE_DATA_DIR)};
};

TEST_F(ProjectSessionTest, BestYieldRunReplacesTheResultAndKeepsItsBestWhenStopped) {
    EnterSmallProject();
    ASSERT_TRUE(RunAutomatically().Complete());
    // After a complete run, the offcut transfer is on offer.
    EXPECT_TRUE(session_.Stock().transferGoodOffcuts);

    // Stopped before it starts: the best layout so far is still a whole result.
    ASSERT_FALSE(session_.PrepareRun().Refused());
    EXPECT_FALSE(session_.Stock().transferGoodOffcuts);
    // The stop flag is set before the search starts, so the search is stopped from its first step.
    const std::atomic<bool> stop{true};
    const std::thread::id caller = std::this_thread::get_id();
    int reports = 0;
    BestYieldOptions options = session_.BestOptions();
    options.seconds = 0.2;
    // Progress must come on the calling thread and at least once, even for a search stopped at
    // once, and always with at least one sheet in use.
    session_.LayOutBest(options, &stop, [&](const BestYieldProgress& progress) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        EXPECT_GE(progress.sheetsUsed, 1);
        ++reports;
    });
    EXPECT_GE(reports, 1);
    const RunOutcome run = session_.FinishRun();
    EXPECT_TRUE(run.Complete());
    // Replaced, not added to the automatic run's records.
    EXPECT_EQ(session_.project().result.PlacedParts.size(), 5u);
    // Half a sheet of parts: one sheet is enough.
    const int32_t sheet = session_.project().result.PlacedParts.front().sheet;
    for (const PlacedPart& placed : session_.project().result.PlacedParts) {
        EXPECT_EQ(placed.sheet, sheet);
        // 10000 and 6000 are the 1000 x 600 sheet in stored units, which are ten to each typed
        // unit.
        EXPECT_LE(placed.x2, 10000);
        EXPECT_LE(placed.y2, 6000);
    }
    EXPECT_TRUE(session_.Stock().transferGoodOffcuts);
}

TEST_F(ProjectSessionTest, OneRunPreparesLaysOutAndFinishesInEveryWay) {
    struct Case {
        RunKind kind;
        bool stop;
        bool finished;
    };
    // Each case gives the method, whether stop is set before the start, and whether the run must
    // end finished.
    const Case cases[] = {
        {RunKind::automatic, false, true},
        // A stopped automatic run is cancelled; a stopped best-yield run keeps its best.
        {RunKind::automatic, true, false},
        {RunKind::bestYield, true, true},
        {RunKind::manual, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        session_.NewProject();
        EnterSmallProject();
        std::vector<std::string> events;
        RunProgress progress;
        // Each callback only records what kind of event it saw. The log therefore shows the order:
        // one "ready", then only progress of whichever kind the method reports.
        progress.prepared = [&](const Refusal& p) {
            events.push_back(p.Refused() ? "refused" : "ready");
        };
        progress.candidate = [&](int) { events.push_back("progress"); };
        progress.best = [&](const BestYieldProgress&) { events.push_back("progress"); };
        progress.manual = [&](int64_t, int64_t) { events.push_back("progress"); };
        RunMethod method;
        method.kind = c.kind;
        method.seconds = 0.2;
        const std::atomic<bool> stop{c.stop};
        const RunEnd run = session_.Run(method, progress, &stop);

        // There must be at least the preparation event and one progress event, even for the
        // stopped runs.
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events.front(), "ready");
        EXPECT_EQ(std::count(events.begin(), events.end(), "progress"),
                  static_cast<long>(events.size() - 1));
        EXPECT_EQ(run.Finished(), c.finished);
        EXPECT_EQ(run.cancelled, !c.finished);
        EXPECT_EQ(run.outcome.Complete(), c.finished);
        // Only a finished run offers the transfer. A cancelled run leaves no placed parts and an
        // empty report.
        EXPECT_EQ(session_.Stock().transferGoodOffcuts, c.finished);
        EXPECT_EQ(session_.project().result.PlacedParts.size(), c.finished ? 5u : 0u);
        EXPECT_EQ(session_.Texts().report.empty(), !c.finished);
    }

    // A refused preparation lays nothing out and says so before anything else.
    session_.NewProject();
    std::vector<std::string> events;
    RunProgress progress;
    progress.prepared = [&](const Refusal& p) {
        events.push_back(p.Refused() ? "refused" : "ready");
    };
    progress.candidate = [&](int) { events.push_back("progress"); };
    const RunEnd refused = session_.Run({}, progress);
    EXPECT_EQ(events, std::vector<std::string>{"refused"});
    EXPECT_TRUE(refused.preparation.Refused());
    EXPECT_FALSE(refused.Finished());
    EXPECT_TRUE(session_.Texts().report.empty());
}

TEST(BestYieldProgressLine, SheetCountAndBarPosition) {
    // "%1" is replaced by the count. A line without it gets the count appended, and the empty line
    // gives the bare number.
    EXPECT_EQ(BestSoFarLine("Best so far: %1 sheets", 4), "Best so far: 4 sheets");
    EXPECT_EQ(BestSoFarLine("Najbolje do sada: ", 12), "Najbolje do sada: 12");
    EXPECT_EQ(BestSoFarLine("", 0), "0");
    // What the search minimises: the board area in the area style, then the sheets.
    BestYieldProgress progress;
    progress.sheetsUsed = 3;
    // 1159000000 area units read as 11.59 m² in style 2, or 115900 cm² in style 1, at 10000 units
    // to the square centimetre.
    progress.areaUsed = 1159000000;  // 11.59 square metres
    EXPECT_EQ(BestSoFarLine("Best so far: board area %1, %2 sheet(s)", progress, 2),
              "Best so far: board area 11.59 m\u00B2, 3 sheet(s)");
    EXPECT_EQ(BestSoFarLine("%2 / %1", progress, 1), "3 / 115900 cm\u00B2");
    // A fraction maps to a bar position from 0 to 100. 0.005 and 0.999 round down to 0 and 99, 7
    // is held at 100, and negatives and NaN give 0.
    const std::pair<double, int> positions[] = {
        {0, 0},   {0.005, 0}, {0.5, 50}, {0.999, 99},
        {1, 100}, {7, 100},   {-0.2, 0}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& [fraction, position] : positions)
        EXPECT_EQ(BestProgressPosition(fraction), position) << fraction;
}

TEST_F(ProjectSessionTest, BestYieldBudgetComesFromTheSettingsWithinItsRange) {
    // Each pair is a stored BestTime and the seconds expected. Values below 1 become 1, and values
    // above 3600 become 3600.
    const std::pair<int32_t, double> cases[] = {{10, 10}, {1, 1},       {0, 1},
                                                {-3, 1},  {3600, 3600}, {99999, 3600}};
    for (const auto& [stored, seconds] : cases) {
        settings_.BestTime = stored;
        // The session reads settings_ on each call, so changing the fixture's settings between
        // cases is enough.
        EXPECT_EQ(session_.BestOptions().seconds, seconds) << stored;
    }
}

TEST_F(ProjectSessionTest, AFinishedRunKeepsItsTextsAndOffersEachStockCommandOnce) {
    EnterSmallProject();
    const RunOutcome run = RunAutomatically();
    EXPECT_TRUE(run.Complete());
    // A messageText of 0 means a complete run has nothing to tell the user.
    EXPECT_EQ(run.messageText, 0);
    EXPECT_FALSE(session_.LastRun().layouts.layouts.empty());
    EXPECT_FALSE(session_.Texts().report.empty());
    EXPECT_FALSE(session_.Texts().statistics.usedSheets.empty());
    EXPECT_TRUE(session_.Stock().transferGoodOffcuts);
    EXPECT_TRUE(session_.Stock().subtractUsedSheets);

    const int32_t sheets = session_.project().SheetRowCount;
    EXPECT_TRUE(session_.TransferGoodOffcuts().changed);
    EXPECT_GT(session_.project().SheetRowCount, sheets);
    const int32_t withRemnants = session_.project().SheetRowCount;
    // The transfer is offered once: a second call adds no rows.
    EXPECT_FALSE(session_.TransferGoodOffcuts().changed);
    EXPECT_EQ(session_.project().SheetRowCount, withRemnants);

    // The parts fill one sheet of the first row; the remnants are other sizes.
    EXPECT_TRUE(session_.SubtractUsedSheets().changed);
    // Column 3 of row 1 holds its quantity. The five pieces fill one of the 3 sheets, leaving 2,
    // and a second subtraction takes nothing more.
    EXPECT_EQ(session_.project().sheets.Cell(3, 1), "2");
    EXPECT_FALSE(session_.SubtractUsedSheets().changed);
    EXPECT_EQ(session_.project().sheets.Cell(3, 1), "2");
}

TEST_F(ProjectSessionTest, TheLayoutListFollowsTheGroupingSettingAndTheReportKeepsItsRun) {
    // Two sheets alike: one part each.
    const BandTable noBands;
    // Each 900 x 500 piece needs a sheet of its own. Two would need 1800 of the 1000 length or
    // 1000 of the 600 width, and turned they are 900 across a 600 width.
    ASSERT_TRUE(AppendSheet(session_.project(), {"1000", "600", "3", "board"}, 0).Ok());
    ASSERT_TRUE(
        AppendPart(session_.project(), {"A", "900", "500", "2", "0", "0", 0}, noBands, false, 0)
            .Ok());
    ASSERT_TRUE(RunAutomatically().Complete());
    // layouts refers into the session's last run, so it reflects the regrouping below without
    // being fetched again.
    const LayoutList& layouts = session_.LastRun().layouts;
    ASSERT_EQ(layouts.LayoutCount(), 1);
    // While PrintDuplicate is on, the two identical sheets are one layout repeated twice.
    EXPECT_EQ(layouts.layouts[0].repeatCount, 2);
    const std::string report = session_.Texts().report;

    settings_.PrintDuplicate = false;
    session_.RegroupLayouts();
    ASSERT_EQ(layouts.LayoutCount(), 2);
    EXPECT_EQ(layouts.layouts[1], (Layout{2, 1}));
    // Regrouping changes only the layout list; the report built when the run finished stays as it
    // was.
    EXPECT_EQ(session_.Texts().report, report);
    settings_.PrintDuplicate = true;
    session_.RegroupLayouts();
    EXPECT_EQ(layouts.layouts, (std::vector<Layout>{{1, 2}}));
}

TEST_F(ProjectSessionTest, OffcutsGoThroughTheStoreFromOneProjectToTheNext) {
    session_.SetStore(OffcutStore::InFolder(dir_));
    // The cover title becomes both the holder and the project of each offcut reserved below.
    session_.project().details.coverTitle = "Kitchen";
    settings_.Visak = settings_.Visak2 = 50;
    EnterSmallProject();
    ASSERT_TRUE(RunAutomatically().Complete());
    const int32_t sheets = session_.project().SheetRowCount;
    // With true, the remnants go to the store as well as into the sheet table.
    ASSERT_TRUE(session_.TransferGoodOffcuts(true).changed);
    const StoreOutcome stored = session_.Store().Read();
    ASSERT_TRUE(stored.Ok());
    ASSERT_GE(stored.data.offcuts.size(), 2u);
    // Each stored offcut is a remnant row of this project carrying its code, held for it,
    // and the labels of the result's good offcuts know the codes.
    const auto& codes = session_.OffcutCodes();
    for (std::size_t k = 0; k < stored.data.offcuts.size(); ++k) {
        const StoredOffcut& offcut = stored.data.offcuts[k];
        EXPECT_EQ(offcut.state, OffcutState::Reserved);
        EXPECT_EQ(offcut.holder, "Kitchen");
        EXPECT_EQ(offcut.project, "Kitchen");
        // The remnant rows follow the project's own rows in the store's order. Each is described
        // by text 21 followed by its code, which StoreCodeIn reads back, and each has a length
        // that parses to the stored one.
        const int32_t row = sheets + 1 + static_cast<int32_t>(k);
        EXPECT_EQ(session_.project().sheets.Cell(4, row), "text 21 " + offcut.code);
        EXPECT_EQ(StoreCodeIn(session_.project().sheets.Cell(4, row)), offcut.code);
        EXPECT_EQ(ParseLength(0, session_.project().sheets.Cell(1, row)), offcut.length);
        EXPECT_NE(std::find(codes.begin(), codes.end(), offcut.code), codes.end());
    }
    // A change of language or settings rebuilds the report: the labels still know the codes.
    const std::vector<std::string> given = codes;
    session_.RebuildResults();
    EXPECT_EQ(session_.OffcutCodes(), given);
    // Offcuts divided anew are no longer the stored ones.
    session_.OffcutsResplit();
    EXPECT_TRUE(session_.OffcutCodes().empty());

    // Closed without using them: back in stock for the next project, which takes two.
    ASSERT_TRUE(session_.ReleaseReservations().Ok());
    session_.NewProject();
    EXPECT_TRUE(session_.OffcutCodes().empty());
    session_.project().details.coverTitle = "Bath";
    // The two largest, so that the next job's piece fits on either.
    std::vector<StoredOffcut> largest = stored.data.offcuts;
    std::sort(largest.begin(), largest.end(), [](const StoredOffcut& a, const StoredOffcut& b) {
        // Areas are compared in 64 bits, so the product of two 32-bit sizes cannot overflow.
        return int64_t{a.length} * a.width > int64_t{b.length} * b.width;
    });
    const std::string first = largest[0].code, second = largest[1].code;
    ASSERT_TRUE(session_.TakeFromStore({first, second}).Ok());
    // The new project had no sheet rows, so the two offcuts taken become its rows 1 and 2.
    EXPECT_EQ(session_.project().SheetRowCount, 2);
    // Offcuts have sawn edges: their rows are not trimmed.
    EXPECT_TRUE(SheetRowNoTrim(session_.project(), 1) && SheetRowNoTrim(session_.project(), 2));
    // An offcut already taken is no longer in stock: the request is refused and no row is added.
    EXPECT_EQ(session_.TakeFromStore({first}).messageText, kTextStoreNotInStock);
    EXPECT_EQ(session_.project().SheetRowCount, 2);
    ASSERT_TRUE(
        AppendPart(session_.project(), {"S", "100", "100", "1", "0", "0", 0}, bands_, false, 0)
            .Ok());
    ASSERT_TRUE(RunAutomatically().Complete());
    // The piece lies on one of the two; only that one is used, the other is released.
    ASSERT_TRUE(session_.SubtractUsedSheets().storeMessage.empty());
    ASSERT_TRUE(session_.ReleaseReservations().Ok());
    int used = 0, inStock = 0;
    for (const StoredOffcut& offcut : session_.Store().Read().data.offcuts) {
        if (offcut.code != first && offcut.code != second) continue;
        // Only the two taken offcuts are counted: one must be used by Bath and the other back in
        // stock.
        used += offcut.state == OffcutState::Used && offcut.holder == "Bath";
        inStock += offcut.state == OffcutState::InStock;
    }
    EXPECT_EQ(used, 1);
    EXPECT_EQ(inStock, 1);
}

TEST_F(ProjectSessionTest, AReopenedProjectHoldsTheStoreOffcutsItsRowsName) {
    session_.SetStore(OffcutStore::InFolder(dir_));
    OffcutStore store = OffcutStore::InFolder(dir_);
    // Three offcuts of 5000 x 3000 are added. The codes below rely on the store numbering them
    // R-000001 to R-000003 in the order added.
    ASSERT_TRUE(store.Add(std::vector<StoredOffcut>(3, StoredOffcut{"", 5000, 3000})).Ok());
    ASSERT_TRUE(store.Move({"R-000003"}, OffcutState::Reserved, "Other").Ok());
    Project& p = session_.project();
    p.details.coverTitle = "Bath";
    // The rows name one offcut in stock, one already reserved by Other, and one code the store
    // does not hold.
    for (const char* description : {"Remnant R-000001", "Remnant R-000003", "Remnant R-000077"})
        ASSERT_TRUE(AppendSheet(p, {"500", "300", "1", description}, 0).Ok());
    // R-000003 went to another project meanwhile: the user is told; the unknown code is left.
    const StoreOutcome reserved = session_.ReserveStoreRows();
    // Only R-000003 is reported; the unknown R-000077 is passed over without a message.
    EXPECT_EQ(reserved.messageText, kTextStoreNotInStock);
    EXPECT_EQ(reserved.subject, "R-000003");
    std::vector<std::string> states;
    for (const StoredOffcut& offcut : store.Read().data.offcuts)
        states.push_back(std::string(OffcutStateName(offcut.state)) + " " + offcut.holder);
    // States follow the store's order. An offcut in stock has an empty holder, which is why its
    // string ends in a space.
    EXPECT_EQ(states, (std::vector<std::string>{"reserved Bath", "stock ", "reserved Other"}));
    // Held once: a second call changes nothing, and closing gives it back.
    EXPECT_EQ(session_.ReserveStoreRows().messageText, kTextStoreNotInStock);
    ASSERT_TRUE(session_.ReleaseReservations().Ok());
    EXPECT_EQ(store.Read().data.offcuts[0].state, OffcutState::InStock);
}

TEST_F(ProjectSessionTest, AStoreThatRefusesLeavesTheTableAsItWas) {
    fs::create_directories(dir_);
    // An offcuts.xml that is not a store makes every store operation in this folder fail.
    std::ofstream(dir_ / "offcuts.xml") << "not a store";
    session_.SetStore(OffcutStore::InFolder(dir_));
    EnterSmallProject();
    ASSERT_TRUE(RunAutomatically().Complete());
    const int32_t sheets = session_.project().SheetRowCount;
    const StockOutcome refused = session_.TransferGoodOffcuts(true);
    EXPECT_FALSE(refused.changed);
    // The message is text 700 followed by the path of the file that failed.
    EXPECT_EQ(refused.storeMessage, "text 700 " + (dir_ / "offcuts.xml").string());
    EXPECT_EQ(session_.project().SheetRowCount, sheets);
    EXPECT_TRUE(session_.Stock().transferGoodOffcuts);
    // A code is "R-" followed by six digits, anywhere in the description. "R-12" has too few
    // digits and yields no code.
    const std::pair<const char*, const char*> descriptions[] = {{"Remnant R-000123", "R-000123"},
                                                                {"R-000007 Oak", "R-000007"},
                                                                {"Remnant R-12", ""},
                                                                {"Remnant", ""},
                                                                {"", ""}};
    for (const auto& [description, code] : descriptions)
        EXPECT_EQ(StoreCodeIn(description), code) << description;
}

TEST_F(ProjectSessionTest, AnIncompleteRunOffersNoStockAndTheNextStartTakesItBack) {
    EnterSmallProject();
    ASSERT_TRUE(RunAutomatically().Complete());
    // A part that fits on no sheet: the new result is not complete, and the stock commands
    // of the last one do not apply to it.
    ASSERT_TRUE(
        AppendPart(session_.project(), {"C", "3000", "300", "1", "0", "0", 0}, bands_, false, 0)
            .Ok());
    const RunOutcome run = RunAutomatically();
    EXPECT_FALSE(run.allPlaced);
    EXPECT_EQ(run.messageText, kTextNotAllPlaced);
    // The commands offered after the first complete run are withdrawn as well.
    EXPECT_FALSE(session_.Stock().transferGoodOffcuts);
    EXPECT_FALSE(session_.Stock().subtractUsedSheets);
    EXPECT_FALSE(session_.TransferGoodOffcuts().changed);
}

TEST_F(ProjectSessionTest, GivingUpAManualRunForgetsItsResult) {
    EnterSmallProject();
    ASSERT_TRUE(RunAutomatically().Complete());
    // Giving up clears everything the automatic run left: result, layouts, texts, statistics and
    // the stock offer.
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
    session_.NewProject();
    EXPECT_FALSE(session_.Modified());
    EXPECT_EQ(session_.project().SheetRowCount, 0);

    EnterSmallProject();
    const fs::path file = dir_ / "small.trp";
    const SavePlan plan = session_.PlanSave(false, false);
    EXPECT_EQ(plan.refusal.text, 0);
    EXPECT_TRUE(plan.needsDialog);  // a new project has no name yet
    // Saving under a path makes that path the project's own file name and clears Modified.
    ASSERT_EQ(session_.Save(false, false, file.string()).refusal.text, 0);
    EXPECT_FALSE(session_.Modified());
    EXPECT_EQ(session_.OwnFileName(), file.string());
    EXPECT_FALSE(session_.PlanSave(false, false).needsDialog);

    // The file keeps the layouts: a run leaves something to save.
    ASSERT_TRUE(RunAutomatically().Complete());
    EXPECT_TRUE(session_.Modified());
    // An export is no save of the project.
    ASSERT_EQ(session_.Save(true, true, (dir_ / "small.xml").string()).refusal.text, 0);
    EXPECT_TRUE(session_.Modified());
    EXPECT_EQ(session_.OwnFileName(), file.string());
    // Without a path, the save goes to the project's own file name.
    ASSERT_EQ(session_.Save(false, false).refusal.text, 0);
    EXPECT_FALSE(session_.Modified());

    // Editing a cell and writing the old text back leaves nothing to save.
    Project& project = session_.project();
    const std::string before = project.parts.Cell(4, 1);
    // Modified compares the project with its saved state, so writing the old text back clears it
    // again.
    project.parts.SetCell(4, 1, "X");
    EXPECT_TRUE(session_.Modified());
    project.parts.SetCell(4, 1, before);
    EXPECT_FALSE(session_.Modified());
}

TEST_F(ProjectSessionTest, ALoadIsUnmodifiedAndAddedRowsAreNot) {
    EnterSmallProject();
    const fs::path file = dir_ / "small.trp";
    ASSERT_EQ(session_.Save(true, false, file.string()).refusal.text, 0);
    // The project is cleared so that the load starts from an empty table.
    session_.NewProject();

    // A replacing load gives two rows, takes the file as its own name, and leaves the project
    // unmodified.
    const SessionLoadOutcome loaded = session_.Load(file.string(), false, LoadSource::OpenDialog);
    ASSERT_EQ(loaded.file.status, LoadStatus::Loaded);
    EXPECT_TRUE(loaded.ownFileNameChanged);
    EXPECT_FALSE(loaded.reopened);  // LoadSema keeps the results view closed
    EXPECT_EQ(session_.project().PartRowCount, 2);
    EXPECT_FALSE(session_.Modified());

    // An appending load doubles the rows to four and keeps the file name. The project is modified,
    // since the added rows are not in its file.
    const SessionLoadOutcome added = session_.Load(file.string(), true, LoadSource::OpenDialog);
    ASSERT_EQ(added.file.status, LoadStatus::Loaded);
    EXPECT_FALSE(added.ownFileNameChanged);
    EXPECT_EQ(session_.project().PartRowCount, 4);
    EXPECT_TRUE(session_.Modified());

    // A load that fails changes nothing.
    const SessionLoadOutcome missing =
        session_.Load((dir_ / "missing.trp").string(), false, LoadSource::OpenDialog);
    EXPECT_EQ(missing.file.status, LoadStatus::OpenFailed);
    EXPECT_EQ(missing.file.refusal.text, kTextCannotOpenProject);
    EXPECT_EQ(session_.project().PartRowCount, 4);
    EXPECT_EQ(session_.OwnFileName(), file.string());
}

TEST_F(ProjectSessionTest, NothingToSaveIsRefused) {
    // An empty project is refused both when planning a save and when saving, and no file is
    // written.
    EXPECT_EQ(session_.PlanSave(false, false).refusal.text, kTextProjectNotSaved);
    EXPECT_EQ(session_.Save(true, false, (dir_ / "empty.trp").string()).refusal.text,
              kTextProjectNotSaved);
    EXPECT_FALSE(fs::exists(dir_ / "empty.trp"));
}

}  // namespace
}  // namespace trimora

// Runs by material: every part on a sheet of its own material, the results joined.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/materials.h"
#include "core/tables.h"
#include "optimiser/material_runs.h"
#include "optimiser/stock.h"
#include "session/project_session.h"

namespace trimora {
namespace {

namespace fs = std::filesystem;

// Appends a "board" row through AppendSheet, then sets the material on the row just added, which
// is SheetRowCount because rows count from 1. A failed append returns from this helper before any
// material is set.
void AddSheet(Project& p, const std::string& length, const std::string& width,
              const std::string& quantity, const std::string& material) {
    ASSERT_TRUE(AppendSheet(p, {length, width, quantity, "board"}, 0).Ok());
    p.sheets.At(p.SheetRowCount).material = material;
}

// Appends a part row with the given sizes, then sets its material and grain text on the row just
// added. The grain defaults to "0"; only the doors pass "1".
void AddPart(Project& p, const std::string& initials, const std::string& length,
             const std::string& width, const std::string& quantity, const std::string& material,
             const std::string& grain = "0") {
    ASSERT_TRUE(AppendPart(p, {initials, length, width, quantity, "0", "0", 0}, {}, false, 0).Ok());
    p.parts.At(p.PartRowCount).material = material;
    p.parts.At(p.PartRowCount).grain.text = grain;
}

// A kitchen cut from three boards of one size: white carcasses, oak fronts, HDF backs (the
// backs typed in another case and with spaces), and glass shelves no board is of.
void EnterKitchen(Project& p) {
    AddSheet(p, "2800", "2070", "3", "Melamine white 18");
    AddSheet(p, "2800", "2070", "2", "Oak 18");
    AddSheet(p, "2800", "2070", "2", "HDF 3");
    AddSheet(p, "1200", "600", "1", "Oak 18");  // a remnant of oak
    AddPart(p, "SIDE", "720", "560", "8", "Melamine white 18");
    AddPart(p, "SHELF", "764", "540", "8", "Melamine white 18");
    AddPart(p, "DOOR", "716", "396", "8", "Oak 18", "1");
    AddPart(p, "DRAWER", "396", "180", "6", "oak 18");
    AddPart(p, "BACK", "760", "716", "4", " hdf 3 ");
    AddPart(p, "GLASS", "700", "300", "2", "Glass 4");
}

// Sheet numbers start at 1, so sheet n is SheetInstances[n - 1]. Its row names the sheet table row
// whose material the run used.
const std::string& MaterialOfSheet(const Project& p, int32_t sheet) {
    return RunSheetMaterial(p, p.input.SheetInstances[static_cast<size_t>(sheet) - 1].row);
}

// The session's text lookup answers "text n", so messages can be checked by their text numbers.
class MaterialRunsTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings_.JedMere = 0;  // mm
        settings_.autoparam = 0;
        settings_.Visak = settings_.Visak2 = 500;
    }
    Settings settings_;
    BandTable bands_;
    ProjectSession session_{settings_, bands_, [](int n) { return "text " + std::to_string(n); },
                            fs::path(TRIMORA_SOURCE_DATA_DIR)};
};

TEST_F(MaterialRunsTest, EveryMethodPlacesEachPartOnASheetOfItsOwnMaterialOnly) {
    const RunKind kinds[] = {RunKind::automatic, RunKind::bestYield, RunKind::manual};
    for (const RunKind kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        session_.NewProject();
        EnterKitchen(session_.project());
        RunMethod method;
        method.kind = kind;
        method.seconds = 0.5;
        const RunEnd run = session_.Run(method);
        ASSERT_TRUE(run.Finished());
        const Project& p = session_.project();

        // Numbered on from one material to the next: 1..n, each material's sheets together.
        const auto& sheets = p.input.SheetInstances;
        // Three, two and two full boards plus the one oak remnant give 3 + 2 + 2 + 1 = 8 sheet
        // instances.
        ASSERT_EQ(sheets.size(), 8u);
        std::vector<std::string> blocks;
        for (size_t k = 0; k < sheets.size(); ++k) {
            EXPECT_EQ(sheets[k].number, static_cast<int32_t>(k) + 1);
            const std::string key = MaterialKey(RunSheetMaterial(p, sheets[k].row));
            // A new block starts only where the material changes. A material whose sheets were
            // split by another would therefore appear twice and fail the comparison below.
            if (blocks.empty() || blocks.back() != key) blocks.push_back(key);
        }
        // (Rows of equal area may come in either order from the sort.)
        std::sort(blocks.begin(), blocks.end());
        // The expected keys are lower case, although the sheets were typed "HDF 3" and "Oak 18".
        EXPECT_EQ(blocks, (std::vector<std::string>{"hdf 3", "melamine white 18", "oak 18"}));

        std::map<std::string, int> placed;
        for (const PlacedPart& part : p.result.PlacedParts) {
            const std::string& material = p.parts[part.row].material;
            // SameMaterial must pair the sheet's "Oak 18" with the drawers' "oak 18", and "HDF 3"
            // with the backs' " hdf 3 ".
            EXPECT_TRUE(SameMaterial(MaterialOfSheet(p, part.sheet), material))
                << p.parts[part.row].initials << " on sheet " << part.sheet;
            ++placed[p.parts[part.row].initials];
        }
        EXPECT_EQ(placed, (std::map<std::string, int>{
                              {"SIDE", 8}, {"SHELF", 8}, {"DOOR", 8}, {"DRAWER", 6}, {"BACK", 4}}));
        for (const Offcut& offcut : p.result.Offcuts)
            EXPECT_TRUE(offcut.sheet >= 1 && offcut.sheet <= 8);

        // The glass has no board: it stays off, and says why.
        EXPECT_FALSE(run.outcome.allPlaced);
        ASSERT_EQ(run.outcome.unplacedLines.size(), 1u);
        EXPECT_NE(run.outcome.unplacedLines[0].find("GLASS"), std::string::npos);
        // The reason line carries text 850 followed directly by the material the part asked for.
        EXPECT_NE(run.outcome.unplacedLines[0].find("text 850Glass 4"), std::string::npos)
            << run.outcome.unplacedLines[0];
    }
}

TEST_F(MaterialRunsTest, StockCommandsKeepTheMaterialOfEverySheet) {
    Project& p = session_.project();
    EnterKitchen(p);
    // Removing the last part row and lowering the count by hand leaves a board for every material,
    // so the default run must be complete.
    p.parts.RemoveRow(p.PartRowCount);  // the glass: every other piece finds its board
    --p.PartRowCount;
    ASSERT_TRUE(session_.Run({}).outcome.Complete());

    // Remnants are boards of the material they were cut from.
    std::map<std::string, int> offcutsOf;
    const std::vector<int32_t> layoutSheets = [&] {
        std::vector<int32_t> s;
        for (const Layout& layout : session_.LastRun().layouts.layouts) s.push_back(layout.sheet);
        return s;
    }();
    GoodOffcutRules rules;
    rules.minLength = rules.minWidth = 500;
    // Good offcuts of at least 500 each way are counted by the material of the sheet they lie on.
    for (const GoodOffcut& good : GoodOffcuts(p, layoutSheets, rules))
        ++offcutsOf[MaterialKey(MaterialOfSheet(p, p.result.Offcuts[good.index].sheet))];
    ASSERT_FALSE(offcutsOf.empty());
    const int32_t rowsBefore = p.SheetRowCount;
    ASSERT_TRUE(session_.TransferGoodOffcuts().changed);
    std::map<std::string, int> remnantsOf;
    for (int32_t r = rowsBefore + 1; r <= p.SheetRowCount; ++r)
        ++remnantsOf[MaterialKey(p.sheets[r].material)];
    EXPECT_EQ(remnantsOf, offcutsOf);

    // Sheets of one size but three materials come off the row of their own material.
    std::map<std::string, int> used;
    // The vector has one slot more than there are instances, so it can be indexed by the 1-based
    // sheet number. Each used sheet is counted once, however many parts it holds.
    std::vector<bool> counted(p.input.SheetInstances.size() + 1, false);
    for (const PlacedPart& part : p.result.PlacedParts)
        if (!counted[static_cast<size_t>(part.sheet)]) {
            counted[static_cast<size_t>(part.sheet)] = true;
            const SheetInstance& s = p.input.SheetInstances[static_cast<size_t>(part.sheet) - 1];
            // The 2800 typed for the full boards is held as 28000, so this counts full boards
            // only, not the 1200 oak remnant.
            if (s.length == 28000) ++used[MaterialKey(MaterialOfSheet(p, part.sheet))];
        }
    const std::map<std::string, int> stock = {{"melamine white 18", 3}, {"oak 18", 2}, {"hdf 3", 2}};
    ASSERT_TRUE(session_.SubtractUsedSheets().changed);
    for (int32_t r = 1; r <= p.SheetRowCount; ++r) {
        const SheetRow& row = p.sheets[r];
        if (row.length.text != "2800" || row.description != "board") continue;  // no remnant
        const std::string key = MaterialKey(row.material);
        // The three full-board rows share one size, yet each must lose only the sheets of its own
        // material. For example, oak 18 goes from 2 down to 2 minus the full oak boards used.
        EXPECT_EQ(row.quantity.text, std::to_string(stock.at(key) - used[key])) << key;
    }
}

// One material everywhere is no material: the same generator state gives the same layouts.
TEST(MaterialRuns, OneMaterialRunsExactlyAsNone) {
    // Captureless lambdas convert to this plain function pointer, so one table drives all three
    // methods. An ASSERT inside one returns only from that lambda.
    struct Method {
        const char* name;
        void (*run)(Project&);
    };
    const Method methods[] = {
        {"automatic",
         [](Project& p) {
             // A fresh default generator in each call gives both projects the same starting state.
             LayoutRandom random;
             ASSERT_TRUE(RunAutomaticByMaterial(p, 100, random));
         }},
        {"best yield",
         [](Project& p) {
             BestYieldOptions options;
             options.seconds = 0;
             // A zero time budget, one thread and a cap of 300 steps set the same search for both
             // projects.
             options.threads = 1;
             options.maxSteps = 300;
             RunBestYieldByMaterial(p, options);
         }},
        {"manual", [](Project& p) { ASSERT_EQ(RunManualLayout(p, {}), 0); }},
    };
    for (const Method& method : methods) {
        SCOPED_TRACE(method.name);
        Project plain, oak;
        AddSheet(plain, "2800", "2070", "3", "");
        AddSheet(plain, "1200", "600", "2", "");
        AddPart(plain, "A", "720", "560", "9", "");
        AddPart(plain, "B", "764", "540", "7", "");
        AddPart(plain, "C", "396", "180", "11", "");
        // The copy is taken before any preparation, so the projects differ only in the materials
        // set next.
        oak = plain;
        for (int32_t r = 1; r <= oak.SheetRowCount; ++r) oak.sheets.At(r).material = "Oak";
        // Parts say " OAK" and sheets say "Oak": the leading space and the case differ, yet all
        // must count as one material.
        for (int32_t r = 1; r <= oak.PartRowCount; ++r) oak.parts.At(r).material = " OAK";
        for (Project* p : {&plain, &oak}) {
            ASSERT_FALSE(PrepareOptimiserInput(*p, 0, 40).Refused());
            method.run(*p);
        }
        EXPECT_FALSE(plain.result.PlacedParts.empty());
        // Equal results and equal instances show that the material split changed neither the
        // layouts nor the sheet numbering.
        EXPECT_EQ(oak.result, plain.result);
        EXPECT_EQ(oak.input.SheetInstances, plain.input.SheetInstances);
    }
}

TEST(MaterialRuns, KeepOnlyMaterialLeavesTheRowsOfThatMaterial) {
    Project p;
    EnterKitchen(p);
    // No row is of walnut, so the call returns false and all four sheet rows stay.
    EXPECT_FALSE(KeepOnlyMaterial(p, "Walnut"));
    EXPECT_EQ(p.SheetRowCount, 4);
    ASSERT_TRUE(KeepOnlyMaterial(p, "OAK 18"));
    // What remains is the full oak board and the 1200 remnant, 2 + 1 = 3 sheets, plus DOOR and
    // DRAWER, matched despite case, with 8 + 6 = 14 pieces.
    EXPECT_EQ(p.SheetRowCount, 2);
    EXPECT_EQ(p.SheetQuantityTotal, 3);
    ASSERT_EQ(p.PartRowCount, 2);
    EXPECT_EQ(p.parts[1].initials, "DOOR");
    EXPECT_EQ(p.parts[2].initials, "DRAWER");
    EXPECT_EQ(p.PartQuantityTotal, 14);
}

}  // namespace
}  // namespace trimora

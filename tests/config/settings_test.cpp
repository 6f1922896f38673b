/*
 * Tests loading and saving the program's settings through an in-memory store that records each
 * write in order. LoadSettings creates any missing value with its default. It replaces values of
 * the wrong kind or range with the default in its result, without rewriting the store. It also
 * chooses the interface language from the installer hand-over, the stored language or the locale,
 * and reports the starting file name. SaveSettings writes a fixed list back, taking the language,
 * project path and window placement from its arguments; import-dialog values and fitting a saved
 * window onto the screen are tested separately.
 */
#include "config/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "config/memory_store.h"

namespace trimora {
namespace {

// Program folder; defaults such as the sound file and the Projects folder are built beneath it.
const std::filesystem::path kFolder = "/opt/trimora";

// Order in which a load creates missing values in an empty store; each entry is a value present
// after that load.
const std::vector<std::string> kMainReadOrder = {
    "iLang",
    "Jezik",
    "JedMere",
    "AreaStyle",
    "Zvuk",
    "SoundPath",
    "DefFont",
    "StatFontSize",
    "ProjectPath",
    "PrintCover",
    "PrintReport",
    "PrintDuplicate",
    "ManualDuplicate",
    "Testera",
    "Kantiranje",
    "Visak",
    "Visak2",
    "NADMERA",
    "CENA1",
    "CENA2",
    "CENA3",
    "CENA4",
    "CompanyName",
    "CompanyDetails",
    "DateFormat",
    "LayoutSrafura",
    "LoadSema",
    "LoadReport",
    "DefSheetWidth",
    "DefSheetHeight",
    "rp1",
    "rp2",
    "rp3",
    "rp4",
    "rp5",
    "XlConvComma",
    "XlAutoPref",
    "XlAppend",
    "frmpos",
    "frmtop",
    "frmleft",
    "frmwidth",
    "frmheight",
    "frmstate",
    "manparam",
    "autoparam",
    "BestTime",
    "TrimLength",
    "TrimWidth",
    "MaxStages",
    "FirstCut",
};

// Order of writes in a save. It differs from the read order, for example ManualDuplicate follows
// manparam, and it leaves out iLang, which the save does not write.
const std::vector<std::string> kSaveOrder = {
    "Jezik",
    "JedMere",
    "AreaStyle",
    "Testera",
    "CENA1",
    "CENA2",
    "CENA3",
    "CENA4",
    "Visak",
    "Visak2",
    "NADMERA",
    "Kantiranje",
    "Zvuk",
    "SoundPath",
    "ProjectPath",
    "CompanyName",
    "CompanyDetails",
    "DateFormat",
    "DefFont",
    "StatFontSize",
    "PrintDuplicate",
    "PrintCover",
    "PrintReport",
    "LayoutSrafura",
    "LoadSema",
    "LoadReport",
    "DefSheetWidth",
    "DefSheetHeight",
    "rp1",
    "rp2",
    "rp3",
    "rp4",
    "rp5",
    "XlConvComma",
    "XlAutoPref",
    "XlAppend",
    "frmpos",
    "frmtop",
    "frmleft",
    "frmwidth",
    "frmheight",
    "frmstate",
    "manparam",
    "ManualDuplicate",
    "autoparam",
    "BestTime",
    "TrimLength",
    "TrimWidth",
    "MaxStages",
    "FirstCut",
};

// The import dialog's values, kept apart from the main list: the main load does not create them
// and the main save does not write them.
const std::vector<std::string> kImportOrder = {
    "wbtable", "wstable", "tablecol1", "tablecol2", "tablecol3", "tablecol4", "tablecol5",
    "wbelem",  "wselem",  "elemcol1",  "elemcol2",  "elemcol3",  "elemcol4",  "elemcol5",
};

TEST(LoadSettings, EmptyStoreGetsEveryDefault) {
    MemoryStore store;
    const LoadedSettings loaded = LoadSettings(store, kFolder, "en_US.UTF-8");

    // Every value is created in table order, then iLang is marked as taken over and the
    // language chosen from the locale is stored.
    std::vector<std::string> expectedWrites = kMainReadOrder;
    // Two extra writes follow the creation pass: iLang becomes "Finished", and Jezik becomes the
    // language picked from en_US.
    expectedWrites.push_back("iLang");
    expectedWrites.push_back("Jezik");
    EXPECT_EQ(store.WriteLog(), expectedWrites);
    // Rewriting iLang and Jezik adds no entries, so the store holds one value per listed name.
    EXPECT_EQ(store.Values().size(), kMainReadOrder.size());

    Settings expected = DefaultSettings(kFolder);
    // The result carries the hand-over marker and the chosen language; every other field equals
    // the default.
    expected.iLang = "Finished";
    expected.Jezik = "English";
    EXPECT_EQ(loaded.settings, expected);
    EXPECT_EQ(loaded.settings.SoundPath, "/opt/trimora/sound.wav");
    // With no earlier project, the start file name is the default ProjectPath.
    EXPECT_EQ(loaded.currentFileName, "/opt/trimora/Projects");

    // Kinds and defaults as stored.
    EXPECT_EQ(store.ReadString("iLang"), "Finished");
    EXPECT_EQ(store.ReadString("Jezik"), "English");
    EXPECT_EQ(store.ReadInteger("JedMere"), 1);
    EXPECT_EQ(store.ReadInteger("Zvuk"), 1);
    EXPECT_EQ(store.ReadInteger("PrintCover"), 0);
    // A shop's sizes: a 4 mm kerf, 100 mm good offcuts, a 2800 x 2070 mm sheet; no company.
    EXPECT_EQ(store.ReadInteger("Testera"), 40);
    EXPECT_EQ(store.ReadInteger("Visak"), 1000);
    EXPECT_EQ(store.ReadInteger("Visak2"), 1000);
    // Lengths are in tenths of a millimetre, so 28000 is the 2800 mm width.
    EXPECT_EQ(store.ReadInteger("DefSheetWidth"), 28000);
    EXPECT_EQ(store.ReadInteger("DefSheetHeight"), 20700);
    EXPECT_EQ(store.ReadDouble("CENA3"), 0.0);
    EXPECT_EQ(store.ReadString("CompanyName"), "");
    EXPECT_EQ(store.ReadString("CompanyDetails"), "");
    EXPECT_EQ(store.ReadString("DateFormat"), "dd/mm/yyyy");
    EXPECT_EQ(store.ReadString("ProjectPath"), "/opt/trimora/Projects");
    EXPECT_EQ(store.ReadString("rp5"), "");
    EXPECT_EQ(store.ReadInteger("frmtop"), 10);
    EXPECT_EQ(store.ReadInteger("autoparam"), 2);
    EXPECT_FALSE(store.ValueExists("wbtable"));  // the import dialog creates its own
}

TEST(LoadSettings, ExistingValuesAreNotRewritten) {
    MemoryStore store;
    LoadSettings(store, kFolder, "en");
    // Only writes made by the second load are checked.
    store.ClearWriteLog();
    store.Put("JedMere", int32_t{4});
    // A settings file from before the shop defaults keeps its own values.
    store.Put("Testera", int32_t{4});
    store.Put("Visak", int32_t{60});
    store.Put("DefSheetWidth", int32_t{270});
    store.Put("CompanyName", std::string("Velmar"));
    const LoadedSettings loaded = LoadSettings(store, kFolder, "en");
    // With every value present and iLang already "Finished", the load writes nothing, even where
    // values differ from the defaults.
    EXPECT_TRUE(store.WriteLog().empty());
    EXPECT_EQ(loaded.settings.JedMere, 4);
    EXPECT_EQ(loaded.settings.Testera, 4);
    EXPECT_EQ(loaded.settings.Visak, 60);
    EXPECT_EQ(loaded.settings.DefSheetWidth, 270);
    EXPECT_EQ(loaded.settings.CompanyName, "Velmar");
}

// One language case; a nullopt field is left out of the store.
struct LanguageCase {
    std::optional<std::string> iLang;  // nullopt: missing
    std::optional<std::string> jezik;
    const char* locale;
    const char* language;
};

TEST(LoadSettings, ChoosesTheLanguage) {
    // The sr, hr and bs locales and "SH", in any of the separator forms shown, give Srpski, while
    // shn_MM shows that merely starting with those letters is not enough. Any other or empty
    // locale gives English. A non-empty iLang other than "Finished" is the installer's choice,
    // with "0" meaning Srpski. Once iLang is "Finished", Jezik decides, and a missing, "0" or
    // empty Jezik gives Srpski.
    const LanguageCase cases[] = {
        // first start without installer: the system locale decides
        {std::nullopt, std::nullopt, "sr_RS.UTF-8", "Srpski"},
        {std::nullopt, std::nullopt, "sr-Latn-RS", "Srpski"},
        {"", std::nullopt, "hr_HR", "Srpski"},
        {"", std::nullopt, "bs_BA@latin", "Srpski"},
        {"", std::nullopt, "SH", "Srpski"},
        {"", std::nullopt, "en_US.UTF-8", "English"},
        {"", std::nullopt, "shn_MM", "English"},
        {"", std::nullopt, "de_DE", "English"},
        {"", std::nullopt, "", "English"},
        {"", "Srpski", "en_US", "English"},  // a not-taken-over iLang wins over Jezik
        // installer hand-over
        {"U.S. English", std::nullopt, "sr_RS", "English"},
        {"Deutsch", "Srpski", "en_US", "Deutsch"},
        {"0", std::nullopt, "en_US", "Srpski"},
        // later starts: Jezik decides
        {"Finished", "English", "sr_RS", "English"},
        {"Finished", std::nullopt, "en_US", "Srpski"},
        {"Finished", "0", "en_US", "Srpski"},
        {"Finished", "", "hr_HR", "Srpski"},
    };
    for (const auto& c : cases) {
        MemoryStore store;
        if (c.iLang) store.Put("iLang", *c.iLang);
        if (c.jezik) store.Put("Jezik", *c.jezik);
        const LoadedSettings loaded = LoadSettings(store, kFolder, c.locale);
        EXPECT_EQ(loaded.language, c.language)
            << "iLang " << c.iLang.value_or("<missing>") << ", Jezik "
            << c.jezik.value_or("<missing>") << ", locale " << c.locale;
        // Whichever branch chose, the load leaves iLang marked as taken over.
        EXPECT_EQ(store.ReadString("iLang"), "Finished");
        // Stored at once, so that the next start chooses the same.
        EXPECT_EQ(store.ReadString("Jezik"), c.language);
    }
}

TEST(LoadSettings, InstallerLanguageIsKeptAfterTheFirstClose) {
    MemoryStore store;
    store.Put("iLang", std::string("U.S. English"));
    // The locale alone would give Srpski, so English here can only come from the installer's
    // value.
    LoadedSettings first = LoadSettings(store, kFolder, "sr_RS");
    ASSERT_EQ(first.language, "English");
    EXPECT_EQ(store.ReadString("Jezik"), "English");  // stored at once
    // The save writes its language argument into Jezik, so the choice outlives the installer
    // marker.
    SaveSettings(store, first.settings, first.language, first.currentFileName, {});
    EXPECT_EQ(store.ReadString("Jezik"), "English");
    // iLang is now "Finished", so Jezik decides.
    EXPECT_EQ(LoadSettings(store, kFolder, "sr_RS").language, "English");
}

TEST(LoadSettings, WrongKindOrRangeFallsBackToTheDefault) {
    MemoryStore store;
    // Each value has the wrong kind (text or a double where an integer belongs, text where a
    // double belongs), is not finite, overflows a float, or lies outside its field's range.
    store.Put("JedMere", std::string("abc"));
    store.Put("AreaStyle", int32_t{9});
    store.Put("Zvuk", 2.5);
    store.Put("DefFont", int32_t{5});
    store.Put("CENA1", std::string("12"));
    store.Put("CENA2", std::numeric_limits<double>::quiet_NaN());
    store.Put("CENA3", 1e300);  // beyond single precision
    store.Put("Testera", int32_t{70000});
    store.Put("Visak", int32_t{-5});
    store.Put("LayoutSrafura", int32_t{2});
    store.Put("frmstate", int32_t{3});
    store.Put("autoparam", int32_t{-1});
    store.Put("XlAutoPref", int32_t{3});
    store.Put("StatFontSize", int32_t{0});
    // The load does not fail; each bad value is replaced in the result only.
    const Settings s = LoadSettings(store, kFolder, "en").settings;
    const Settings d = DefaultSettings(kFolder);
    EXPECT_EQ(s.JedMere, d.JedMere);
    EXPECT_EQ(s.AreaStyle, d.AreaStyle);
    EXPECT_EQ(s.Zvuk, d.Zvuk);
    EXPECT_EQ(s.DefFont, d.DefFont);
    EXPECT_EQ(s.CENA1, d.CENA1);
    EXPECT_EQ(s.CENA2, d.CENA2);
    EXPECT_EQ(s.CENA3, d.CENA3);
    EXPECT_EQ(s.Testera, d.Testera);
    EXPECT_EQ(s.Visak, d.Visak);
    EXPECT_EQ(s.LayoutSrafura, d.LayoutSrafura);
    EXPECT_EQ(s.frmstate, d.frmstate);
    EXPECT_EQ(s.autoparam, d.autoparam);
    EXPECT_EQ(s.XlAutoPref, d.XlAutoPref);
    EXPECT_EQ(s.StatFontSize, d.StatFontSize);
    // The damaged value stays in the store until the next save replaces it.
    EXPECT_EQ(store.ReadString("JedMere"), "abc");
}

TEST(LoadSettings, BestTimeIsBroughtIntoItsRange) {
    struct Case {
        std::optional<int32_t> stored;  // nullopt: a text where a number belongs
        int32_t loaded;
    };
    // Values below 1 become 1 and values above 3600 become 3600, INT32_MAX included; text falls
    // back to the default 10.
    const Case cases[] = {
        {0, 1},
        {-5, 1},
        {1, 1},
        {37, 37},
        {3600, 3600},
        {3601, 3600},
        {std::numeric_limits<int32_t>::max(), 3600},
        {std::nullopt, 10},
    };
    for (const Case& c : cases) {
        MemoryStore store;
        if (c.stored)
            store.Put("BestTime", *c.stored);
        else
            store.Put("BestTime", std::string("ten"));
        EXPECT_EQ(LoadSettings(store, kFolder, "en").settings.BestTime, c.loaded)
            << c.stored.value_or(-1);
    }
    MemoryStore fresh;
    // An empty store gets 10, which is also written.
    EXPECT_EQ(LoadSettings(fresh, kFolder, "en").settings.BestTime, 10);
    EXPECT_EQ(fresh.ReadInteger("BestTime"), 10);
}

TEST(LoadSettings, ValidEdgeValuesAreTaken) {
    MemoryStore store;
    // Edge values that must still be accepted. Together with the previous test, Testera takes
    // 65535 but refuses 70000.
    store.Put("Testera", int32_t{65535});
    store.Put("JedMere", int32_t{5});
    store.Put("AreaStyle", int32_t{0});
    store.Put("LayoutSrafura", int32_t{50});
    store.Put("Zvuk", int32_t{7});        // any non-zero integer is true
    store.Put("frmtop", int32_t{-1200});  // a monitor left of or above the main one
    store.Put("CENA1", 12.25);
    const Settings s = LoadSettings(store, kFolder, "en").settings;
    EXPECT_EQ(s.Testera, 65535);
    EXPECT_EQ(s.JedMere, 5);
    EXPECT_EQ(s.AreaStyle, 0);
    EXPECT_EQ(s.LayoutSrafura, 50);
    EXPECT_TRUE(s.Zvuk);
    EXPECT_EQ(s.frmtop, -1200);
    EXPECT_FLOAT_EQ(s.CENA1, 12.25f);
}

TEST(LoadSettings, EmptyProjectPathMeansTheProjectsFolder) {
    MemoryStore store;
    // An empty ProjectPath is a stored value, not a missing one, so it is not replaced by the
    // default.
    store.Put("ProjectPath", std::string());
    const LoadedSettings loaded = LoadSettings(store, kFolder, "en");
    // The start file name falls back to the Projects folder with a trailing separator, unlike the
    // default ProjectPath of the empty-store test.
    EXPECT_EQ(loaded.currentFileName, "/opt/trimora/Projects/");
    EXPECT_EQ(loaded.settings.ProjectPath, "");
}

TEST(LoadSettings, InstalledProgramStartsInTheUsersProjectsFolder) {
    // The sound comes with the program; projects start in the user's documents.
    const ProgramFolders folders("/usr/share/trimora", "/home/ana/.local/share/Trimora",
                                 "/home/ana/Documents/Trimora");
    MemoryStore store;
    // A fresh store takes the sound from the first folder and the projects folder from the third.
    const LoadedSettings loaded = LoadSettings(store, folders, "en");
    EXPECT_EQ(loaded.currentFileName, "/home/ana/Documents/Trimora");
    EXPECT_EQ(loaded.settings.SoundPath, "/usr/share/trimora/sound.wav");
    EXPECT_EQ(store.ReadString("ProjectPath"), "/home/ana/Documents/Trimora");

    // The program folder's Projects, remembered from a start before the installation, is
    // read-only now: the dialogs start in the user's projects folder instead.
    MemoryStore before;
    before.Put("ProjectPath", std::string("/usr/share/trimora/Projects/"));
    // A remembered path that is exactly the program folder's Projects folder is replaced by the
    // user's projects folder.
    EXPECT_EQ(LoadSettings(before, folders, "en").currentFileName, "/home/ana/Documents/Trimora");
    before.Put("ProjectPath", std::string("/usr/share/trimora/Projects/kitchen.trp"));
    // A file inside that folder is kept as the start file name.
    EXPECT_EQ(LoadSettings(before, folders, "en").currentFileName,
              "/usr/share/trimora/Projects/kitchen.trp");
}

TEST(LoadSettings, StoreThatRefusesWritesStillGivesDefaults) {
    MemoryStore store;
    store.SetRefuseWrites(true);
    const LoadedSettings loaded = LoadSettings(store, kFolder, "hr_HR");
    Settings expected = DefaultSettings(kFolder);
    expected.iLang = "Finished";
    // Defaults still come back, differing only in iLang, and the language is still chosen from
    // hr_HR.
    EXPECT_EQ(loaded.settings, expected);
    EXPECT_EQ(loaded.language, "Srpski");
    // Nothing reached the store, and the load did not fail.
    EXPECT_TRUE(store.Values().empty());
}

TEST(SaveSettings, WritesTheListedValuesInOrder) {
    MemoryStore store;
    Settings s = DefaultSettings(kFolder);
    // Values the save must ignore: Jezik and ProjectPath come from its arguments instead.
    s.Jezik = "Stale";
    s.ProjectPath = "stale";
    s.CENA1 = 12.5f;
    s.Testera = 40000;
    SaveSettings(store, s, "English", "C:\\p\\a.trp", WindowPlacement{20, 30, 800, 600, 2});
    // The log equals kSaveOrder, so each listed value is written once and nothing else is written.
    EXPECT_EQ(store.WriteLog(), kSaveOrder);
    EXPECT_FALSE(store.ValueExists("iLang"));
    EXPECT_EQ(store.ReadString("Jezik"), "English");
    EXPECT_EQ(store.ReadString("ProjectPath"), "C:\\p\\a.trp");
    // The float price is stored as a double; 12.5 converts exactly.
    EXPECT_EQ(store.ReadDouble("CENA1"), 12.5);
    EXPECT_EQ(store.ReadInteger("Testera"), 40000);
    EXPECT_EQ(store.ReadInteger("Kantiranje"), 0);
    // The frm values come from the placement argument, not from the settings.
    EXPECT_EQ(store.ReadInteger("frmtop"), 20);
    EXPECT_EQ(store.ReadInteger("frmleft"), 30);
    EXPECT_EQ(store.ReadInteger("frmwidth"), 800);
    EXPECT_EQ(store.ReadInteger("frmheight"), 600);
    EXPECT_EQ(store.ReadInteger("frmstate"), 2);

    MemoryStore refusing;
    refusing.SetRefuseWrites(true);
    // A refusing store takes nothing, and the save returns without failing.
    SaveSettings(refusing, s, "English", "", {});
    EXPECT_TRUE(refusing.Values().empty());
}

TEST(SaveSettings, RoundTripThroughTheStore) {
    MemoryStore store;
    LoadedSettings first = LoadSettings(store, kFolder, "en_GB");
    Settings s = first.settings;
    // Every field is moved off its default, several of them to edges such as Testera 65535 and a
    // negative price, so the comparison below shows each one survives.
    s.JedMere = 5;
    s.AreaStyle = 4;
    s.Zvuk = false;
    s.SoundPath = "/home/u/ding.wav";
    s.DefFont = "DejaVu Sans";
    s.StatFontSize = 11;
    s.PrintCover = true;
    s.PrintReport = true;
    s.PrintDuplicate = false;
    s.ManualDuplicate = false;
    s.Testera = 65535;
    s.Kantiranje = true;
    s.Visak = 1000;
    s.Visak2 = 2000;
    s.NADMERA = 25;
    s.CENA1 = 12.3f;
    s.CENA2 = 0.1f;
    s.CENA3 = 1e6f;
    s.CENA4 = -2.5f;
    s.CompanyName = "Stolarija \xC5\xA0umadija";
    s.CompanyDetails = "";
    s.DateFormat = "yyyy-mm-dd";
    s.LayoutSrafura = 5;
    s.LoadSema = false;
    s.LoadReport = false;
    s.DefSheetWidth = 28000;
    s.DefSheetHeight = 20700;
    s.rp1 = "/p/a.trp";
    s.rp5 = "/p/e.trp";
    s.XlConvComma = false;
    s.XlAutoPref = 2;
    s.XlAppend = false;
    s.frmpos = false;
    s.manparam = 0;
    s.autoparam = 1;
    s.BestTime = 45;
    const WindowPlacement window{-5, 7, 1024, 768, 1};
    SaveSettings(store, s, "English", "C:\\p\\a.trp", window);

    // The sr_RS locale is ignored now, because iLang is "Finished" and Jezik says English.
    const LoadedSettings second = LoadSettings(store, kFolder, "sr_RS");
    // Only the values the save took from its arguments differ from s.
    Settings expected = s;
    expected.Jezik = "English";
    expected.ProjectPath = "C:\\p\\a.trp";
    expected.frmtop = -5;
    expected.frmleft = 7;
    expected.frmwidth = 1024;
    expected.frmheight = 768;
    expected.frmstate = 1;
    // Prices such as 12.3f and 0.1f compare equal, because a float widened to double narrows back
    // to the same float.
    EXPECT_EQ(second.settings, expected);
    EXPECT_EQ(second.language, "English");
    EXPECT_EQ(second.currentFileName, "C:\\p\\a.trp");
}

TEST(ImportSettings, CreatedWithDefaultsReadAndWrittenInOrder) {
    MemoryStore store;
    Settings s;
    s.wbtable = "stale";
    // The load creates the fourteen values in order; wbtable and wbelem default to a single space,
    // the others to empty text, and stale fields in Settings are overwritten.
    LoadImportSettings(store, s);
    EXPECT_EQ(store.WriteLog(), kImportOrder);
    EXPECT_EQ(s.wbtable, " ");
    EXPECT_EQ(s.wbelem, " ");
    EXPECT_EQ(s.tablecol1, "");
    EXPECT_EQ(store.ReadString("wbelem"), " ");

    s.wbtable = "/x/sheets.xlsx";
    s.wstable = "Sheet1";
    s.tablecol2 = "B2:B40";
    s.elemcol4 = "D2:D9";
    s.tablecol5 = "E2:E40";
    store.ClearWriteLog();
    // The save writes the same fourteen values in the same order.
    SaveImportSettings(store, s);
    EXPECT_EQ(store.WriteLog(), kImportOrder);
    EXPECT_FALSE(store.ValueExists("JedMere"));  // only the dialog's own values

    store.Put("wselem", int32_t{3});  // wrong kind
    Settings again;
    again.wselem = "stale";
    // Values of the right kind are read back; wselem, now an integer, loads as its empty default.
    LoadImportSettings(store, again);
    EXPECT_EQ(again.wbtable, "/x/sheets.xlsx");
    EXPECT_EQ(again.wstable, "Sheet1");
    EXPECT_EQ(again.tablecol2, "B2:B40");
    EXPECT_EQ(again.elemcol4, "D2:D9");
    EXPECT_EQ(again.tablecol5, "E2:E40");
    EXPECT_EQ(again.wselem, "");
}

TEST(WindowPlacementTest, StoredBoundsAreFittedToTheAvailableScreen) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // ScreenArea fields are left, top, width and height, as the expected results show.
    const ScreenArea screen{0, 30, 1920, 1050};  // below a 30-pixel panel
    // WindowPlacement is top, left, width, height, state.
    struct Case {
        WindowPlacement stored, expected;
    };
    // Oversized windows shrink to the screen, undersized ones grow to 795 × 590, and the window is
    // then moved inside the area. For the INT32_MAX position, top = 30 + 1050 − 700 = 380 and left
    // = 1920 − 1000 = 920. In the last case, width −100 becomes 795 and height 5000 becomes 1050,
    // giving top 30 and left 1920 − 795 = 1125.
    const std::vector<Case> cases = {
        {{100, 200, 1000, 700, 0}, {100, 200, 1000, 700, 0}},    // fits: unchanged
        {{10, 10, kMax, kMax, 0}, {30, 0, 1920, 1050, 0}},       // absurd size: the screen
        {{kMin, kMin, 0, 0, 2}, {30, 0, 795, 590, 2}},           // minimum size, on screen
        {{kMax, kMax, 1000, 700, 1}, {380, 920, 1000, 700, 1}},  // moved back on screen
        {{-5000, 900, 1000, 700, 0}, {30, 900, 1000, 700, 0}},   // top kept below the panel
        {{500, 1800, -100, 5000, 0}, {30, 1125, 795, 1050, 0}},
    };
    for (const Case& c : cases) {
        // The last two arguments are the minimum width and height.
        const WindowPlacement got = FitWindowPlacement(c.stored, screen, 795, 590);
        // Labels any failure with the stored left and top.
        SCOPED_TRACE(std::to_string(c.stored.left) + "," + std::to_string(c.stored.top));
        EXPECT_EQ(got.top, c.expected.top);
        EXPECT_EQ(got.left, c.expected.left);
        EXPECT_EQ(got.width, c.expected.width);
        EXPECT_EQ(got.height, c.expected.height);
        EXPECT_EQ(got.state, c.expected.state);
    }
    // A screen smaller than the window's minimum: the minimum, at the screen's corner.
    const WindowPlacement small =
        FitWindowPlacement({50, 50, 2000, 2000, 0}, {0, 0, 640, 480}, 795, 590);
    EXPECT_EQ(small.left, 0);
    EXPECT_EQ(small.top, 0);
    EXPECT_EQ(small.width, 795);
    EXPECT_EQ(small.height, 590);
}

}  // namespace
}  // namespace trimora

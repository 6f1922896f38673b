#include "config/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "config/settings.h"

namespace trimora {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> Read(std::string_view text, std::string_view name) {
    return IniFileStore(ParseIniText(text), "Trimora_1.3").ReadString(name);
}

TEST(IniText, ValuesAsTheSettingsFileWritesThem) {
    struct Case {
        const char* line;
        const char* value;
    };
    const Case cases[] = {
        {"CompanyName=Velmar", "Velmar"},
        {"CompanyName=\" - Creator of the Trimora\"", " - Creator of the Trimora"},
        {"CompanyName=\"Stolarija, d.o.o.\"", "Stolarija, d.o.o."},
        {"CompanyName=\"a;b=c\"", "a;b=c"},
        {"CompanyName=Say \\\"hi\\\" \\\\ there", "Say \"hi\" \\ there"},
        {"CompanyName=\\x1f\\x30",
         "\x1f"
         "0"},
        {"CompanyName=tab\\there", "tab\there"},
        {"CompanyName=Đorđe Šćepanović", "Đorđe Šćepanović"},
        {"CompanyName=@@home", "@home"},
        {"CompanyName=@String(x)", "x"},
        {"CompanyName=  padded   ", "padded"},
        {"CompanyName=", ""},
        {"CompanyName=a, b,c", "a, b, c"},
        {"CompanyName=\"line\nbreak\"", "line\nbreak"},
        {"CompanyName=one \\\n two", "one  two"},
        {"CompanyName=cut ; comment", "cut"},
        {"%43ompanyName=escaped key", "escaped key"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("[Trimora_1.3]\n") + c.line + "\n";
        EXPECT_EQ(Read(text, "CompanyName"), c.value) << c.line;
    }
}

TEST(IniText, SectionsCommentsAndLineEnds) {
    const std::string text =
        "\xEF\xBB\xBF; written by hand\r\n"
        "[General]\r\n"
        "Trimora_1.3\\JedMere=3\r\n"
        "[Other]\r\n"
        "Testera=99\r\n"
        "[Trimora_1.3]\r\n"
        "  Testera = 30  \r\n"
        "broken line without equals\r\n"
        "[Trimora_1.3]\r\n"
        "Visak=70\r\n"
        "Visak=80\r\n"
        "Nothing=@Invalid()\r\n";
    IniFileStore store(ParseIniText(text), "Trimora_1.3");
    EXPECT_EQ(store.ReadInteger("JedMere"), 3);
    EXPECT_EQ(store.ReadInteger("Testera"), 30);
    EXPECT_EQ(store.ReadInteger("Visak"), 80);
    EXPECT_TRUE(store.ValueExists("Nothing"));
    EXPECT_EQ(store.ReadString("Nothing"), std::nullopt);
    EXPECT_FALSE(store.ValueExists("Missing"));
}

TEST(IniText, NumbersAndRefusedWrites) {
    IniFileStore store(ParseIniText("[Trimora_1.3]\nA= 12 \nB=-7\nC=12x\nD=99999999999\n"
                                    "E=0.25\nF=1e3\nG=inf\nH=abc\n"),
                       "Trimora_1.3");
    EXPECT_EQ(store.ReadInteger("A"), 12);
    EXPECT_EQ(store.ReadInteger("B"), -7);
    EXPECT_EQ(store.ReadInteger("C"), std::nullopt);
    EXPECT_EQ(store.ReadInteger("D"), std::nullopt);
    EXPECT_EQ(store.ReadDouble("E"), 0.25);
    EXPECT_EQ(store.ReadDouble("F"), 1000.0);
    EXPECT_EQ(store.ReadDouble("G"), std::nullopt);
    EXPECT_EQ(store.ReadDouble("H"), std::nullopt);
    EXPECT_FALSE(store.WriteInteger("A", 1));
    EXPECT_FALSE(store.WriteString("Z", "x"));
    EXPECT_EQ(store.ReadInteger("A"), 12);
}

TEST(IniText, LoadSettingsReadsButNeverWrites) {
    IniFileStore store(ParseIniText("[Trimora_1.3]\niLang=Finished\nJezik=English\nJedMere=0\n"
                                    "Testera=30\nAreaStyle=9\nCENA1=12.5\nBestTime=0\n"),
                       "Trimora_1.3");
    const LoadedSettings loaded = LoadSettings(store, "/opt/trimora", "sr_RS");
    EXPECT_EQ(loaded.language, "English");
    EXPECT_EQ(loaded.settings.JedMere, 0);
    EXPECT_EQ(loaded.settings.Testera, 30);
    EXPECT_EQ(loaded.settings.AreaStyle, 1);  // out of range: the default
    EXPECT_FLOAT_EQ(loaded.settings.CENA1, 12.5f);
    EXPECT_EQ(loaded.settings.autoparam, 2);  // missing: the default
    EXPECT_EQ(loaded.settings.BestTime, 1);   // below its range: the shortest budget
    EXPECT_FALSE(store.ValueExists("autoparam"));
}

TEST(IniFile, WhereItLives) {
    std::map<std::string, const char*> env = {{"XDG_CONFIG_HOME", "/x/conf"}, {"HOME", "/home/u"}};
    auto getenv = [&env](const char* name) -> const char* {
        const auto it = env.find(name);
        return it == env.end() ? nullptr : it->second;
    };
    EXPECT_EQ(UserSettingsFile(getenv), fs::path("/x/conf/VELMAR/Trimora.ini"));
    env["XDG_CONFIG_HOME"] = "relative";
    EXPECT_EQ(UserSettingsFile(getenv), fs::path("/home/u/.config/VELMAR/Trimora.ini"));
    env.erase("XDG_CONFIG_HOME");
    env.erase("HOME");
    EXPECT_EQ(UserSettingsFile(getenv), fs::path());
}

TEST(IniFile, MissingAndOversizedFiles) {
    const fs::path dir = fs::temp_directory_path() / "trimora_ini_file_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    IniReadStatus status = IniReadStatus::Ok;
    IniFileStore missing = IniFileStore::Open(dir / "none.ini", status);
    EXPECT_EQ(status, IniReadStatus::Missing);
    EXPECT_FALSE(missing.ValueExists("Testera"));

    {
        std::ofstream out(dir / "big.ini", std::ios::binary);
        out << "[Trimora_1.3]\nTestera=30\n" << std::string(kMaxSettingsFileBytes, ';');
    }
    IniFileStore big = IniFileStore::Open(dir / "big.ini", status);
    EXPECT_EQ(status, IniReadStatus::Unreadable);
    EXPECT_FALSE(big.ValueExists("Testera"));

    std::ofstream(dir / "ok.ini", std::ios::binary) << "[Trimora_1.3]\nTestera=30\n";
    IniFileStore ok = IniFileStore::Open(dir / "ok.ini", status);
    EXPECT_EQ(status, IniReadStatus::Ok);
    EXPECT_EQ(ok.ReadInteger("Testera"), 30);
    fs::remove_all(dir);
}

TEST(SettingsSource, UserFileNamedFileOrDefaults) {
    const fs::path dir = fs::temp_directory_path() / "trimora_settings_source_test";
    fs::remove_all(dir);
    fs::create_directories(dir / "VELMAR");
    std::ofstream(dir / "VELMAR" / "Trimora.ini") << "[Trimora_1.3]\nTestera=30\n";
    std::ofstream(dir / "other.ini") << "[Trimora_1.3]\nTestera=50\n";
    const std::string config = dir.string();
    auto getenv = [&config](const char* name) -> const char* {
        return std::string_view(name) == "XDG_CONFIG_HOME" ? config.c_str() : nullptr;
    };

    SettingsSource user = OpenSettingsSource(std::nullopt, false, getenv);
    EXPECT_EQ(user.status, IniReadStatus::Ok);
    EXPECT_EQ(user.store.ReadInteger("Testera"), 30);
    EXPECT_EQ(DescribeSettingsSource(user), "settings: " + (dir / "VELMAR/Trimora.ini").string());

    SettingsSource named = OpenSettingsSource(dir / "other.ini", false, getenv);
    EXPECT_EQ(named.store.ReadInteger("Testera"), 50);

    SettingsSource defaults = OpenSettingsSource(dir / "other.ini", true, getenv);
    EXPECT_EQ(defaults.choice, SettingsChoice::Defaults);
    EXPECT_FALSE(defaults.store.ValueExists("Testera"));
    EXPECT_EQ(DescribeSettingsSource(defaults), "settings: program defaults (--defaults)");

    SettingsSource missing = OpenSettingsSource(dir / "none.ini", false, getenv);
    EXPECT_EQ(missing.status, IniReadStatus::Missing);
    EXPECT_EQ(DescribeSettingsSource(missing),
              "settings: " + (dir / "none.ini").string() + " (not found, program defaults)");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace trimora

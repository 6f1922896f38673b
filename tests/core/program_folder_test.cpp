// Where the programs find their shipped files, the user's copies and the projects folder.
#include "core/program_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "config/band_table.h"

namespace trimora {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back afterwards.
class Environment {
public:
    // Only the first Set of a name saves its old value (nullopt when unset), so later Sets in the
    // same test cannot overwrite what the destructor puts back.
    void Set(const char* name, const std::optional<std::string>& value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // Each saved name is restored or unset, leaving the environment as it was before the test
    // whatever it changed.
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

class ProgramFolderTest : public ::testing::Test {
protected:
    // The folder name joins the process id and the test name, so parallel processes and different
    // tests never share files.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("trimora_folders_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Parent folders are created first, so tests can write deep paths in one call.
    static void Write(const fs::path& file, const std::string& content) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    fs::path dir_;
};

// A user-dirs text either gives the documents folder or falls back to Documents under home. A
// $HOME prefix is replaced by home, leading blanks are allowed and an absolute path is kept as
// written, trailing slash included. A bare "$HOME/", a relative path, a missing closing quote or a
// commented line fall back.
TEST(DocumentsFolder, FollowsTheDesktopsUserDirsFile) {
    const fs::path home = "/home/ana";
    const struct {
        std::string file;
        fs::path expected;
    } cases[] = {
        {"", "/home/ana/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumenti\"\n", "/home/ana/Dokumenti"},
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "  XDG_DOCUMENTS_DIR=\"$HOME/My Files/Docs\"\nXDG_MUSIC_DIR=\"$HOME/Music\"",
         "/home/ana/My Files/Docs"},
        {"XDG_DOCUMENTS_DIR=\"/srv/shop/docs/\"\n", "/srv/shop/docs/"},
        // "$HOME/" switches the folder off; a relative path or a broken line is no folder.
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "/home/ana/Documents"},
        {"XDG_DOCUMENTS_DIR=\"docs\"\n", "/home/ana/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Docs\n", "/home/ana/Documents"},
        {"#XDG_DOCUMENTS_DIR=\"/elsewhere\"\n", "/home/ana/Documents"},
    };
    // The file text is printed with a failure, since several cases differ only in small details.
    for (const auto& c : cases) EXPECT_EQ(DocumentsFolderFrom(c.file, home), c.expected) << c.file;
}

// ReadPath returns the shipped file until the user's copy exists; saving through WritePath creates
// that copy and its folders.
TEST_F(ProgramFolderTest, UserFileReadsTheUsersCopyOnceThereIsOneAndWritesOnlyThat) {
    const fs::path shipped = dir_ / "usr/share/trimora/Config/bands.trb";
    const fs::path user = dir_ / "home/.local/share/Trimora/Config/bands.trb";
    Write(shipped, "-\r\n0\r\n\r\n0\r\n0\r\n");
    const UserFile file(shipped, user);
    EXPECT_EQ(file.ReadPath(), shipped);

    // The first change: the table read from the shipped file goes to the user's copy, whose
    // folders are made on the way.
    BandTable table = LoadBandTypes(file.ReadPath()).table;
    table.records.push_back(BandRecord{"OAK", "2", "o", "1", "0.5"});
    ASSERT_EQ(SaveBandTypes(file.WritePath(), table), 0);
    EXPECT_EQ(Read(shipped), "-\r\n0\r\n\r\n0\r\n0\r\n");
    EXPECT_EQ(file.ReadPath(), user);
    EXPECT_EQ(LoadBandTypes(file.ReadPath()).table.Count(), 2);

    // Without a user folder nothing is written at all.
    const UserFile nowhere(shipped, fs::path());
    EXPECT_EQ(nowhere.ReadPath(), shipped);
    EXPECT_NE(SaveBandTypes(nowhere.WritePath(), table), 0);
    EXPECT_EQ(Read(shipped), "-\r\n0\r\n\r\n0\r\n0\r\n");
}

// Each ResolveProgramFolders call reads the environment at call time, so changing variables
// between calls checks each layout in turn.
TEST_F(ProgramFolderTest, FoldersComeFromTheInstallationAndTheEnvironment) {
    // An installation: bin/ beside share/trimora, and a build tree with the folders beside
    // the executable.
    fs::create_directories(dir_ / "usr/bin");
    fs::create_directories(dir_ / "usr/share/trimora/Config");
    fs::create_directories(dir_ / "build/bin/Config");
    Write(dir_ / "config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumenti\"\n");
    Environment environment;
    environment.Set("TRIMORA_HOME", std::nullopt);
    environment.Set("HOME", (dir_ / "home").string());
    environment.Set("XDG_CONFIG_HOME", (dir_ / "config").string());
    environment.Set("XDG_DATA_HOME", std::nullopt);

    // Beside usr/bin the shared files are in usr/share/trimora. With XDG_DATA_HOME unset the user
    // folder is under home/.local/share, and projects go under the documents folder named by
    // user-dirs.dirs in XDG_CONFIG_HOME.
    ProgramFolders installed = ResolveProgramFolders(dir_ / "usr/bin");
    EXPECT_EQ(installed.program, dir_ / "usr/share/trimora");
    EXPECT_EQ(installed.user, dir_ / "home/.local/share/Trimora");
    EXPECT_EQ(installed.projects, dir_ / "home/Dokumenti/Trimora");
    EXPECT_EQ(installed.File(BandTypesFile).User(),
              dir_ / "home/.local/share/Trimora/Config/bands.trb");

    // A Config folder beside the executable makes that folder the program folder, XDG_DATA_HOME is
    // used when set, and with no user-dirs file projects fall back to Documents.
    environment.Set("XDG_DATA_HOME", (dir_ / "data").string());
    environment.Set("XDG_CONFIG_HOME", (dir_ / "no-config").string());
    const ProgramFolders built = ResolveProgramFolders(dir_ / "build/bin");
    EXPECT_EQ(built.program, dir_ / "build/bin");
    EXPECT_EQ(built.user, dir_ / "data/Trimora");
    EXPECT_EQ(built.projects, dir_ / "home/Documents/Trimora");

    // TRIMORA_HOME keeps everything in one folder.
    environment.Set("TRIMORA_HOME", (dir_ / "portable").string());
    const ProgramFolders portable = ResolveProgramFolders(dir_ / "usr/bin");
    EXPECT_EQ(portable.program, dir_ / "portable");
    EXPECT_EQ(portable.user, dir_ / "portable");
    EXPECT_EQ(portable.projects, dir_ / "portable/Projects");
    EXPECT_EQ(portable.File(BandTypesFile).ReadPath(), dir_ / "portable/Config/bands.trb");

    // No home at all: the dialogs start among the shipped examples, and nothing is written.
    environment.Set("TRIMORA_HOME", std::nullopt);
    environment.Set("HOME", std::nullopt);
    environment.Set("XDG_DATA_HOME", std::nullopt);
    environment.Set("XDG_CONFIG_HOME", std::nullopt);
    const ProgramFolders homeless = ResolveProgramFolders(dir_ / "usr/bin");
    EXPECT_EQ(homeless.projects, dir_ / "usr/share/trimora/Projects");
    EXPECT_TRUE(homeless.File(BandTypesFile).WritePath().empty());
}

}  // namespace
}  // namespace trimora

/*
 * Checks WriteFileAtomically on real files in a fresh temporary folder for each test. The cases
 * cover read-only targets, kept and default permission modes, links followed to the file they
 * name, temporary names that never touch the user's files, and failures sorted into a
 * FileWriteProblem. The last case checks that stale temporaries from earlier killed saves are
 * removed. Each test sets up files in dir_, calls the writer, then compares content, mode bits and
 * the exact sorted folder listing, so a temporary left behind shows up as an extra entry.
 */
#include "core/atomic_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trimora {
namespace {

namespace fs = std::filesystem;

// Binary mode gives back the bytes exactly as stored, so tests compare file contents byte for
// byte.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

class AtomicFileTest : public ::testing::Test {
protected:
    // The process id plus a counter shared by all tests give each test its own folder, so runs in
    // parallel processes or repeated tests never share files. Removing the folder first clears
    // anything left by an earlier crashed run.
    void SetUp() override {
        static std::atomic<int> serial{0};
        dir_ = fs::temp_directory_path() /
               ("trimora_atomic_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // Owner rights are added back to dir_ before deleting it, since a test may have changed its
    // permissions. The error_code overloads keep a cleanup failure from throwing out of TearDown.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    // Names are sorted so comparisons do not depend on directory order, and hidden temporaries
    // starting with a dot are listed like any other entry.
    std::vector<std::string> Entries(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file type:
    // a regular file's 0100640 becomes 0640. A failed stat is recorded as a non-fatal failure, and
    // the zeroed struct then gives 0.
    static mode_t Mode(const fs::path& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0);
        return info.st_mode & 07777;
    }

    fs::path dir_;
};

// A rename into the folder would be allowed here, so the writer itself must see the 0444 mode,
// report ReadOnly and leave content, mode and the listing unchanged.
TEST_F(AtomicFileTest, ReadOnlyTargetIsRefusedAndLeftAlone) {
    const fs::path target = dir_ / "plan.trp";
    WriteFile(target, "OLD");
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(WriteFileAtomically(target, "NEW"), FileWriteStatus::ReadOnly);
    EXPECT_EQ(ReadFile(target), "OLD");
    EXPECT_EQ(Mode(target), 0444u);
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"plan.trp"});
}

// The first half checks that replacing a 0640 file keeps 0640. The second half checks the mode
// given to a file that did not exist.
TEST_F(AtomicFileTest, ExistingFileKeepsItsPermissionsAndANewFileGetsTheUsualOnes) {
    const fs::path target = dir_ / "report.txt";
    WriteFile(target, "OLD");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_EQ(WriteFileAtomically(target, "NEW"), FileWriteStatus::Written);
    EXPECT_EQ(ReadFile(target), "NEW");
    EXPECT_EQ(Mode(target), 0640u);

    // The umask is restored before any assertion, so a failing check cannot leave 022 in force for
    // later tests.
    const mode_t previous = ::umask(022);
    const FileWriteStatus status = WriteFileAtomically(dir_ / "new.txt", "N");
    ::umask(previous);
    ASSERT_EQ(status, FileWriteStatus::Written);
    EXPECT_EQ(Mode(dir_ / "new.txt"), 0644u);
}

// The relative link resolves against the link's own folder, and the second link points at the
// first, so the writer has to follow a chain. Both links must still be links afterwards, which
// shows the file they name was replaced, not the link.
TEST_F(AtomicFileTest, LinksAreWrittenThroughToTheFileTheyName) {
    fs::create_directories(dir_ / "real");
    WriteFile(dir_ / "real" / "plan.trp", "OLD");
    fs::create_symlink("real/plan.trp", dir_ / "link.trp");            // relative
    fs::create_symlink(dir_ / "link.trp", dir_ / "link_to_link.trp");  // a chain
    ASSERT_EQ(WriteFileAtomically(dir_ / "link_to_link.trp", "NEW"), FileWriteStatus::Written);
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.trp"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "link_to_link.trp"));
    EXPECT_EQ(ReadFile(dir_ / "real" / "plan.trp"), "NEW");

    // A link to a file not yet there creates that file.
    fs::create_symlink("real/later.txt", dir_ / "dangling.txt");
    ASSERT_EQ(WriteFileAtomically(dir_ / "dangling.txt", "LATER"), FileWriteStatus::Written);
    EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.txt"));
    EXPECT_EQ(ReadFile(dir_ / "real" / "later.txt"), "LATER");

    // A read-only file behind a link stays read-only; a loop of links is no file at all.
    ASSERT_EQ(::chmod((dir_ / "real" / "plan.trp").c_str(), 0444), 0);
    // A read-only file reached through a link is refused just like one named directly.
    EXPECT_EQ(WriteFileAtomically(dir_ / "link.trp", "X"), FileWriteStatus::ReadOnly);
    EXPECT_EQ(ReadFile(dir_ / "real" / "plan.trp"), "NEW");
    fs::create_symlink("loop_b", dir_ / "loop_a");
    fs::create_symlink("loop_a", dir_ / "loop_b");
    // Two links naming each other resolve to no file, so the write fails instead of creating
    // something.
    EXPECT_EQ(WriteFileAtomically(dir_ / "loop_a", "X"), FileWriteStatus::Failed);
    // The real folder holds only the two target files, with no temporary left by any of the writes
    // above.
    EXPECT_EQ(Entries(dir_ / "real"), (std::vector<std::string>{"later.txt", "plan.trp"}));
}

// Twenty writes go through while files already sit at both plausible fixed temporary names. Both
// files keep their content and the listing gains nothing, so the writer's temporaries use other
// names and are gone afterwards.
TEST_F(AtomicFileTest, TemporaryNamesNeverMeetTheUsersFiles) {
    // Files a fixed temporary name would have overwritten and renamed away.
    WriteFile(dir_ / "r.txt.tmp", "mine");
    WriteFile(dir_ / ".r.txt.tmp", "mine too");
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(WriteFileAtomically(dir_ / "r.txt", std::to_string(i)), FileWriteStatus::Written);
    EXPECT_EQ(ReadFile(dir_ / "r.txt"), "19");
    EXPECT_EQ(ReadFile(dir_ / "r.txt.tmp"), "mine");
    EXPECT_EQ(ReadFile(dir_ / ".r.txt.tmp"), "mine too");
    EXPECT_EQ(Entries(dir_), (std::vector<std::string>{".r.txt.tmp", "r.txt", "r.txt.tmp"}));
}

TEST_F(AtomicFileTest, FailedWritesLeaveTheOldFileAndNoTemporary) {
    const fs::path target = dir_ / "plan.trp";
    WriteFile(target, "OLD");

    // Beyond the file-size limit: with the signal ignored the write fails and cleans up.
    {
        // SIGXFSZ is first reset to its default so the previous handler can be restored
        // afterwards. IgnoreFileSizeSignal is then needed because the default action of SIGXFSZ
        // ends the process when a write passes the size limit.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_DFL);
        IgnoreFileSizeSignal();
        rlimit previous{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
        rlimit tiny = previous;
        // A 16-byte soft limit against a 4096-byte text makes the write fail partway. It must be
        // reported as DiskFull and cleaned up.
        tiny.rlim_cur = 16;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
        FileWriteProblem problem = FileWriteProblem::None;
        const FileWriteStatus status = WriteFileAtomically(target, std::string(4096, 'x'), problem);
        // The limit and the handler are restored before the expectations, so a failed check cannot
        // leave them in place for later tests.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
        EXPECT_EQ(status, FileWriteStatus::Failed);
        EXPECT_EQ(problem, FileWriteProblem::DiskFull);
    }
    // Naming the test folder itself is refused instead of replacing a folder with a file.
    EXPECT_EQ(WriteFileAtomically(dir_, "X"), FileWriteStatus::Failed);  // a folder
    // A device is written into, never replaced by a file.
    EXPECT_EQ(WriteFileAtomically("/dev/null", "X"), FileWriteStatus::Written);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    fs::create_directories(dir_ / "folder.trp" / "inside");
    fs::create_directories(dir_ / "locked");
    // The locked folder is readable and searchable but not writable, so no file can be created
    // inside it.
    fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        fs::path target;
        FileWriteProblem problem;
    };
    // Each target must fail with its own FileWriteProblem. /dev/full reports DiskFull, a folder
    // reports Other, a missing parent folder reports NoFolder and an empty path reports Other.
    std::vector<Case> cases = {
        {"/dev/full", FileWriteProblem::DiskFull},
        {dir_ / "folder.trp", FileWriteProblem::Other},
        {dir_ / "missing" / "plan.trp", FileWriteProblem::NoFolder},
        {"", FileWriteProblem::Other},
    };
    // The system lets its administrator write anywhere.
    if (::geteuid() != 0)
        cases.push_back({dir_ / "locked" / "plan.trp", FileWriteProblem::NoPermission});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.string());
        FileWriteProblem problem = FileWriteProblem::None;
        EXPECT_EQ(WriteFileAtomically(c.target, "X", problem), FileWriteStatus::Failed);
        EXPECT_EQ(problem, c.problem);
    }
    // None of the failures touched plan.trp or left a temporary in dir_ or in the locked folder.
    EXPECT_EQ(ReadFile(target), "OLD");
    EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"folder.trp", "locked", "plan.trp"}));
    EXPECT_TRUE(Entries(dir_ / "locked").empty());
}

// Only temporaries named for plan.trp with eight lowercase hex digits and aged two minutes are
// removed. Uppercase hex, a non-hex digit, an extra suffix, a name with no digits, another file's
// temporary and a recent one are all kept.
TEST_F(AtomicFileTest, AWriteRemovesTheTemporariesItsOwnKilledWritesLeft) {
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(2);
    const std::vector<std::pair<std::string, bool>> files = {
        {".plan.trp.0123abcd.tmp", true},  // a killed save of plan.trp
        {".plan.trp.89abcdef.tmp", true},
        {".plan.trp.89ABCDEF.tmp", false},  // never a name the writer makes
        {".plan.trp.0123abcg.tmp", false},  // not the pattern: the user's
        {".plan.trp.0123abcd.tmp.keep", false},
        {".plan.trp.tmp", false},
        {".other.trp.0123abcd.tmp", false},  // another file's
        {".plan.trp.0123abce.tmp", false},   // recent: a save may still be running
    };
    for (const auto& [name, stale] : files) {
        WriteFile(dir_ / name, "left");
        // Every file but the recent one is aged two minutes, so age alone decides between the two
        // otherwise matching names ending abcd and abce.
        if (name != ".plan.trp.0123abce.tmp") fs::last_write_time(dir_ / name, old);
    }
    ASSERT_EQ(WriteFileAtomically(dir_ / "plan.trp", "NEW"), FileWriteStatus::Written);
    // The expected listing is the saved file plus every entry marked as not stale, sorted like
    // Entries.
    std::vector<std::string> kept = {"plan.trp"};
    for (const auto& [name, stale] : files)
        if (!stale) kept.push_back(name);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Entries(dir_), kept);
}

}  // namespace
}  // namespace trimora

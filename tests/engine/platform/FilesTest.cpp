// Whole-file writes through a fresh temporary in the target's own folder, and the run's lock on
// its data folder: what a planted link, a file that cannot be replaced and a second copy of the
// app do to them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Runtime.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void put(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The names in a folder, links and all, without following any.
std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
}

class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = engine::dataDir();
        engine::setLogSink([this](std::string_view line) { log.emplace_back(line); });
    }

    fs::path dir;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(FilesTest, AWriteReplacesTheFileAndLeavesNothingElseInItsFolder) {
    const fs::path save = dir / "saveFile.json";
    put(save, "old");
    ASSERT_TRUE(engine::writeFileAtomic(save.string(), "new contents"));
    EXPECT_EQ(slurp(save), "new contents");
    ASSERT_TRUE(engine::writeFileAtomic(save.string(), ""));  // an empty file is a file too
    EXPECT_EQ(slurp(save), "");
    EXPECT_EQ(namesIn(dir), std::set<std::string>{"saveFile.json"});
    EXPECT_TRUE(log.empty());
}

// The temporary is made afresh, so a link waiting at the old fixed name (or any name) is never
// written through: the outside file it points to keeps its bytes.
TEST_F(FilesTest, ALinkPlantedAtTheOldTemporaryNameIsNeverFollowed) {
    const fs::path outside = dir / "outside";
    fs::create_directory(outside);
    put(outside / "precious", "keep me");
    const fs::path save = dir / "saveFile.json";
    fs::create_symlink(outside / "precious", dir / "saveFile.json.tmp");

    ASSERT_TRUE(engine::writeFileAtomic(save.string(), "the save"));
    EXPECT_EQ(slurp(outside / "precious"), "keep me");
    EXPECT_EQ(slurp(save), "the save");
    EXPECT_FALSE(fs::is_symlink(save));
    EXPECT_TRUE(fs::is_symlink(dir / "saveFile.json.tmp"));
    EXPECT_EQ(namesIn(dir),
              (std::set<std::string>{"outside", "saveFile.json", "saveFile.json.tmp"}));
}

// A save file that is a link (a player keeping saves elsewhere) stays a link, and the new
// contents land on its target, written through a temporary beside the target.
struct LinkedSave {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link name -> what it points to
    bool targetExists;
};
void PrintTo(const LinkedSave& c, std::ostream* os) { *os << c.name; }

class LinkedSaveTest : public FilesTest, public ::testing::WithParamInterface<LinkedSave> {};

TEST_P(LinkedSaveTest, StaysALinkAndTheTargetTakesTheWrite) {
    fs::create_directories(dir / "elsewhere");
    fs::create_directories(dir / "data");
    const fs::path target = dir / "elsewhere" / "real.json";
    if (GetParam().targetExists) put(target, "old");
    for (const auto& [link, to] : GetParam().links) {
        std::string where = to;
        if (where.rfind("@", 0) == 0) where = (dir / where.substr(1)).string();  // absolute
        fs::create_symlink(where, dir / link);
    }
    const fs::path save = dir / GetParam().links.front().first;
    const auto linkTarget = fs::read_symlink(save);

    ASSERT_TRUE(engine::writeFileAtomic(save.string(), "new"));
    EXPECT_EQ(slurp(target), "new");
    ASSERT_TRUE(fs::is_symlink(save));
    EXPECT_EQ(fs::read_symlink(save), linkTarget);
    EXPECT_EQ(namesIn(dir / "elsewhere"), std::set<std::string>{"real.json"});
    EXPECT_TRUE(log.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, LinkedSaveTest,
    ::testing::Values(
        LinkedSave{"absolute", {{"data/save.json", "@elsewhere/real.json"}}, true},
        LinkedSave{"relative", {{"data/save.json", "../elsewhere/real.json"}}, true},
        LinkedSave{"chain",
                   {{"data/save.json", "hop.json"}, {"data/hop.json", "../elsewhere/real.json"}},
                   true},
        LinkedSave{"dangling", {{"data/save.json", "../elsewhere/real.json"}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilesTest, ALoopOfLinksIsACannotWriteLine) {
    fs::create_symlink("b", dir / "a");
    fs::create_symlink("a", dir / "b");
    EXPECT_FALSE(engine::writeFileAtomic((dir / "a").string(), "x"));
    EXPECT_EQ(log,
              std::vector<std::string>{"cannot write " + (dir / "a").string() +
                                       ": Too many levels of symbolic links (reading its link)"});
    EXPECT_TRUE(fs::is_symlink(dir / "a"));
}

// Each step that can fail says its own error in the one line, the old file keeps its bytes and
// no temporary is left behind.
struct FailingStep {
    const char* name;
    void (*arrange)(const fs::path& dir);
    const char* target;  // under the folder
    const char* line;    // after "cannot write <target>: "
};
void PrintTo(const FailingStep& c, std::ostream* os) { *os << c.name; }

class FailingStepTest : public FilesTest, public ::testing::WithParamInterface<FailingStep> {
  protected:
    void SetUp() override {
        FilesTest::SetUp();
        getrlimit(RLIMIT_FSIZE, &usual);
    }
    void TearDown() override {
        setrlimit(RLIMIT_FSIZE, &usual);
        signal(SIGXFSZ, SIG_DFL);
    }
    static inline rlimit usual{};
};

TEST_P(FailingStepTest, LogsThatStepsErrorAndKeepsTheOldFile) {
    const FailingStep& c = GetParam();
    put(dir / "keep.json", "old");
    c.arrange(dir);
    const auto before = namesIn(dir);
    const fs::path target = dir / c.target;

    errno = ENOENT;  // what an earlier lookup of a missing file leaves: never the step's error
    EXPECT_FALSE(engine::writeFileAtomic(target.string(), std::string(4096, 'x')));
    setrlimit(RLIMIT_FSIZE, &usual);
    EXPECT_EQ(log, std::vector<std::string>{"cannot write " + target.string() + ": " + c.line});
    EXPECT_EQ(slurp(dir / "keep.json"), "old");
    EXPECT_EQ(namesIn(dir), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FailingStepTest,
    ::testing::Values(
        FailingStep{"renameOverAFolder",
                    [](const fs::path& d) { fs::create_directory(d / "save.json"); }, "save.json",
                    "Is a directory (renaming the new file over it)"},
        FailingStep{"noFolder", [](const fs::path&) {}, "missing/save.json",
                    "No such file or directory (opening its folder)"},
        FailingStep{"folderIsAFile", [](const fs::path& d) { put(d / "file", "x"); },
                    "file/save.json", "Not a directory (opening its folder)"},
        // A disk that takes no more (here a cap on the file size) fails the write itself.
        FailingStep{"diskFull",
                    [](const fs::path&) {
                        signal(SIGXFSZ, SIG_IGN);
                        rlimit cap{};
                        getrlimit(RLIMIT_FSIZE, &cap);
                        cap.rlim_cur = 1024;
                        setrlimit(RLIMIT_FSIZE, &cap);
                    },
                    "keep.json", "File too large (writing)"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the data folder's lock

namespace {

// Another copy of the app: the lock file opened and locked on its own, as another process's
// would be (flock locks of two opens conflict even within one process).
class OtherCopy {
  public:
    explicit OtherCopy(const fs::path& lockFile) {
        fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~OtherCopy() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool locked() const { return locked_; }

  private:
    int fd_ = -1;
    bool locked_ = false;
};

// What killed writes leave, and names that only look a little like it.
const std::vector<std::string> kStale = {".saveFile.json.tmp-Ab3dE9", ".notes.txt.tmp-000000"};
const std::vector<std::string> kNotStale = {"saveFile.json.tmp",
                                            ".saveFile.json.tmp-toolong1",
                                            ".saveFile.json.tmp-ab_de9",
                                            "keep.tmp-Ab3dE9",
                                            ".config",
                                            ".tmp-Ab3dE9",
                                            ".a\nb.tmp-Ab3dE9"};

}  // namespace

class DataDirLockTest : public FilesTest {
  protected:
    void SetUp() override {
        FilesTest::SetUp();
        engine::appFolders().lockFileName = "game.lock";
        for (const auto& n : kStale) put(dir / n, "half a save");
        for (const auto& n : kNotStale) put(dir / n, "someone's");
        // A link with a temporary's name goes too, and what it points to stays.
        fs::create_directory(dir / "outside");
        put(dir / "outside" / "precious", "keep me");
        fs::create_symlink(dir / "outside" / "precious", dir / ".saveFile.json.tmp-LiNk00");
    }
};

TEST_F(DataDirLockTest, TheHolderClearsWhatKilledWritesLeftAndSaves) {
    ASSERT_TRUE(engine::lockDataDir());
    EXPECT_TRUE(engine::dataDirWritable());
    auto expected = std::set<std::string>(kNotStale.begin(), kNotStale.end());
    expected.insert({"game.lock", "outside"});
    EXPECT_EQ(namesIn(dir), expected);
    EXPECT_EQ(slurp(dir / "outside" / "precious"), "keep me");
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(OtherCopy(dir / "game.lock").locked()) << "the lock is held for the run";
}

TEST_F(DataDirLockTest, ASecondCopySaysSoOnceTouchesNothingAndIsNotWritable) {
    OtherCopy first(dir / "game.lock");
    ASSERT_TRUE(first.locked());
    const auto before = namesIn(dir);

    EXPECT_FALSE(engine::lockDataDir());
    EXPECT_FALSE(engine::dataDirWritable());
    EXPECT_EQ(log,
              std::vector<std::string>{"another copy of puddle-panic is using the data folder " +
                                       dir.string() + ": this one runs without saving"});
    EXPECT_EQ(namesIn(dir), before) << "only the holder clears temporaries";
}

TEST_F(DataDirLockTest, TheLockGoesWithTheRun) {
    {
        engine::RuntimeScope run;
        engine::appFolders() = {};
        engine::appFolders().dataDirOverride = dir.string();
        engine::appFolders().lockFileName = "game.lock";
        ASSERT_TRUE(engine::lockDataDir());
        EXPECT_FALSE(OtherCopy(dir / "game.lock").locked());
    }
    EXPECT_TRUE(OtherCopy(dir / "game.lock").locked()) << "let go when the run ended";
    EXPECT_TRUE(engine::dataDirWritable()) << "a run that never asked writes as before";
}

// The installed folder is the app's own, whatever name the app had when last asked.
TEST(InstalledDataDir, FollowsTheAppsName) {
    for (const char* name : {"one-game", "another-game", "one-game"}) {
        engine::appFolders().name = name;
        const std::string dir = engine::installedDataDir();
        EXPECT_EQ(dir.substr(dir.rfind('/') + 1), name);
        EXPECT_EQ(dir, engine::installedDataDir());
    }
}

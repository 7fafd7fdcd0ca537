/*
 * Checks that the player's inventory record survives being written as a JSON save file and read
 * back, and that damaged, unusable or unwritable files never cost the player the original text.
 * The usual path is to fill the record or put raw text at the save path, call Load or Save, and
 * then compare the record, the file, the copies kept beside it and the log. The fixtures reach the
 * asset registry, the save folder and the log through DataTest, and data::resetAssets() plays the
 * part of a restart, after which inventory() and the skins have to be fetched again. Three
 * parameterised suites run tables of named cases: edge values, files set aside whole, and files
 * repaired member by member. Some tests alter the process's file size limit, its signal handling
 * or the folder's flags, and have to put them back before other tests write.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

#include "data/AssetRegistry.h"
#include "data/BallObject.h"
#include "data/DatabaseObject.h"
#include "data/DuckObject.h"
#include "data/InventoryObject.h"
#include "data/SaveDocument.h"
#include "engine/platform/Json.h"
#include "tests/data/DataTestSupport.h"

namespace datatest {
namespace {

using engine::Json;

// Looked up afresh on each call, so after data::resetAssets() it gives the new run's object. A
// pointer kept from before the reset would belong to the old run.
DuckObject* duck(int id) { return data::assets().database().duckSkins.at(id); }
BallObject* ball(int id) { return data::assets().database().ballSkins.at(id); }

// Compares the bytes because == calls 0.f and -0.f equal, so a lost sign would go unnoticed.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class SaveFileTest : public DataTest {};

TEST_F(SaveFileTest, NewPlayerDocumentIsExactlyThis) {
    inventory().Load();
    ASSERT_TRUE(inventory().Save());
    // Compared as raw text, not as parsed JSON, so member order, spacing and number form (0.0 for
    // a float, 0 for an integer) are fixed too. The handles in these tests are 1000 + ID for ducks
    // and 2000 + ID for balls, so duck 7 is 1007; the database is 1.
    EXPECT_EQ(
        readSave(),
        R"({"unlockedDuckSkins":[{"ID":0,"skin":{"instanceID":1000},"amount":1}],)"
        R"("unlockedBallSkins":[{"ID":0,"skin":{"instanceID":2000},"amount":1}],)"
        R"("gameCurrency":0,"equippedDuckSkin":{"instanceID":1000},)"
        R"("equippedBallSkinOne":{"instanceID":2000},"equippedBallSkinTwo":{"instanceID":2000},)"
        R"("defaultDuckSkin":{"instanceID":1000},"defaultBallSkin":{"instanceID":2000},)"
        R"("database":{"instanceID":1},"highScore":0,"playTimeSeconds":0.0,)"
        R"("playTimeMinutes":0.0,"playTimeHours":0.0,"deathCount":0,"capsulePlayed":0,)"
        R"("lifetimeGemsCollected":0,"playerLevel":1,"currentExperiencePoints":0.0,)"
        R"("lifetimeExperiencePoints":0.0,"sfxMute":false,"musicMute":false,)"
        R"("language":"English"})");
    // The whole document also goes to the log, once.
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(log.at(0), readSave());
}

// Fills every field with a value unlike its default, floats that are hard to write briefly.
void fillEverything(InventoryObject& inv) {
    // Added in the order 0, 7, 2, which is not sorted, so a writer that ordered slots by ID would
    // be caught. The lists have to be empty beforehand, since the caller counts on exactly three
    // ducks and two balls.
    inv.AddDuckSkin(duck(0), 1);
    inv.AddDuckSkin(duck(7), 3);
    inv.AddDuckSkin(duck(2), 1);
    inv.AddBallSkin(ball(5), 2);
    inv.AddBallSkin(ball(0), 1);
    inv.gameCurrency = 4321;
    inv.equippedDuckSkin = duck(7);
    inv.equippedBallSkinOne = ball(5);
    inv.equippedBallSkinTwo = ball(0);
    inv.highScore = 999;
    inv.playTimeSeconds = 0.1f;
    // The float just below 60. Six significant digits would write it as 60, and it would come back
    // as a different value.
    inv.playTimeMinutes = 59.999996f;
    inv.playTimeHours = 16777217.0f;  // rounds to 16777216: whatever float it is must survive
    inv.deathCount = 2147483647;
    inv.capsulePlayed = 12;
    inv.lifetimeGemsCollected = 98765;
    inv.playerLevel = 17;
    // One step above the float nearest to a third, so the two differ only in the last bit and the
    // text needs enough digits to tell them apart.
    inv.currentExperiencePoints = std::nextafter(1.f / 3.f, 1.f);
    // The smallest normal float; below it precision starts to drop.
    inv.lifetimeExperiencePoints = 1.17549435e-38f;
    inv.sfxMute = true;
    inv.musicMute = true;
    inv.language = "Chinese";
}

// Writes a full record, replaces the asset objects, reads the file into the new record and writes
// that again. Comparing both documents at the end also catches a loss that the field checks in
// between would miss.
TEST_F(SaveFileTest, EveryFieldSurvivesARunChange) {
    fillEverything(inventory());
    ASSERT_TRUE(inventory().Save());
    const std::string text = readSave();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);

    // Member order is the field order, whatever the values.
    const Json doc = Json::parse(text);
    // The expected list is not alphabetical, so this holds only while the JSON type keeps members
    // in the order in which they were written.
    std::vector<std::string> members;
    for (auto it = doc.begin(); it != doc.end(); ++it) members.push_back(it.key());
    EXPECT_EQ(members, (std::vector<std::string>{"unlockedDuckSkins",
                                                 "unlockedBallSkins",
                                                 "gameCurrency",
                                                 "equippedDuckSkin",
                                                 "equippedBallSkinOne",
                                                 "equippedBallSkinTwo",
                                                 "defaultDuckSkin",
                                                 "defaultBallSkin",
                                                 "database",
                                                 "highScore",
                                                 "playTimeSeconds",
                                                 "playTimeMinutes",
                                                 "playTimeHours",
                                                 "deathCount",
                                                 "capsulePlayed",
                                                 "lifetimeGemsCollected",
                                                 "playerLevel",
                                                 "currentExperiencePoints",
                                                 "lifetimeExperiencePoints",
                                                 "sfxMute",
                                                 "musicMute",
                                                 "language"}));
    EXPECT_EQ(doc["unlockedDuckSkins"][1].dump(),
              R"({"ID":7,"skin":{"instanceID":1007},"amount":3})");

    // Taken as a copy, because the reset replaces the live record. Its skin pointers still refer
    // to the old run, so the checks below use only its IDs, amounts and plain fields.
    const InventoryObject before = inventory();
    data::resetAssets();  // a new run: new objects, same handles
    InventoryObject& after = inventory();
    // Load cuts playerLevel down to this cap, so the cap is set first; 20 leaves the stored 17
    // alone.
    after.setMaxPlayerLevel(20);
    after.Load();
    // A sound file has to load without any remark about repairs or copies.
    EXPECT_EQ(logLinesWith("save file"), 0);

    ASSERT_EQ(after.unlockedDuckSkins.size(), 3u);
    ASSERT_EQ(after.unlockedBallSkins.size(), 2u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(after.unlockedDuckSkins[i].ID, before.unlockedDuckSkins[i].ID);
        EXPECT_EQ(after.unlockedDuckSkins[i].amount, before.unlockedDuckSkins[i].amount);
        // The expected skin is found through the ID in the new catalogue. Comparing with the old
        // slot's pointer would test for an object of the previous run.
        EXPECT_EQ(after.unlockedDuckSkins[i].skin, duck(before.unlockedDuckSkins[i].ID));
    }
    EXPECT_EQ(after.unlockedBallSkins[0].skin, ball(5));
    EXPECT_EQ(after.unlockedBallSkins[0].amount, 2);
    EXPECT_EQ(after.gameCurrency, 4321);
    EXPECT_EQ(after.equippedDuckSkin, duck(7));
    EXPECT_EQ(after.equippedBallSkinOne, ball(5));
    EXPECT_EQ(after.equippedBallSkinTwo, ball(0));
    EXPECT_EQ(after.defaultDuckSkin, duck(0));
    EXPECT_EQ(after.defaultBallSkin, ball(0));
    EXPECT_EQ(after.database, &data::assets().database());
    EXPECT_EQ(after.highScore, 999);
    EXPECT_TRUE(sameBits(after.playTimeSeconds, before.playTimeSeconds));
    EXPECT_TRUE(sameBits(after.playTimeMinutes, before.playTimeMinutes));
    EXPECT_TRUE(sameBits(after.playTimeHours, before.playTimeHours));
    EXPECT_EQ(after.deathCount, 2147483647);
    EXPECT_EQ(after.capsulePlayed, 12);
    EXPECT_EQ(after.lifetimeGemsCollected, 98765);
    EXPECT_EQ(after.playerLevel, 17);
    EXPECT_TRUE(sameBits(after.currentExperiencePoints, before.currentExperiencePoints));
    EXPECT_TRUE(sameBits(after.lifetimeExperiencePoints, before.lifetimeExperiencePoints));
    EXPECT_TRUE(after.sfxMute);
    EXPECT_TRUE(after.musicMute);
    EXPECT_EQ(after.language, "Chinese");

    ASSERT_TRUE(after.Save());
    EXPECT_EQ(readSave(), text);  // and it writes back the very same document
}

TEST(SaveFloatTest, EveryFloatReadsBackExactlyAndBriefly) {
    // Chosen edges: both zeros, the smallest subnormal (1e-45f), the smallest normal, the largest
    // finite value, and 2^24, above which a float can no longer hold every whole number.
    std::vector<float> values = {
        0.f,        -0.f,        0.1f, 1.f / 3.f, 59.99f, 1e-45f, 1.17549435e-38f, 3.40282347e38f,
        16777216.f, 123456.789f, 7.f};
    // A spread of bit patterns across every exponent.
    for (uint32_t i = 0; i < 200000; ++i) {
        // Unsigned multiplication wraps modulo 2^32, and an odd factor maps different i to
        // different patterns, so no pattern comes twice. For example, i = 1 gives 2654435761,
        // whose top bit is set, hence a negative float, while i = 2 wraps to 1013904226, a
        // positive one.
        const uint32_t bits = i * 2654435761u;
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // Patterns with all exponent bits set are infinities or NaNs, which JSON numbers cannot
        // express, so they are left out.
        if (std::isfinite(f)) values.push_back(f);
    }
    for (float f : values) {
        const std::string text = SaveDocument::floatNumber(f).dump();
        // Reading as double and then narrowing rounds twice; the text has to be precise enough
        // that the result still lands on the same float.
        const float back = static_cast<float>(Json::parse(text).get<double>());
        // ASSERT stops at the first bad value; with nearly 200000 of them, EXPECT could flood the
        // output.
        ASSERT_TRUE(sameBits(back, f)) << text;
    }
    // Exact is not enough, the text must be short as well: 0.1f widened to double would print as
    // 0.10000000149011612. The 7.0 below shows that a whole value keeps its decimal point.
    EXPECT_EQ(SaveDocument::floatNumber(0.1f).dump(), "0.1");
    EXPECT_EQ(SaveDocument::floatNumber(59.99f).dump(), "59.99");
    EXPECT_EQ(SaveDocument::floatNumber(7.f).dump(), "7.0");
}

// Whatever the record can hold at the edges of its ranges is written so that the next run
// reads it back as it was, with no repair and no copy kept aside.
struct EdgeValues {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and has to be unique within its table.
    const char* name;
    std::function<void(InventoryObject&)> fill;
};
// GoogleTest finds this by argument lookup, so it has to stay in the struct's namespace. Without
// it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const EdgeValues& c, std::ostream* os) { *os << c.name; }

class SaveEdgeValueTest : public DataTest, public ::testing::WithParamInterface<EdgeValues> {};

TEST_P(SaveEdgeValueTest, ReadsBackWithNoRepair) {
    inventory().setMaxPlayerLevel(20);
    // With no file present this sets up a new player, who owns one duck. The fill functions write
    // to unlockedDuckSkins[0], which would be out of bounds on an empty list.
    inventory().Load();
    GetParam().fill(inventory());
    ASSERT_TRUE(inventory().Save());
    const std::string text = readSave();
    const InventoryObject before = inventory();

    data::resetAssets();
    InventoryObject& after = inventory();
    after.setMaxPlayerLevel(20);
    // Save puts the whole document in the log, so the log is emptied to leave only what the next
    // Load says.
    log.clear();
    after.Load();
    EXPECT_EQ(logLinesWith("save file"), 0) << (log.empty() ? "" : log[0]);
    EXPECT_TRUE(keptFiles().empty());

    // Pointers to members let one loop cover the fields. Bits are compared so that the -0.f of the
    // Smallest case has to come back with its sign.
    for (auto field : {&InventoryObject::playTimeSeconds, &InventoryObject::playTimeMinutes,
                       &InventoryObject::playTimeHours, &InventoryObject::currentExperiencePoints,
                       &InventoryObject::lifetimeExperiencePoints})
        EXPECT_TRUE(sameBits(after.*field, before.*field)) << after.*field << " " << before.*field;
    for (auto field : {&InventoryObject::gameCurrency, &InventoryObject::highScore,
                       &InventoryObject::deathCount, &InventoryObject::capsulePlayed,
                       &InventoryObject::lifetimeGemsCollected, &InventoryObject::playerLevel})
        EXPECT_EQ(after.*field, before.*field);
    ASSERT_EQ(after.unlockedDuckSkins.size(), before.unlockedDuckSkins.size());
    EXPECT_EQ(after.unlockedDuckSkins[0].amount, before.unlockedDuckSkins[0].amount);
    ASSERT_TRUE(after.Save());
    EXPECT_EQ(readSave(), text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveEdgeValueTest,
    ::testing::Values(EdgeValues{"Largest",
                                 [](InventoryObject& i) {
                                     i.playTimeSeconds = std::numeric_limits<float>::max();
                                     // One more than the largest int32_t, so a route through a
                                     // 32-bit integer would overflow.
                                     i.playTimeMinutes = 2147483648.f;  // 2^31
                                     i.playTimeHours = 16777216.f;      // 2^24
                                     // 2^24 - 1, the largest odd whole number a float holds
                                     // exactly; eight digits are needed to write it.
                                     i.currentExperiencePoints = 16777215.f;
                                     i.lifetimeExperiencePoints =
                                         std::nextafter(std::numeric_limits<float>::max(), 0.f);
                                     i.gameCurrency = InventoryObject::kMaxGems;
                                     i.highScore = i.deathCount = i.capsulePlayed =
                                         i.lifetimeGemsCollected =
                                             std::numeric_limits<int32_t>::max();
                                     // Equal to the cap the test sets, so the upper bound is
                                     // inclusive: 20 must not count as out of range.
                                     i.playerLevel = 20;
                                     i.unlockedDuckSkins[0].amount =
                                         std::numeric_limits<int32_t>::max();
                                 }},
                      EdgeValues{"Smallest",
                                 [](InventoryObject& i) {
                                     i.playTimeSeconds =
                                         std::numeric_limits<float>::min();  // smallest normal
                                     i.playTimeMinutes = std::numeric_limits<float>::denorm_min();
                                     // Compares equal to 0, so a lower bound of zero lets it pass
                                     // and it must not be reported as a negative time.
                                     i.playTimeHours = -0.f;
                                     // Falls below the smallest normal float, where fewer
                                     // significant bits are left and digits are easily miscounted.
                                     i.currentExperiencePoints =
                                         std::numeric_limits<float>::min() / 3;
                                     i.lifetimeExperiencePoints = 0.f;
                                     i.gameCurrency = i.highScore = i.deathCount = i.capsulePlayed =
                                         i.lifetimeGemsCollected = 0;
                                     i.playerLevel = 1;
                                     // The least amount a slot may hold: the damaged files below
                                     // show a negative amount being raised to 1.
                                     i.unlockedDuckSkins[0].amount = 1;
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFileTest, SlotWhoseSkinIsNoneIsWrittenFromItsID) {
    // Put into the list directly, as AddDuckSkin is not needed to build a slot whose parts
    // disagree. No Load has run, so this is slot 0.
    inventory().unlockedDuckSkins.emplace_back(4, nullptr, 1);
    inventory().unlockedBallSkins.emplace_back(3, duck(1), 1);  // wrong object: the ID wins
    ASSERT_TRUE(inventory().Save());
    const Json doc = Json::parse(readSave());
    EXPECT_EQ(doc["unlockedDuckSkins"][0]["skin"]["instanceID"], 1004);
    EXPECT_EQ(doc["unlockedBallSkins"][0]["skin"]["instanceID"], 2003);
    // Save mends the slot in memory too, not just the text: ID 4 leads to duck 4, whose handle
    // 1004 was written above.
    EXPECT_EQ(inventory().unlockedDuckSkins[0].skin, duck(4));
}

// A member missing from the file is not damage: the record keeps what it held, nothing is logged
// and no copy is made. The values set before Load differ from a new player's, so a Load that first
// reset the record would fail here.
TEST_F(SaveFileTest, OnlyMembersPresentOverwrite) {
    InventoryObject& inv = inventory();
    inv.language = "French";
    inv.AddDuckSkin(duck(3), 1);
    inv.highScore = 40;
    writeSave(R"({"gameCurrency":42,"sfxMute":true})");
    inv.Load();
    EXPECT_EQ(inv.gameCurrency, 42);
    EXPECT_TRUE(inv.sfxMute);
    EXPECT_EQ(inv.language, "French");
    EXPECT_EQ(inv.highScore, 40);
    ASSERT_EQ(inv.unlockedDuckSkins.size(), 1u);
    EXPECT_EQ(inv.unlockedDuckSkins[0].ID, 3);
    EXPECT_TRUE(keptFiles().empty());
    EXPECT_TRUE(log.empty());
}

TEST_F(SaveFileTest, FailedWriteLeavesThePreviousFile) {
    inventory().gameCurrency = 10;
    ASSERT_TRUE(inventory().Save());
    const std::string before = readSave();
    // A disk that takes no more: a cap on the size of any file written.
    signal(SIGXFSZ, SIG_IGN);
    // The ignored SIGXFSZ matters because its default action ends the process; ignored, the write
    // just returns an error. The cap of 16 bytes is less than any full document. Its hard limit is
    // copied from the usual one, since an ordinary user cannot raise a hard limit again once it is
    // lowered.
    rlimit usual{}, cap{16, 0};
    getrlimit(RLIMIT_FSIZE, &usual);
    cap.rlim_max = usual.rlim_max;
    setrlimit(RLIMIT_FSIZE, &cap);
    inventory().gameCurrency = 20;
    EXPECT_TRUE(inventory().Save());               // queued: the frame does not wait for disk
    // Waiting comes before the limit is restored; the other way round, the queued write could
    // still succeed and the test would depend on timing.
    EXPECT_FALSE(InventoryObject::WaitForSave());  // the writer is where it fails
    setrlimit(RLIMIT_FSIZE, &usual);
    signal(SIGXFSZ, SIG_DFL);
    // The failed write must not have truncated or partly overwritten the earlier document.
    EXPECT_EQ(readSave(), before);
    EXPECT_EQ(logLinesWith("cannot write"), 1);
}

// ---- files that cannot be used at all: kept beside, new player

struct UnusableFile {
    const char* name;
    // A std::string rather than a C string, because one case contains zero bytes that would end it
    // early.
    std::string text;
    // Part of the log line that must name what is wrong with the file.
    const char* fault;
};
void PrintTo(const UnusableFile& c, std::ostream* os) { *os << c.name; }

class UnusableSaveTest : public DataTest, public ::testing::WithParamInterface<UnusableFile> {};

TEST_P(UnusableSaveTest, IsKeptAsideAndPlayStartsFresh) {
    writeSave(GetParam().text);
    InventoryObject& inv = inventory();
    inv.Load();

    const auto kept = keptFiles();
    // ASSERT, because the next line reads kept[0], which would be out of bounds if nothing had
    // been kept.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readText(kept[0]), GetParam().text);  // byte for byte
    EXPECT_FALSE(inv.CheckData());
    // One line carries both the fault and its outcome, so a single bad file never gives a string
    // of messages.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(GetParam().fault), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("starting as a new player"), std::string::npos) << log[0];
    ASSERT_EQ(inv.unlockedDuckSkins.size(), 1u);
    EXPECT_EQ(inv.unlockedDuckSkins[0].skin, data::assets().defaultDuck());
    EXPECT_EQ(inv.equippedBallSkinOne, data::assets().defaultBall());

    EXPECT_TRUE(inv.Save());  // a fresh file, the damaged one left alone
    EXPECT_EQ(readText(kept[0]), GetParam().text);
    EXPECT_EQ(keptFiles().size(), 1u);
}

// A folder (or a link to nothing) where the file belongs is moved aside whole, so the game can
// save again; before, it started a new player without a word and every save failed.
TEST_F(SaveFileTest, SomethingNotAFileWhereTheSaveBelongsIsMovedAside) {
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "a folder" : "a broken link");
        // The entry kept in the first pass is a folder with a file in it, which a plain remove
        // would refuse. Left in place, it would make the count in the second pass two.
        for (const std::string& k : keptFiles()) fs::remove_all(k);
        log.clear();
        if (folder) {
            fs::create_directory(savePath());
            std::ofstream(savePath() + "/notes.txt") << "mine";
        } else {
            // A check that follows links reports that nothing exists here, yet the name is taken;
            // this is the case that could pass for a missing save.
            fs::create_symlink(dir + "/nowhere.json", savePath());
        }
        InventoryObject& inv = inventory();
        inv.Load();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("is not a file"), std::string::npos) << log[0];
        EXPECT_NE(log[0].find("starting as a new player"), std::string::npos) << log[0];
        const auto kept = keptFiles();
        ASSERT_EQ(kept.size(), 1u);
        if (folder) EXPECT_EQ(readText(kept[0] + "/notes.txt"), "mine");
        EXPECT_TRUE(inv.Save());
        // Save only queues the write, so the disk is looked at after the writer has finished.
        EXPECT_TRUE(InventoryObject::WaitForSave());
        EXPECT_TRUE(fs::is_regular_file(savePath()));
        // Frees the name for the second pass, since create_symlink fails where an entry already
        // exists.
        fs::remove(savePath());
    }
}

// A second copy of the game on the same folder reads a damaged file but leaves it, and its
// copies, to the copy that holds the folder.
TEST_F(SaveFileTest, ASecondCopyLeavesADamagedFileAsItIs) {
    const std::string lockFile = dir + "/holder.lock";
    const int holder = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(holder, 0);
    // An flock belongs to the open file description, so another open of the same file conflicts
    // with it even inside this process. That lets one process play both copies of the game;
    // closing holder releases the lock.
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    engine::appFolders().lockFileName = "holder.lock";
    ASSERT_FALSE(engine::lockDataDir());
    log.clear();

    // One text does not parse and the other parses but repeats a member. These would normally lead
    // to a move and to a copy, and a process without the folder may do neither.
    for (const std::string& text : {std::string("{\"gameCurrency\":"),
                                    std::string(R"({"gameCurrency":12,"gameCurrency":5})")}) {
        SCOPED_TRACE(text);
        writeSave(text);
        inventory().Load();
        EXPECT_EQ(readSave(), text);
        EXPECT_TRUE(keptFiles().empty());
        EXPECT_EQ(logLinesWith("for the copy that holds the folder"), 1);
        log.clear();
    }
    // The second text gives gameCurrency as 12 and then 5; the first value wins, as in the
    // RepeatedMember case.
    EXPECT_EQ(inventory().gameCurrency, 12) << "what is sound still loads";
    ::close(holder);
}

// Garbage is given its length, 11, because a C string would stop at the zero byte. 1e400 is beyond
// the largest double, about 1.8e308. DeepNesting is well-formed, so it has to be refused for not
// being an object, and without exhausting the stack at 100000 levels. TooLarge is 2097152 spaces
// before a valid {}, so size alone can be its fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableSaveTest,
    ::testing::Values(
        UnusableFile{"Empty", "", "not valid JSON"},
        UnusableFile{"Truncated", R"({"unlockedDuckSkins":[{"ID":0,"sk)", "not valid JSON"},
        UnusableFile{"Garbage", std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11), "not valid JSON"},
        UnusableFile{"NotAnObject", "[1,2,3]", "does not hold a JSON object"},
        UnusableFile{"Text", R"("hello")", "does not hold a JSON object"},
        UnusableFile{"NumberOverflow", R"({"gameCurrency":1e400})", "not valid JSON"},
        UnusableFile{"DeepNesting", std::string(100000, '[') + std::string(100000, ']'),
                     "does not hold a JSON object"},
        UnusableFile{"TooLarge", std::string(2 << 20, ' ') + "{}", "too large"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- files that parse but hold bad values: repaired, original copied beside

struct DamagedFile {
    const char* name;
    std::string text;
    const char* repair;  // a part of the log line's list of repairs
    // Called last with the loaded record, to check both the repaired members and the sound ones
    // beside them.
    std::function<void(const InventoryObject&)> check;
};
void PrintTo(const DamagedFile& c, std::ostream* os) { *os << c.name; }

class DamagedSaveTest : public DataTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedSaveTest, IsRepairedAndTheOriginalKept) {
    writeSave(GetParam().text);
    InventoryObject& inv = inventory();
    inv.setMaxPlayerLevel(20);  // as a scene with a table of twenty levels sets it
    inv.Load();

    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("repaired"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find(GetParam().repair), std::string::npos) << log[0];
    // The line quotes names and values from the file, which may contain line breaks; they have to
    // be escaped or dropped so that one file stays one log entry.
    EXPECT_EQ(log[0].find('\n'), std::string::npos);
    const auto kept = keptFiles();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readText(kept[0]), GetParam().text);
    EXPECT_EQ(readSave(), GetParam().text);  // the repair reaches the file with the next save
    GetParam().check(inv);
}

// Gives 31 unknown members, x0 to x29 and one whose name holds a line break once the JSON escape
// is decoded. The case expects "and 11 more", so 20 faults are spelled out and the rest only
// counted.
std::string manyUnknownMembers() {
    std::string doc = R"({"a\nb":1)";
    for (int i = 0; i < 30; ++i) doc += R"(,"x)" + std::to_string(i) + R"(":0)";
    return doc + "}";
}

// The handle is passed separately from the ID so that a case can make them disagree, as slot(1,
// 1005, 1) does.
std::string slot(int id, int handle, int amount) {
    return R"({"ID":)" + std::to_string(id) + R"(,"skin":{"instanceID":)" + std::to_string(handle) +
           R"(},"amount":)" + std::to_string(amount) + "}";
}

// The cases show one repair per kind of fault. A number out of range moves to the nearest bound, a
// value of the wrong type leaves the field as it was, a slot without a catalogue ID is dropped,
// and a reference to nothing or to the wrong kind becomes null. Several cases add a sound member,
// to prove that one fault does not stop the rest from loading.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSaveTest,
    ::testing::Values(
        DamagedFile{"NegativeGems", R"({"gameCurrency":-50})", "gameCurrency -50 out of range",
                    [](const InventoryObject& i) { EXPECT_EQ(i.gameCurrency, 0); }},
        DamagedFile{"GemsAboveTheCap", R"({"gameCurrency":100000})", "set to 99999",
                    [](const InventoryObject& i) { EXPECT_EQ(i.gameCurrency, 99999); }},
        DamagedFile{"GemsBeyondInt", R"({"gameCurrency":123456789012345})", "set to 99999",
                    [](const InventoryObject& i) { EXPECT_EQ(i.gameCurrency, 99999); }},
        DamagedFile{"LevelZero", R"({"playerLevel":0})", "playerLevel 0 out of range",
                    [](const InventoryObject& i) { EXPECT_EQ(i.playerLevel, 1); }},
        DamagedFile{"LevelBeyondTheTable", R"({"playerLevel":500})", "set to 20",
                    [](const InventoryObject& i) { EXPECT_EQ(i.playerLevel, 20); }},
        DamagedFile{"NegativeCounters", R"({"deathCount":-3,"highScore":-1})", "deathCount -3",
                    [](const InventoryObject& i) {
                        EXPECT_EQ(i.deathCount, 0);
                        EXPECT_EQ(i.highScore, 0);
                    }},
        DamagedFile{"NegativeTimeAndExperience",
                    R"({"playTimeSeconds":-3.5,"currentExperiencePoints":-1,"playTimeHours":2.5})",
                    "playTimeSeconds -3.5 out of range",
                    [](const InventoryObject& i) {
                        EXPECT_EQ(i.playTimeSeconds, 0);
                        // The -1 is written as a whole number in a float field; that is accepted
                        // as a number and fails only the range check.
                        EXPECT_EQ(i.currentExperiencePoints, 0);
                        EXPECT_EQ(i.playTimeHours, 2.5f);
                    }},
        DamagedFile{
            "WrongTypes",
            R"({"gameCurrency":"lots","sfxMute":"yes","language":7,"highScore":null,)"
            R"("playTimeHours":"1h","playerLevel":[],"capsulePlayed":2.5,"musicMute":true})",
            "gameCurrency \"lots\" is not a whole number",
            [](const InventoryObject& i) {
                EXPECT_EQ(i.gameCurrency, 0);  // each kept as it was
                EXPECT_FALSE(i.sfxMute);
                EXPECT_EQ(i.language, "English");
                EXPECT_EQ(i.highScore, 0);
                EXPECT_EQ(i.playTimeHours, 0);
                EXPECT_EQ(i.playerLevel, 1);
                // 2.5 is a number but not a whole one, so it is ignored rather than rounded to 2
                // or 3.
                EXPECT_EQ(i.capsulePlayed, 0);
                EXPECT_TRUE(i.musicMute);  // the good member still read
            }},
        DamagedFile{"UnknownLanguage", R"({"language":"Klingon"})", "unknown, set to English",
                    [](const InventoryObject& i) { EXPECT_EQ(i.language, "English"); }},
        DamagedFile{"IDsOutsideTheCatalogue",
                    R"({"unlockedDuckSkins":[)" + slot(0, 1000, 1) + "," + slot(99, 1099, 1) + "," +
                        slot(-1, 0, 1) + R"(,{"ID":"two"},7],"unlockedBallSkins":[)" +
                        slot(8, 2008, 1) + "," + slot(999, 2999, 1) + "]}",
                    "unlockedDuckSkins[1] ID 99 is not in the catalogue, dropped",
                    [](const InventoryObject& i) {
                        // Of five entries only the first survives: 99 and -1 are not in the
                        // catalogue, "two" is no number and 7 is no slot at all.
                        ASSERT_EQ(i.unlockedDuckSkins.size(), 1u);
                        EXPECT_EQ(i.unlockedDuckSkins[0].skin, duck(0));
                        ASSERT_EQ(i.unlockedBallSkins.size(), 1u);
                        EXPECT_EQ(i.unlockedBallSkins[0].ID, 8);  // the McGoose ball: ID 8
                    }},
        DamagedFile{"RepeatedSlot",
                    R"({"unlockedDuckSkins":[)" + slot(2, 1002, 1) + "," + slot(4, 1004, 1) + "," +
                        slot(2, 1002, 3) + "]}",
                    "repeats ID 2, merged",
                    [](const InventoryObject& i) {
                        ASSERT_EQ(i.unlockedDuckSkins.size(), 2u);
                        // The amounts add up, 1 + 3 = 4, and the merged slot stays where the ID
                        // first appeared, so ID 4 remains second.
                        EXPECT_EQ(i.unlockedDuckSkins[0].amount, 4);
                        EXPECT_EQ(i.unlockedDuckSkins[1].ID, 4);
                    }},
        DamagedFile{"SlotSkinDisagreesWithItsID",
                    R"({"unlockedDuckSkins":[)" + slot(1, 1005, 1) + R"(,{"ID":3,"amount":-2}]})",
                    "the ID wins",
                    [](const InventoryObject& i) {
                        ASSERT_EQ(i.unlockedDuckSkins.size(), 2u);
                        // Handle 1005 is duck 5, but the slot's ID is 1, so duck 1 is loaded. The
                        // second slot has no skin at all and gets it from its ID in the same way.
                        EXPECT_EQ(i.unlockedDuckSkins[0].skin, duck(1));
                        EXPECT_EQ(i.unlockedDuckSkins[1].skin, duck(3));
                        EXPECT_EQ(i.unlockedDuckSkins[1].amount, 1);
                    }},
        DamagedFile{"StaleAndWrongKindReferences",
                    R"({"equippedDuckSkin":{"instanceID":424242},)"
                    R"("equippedBallSkinOne":{"instanceID":1003},"database":{"instanceID":2000},)"
                    R"("equippedBallSkinTwo":{"instanceID":2004}})",
                    "names nothing, cleared",
                    [](const InventoryObject& i) {
                        // 424242 matches no object. The field is left null, not filled with the
                        // default skin, so code that reads it after a Load has to allow for null.
                        EXPECT_EQ(i.equippedDuckSkin, nullptr);
                        EXPECT_EQ(i.equippedBallSkinOne, nullptr);  // a duck is no ball
                        EXPECT_EQ(i.database, nullptr);
                        EXPECT_EQ(i.equippedBallSkinTwo, ball(4));
                    }},
        DamagedFile{"ListsOfTheWrongShape",
                    R"({"unlockedDuckSkins":{"ID":0},"equippedDuckSkin":1003})",
                    "unlockedDuckSkins {\"ID\":0} is not a list, kept",
                    [](const InventoryObject& i) {
                        EXPECT_TRUE(i.unlockedDuckSkins.empty());
                        // 1003 is a real duck's handle, but a reference must be an object with an
                        // instanceID member, so the bare number is not taken.
                        EXPECT_EQ(i.equippedDuckSkin, nullptr);
                    }},
        DamagedFile{"UnknownMembers",
                    R"({"gameCurrency":12,"coins":5,"unlockedDuckSkins":[)"
                    R"({"ID":6,"skin":{"instanceID":1006},"amount":1,"shiny":true}]})",
                    "unknown member \"coins\" ignored",
                    [](const InventoryObject& i) {
                        EXPECT_EQ(i.gameCurrency, 12);
                        ASSERT_EQ(i.unlockedDuckSkins.size(), 1u);
                        EXPECT_EQ(i.unlockedDuckSkins[0].skin, duck(6));
                    }},
        // The game writes every member once, so a later one was added after it: the first wins.
        DamagedFile{"RepeatedMember", R"({"gameCurrency":120,"highScore":4,"gameCurrency":5})",
                    "gameCurrency repeated, the first kept",
                    [](const InventoryObject& i) {
                        EXPECT_EQ(i.gameCurrency, 120);
                        EXPECT_EQ(i.highScore, 4);
                    }},
        DamagedFile{"RepeatedMemberInASlot",
                    R"({"unlockedDuckSkins":[)" + slot(0, 1000, 1) +
                        R"(,{"ID":2,"skin":{"instanceID":1002},"amount":3,"amount":9,"ID":5}]})",
                    "unlockedDuckSkins[1].amount repeated, the first kept",
                    [](const InventoryObject& i) {
                        ASSERT_EQ(i.unlockedDuckSkins.size(), 2u);
                        EXPECT_EQ(i.unlockedDuckSkins[1].ID, 2);
                        // Inside a slot the first value wins too: amount 3 over 9, and ID 2 over
                        // 5, although the second ID stands last in the text.
                        EXPECT_EQ(i.unlockedDuckSkins[1].amount, 3);
                    }},
        DamagedFile{"HugeWholeNumberShownAsWritten", R"({"gameCurrency":1e30})",
                    "gameCurrency 1e30 out of range, set to 99999",
                    [](const InventoryObject& i) { EXPECT_EQ(i.gameCurrency, 99999); }},
        DamagedFile{"HugeFloatShownAsWritten", R"({"playTimeHours":1E39,"highScore":2.50})",
                    "playTimeHours 1E39 out of range",
                    [](const InventoryObject& i) {
                        // 1E39 fits a double but exceeds the largest float, about 3.4e38. It has
                        // to be clamped before narrowing, as the conversion would otherwise be out
                        // of range.
                        EXPECT_EQ(i.playTimeHours, std::numeric_limits<float>::max());
                        EXPECT_EQ(i.highScore, 0);
                    }},
        DamagedFile{"DeepArrayInsideAMember",
                    R"({"gameCurrency":7,"junk":)" + std::string(100000, '[') +
                        std::string(100000, ']') + R"(,"highScore":3})",
                    "junk[0][0]",
                    [](const InventoryObject& i) {
                        EXPECT_EQ(i.gameCurrency, 7);
                        // Stands after the 100000 nested brackets, so it loads only if the reader
                        // gets past them and goes on with the outer object.
                        EXPECT_EQ(i.highScore, 3);
                    }},
        DamagedFile{"ManyFaultsStillOneLine", manyUnknownMembers(), "and 11 more",
                    [](const InventoryObject& i) { EXPECT_EQ(i.gameCurrency, 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFileTest, LevelCapFollowsTheLevelTable) {
    inventory().setMaxPlayerLevel(30);
    writeSave(R"({"playerLevel":25})");
    inventory().Load();
    EXPECT_EQ(inventory().playerLevel, 25);
    writeSave(R"({"playerLevel":31})");
    inventory().Load();
    // 31 is one above the cap of 30 and is cut to it, while the 25 above passed; under a cap of 20
    // it would not have.
    EXPECT_EQ(inventory().playerLevel, 30);
}

// A start that ends before any save leaves the damaged file where it was: the next run finds
// its copy already beside it.
TEST_F(SaveFileTest, OneCopyPerDamagedTextAcrossRuns) {
    writeSave(R"({"gameCurrency":-1})");
    inventory().Load();
    data::resetAssets();
    inventory().Load();
    const auto kept = keptFiles();
    ASSERT_EQ(kept.size(), 1u);
    // The second run has no memory of the first, so it must recognise the copy on disk, and its
    // message names that file.
    EXPECT_EQ(logLinesWith("original already kept as " + fs::path(kept[0]).filename().string()), 1);

    writeSave(R"({"gameCurrency":-2})");  // other damage, another copy
    data::resetAssets();
    inventory().Load();
    EXPECT_EQ(keptFiles().size(), 2u);
}

// Files may grow only to a few kilobytes while this lives, as on a nearly full disk.
class SmallFileLimit {
  public:
    // The signal is ignored before the limit drops, so no write can meet the low limit while the
    // signal would still end the process. Only the soft limit changes, which lets lift() raise it
    // again without special rights.
    explicit SmallFileLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit small = old_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    // Restores the limit even when a failed ASSERT leaves the test early.
    ~SmallFileLimit() { lift(); }
    void lift() {
        // lift() may be called by hand and then again by the destructor; the second call does
        // nothing.
        if (lifted_) return;
        // The limit goes first and the handler second, the reverse of the constructor, so the old
        // handler is never active under the low limit.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
        lifted_ = true;
    }

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
    bool lifted_ = false;
};

TEST_F(SaveFileTest, DamagedOriginalIsNeverReplacedBeforeItsCopyExists) {
    // Large enough that its copy does not fit, while a fresh save does.
    const std::string original =
        R"({"gameCurrency":-1,)" + std::string(100000, ' ') + R"("highScore":55})";
    writeSave(original);
    // Created after writeSave, since the original is itself over 100000 bytes and could not be
    // written under a limit of 20000.
    SmallFileLimit limit(20000);
    inventory().Load();
    EXPECT_EQ(logLinesWith("original could not be copied"), 1);
    // The missing copy does not stop the load: sound members are still read.
    EXPECT_EQ(inventory().highScore, 55);

    log.clear();
    // Save itself says no here, unlike a queued write that fails later: replacing the file now
    // would destroy the only text of the original.
    EXPECT_FALSE(inventory().Save());
    EXPECT_EQ(readSave(), original);
    EXPECT_EQ(logLinesWith("not replaced"), 1);
    EXPECT_FALSE(inventory().Save());  // still no room
    EXPECT_EQ(readSave(), original);

    limit.lift();  // room again in the same run: the copy comes first, then the save
    inventory().gameCurrency = 9;
    EXPECT_TRUE(inventory().Save());
    const auto kept = keptFiles();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readText(kept[0]), original);
    EXPECT_EQ(Json::parse(readSave())["gameCurrency"], 9);
    // Once the copy exists, later saves go straight through and add no further one.
    EXPECT_TRUE(inventory().Save());
    EXPECT_EQ(keptFiles().size(), 1u);
}

// No entry of the folder can be made, renamed or removed while this lives, not even by root.
// freeze() gives nothing where the file system or the user cannot do that.
class FrozenFolder {
  public:
    // Returns the owner of the frozen state, or null if any step fails, with the descriptor closed
    // on each of those paths. Setting the immutable flag needs a special privilege and a file
    // system that supports it, so callers have to handle null.
    static std::unique_ptr<FrozenFolder> freeze(const std::string& dir) {
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        if (fd < 0) return nullptr;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
            ::close(fd);
            return nullptr;
        }
        // Added to the flags just read, so that other attributes of the folder stay set and the
        // destructor can put back the exact earlier value.
        const int frozen = flags | FS_IMMUTABLE_FL;
        if (::ioctl(fd, FS_IOC_SETFLAGS, &frozen) != 0) {
            ::close(fd);
            return nullptr;
        }
        return std::unique_ptr<FrozenFolder>(new FrozenFolder(fd, flags));
    }
    // Has to run before the folder is cleaned up, since nothing in it can be removed while the
    // flag is set. The descriptor is kept open for this.
    ~FrozenFolder() {
        ::ioctl(fd_, FS_IOC_SETFLAGS, &flags_);
        ::close(fd_);
    }

  private:
    // Private, so an object exists only once the folder is really frozen; it takes over the
    // descriptor.
    FrozenFolder(int fd, int flags) : fd_(fd), flags_(flags) {}
    int fd_;
    int flags_;
};

TEST_F(SaveFileTest, UnusableOriginalIsMovedAsideBeforeTheFirstSaveReplacesIt) {
    const std::string original = R"({"gameCurrency":)";
    writeSave(original);
    {
        // The inner block ends the freeze before Save is called: Load must meet a folder it cannot
        // change, Save one that it can.
        const auto frozen = FrozenFolder::freeze(dir);
        if (!frozen) GTEST_SKIP() << "cannot freeze a folder here";
        inventory().Load();
    }
    EXPECT_EQ(logLinesWith("could not be moved aside"), 1);
    EXPECT_TRUE(keptFiles().empty());

    inventory().gameCurrency = 3;
    // The move that Load could not make is done now, ahead of the write, so the new document does
    // not overwrite the unreadable text.
    EXPECT_TRUE(inventory().Save());
    const auto kept = keptFiles();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readText(kept[0]), original);
    EXPECT_EQ(Json::parse(readSave())["gameCurrency"], 3);
}

// Every scene start reads the file again; one damaged file is copied aside only once.
TEST_F(SaveFileTest, DamagedFileIsCopiedOncePerRun) {
    writeSave(R"({"gameCurrency":-1})");
    inventory().Load();
    inventory().Load();
    EXPECT_EQ(keptFiles().size(), 1u);
    // Load repairs only the record, so the second one meets the same damage and reports it again;
    // just that second line says the copy is already there.
    EXPECT_EQ(logLinesWith("repaired"), 2);
    EXPECT_EQ(logLinesWith("already kept"), 1);
}

}  // namespace
}  // namespace datatest

/*
 * Checks how a scene start turns whatever the save file holds into a complete record, and what
 * quitting or leaving McGoose mode does to it. A test first puts a file in place, either through
 * saveWith(), which uses the normal save path, or through writeSave(), which writes raw text;
 * startScene() then loads it in a one-object scene. saveWith() also replaces the asset registry,
 * so what is found afterwards was read from disk. Two case tables drive most of the checks: Repair
 * changes single members of a good file, and BadSave supplies whole damaged texts and also checks
 * the log line, the copy kept and the next save.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "data/AssetRegistry.h"
#include "data/BallObject.h"
#include "data/DatabaseObject.h"
#include "data/DuckObject.h"
#include "data/GameInfoObject.h"
#include "data/IntroFlagReset.h"
#include "data/InventoryObject.h"
#include "data/SaveDataObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Json.h"
#include "tests/data/DataTestSupport.h"

namespace datatest {
namespace {

// Looked up afresh on each call, so the result belongs to the current registry even after
// saveWith() has replaced it. They are free functions because the case tables' lambdas are not
// members of the fixture.
DuckObject* duck(int id) { return data::assets().database().duckSkins.at(id); }
BallObject* ball(int id) { return data::assets().database().ballSkins.at(id); }

// Anything the scene should find, on disk or in the game info, has to be set before startScene().
class SaveDataObjectTest : public DataTest {
  protected:
    // Starts a one-object scene holding a SaveDataObject wired to the run's assets.
    SaveDataObject& startScene() {
        // Assigning here destroys any earlier scene, so a reference returned by a previous call is
        // no longer valid.
        scene = std::make_unique<engine::Scene>("T");
        SaveDataObject* made = nullptr;
        scene->begin([&](engine::Scene& sc) {
            auto& o = sc.createObject("Save Data");
            made = &o.addComponent<SaveDataObject>().useRunAssets();
            o.addComponent<IntroFlagReset>().gameIntro = &data::assets().gameInfo();
        });
        // Runs one whole frame, so the checks see the record as a running scene has it.
        scene->update(1 / 60.f);
        scene->endFrame();
        return *made;
    }
    // A save from an earlier run, made with the normal code path.
    void saveWith(const std::function<void(InventoryObject&)>& edit) {
        // Loading first gives the starters, so the edit adds to them: a test that adds one duck
        // ends with two duck slots.
        InventoryObject& inv = inventory();
        inv.Load();
        edit(inv);
        // A failed ASSERT returns only from this helper; the calling test goes on and may then
        // report further failures.
        ASSERT_TRUE(inv.Save());
        // Drops the edited record. Without this, the values checked after the scene start could be
        // leftovers in memory.
        data::resetAssets();
        // Loads the catalogue now, so that any lines it logs are removed by the clear that
        // follows.
        data::assets();
        log.clear();
    }

    std::unique_ptr<engine::Scene> scene;
};

TEST_F(SaveDataObjectTest, FirstStartGivesOneStarterOfEachKind) {
    startScene();
    const InventoryObject& inv = inventory();
    ASSERT_EQ(inv.unlockedDuckSkins.size(), 1u);
    ASSERT_EQ(inv.unlockedBallSkins.size(), 1u);
    EXPECT_EQ(inv.unlockedDuckSkins[0].amount, 1);
    EXPECT_EQ(inv.equippedDuckSkin, duck(0));
    EXPECT_EQ(inv.equippedBallSkinOne, ball(0));
    EXPECT_EQ(inv.equippedBallSkinTwo, ball(0));
    EXPECT_FALSE(inv.CheckData());  // the repair does not save
}

TEST_F(SaveDataObjectTest, McGooseSkinsLeftFromAnEndedRunAreTakenOff) {
    saveWith([](InventoryObject& inv) {
        inv.equippedDuckSkin = duck(9);  // McGoose
        inv.equippedBallSkinOne = inv.equippedBallSkinTwo = ball(8);
    });
    // Confirms that the duck saved above is the one the registry treats as McGoose's; otherwise
    // the removal below would not be what is tested.
    ASSERT_EQ(data::assets().mcGooseDuck(), duck(9));
    startScene();
    EXPECT_EQ(inventory().equippedDuckSkin, duck(0));
    EXPECT_EQ(inventory().equippedBallSkinOne, ball(0));
    EXPECT_EQ(inventory().equippedBallSkinTwo, ball(0));
}

TEST_F(SaveDataObjectTest, McGooseSkinsStayWhileTheModeIsOn) {
    saveWith([](InventoryObject& inv) {
        inv.equippedDuckSkin = duck(9);
        inv.equippedBallSkinOne = inv.equippedBallSkinTwo = ball(8);
    });
    // Must come after saveWith(), which replaces the game info along with the registry, and before
    // startScene(), which acts on the flag.
    data::assets().gameInfo().mcGooseMode = true;
    startScene();
    EXPECT_EQ(inventory().equippedDuckSkin, duck(9));
    EXPECT_EQ(inventory().equippedBallSkinOne, ball(8));
}

// One way a sound file can lose something, with the record expected after the scene start.
struct Repair {
    const char* name;
    std::function<void(engine::Json&)> damage;  // to a good save file
    std::function<void(const InventoryObject&)> check;
};
// Makes GoogleTest print the case's name in place of the struct's bytes.
void PrintTo(const Repair& c, std::ostream* os) { *os << c.name; }

class SaveDataRepairTest : public SaveDataObjectTest,
                           public ::testing::WithParamInterface<Repair> {};

// Every case starts from the same save: ducks 0 and 5, balls 0 and 3, with duck 5 worn and ball 3
// in both ball fields.
TEST_P(SaveDataRepairTest, WhatDidNotComeBackIsFilledIn) {
    saveWith([](InventoryObject& inv) {
        inv.AddDuckSkin(duck(5), 1);
        inv.equippedDuckSkin = duck(5);
        inv.AddBallSkin(ball(3), 1);
        inv.equippedBallSkinOne = inv.equippedBallSkinTwo = ball(3);
    });
    // readSave() waits for the writer, so the damage is applied to the finished file and the
    // queued save can't overwrite it later.
    engine::Json doc = engine::Json::parse(readSave());
    GetParam().damage(doc);
    writeSave(doc.dump());
    startScene();
    GetParam().check(inventory());
}

// An instanceID of 0 is a link to nothing, so the member is present and well formed but brings no
// object back.
void setNone(engine::Json& doc, const char* member) { doc[member]["instanceID"] = 0; }

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveDataRepairTest,
    ::testing::Values(Repair{"EmptyLists",
                             [](engine::Json& d) {
                                 // Only the ownership lists are emptied; the equipped links stay
                                 // valid.
                                 d["unlockedDuckSkins"] = engine::Json::array();
                                 d["unlockedBallSkins"] = engine::Json::array();
                             },
                             [](const InventoryObject& i) {
                                 ASSERT_EQ(i.unlockedDuckSkins.size(), 1u);
                                 ASSERT_EQ(i.unlockedBallSkins.size(), 1u);
                                 EXPECT_EQ(i.unlockedDuckSkins[0].skin, duck(0));
                                 EXPECT_EQ(i.unlockedBallSkins[0].skin, ball(0));
                                 EXPECT_EQ(i.unlockedBallSkins[0].amount, 1);
                                 EXPECT_EQ(i.equippedDuckSkin,
                                           duck(5));  // still equipped, though not owned
                             }},
                      Repair{"OneBallFieldNone",
                             [](engine::Json& d) { setNone(d, "equippedBallSkinTwo"); },
                             [](const InventoryObject& i) {
                                 // This field still held ball 3, yet one missing ball puts both
                                 // fields back to the starter, so they never end up as a mixed
                                 // pair.
                                 EXPECT_EQ(i.equippedBallSkinOne, ball(0));
                                 EXPECT_EQ(i.equippedBallSkinTwo, ball(0));
                                 EXPECT_EQ(i.equippedDuckSkin, duck(5));
                                 // The reset touches only what is worn: balls 0 and 3 are still
                                 // owned.
                                 EXPECT_EQ(i.unlockedBallSkins.size(), 2u);
                             }},
                      Repair{"NoDuck", [](engine::Json& d) { setNone(d, "equippedDuckSkin"); },
                             [](const InventoryObject& i) {
                                 EXPECT_EQ(i.equippedDuckSkin, duck(0));
                                 // Duck and balls are repaired separately, so a missing duck
                                 // leaves ball 3 on.
                                 EXPECT_EQ(i.equippedBallSkinOne, ball(3));
                             }},
                      Repair{"NoCatalogueOrDefaults",
                             [](engine::Json& d) {
                                 setNone(d, "database");
                                 setNone(d, "defaultDuckSkin");
                                 setNone(d, "defaultBallSkin");
                             },
                             [](const InventoryObject& i) {
                                 EXPECT_EQ(i.database, &data::assets().database());
                                 EXPECT_EQ(i.defaultDuckSkin, duck(0));
                                 EXPECT_EQ(i.defaultBallSkin, ball(0));
                                 // The slots' skins still resolve although the file's own
                                 // catalogue link was empty: the starter and duck 5.
                                 ASSERT_EQ(i.unlockedDuckSkins.size(), 2u);
                                 EXPECT_EQ(i.unlockedDuckSkins[1].skin, duck(5));
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

// The revert turns the mode off, equips the starters and saves, all in one call. The extra duck
// shows that owned skins survive it.
TEST_F(SaveDataObjectTest, RevertMcGooseSavesTheStarterSkins) {
    SaveDataObject& save = startScene();
    GameInfoObject& info = data::assets().gameInfo();
    inventory().AddDuckSkin(duck(4), 1);
    inventory().equippedDuckSkin = duck(9);
    inventory().equippedBallSkinOne = inventory().equippedBallSkinTwo = ball(8);
    info.mcGooseMode = true;

    save.RevertMcGoose();
    EXPECT_FALSE(info.mcGooseMode);
    EXPECT_EQ(inventory().equippedDuckSkin, duck(0));
    EXPECT_EQ(inventory().equippedBallSkinTwo, ball(0));
    const engine::Json doc = engine::Json::parse(readSave());
    // In these files a duck's instanceID is 1000 plus its catalogue ID and a ball's is 2000 plus
    // its ID, so 1000 and 2000 are the two starters.
    EXPECT_EQ(doc["equippedDuckSkin"]["instanceID"], 1000);
    EXPECT_EQ(doc["equippedBallSkinOne"]["instanceID"], 2000);
    EXPECT_EQ(doc["equippedBallSkinTwo"]["instanceID"], 2000);
    // The starter and duck 4; the McGoose duck was worn but never added.
    EXPECT_EQ(doc["unlockedDuckSkins"].size(), 2u);
}

TEST_F(SaveDataObjectTest, QuitClearsMemoryButNeverTheFile) {
    saveWith([](InventoryObject& inv) {
        inv.gameCurrency = 300;
        inv.AddDuckSkin(duck(2), 1);
        inv.equippedDuckSkin = duck(2);
        inv.language = "French";
    });
    const std::string saved = readSave();
    startScene();
    data::assets().gameInfo().introHasPlayed = true;
    // Shows that the 300 really came from the file, so the zero after quitting is a clear and not
    // a failed load.
    ASSERT_EQ(inventory().gameCurrency, 300);

    scene->broadcastApplicationQuit();
    EXPECT_EQ(inventory().gameCurrency, 0);
    EXPECT_TRUE(inventory().unlockedDuckSkins.empty());
    EXPECT_EQ(inventory().language, "English");
    // Quitting goes further than ResetInventory(), which leaves worn skins alone: duck 2 gives way
    // to the starter.
    EXPECT_EQ(inventory().equippedDuckSkin, duck(0));
    EXPECT_EQ(inventory().equippedBallSkinOne, ball(0));
    EXPECT_FALSE(data::assets().gameInfo().introHasPlayed);
    // If the cleared record were saved on the way out, the player's progress would be lost.
    EXPECT_EQ(readSave(), saved);
}

// The text stops after a comma, so it can't be parsed. The scene still gets a starter record, and
// the damaged file is kept.
TEST_F(SaveDataObjectTest, DamagedFileNeverStopsTheScene) {
    writeSave("{\"gameCurrency\": 5,");
    startScene();
    EXPECT_EQ(inventory().equippedDuckSkin, duck(0));
    EXPECT_EQ(inventory().unlockedBallSkins.size(), 1u);
    EXPECT_EQ(keptFiles().size(), 1u);
}

// ---- damaged files met at a scene start: nothing stops the scene, what is sound is kept

// A save from an earlier run, as the game writes it, with values unlike any default.
std::string goodSave() {
    // The cases edit this by exact text, so its spacing, number forms and member order matter:
    // 12.5, for instance, is searched for as written. It holds ducks 0 and 3 (two of the latter)
    // and balls 0 and 2, with duck 3 and ball 2 worn.
    return R"({"unlockedDuckSkins":[{"ID":0,"skin":{"instanceID":1000},"amount":1},)"
           R"({"ID":3,"skin":{"instanceID":1003},"amount":2}],)"
           R"("unlockedBallSkins":[{"ID":0,"skin":{"instanceID":2000},"amount":1},)"
           R"({"ID":2,"skin":{"instanceID":2002},"amount":1}],"gameCurrency":321,)"
           R"("equippedDuckSkin":{"instanceID":1003},"equippedBallSkinOne":{"instanceID":2002},)"
           R"("equippedBallSkinTwo":{"instanceID":2002},"defaultDuckSkin":{"instanceID":1000},)"
           R"("defaultBallSkin":{"instanceID":2000},"database":{"instanceID":1},"highScore":77,)"
           R"("playTimeSeconds":12.5,"playTimeMinutes":3.0,"playTimeHours":1.0,"deathCount":40,)"
           R"("capsulePlayed":6,"lifetimeGemsCollected":900,"playerLevel":5,)"
           R"("currentExperiencePoints":10.25,"lifetimeExperiencePoints":500.0,"sfxMute":true,)"
           R"("musicMute":false,"language":"French"})";
}

// goodSave() with each `from` replaced by its `to` (each must be there).
std::string edited(std::vector<std::pair<std::string, std::string>> edits) {
    // Edits run in order on the text so far, and each replaces only the first match. In the case
    // with unknown IDs, `"ID":2,"skin"` therefore meets the ball slot, as no duck slot has ID 2.
    std::string text = goodSave();
    for (const auto& [from, to] : edits) {
        const size_t at = text.find(from);
        // ADD_FAILURE is used because ASSERT macros need a function that returns void. The text
        // goes on without this edit.
        if (at == std::string::npos) ADD_FAILURE() << "no " << from;
        else text.replace(at, from.size(), to);
    }
    return text;
}

// Keeps what stands before the first match, so "Score" ends the text inside the key at `"high`. A
// marker that does not occur would leave the save whole.
std::string cutAt(const std::string& marker) {
    return goodSave().substr(0, goodSave().find(marker));
}

// A depth of 2 gives {"a":{"a":1}}. It is well formed at any depth, so only the nesting is
// unusual.
std::string deepObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"a":)";
    return text + "1" + std::string(depth, '}');
}

// Only the top-level members are re-inserted, last one first; each value is copied as it is. The
// keys come from the document itself, which matters because reading an absent key from a const
// document is not allowed.
std::string reversedMembers() {
    const engine::Json doc = engine::Json::parse(goodSave());
    std::vector<std::string> names;
    for (auto it = doc.begin(); it != doc.end(); ++it) names.push_back(it.key());
    engine::Json out = engine::Json::object();
    for (auto it = names.rbegin(); it != names.rend(); ++it) out[*it] = doc[*it];
    return out.dump();
}

// 5000 slots with IDs cycling from 0 to 9 make 500 slots of each duck, one apiece.
std::string thousandsOfSlots() {
    std::string slots;
    for (int i = 0; i < 5000; ++i)
        slots += std::string(i ? "," : "") + R"({"ID":)" + std::to_string(i % 10) +
                 R"(,"skin":{"instanceID":)" + std::to_string(1000 + i % 10) + R"(},"amount":1})";
    // They take the place of duck 3's slot, so its amount of 2 is gone, while the starter's slot
    // stays in front of them.
    return edited({{R"({"ID":3,"skin":{"instanceID":1003},"amount":2})", slots}});
}

// What a good save brings back; a case checks the rest.
void goodStats(const InventoryObject& i) {
    // For cases whose damage leaves these members alone. 12.5 and 10.25 are exact in binary, so
    // comparing floats for equality is sound.
    EXPECT_EQ(i.highScore, 77);
    EXPECT_EQ(i.deathCount, 40);
    EXPECT_EQ(i.playerLevel, 5);
    EXPECT_EQ(i.playTimeSeconds, 12.5f);
    EXPECT_EQ(i.currentExperiencePoints, 10.25f);
    EXPECT_TRUE(i.sfxMute);
}

// The expected result when nothing could be read. A good save has 321 gems, a score of 77 and
// French, so any value that leaked through would show.
void starterRecord(const InventoryObject& i) {
    EXPECT_EQ(i.gameCurrency, 0);
    EXPECT_EQ(i.highScore, 0);
    ASSERT_EQ(i.unlockedDuckSkins.size(), 1u);
    EXPECT_EQ(i.unlockedDuckSkins[0].skin, duck(0));
    EXPECT_EQ(i.equippedDuckSkin, duck(0));
    EXPECT_EQ(i.language, "English");
}

// Decides which log line, kept copy and remaining save file the test expects.
enum class Outcome {
    Clean,     // read as it is: no log line, no copy
    Repaired,  // what is sound is read, one log line, the original copied beside and left
    Aside,     // nothing usable: moved aside whole, one log line, a new player
};

// A damaged text with everything expected of the load. `logPart` needs to name only one of the
// faults, as several can share the one line; it goes unused when the outcome is Clean.
struct BadSave {
    const char* name;
    std::string text;
    Outcome outcome;
    const char* logPart;  // of the one log line
    std::function<void(const InventoryObject&)> check;
};
void PrintTo(const BadSave& c, std::ostream* os) { *os << c.name; }

class BadSaveFileTest : public SaveDataObjectTest, public ::testing::WithParamInterface<BadSave> {};

// Runs in two halves: the first load is checked against the expected outcome, then the resulting
// record is saved and loaded again to show that the damage does not come back.
TEST_P(BadSaveFileTest, SceneStartKeepsWhatIsSound) {
    const BadSave& c = GetParam();
    writeSave(c.text);
    // Has to be set before the scene loads the file, because the level is limited during that
    // load.
    inventory().setMaxPlayerLevel(20);  // as the scenes set it from their level table
    startScene();
    const InventoryObject& inv = inventory();

    const auto kept = keptFiles();
    if (c.outcome == Outcome::Clean) {
        // The text after << is evaluated only when the check fails, and then the log has a line,
        // so front() is never called on an empty log.
        EXPECT_TRUE(log.empty()) << log.front();
        EXPECT_TRUE(kept.empty());
        // A clean load leaves the file as it was; even a byte-order mark is still there.
        EXPECT_EQ(readSave(), c.text);
    } else {
        // One line however many members are damaged, so a bad file can't flood the log.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(c.logPart), std::string::npos) << log[0];
        EXPECT_NE(log[0].find(c.outcome == Outcome::Aside ? "starting as a new player"
                                                          : "repaired (original kept as"),
                  std::string::npos)
            << log[0];
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(readText(kept[0]) == c.text);  // byte for byte (no dump of 2 MB on failure)
        // A repaired file stays in place, while one moved aside leaves no save behind until the
        // next Save().
        EXPECT_EQ(inv.CheckData(), c.outcome == Outcome::Repaired);
    }
    // Runs before the save and reload below, which replace the record it looks at.
    c.check(inv);

    // Whatever came back, the scene has a whole record, and its next save reads back clean.
    EXPECT_NE(inv.equippedDuckSkin, nullptr);
    EXPECT_NE(inv.equippedBallSkinOne, nullptr);
    EXPECT_EQ(inv.database, &data::assets().database());
    EXPECT_FALSE(inv.unlockedDuckSkins.empty());
    EXPECT_FALSE(inv.unlockedBallSkins.empty());
    // Writes the repaired record, or the new player's first file if the old one was moved aside.
    ASSERT_TRUE(inventory().Save());
    EXPECT_EQ(readSave().front(), '{');  // no byte-order mark written back
    // A new registry forces the load below to rely on the file alone. Its silence shows that the
    // record just written needs no repair.
    data::resetAssets();
    log.clear();
    inventory().Load();
    EXPECT_TRUE(log.empty()) << log.front();
}

// Some texts are valid JSON and are refused for another reason: the 100000 nested arrays are
// balanced but are not an object, and the oversized save is a good one followed by 2 MiB of
// spaces, so its size alone rules it out.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSaveFileTest,
    ::testing::Values(
        BadSave{"TruncatedInAKey", cutAt("Score"), Outcome::Aside, "is not valid JSON",
                starterRecord},
        BadSave{"TruncatedInASlot", cutAt("1003}"), Outcome::Aside, "is not valid JSON",
                starterRecord},
        BadSave{"TruncatedAtTheEnd", goodSave().substr(0, goodSave().size() - 1), Outcome::Aside,
                "is not valid JSON", starterRecord},
        BadSave{"InvalidUtf8InAKey", edited({{"\"highScore\"", "\"high\xC0Score\""}}),
                Outcome::Repaired, "1 byte that is not UTF-8 replaced",
                [](const InventoryObject& i) {
                    // Replacing the stray byte changes the key, so no highScore is found and the
                    // default stands. The other members are read as usual.
                    EXPECT_EQ(i.highScore, 0);  // its member has another name now
                    EXPECT_EQ(i.gameCurrency, 321);
                    EXPECT_EQ(i.language, "French");
                }},
        BadSave{"InvalidUtf8InTheLanguage", edited({{"\"French\"", "\"Fr\xE9nch\xFF\""}}),
                Outcome::Repaired, "unknown, set to English",
                [](const InventoryObject& i) {
                    goodStats(i);
                    // With its bad bytes replaced the text is still a string, but it names no
                    // known language.
                    EXPECT_EQ(i.language, "English");
                    EXPECT_EQ(i.equippedDuckSkin, duck(3));
                }},
        BadSave{"ByteOrderMark", "\xEF\xBB\xBF" + goodSave(), Outcome::Clean, "",
                [](const InventoryObject& i) {
                    goodStats(i);
                    EXPECT_EQ(i.language, "French");
                }},
        BadSave{
            "WrongTypes",
            edited({{"\"gameCurrency\":321", "\"gameCurrency\":\"321\""},
                    {"\"sfxMute\":true", "\"sfxMute\":1"},
                    {"\"equippedDuckSkin\":{\"instanceID\":1003}", "\"equippedDuckSkin\":[1003]"},
                    {"\"unlockedBallSkins\":[", "\"unlockedBallSkins\":[7,"}}),
            Outcome::Repaired, "gameCurrency \"321\" is not a whole number",
            [](const InventoryObject& i) {
                // The quoted "321" is not converted, though its digits are sound; a wrong type
                // means the default.
                EXPECT_EQ(i.gameCurrency, 0);
                // The number 1 does not count as true.
                EXPECT_FALSE(i.sfxMute);
                EXPECT_EQ(i.equippedDuckSkin, duck(0));
                // The stray 7 is dropped from the list and the two real slots after it are kept.
                EXPECT_EQ(i.unlockedBallSkins.size(), 2u);
                EXPECT_EQ(i.highScore, 77);
            }},
        BadSave{"Nulls",
                edited({{"\"gameCurrency\":321", "\"gameCurrency\":null"},
                        {"\"equippedDuckSkin\":{\"instanceID\":1003}", "\"equippedDuckSkin\":null"},
                        {"\"playTimeSeconds\":12.5", "\"playTimeSeconds\":null"},
                        {"\"language\":\"French\"", "\"language\":null"}}),
                Outcome::Repaired, "gameCurrency null is not a whole number",
                [](const InventoryObject& i) {
                    // A null is handled like any other wrong type: the default for that member,
                    // and nothing else is lost.
                    EXPECT_EQ(i.gameCurrency, 0);
                    EXPECT_EQ(i.equippedDuckSkin, duck(0));
                    EXPECT_EQ(i.playTimeSeconds, 0);
                    EXPECT_EQ(i.language, "English");
                    EXPECT_EQ(i.highScore, 77);
                    EXPECT_EQ(i.unlockedDuckSkins.size(), 2u);
                }},
        BadSave{"HugeNumbers",
                edited({{"\"highScore\":77", "\"highScore\":1e300"},
                        {"\"deathCount\":40", "\"deathCount\":99999999999999999999"},
                        {"\"playTimeSeconds\":12.5", "\"playTimeSeconds\":1e308"},
                        {"\"amount\":2", "\"amount\":1e20"}}),
                Outcome::Repaired, "unlockedDuckSkins[1] amount 1e20 out of range",
                [](const InventoryObject& i) {
                    // Numbers too large are held at the type's limit, here 2^31 - 1, not reset to
                    // zero.
                    EXPECT_EQ(i.highScore, 2147483647);
                    EXPECT_EQ(i.deathCount, 2147483647);
                    // 1e308 fits a double but not a float, whose largest value is about 3.4e38; a
                    // plain conversion could give infinity.
                    EXPECT_EQ(i.playTimeSeconds, std::numeric_limits<float>::max());
                    ASSERT_EQ(i.unlockedDuckSkins.size(), 2u);
                    EXPECT_EQ(i.unlockedDuckSkins[1].amount, 2147483647);
                    EXPECT_EQ(i.gameCurrency, 321);
                }},
        BadSave{"NegativeNumbers",
                edited({{"\"highScore\":77", "\"highScore\":-5"},
                        {"\"playTimeMinutes\":3.0", "\"playTimeMinutes\":-0.5"},
                        {"\"capsulePlayed\":6", "\"capsulePlayed\":-2147483649"}}),
                Outcome::Repaired, "capsulePlayed -2147483649 out of range, set to 0",
                [](const InventoryObject& i) {
                    // Values below the range become 0, the lowest allowed, even one as small as
                    // -0.5.
                    EXPECT_EQ(i.highScore, 0);
                    EXPECT_EQ(i.playTimeMinutes, 0);
                    // -2147483649 is one below the 32-bit minimum. Narrowed before the range
                    // check, it would wrap to 2147483647 and pass as a valid count.
                    EXPECT_EQ(i.capsulePlayed, 0);
                    EXPECT_EQ(i.deathCount, 40);
                }},
        BadSave{"NaNWrittenBare", edited({{"\"playTimeSeconds\":12.5", "\"playTimeSeconds\":NaN"}}),
                Outcome::Aside, "is not valid JSON", starterRecord},
        BadSave{"NaNWrittenAsAString",
                edited({{"\"playTimeSeconds\":12.5", "\"playTimeSeconds\":\"NaN\""}}),
                Outcome::Repaired, "playTimeSeconds \"NaN\" is not a number",
                [](const InventoryObject& i) {
                    // In quotes NaN is only a string of the wrong type, so one member is lost;
                    // written bare, it makes the whole file unreadable.
                    EXPECT_EQ(i.playTimeSeconds, 0);
                    EXPECT_EQ(i.highScore, 77);
                }},
        BadSave{
            "RepeatedMembers",
            edited({{"\"French\"}", "\"French\",\"language\":\"Japanese\",\"gameCurrency\":5}"}}),
            Outcome::Repaired, "language repeated, the first kept",
            [](const InventoryObject& i) {
                goodStats(i);
                // The repeats stand at the end of the file. A reader that let the last one win
                // would give Japanese and 5 gems.
                EXPECT_EQ(i.language, "French");
                EXPECT_EQ(i.gameCurrency, 321);
            }},
        BadSave{"MembersInAnotherOrder", reversedMembers(), Outcome::Clean, "",
                [](const InventoryObject& i) {
                    // Members are found by name, so their order in the file has no effect and
                    // counts as no damage.
                    goodStats(i);
                    EXPECT_EQ(i.gameCurrency, 321);
                    EXPECT_EQ(i.equippedBallSkinTwo, ball(2));
                    ASSERT_EQ(i.unlockedDuckSkins.size(), 2u);
                    EXPECT_EQ(i.unlockedDuckSkins[1].amount, 2);
                }},
        BadSave{"DeepNestingAtTheTop", std::string(100000, '[') + std::string(100000, ']'),
                Outcome::Aside, "does not hold a JSON object", starterRecord},
        BadSave{"DeepNestingInsideAMember",
                edited({{"\"unlockedBallSkins\":[",
                         "\"unlockedBallSkins\":[" + deepObjects(50000) + ","}}),
                Outcome::Repaired, "unlockedBallSkins[0].a.a.a",
                [](const InventoryObject& i) {
                    // The object nested 50000 deep stands first in the list and is dropped; the
                    // two slots behind it survive, so ball 2 is at index 1.
                    ASSERT_EQ(i.unlockedBallSkins.size(), 2u);
                    EXPECT_EQ(i.unlockedBallSkins[1].skin, ball(2));
                    goodStats(i);
                }},
        BadSave{"OverTheSizeCap", goodSave() + std::string(2 << 20, ' '), Outcome::Aside,
                "is too large", starterRecord},
        BadSave{"IDsOutsideTheCatalogue",
                edited({{"\"ID\":3,\"skin\":{\"instanceID\":1003}",
                         "\"ID\":700,\"skin\":{\"instanceID\":1700}"},
                        {"\"equippedDuckSkin\":{\"instanceID\":1003}",
                         "\"equippedDuckSkin\":{\"instanceID\":1700}"},
                        {"\"ID\":2,\"skin\"", "\"ID\":-2,\"skin\""}}),
                Outcome::Repaired, "unlockedDuckSkins[1] ID 700 is not in the catalogue, dropped",
                [](const InventoryObject& i) {
                    // The slot with ID 700 is dropped and only the starter remains.
                    ASSERT_EQ(i.unlockedDuckSkins.size(), 1u);
                    ASSERT_EQ(i.unlockedBallSkins.size(), 1u);
                    // Its link, 1700, leads to no catalogue skin either, so the starter is put on.
                    EXPECT_EQ(i.equippedDuckSkin, duck(0));
                    EXPECT_EQ(i.equippedBallSkinOne, ball(2));  // equipped, though not owned
                    goodStats(i);
                }},
        BadSave{"LevelBeyondTheTable", edited({{"\"playerLevel\":5", "\"playerLevel\":21"}}),
                Outcome::Repaired, "playerLevel 21 out of range, set to 20",
                [](const InventoryObject& i) {
                    // One above the maximum of 20 set by the test, so it is lowered to 20 and not
                    // reset to 1.
                    EXPECT_EQ(i.playerLevel, 20);
                    EXPECT_EQ(i.highScore, 77);
                }},
        BadSave{"ThousandsOfSlots", thousandsOfSlots(), Outcome::Repaired, "more",
                [](const InventoryObject& i) {
                    // Slots with the same ID are merged: 5001 slots in the file become one for
                    // each of the ten ducks.
                    ASSERT_EQ(i.unlockedDuckSkins.size(), 10u);
                    // The starter's own slot adds its 1 to the 500 that repeat ID 0.
                    EXPECT_EQ(i.unlockedDuckSkins[0].amount, 501);  // the first slot's 1 too
                    EXPECT_EQ(i.unlockedDuckSkins[9].amount, 500);
                    goodStats(i);
                }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace datatest

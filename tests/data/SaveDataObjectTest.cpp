#include <gtest/gtest.h>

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

DuckObject* duck(int id) { return data::assets().database().duckSkins.at(id); }
BallObject* ball(int id) { return data::assets().database().ballSkins.at(id); }

class SaveDataObjectTest : public DataTest {
  protected:
    // Starts a one-object scene holding a SaveDataObject wired to the run's assets.
    SaveDataObject& startScene() {
        scene = std::make_unique<engine::Scene>("T");
        SaveDataObject* made = nullptr;
        scene->begin([&](engine::Scene& sc) {
            auto& o = sc.createObject("Save Data");
            made = &o.addComponent<SaveDataObject>().useRunAssets();
            o.addComponent<IntroFlagReset>().gameIntro = &data::assets().gameInfo();
        });
        scene->update(1 / 60.f);
        scene->endFrame();
        return *made;
    }
    // A save from an earlier run, made with the normal code path.
    void saveWith(const std::function<void(InventoryObject&)>& edit) {
        InventoryObject& inv = inventory();
        inv.Load();
        edit(inv);
        ASSERT_TRUE(inv.Save());
        data::resetAssets();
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
    data::assets().gameInfo().mcGooseMode = true;
    startScene();
    EXPECT_EQ(inventory().equippedDuckSkin, duck(9));
    EXPECT_EQ(inventory().equippedBallSkinOne, ball(8));
}

struct Repair {
    const char* name;
    std::function<void(engine::Json&)> damage;  // to a good save file
    std::function<void(const InventoryObject&)> check;
};
void PrintTo(const Repair& c, std::ostream* os) { *os << c.name; }

class SaveDataRepairTest : public SaveDataObjectTest,
                           public ::testing::WithParamInterface<Repair> {};

TEST_P(SaveDataRepairTest, WhatDidNotComeBackIsFilledIn) {
    saveWith([](InventoryObject& inv) {
        inv.AddDuckSkin(duck(5), 1);
        inv.equippedDuckSkin = duck(5);
        inv.AddBallSkin(ball(3), 1);
        inv.equippedBallSkinOne = inv.equippedBallSkinTwo = ball(3);
    });
    engine::Json doc = engine::Json::parse(readSave());
    GetParam().damage(doc);
    writeSave(doc.dump());
    startScene();
    GetParam().check(inventory());
}

void setNone(engine::Json& doc, const char* member) { doc[member]["instanceID"] = 0; }

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveDataRepairTest,
    ::testing::Values(Repair{"EmptyLists",
                             [](engine::Json& d) {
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
                                 EXPECT_EQ(i.equippedBallSkinOne, ball(0));
                                 EXPECT_EQ(i.equippedBallSkinTwo, ball(0));
                                 EXPECT_EQ(i.equippedDuckSkin, duck(5));
                                 EXPECT_EQ(i.unlockedBallSkins.size(), 2u);
                             }},
                      Repair{"NoDuck", [](engine::Json& d) { setNone(d, "equippedDuckSkin"); },
                             [](const InventoryObject& i) {
                                 EXPECT_EQ(i.equippedDuckSkin, duck(0));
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
                                 ASSERT_EQ(i.unlockedDuckSkins.size(), 2u);
                                 EXPECT_EQ(i.unlockedDuckSkins[1].skin, duck(5));
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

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
    EXPECT_EQ(doc["equippedDuckSkin"]["instanceID"], 1000);
    EXPECT_EQ(doc["equippedBallSkinOne"]["instanceID"], 2000);
    EXPECT_EQ(doc["equippedBallSkinTwo"]["instanceID"], 2000);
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
    ASSERT_EQ(inventory().gameCurrency, 300);

    scene->broadcastApplicationQuit();
    EXPECT_EQ(inventory().gameCurrency, 0);
    EXPECT_TRUE(inventory().unlockedDuckSkins.empty());
    EXPECT_EQ(inventory().language, "English");
    EXPECT_EQ(inventory().equippedDuckSkin, duck(0));
    EXPECT_EQ(inventory().equippedBallSkinOne, ball(0));
    EXPECT_FALSE(data::assets().gameInfo().introHasPlayed);
    EXPECT_EQ(readSave(), saved);
}

TEST_F(SaveDataObjectTest, DamagedFileNeverStopsTheScene) {
    writeSave("{\"gameCurrency\": 5,");
    startScene();
    EXPECT_EQ(inventory().equippedDuckSkin, duck(0));
    EXPECT_EQ(inventory().unlockedBallSkins.size(), 1u);
    EXPECT_EQ(keptFiles().size(), 1u);
}

}  // namespace
}  // namespace datatest

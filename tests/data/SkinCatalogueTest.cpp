#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "data/AssetRegistry.h"
#include "data/BallListObject.h"
#include "data/BallObject.h"
#include "data/DatabaseObject.h"
#include "data/DuckListObject.h"
#include "data/DuckObject.h"
#include "data/SkinCatalogue.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/platform/Json.h"
#include "engine/render/Sprite.h"
#include "tests/data/DataTestSupport.h"

namespace datatest {
namespace {

TEST(DatabaseObjectTest, MapsGiveEachSkinItsIndexPerKind) {
    DuckObject d0, d1, d2;
    BallObject b0, b1;
    DatabaseObject db;
    db.duckSkins = {&d0, &d1, &d2};
    db.ballSkins = {&b0, &b1};
    EXPECT_TRUE(db.GetDuckID.empty() && db.GetBallSkin.empty());  // nothing before loading
    db.OnAfterDeserialize();

    EXPECT_EQ(db.GetDuckID.at(&d0), 0);
    EXPECT_EQ(db.GetDuckID.at(&d1), 1);
    EXPECT_EQ(db.GetDuckID.at(&d2), 2);
    EXPECT_EQ(db.GetBallID.at(&b0), 0);
    EXPECT_EQ(db.GetBallID.at(&b1), 1);
    EXPECT_EQ(db.GetDuckSkin.at(1), &d1);
    EXPECT_EQ(db.GetBallSkin.at(1), &b1);
    EXPECT_EQ(db.GetDuckID.size(), 3u);
    EXPECT_EQ(db.GetBallSkin.size(), 2u);
    // Separate ranges: duck 1 and ball 1 are different skins; a skin of the other kind has no ID.
    EXPECT_EQ(db.duckID(&b1), -1);
    EXPECT_EQ(db.ballSkin(2), nullptr);

    db.duckSkins.clear();
    db.ballSkins.clear();
    db.OnAfterDeserialize();
    EXPECT_TRUE(db.GetDuckID.empty() && db.GetDuckSkin.empty() && db.GetBallID.empty() &&
                db.GetBallSkin.empty());
}

// A repeated or empty entry must not cost the skins after it their IDs.
TEST(DatabaseObjectTest, RepeatedOrEmptyEntryKeepsLaterIDs) {
    std::vector<std::string> log;
    engine::setLogSink([&](std::string_view l) { log.emplace_back(l); });
    DuckObject d0, d1;
    BallObject b0, b1;
    DatabaseObject db;
    db.ballSkins = {&b0, &b0, nullptr, &b1};
    db.duckSkins = {&d0, &d1};
    db.OnAfterDeserialize();

    EXPECT_EQ(db.GetBallID.at(&b0), 0);  // the first place wins
    EXPECT_EQ(db.GetBallSkin.at(1), &b0);
    EXPECT_EQ(db.GetBallSkin.count(2), 0u);
    EXPECT_EQ(db.GetBallID.at(&b1), 3);
    EXPECT_EQ(db.GetDuckID.at(&d1), 1);  // duck maps still built
    EXPECT_EQ(log.size(), 2u);
}

TEST(SkinItemTest, NewSkinsHaveTheirKindAndDefaults) {
    const DuckObject duck;
    const BallObject ball;
    EXPECT_EQ(duck.type, ItemType::Duck);
    EXPECT_EQ(duck.rollChance, 10);
    EXPECT_EQ(ball.type, ItemType::Ball);
    EXPECT_EQ(ball.rollChance, 10);
    EXPECT_TRUE(ball.pitchShift);
    EXPECT_FALSE(ball.ballPrefab);
    EXPECT_EQ(static_cast<int32_t>(ItemType::Background), 2);
}

class ShippedCatalogueTest : public DataTest {};

TEST_F(ShippedCatalogueTest, LoadsWholeWithStableHandles) {
    data::AssetRegistry reg;
    ASSERT_TRUE(data::loadSkinCatalogue(reg, engine::assetDir() + "/skins/catalogue.json"));
    EXPECT_EQ(logLinesWith("skin catalogue"), 0);
    const DatabaseObject& db = reg.database();
    // Saves written before any later skin was added name these IDs; each must keep its skin.
    const std::vector<std::string> firstDucks = {
        "duck_classic", "duck_mallard", "duck_rubber", "duck_pink",  "duck_ninja",
        "duck_pirate",  "duck_royal",   "duck_robot",  "duck_astro", "duck_mcgoose"};
    const std::vector<std::string> firstBalls = {"ball_beach",  "ball_tennis",  "ball_soccer",
                                                 "ball_basket", "ball_bowling", "ball_watermelon",
                                                 "ball_donut",  "ball_planet",  "ball_mcgoose"};
    ASSERT_GE(db.duckSkins.size(), firstDucks.size());
    ASSERT_GE(db.ballSkins.size(), firstBalls.size());
    for (size_t i = 0; i < firstDucks.size(); ++i)
        EXPECT_EQ(db.duckSkins[i]->sprite->name, firstDucks[i]) << "duck ID " << i;
    for (size_t i = 0; i < firstBalls.size(); ++i)
        EXPECT_EQ(db.ballSkins[i]->sprite->name, firstBalls[i]) << "ball ID " << i;
    EXPECT_EQ(reg.defaultDuck(), db.duckSkins[0]);
    EXPECT_EQ(reg.defaultBall(), db.ballSkins[0]);
    EXPECT_EQ(reg.mcGooseDuck()->sprite->name, "duck_mcgoose");
    EXPECT_EQ(reg.mcGooseBall()->sprite->name, "ball_mcgoose");
    EXPECT_EQ(reg.mcGooseBall()->bounceSound->name, "bounce_honk");
    EXPECT_EQ(reg.inventory().defaultDuckSkin, reg.defaultDuck());
    EXPECT_EQ(reg.inventory().defaultBallSkin, reg.defaultBall());
    EXPECT_EQ(reg.inventory().database, &db);

    // Handles are kind base + ID, so every run (and every later catalogue that only appends)
    // gives a skin the handle already written in players' saves.
    for (size_t i = 0; i < db.duckSkins.size(); ++i) {
        EXPECT_EQ(db.duckSkins[i]->instanceID(), 1000 + int(i));
        EXPECT_EQ(reg.find<DuckObject>(1000 + int(i)), db.duckSkins[i]);
        EXPECT_EQ(db.GetDuckID.at(db.duckSkins[i]), int(i));
    }
    for (size_t i = 0; i < db.ballSkins.size(); ++i) {
        EXPECT_EQ(db.ballSkins[i]->instanceID(), 2000 + int(i));
        EXPECT_EQ(db.GetBallSkin.at(int(i)), db.ballSkins[i]);
    }
    EXPECT_EQ(reg.find<DatabaseObject>(1), &db);
    EXPECT_EQ(reg.find<BallObject>(1000), nullptr);  // a duck's handle is no ball
    EXPECT_EQ(reg.find(0), nullptr);
}

TEST_F(ShippedCatalogueTest, ListsHoldEveryDrawableSkinOnceAndNoMcGoose) {
    const data::AssetRegistry& reg = data::assets();
    const auto& ducks = reg.duckList().duckSkins;
    const auto& balls = reg.ballList().ballSkins;
    // A player can own at least a dozen of each kind (McGoose's two are in neither list).
    EXPECT_GE(ducks.size(), 12u);
    EXPECT_GE(balls.size(), 12u);
    EXPECT_EQ(std::set<DuckObject*>(ducks.begin(), ducks.end()).size(), ducks.size());
    EXPECT_EQ(std::set<BallObject*>(balls.begin(), balls.end()).size(), balls.size());
    for (DuckObject* d : ducks) {
        EXPECT_NE(d, reg.mcGooseDuck());
        EXPECT_GE(reg.database().duckID(d), 0) << d->skinName;  // a list skin can be added
        EXPECT_GT(d->rollChance, 0) << d->skinName;
    }
    for (BallObject* b : balls) {
        EXPECT_NE(b, reg.mcGooseBall());
        EXPECT_GE(reg.database().ballID(b), 0) << b->skinName;
        EXPECT_GT(b->rollChance, 0) << b->skinName;
    }
}

bool hasNonAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return true;
    return false;
}

TEST_F(ShippedCatalogueTest, EverySkinIsFullyAuthored) {
    const DatabaseObject& db = data::assets().database();
    std::vector<ItemObject*> all(db.duckSkins.begin(), db.duckSkins.end());
    all.insert(all.end(), db.ballSkins.begin(), db.ballSkins.end());
    std::set<std::string> duckNames, ballNames;
    for (ItemObject* s : all) {
        SCOPED_TRACE(s->skinName);
        for (const std::string* t :
             {&s->description, &s->skinNameFrench, &s->descriptionFrench, &s->rarityText})
            EXPECT_FALSE(t->empty());
        for (const std::string* t : {&s->skinNameJapanese, &s->descriptionJapanese,
                                     &s->skinNameChinese, &s->descriptionChinese})
            EXPECT_TRUE(hasNonAscii(*t)) << *t;  // written in the language's own script
        EXPECT_TRUE((s->type == ItemType::Duck ? duckNames : ballNames).insert(s->skinName).second);
        if (auto* ball = dynamic_cast<BallObject*>(s)) {
            ASSERT_TRUE(ball->bounceSound);
            EXPECT_GT(ball->bounceVolume, 0.f);
            EXPECT_LE(ball->bounceVolume, 1.f);
        }
    }
}

// Every picture and sound the catalogue names must be shipped (sounds as the score they are
// synthesised from at build time).
TEST_F(ShippedCatalogueTest, EveryNamedAssetIsShipped) {
    const DatabaseObject& db = data::assets().database();
    for (DuckObject* d : db.duckSkins) EXPECT_FALSE(d->sprite->missing) << d->sprite->path;
    for (BallObject* b : db.ballSkins) {
        EXPECT_FALSE(b->sprite->missing) << b->sprite->path;
        const std::string score = engine::assetDir() + "/sounds/" + b->bounceSound->name + ".score";
        EXPECT_TRUE(engine::fileExists(score)) << score;
    }
}

struct BrokenCatalogue {
    const char* name;
    std::string text;  // empty: no file at all
};
void PrintTo(const BrokenCatalogue& c, std::ostream* os) { *os << c.name; }

class BrokenCatalogueTest : public DataTest,
                            public ::testing::WithParamInterface<BrokenCatalogue> {};

// Each case breaks one thing in an otherwise good catalogue.
std::string shippedWith(const std::function<void(engine::Json&)>& edit) {
    auto text = engine::readFile(engine::assetDir() + "/skins/catalogue.json");
    if (!text) return "{}";
    engine::Json j = engine::Json::parse(*text);
    edit(j);
    return j.dump();
}

TEST_P(BrokenCatalogueTest, FallsBackToTheTwoStarterSkins) {
    const std::string path = dir + "/catalogue.json";
    if (!GetParam().text.empty()) std::ofstream(path) << GetParam().text;
    data::AssetRegistry reg;
    EXPECT_FALSE(data::loadSkinCatalogue(reg, path));
    EXPECT_EQ(logLinesWith("skin catalogue " + path), 1);
    EXPECT_EQ(logLinesWith("built-in"), 1);

    const DatabaseObject& db = reg.database();
    ASSERT_EQ(db.duckSkins.size(), 1u);
    ASSERT_EQ(db.ballSkins.size(), 1u);
    EXPECT_EQ(db.duckSkins[0]->sprite->name, "duck_classic");
    EXPECT_EQ(db.ballSkins[0]->sprite->name, "ball_beach");
    EXPECT_EQ(db.ballSkins[0]->bounceSound->name, "bounce");
    EXPECT_EQ(db.duckSkins[0]->instanceID(), 1000);  // the starters keep their usual handles
    EXPECT_EQ(db.ballSkins[0]->instanceID(), 2000);
    EXPECT_EQ(reg.duckList().duckSkins, std::vector<DuckObject*>{db.duckSkins[0]});
    EXPECT_EQ(reg.ballList().ballSkins, std::vector<BallObject*>{db.ballSkins[0]});
    EXPECT_EQ(reg.defaultDuck(), db.duckSkins[0]);
    EXPECT_EQ(reg.mcGooseDuck(), db.duckSkins[0]);  // never null
    EXPECT_EQ(reg.mcGooseBall(), db.ballSkins[0]);
    EXPECT_EQ(db.GetDuckID.at(db.duckSkins[0]), 0);
    EXPECT_FALSE(db.duckSkins[0]->skinNameJapanese.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenCatalogueTest,
    ::testing::Values(
        BrokenCatalogue{"Missing", ""}, BrokenCatalogue{"NotJson", "{\"duckSkins\": ["},
        BrokenCatalogue{"NotAnObject", "[1, 2, 3]"},
        BrokenCatalogue{"NoBalls", shippedWith([](engine::Json& j) { j.erase("ballSkins"); })},
        BrokenCatalogue{"EmptyDucks", shippedWith([](engine::Json& j) {
                            j["duckSkins"] = engine::Json::array();
                        })},
        BrokenCatalogue{"UnknownDefault",
                        shippedWith([](engine::Json& j) { j["defaultDuckSkin"] = "duck_nope"; })},
        BrokenCatalogue{"ListRepeats",
                        shippedWith([](engine::Json& j) { j["duckList"].push_back("duck_pink"); })},
        BrokenCatalogue{"RepeatedSkinName", shippedWith([](engine::Json& j) {
                            j["duckSkins"][1]["skinName"] = j["duckSkins"][0]["skinName"];
                        })},
        BrokenCatalogue{"MisspeltMember",
                        shippedWith([](engine::Json& j) { j["ballSkins"][2]["rolChance"] = 3; })},
        BrokenCatalogue{"MissingTranslation", shippedWith([](engine::Json& j) {
                            j["duckSkins"][4].erase("descriptionChinese");
                        })},
        BrokenCatalogue{"WrongType",
                        shippedWith([](engine::Json& j) { j["ballSkins"][0]["pitchShift"] = 1; })},
        BrokenCatalogue{"VolumeOutOfRange", shippedWith([](engine::Json& j) {
                            j["ballSkins"][0]["bounceVolume"] = 4;
                        })},
        BrokenCatalogue{"EntryNotAnObject",
                        shippedWith([](engine::Json& j) { j["duckSkins"][3] = "duck_pink"; })}),
    [](const auto& info) { return std::string(info.param.name); });

// A player whose catalogue file is broken still reads the starters' own words in every
// language, not a draft of them.
TEST_F(ShippedCatalogueTest, BuiltInStartersReadAsTheShippedOnes) {
    data::AssetRegistry builtIn;
    ASSERT_FALSE(data::loadSkinCatalogue(builtIn, dir + "/no-catalogue.json"));
    const data::AssetRegistry& shipped = data::assets();
    const std::pair<const ItemObject*, const ItemObject*> pairs[] = {
        {builtIn.defaultDuck(), shipped.defaultDuck()},
        {builtIn.defaultBall(), shipped.defaultBall()}};
    for (const auto& [own, ship] : pairs) {
        SCOPED_TRACE(ship->skinName);
        EXPECT_EQ(own->skinName, ship->skinName);
        EXPECT_EQ(own->description, ship->description);
        EXPECT_EQ(own->skinNameFrench, ship->skinNameFrench);
        EXPECT_EQ(own->descriptionFrench, ship->descriptionFrench);
        EXPECT_EQ(own->skinNameJapanese, ship->skinNameJapanese);
        EXPECT_EQ(own->descriptionJapanese, ship->descriptionJapanese);
        EXPECT_EQ(own->skinNameChinese, ship->skinNameChinese);
        EXPECT_EQ(own->descriptionChinese, ship->descriptionChinese);
        EXPECT_EQ(own->rarityText, ship->rarityText);
        EXPECT_EQ(own->sprite, ship->sprite);
    }
}

// A display list naming a skin the arrays lack loses only that entry: every ID, the rest of
// both lists and the starters load as shipped, and one line names the stray key.
TEST_F(ShippedCatalogueTest, UnknownListEntryIsLeftOutWithOneLine) {
    const struct {
        const char* list;
        const char* key;
    } cases[] = {{"ballList", "ball_nope"}, {"duckList", "duck_nope"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        log.clear();
        const std::string path = dir + "/catalogue.json";
        engine::Json shipped =
            engine::Json::parse(*engine::readFile(engine::assetDir() + "/skins/catalogue.json"));
        const size_t shippedDucks = shipped["duckList"].size();
        const size_t shippedBalls = shipped["ballList"].size();
        // In the middle, so a loader that stops at the stray entry loses the later ones.
        auto& list = shipped[c.list];
        list.insert(list.begin() + 2, c.key);
        std::ofstream(path) << shipped.dump();

        data::AssetRegistry reg;
        EXPECT_TRUE(data::loadSkinCatalogue(reg, path));
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(path), std::string::npos) << log[0];
        EXPECT_NE(log[0].find(std::string("\"") + c.list + "\""), std::string::npos) << log[0];
        EXPECT_NE(log[0].find(std::string("\"") + c.key + "\""), std::string::npos) << log[0];
        EXPECT_EQ(logLinesWith("built-in"), 0);
        ASSERT_EQ(reg.duckList().duckSkins.size(), shippedDucks);
        ASSERT_EQ(reg.ballList().ballSkins.size(), shippedBalls);
        for (size_t i = 0; i < shippedDucks; ++i)
            EXPECT_EQ(reg.duckList().duckSkins[i]->sprite->name,
                      shipped["duckList"][i < 2 || std::string(c.list) != "duckList" ? i : i + 1]
                          .get<std::string>());
        for (size_t i = 0; i < shippedBalls; ++i)
            EXPECT_EQ(reg.ballList().ballSkins[i]->sprite->name,
                      shipped["ballList"][i < 2 || std::string(c.list) != "ballList" ? i : i + 1]
                          .get<std::string>());
        EXPECT_EQ(reg.database().duckSkins.size(), shipped["duckSkins"].size());
        EXPECT_EQ(reg.database().ballSkins.size(), shipped["ballSkins"].size());
        EXPECT_EQ(reg.defaultDuck()->sprite->name, "duck_classic");
    }
}

// Every rarity has one weight, rarer ones weigh less, and a common skin is drawn four times as
// often as a rare one. A rarity is a row of stars, one more for each step rarer, which every
// language reads the same.
TEST_F(ShippedCatalogueTest, RarityDecidesTheWeight) {
    const data::AssetRegistry& reg = data::assets();
    std::vector<ItemObject*> drawable(reg.duckList().duckSkins.begin(),
                                      reg.duckList().duckSkins.end());
    drawable.insert(drawable.end(), reg.ballList().ballSkins.begin(),
                    reg.ballList().ballSkins.end());
    std::map<std::string, int32_t> weight;
    for (ItemObject* s : drawable) {
        SCOPED_TRACE(s->skinName);
        auto [it, fresh] = weight.emplace(s->rarityText, s->rollChance);
        EXPECT_EQ(it->second, s->rollChance) << "one weight per rarity";
    }
    const std::string common = "★", rare = "★★", epic = "★★★", legendary = "★★★★";
    ASSERT_EQ(weight.size(), 4u) << "common, rare, epic and legendary";
    EXPECT_EQ(weight.at(common), 20);
    EXPECT_EQ(weight.at(rare), 5);
    EXPECT_EQ(weight.at(epic), 2);
    EXPECT_EQ(weight.at(legendary), 1);
    // Each rarity is on both kinds, so either row has something to chase.
    // A named reference, not a structured binding: clang 14 (the sanitizer and fuzz builds)
    // cannot capture a binding in the lambdas below.
    for (const auto& entry : weight) {
        const std::string& rarity = entry.first;
        SCOPED_TRACE(rarity);
        const auto& ducks = reg.duckList().duckSkins;
        const auto& balls = reg.ballList().ballSkins;
        EXPECT_TRUE(std::any_of(ducks.begin(), ducks.end(),
                                [&](DuckObject* d) { return d->rarityText == rarity; }));
        EXPECT_TRUE(std::any_of(balls.begin(), balls.end(),
                                [&](BallObject* b) { return b->rarityText == rarity; }));
    }
    // The skins no capsule gives wear five stars.
    EXPECT_EQ(reg.mcGooseDuck()->rarityText, "★★★★★");
    EXPECT_EQ(reg.mcGooseBall()->rarityText, "★★★★★");
}

TEST(BallPrefabFactoryTest, FillsEveryBallSkinsTemplate) {
    BallObject a, b;
    a.skinName = "A";
    b.skinName = "B";
    DatabaseObject db;
    db.ballSkins = {&a, &b};
    std::vector<std::string> built;
    db.setBallPrefabFactory([&](const BallObject& ball) -> engine::Template {
        built.push_back(ball.skinName);
        return [](engine::Scene& s) -> engine::GameObject& { return s.createObject("Ball"); };
    });
    EXPECT_EQ(built, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(a.ballPrefab);
    EXPECT_TRUE(b.ballPrefab);
}

}  // namespace
}  // namespace datatest

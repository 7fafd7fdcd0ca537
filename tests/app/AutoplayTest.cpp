// The bot plays the real play scene through the controls, game after game.
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "data/AssetRegistry.h"
#include "data/InventoryObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "scenes/Scenes.h"

// Each frame runs in a fixed order: the bot looks at the scene and sets the input, update plays
// the frame with that input, and nextFrame closes the input last.
TEST(Autoplay, PlaysSeveralGamesAndPressesPlayAgain) {
    engine::setLogSink([](std::string_view) {});
    // Seeded before the scene loads, so that whatever is drawn while it is built repeats from run
    // to run too.
    engine::random::seed(11);
    registerScenes();
    engine::scenes().load("PP_Panic");
    engine::scenes().applyPending();

    Autoplay bot(0.8f);
    int best = 0;
    // 36000 frames of 1/60 s are ten minutes of game time.
    for (int frame = 0; frame < 36000; ++frame) {
        engine::Scene& s = *engine::scenes().current();
        bot.act(s, engine::input());
        s.update(1.f / 60.f);
        s.endFrame();
        engine::input().nextFrame();
        best = std::max(best, data::assets().inventory().highScore);
    }
    const InventoryObject& record = data::assets().inventory();
    EXPECT_GE(record.deathCount, 3) << "games end, and the bot starts the next ones";
    EXPECT_GE(best, 10) << "a decent player scores, the second ball comes";
    EXPECT_GT(record.lifetimeExperiencePoints, 0);
    // Saves reach the disk on another thread, so the file is looked for only after the wait.
    InventoryObject::WaitForSave();
    EXPECT_TRUE(engine::fileExists(engine::dataDir() + "/saveFile.json"));
}

// Started as the app starts, with no save file: the bot answers the language page with English
// and the splash goes on to the menu.
TEST(Autoplay, TakesEnglishOnTheFirstStartsLanguagePage) {
    engine::setLogSink([](std::string_view) {});
    registerScenes();
    // An empty scene under the menu's name: only the arrival there matters.
    engine::scenes().add("PP_MainMenu", {1.f, [](engine::Scene&) {}});
    data::assets().inventory().language = "French";  // so the choice shows
    engine::scenes().load(firstSceneName());
    engine::scenes().applyPending();

    Autoplay bot(0.8f);
    // At most 1200 frames, 20 seconds of game time: a bot stuck on the page fails the name check
    // below instead of looping for ever.
    for (int frame = 0; frame < 1200 && engine::scenes().current()->name() == "PP_Splash";
         ++frame) {
        engine::Scene& s = *engine::scenes().current();
        bot.act(s, engine::input());
        s.update(1.f / 60.f);
        s.endFrame();
        engine::input().nextFrame();
        // The scene may be replaced here, so s is fetched anew each frame.
        engine::scenes().applyPending();
    }
    EXPECT_EQ(engine::scenes().current()->name(), "PP_MainMenu");
    EXPECT_EQ(data::assets().inventory().language, "English");
    InventoryObject::WaitForSave();
    EXPECT_TRUE(engine::fileExists(engine::dataDir() + "/saveFile.json"));
}

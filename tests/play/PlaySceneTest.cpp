// The real play scene, headless: the intro releases the first ball, a hit ends the game and
// saves, play again resets the field in place.
#include <gtest/gtest.h>

#include "data/AssetRegistry.h"
#include "data/InventoryObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"
#include "play/GameIntro.h"
#include "play/ballMovement.h"
#include "play/ballSpawner.h"
#include "play/gameOver.h"
#include "play/scoreHandler.h"
#include "scenes/Scenes.h"
#include "tests/play/InPlay.h"

namespace {
// Plays the loaded scene by frame counts at 60 a second, without the quiet setup, so the intro,
// the ball and the game-over screen run at their own pace. Tests wait 240 frames, four seconds, to
// be past the intro with a ball out, then call GameOver directly instead of steering the ball into
// the duck. gameCanEnd stays as the scene sets it.
struct PlayScene : InPlay {
    size_t count(const char* label) { return scene().findAllWithLabel(label).size(); }
};
}  // namespace

TEST_F(PlayScene, TheIntroReleasesTheFirstBallAfterTheWhistle) {
    frames(30);
    EXPECT_EQ(count("Ball"), 0u);
    EXPECT_NE(scene().find("Ready Sign"), nullptr);
    // Brings the total to 210 frames, three and a half seconds, by which the sign is gone and the
    // ball is out.
    frames(180);
    EXPECT_EQ(count("Ball"), 1u);
    EXPECT_EQ(scene().find("Ready Sign"), nullptr);
    EXPECT_TRUE(scene().findComponent<GameIntro>()->introHasPlayed);
}

TEST_F(PlayScene, AHitFreezesTheFieldCountsTheDeathAndSaves) {
    frames(240);
    ASSERT_EQ(count("Ball"), 1u);
    score().score = 4;
    ender().GameOver();
    EXPECT_TRUE(ender().gameHasEnded);
    auto* ball = scene().findWithLabel("Ball")->getComponent<ballMovement>();
    EXPECT_TRUE(ball->freezeBall);
    // The flag alone does not show that the ball stopped, so its place is kept and must be exactly
    // the same a second later.
    const engine::Vec3 at = ball->gameObject().position();
    frames(60);
    EXPECT_EQ(ball->gameObject().position(), at);
    InventoryObject::WaitForSave();  // the file as the queued saves leave it
    auto saved = engine::readFile(engine::dataDir() + "/saveFile.json");
    ASSERT_TRUE(saved);
    // Exactly 1, because each test has its own save folder and this is the first death in it.
    EXPECT_EQ(engine::Json::parse(*saved)["deathCount"], 1);
    frames(400);  // the game-over screen counts up and shows its buttons
    EXPECT_NE(scene().find("Play Again Button"), nullptr);
    // Any score above zero is a record for a new player, so the 4 set before the end becomes the
    // high score.
    EXPECT_EQ(data::assets().inventory().highScore, 4);
}

TEST_F(PlayScene, PlayAgainClearsTheFieldAndBringsExactlyOneNewBall) {
    frames(240);
    score().score = 12;
    ender().GameOver();
    // Lets the game-over screen come up fully, so the reset has that to clear away as well as the
    // field.
    frames(400);
    ender().ResetLevel();
    frames(1);
    EXPECT_EQ(count("Ball"), 1u) << "the old ball went, one new one came";
    EXPECT_EQ(count("Gem") + count("Kill Collectable"), 0u);
    EXPECT_EQ(score().score, 0);
    EXPECT_FALSE(ender().gameHasEnded);
    EXPECT_EQ(scene().findWithLabel("Score")->getComponent<engine::Text>()->text, "0");
}

TEST_F(PlayScene, PauseIsRefusedDuringTheIntroAndStopsTimeInPlay) {
    auto* pause = scene().findComponent<PauseGame>();
    // No frame has run yet, so the intro is still ahead and the call must leave time running.
    pause->Pause();
    EXPECT_EQ(engine::time().timeScale, 1);
    frames(240);
    pause->Pause();
    EXPECT_EQ(engine::time().timeScale, 0);
    EXPECT_NE(scene().find("Resume Button"), nullptr);
    pause->UnPause();
    EXPECT_EQ(engine::time().timeScale, 1);
    ender().GameOver();
    // Tries to pause through lost focus instead of a direct call. UnPause has already put the
    // scale back to 1, so finding 1 afterwards means the focus change left it alone.
    scene().broadcastFocus(false);
    EXPECT_EQ(engine::time().timeScale, 1) << "no pause once the game has ended";
}

// The menu's opening: what its creation hides and silences, the full intro's timeline on the
// first entry of a run, the half-second one after, and the menu controller coming up with it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/GameInfoObject.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "menu/IntroScript.h"
#include "menu/MenuController.h"

namespace {

// Builds a miniature menu scene in code and steps it at a fixed sixtieth of a second, so that each
// effect of the intro can be pinned to an exact frame number. A test calls build, which wires the
// objects and runs the creation step, then calls frame as often as it needs. It reads shown flags,
// volumes and play counts through raw pointers kept in the fixture. gameInfo outlives each scene,
// and its played flag, set by build, picks the full or the short path.
constexpr float kFrame = 1.f / 60.f;

// At 1000 samples a second one sample is one millisecond, so 0.51 s becomes about 510 zero
// samples. The content is silence; only the length matters to the waits.
std::shared_ptr<engine::AudioClip> clipOf(float seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->sampleRate = 1000;
    clip->samples.assign(static_cast<size_t>(seconds * 1000), 0);
    return clip;
}

// SetUp builds no scene: each test calls build with the path it wants, and may call it again for
// another run.
class Intro : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::setLogSink([](std::string_view) {});
    }
    // The scene goes first, while gameInfo, which the intro script points to, is still alive.
    void TearDown() override { scene.reset(); }

    // Lengths chosen off the frame grid, so each wait ends in one certain frame.
    void build(bool introHasPlayed, bool withController = false) {
        gameInfo.introHasPlayed = introHasPlayed;
        // The input object is shared beyond this scene and creation turns the flag off, so it is
        // set back to true here; otherwise a second build could pass the check on a leftover
        // false.
        engine::input().multiTouchEnabled = true;
        // A second build replaces the scene and its objects, and every pointer taken from the old
        // one is assigned anew below, except menu, which is set only with a controller.
        scene = std::make_unique<engine::Scene>("PP_MainMenu");
        scene->begin([&](engine::Scene& s) {
            auto source = [&](const char* name, float volume, float seconds) {
                auto& a = s.createObject(name).addComponent<engine::AudioSource>();
                a.setClip(clipOf(seconds));
                a.setVolume(volume);
                return &a;
            };
            controllerObject = &s.createObject("Menu Controller");
            buttons = &s.createObject("Main Menu Buttons");
            gems = &s.createObject("Gems Counter");
            best = &s.createObject("Best Score Counter");
            logo = &s.createObject("Logo");
            engine::GameObject& black = s.createObject("Black Fade");
            black.setShown(false);  // the intro puts it up itself
            fade = &black.addComponent<engine::Animator>();
            fade->addClip({"Black", 0, false, {}, {}});
            fade->addClip({"Clearing", 0.5f, false, {}, {}});
            fade->addTrigger("Is Reappearing", "Clearing");
            // The three intro sounds have different lengths, so a wait tied to the wrong clip
            // would shift the frame numbers the tests expect.
            intro1 = source("Intro 1", 1, 0.51f);
            intro2 = source("Intro 2", 1, 0.41f);
            // Two seconds is 120 frames, so a song started in frame 83 is still playing when the
            // full intro is checked after frame 120. The four songs also differ in volume, which
            // would expose a mix-up between them.
            intro3 = source("Main Menu Music", 0.8f, 2);
            stamp = source("Stamp", 1, 0.31f);
            skin = source("Skin Music", 0.6f, 2);
            capsule = source("Capsule Music", 0.7f, 2);
            settings = source("Settings Music", 0.5f, 2);
            if (withController) {
                menu = &controllerObject->addComponent<MenuController>();
                menu->mainMenu = &s.createObject("Main Menu");
                menu->mainMusic = intro3;
                menu->skinMusic = skin;
                menu->capsuleMusic = capsule;
                // Only the controller is handed this object, not the intro, so finding it shown
                // later tells that the controller has come up.
                menu->mainMenu->setShown(false);
                // The controller records the scene's volumes before the intro silences them.
                s.setOrder<MenuController>(-10);
            }
            auto& i = s.createObject("Intro").addComponent<IntroScript>();
            i.menuController = controllerObject;
            i.mainMenuButtons = buttons;
            i.gemsCounter = gems;
            i.bestScoreCounter = best;
            i.logo = logo;
            i.blackFade = fade;
            // This is 6.3 frames at 60 a second, so the wait ends in the seventh frame after it
            // starts.
            i.introTimer = 0.105f;
            i.intro1 = intro1;
            i.intro2 = intro2;
            i.intro3 = intro3;
            i.stamp = stamp;
            i.skinMusic = skin;
            i.capsuleMusic = capsule;
            i.settingsMusic = settings;
            i.gameInfo = &gameInfo;
        });
    }
    void frame() {
        scene->update(kFrame);
        scene->endFrame();
    }
    bool menuShown() const {
        return controllerObject->shownSelf() && buttons->shownSelf() && gems->shownSelf() &&
               best->shownSelf();
    }
    // Not the opposite of menuShown: with some parts up and others not, both return false, so a
    // menu that appears piecemeal fails the tests.
    bool menuHidden() const {
        return !controllerObject->shownSelf() && !buttons->shownSelf() && !gems->shownSelf() &&
               !best->shownSelf();
    }
    bool musicPlaying() const {
        return intro3->isPlaying() && skin->isPlaying() && capsule->isPlaying() &&
               settings->isPlaying();
    }

    // Declared before the scene, and kept across builds within one test.
    GameInfoObject gameInfo;
    std::unique_ptr<engine::Scene> scene;
    // The scene owns everything these pointers name; they dangle once it is reset.
    engine::GameObject *controllerObject = nullptr, *buttons = nullptr, *gems = nullptr,
                       *best = nullptr, *logo = nullptr;
    engine::Animator* fade = nullptr;
    engine::AudioSource *intro1 = nullptr, *intro2 = nullptr, *intro3 = nullptr, *stamp = nullptr,
                        *skin = nullptr, *capsule = nullptr, *settings = nullptr;
    MenuController* menu = nullptr;
};

TEST_F(Intro, CreationHidesTheMenuPutsUpTheBlackAndSilencesThreeSongs) {
    // Both paths must start from the same hidden, silenced state, and it is read before any frame
    // has run.
    for (bool played : {false, true}) {
        SCOPED_TRACE(played ? "short" : "full");
        build(played);
        EXPECT_FALSE(engine::input().multiTouchEnabled);
        EXPECT_TRUE(menuHidden());
        EXPECT_FALSE(logo->shownSelf());
        EXPECT_TRUE(fade->gameObject().shownSelf());
        EXPECT_FLOAT_EQ(skin->volume(), 0);
        EXPECT_FLOAT_EQ(capsule->volume(), 0);
        EXPECT_FLOAT_EQ(settings->volume(), 0);
        EXPECT_FLOAT_EQ(intro3->volume(), 0.8f);  // the main song keeps its own
        EXPECT_FALSE(intro3->isPlaying());
    }
}

TEST_F(Intro, FullIntroShowsTheMenuOnlyAfterTheThreeSounds) {
    build(false);
    // Frame of each step: one frame, then 0.105 s, then each clip's length, each wait ending
    // in the first frame at or past it.
    int clearing = -1, first = -1, stamped = -1, third = -1, menuUp = -1, blackGone = -1;
    // Each variable keeps the first frame in which its condition held, and -1 if it never did. The
    // 120 frames leave room after the last expected step at 83.
    for (int f = 1; f <= 120; ++f) {
        frame();
        if (clearing < 0 && fade->current() == "Clearing") clearing = f;
        if (first < 0 && intro1->playCount() == 1) first = f;
        if (stamped < 0 && stamp->playCount() == 1) {
            stamped = f;
            EXPECT_TRUE(logo->shownSelf());
        }
        if (third < 0 && intro2->playCount() == 1) third = f;
        if (menuUp < 0 && menuShown()) menuUp = f;
        if (blackGone < 0 && !fade->gameObject().shownSelf()) blackGone = f;
        // Tested after menuUp is updated, so the frame that shows the menu is exempt. Up to then
        // all four parts must be hidden, the main song stopped and the played flag unset.
        if (menuUp < 0) {
            EXPECT_TRUE(menuHidden()) << "frame " << f;
            EXPECT_FALSE(intro3->isPlaying()) << "frame " << f;
            EXPECT_FALSE(gameInfo.introHasPlayed) << "frame " << f;
        }
        if (stamped < 0) {
            EXPECT_FALSE(logo->shownSelf()) << "frame " << f;
        }
    }
    EXPECT_EQ(clearing, 1);
    // At 60 frames a second 0.105 s is 6.3 frames, rounded up to 7, and 1 + 7 = 8. The later steps
    // add 30.6, 18.6 and 24.6 frames, rounded up to 31, 19 and 25.
    EXPECT_EQ(first, 8);     // + ceil(0.105 s)
    EXPECT_EQ(stamped, 39);  // + ceil(0.51 s)
    EXPECT_EQ(third, 58);    // + ceil(0.31 s)
    EXPECT_EQ(menuUp, 83);   // + ceil(0.41 s)
    // The clearing clip lasts 0.5 s from frame 1, yet the black object stays shown until the menu
    // appears.
    EXPECT_EQ(blackGone, 83);
    EXPECT_TRUE(musicPlaying());
    EXPECT_TRUE(gameInfo.introHasPlayed);
    // Each sound was already seen to reach a count of one, so a total of 3 means none was played
    // twice.
    EXPECT_EQ(intro1->playCount() + stamp->playCount() + intro2->playCount(), 3);
    // The songs start as they are: only a cross-fade raises the silenced ones.
    EXPECT_FLOAT_EQ(skin->volume(), 0);
    EXPECT_FLOAT_EQ(intro3->volume(), 0.8f);
}

TEST_F(Intro, ShortIntroShowsTheMenuAfterOneFrameAndClearsInHalfASecond) {
    build(true);
    EXPECT_TRUE(menuHidden());
    frame();
    EXPECT_EQ(fade->current(), "Clearing");
    EXPECT_TRUE(menuShown());
    EXPECT_TRUE(logo->shownSelf());
    EXPECT_TRUE(musicPlaying());
    EXPECT_TRUE(fade->gameObject().shownSelf());
    int blackGone = -1;
    // Frame 1 has already run above, so counting resumes at 2; half a second is 30 frames, which
    // gives 31.
    for (int f = 2; f <= 60 && blackGone < 0; ++f) {
        frame();
        if (!fade->gameObject().shownSelf()) blackGone = f;
    }
    EXPECT_EQ(blackGone, 31);  // 0.5 s after the first frame
    EXPECT_EQ(intro1->playCount() + stamp->playCount() + intro2->playCount(), 0);
    EXPECT_TRUE(gameInfo.introHasPlayed);
}

TEST_F(Intro, AFreshRunPlaysTheFullIntroAgain) {
    build(false);
    for (int f = 0; f < 120; ++f) frame();
    ASSERT_TRUE(gameInfo.introHasPlayed);
    gameInfo.introHasPlayed = false;  // what the app's quit leaves for the next run
    build(false);
    // Thirty frames fall between the first sound at frame 8 and the stamp at 39, so the full path
    // shows one play of intro1 and a hidden menu. The short path would have shown the menu in
    // frame 1.
    for (int f = 0; f < 30; ++f) frame();
    EXPECT_TRUE(menuHidden());
    EXPECT_EQ(intro1->playCount(), 1);
}

TEST_F(Intro, ControllerKeepsTheSceneVolumesAndComesUpWithTheMenu) {
    build(false, true);
    // The recorded volumes are the scene's 0.6 and 0.7 although the skin source already reads 0,
    // which holds only if the controller's creation ran before the intro's.
    EXPECT_FLOAT_EQ(menu->skinMusicVolume, 0.6f);
    EXPECT_FLOAT_EQ(menu->capsuleMusicVolume, 0.7f);
    EXPECT_FLOAT_EQ(skin->volume(), 0);
    for (int f = 0; f < 120; ++f) frame();
    ASSERT_TRUE(menuShown());
    EXPECT_TRUE(menu->mainMenu->shownSelf());
    // The skin song comes back at its scene volume once its panel is entered.
    menu->audioFadeDuration = 0;
    // No frame runs between this call and the checks, so with a zero fade duration the swap must
    // be complete on return: the skin song at its recorded 0.6 and the main song at 0.
    menu->LoadSkinMenu();
    EXPECT_FLOAT_EQ(skin->volume(), 0.6f);
    EXPECT_FLOAT_EQ(intro3->volume(), 0);
}

}  // namespace

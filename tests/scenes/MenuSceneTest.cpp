// The real menu scene as a player meets it: the intro keeps the menu out of reach until it has
// played, each button of the main menu opens what it names behind the fade, the Play Button
// starts one game however often it is pressed, the game's Menu Button comes back to a short
// intro, the hidden controls lead where they should, and the music setting lasts.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "data/BallListObject.h"
#include "data/DuckListObject.h"
#include "engine/audio/AudioDevice.h"
#include "engine/platform/Files.h"
#include "engine/runtime/Runtime.h"
#include "menu/Language.h"
#include "menu/TextLanguage.h"
#include "play/GameIntro.h"
#include "play/gameOver.h"
#include "progression/UpdateWallet.h"
#include "services/LeaderboardPanel.h"
#include "tests/scenes/InMenu.h"
#include "tests/support/LocalizedFit.h"

namespace {

TEST_F(InMenu, TheFullIntroKeepsTheMenuOutOfReachUntilItEnds) {
    ASSERT_FALSE(gameInfo().introHasPlayed);
    frames(2);
    EXPECT_FALSE(usable("Play Button"));
    EXPECT_FALSE(shown("Logo")) << "the logo comes with the stamp";
    // The screen clears from black onto the pond while the sounds play.
    seconds(0.7f);
    ASSERT_FALSE(gameInfo().introHasPlayed);
    EXPECT_FALSE(shown("Fader")) << "the menu's switch fade stays away during the intro";
    EXPECT_LT(any("Intro Fade").getComponent<engine::Image>()->color.a, 0.05f);
    const engine::Vec2 play = centreOf("Play Button");
    // A finger on the Play Button's place during the intro starts nothing.
    int introFrames = 44;
    while (!gameInfo().introHasPlayed && introFrames < 1200) {
        if (introFrames % 10 == 0) {
            tapAt(play);
            introFrames += 2;
        } else {
            frames(1);
            ++introFrames;
        }
        ASSERT_EQ(scene().name(), "PP_MainMenu") << "a tap during the intro started a game";
    }
    ASSERT_TRUE(gameInfo().introHasPlayed) << "the intro never ended";
    EXPECT_TRUE(shown("Logo"));
    frames(2);
    for (const char* b : {"Play Button", "Skins Button", "Capsule Button", "Settings Button",
                          "Stats Button", "Leaderboard Button"})
        EXPECT_TRUE(usable(b)) << b;
    EXPECT_TRUE(shown("Wallet"));
    EXPECT_TRUE(source("Main Menu").isPlaying());
    EXPECT_GT(source("Main Menu").volume(), 0);
    for (const char* quiet : {"Skin Music", "Capsule Music", "Settings Music"}) {
        EXPECT_TRUE(source(quiet).isPlaying()) << quiet << " runs along, silent";
        EXPECT_EQ(source(quiet).volume(), 0) << quiet;
    }
    EXPECT_FALSE(source("Creepy Music").isPlaying());
}

enum class Opens { SkinFrame, CapsuleFrame, Settings, StatsCard, Leaderboard };
struct ButtonCase {
    const char* button;
    Opens opens;
    const char* music;  // the song that rises with the panel, if it has one
};
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.button; }

struct MainMenuButtons : InMenu, ::testing::WithParamInterface<ButtonCase> {};

TEST_P(MainMenuButtons, EachOpensWhatItNamesAndTheBackButtonReturns) {
    const ButtonCase& c = GetParam();
    playThroughTheIntro();
    frames(2);
    engine::GameObject& mainPanel = *menu().mainMenu;
    tap(c.button);
    seconds(1.2f);
    engine::GameObject* panel = nullptr;
    switch (c.opens) {
        case Opens::SkinFrame: panel = menu().skinMenu; break;
        case Opens::CapsuleFrame: panel = menu().capsuleMenu; break;
        case Opens::Settings: panel = menu().settingsMenu; break;
        case Opens::StatsCard:
        case Opens::Leaderboard: break;
    }
    if (panel) {
        EXPECT_TRUE(panel->shownInHierarchy());
        EXPECT_FALSE(mainPanel.shownInHierarchy()) << "one panel at a time";
        if (c.opens == Opens::Settings) {
            EXPECT_TRUE(menu().mainScreenSettingsMenu->shownInHierarchy()) << "its first page";
        }
        if (c.music) {
            EXPECT_GT(source(c.music).volume(), 0) << "the panel's song is heard";
            EXPECT_FLOAT_EQ(source(c.music).volume(), c.opens == Opens::SkinFrame
                                                          ? menu().skinMusicVolume
                                                          : menu().capsuleMusicVolume);
            EXPECT_EQ(source("Main Menu").volume(), 0);
        }
        ASSERT_TRUE(usable("Back Button"));
        tap("Back Button");
        seconds(1.2f);
        EXPECT_FALSE(panel->shownInHierarchy());
        EXPECT_TRUE(usable("Play Button"));
        EXPECT_FLOAT_EQ(source("Main Menu").volume(), menu().mainMusicVolume);
        if (c.music) {
            EXPECT_EQ(source(c.music).volume(), 0);
        }
    } else if (c.opens == Opens::StatsCard) {
        EXPECT_TRUE(mainPanel.shownInHierarchy()) << "the card lies over the main menu";
        EXPECT_FALSE(usable("Play Button")) << "the card covers the menu";
        ASSERT_TRUE(usable("Back Button"));
        tap("Back Button");
        seconds(0.5f);
        EXPECT_TRUE(usable("Play Button"));
    } else {
        EXPECT_EQ(logged("showing leaderboard UI"), 1u);
        LeaderboardPanel* board = scene().findComponent<LeaderboardPanel>();
        ASSERT_NE(board, nullptr) << "the leaderboard screen opened";
        EXPECT_FALSE(usable("Play Button")) << "the leaderboard covers the menu";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Menu, MainMenuButtons,
    ::testing::Values(ButtonCase{"Skins Button", Opens::SkinFrame, "Skin Music"},
                      ButtonCase{"Capsule Button", Opens::CapsuleFrame, "Capsule Music"},
                      ButtonCase{"Settings Button", Opens::Settings, nullptr},
                      ButtonCase{"Stats Button", Opens::StatsCard, nullptr},
                      ButtonCase{"Leaderboard Button", Opens::Leaderboard, nullptr}),
    [](const auto& info) {
        std::string n = info.param.button;
        return n.substr(0, n.find(' '));
    });

TEST_F(InMenu, TheSkinFrameShowsTheEquipButtonOfItsPage) {
    playThroughTheIntro();
    tap("Skins Button");
    seconds(1.2f);
    EXPECT_TRUE(menu().equipDuckButton->shownInHierarchy());
    EXPECT_FALSE(menu().equipBallButton->shownInHierarchy());
    tap("Ball Tab Button");
    EXPECT_TRUE(menu().equipBallButton->shownInHierarchy());
    EXPECT_FALSE(menu().equipDuckButton->shownInHierarchy());
    // Left on the ball page, the frame opens on it again.
    tap("Back Button");
    seconds(1.2f);
    tap("Skins Button");
    seconds(1.2f);
    EXPECT_TRUE(menu().equipBallButton->shownInHierarchy());
    EXPECT_FALSE(menu().equipDuckButton->shownInHierarchy());
}

TEST_F(InMenu, APressDuringTheFadeLandsOnTheFadeAndOpensNothingElse) {
    playThroughTheIntro();
    const engine::Vec2 capsule = centreOf("Capsule Button");
    tap("Skins Button");
    tapAt(capsule);  // the screen is darkening: the fade takes the finger
    seconds(1.2f);
    EXPECT_TRUE(menu().skinMenu->shownInHierarchy());
    EXPECT_FALSE(menu().capsuleMenu->shownInHierarchy());
    EXPECT_EQ(source("Capsule Music").volume(), 0);
}

// The Play Button pressed twice, by finger (the second lands on the fade) and straight on the
// button (as automation does), starts one game: the play scene that loads is never replaced.
TEST_F(InMenu, PlayStartsOneGameAndTheMenuButtonComesBackToTheShortIntro) {
    playThroughTheIntro();
    engine::Button& play = *any("Play Button").getComponent<engine::Button>();
    const engine::Vec2 at = centreOf("Play Button");
    tapAt(at);
    tapAt(at);
    play.click();
    frames(1);
    play.click();
    ASSERT_TRUE(framesUntil([&] { return scene().name() == "PP_Panic"; }, 180))
        << "the Play Button never started the game";
    engine::Scene* game = &scene();
    seconds(2);
    EXPECT_EQ(&scene(), game) << "a second press loaded the play scene again";

    ASSERT_TRUE(framesUntil([&] { return scene().findComponent<GameIntro>()->introHasPlayed; }));
    gameOver& ender = *scene().findWithLabel("Game Handler")->getComponent<gameOver>();
    ender.GameOver();
    ASSERT_TRUE(framesUntil([&] { return usable("Menu Button"); }))
        << "the game-over screen never offered the menu";
    tap("Menu Button");
    ASSERT_TRUE(framesUntil([&] { return scene().name() == "PP_MainMenu"; }, 240));
    // The short intro: the menu is there after half a second, with no intro sounds.
    EXPECT_TRUE(framesUntil([&] { return usable("Play Button"); }, 45));
    EXPECT_TRUE(shown("Logo"));
    EXPECT_FALSE(source("Intro Rise").isPlaying());
    EXPECT_GT(source("Main Menu").volume(), 0);
}

TEST_F(InMenu, TenTapsOnTheDuckHonkAndStartAMcGooseGame) {
    playThroughTheIntro();
    for (int i = 0; i < 9; ++i) tap("Duck Button");
    seconds(1);
    EXPECT_EQ(scene().name(), "PP_MainMenu") << "nine taps change nothing";
    EXPECT_FALSE(gameInfo().mcGooseMode);
    // Anything else pressed in between starts the count again.
    tap("Stats Button");
    tap("Back Button");
    seconds(0.5f);
    for (int i = 0; i < 9; ++i) tap("Duck Button");
    EXPECT_FALSE(gameInfo().mcGooseMode);
    tap("Duck Button");
    EXPECT_TRUE(source("Honk").isPlaying());
    EXPECT_TRUE(gameInfo().mcGooseMode);
    EXPECT_EQ(inventory().equippedDuckSkin, data::assets().mcGooseDuck());
    EXPECT_TRUE(framesUntil([&] { return scene().name() == "PP_Panic"; }, 180));
}

TEST_F(InMenu, TheSunLeadsToTheCreepyPondAndItsBackButtonQuietlyLeaves) {
    playThroughTheIntro();
    for (int i = 0; i < 6; ++i) tap("Sun Button");
    seconds(1);
    EXPECT_FALSE(shown("Creepy Menu")) << "six taps only darken the sky";
    seconds(2);
    for (int i = 0; i < 7; ++i) tap("Sun Button");
    seconds(1.2f);
    ASSERT_TRUE(shown("Creepy Menu"));
    EXPECT_FALSE(menu().mainMenu->shownInHierarchy());
    EXPECT_TRUE(source("Creepy Music").isPlaying());
    for (const char* song : {"Main Menu", "Skin Music", "Capsule Music"})
        EXPECT_EQ(source(song).volume(), 0) << song;

    tap("Back Button");
    seconds(1.2f);
    EXPECT_FALSE(shown("Creepy Menu"));
    EXPECT_FALSE(source("Creepy Music").isPlaying());
    EXPECT_TRUE(usable("Play Button"));
    EXPECT_FLOAT_EQ(source("Main Menu").volume(), menu().mainMusicVolume);
}

struct CheatCase {
    const char* button;
    void (*check)(InventoryObject&, int gemsBefore);
};
void PrintTo(const CheatCase& c, std::ostream* os) { *os << c.button; }
struct CheatButtons : InMenu, ::testing::WithParamInterface<CheatCase> {};

TEST_P(CheatButtons, EachDoesItsCheatWithTheSound) {
    playThroughTheIntro();
    const int before = inventory().gameCurrency;
    // The way a player finds it: the credits page's little wrench.
    tap("Settings Button");
    seconds(1.2f);
    tap("Credits Button");
    tap("Cheat Button");
    seconds(1.2f);
    ASSERT_TRUE(usable(GetParam().button));
    tap(GetParam().button);
    EXPECT_TRUE(source("Cheat Sound").isPlaying());
    seconds(4);  // the wallet counts its gems in
    GetParam().check(inventory(), before);
    tap("Back Button");
    seconds(1.2f);
    EXPECT_TRUE(usable("Play Button"));
}

INSTANTIATE_TEST_SUITE_P(
    Panel, CheatButtons,
    ::testing::Values(CheatCase{"Add Gems Button",
                                [](InventoryObject& inv, int before) {
                                    EXPECT_EQ(inv.gameCurrency, before + 100);
                                }},
                      CheatCase{"Max Gems Button",
                                [](InventoryObject& inv, int before) {
                                    EXPECT_GT(inv.gameCurrency, before + 100)
                                        << "counting up to the cap";
                                }},
                      CheatCase{"All Balls Button",
                                [](InventoryObject& inv, int) {
                                    EXPECT_EQ(inv.unlockedBallSkins.size(),
                                              data::assets().ballList().ballSkins.size());
                                }},
                      CheatCase{"All Ducks Button",
                                [](InventoryObject& inv, int) {
                                    EXPECT_EQ(inv.unlockedDuckSkins.size(),
                                              data::assets().duckList().duckSkins.size());
                                }},
                      CheatCase{"Clear Skins Button",
                                [](InventoryObject& inv, int) {
                                    EXPECT_EQ(inv.unlockedBallSkins.size(), 1u);
                                    EXPECT_EQ(inv.unlockedDuckSkins.size(), 1u);
                                }}),
    [](const auto& info) {
        std::string n = info.param.button;
        n = n.substr(0, n.rfind(' '));
        std::erase(n, ' ');
        return n;
    });

// A player who muted music comes back from a game (the record in memory already says muted
// when the menu's sources are created) and unmutes it: the menu songs come back at the
// scene's volumes, the main one at once and the others with their panels.
TEST_F(InMenu, MusicUnmutedOnALaterVisitComesBackAtTheScenesVolumes) {
    playThroughTheIntro();
    const float mainVolume = source("Main Menu").volume();
    ASSERT_GT(mainVolume, 0);
    tap("Settings Button");
    seconds(1.2f);
    tap("Music Button");
    tap("Back Button");
    seconds(1.2f);
    tap("Play Button");
    ASSERT_TRUE(framesUntil([&] { return scene().name() == "PP_Panic"; }, 180));
    ASSERT_TRUE(framesUntil([&] { return scene().findComponent<GameIntro>()->introHasPlayed; }));
    scene().findWithLabel("Game Handler")->getComponent<gameOver>()->GameOver();
    ASSERT_TRUE(framesUntil([&] { return usable("Menu Button"); }));
    tap("Menu Button");
    ASSERT_TRUE(framesUntil([&] { return scene().name() == "PP_MainMenu"; }, 240));
    playThroughTheIntro();
    EXPECT_EQ(source("Main Menu").volume(), 0);

    tap("Settings Button");
    seconds(1.2f);
    tap("Music Button");
    EXPECT_FALSE(inventory().musicMute);
    EXPECT_FLOAT_EQ(source("Main Menu").volume(), mainVolume);
    tap("Back Button");
    seconds(1.2f);
    EXPECT_FLOAT_EQ(source("Main Menu").volume(), mainVolume);
    tap("Skins Button");
    seconds(1.2f);
    EXPECT_GT(source("Skin Music").volume(), 0) << "the skin song rises to the scene's volume";
}

// Music muted on the settings page stays muted in the game and in the next run of the app,
// from that run's first frame.
TEST_F(InMenu, MutedMusicStaysSilentInTheGameAndAfterARestart) {
    playThroughTheIntro();
    tap("Settings Button");
    seconds(1.2f);
    tap("Music Button");
    EXPECT_TRUE(inventory().musicMute);
    for (const char* song : {"Main Menu", "Skin Music", "Capsule Music", "Settings Music"})
        EXPECT_EQ(source(song).volume(), 0) << song;
    tap("Back Button");
    seconds(1.2f);
    EXPECT_EQ(source("Main Menu").volume(), 0) << "no cross-fade raises a muted song";
    tap("Play Button");
    ASSERT_TRUE(framesUntil([&] { return scene().name() == "PP_Panic"; }, 180));
    ASSERT_TRUE(framesUntil([&] { return scene().findComponent<GameIntro>()->introHasPlayed; }));
    seconds(1);
    for (const char* song : {"Play Song", "Hard Song"}) EXPECT_EQ(source(song).volume(), 0) << song;

    // Quit, and start the app again on the same data folder.
    scene().broadcastApplicationQuit();
    engine::scenes().unload();
    const engine::AppFolders folders = engine::appFolders();
    {
        engine::RuntimeScope again;
        again.runtime().folders = folders;
        again.runtime().setAudioDevice(engine::AudioDevice::open(false));
        startApp();
        EXPECT_FALSE(gameInfo().introHasPlayed) << "a new run plays the full intro";
        frames(1);
        EXPECT_TRUE(inventory().musicMute);
        for (const char* song : {"Main Menu", "Skin Music", "Capsule Music", "Creepy Music"})
            EXPECT_EQ(source(song).volume(), 0) << song;
        playThroughTheIntro();
        EXPECT_EQ(source("Main Menu").volume(), 0);
        tap("Skins Button");
        seconds(1.2f);
        EXPECT_EQ(source("Skin Music").volume(), 0) << "no cross-fade raises a muted song";
        engine::scenes().unload();
    }
}

}  // namespace

// The saved language once the menu shows, and every localized word of the scene (its panels
// and pages too, shown or hidden) inside its label in each of the four languages.
struct MenuInEveryLanguage : InMenu, ::testing::WithParamInterface<const char*> {
    void SetUp() override {
        data::assets().inventory().language = GetParam();
        ASSERT_TRUE(data::assets().inventory().Save());
        InMenu::SetUp();
    }
};

TEST_P(MenuInEveryLanguage, SpeaksItWhenTheMenuShowsAndEveryWordFits) {
    playThroughTheIntro();
    const TextLanguage& caption = *any("Skins Button Caption").getComponent<TextLanguage>();
    const language::Variants<std::string> variants{caption.english, caption.french,
                                                   caption.japanese, caption.chinese};
    EXPECT_EQ(any("Skins Button Caption").getComponent<engine::Text>()->text,
              *variants.pick(GetParam()));
    fit::expectFits(fit::localizedLabels(scene(), GetParam()));
}

// A language picked on the settings page reaches the main menu's own words at once.
TEST_F(InMenu, ALanguagePickedInTheSettingsReachesTheMainMenu) {
    playThroughTheIntro();
    tap("Settings Button");
    seconds(1.2f);
    tap("Language Button");
    tap("Japanese Button");
    tap("Back Button");
    tap("Back Button");
    seconds(1.2f);
    ASSERT_TRUE(usable("Play Button"));
    EXPECT_EQ(any("Skins Button Caption").getComponent<engine::Text>()->text, "スキン");
    // The skin menu has waited hidden since the scene began: its words come when it shows.
    tap("Skins Button");
    seconds(1.2f);
    EXPECT_EQ(any("Equip Duck Button").findChild("Caption")->getComponent<engine::Text>()->text,
              "装備中");
    const engine::Text& skinsTitle =
        *any("Skin Menu").findChild("Banner")->findChild("Title")->getComponent<engine::Text>();
    EXPECT_EQ(skinsTitle.text, "スキン");
    EXPECT_EQ(skinsTitle.face, engine::FontFace::Japanese);
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuInEveryLanguage,
                         ::testing::Values("English", "French", "Japanese", "Chinese"));

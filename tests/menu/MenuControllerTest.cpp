// The menu controller and its fade: which panel shows after each switch and when, the capsule
// dot, the skin menu's page, the music cross-fades, muted music, switches that overlap, and
// the game start.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>

#include "tests/menu/MenuRig.h"

namespace menutest {
namespace {

using Op = void (MenuController::*)();
using Panels = std::set<std::string>;

// --- the switches

struct SwitchCase {
    // Also the suffix of the generated test's name, where gtest accepts only letters, digits and
    // underscores; the same holds for the name in each case struct below.
    const char* name;
    Op op;
    Panels after;  // every panel shown once it is done, and nothing else
    // True when the switch rewrites both counters from the inventory; otherwise they keep the text
    // they got at scene start.
    bool refreshesTexts;
};
// gtest finds this by argument-dependent lookup when it reports a failing case. Without it the
// struct would be printed as raw bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class Switch : public MenuRig, public ::testing::WithParamInterface<SwitchCase> {};

// The whole timeline, counted from the frame in which the press runs: the old panels stay through
// frame 12, the new ones appear at 13 as the lightening starts, the overlay is still up at 24 (13
// + 11) and gone at 25.
TEST_P(Switch, ShowsExactlyItsPanelOnceTheScreenIsDarkThenClears) {
    const SwitchCase& c = GetParam();
    build({.gems = 10, .highScore = 3});
    frame();
    EXPECT_FALSE(overlay->shownSelf());
    // Whatever was left shown (pages, both equip buttons) must go.
    showAllPanels();
    // Taken after everything was shown, so it differs from every case's final set. The wait loop
    // below relies on that difference to notice the switch.
    const Panels before = shown();
    // Changed only after the counters were filled, so their texts reveal whether the switch
    // rewrote them: 10 becomes 1250 on a refresh and stays 10 without one.
    inventory.gameCurrency = 1250;
    inventory.highScore = 77;

    press([&] { (menu->*c.op)(); });
    int elapsed = 0;  // frames since the press
    // The limit of 120 only keeps a switch that never happens from hanging the test; the exact
    // count is checked after the loop.
    while (shown() == before && elapsed < 120) {
        // Still darkening: the overlay is up and catches the screen, the panels stay.
        EXPECT_TRUE(overlay->shownSelf()) << "frame " << elapsed;
        EXPECT_EQ(fader->current(), "Darken") << "frame " << elapsed;
        frame();
        ++elapsed;
    }
    // The panels change in the frame after the darkening's end, under the overlay.
    EXPECT_EQ(elapsed, 13);
    EXPECT_EQ(shown(), c.after);
    EXPECT_TRUE(overlay->shownSelf());
    EXPECT_EQ(fader->current(), "Lighten");
    EXPECT_FALSE(menu->menuReadyToLoad);
    EXPECT_EQ(menu->currencyCounterText->text, c.refreshesTexts ? "1250" : "10");
    EXPECT_EQ(menu->highScoreText->text, c.refreshesTexts ? "77" : "3");

    frames(11);
    EXPECT_TRUE(overlay->shownSelf());
    frame();
    EXPECT_FALSE(overlay->shownSelf());
    EXPECT_EQ(shown(), c.after);
}

// The skin case expects the duck button because the rig's carousel page is 0 unless a test sets
// it.
INSTANTIATE_TEST_SUITE_P(
    EachPanel, Switch,
    ::testing::Values(
        SwitchCase{"MainMenu", &MenuController::LoadMainMenu, {"Main Menu"}, true},
        SwitchCase{
            "SkinMenu", &MenuController::LoadSkinMenu, {"Skin Menu", "Equip Duck Button"}, false},
        SwitchCase{"SettingsMenu",
                   &MenuController::LoadSettingsMenu,
                   {"Settings Menu", "Settings First Page"},
                   false},
        SwitchCase{"CapsuleMenu", &MenuController::LoadCapsuleMenu, {"Capsule Menu"}, false},
        SwitchCase{"CheatMenu", &MenuController::LoadCheatMenu, {"Cheat Menu"}, true},
        SwitchCase{"Creepy", &MenuController::LoadCreepyMenu, {"Creepy Menu"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// No frame is run after build, so the panel, the counters and the recorded list must be in place
// as soon as the scene has begun. The value 1250 also shows that thousands get no separator.
TEST_F(MenuRig, SceneStartShowsTheMainMenuAloneWithPlainNumbers) {
    build({.gems = 1250, .highScore = 999});
    EXPECT_EQ(shown(), Panels{"Main Menu"});
    EXPECT_EQ(menu->currencyCounterText->text, "1250");
    EXPECT_EQ(menu->highScoreText->text, "999");
    // The rig never assigns menuFade, so the controller has to have found the fade on its own.
    EXPECT_EQ(menu->menuFade, fade);
    EXPECT_FALSE(overlay->shownSelf());
    ASSERT_EQ(menu->menus.size(), 10u);
    EXPECT_EQ(menu->menus.front(), menu->mainMenu);
}

TEST_F(MenuRig, CapsuleSwitchLetsTheCrankTurnAgainAndCreepyStartsItsSong) {
    build();
    frame();
    press([&] { menu->LoadCapsuleMenu(); });
    // 30 frames cover a whole switch, which takes 13 frames to change the panels and 12 more to
    // clear.
    frames(30);
    EXPECT_EQ(spinsAllowed, 1);
    // The creepy panel is a one-way door: a later switch leaves it and its song alone.
    menu->creepyMusic->setVolume(0.3f);
    // The volume was just moved to 0.3, away from the 0.5 the song was built with, so a controller
    // that restored or faded it would be noticed.
    press([&] { menu->LoadCreepyMenu(); });
    frames(30);
    EXPECT_TRUE(menu->creepyMusic->isPlaying());
    EXPECT_EQ(menu->creepyMusic->playCount(), 1);
    EXPECT_FLOAT_EQ(menu->creepyMusic->volume(), 0.3f);  // never faded by the controller
    press([&] { menu->LoadMainMenu(); });
    frames(30);
    EXPECT_EQ(shown(), (Panels{"Main Menu", "Creepy Menu"}));
    EXPECT_TRUE(menu->creepyMusic->isPlaying());
}

// No frame is run anywhere in this test: each call has to swap the pages before it returns, and
// the overlay must never come up.
TEST_F(MenuRig, PagesInsidePanelsChangeWithoutAFade) {
    build();
    menu->settingsMenu->setShown(true);
    menu->mainScreenSettingsMenu->setShown(true);
    menu->LoadLanguageMenu();
    EXPECT_FALSE(menu->mainScreenSettingsMenu->shownSelf());
    EXPECT_TRUE(menu->languageMenu->shownSelf());
    menu->ReturnToSettingsMenu();
    menu->LoadCreditsMenu();
    EXPECT_TRUE(menu->creditsMenu->shownSelf());
    menu->ReturnToSettingsMenu();
    EXPECT_FALSE(menu->creditsMenu->shownSelf());
    EXPECT_FALSE(menu->languageMenu->shownSelf());
    EXPECT_TRUE(menu->mainScreenSettingsMenu->shownSelf());
    EXPECT_FALSE(overlay->shownSelf());
}

// --- the capsule dot

struct DotCase {
    const char* name;
    int gems;
    Op op;  // null: the scene start alone
    // Set by hand just before the press; unused when op is null.
    bool dotBefore;
    bool dotAfter;
};
void PrintTo(const DotCase& c, std::ostream* os) { *os << c.name; }

class CapsuleDot : public MenuRig, public ::testing::WithParamInterface<DotCase> {};

// Each switch starts from a dot state that a wrong result would leave or produce. CheatKeepsShown
// has 0 gems and a shown dot, so recomputing from the gems would hide it; CheatKeepsHidden has 50
// and a hidden dot, so recomputing would show it.
TEST_P(CapsuleDot, FollowsTheGemsOnTheMainMenuOnly) {
    const DotCase& c = GetParam();
    build({.gems = c.gems});
    frame();
    if (c.op) {
        menu->capsuleDot->setShown(c.dotBefore);
        press([&] { (menu->*c.op)(); });
        frames(40);
    }
    EXPECT_EQ(menu->capsuleDot->shownSelf(), c.dotAfter);
}

// The limit is inclusive: 49 gems hide the dot and 50 show it, both at scene start and on the
// switch to the main menu. The 5000 gems of the next three cases show that leaving the main menu
// hides it however many there are.
INSTANTIATE_TEST_SUITE_P(
    Switches, CapsuleDot,
    ::testing::Values(DotCase{"Start49", 49, nullptr, false, false},
                      DotCase{"Start50", 50, nullptr, false, true},
                      DotCase{"Main49", 49, &MenuController::LoadMainMenu, true, false},
                      DotCase{"Main50", 50, &MenuController::LoadMainMenu, false, true},
                      DotCase{"Skin", 5000, &MenuController::LoadSkinMenu, true, false},
                      DotCase{"Settings", 5000, &MenuController::LoadSettingsMenu, true, false},
                      DotCase{"Capsule", 5000, &MenuController::LoadCapsuleMenu, true, false},
                      DotCase{"CheatKeepsShown", 0, &MenuController::LoadCheatMenu, true, true},
                      DotCase{"CheatKeepsHidden", 50, &MenuController::LoadCheatMenu, false, false},
                      DotCase{"CreepyKeepsShown", 0, &MenuController::LoadCreepyMenu, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the skin menu's page

struct PageCase {
    const char* name;
    // False leaves the carousel callbacks unset in build, so the controller has no page number to
    // ask for.
    bool hooks;
    int page;
    bool ballButton;
};
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class SkinPage : public MenuRig, public ::testing::WithParamInterface<PageCase> {};

TEST_P(SkinPage, ShowsThePageEquipButtonThenRefreshesTheCarousel) {
    const PageCase& c = GetParam();
    build({.carouselHooks = c.hooks});
    // Can be set after build because the menuNumber hook reads this field each time it is called.
    carouselPage = c.page;
    frame();
    // The carousel refreshes what is on screen: the panel and its button are up by then.
    menu->skinSelectionMenu.UpdateSkinIcons = [&, hooks = c.hooks] {
        // Without hooks this records nothing, which matches the empty list expected below. With
        // them it replaces the rig's version, adding the checks on what is already shown while
        // still recording its call.
        if (!hooks) return;
        EXPECT_TRUE(menu->skinMenu->shownSelf());
        EXPECT_EQ(menu->equipBallButton->shownSelf(), c.ballButton);
        carouselCalls.push_back("icons");
    };
    press([&] { menu->LoadSkinMenu(); });
    frames(40);
    EXPECT_EQ(menu->equipBallButton->shownSelf(), c.ballButton);
    EXPECT_EQ(menu->equipDuckButton->shownSelf(), !c.ballButton);
    const std::vector<std::string> calls =
        c.hooks ? std::vector<std::string>{"icons", "button"} : std::vector<std::string>{};
    // Comparing the whole list fixes the order, icons before button, and that each ran exactly
    // once.
    EXPECT_EQ(carouselCalls, calls);
}

// Page 0 gets the duck button, and pages 1 and 2 the ball button. NoCarouselWired sets page 1 too,
// yet expects the duck button, since with no menuNumber hook that page cannot reach the
// controller.
INSTANTIATE_TEST_SUITE_P(Pages, SkinPage,
                         ::testing::Values(PageCase{"Ducks", true, 0, false},
                                           PageCase{"Balls", true, 1, true},
                                           PageCase{"Backgrounds", true, 2, true},
                                           PageCase{"NoCarouselWired", false, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- music

struct FadeCase {
    const char* name;
    Op op;
    // Pointers to members, because the cases are created before any test has built a
    // MenuController. The test applies them to its own menu with ->*.
    engine::AudioSource* MenuController::*rising;
    // The field holding the volume the rising song climbs back to.
    float MenuController::*full;
    engine::AudioSource* MenuController::*falling1;
    engine::AudioSource* MenuController::*falling2;
};
void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.name; }

class CrossFade : public MenuRig, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(CrossFade, RisingSongDipsToSilenceAndClimbsWhileTheOthersDropAway) {
    const FadeCase& c = GetParam();
    build();
    frame();
    engine::AudioSource* rising = menu->*c.rising;
    engine::AudioSource* f1 = menu->*c.falling1;
    engine::AudioSource* f2 = menu->*c.falling2;
    const float full = menu->*c.full;
    // With a full volume of 0 the dip and the climb would look the same as no change, so the test
    // stops here.
    ASSERT_GT(full, 0);
    // All three audible, the rising one at full volume already.
    float v1 = f1->volume(), v2 = f2->volume();
    ASSERT_GT(v1, 0);
    ASSERT_GT(v2, 0);

    press([&] { (menu->*c.op)(); });
    EXPECT_FLOAT_EQ(rising->volume(), 0);  // the dip, even though it was playing
    EXPECT_FLOAT_EQ(f1->volume(), v1);     // t = 0 keeps the falling volumes
    EXPECT_FLOAT_EQ(f2->volume(), v2);
    // Runs for k = 1 to 17: 17 frames are 0.283 s, still under 0.29, while 18 are 0.3 s. The frame
    // after the loop is therefore the one that must land on the exact final volumes.
    for (int k = 1; k * kFrame < kAudioFade; ++k) {
        frame();
        const float share = k * kFrame / kAudioFade;
        // The falling songs shrink from their current volume, so the shares compound instead of
        // following a straight line. From 0.6, frame 1 has share 0.0575 and gives 0.5655; frame 2
        // has share 0.115 and gives 0.5005, where a line would give 0.531. The rising song does
        // follow a line.
        v1 *= 1 - share;
        v2 *= 1 - share;
        EXPECT_NEAR(rising->volume(), full * share, 1e-4f) << "frame " << k;
        EXPECT_NEAR(f1->volume(), v1, 1e-4f) << "frame " << k;
        EXPECT_NEAR(f2->volume(), v2, 1e-4f) << "frame " << k;
    }
    frame();
    EXPECT_FLOAT_EQ(rising->volume(), full);
    EXPECT_FLOAT_EQ(f1->volume(), 0);
    EXPECT_FLOAT_EQ(f2->volume(), 0);
    frames(30);  // and nothing moves them after
    EXPECT_FLOAT_EQ(rising->volume(), full);
}

TEST_P(CrossFade, ZeroDurationSetsTheFinalVolumesAtOnce) {
    const FadeCase& c = GetParam();
    build({.audioFadeDuration = 0});
    frame();
    (menu->*c.rising)->setVolume(0.1f);
    // The rising song was lowered to 0.1 because it starts at full volume, and the first check
    // would otherwise pass with nothing done. No frame follows the press, so all three volumes
    // must be set within it.
    press([&] { (menu->*c.op)(); });
    EXPECT_FLOAT_EQ((menu->*c.rising)->volume(), menu->*c.full);
    EXPECT_FLOAT_EQ((menu->*c.falling1)->volume(), 0);
    EXPECT_FLOAT_EQ((menu->*c.falling2)->volume(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Songs, CrossFade,
    ::testing::Values(FadeCase{"Main", &MenuController::LoadMainMenu, &MenuController::mainMusic,
                               &MenuController::mainMusicVolume, &MenuController::skinMusic,
                               &MenuController::capsuleMusic},
                      FadeCase{"Skin", &MenuController::LoadSkinMenu, &MenuController::skinMusic,
                               &MenuController::skinMusicVolume, &MenuController::mainMusic,
                               &MenuController::capsuleMusic},
                      FadeCase{"Capsule", &MenuController::LoadCapsuleMenu,
                               &MenuController::capsuleMusic, &MenuController::capsuleMusicVolume,
                               &MenuController::mainMusic, &MenuController::skinMusic}),
    [](const auto& info) { return std::string(info.param.name); });

// Read straight after build, before a frame or a fade could have changed a volume. These recorded
// values are the targets the cross-fades climb to.
TEST_F(MenuRig, VolumesAreTheSceneOnesRecordedAtCreation) {
    build();
    EXPECT_FLOAT_EQ(menu->mainMusicVolume, kMain);
    EXPECT_FLOAT_EQ(menu->skinMusicVolume, kSkin);
    EXPECT_FLOAT_EQ(menu->capsuleMusicVolume, kCapsule);
}

TEST_F(MenuRig, CreepyFadeTakesTheThreeSongsDownAndLeavesItsOwn) {
    // Each pass builds a new scene, which puts the songs back at their starting volumes after the
    // previous pass took three of them to 0.
    for (float duration : {kAudioFade, 0.f}) {
        SCOPED_TRACE(duration);
        build({.audioFadeDuration = duration});
        frame();
        press([&] { menu->LoadCreepyMenu(); });
        if (duration > 0) {
            EXPECT_FLOAT_EQ(menu->mainMusic->volume(), kMain);
            frame();
            const float share = kFrame / kAudioFade;
            EXPECT_NEAR(menu->mainMusic->volume(), kMain * (1 - share), 1e-4f);
            EXPECT_NEAR(menu->capsuleMusic->volume(), kCapsule * (1 - share), 1e-4f);
            // With the frame above this makes 21, past the 18 that the fade needs. With a duration
            // of 0 the songs must already be silent after the press.
            frames(20);
        }
        for (engine::AudioSource* s : {menu->mainMusic, menu->skinMusic, menu->capsuleMusic})
            EXPECT_FLOAT_EQ(s->volume(), 0) << s->gameObject().name;
        EXPECT_FLOAT_EQ(menu->creepyMusic->volume(), kCreepy);
    }
}

// With music muted the sound settings hold every song at 0; nothing here may raise one.
struct MutedCase {
    const char* name;
    Op op;
};
void PrintTo(const MutedCase& c, std::ostream* os) { *os << c.name; }

class MutedMusic : public MenuRig, public ::testing::WithParamInterface<MutedCase> {};

// The songs are created at their normal volumes and only then set to 0, so a fade climbing to a
// volume recorded at creation would be caught. Each volume is checked before the frame is stepped,
// which includes the state right after the press.
TEST_P(MutedMusic, NoVolumeEverMoves) {
    build({.musicMute = true});
    for (engine::AudioSource* s :
         {menu->mainMusic, menu->skinMusic, menu->capsuleMusic, menu->creepyMusic})
        s->setVolume(0);
    frame();
    press([&] { (menu->*GetParam().op)(); });
    for (int k = 0; k < 60; ++k) {
        for (engine::AudioSource* s :
             {menu->mainMusic, menu->skinMusic, menu->capsuleMusic, menu->creepyMusic})
            ASSERT_FLOAT_EQ(s->volume(), 0) << s->gameObject().name << " frame " << k;
        frame();
    }
}

INSTANTIATE_TEST_SUITE_P(Everything, MutedMusic,
                         ::testing::Values(MutedCase{"Main", &MenuController::LoadMainMenu},
                                           MutedCase{"Skin", &MenuController::LoadSkinMenu},
                                           MutedCase{"Capsule", &MenuController::LoadCapsuleMenu},
                                           MutedCase{"Creepy", &MenuController::LoadCreepyMenu},
                                           MutedCase{"StartGame", &MenuController::StartGame}),
                         [](const auto& info) { return std::string(info.param.name); });

// Muting holds the volume down but does not stop playback: the song must be running even though it
// is silent.
TEST_F(MenuRig, MutedCreepyStillStartsItsSong) {
    build({.musicMute = true});
    menu->creepyMusic->setVolume(0);
    frame();
    press([&] { menu->LoadCreepyMenu(); });
    frames(30);
    EXPECT_TRUE(menu->creepyMusic->isPlaying());
}

// --- switches that overlap

struct OverlapCase {
    const char* name;
    int secondAfter;  // frames between the two presses; 0: both in one handler
};
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class Overlap : public MenuRig, public ::testing::WithParamInterface<OverlapCase> {};

// After every frame the panels must be exactly the main menu, the skin menu or the settings menu.
// Both switches have to appear at some point, so the second may neither be dropped nor merged into
// the first one's dark.
TEST_P(Overlap, EachSwitchTakesItsOwnDarkAndOnePanelStays) {
    const int gap = GetParam().secondAfter;
    build();
    frame();
    const Panels mainOnly = shown();
    const Panels skin{"Skin Menu", "Equip Duck Button"};
    const Panels settings{"Settings Menu", "Settings First Page"};
    press([&] {
        menu->LoadSkinMenu();
        if (gap == 0) menu->LoadSettingsMenu();
    });
    bool sawSkin = false, sawSettings = false;
    for (int k = 1; k <= 120; ++k) {
        // Queued directly instead of through press, which would step a frame of its own that this
        // loop would neither count nor check.
        if (gap > 0 && k == gap) presser->pending = [&] { menu->LoadSettingsMenu(); };
        frame();
        const Panels now = shown();
        // Never a mix: one switch's panel or the other's.
        ASSERT_TRUE(now == mainOnly || now == skin || now == settings) << "frame " << k;
        sawSkin |= now == skin;
        sawSettings |= now == settings;
        // Until both have switched, the screen stays covered.
        if (k >= gap && !(sawSkin && sawSettings)) {
            EXPECT_TRUE(overlay->shownSelf()) << "frame " << k;
        }
    }
    EXPECT_TRUE(sawSkin);
    EXPECT_TRUE(sawSettings);  // the second switch waited for the second dark
    // Either panel may be the last: the test does not fix which of two overlapping switches runs
    // first.
    EXPECT_TRUE(shown() == skin || shown() == settings);
    EXPECT_FALSE(overlay->shownSelf());
    EXPECT_FALSE(menu->menuReadyToLoad);
    // One icons and one button call mean that the skin switch ran once, although two switches
    // shared the fade.
    EXPECT_EQ(carouselCalls, (std::vector<std::string>{"icons", "button"}));
}

// The gaps fall in different halves of the first fade: 5 is inside the 12 dark frames, and 18 lies
// between the panel change at 13 and the end of the clearing at 25.
INSTANTIATE_TEST_SUITE_P(Gaps, Overlap,
                         ::testing::Values(OverlapCase{"SameHandler", 0},
                                           OverlapCase{"WhileDarkening", 5},
                                           OverlapCase{"WhileClearing", 18}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the game start

struct StartCase {
    const char* name;
    int at;  // frames after StartGame, the second press; -1: in the same handler, before
    Op second;
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class GameStart : public MenuRig, public ::testing::WithParamInterface<StartCase> {};

TEST_P(GameStart, LoadsThePlaySceneOnceAfterTheDarkAndTheMusicFade) {
    const StartCase& c = GetParam();
    build();
    frame();
    const Panels before = shown();
    // For a negative at, the switch is asked for first and StartGame follows in the same handler.
    // The start must still win: the checks below allow no panel change and no clearing.
    press([&] {
        if (c.at < 0) (menu->*c.second)();
        menu->StartGame();
    });
    EXPECT_FLOAT_EQ(menu->mainMusic->volume(), kMain);
    float lastMain = kMain;
    int loadedAt = -1;
    // Goes on far beyond the expected load at frame 18, so a second load caused by the second
    // press would show up in playLoads.
    for (int k = 1; k <= 90; ++k) {
        if (c.at > 0 && k == c.at) presser->pending = [&] { (menu->*c.second)(); };
        frame();
        if (loadedAt < 0 && playLoads > 0) loadedAt = k;
        // Checked only until the load. Unlike the falling songs of a cross-fade, the main song
        // follows a straight line here: at frame 9 it is 0.8 * (1 - 0.15 / 0.29), about 0.386.
        if (loadedAt < 0) {
            // A straight line down from the recorded volume, and never back up.
            const float expected =
                k * kFrame < kAudioFade ? kMain * (1 - k * kFrame / kAudioFade) : 0;
            EXPECT_NEAR(menu->mainMusic->volume(), expected, 1e-4f) << "frame " << k;
            EXPECT_LE(menu->mainMusic->volume(), lastMain);
            lastMain = menu->mainMusic->volume();
            EXPECT_TRUE(overlay->shownSelf()) << "frame " << k;  // no clearing half
            EXPECT_EQ(shown(), before) << "frame " << k;
        }
    }
    EXPECT_EQ(playLoads, 1);
    // Both the dark (12 frames) and the music fade (18 frames) come first.
    EXPECT_EQ(loadedAt, 18);
    for (engine::AudioSource* s : {menu->mainMusic, menu->skinMusic, menu->capsuleMusic})
        EXPECT_FLOAT_EQ(s->volume(), 0) << s->gameObject().name;
}

// Presses at 3 and 5 come while both the dark and the music fade are running; 14 comes after the
// 12 dark frames but before the music ends at 18.
INSTANTIATE_TEST_SUITE_P(
    SecondPress, GameStart,
    ::testing::Values(StartCase{"StartAgainWhileFading", 5, &MenuController::StartGame},
                      StartCase{"StartAgainAfterTheDark", 14, &MenuController::StartGame},
                      StartCase{"SwitchWhileFading", 3, &MenuController::LoadSkinMenu},
                      StartCase{"SwitchJustBefore", -1, &MenuController::LoadCapsuleMenu}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace menutest

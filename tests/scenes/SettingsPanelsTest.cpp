// The settings panel's pages and the statistics card, built as the menu scene builds them, on a
// stage of their own: the mute buttons' look and clicks, the language page, the credits and
// its website button, the ways back, and the card's counts.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "data/BallListObject.h"
#include "data/DuckListObject.h"
#include "data/InventoryObject.h"
#include "effects/ButtonSpriteStateSwitcher.h"
#include "effects/EaseShow.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/render/Sprite.h"
#include "menu/TextLanguage.h"
#include "services/OpenWebsite.h"
#include "tests/scenes/PanelStage.h"

namespace {

using SettingsPanels = PanelStage;

// The three signs of a muted button, read apart so that a failure tells which of them disagrees
// with the flag.
struct MuteLook {
    bool pressed;      // the switcher's state
    std::string face;  // the face sprite shown
    bool slash;        // the mute mark over the icon
};

// The button must carry a ButtonSpriteStateSwitcher and an Image and have a child named "Muted",
// since none of these lookups is checked. A face without a sprite gives an empty name, which then
// fails the comparison in expectLook instead of crashing here.
MuteLook lookOf(engine::Button& b) {
    auto* look = b.gameObject().getComponent<ButtonSpriteStateSwitcher>();
    auto* face = b.gameObject().getComponent<engine::Image>();
    return {look->buttonIsPressed, face->sprite ? face->sprite->name : "",
            b.gameObject().findChild("Muted")->shownSelf()};
}

// A muted button must look held down: the pressed state, the pressed face and the slash go
// together, so a button where just one of them lags behind fails. The trace gives the button's
// name, as callers check several in a row.
void expectLook(engine::Button& b, bool muted) {
    SCOPED_TRACE(b.gameObject().name + (muted ? " muted" : " on"));
    const MuteLook l = lookOf(b);
    EXPECT_EQ(l.pressed, muted);
    EXPECT_EQ(l.face, muted ? "btn_round_pressed" : "btn_round");
    EXPECT_EQ(l.slash, muted);
}

// Reads the flag back from disk, not from the record in memory. A missing file counts as false, so
// a true answer proves that something was written while a false one alone does not.
bool savedFlag(const char* member) {
    InventoryObject::WaitForSave();  // the file as the queued saves leave it
    const auto text = engine::readFile(InventoryObject::saveFilePath());
    if (!text) return false;
    return engine::Json::parse(*text).at(member).get<bool>();
}

// All four combinations are built, so a button or a sound that followed the other channel's flag
// would fail in the two mixed cases.
TEST_F(SettingsPanels, MuteButtonsStartWithTheLookOfTheSavedFlags) {
    const struct {
        bool music, sfx;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "music muted " << c.music << ", sfx muted " << c.sfx);
        // The flags go into the record before build(), so the new scene starts from them and no
        // click is involved.
        inventory().musicMute = c.music;
        inventory().sfxMute = c.sfx;
        build();
        frames();
        expectLook(button(*panels.mainScreenSettingsMenu, "Music Button"), c.music);
        expectLook(button(*panels.mainScreenSettingsMenu, "SFX Button"), c.sfx);
        // 0.8 and 0.5 are the unmuted volumes of these two sources on the stage; a muted channel
        // is expected at exactly 0.
        EXPECT_FLOAT_EQ(mainMusic->volume(), c.music ? 0.f : 0.8f);
        EXPECT_FLOAT_EQ(effect->volume(), c.sfx ? 0.f : 0.5f);
    }
}

// The look is filled when the page is first shown, when the menu hid it at scene start.
TEST_F(SettingsPanels, AHiddenPageTakesTheSavedLookWhenFirstShown) {
    inventory().musicMute = true;
    build();
    // Hidden before a single frame has run, so the page cannot have taken its look earlier; the
    // two frames that follow pass with it off.
    panels.settingsMenu->setShown(false);
    frames(2);
    panels.settingsMenu->setShown(true);
    frames();
    expectLook(button(*panels.mainScreenSettingsMenu, "Music Button"), true);
    expectLook(button(*panels.mainScreenSettingsMenu, "SFX Button"), false);
}

TEST_F(SettingsPanels, AClickTogglesSavesAndFlipsTheLook) {
    build();
    frames();
    const struct {
        const char* button;
        const char* member;
        // The same flag is named twice, as a member of the record and as a key in the save file,
        // so one loop can check memory and disk for both buttons.
        bool InventoryObject::*flag;
        engine::AudioSource* source;
        float volume;
    } cases[] = {{"Music Button", "musicMute", &InventoryObject::musicMute, mainMusic, 0.8f},
                 {"SFX Button", "sfxMute", &InventoryObject::sfxMute, effect, 0.5f}};
    // Each button is clicked twice, on to muted and back, and after each click the record, the
    // file, the volume and the look must agree.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        engine::Button& b = button(*panels.mainScreenSettingsMenu, c.button);
        b.click();
        frames();
        EXPECT_TRUE(inventory().*c.flag);
        EXPECT_TRUE(savedFlag(c.member));
        EXPECT_FLOAT_EQ(c.source->volume(), 0.f);
        expectLook(b, true);

        b.click();
        frames();
        EXPECT_FALSE(inventory().*c.flag);
        // This false means a cleared flag and not a missing file, because the check after the
        // first click has already found true in the file.
        EXPECT_FALSE(savedFlag(c.member));
        EXPECT_FLOAT_EQ(c.source->volume(), c.volume);
        expectLook(b, false);
    }
}

TEST_F(SettingsPanels, UnmutingBringsBackOnlyTheMainMenuMusic) {
    inventory().musicMute = true;
    build();
    frames();
    // The skin song has to be silent before the click; otherwise finding it at 0 afterwards would
    // say nothing about what unmuting did.
    ASSERT_FLOAT_EQ(skinMusic->volume(), 0.f);
    button(*panels.mainScreenSettingsMenu, "Music Button").click();
    frames();
    EXPECT_FLOAT_EQ(mainMusic->volume(), 0.8f);
    EXPECT_FLOAT_EQ(skinMusic->volume(), 0.f) << "the skin song returns with its cross-fade";
    expectLook(button(*panels.mainScreenSettingsMenu, "Music Button"), false);
}

// Every way out of every page goes through its hook, once, and nothing else fires.
TEST_F(SettingsPanels, EachButtonCallsItsOwnHook) {
    build();
    frames();
    const struct {
        engine::GameObject* page;
        const char* button;
        const char* hook;
    } cases[] = {
        {panels.mainScreenSettingsMenu, "Back Button", "toMainMenu"},
        {panels.mainScreenSettingsMenu, "Language Button", "toLanguagePage"},
        {panels.mainScreenSettingsMenu, "Credits Button", "toCreditsPage"},
        {panels.languageMenu, "Back Button", "toFirstSettingsPage"},
        {panels.creditsMenu, "Back Button", "toFirstSettingsPage"},
        {panels.creditsMenu, "Cheat Button", "toCheatMenu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page->name + " / " + c.button);
        // Emptied for each case so the whole map can be compared: after Credits it must be
        // {toCreditsPage: 1}. A second call would make the count 2, and a stray hook would add a
        // key.
        hookCalls.clear();
        showOnly(c.page);
        // No frame runs between the click and the check, so the hook has to be called within
        // click() itself.
        button(*c.page, c.button).click();
        EXPECT_EQ(hookCalls, (std::map<std::string, int>{{c.hook, 1}}));
    }
}

// What a finger or the focus navigator reaches: on each page, every button's own image is the
// topmost touch-catching image at its centre, it answers with the clicks, and the page has
// exactly one Back Button.
TEST_F(SettingsPanels, EveryShownButtonIsReachableAndClicks) {
    build();
    frames();
    for (engine::GameObject* page :
         {panels.mainScreenSettingsMenu, panels.languageMenu, panels.creditsMenu}) {
        showOnly(page);
        int backs = 0;
        // The search has to leave out the hidden pages: all three have a Back Button, so counting
        // theirs too would give 3 instead of 1.
        for (engine::Button* b : scene->findComponents<engine::Button>()) {
            engine::GameObject& o = b->gameObject();
            SCOPED_TRACE(page->name + " / " + o.name);
            // hit() takes screen coordinates, hence the conversion. An image lying over the
            // button's centre would be returned in place of the button's own and fail the
            // comparison.
            EXPECT_EQ(engine::UiEvents::hit(*scene, engine::Canvas::toScreen(o.position())),
                      o.getComponent<engine::Image>());
            EXPECT_EQ(b->onPress.size(), 1u);
            EXPECT_EQ(b->onRelease.size(), 1u);
            EXPECT_NE(o.name.find(" Button"), std::string::npos);
            backs += o.name == "Back Button";
        }
        EXPECT_EQ(backs, 1) << page->name;
    }
}

TEST_F(SettingsPanels, LanguageButtonsStoreMoveTheTickRefreshAndSave) {
    build();
    frames();
    showOnly(panels.languageMenu);
    frames();
    // English comes last, after Chinese, so its click has a real change to make as well.
    const struct {
        const char* button;
        const char* id;
        const char* tick;
        const char* backWord;
    } cases[] = {{"French Button", "French", "Français Tick", "Retour"},
                 {"Japanese Button", "Japanese", "日本語 Tick", "戻る"},
                 {"Chinese Button", "Chinese", "中文 Tick", "返回"},
                 {"English Button", "English", "English Tick", "Back"}};
    // Fetched once and read after every click: the caption already on the page must change its
    // words, with no rebuild and no frame in between.
    engine::Text* back =
        under(*panels.languageMenu, "Back Button/Caption").getComponent<engine::Text>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        button(*panels.languageMenu, c.button).click();
        EXPECT_EQ(inventory().language, c.id);
        // All four ticks are checked after each click, so the previous language's tick must go as
        // the new one appears. They are named after the native names, not the ids.
        for (const char* t : {"English Tick", "Français Tick", "日本語 Tick", "中文 Tick"})
            EXPECT_EQ(under(*panels.languageMenu, t).shownSelf(), std::string(t) == c.tick) << t;
        EXPECT_EQ(back->text, c.backWord);
        InventoryObject::WaitForSave();  // the file as the queued saves leave it
        const auto saved = engine::readFile(InventoryObject::saveFilePath());
        ASSERT_TRUE(saved);
        EXPECT_EQ(engine::Json::parse(*saved).at("language").get<std::string>(), c.id);
    }
}

// Each language's own name, in a face that has its glyphs, whatever the player's language.
TEST_F(SettingsPanels, LanguageNamesAreNativeInTheirOwnFaces) {
    // A language other than English, set before the build, shows up any caption that follows the
    // player's choice: the English button must still read "English" in the Latin face.
    inventory().language = "Japanese";
    build();
    const struct {
        const char* button;
        const char* name;
        engine::FontFace face;
    } cases[] = {{"English Button", "English", engine::FontFace::Latin},
                 {"French Button", "Français", engine::FontFace::Latin},
                 {"Japanese Button", "日本語", engine::FontFace::Japanese},
                 {"Chinese Button", "中文", engine::FontFace::Chinese}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        auto* t = under(*panels.languageMenu, std::string(c.button) + "/Caption")
                      .getComponent<engine::Text>();
        EXPECT_EQ(t->text, c.name);
        EXPECT_EQ(t->face, c.face);
    }
}

TEST_F(SettingsPanels, WebsiteButtonOpensTheDefaultOrTheEnvironmentsAddress) {
    // A value inherited from the shell that runs the tests would otherwise take the place of the
    // default address.
    unsetenv("PUDDLE_PANIC_WEBSITE");
    build();
    // The default is read from the built button rather than repeated here, so changing the address
    // does not break the test.
    const std::string fallback =
        under(*panels.creditsMenu, "Website Button").getComponent<OpenWebsite>()->url;
    EXPECT_EQ(OpenWebsite::whyRefused(fallback), "") << fallback;
    showOnly(panels.creditsMenu);
    button(*panels.creditsMenu, "Website Button").click();
    EXPECT_EQ(opened, std::vector<std::string>{fallback});

    setenv("PUDDLE_PANIC_WEBSITE", "https://duck.example.net/pond?x=1", 1);
    build();
    showOnly(panels.creditsMenu);
    button(*panels.creditsMenu, "Website Button").click();
    // Cleared after the click, so the variable is present both while the scene is built and when
    // the button is pressed, and before the check, so later tests in this process do not see it.
    unsetenv("PUDDLE_PANIC_WEBSITE");
    // The list keeps growing across both builds, so it also shows that each click opened one
    // address.
    EXPECT_EQ(opened, (std::vector<std::string>{fallback, "https://duck.example.net/pond?x=1"}));
}

TEST_F(SettingsPanels, StatisticsCardFillsWhenFirstShownAndBackHidesIt) {
    inventory().Load();  // no save file: a new player, who owns the starter duck and ball
    // The "1/" in the duck and ball counts below rests on these two sizes.
    ASSERT_EQ(inventory().unlockedDuckSkins.size(), 1u);
    ASSERT_EQ(inventory().unlockedBallSkins.size(), 1u);
    inventory().deathCount = 12;
    inventory().capsulePlayed = 3;
    inventory().lifetimeGemsCollected = 250;
    inventory().lifetimeExperiencePoints = 1234.5f;
    inventory().playTimeHours = 3;
    inventory().playTimeMinutes = 7;
    // The fraction tells cutting from rounding: 5.8 must show as 05, where rounding would give 06.
    inventory().playTimeSeconds = 5.8f;
    build();
    frames();
    ASSERT_FALSE(stats->shownSelf());
    inventory().deathCount = 13;  // a game ended before the card was first opened

    showStatsPanel(*stats);
    frames(30);
    auto value = [&](const std::string& path) {
        return under(*stats, "Panel/" + path).getComponent<engine::Text>()->text;
    };
    // Three separate labels make up the time, each padded to two digits: 3, 7 and 5.8 read
    // 03:07:05.
    EXPECT_EQ(value("Play Time/Value") + ":" + value("Play Time/Minutes") + ":" +
                  value("Play Time/Seconds"),
              "03:07:05");
    EXPECT_EQ(value("Games Played/Value"), "13");
    EXPECT_EQ(value("Capsule Draws/Value"), "3");
    EXPECT_EQ(value("Gems Collected/Value"), "250");
    EXPECT_EQ(value("Experience/Value"), "1234.5");
    // The totals come from the asset lists, so adding a skin to the game leaves the test valid.
    const std::string ducks = std::to_string(data::assets().duckList().duckSkins.size());
    const std::string balls = std::to_string(data::assets().ballList().ballSkins.size());
    EXPECT_EQ(value("Ducks/Value"), "1/" + ducks);
    EXPECT_EQ(value("Balls/Value"), "1/" + balls);
    // With more than one duck in the list, the owned count and the total differ, so a card that
    // showed the same number on both sides would fail.
    EXPECT_GT(data::assets().duckList().duckSkins.size(), 1u);

    // The time follows every frame; the counts stay as they were filled.
    inventory().playTimeSeconds = 42;
    inventory().deathCount = 99;
    frames();
    EXPECT_EQ(value("Play Time/Seconds"), "42");
    EXPECT_EQ(value("Games Played/Value"), "13");

    auto& back = button(*stats, "Panel/Back Button");
    // click() is called on the button directly, so this separate hit test shows that a touch at
    // its centre would land on it.
    EXPECT_EQ(engine::UiEvents::hit(*scene, engine::Canvas::toScreen(back.gameObject().position())),
              back.gameObject().getComponent<engine::Image>());
    back.click();
    frames(30);
    EXPECT_FALSE(stats->shownSelf());
}

}  // namespace

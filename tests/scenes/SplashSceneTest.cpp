// The real splash scene, frame by frame: the first start's language page and its buttons, the
// returning player's way straight to the splash, the overlay that reveals, covers and blocks
// touches, the loading text and the handover to the menu scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "data/AssetRegistry.h"
#include "data/InventoryObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"
#include "menu/Language.h"
#include "menu/TextLanguage.h"
#include "scenes/Scenes.h"
#include "tests/support/LocalizedFit.h"

namespace {

const char* const kLanguageButtons[] = {"English Button", "French Button", "Japanese Button",
                                        "Chinese Button"};

struct Splash : ::testing::Test {
    std::vector<std::string> log;
    int frame = 0;  // frames run in the current scene

    void SetUp() override {
        engine::setLogSink([this](std::string_view line) { log.emplace_back(line); });
        registerScenes();
        // The menu comes from elsewhere; a bare stand-in shows when the splash hands over.
        engine::scenes().add("PP_MainMenu", {1.f, [](engine::Scene&) {}});
    }
    void TearDown() override { engine::scenes().unload(); }

    void start() {
        ASSERT_EQ(firstSceneName(), "PP_Splash");
        engine::scenes().load(firstSceneName());
        engine::scenes().applyPending();
        frame = 0;
    }
    engine::Scene& scene() { return *engine::scenes().current(); }
    bool inSplash() { return scene().name() == "PP_Splash"; }
    // One frame as the app runs it, the scene change at its end included.
    void step() {
        scene().update(1.f / 60.f);
        scene().endFrame();
        engine::input().nextFrame();
        ++frame;
        engine::scenes().applyPending();
    }
    void seconds(float s) {
        for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n && inSplash(); ++i) step();
    }
    engine::GameObject& object(const char* name) {
        engine::GameObject* o = scene().findAny(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    bool shown(const char* name) { return object(name).shownInHierarchy(); }
    engine::Image& overlay() { return *object("Fade Transition").getComponent<engine::Image>(); }
    engine::Text& loading() { return *object("Loading Text").getComponent<engine::Text>(); }
    // A finger on the middle of the object's picture, lifted the next frame.
    void tap(const char* name) {
        const engine::Rect r = object(name).getComponent<engine::Image>()->screenRect();
        const engine::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
        engine::input().pressTouch(1, at);
        step();
        engine::input().releaseTouch(1, at);
        step();
    }
    std::string savedLanguage() {
        InventoryObject::WaitForSave();  // the file as the queued saves leave it
        auto text = engine::readFile(InventoryObject::saveFilePath());
        if (!text) return "(no save file)";
        return engine::Json::parse(*text).value("language", "(none)");
    }
    void saveAs(const std::string& language) {
        InventoryObject& record = data::assets().inventory();
        record.language = language;
        ASSERT_TRUE(record.Save());
        record.language = "English";  // the record a new run starts with
    }
};

TEST_F(Splash, AFirstStartAsksForTheLanguageAndGoesOnOnlyAfterATap) {
    InventoryObject::WaitForSave();  // the file as the queued saves leave it
    ASSERT_FALSE(engine::fileExists(InventoryObject::saveFilePath()));
    start();
    EXPECT_FALSE(shown("Language Page"));
    EXPECT_FALSE(shown("Splash Screen Menu"));
    EXPECT_EQ(overlay().color.a, 1);
    step();
    seconds(0.5f);
    ASSERT_TRUE(shown("Language Page"));
    // The page is still coming out from under the overlay, which takes the touch.
    seconds(0.3f);
    EXPECT_GT(overlay().color.a, 0);
    tap("French Button");
    EXPECT_EQ(data::assets().inventory().language, "English");
    InventoryObject::WaitForSave();  // the file as the queued saves leave it
    EXPECT_FALSE(engine::fileExists(InventoryObject::saveFilePath()));

    // Revealed, the page waits as long as the player takes.
    seconds(20);
    EXPECT_EQ(overlay().color.a, 0);
    EXPECT_FALSE(overlay().raycastTarget);
    EXPECT_TRUE(shown("Language Page"));
    EXPECT_FALSE(shown("Splash Screen Menu"));
    ASSERT_TRUE(inSplash());

    tap("Japanese Button");
    EXPECT_EQ(savedLanguage(), "Japanese");
    // A second choice cannot be made, by any of the four.
    for (const char* other : kLanguageButtons) tap(other);
    EXPECT_EQ(data::assets().inventory().language, "Japanese");
    EXPECT_EQ(savedLanguage(), "Japanese");
    for (const char* b : kLanguageButtons)
        EXPECT_FALSE(object(b).getComponent<engine::Image>()->raycastTarget) << b;

    // 0.5 s, a 1 s cover, then the splash page replaces the language page.
    seconds(1.3f);
    EXPECT_TRUE(shown("Language Page"));
    EXPECT_GT(overlay().color.a, 0.7f);
    seconds(0.3f);
    EXPECT_FALSE(shown("Language Page"));
    EXPECT_TRUE(shown("Splash Screen Menu"));
    seconds(5);
    EXPECT_EQ(scene().name(), "PP_MainMenu");
}

// With a save file, whatever its language, the page never shows; without one it is back.
TEST_F(Splash, TheSaveFileAloneDecidesWhetherThePageShows) {
    for (const char* language : {"English", "French", "Japanese", "Chinese", "english", ""}) {
        SCOPED_TRACE(language);
        saveAs(language);
        start();
        bool pageSeen = false, splashSeen = false;
        while (inSplash() && frame < 600) {
            pageSeen = pageSeen || shown("Language Page");
            splashSeen = splashSeen || shown("Splash Screen Menu");
            step();
        }
        EXPECT_FALSE(pageSeen);
        EXPECT_TRUE(splashSeen);
        EXPECT_EQ(scene().name(), "PP_MainMenu");
    }
    ASSERT_TRUE(std::filesystem::remove(InventoryObject::saveFilePath()));
    start();
    seconds(2);
    EXPECT_TRUE(shown("Language Page"));
    EXPECT_FALSE(shown("Splash Screen Menu"));
}

// One frame, 0.5 s of overlay, 1 s of reveal within 1.5 s of showing, 1 s of cover, 0.5 s of
// loading text, then the menu.
TEST_F(Splash, TheReturningPlayersTimeline) {
    saveAs("English");
    start();
    ASSERT_EQ(loading().color.a, 0);
    const engine::Color white = loading().color;
    struct Sample {
        int frame;
        float overlay, loading;
        bool splash;
    };
    std::vector<Sample> seen;
    while (inSplash() && frame < 400) {
        step();
        if (!inSplash()) break;
        seen.push_back({frame, overlay().color.a, loading().color.a, shown("Splash Screen Menu")});
        // The loading text fades in its own colour.
        EXPECT_EQ(loading().color.r, white.r);
        EXPECT_EQ(loading().color.b, white.b);
    }
    ASSERT_EQ(scene().name(), "PP_MainMenu");
    // The menu is asked for at 1 frame + 3.5 s, give or take the frame the waits round to.
    EXPECT_NEAR(frame, 1 + 3.5 * 60, 2);

    auto at = [&](double s) {  // the frame `s` seconds after the first
        return seen.at(static_cast<size_t>(std::lround(s * 60)));
    };
    EXPECT_TRUE(at(0).splash);
    EXPECT_EQ(at(0.45).overlay, 1);
    EXPECT_NEAR(at(1.0).overlay, 0.5f, 0.05f);
    EXPECT_EQ(at(1.55).overlay, 0);
    EXPECT_EQ(at(1.95).overlay, 0);
    EXPECT_NEAR(at(2.5).overlay, 0.5f, 0.05f);
    EXPECT_EQ(at(3.05).overlay, 1);
    EXPECT_NEAR(at(3.25).loading, 0.5f, 0.06f);
    float last = 0;
    for (const Sample& s : seen) {
        if (s.frame < 1 + 3.0 * 60 - 1) {
            EXPECT_EQ(s.loading, 0) << "frame " << s.frame;
        }
        EXPECT_GE(s.loading, last) << "frame " << s.frame;
        last = s.loading;
    }
    EXPECT_GT(last, 0.9f) << "all but shown when the menu takes over";
}

// The logo lands with its chime and thump while the overlay lifts, silent when the player has
// muted the effects.
TEST_F(Splash, TheLogosSoundsFollowTheEffectsSetting) {
    for (bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "effects muted" : "effects on");
        data::assets().inventory().sfxMute = muted;
        saveAs("English");
        data::assets().inventory().sfxMute = !muted;  // the file decides, not the memory
        start();
        while (inSplash() && overlay().color.a > 0) step();
        for (const char* name : {"Rise Sound", "Stamp Sound"}) {
            const auto* sound = object(name).getComponent<engine::AudioSource>();
            EXPECT_EQ(sound->playCount(), 1) << name;
            if (muted) EXPECT_EQ(sound->volume(), 0) << name;
            else EXPECT_GT(sound->volume(), 0.3f) << name;
        }
    }
}

// The choice lands in the file on disk, and the scene's own labels take it at once; a label
// made later reads the saved language from the record.
TEST_F(Splash, EachButtonStoresItsLanguageAndTheLabelsFollow) {
    const struct {
        const char* button;
        const char* stored;
        const char* loading;
        engine::FontFace face;
    } cases[] = {{"French Button", "French", "Chargement…", engine::FontFace::Latin},
                 {"Japanese Button", "Japanese", "読み込み中……", engine::FontFace::Japanese},
                 {"Chinese Button", "Chinese", "加载中……", engine::FontFace::Chinese},
                 {"English Button", "English", "Loading…", engine::FontFace::Latin}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        std::filesystem::remove(InventoryObject::saveFilePath());
        data::assets().inventory().language = "Chinese";  // left over in memory
        start();
        seconds(2);
        log.clear();
        tap(c.button);
        EXPECT_EQ(savedLanguage(), c.stored);
        EXPECT_EQ(loading().text, c.loading);
        EXPECT_EQ(loading().face, c.face);
        EXPECT_NE(std::find(log.begin(), log.end(), "Loading Text"), log.end());
        // Loaded in the first scene, the saved language is in the record before the next
        // start's labels are made.
        data::assets().inventory().language = "something else";
        start();
        EXPECT_EQ(loading().text, c.loading);
        EXPECT_EQ(loading().face, c.face);
    }
}

// Every text of the scene, localized or not, fits its box in each language.
struct SplashIn : Splash, ::testing::WithParamInterface<const char*> {};

TEST_P(SplashIn, EveryTextFitsItsBox) {
    saveAs(GetParam());
    start();
    std::vector<fit::Shown> all = fit::localizedLabels(scene(), GetParam());
    for (engine::Text* t : scene().findComponents<engine::Text>(true))
        if (!t->gameObject().getComponent<TextLanguage>())
            all.push_back({t->gameObject().name, t->text, t->face, t->fontSize, t});
    fit::expectFits(all);
}

INSTANTIATE_TEST_SUITE_P(Languages, SplashIn,
                         ::testing::Values("English", "French", "Japanese", "Chinese"));

}  // namespace

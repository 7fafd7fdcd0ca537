#pragma once
// The real menu scene, headless, in the fresh runtime every test gets (its own save folder), with
// the log kept for reading. Frames follow scene changes as the app does, so a test can go from
// the menu into a game and back. Taps are a finger on the screen: what covers a button (a fade)
// takes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AssetRegistry.h"
#include "data/GameInfoObject.h"
#include "data/InventoryObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"
#include "menu/MenuController.h"
#include "scenes/Scenes.h"

struct InMenu : ::testing::Test {
    std::vector<std::string> log;

    void SetUp() override { startApp(); }
    // The scene's objects point into this fixture's log: it goes before the fixture does.
    void TearDown() override { engine::scenes().unload(); }

    // A run of the app straight into the menu scene, as the splash would hand it over.
    void startApp() {
        engine::setLogSink([this](std::string_view line) { log.emplace_back(line); });
        engine::random::seed(5);
        registerScenes();
        engine::scenes().load("PP_MainMenu");
        engine::scenes().applyPending();
    }

    engine::Scene& scene() { return *engine::scenes().current(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            scene().update(1.f / 60.f);
            scene().endFrame();
            engine::input().nextFrame();
            engine::scenes().applyPending();
        }
    }
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
    template <class F>
    bool framesUntil(F done, int limit = 1200) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    InventoryObject& inventory() { return data::assets().inventory(); }
    GameInfoObject& gameInfo() { return data::assets().gameInfo(); }
    MenuController& menu() { return *scene().findComponent<MenuController>(true); }
    engine::GameObject& any(const std::string& name) {
        engine::GameObject* o = scene().findAny(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    bool shown(const std::string& name) {
        engine::GameObject* o = scene().findAny(name);
        return o && o->shownInHierarchy();
    }
    engine::AudioSource& source(const std::string& name) {
        return *any(name).getComponent<engine::AudioSource>();
    }
    size_t logged(const std::string& line) const {
        size_t n = 0;
        for (const std::string& l : log) n += l == line;
        return n;
    }

    // The screen point at the centre of a button's face: the shown one of that name, if any.
    engine::Vec2 centreOf(const std::string& name) {
        engine::GameObject* o = scene().find(name);
        const engine::Rect r = (o ? *o : any(name)).getComponent<engine::Image>()->screenRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // A finger could press it now: shown, interactable, and nothing over its centre.
    bool usable(const std::string& name) {
        engine::GameObject* o = scene().find(name);
        auto* image = o ? o->getComponent<engine::Image>() : nullptr;
        auto* button = o ? o->getComponent<engine::Button>() : nullptr;
        return image && button && button->interactable &&
               engine::UiEvents::hit(scene(), centreOf(name)) == image;
    }
    void tapAt(engine::Vec2 at) {
        engine::input().pressTouch(1, at);
        frames(1);
        engine::input().releaseTouch(1, at);
        frames(1);
    }
    void tap(const std::string& name) { tapAt(centreOf(name)); }

    void playThroughTheIntro() {
        ASSERT_TRUE(framesUntil([&] { return usable("Play Button"); }))
            << "the menu never became usable";
    }
};

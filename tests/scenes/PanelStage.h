/*
 * Gives a test a scene it can drive frame by frame while recording what the panels do. SetUp
 * redirects log lines and opened addresses into the fixture, then the test calls build(), which
 * creates the scene and fills the pointers the other helpers rely on. From there showOnly picks a
 * page, under and button find objects by path, and frames advances time. Results are read back
 * from log, opened, hookCalls and the audio sources.
 */
#pragma once
// A small scene of its own that hosts the settings panels and the statistics card over a pond
// backdrop, with the menu's music sources, the way the menu scene hosts them. The hooks count
// their calls; the web address opener records what it is handed.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/AssetRegistry.h"
#include "data/InventoryObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "menu/SoundController.h"
#include "scenes/MenuPanels.h"
#include "tests/support/ObjectPath.h"
#include "ui/Kit.h"

struct PanelStage : ::testing::Test {
    std::vector<std::string> log;
    std::vector<std::string> opened;  // addresses handed to the opener
    // Keyed by hook name. A hook that has not run has no entry, and reading it with [] gives 0.
    std::map<std::string, int> hookCalls;
    std::unique_ptr<engine::Scene> scene;
    SettingsPanels panels;
    // These pointers, like those in panels, refer to objects of the scene: null until build()
    // runs, and not to be used after TearDown.
    engine::GameObject* stats = nullptr;
    SoundController* sound = nullptr;
    engine::AudioSource *mainMusic = nullptr, *skinMusic = nullptr, *effect = nullptr;

    void SetUp() override {
        engine::setLogSink([this](std::string_view line) { log.emplace_back(line); });
        engine::setUrlOpener([this](const std::string& url) { opened.push_back(url); });
    }
    // The hooks hold a pointer to this fixture, so the scene that carries them goes while the
    // fixture's members still exist.
    void TearDown() override { scene.reset(); }

    InventoryObject& inventory() { return data::assets().inventory(); }

    MenuPanelHooks countingHooks() {
        // The inner lambda keeps only the name pointer, which stays valid because each name passed
        // below is a string literal.
        auto hook = [this](const char* name) { return [this, name] { ++hookCalls[name]; }; };
        // The list is matched by position, so its order must follow the order of the fields in
        // MenuPanelHooks.
        return {hook("toMainMenu"), hook("toLanguagePage"), hook("toCreditsPage"),
                hook("toFirstSettingsPage"), hook("toCheatMenu")};
    }

    // Builds and starts the stage. `backdrop` adds the pond scenery for pictures.
    void build(bool backdrop = false) {
        scene = std::make_unique<engine::Scene>("Panel Stage");
        scene->begin([&](engine::Scene& s) {
            engine::GameObject& cam = kit::object(s, "Main Camera", nullptr, {0, 0, -10});
            auto& camera = cam.addComponent<engine::Camera>();
            camera.orthographicSize = 16;
            camera.background = palette::sky;
            if (backdrop) {
                kit::sprite(kit::object(s, "Sky"), "sky", kit::Sky);
                // Half of 640/60 is about 5.33, which puts the centre at about y = -10.67.
                kit::sprite(kit::object(s, "Pond", nullptr, {0, -16.f + 640.f / 60.f / 2.f}),
                            "pond_floor", kit::Pond);
                for (float x : {-6.f, 0.f, 6.f})
                    kit::sprite(kit::object(s, "Pad", nullptr, {x, -9.5f}), "lily_pad", kit::Pads);
                kit::sprite(kit::object(s, "Cloud", nullptr, {-4, 11}), "cloud1", kit::Far);
            }
            // Both sources play the same clip, so their different volumes are what tells them
            // apart.
            mainMusic = &music(s, "Main Menu", 0.8f);
            skinMusic = &music(s, "Skin Menu", 0.6f);
            engine::GameObject& e = kit::object(s, "Splash", nullptr, {}, "SFX");
            effect = &kit::sound(e, "button_press", 0.5f);

            engine::GameObject& canvas = kit::object(s, "Canvas");
            canvas.addComponent<engine::Canvas>();
            engine::GameObject& controller = kit::object(s, "Sound Settings");
            sound = &controller.addComponent<SoundController>();
            // Set before the panels are built, since they are handed this controller.
            sound->inventory = &inventory();
            panels = buildSettingsPanels(s, canvas, *sound, countingHooks());
            stats = &buildStatsPanel(s, canvas);
        });
    }

    // Needs build() first. Input moves on last, after the scene has seen the current frame's
    // touches; 60 frames make one second of scene time.
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            scene->update(1.f / 60.f);
            scene->endFrame();
            engine::input().nextFrame();
        }
    }

    // Only `page` of the settings panel shown, as the menu controller leaves it.
    void showOnly(engine::GameObject* page) {
        // Passing null, or a page outside these three, hides them all.
        for (engine::GameObject* p :
             {panels.mainScreenSettingsMenu, panels.languageMenu, panels.creditsMenu})
            p->setShown(p == page);
    }

    engine::GameObject& under(engine::GameObject& root, const std::string& path) {
        // A wrong path marks the test as failed but returns root, so the caller still gets a valid
        // reference and the test runs on.
        engine::GameObject* o = test_support::objectAt(&root, path);
        if (!o) ADD_FAILURE() << "no " << path << " under " << root.name;
        return o ? *o : root;
    }
    engine::Button& button(engine::GameObject& page, const std::string& name) {
        return *under(page, name).getComponent<engine::Button>();
    }

  private:
    static engine::AudioSource& music(engine::Scene& s, const char* name, float volume) {
        engine::GameObject& o = kit::object(s, name, nullptr, {}, "Music");
        return kit::sound(o, "song_menu", volume, true);
    }
};

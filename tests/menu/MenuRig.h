/*
 * Builds a fresh scene from Options, wires a MenuController and a MenuFade into it, and steps it
 * in fixed frames. A test calls build first, since the scene pointers are null until then, and
 * drives it with frame, frames and press. The call given to press runs inside the next frame, so
 * the controller is entered from the frame loop and not from the test body. Results are read from
 * shown, from the objects themselves, and from the counters and call list that the hooks write to.
 */
#pragma once
// A small menu scene for the controller's tests: the panels as bare objects, the two counters,
// the four menu songs, the fade overlay with its two animations, and a presser that calls the
// controller from inside a frame, as a button's click does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/InventoryObject.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"
#include "menu/MenuController.h"
#include "menu/MenuFade.h"

namespace menutest {

// Runs one queued call in its frame hook: a button handler, in the frame loop's own order.
struct Presser : engine::Component {
    std::function<void()> pending;
    void update() override {
        // The call is taken out before it runs, so it runs once, and a new call queued from inside
        // it is kept for a later frame.
        if (auto call = std::exchange(pending, nullptr)) call();
    }
};

// 17 frames last 0.283 s and 18 last 0.3 s, so a fade of this length ends clearly at frame 18 and
// not on a borderline comparison.
constexpr float kAudioFade = 0.29f;  // between two frames, away from rounding

// Tests fill this with designated initializers, which must follow the order of the fields.
struct Options {
    int gems = 0;
    int highScore = 0;
    bool musicMute = false;
    float audioFadeDuration = kAudioFade;
    bool carouselHooks = true;
};

class MenuRig : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.f / 60.f;
    static constexpr float kFadeWait = 0.2f;  // 12 frames each half
    // All above 0 and all different, so a test can see a song fall and can tell when it was given
    // another song's volume.
    static constexpr float kMain = 0.8f, kSkin = 0.6f, kCapsule = 0.7f, kCreepy = 0.5f;

    void SetUp() override {
        engine::setLogSink([](std::string_view) {});
        // The play scene the game start loads: counted, and empty.
        engine::scenes().add("PP_Panic", {1, [this](engine::Scene&) { ++playLoads; }});
    }
    void TearDown() override { scene.reset(); }

    // May be called again within a test: the scene is replaced and the pointers are set to the new
    // objects, but carouselPage, carouselCalls, spinsAllowed and playLoads keep their values.
    void build(const Options& o = {}) {
        inventory.gameCurrency = o.gems;
        inventory.highScore = o.highScore;
        inventory.musicMute = o.musicMute;
        scene = std::make_unique<engine::Scene>("PP_MainMenu");
        // All the wiring belongs inside this callback, because the controller uses it at creation:
        // the counters are already filled when build returns, before any frame.
        scene->begin([&](engine::Scene& s) {
            engine::GameObject& root = s.createObject("Menu Controller");
            auto panel = [&](const char* name) { return &s.createObject(name); };
            auto song = [&](const char* name, float v) {
                auto& a = s.createObject(name).addComponent<engine::AudioSource>();
                auto clip = std::make_shared<engine::AudioClip>();
                clip->samples.assign(44100, 0);  // a second of silence is enough to play
                a.setClip(clip);
                a.setVolume(v);
                // The clip lasts only a second and tests run on for longer, so looping keeps
                // isPlaying from depending on where the clip ends.
                a.setLoop(true);
                return &a;
            };
            menu = &root.addComponent<MenuController>();
            fade = &root.addComponent<MenuFade>();
            menu->inventory = &inventory;
            menu->audioFadeDuration = o.audioFadeDuration;
            menu->mainMenu = panel("Main Menu");
            menu->currencyCounterText = &s.createObject("Gems").addComponent<engine::Text>();
            menu->highScoreText = &s.createObject("Best").addComponent<engine::Text>();
            menu->capsuleDot = panel("Capsule Dot");
            menu->mainMusic = song("Main Music", kMain);
            if (o.carouselHooks) {
                menu->skinSelectionMenu.menuNumber = [this] { return carouselPage; };
                menu->skinSelectionMenu.UpdateSkinIcons = [this] {
                    carouselCalls.push_back("icons");
                };
                menu->skinSelectionMenu.UpdateButton = [this] {
                    carouselCalls.push_back("button");
                };
            }
            menu->skinMenu = panel("Skin Menu");
            menu->equipDuckButton = panel("Equip Duck Button");
            menu->equipBallButton = panel("Equip Ball Button");
            menu->skinMusic = song("Skin Music", kSkin);
            menu->settingsMenu = panel("Settings Menu");
            menu->mainScreenSettingsMenu = panel("Settings First Page");
            menu->capsuleMenu = panel("Capsule Menu");
            menu->allowCapsuleSpin = [this] { ++spinsAllowed; };
            menu->capsuleMusic = song("Capsule Music", kCapsule);
            menu->cheatMenu = panel("Cheat Menu");
            menu->creepyPastaMenu = panel("Creepy Menu");
            menu->creepyMusic = song("Creepy Music", kCreepy);
            menu->languageMenu = panel("Language Page");
            menu->creditsMenu = panel("Credits Page");
            // Hidden here because the controller's switches leave this panel as it is, while the
            // start must show the main menu alone.
            menu->creepyPastaMenu->setShown(false);

            overlay = panel("Fade Overlay");
            fader = &overlay->addComponent<engine::Animator>();
            fader->addClip({"Clear", 0, false, {}, {}});
            fader->addClip({"Darken", kFadeWait, false, {}, {}});
            fader->addClip({"Lighten", kFadeWait, false, {}, {}});
            fader->addTrigger("Is Fading", "Darken");
            fader->addTrigger("Is Reappearing", "Lighten");
            fade->menuController = menu;
            fade->faderObject = overlay;
            fade->fader = fader;
            // The same value as both animations, so the wait ends together with the darkening or
            // lightening; change them together.
            fade->timeToWaitAfterFade = kFadeWait;

            presser = &s.createObject("Presser").addComponent<Presser>();
        });
    }

    void frame() {
        scene->update(kFrame);
        scene->endFrame();
        // Comes last, so a scene load requested during the update is already counted in playLoads
        // when this returns.
        engine::scenes().applyPending();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Calls `call` from a frame hook, in the next frame.
    void press(std::function<void()> call) {
        // Replaces a queued call that has not run yet. The new one runs before press returns, so a
        // lambda may capture the test's locals by reference.
        presser->pending = std::move(call);
        frame();
    }

    // The names of the panels (and page objects) shown now.
    std::set<std::string> shown() const {
        // Uses each object's own shown flag and leaves out the overlay and the capsule dot, which
        // tests check separately.
        std::set<std::string> out;
        for (engine::GameObject* o :
             {menu->mainMenu, menu->skinMenu, menu->settingsMenu, menu->mainScreenSettingsMenu,
              menu->equipBallButton, menu->equipDuckButton, menu->capsuleMenu, menu->cheatMenu,
              menu->languageMenu, menu->creditsMenu, menu->creepyPastaMenu})
            if (o->shownSelf()) out.insert(o->name);
        return out;
    }
    void showAllPanels() {
        for (engine::GameObject* o : menu->menus) o->setShown(true);
    }

    // Declared before the scene and so destroyed after it, since the controller holds a pointer to
    // it.
    InventoryObject inventory;
    std::unique_ptr<engine::Scene> scene;
    // This and the pointers below refer to objects the scene owns, so they are valid only from
    // build until TearDown.
    MenuController* menu = nullptr;
    MenuFade* fade = nullptr;
    engine::GameObject* overlay = nullptr;
    engine::Animator* fader = nullptr;
    Presser* presser = nullptr;
    int carouselPage = 0;
    std::vector<std::string> carouselCalls;
    int spinsAllowed = 0;
    int playLoads = 0;
};

}  // namespace menutest

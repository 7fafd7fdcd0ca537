#pragma once
// The real play scene, headless, in the fresh runtime every test gets (its own save folder), with
// the log kept for reading; helpers to get past the intro into a quiet game where nothing moves
// but what a test drops in.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "data/AssetRegistry.h"
#include "data/InventoryObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"
#include "play/CollectableSpawnerNew.h"
#include "play/GameIntro.h"
#include "play/ballMovement.h"
#include "play/gameOver.h"
#include "play/locationSpawner.h"
#include "play/scoreHandler.h"
#include "scenes/Scenes.h"

struct InPlay : ::testing::Test {
    std::vector<std::string> log;

    void SetUp() override {
        engine::setLogSink([this](std::string_view line) { log.emplace_back(line); });
        engine::random::seed(5);
        registerScenes();
        engine::scenes().load("PP_Panic");
        engine::scenes().applyPending();
    }
    // The scene's objects point into this fixture's log: it goes before the fixture does.
    void TearDown() override { engine::scenes().unload(); }

    engine::Scene& scene() { return *engine::scenes().current(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            scene().update(1.f / 60.f);
            scene().endFrame();
            engine::input().nextFrame();
        }
    }
    void seconds(float s) { frames(static_cast<int>(std::lround(s * 60))); }
    // Frames until `done` holds, at most `limit`; false if it never did.
    template <class F>
    bool framesUntil(F done, int limit = 1200) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    engine::GameObject& handler() { return *scene().findWithLabel("Game Handler"); }
    gameOver& ender() { return *handler().getComponent<gameOver>(); }
    scoreHandler& score() { return *handler().getComponent<scoreHandler>(); }
    CollectableSpawnerNew& drops() { return *scene().findComponent<CollectableSpawnerNew>(); }
    GameIntro& intro() { return *scene().findComponent<GameIntro>(); }
    InventoryObject& inventory() { return data::assets().inventory(); }
    engine::GameObject& duck() { return *scene().findWithLabel("Duck"); }
    engine::GameObject& location(int i) {
        return *scene()
                    .findWithLabel("Bounce Location Spawner")
                    ->getComponent<locationSpawner>()
                    ->locations.at(i);
    }
    size_t count(const char* label) { return scene().findAllWithLabel(label).size(); }
    size_t logged(const std::string& line) const {
        size_t n = 0;
        for (const std::string& l : log) n += l == line;
        return n;
    }
    std::optional<engine::Json> saveFile() const {
        InventoryObject::WaitForSave();  // the file as the queued saves leave it
        auto text = engine::readFile(engine::dataDir() + "/saveFile.json");
        if (!text) return std::nullopt;
        return engine::Json::parse(*text);
    }

    void playThroughTheIntro() {
        ASSERT_TRUE(framesUntil([&] { return intro().introHasPlayed; })) << "the intro never ended";
    }
    // Past the intro with the duck unable to lose and the ball held still, so the score stays
    // where a test puts it. With `dropping` false nothing falls unless a test drops it.
    void playQuietly(bool dropping = false) {
        playThroughTheIntro();
        ender().gameCanEnd = false;
        // Frozen once it has started: its start step readies it for flight.
        ASSERT_TRUE(framesUntil([&] {
            auto* b = scene().findWithLabel("Ball");
            return b && b->getComponent<ballMovement>()->started();
        })) << "no ball came";
        for (engine::GameObject* b : scene().findAllWithLabel("Ball"))
            b->getComponent<ballMovement>()->FreezeBalls();
        if (!dropping) drops().CanSpawnFalse();
    }
    // A copy of the scene's own gem or killer template, above location i as the spawner drops
    // it; `y` moves it to that height at once.
    engine::GameObject& drop(const engine::Template& t, int i, std::optional<float> y = {}) {
        engine::GameObject& o = scene().instantiateLocal(t, location(i));
        if (y) {
            const engine::Vec3 p = o.position();
            o.setPosition({p.x, *y, p.z});
        }
        return o;
    }
};

/*
 * Builds a play field in code instead of loading the real scene, so a test can step a few
 * components by themselves. A test calls build() first, since the pointers are null until then,
 * and afterwards advances time with frame() and reads or changes the field through those pointers.
 */
#pragma once
// A small play field: the bounce row, a duck, the game handler and one ball, no physics floor.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "play/ballMovement.h"
#include "play/ballSpawner.h"
#include "play/difficulty.h"
#include "play/gameOver.h"
#include "play/locationSpawner.h"
#include "play/scoreHandler.h"

struct PlayField : ::testing::Test {
    engine::Scene s{"PP_Panic"};
    locationSpawner* row = nullptr;
    scoreHandler* score = nullptr;
    ballSpawner* spawner = nullptr;
    ballMovement* ball = nullptr;
    engine::GameObject* duck = nullptr;
    engine::AudioSource* bounce = nullptr;
    engine::AudioSource* pre = nullptr;
    engine::AudioSource* whistle = nullptr;

    void build(int locations = 5) {
        // Set before the scene begins, so the row's order is in place when its component is
        // created.
        s.setOrder<locationSpawner>(-1);
        s.begin([&](engine::Scene& sc) {
            auto& r = sc.createObject("Row");
            r.label = "Bounce Location Spawner";
            r.localPosition = {0, -10, 0};
            row = &r.addComponent<locationSpawner>();
            row->locationNumber = locations;
            auto& d = sc.createObject("Duck");
            d.label = "Duck";
            d.localPosition = {0, -9, 0};
            duck = &d;
            auto& h = sc.createObject("Game Handler");
            h.label = "Game Handler";
            score = &h.addComponent<scoreHandler>();
            h.addComponent<difficulty>();
            h.addComponent<gameOver>();
            // Both sounds hang under the handler and are handed to the score component by hand, as
            // no scene data links them here.
            pre = &sc.createObject("pre", &h).addComponent<engine::AudioSource>();
            whistle = &sc.createObject("spawn", &h).addComponent<engine::AudioSource>();
            score->preWhistle = pre;
            score->spawnWhistle = whistle;
            auto& sp = sc.createObject("Ball Spawner");
            sp.label = "Ball Spawner";
            spawner = &sp.addComponent<ballSpawner>();
            auto& b = sc.createObject("Ball");
            b.label = "Ball";
            bounce = &b.addComponent<engine::AudioSource>();
            ball = &b.addComponent<ballMovement>();
        });
    }
    // The index is not checked, so it must lie within the locations the row has made.
    float x(int i) const { return row->locations[i]->position().x; }
    // One step of 1/60 s. Unlike the frames of InPlay it leaves the input state alone.
    void frame() {
        s.update(1.f / 60.f);
        s.endFrame();
    }
};

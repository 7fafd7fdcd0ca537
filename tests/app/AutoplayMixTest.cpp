// Four minutes of the bot playing, game after game, with every sound the game makes mixed by
// OpenAL into memory (its loopback device needs no sound card) exactly as the app would hand
// them to the speakers: not one sample may reach full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/Autoplay.h"
#include "data/AssetRegistry.h"
#include "data/InventoryObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlDevice.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "scenes/Scenes.h"

TEST(AutoplayMix, FourMinutesOfPlayNeverReachFullScale) {
    constexpr int kRate = 44100;
    constexpr float kFullScale = 32767.f / 32768.f;  // the loudest 16-bit sample
    auto loopback = engine::OpenAlDevice::createLoopback(kRate);
    ASSERT_NE(loopback, nullptr) << "OpenAL Soft mixes into memory with no sound card";
    engine::OpenAlDevice& device = *loopback;
    engine::setAudioDevice(std::move(loopback));
    engine::setLogSink([](std::string_view) {});

    for (uint64_t seed : {7u, 11u}) {
        SCOPED_TRACE(seed);
        engine::random::seed(seed);
        data::resetAssets();
        registerScenes();
        engine::scenes().load("PP_Panic");
        engine::scenes().applyPending();
        Autoplay bot(0.8f);
        float peak = 0;
        for (int frame = 0; frame < 4 * 60 * 60 / 2; ++frame) {
            engine::Scene& s = *engine::scenes().current();
            bot.act(s, engine::input());
            s.update(1.f / 60.f);
            s.endFrame();
            engine::input().nextFrame();
            engine::audioDevice().update(1.f / 60.f);
            for (float v : device.render(kRate / 60)) peak = std::max(peak, std::abs(v));
        }
        engine::scenes().unload();
        EXPECT_GE(data::assets().inventory().deathCount, 2) << "games ended and began again";
        EXPECT_LT(peak, kFullScale);
        EXPECT_GT(peak, 0.3f) << "the game is heard, not silenced";
    }
}

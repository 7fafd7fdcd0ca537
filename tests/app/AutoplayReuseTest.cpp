// Reusing gems, killers and splashes changes nothing a game does: a long autoplay run with a
// fixed seed logs and saves the same with the pools and without them.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/AppFolders.h"
#include "app/Autoplay.h"
#include "data/AssetRegistry.h"
#include "data/InventoryObject.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Runtime.h"
#include "scenes/Scenes.h"

namespace {

struct Played {
    std::vector<std::string> log;
    std::string save;
    int deaths = 0;
};

// 20,000 frames of the bot from the play scene, in a runtime and data folder of its own.
Played play(bool pooling, const std::string& dir) {
    engine::setPooling(pooling);
    Played out;
    {
        engine::RuntimeScope scope;
        engine::Runtime& run = scope.runtime();
        run.folders = puddlePanicFolders();
        run.folders.dataDirOverride = dir;
        run.folders.cacheDirOverride = dir + "/cache";
        run.setAudioDevice(engine::AudioDevice::open(false));
        engine::setLogSink([&out](std::string_view line) { out.log.emplace_back(line); });
        engine::random::seed(7);
        registerScenes();
        engine::scenes().load("PP_Panic");
        engine::scenes().applyPending();
        Autoplay bot(0.8f);
        for (int frame = 0; frame < 20000; ++frame) {
            engine::Scene& s = *engine::scenes().current();
            bot.act(s, engine::input());
            s.update(1.f / 60.f);
            s.endFrame();
            engine::input().nextFrame();
            engine::scenes().applyPending();
        }
        out.deaths = data::assets().inventory().deathCount;
        data::assets().inventory().WaitForSave();  // the last save is on disk, not on its way
        engine::scenes().unload();
        out.save = engine::readFile(dir + "/saveFile.json").value_or("");
        run.logSink = nullptr;
    }
    engine::setPooling(true);
    return out;
}

TEST(AutoplayReuse, ALongRunLogsAndSavesTheSameWithAndWithoutThePools) {
    const std::string base = engine::dataDir();
    std::filesystem::create_directories(base + "/pooled");
    std::filesystem::create_directories(base + "/built");
    const Played pooled = play(true, base + "/pooled");
    const Played built = play(false, base + "/built");
    ASSERT_GE(pooled.deaths, 5) << "too few games to tell";
    EXPECT_EQ(pooled.deaths, built.deaths);
    EXPECT_FALSE(pooled.save.empty());
    EXPECT_EQ(pooled.save, built.save);
    ASSERT_EQ(pooled.log.size(), built.log.size());
    for (size_t i = 0; i < pooled.log.size(); ++i)
        ASSERT_EQ(pooled.log[i], built.log[i]) << "line " << i;
}

}  // namespace

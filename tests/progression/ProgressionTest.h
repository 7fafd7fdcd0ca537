#pragma once
// The test's data folder, a captured log and frame stepping for the progression tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace progtest {

namespace fs = std::filesystem;

class ProgressionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = engine::dataDir();
        engine::setLogSink([this](std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        scene.reset();  // before the fixtures' own members that its objects point at
    }

    void frame() {
        scene->update(kFrame);
        scene->endFrame();
    }
    // A new, empty scene in place of the current one.
    void freshScene() {
        scene.reset();
        scene = std::make_unique<engine::Scene>("PP_Panic");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Steps until `done` holds, at most `limit` frames; returns the frames it took.
    int runUntil(const std::function<bool()>& done, int limit = 20000) {
        int n = 0;
        while (!done() && n < limit) {
            frame();
            ++n;
        }
        return n;
    }
    int logCount(std::string_view line) const {
        int n = 0;
        for (const std::string& l : log) n += l == line;
        return n;
    }

    static constexpr float kFrame = 1.f / 60.f;
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>("PP_Panic");
    std::string dir;
    std::vector<std::string> log;
};

}  // namespace progtest

// The tests' main. Every test runs in a fresh run of the game: a new runtime with the game's
// folders, a temporary data folder of its own, silent audio, the default time scale and random
// seed, and the log on standard error. It all ends, and the folder goes, after the test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppFolders.h"
#include "engine/audio/AudioDevice.h"
#include "engine/runtime/Runtime.h"

namespace {

namespace fs = std::filesystem;

class FreshRuntime : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        std::string tmpl = (fs::temp_directory_path() / "pp-test-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) {
            std::perror("cannot make the test's data folder");
            std::abort();
        }
        dir_ = tmpl;
        scope_ = std::make_unique<engine::RuntimeScope>();
        engine::Runtime& run = scope_->runtime();
        run.folders = puddlePanicFolders();
        run.folders.dataDirOverride = dir_;
        run.folders.cacheDirOverride = dir_ + "/cache";  // nothing a test writes lands in ~/.cache
        run.setAudioDevice(engine::AudioDevice::open(false));
    }
    // After the test's fixture is gone. A sink the test set may point into that fixture, so
    // whatever the run's end still logs goes to standard error. The run's writer thread may
    // still be logging a save the test did not wait for: the sink changes under the log's lock.
    void OnTestEnd(const ::testing::TestInfo&) override {
        engine::backgroundWriter().wait();
        engine::setLogSink(nullptr);
        scope_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::unique_ptr<engine::RuntimeScope> scope_;
    std::string dir_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRuntime);
    return RUN_ALL_TESTS();
}

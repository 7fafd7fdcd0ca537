// The program finds its shipped files from where it runs, and refuses to start, in one line
// naming the folder, when they are missing or damaged: the built binary run the way a player's
// shell would start it, with the folders moved by the environment or the binary copied away.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ShippedFiles.h"
#include "engine/platform/Files.h"

namespace fs = std::filesystem;

namespace {

struct Ran {
    int code = -1;
    std::string err;
};

// Runs `binary` headless for a few frames with `env` set (an empty value unsets) and returns
// its exit code and standard error.
Ran run(const std::string& binary, const std::vector<std::pair<std::string, std::string>>& env) {
    const std::string errPath = engine::dataDir() + "/stderr.txt";
    const std::string data = engine::dataDir() + "/run";
    const pid_t pid = fork();
    if (pid == 0) {
        for (const auto& [name, value] : env) {
            if (value.empty()) unsetenv(name.c_str());
            else setenv(name.c_str(), value.c_str(), 1);
        }
        if (!freopen(errPath.c_str(), "w", stderr) || !freopen("/dev/null", "w", stdout))
            _exit(126);
        execl(binary.c_str(), binary.c_str(), "--headless", "--frames", "5", "--data-dir",
              data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Ran r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = engine::readFile(errPath).value_or("");
    return r;
}

// A whole copy of the shipped asset folder, to damage.
std::string copyOfAssets(const std::string& to) {
    for (const std::string& f : shippedAssetFiles()) {
        fs::create_directories(fs::path(to / fs::path(f)).parent_path());
        fs::copy_file(fs::path(PP_ASSET_DIR) / f, fs::path(to) / f);
    }
    return to;
}

}  // namespace

TEST(ShippedFiles, AMissingOrDamagedFolderStopsTheGameWithOneLineNamingIt) {
    const std::string root = engine::dataDir();
    const std::string empty = root + "/empty";
    fs::create_directories(empty);
    const std::string damaged = copyOfAssets(root + "/damaged");
    fs::remove(damaged + "/sprites/duck_classic.svg");
    const std::string hollow = copyOfAssets(root + "/hollow");
    std::ofstream(hollow + "/skins/catalogue.json", std::ios::trunc).close();

    struct Case {
        const char* name;
        std::string assets, sounds;  // the overrides; empty: unset
        std::string line;
    };
    const Case cases[] = {
        {"empty asset folder", empty, "",
         "the asset folder " + empty + " is damaged (" + shippedAssetFiles().front() +
             " is missing)"},
        {"no asset folder", root + "/nowhere", "",
         "the asset folder " + root + "/nowhere is missing"},
        {"one sprite gone", damaged, "",
         "the asset folder " + damaged + " is damaged (sprites/duck_classic.svg is missing)"},
        {"an empty catalogue", hollow, "",
         "the asset folder " + hollow + " is damaged (skins/catalogue.json is empty)"},
        {"empty sound folder", "", empty,
         "the sound folder " + empty + " is damaged (" + shippedSoundFiles().front() +
             " is missing)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ran r =
            run(PP_BINARY, {{"PUDDLE_PANIC_ASSETS", c.assets}, {"PUDDLE_PANIC_SOUNDS", c.sounds}});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, "puddle-panic: " + c.line + "; reinstall the game\n");
    }
    // The whole copy plays.
    const Ran whole = run(PP_BINARY, {{"PUDDLE_PANIC_ASSETS", copyOfAssets(root + "/whole")},
                                      {"PUDDLE_PANIC_SOUNDS", ""}});
    EXPECT_EQ(whole.code, 0) << whole.err;
}

// Installed, the binary reads share/puddle-panic beside its bin folder, not the tree it was
// built from; a copy with no such folder beside it (a developer's) falls back to that tree.
TEST(ShippedFiles, TheBinaryLooksBesideItselfBeforeTheBuildTree) {
    const fs::path prefix = engine::dataDir() + "/prefix";
    fs::create_directories(prefix / "bin");
    const std::string binary = (prefix / "bin/puddle-panic").string();
    fs::copy_file(PP_BINARY, binary);
    const std::vector<std::pair<std::string, std::string>> noOverride = {
        {"PUDDLE_PANIC_ASSETS", ""}, {"PUDDLE_PANIC_SOUNDS", ""}};

    const Ran developer = run(binary, noOverride);
    EXPECT_EQ(developer.code, 0) << developer.err;

    // An install whose sprites lost one: the binary names the folder beside it.
    const std::string share = (prefix / "share/puddle-panic").string();
    copyOfAssets(share);
    // Links to the build's sounds, one by one, so dropping one leaves the build's alone.
    fs::create_directories(share + "/sounds");
    for (const std::string& f : shippedSoundFiles())
        fs::create_symlink(fs::path(PP_BINARY).parent_path() / "sounds" / f,
                           share + "/sounds/" + f);
    const Ran installed = run(binary, noOverride);
    EXPECT_EQ(installed.code, 0) << installed.err;
    fs::remove(share + "/sounds/" + shippedSoundFiles().back());
    const Ran damaged = run(binary, noOverride);
    EXPECT_EQ(damaged.code, 1);
    EXPECT_EQ(damaged.err, "puddle-panic: the sound folder " + share + "/sounds is damaged (" +
                               shippedSoundFiles().back() + " is missing); reinstall the game\n");
}

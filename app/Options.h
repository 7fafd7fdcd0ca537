#pragma once
// The command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct FrameAction {
    long frame;
    std::string path;
};

struct Options {
    bool help = false, version = false, headless = false, autoplay = false;
    std::optional<uint64_t> seed;
    long frames = -1;  // run until closed
    long games = -1;   // likewise; else quit once this many games have ended
    std::string scene;
    std::string dataDir;
    std::string inputFile;
    std::optional<std::string> leaderboardUrl;  // the online board; else the data folder's setting
    float autoplaySkill = 0.8f;
    int width = 540, height = 960;
    std::vector<FrameAction> screenshots, dumps;
};

// Parses argv into `out`. On a bad option or value returns false with one line in `error`.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error);
std::string usage();

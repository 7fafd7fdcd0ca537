#include "app/ShippedFiles.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {
// Empty when it is fine; otherwise why not.
std::string folderProblem(const std::string& dir, const std::vector<std::string>& files,
                          const char* what) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return std::string("the ") + what + " folder " + dir + " is missing; reinstall the game";
    for (const std::string& f : files) {
        const fs::path path = fs::path(dir) / f;
        if (!fs::is_regular_file(path, ec))
            return std::string("the ") + what + " folder " + dir + " is damaged (" + f +
                   " is missing); reinstall the game";
        if (fs::file_size(path, ec) == 0)
            return std::string("the ") + what + " folder " + dir + " is damaged (" + f +
                   " is empty); reinstall the game";
    }
    return {};
}
}  // namespace

std::string shippedFilesProblem(const std::string& assetDir, const std::string& soundDir) {
    std::string problem = folderProblem(assetDir, shippedAssetFiles(), "asset");
    if (problem.empty()) problem = folderProblem(soundDir, shippedSoundFiles(), "sound");
    return problem;
}

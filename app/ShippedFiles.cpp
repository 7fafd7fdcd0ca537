#include "app/ShippedFiles.h"

#include <sys/stat.h>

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
        // One look at each of a few hundred files, at every start: its kind and size together.
        const std::string path = (fs::path(dir) / f).string();
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return std::string("the ") + what + " folder " + dir + " is damaged (" + f +
                   " is missing); reinstall the game";
        if (st.st_size == 0)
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

/*
 * Hands a path to the run's opener and passes back the name it answers with; with no opener set,
 * the path is only logged and the empty name means it went nowhere.
 */
#include "engine/platform/FileOpener.h"

#include <utility>

#include "engine/platform/Log.h"
#include "engine/platform/UrlOpener.h"

namespace engine {

FileOpener setFileOpener(FileOpener opener) {
    FileOpener old = std::move(currentFileOpener());
    currentFileOpener() = std::move(opener);
    return old;
}

std::string openFile(const std::string& path) {
    if (const FileOpener& opener = currentFileOpener()) return opener(path);
    logLine("would open " + path);
    return "";
}

std::string openWithSystemOpener(const std::string& path) {
    return spawnSystemOpener(path) ? "xdg-open" : "";
}

}  // namespace engine

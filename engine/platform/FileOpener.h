#pragma once
// Handing a file to the desktop's default application for it (a picture to the image viewer,
// from which the player can pass it on). Replaceable as the address opener is: the windowed app
// starts the system opener, tests record, and a headless run only logs what it would open.
#include <functional>
#include <string>

namespace engine {

// Returns the name of the application the file went to, or empty when it went nowhere.
using FileOpener = std::function<std::string(const std::string& path)>;
// The current run's (see engine/runtime/Runtime.h); empty: log "would open PATH".
FileOpener& currentFileOpener();
// Replaces the run's opener (nullptr: back to logging only); returns the previous one.
FileOpener setFileOpener(FileOpener opener);

// Passes `path` to the run's opener; returns at once with the application's name (empty: none).
std::string openFile(const std::string& path);

// The windowed app's opener: spawnSystemOpener (engine/platform/UrlOpener.h) with the path as
// its one argument. Gives "xdg-open" when it started, empty otherwise.
std::string openWithSystemOpener(const std::string& path);

}  // namespace engine

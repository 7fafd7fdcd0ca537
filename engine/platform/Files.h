#pragma once
// The app's folders and whole-file access. Writes are atomic: a crash mid-write leaves the old
// file, never half a new one.
#include <optional>
#include <string>

namespace engine {

// Persistent data folder: the override if set (command line), else $PUDDLE_PANIC_DATA_DIR,
// else $XDG_DATA_HOME/puddle-panic, else ~/.local/share/puddle-panic. Created on first use.
std::string dataDir();
// Temporary cache folder: $XDG_CACHE_HOME/puddle-panic or ~/.cache/puddle-panic.
std::string cacheDir();
void setDataDirOverride(const std::string& dir);  // empty clears it

bool fileExists(const std::string& path);
std::optional<std::string> readFile(const std::string& path);
// Writes to PATH.tmp, flushes to disk, renames over PATH. Returns false (and logs) on failure,
// in which case the previous file is untouched.
bool writeFileAtomic(const std::string& path, const std::string& contents);
// Renames PATH aside to PATH.SUFFIX (for keeping a damaged file); false on failure.
bool moveAside(const std::string& path, const std::string& suffix);

// Where the shipped assets live: $PUDDLE_PANIC_ASSETS or the source tree's assets/.
std::string assetDir();
// Where the synthesised sounds live: $PUDDLE_PANIC_SOUNDS or the build tree's sounds/.
std::string soundDir();

}  // namespace engine

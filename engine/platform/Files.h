#pragma once
// The app's folders and whole-file access. Writes are atomic: a crash mid-write leaves the old
// file, never half a new one.
#include <optional>
#include <string>

namespace engine {

// Who the app is, for its folders. The app fills it in at start; the engine knows no app's name.
// An empty environment variable name is never looked up.
struct AppFolders {
    std::string name = "app";      // the folder under the data and cache homes
    std::string dataDirEnv;        // overrides the data folder when set
    std::string dataDirOverride;   // the command line's; wins over everything
    std::string cacheDirOverride;  // wins over the cache home (tests keep their files apart)
    std::string assetDirEnv;       // overrides assetDir()
    std::string soundDirEnv;       // overrides soundDir()
};
// The current run's (see engine/runtime/Runtime.h).
AppFolders& appFolders();

// Persistent data folder: the override if set (command line), else $<dataDirEnv>,
// else $XDG_DATA_HOME/<name>, else ~/.local/share/<name>. Created on first use.
std::string dataDir();
// Temporary cache folder: the override if set, else $XDG_CACHE_HOME/<name> or
// ~/.cache/<name>. Created on first use (where it can be).
std::string cacheDir();
void setDataDirOverride(const std::string& dir);  // empty clears it

bool fileExists(const std::string& path);
std::optional<std::string> readFile(const std::string& path);
// Writes to PATH.tmp, flushes to disk, renames over PATH. Returns false (and logs) on failure,
// in which case the previous file is untouched.
bool writeFileAtomic(const std::string& path, const std::string& contents);
// Renames PATH aside to PATH.SUFFIX (for keeping a damaged file); false on failure.
bool moveAside(const std::string& path, const std::string& suffix);

// The folder holding the running program (from /proc/self/exe); empty when unknown.
std::string executableDir();
// Where an installed copy keeps its shipped files: <executableDir>/../share/<name> (the part
// between is the install's data folder relative to its binary folder). Not checked to exist.
std::string installedDataDir();
// Where the shipped assets live: $<assetDirEnv>, else installedDataDir() when it exists, else
// the source tree's assets/ the program was built from.
std::string assetDir();
// Where the synthesised sounds live: $<soundDirEnv>, else installedDataDir()/sounds when the
// installed folder exists, else the build tree's sounds/.
std::string soundDir();

}  // namespace engine

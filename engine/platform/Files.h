#pragma once
// The app's folders and whole-file access. Writes are atomic: a crash mid-write leaves the old
// file, never half a new one.
#include <memory>
#include <optional>
#include <string>

namespace engine {

class DataDirLock;

// Who the app is, for its folders. The app fills it in at start; the engine knows no app's name.
// An empty environment variable name is never looked up.
struct AppFolders {
    std::string name = "app";      // the folder under the data and cache homes
    std::string dataDirEnv;        // overrides the data folder when set
    std::string dataDirOverride;   // the command line's; wins over everything
    std::string cacheDirOverride;  // wins over the cache home (tests keep their files apart)
    std::string assetDirEnv;       // overrides assetDir()
    std::string soundDirEnv;       // overrides soundDir()
    std::string lockFileName;      // the data folder's lock file (see lockDataDir)
    // The run's hold on its data folder once lockDataDir() asked for it; it lets go when the run
    // ends, after everything the run saves on its way out.
    std::shared_ptr<const DataDirLock> dataDirLock;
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
// Writes a fresh temporary made beside PATH (never through a link), flushes it to disk, renames
// it over PATH and flushes the folder. A PATH that is a link stays one: its target takes the
// write. Returns false on failure, with one line naming the step's error; the previous file is
// then untouched and the temporary gone.
bool writeFileAtomic(const std::string& path, const std::string& contents);
// The local time as 20250101-093000, for the names of files kept aside.
std::string fileStamp();
// Renames PATH aside to PATH.SUFFIX (for keeping a damaged file); false on failure.
bool moveAside(const std::string& path, const std::string& suffix);

// Takes the data folder for this run, so two copies of the app never write over each other: an
// advisory lock (flock) on <dataDir>/<lockFileName>, held until the run ends. The kernel lets go
// of it when the process dies, so a killed run never holds up the next one. The holder clears
// away the temporaries that killed writes left, and returns true. When another process holds
// it, one line names the folder, nothing in it is touched, dataDirWritable() is false for the
// rest of the run and this returns false. A lock that cannot be taken at all (no lock file can
// be made) logs a line and leaves the run writing as it would without one.
bool lockDataDir();
// False only when another process holds the run's data folder: the game's saves ask first.
bool dataDirWritable();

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

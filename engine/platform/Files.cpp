#include "engine/platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/platform/BrowserPage.h"
#include "engine/platform/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {
std::string envOr(const std::string& name, const std::string& fallback) {
    const char* v = name.empty() ? nullptr : std::getenv(name.c_str());
    return (v && *v) ? std::string(v) : fallback;
}

std::string home() { return envOr("HOME", "/tmp"); }

std::string ensured(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}
}  // namespace

void setDataDirOverride(const std::string& dir) { appFolders().dataDirOverride = dir; }

std::string dataDir() {
    const AppFolders& app = appFolders();
    if (!app.dataDirOverride.empty()) return ensured(app.dataDirOverride);
    std::string dir = envOr(app.dataDirEnv, "");
    if (dir.empty()) dir = envOr("XDG_DATA_HOME", home() + "/.local/share") + "/" + app.name;
    return ensured(dir);
}

std::string cacheDir() {
    if (!appFolders().cacheDirOverride.empty()) return ensured(appFolders().cacheDirOverride);
    return ensured(envOr("XDG_CACHE_HOME", home() + "/.cache") + "/" + appFolders().name);
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<std::string> readFile(const std::string& path) {
    // Straight into the string: a scene's start reads dozens of small files (every sprite's
    // size is in its head), and a stream with its locale cost more than the reading.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string out;
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {  // a folder, or the disk failed mid-file
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

namespace {

// A temporary's name: the target's with a leading dot and a random tail, so it can never be the
// target itself and a stale one is known by its shape (see isStaleTemporary).
constexpr const char* kTempMark = ".tmp-";
constexpr int kTempRandomChars = 6;

std::string randomTail() {
    static constexpr char kChars[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kTempRandomChars];
    if (::getentropy(bytes, sizeof bytes) != 0) {
        // No kernel randomness: the clock and the process still make clashes rare, and the
        // exclusive create turns a clash into another try.
        uint64_t x =
            static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (static_cast<uint64_t>(::getpid()) << 40);
        for (unsigned char& b : bytes) {
            x = x * 6364136223846793005ull + 1442695040888963407ull;
            b = static_cast<unsigned char>(x >> 56);
        }
    }
    std::string out;
    for (unsigned char b : bytes) out += kChars[b % (sizeof kChars - 1)];
    return out;
}

// ".NAME.tmp-XXXXXX" with six letters or digits, NAME not empty and on one line. Checked by
// hand: compiling a std::regex for it cost every start about 2 million instructions.
bool isStaleTemporary(const std::string& name) {
    constexpr std::string_view kMark = ".tmp-";
    constexpr size_t kTail = 6;
    if (name.size() < 2 + kMark.size() + kTail || name[0] != '.') return false;
    const size_t mark = name.size() - kTail - kMark.size();
    auto letterOrDigit = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    };
    return name.compare(mark, kMark.size(), kMark) == 0 &&
           std::all_of(name.end() - kTail, name.end(), letterOrDigit) &&
           std::none_of(name.begin() + 1, name.begin() + static_cast<long>(mark),
                        [](char c) { return c == '\n' || c == '\r'; });
}

// Where a write to PATH lands: PATH, or the end of its chain of links. A missing file or folder
// is left for the write to report.
bool followLinks(std::string& path, int& error) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::string to(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), to.data(), to.size());
        if (n < 0 || static_cast<size_t>(n) == to.size()) {
            error = n < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        to.resize(static_cast<size_t>(n));
        path = (!to.empty() && to[0] == '/') ? to : (fs::path(path).parent_path() / to).string();
    }
    error = ELOOP;
    return false;
}

bool failed(const std::string& path, int error, const char* step) {
    logLine("cannot write " + path + ": " + std::strerror(error) + " (" + step + ")");
    return false;
}

}  // namespace

bool writeFileAtomic(const std::string& path, const std::string& contents) {
    std::string target = path;
    int error = 0;
    if (!followLinks(target, error)) return failed(path, error, "reading its link");
    const fs::path where(target);
    const std::string name = where.filename().string();
    const std::string folder = where.has_parent_path() ? where.parent_path().string() : ".";

    // Everything happens relative to the folder's own handle, so the temporary, the rename and
    // the flush all meet the same folder.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return failed(path, errno, "opening its folder");

    // Made exclusively: an existing name (a planted link included) is never opened, only
    // skipped for another. The name is kept short enough for any target's.
    std::string tmp;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        tmp = "." + name.substr(0, 200) + kTempMark + randomTail();
        fd = ::openat(dir, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = errno;
        ::close(dir);
        return failed(path, error, "making a temporary file");
    }

    const char* step = nullptr;
    const char* p = contents.data();
    size_t left = contents.size();
    while (left > 0 && !step) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            step = "writing";
        } else {
            p += n;
            left -= static_cast<size_t>(n);
        }
    }
    if (!step && ::fsync(fd) != 0) error = errno, step = "flushing it to disk";
    if (::close(fd) != 0 && !step) error = errno, step = "closing it";
    if (!step && ::renameat(dir, tmp.c_str(), dir, name.c_str()) != 0)
        error = errno, step = "renaming the new file over it";
    if (step) {
        ::unlinkat(dir, tmp.c_str(), 0);
        ::close(dir);
        return failed(path, error, step);
    }
    // The new file is in place; the folder's flush makes the rename itself last through a power
    // cut. Folders that cannot be flushed (EINVAL) are the filesystem's way of saying so.
    if (::fsync(dir) != 0 && errno != EINVAL)
        logLine("wrote " + path + ", but its folder could not be flushed: " + std::strerror(errno));
    ::close(dir);
    // In the browser the folder lives in memory until the page copies it to lasting storage:
    // only whole files ever reach it.
    persistFiles();
    return true;
}

// ---- the data folder's lock

class DataDirLock {
  public:
    DataDirLock(int fd, bool held) : fd_(fd), held_(held) {}
    ~DataDirLock() {
        if (fd_ >= 0) ::close(fd_);  // closing the last handle lets go of the lock
    }
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    bool heldElsewhere() const { return !held_; }

  private:
    int fd_;
    bool held_;
};

namespace {
// Removes what killed writes left in the folder: only names of a temporary's shape, and links
// among them as links (never what they point to).
void clearStaleTemporaries(const std::string& folder) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(d))
        if (isStaleTemporary(e->d_name)) stale.emplace_back(e->d_name);
    for (const std::string& name : stale) ::unlinkat(::dirfd(d), name.c_str(), 0);
    ::closedir(d);
}
}  // namespace

bool lockDataDir() {
    AppFolders& app = appFolders();
    if (app.lockFileName.empty()) return true;
    if (app.dataDirLock) return !app.dataDirLock->heldElsewhere();  // asked once a run
    const std::string folder = dataDir();
    const std::string file = folder + "/" + app.lockFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        logLine("cannot lock the data folder " + folder + " (" + std::strerror(errno) +
                "): saving without the lock");
        return true;
    }
    int result;
    do result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            app.dataDirLock = std::make_shared<DataDirLock>(-1, false);
            logLine("another copy of " + app.name + " is using the data folder " + folder +
                    ": this one runs without saving");
            return false;
        }
        logLine("cannot lock the data folder " + folder + " (" + std::strerror(error) +
                "): saving without the lock");
        return true;
    }
    app.dataDirLock = std::make_shared<DataDirLock>(fd, true);
    // Only the holder may: another copy's temporaries are never stale while it runs.
    clearStaleTemporaries(folder);
    return true;
}

bool dataDirWritable() {
    const auto& lock = appFolders().dataDirLock;
    return !lock || !lock->heldElsewhere();
}

std::string fileStamp() {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

bool moveAside(const std::string& path, const std::string& suffix) {
    std::error_code ec;
    fs::rename(path, path + "." + suffix, ec);
    return !ec;
}

std::string executableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

namespace {
struct Installed {
    std::string name;  // the app's, when worked out
    std::string dir;
    bool there = false;
};

// Asked for every sprite and sound a scene loads, and working the path out cost more than
// reading the sprites' sizes: the program's folder stays and an install does not appear or go
// while the game runs, so the answer is kept for the app's name (a test may name the app anew).
const Installed& installed() {
    thread_local std::optional<Installed> kept;
    const std::string& name = appFolders().name;
    if (kept && kept->name == name) return *kept;
    const std::string bin = executableDir();
    Installed now{
        name, bin.empty() ? std::string()
                          : (fs::path(bin) / PP_DATA_FROM_BIN / name).lexically_normal().string()};
    std::error_code ec;
    now.there = !now.dir.empty() && fs::is_directory(now.dir, ec);
    return kept.emplace(std::move(now));
}
}  // namespace

std::string installedDataDir() { return installed().dir; }

// An installed game keeps its files beside its binary, wherever the package put both; a
// developer's build has no such folder and reads the trees it was built from.
std::string assetDir() {
    const std::string env = envOr(appFolders().assetDirEnv, "");
    if (!env.empty()) return env;
    const Installed& in = installed();
    return in.there ? in.dir : PP_ASSET_DIR;
}

std::string soundDir() {
    const std::string env = envOr(appFolders().soundDirEnv, "");
    if (!env.empty()) return env;
    const Installed& in = installed();
    return in.there ? in.dir + "/sounds" : PP_SOUND_DIR;
}

}  // namespace engine

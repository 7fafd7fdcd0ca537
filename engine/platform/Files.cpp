#include "engine/platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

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
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

bool writeFileAtomic(const std::string& path, const std::string& contents) {
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logLine("cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    const char* p = contents.data();
    size_t left = contents.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    const int savedErrno = errno;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        logLine("cannot write " + path + ": " + std::strerror(savedErrno ? savedErrno : errno));
        ::unlink(tmp.c_str());
    }
    return ok;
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

std::string installedDataDir() {
    const std::string bin = executableDir();
    if (bin.empty()) return {};
    return (fs::path(bin) / PP_DATA_FROM_BIN / appFolders().name).lexically_normal().string();
}

namespace {
bool isDir(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}
}  // namespace

// An installed game keeps its files beside its binary, wherever the package put both; a
// developer's build has no such folder and reads the trees it was built from.
std::string assetDir() {
    const std::string env = envOr(appFolders().assetDirEnv, "");
    if (!env.empty()) return env;
    const std::string installed = installedDataDir();
    return isDir(installed) ? installed : PP_ASSET_DIR;
}

std::string soundDir() {
    const std::string env = envOr(appFolders().soundDirEnv, "");
    if (!env.empty()) return env;
    const std::string installed = installedDataDir();
    return isDir(installed) ? installed + "/sounds" : PP_SOUND_DIR;
}

}  // namespace engine

/*
 * Loads and saves the online player's record as a small JSON object. Loading reduces every kind of
 * bad content to one verdict from valid(). Saving never writes to the final name: it fills a
 * temporary in the same folder and renames it only after every earlier step has succeeded.
 */
#include "services/BoardPlayerFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/platform/Files.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Json.h"

namespace online {

std::optional<BoardPlayer> loadPlayer(const std::string& path, std::string& problem) {
    problem.clear();
    const std::optional<std::string> text = engine::readFile(path);
    if (!text) return std::nullopt;
    const engine::JsonParse p = engine::parseJsonBounded(*text, 4);
    BoardPlayer player;
    if (p.error.empty() && p.value.is_object()) {
        // A missing or non-string field becomes empty, and text that does not parse skips this
        // block, so valid() below judges all these cases.
        const auto text = [&](const char* name) {
            const auto it = p.value.find(name);
            return it != p.value.end() && it->is_string() ? it->get<std::string>() : "";
        };
        player.url = text("url");
        player.playerId = text("playerId");
        player.secret = text("secret");
    }
    if (!player.valid()) {
        problem = "it is not a player's id and secret";
        return std::nullopt;
    }
    return player;
}

namespace {
// Takes the error code as an argument because clean-up calls made before it may change errno.
bool fail(std::string& error, const char* step, int code) {
    error = std::string(step) + ": " + std::strerror(code);
    return false;
}
}  // namespace

bool savePlayer(const std::string& path, const BoardPlayer& player, std::string& error) {
    const std::string contents =
        engine::Json{{"url", player.url}, {"playerId", player.playerId}, {"secret", player.secret}}
            .dump(2) +
        "\n";
    const std::filesystem::path where(path);
    const std::string name = where.filename().string();
    const std::string folder = where.has_parent_path() ? where.parent_path().string() : ".";
    // Creating, renaming and removing all go through this one descriptor, so they act on the same
    // folder even if its path changes meanwhile.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return fail(error, "opening the data folder", errno);

    // The temporary has the shape the data folder's holder clears away after a crash.
    std::string tmp;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        tmp = "." + name + ".tmp-" + engine::randomHex(3);
        fd = ::openat(dir, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      S_IRUSR | S_IWUSR);
        // Only a name already taken is worth another try; any other error would just repeat.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int code = errno;
        ::close(dir);
        return fail(error, "making a temporary file", code);
    }
    // A non-null step marks the first failure. Later steps are then skipped, except closing, and
    // its code is not overwritten.
    const char* step = nullptr;
    int code = 0;
    // A umask can only take bits away; this makes sure no group or other bit is there.
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0) code = errno, step = "making it owner-only";
    const char* p = contents.data();
    size_t left = contents.size();
    while (!step && left > 0) {
        // write may take only part: if 60 of 100 bytes go out, the next round offers the remaining
        // 40.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            code = errno, step = "writing";
        } else {
            p += n;
            left -= static_cast<size_t>(n);
        }
    }
    // Must precede the rename; otherwise a power cut could leave the final name on a file whose
    // contents never reached the disk.
    if (!step && ::fsync(fd) != 0) code = errno, step = "flushing it to disk";
    if (::close(fd) != 0 && !step) code = errno, step = "closing it";
    if (!step && ::renameat(dir, tmp.c_str(), dir, name.c_str()) != 0)
        code = errno, step = "renaming it into place";
    if (step) {
        ::unlinkat(dir, tmp.c_str(), 0);
        ::close(dir);
        return fail(error, step, code);
    }
    ::fsync(dir);  // the rename lasts through a power cut; a folder that cannot be flushed says so
    ::close(dir);
    return true;
}

}  // namespace online

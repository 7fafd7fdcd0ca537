#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

#include "engine/platform/Log.h"

extern char** environ;

namespace engine {

UrlOpener setUrlOpener(UrlOpener opener) {
    UrlOpener old = std::move(currentUrlOpener());
    currentUrlOpener() = std::move(opener);
    return old;
}

void openUrl(const std::string& url) {
    if (const UrlOpener& opener = currentUrlOpener()) {
        opener(url);
        return;
    }
    logLine("would open " + url);
}

bool spawnSystemOpener(const std::string& url) {
    if (url.empty() || url[0] == '-') {
        logLine("Not opening an address that is empty or reads as an option");
        return false;
    }
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        logLine("Could not start xdg-open: " + std::string(std::strerror(rc)));
        return false;
    }
    // xdg-open hands over to the browser and exits; a thread of its own waits for that, so
    // the game never blocks and no zombie is left behind.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace engine

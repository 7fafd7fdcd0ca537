// The browser build's side of choosing an online board: there is none. The page has no sockets
// of its own and no thread to wait on the network, so its scores stay in the page's own store.
#include "engine/platform/Log.h"
#include "services/GamesServiceClient.h"
#include "services/OnlineSettings.h"

namespace online {

std::unique_ptr<GamesServiceClient> openBoard(const std::optional<std::string>& commandLine,
                                              const std::string& /*dataDir*/) {
    if (commandLine)
        engine::logLine("Online board: refusing the address '" + *commandLine +
                        "' from --leaderboard-url: the browser build has no online board; the "
                        "scores stay on this computer");
    return nullptr;
}

}  // namespace online

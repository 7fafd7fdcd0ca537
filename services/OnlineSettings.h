#pragma once
// Which online leaderboard the game reports to, if any: the command line's --leaderboard-url,
// else "leaderboardUrl" in online.json in the data folder. No address means the scores stay on
// this computer, as they always have.
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/HttpClient.h"

class GamesServiceClient;

namespace online {

inline constexpr const char* kSettingsFile = "online.json";

// `commandLine` is the option's value when it was given. Logs one line when an address is
// refused or the settings file cannot be read, and one naming the board chosen; nothing when
// no address is set anywhere.
std::optional<engine::HttpUrl> chooseBoard(const std::optional<std::string>& commandLine,
                                           const std::string& dataDir);

// The games service to report to when an online board is chosen (see chooseBoard), or nullptr
// when the scores stay on this computer. The browser build has no online board: there an
// address is refused with one line.
std::unique_ptr<GamesServiceClient> openBoard(const std::optional<std::string>& commandLine,
                                              const std::string& dataDir);

}  // namespace online

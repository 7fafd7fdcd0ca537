#pragma once
// The online player's id and secret, kept in the data folder as online-player.json
// ({"url", "playerId", "secret"}). The secret is the player's password at the board: the file
// is made readable by its owner only, from its first byte on, and replaced whole.
#include <optional>
#include <string>

#include "services/OnlineBoard.h"

namespace online {

inline constexpr const char* kPlayerFile = "online-player.json";

// The player kept at `path`; nothing when there is no file or it is not one (`problem` then
// says why, empty for a missing file).
std::optional<BoardPlayer> loadPlayer(const std::string& path, std::string& problem);
// Writes a fresh temporary beside `path` (made exclusively, owner-only), flushes it, renames it
// over `path` and flushes the folder. False with the failed step in `error`; the previous file
// is then as it was.
bool savePlayer(const std::string& path, const BoardPlayer& player, std::string& error);

}  // namespace online

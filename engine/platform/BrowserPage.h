#pragma once
// What the page around the browser build does for the game (web/pre.js defines it). On the
// desktop each of these does nothing and says so.
#include <string>

namespace engine {

// Copies the finished writes of the data folder (kept in memory) to the browser's lasting
// storage. Call after each completed atomic write; the page queues the copies in order.
void persistFiles();
// Tells the page a run with a frame or game limit has ended, with its exit code.
void reportRunEnded(int exitCode);
// Offers the picture at PATH to the player: the share sheet where the browser has one, else a
// download. False where there is no page.
bool offerPicture(const std::string& path);
// Opens URL in a new tab. False where there is no page.
bool openInNewTab(const std::string& url);

}  // namespace engine

#pragma once
// Handing a web address to the desktop. The run's opener is replaceable, as the log sink is:
// tests record what would be opened, headless runs log it, and the windowed app starts the
// desktop's handler. Callers check the address first; the opener takes it as it is.
#include <functional>
#include <string>

namespace engine {

using UrlOpener = std::function<void(const std::string& url)>;
// The current run's (see engine/runtime/Runtime.h); empty: log "would open URL", start nothing.
UrlOpener& currentUrlOpener();
// Replaces the run's opener (nullptr: back to logging only); returns the previous one.
UrlOpener setUrlOpener(UrlOpener opener);

// Passes `url` to the run's opener. Returns at once; nobody waits for a browser.
void openUrl(const std::string& url);

// Starts `xdg-open URL` with no shell in between (the address is one argument, never parsed
// as a command line) and does not wait for it; the child is reaped in the background so none
// is left a zombie. Refuses an empty address or one that starts like an option. False, with
// one log line, when nothing was started.
bool spawnSystemOpener(const std::string& url);

}  // namespace engine

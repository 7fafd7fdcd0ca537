#pragma once
// The desktop's clipboard, replaceable as the address opener is: the windowed app puts text on
// SDL's clipboard, tests record it, and a headless run (no writer) does nothing at all.
#include <functional>
#include <string>

namespace engine {

using ClipboardWriter = std::function<void(const std::string& text)>;
// The current run's (see engine/runtime/Runtime.h); empty: nothing is put anywhere.
ClipboardWriter& currentClipboardWriter();
// Replaces the run's writer (nullptr: back to doing nothing); returns the previous one.
ClipboardWriter setClipboardWriter(ClipboardWriter writer);

// Puts `text` on the clipboard through the run's writer, if it has one.
void setClipboardText(const std::string& text);

}  // namespace engine

/*
 * Swaps and calls a clipboard function held per run; with none set, text handed over is dropped
 * without a log line.
 */
#include "engine/platform/Clipboard.h"

#include <utility>

namespace engine {

ClipboardWriter setClipboardWriter(ClipboardWriter writer) {
    ClipboardWriter old = std::move(currentClipboardWriter());
    currentClipboardWriter() = std::move(writer);
    return old;
}

void setClipboardText(const std::string& text) {
    if (const ClipboardWriter& writer = currentClipboardWriter()) writer(text);
}

}  // namespace engine

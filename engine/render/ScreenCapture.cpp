/*
 * Queues picture requests until a frame is drawn, then gives every waiting callback the same
 * pixels, or null when they cannot be read.
 */
#include "engine/render/ScreenCapture.h"

#include <utility>

#include "engine/render/Renderer.h"

namespace engine {

void captureAfterDraw(CaptureDone done) {
    if (done) screenCaptures().waiting.push_back(std::move(done));
}

bool captureWanted() { return !screenCaptures().waiting.empty(); }

void answerCaptures(const Pixels* frame) {
    // Taken out before any callback runs, since one may queue again and reallocate the vector
    // being looped over.
    std::vector<CaptureDone> now = std::move(screenCaptures().waiting);
    screenCaptures().waiting.clear();
    for (CaptureDone& done : now) done(frame);
}

void answerCapturesFrom(Renderer& renderer) {
    Pixels picture;
    const bool read = renderer.readPixels(picture);
    answerCaptures(read ? &picture : nullptr);
}

}  // namespace engine

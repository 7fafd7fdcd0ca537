#pragma once
// A picture of the window, taken once the frame is drawn: a request made during a frame (from
// a button's handler, say) is answered by the frame loop right after that frame's drawing,
// so the picture shows everything the player saw. Headless runs draw the frame off screen for
// it. Requests left when a run ends are dropped unanswered.
#include <functional>
#include <vector>

#include "engine/render/Png.h"

namespace engine {

class Renderer;

// `picture` is the drawn frame at the window's size in pixels, or nullptr when none could be
// read (the answer comes either way).
using CaptureDone = std::function<void(const Pixels* picture)>;

struct ScreenCaptures {
    std::vector<CaptureDone> waiting;
};
ScreenCaptures& screenCaptures();  // the current run's (see engine/runtime/Runtime.h)

// Asks for a picture of the frame being made now.
void captureAfterDraw(CaptureDone done);
// Whether this frame's drawing is awaited (the frame loop then draws even when headless).
bool captureWanted();
// The frame loop, after drawing: answers every request made so far with `frame`. A request made
// while answering waits for the next frame.
void answerCaptures(const Pixels* frame);
// The same with the frame `renderer` finished last (nullptr when it cannot be read back).
void answerCapturesFrom(Renderer& renderer);

}  // namespace engine

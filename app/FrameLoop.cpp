#include "app/FrameLoop.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include "engine/platform/BrowserPage.h"

namespace {
// A headless run's share of each display refresh (about 16.7 ms): the rest is the page's.
constexpr double kHeadlessSliceMs = 10.0;

void pageFrame(void* arg) {
    auto* body = static_cast<FrameLoopBody*>(arg);
    const double start = emscripten_get_now();
    do {
        if (!body->frame()) {
            emscripten_cancel_main_loop();
            const int code = body->finish();
            delete body;
            engine::reportRunEnded(code);
            return;
        }
    } while (!body->shown() && emscripten_get_now() - start < kHeadlessSliceMs);
}
}  // namespace

int runFrameLoop(std::unique_ptr<FrameLoopBody> body) {
    // 0 frames a second: the browser's own refresh (requestAnimationFrame). main returns after
    // this, and the runtime stays for the page's frames.
    emscripten_set_main_loop_arg(pageFrame, body.release(), 0, false);
    return 0;
}

#else

int runFrameLoop(std::unique_ptr<FrameLoopBody> body) {
    while (body->frame()) {
    }
    return body->finish();
}

#endif

#pragma once
// Who calls the frames. On the desktop the run loops until its last frame; in the browser the
// page does (once per display refresh), since a page that never returns from main never draws.
#include <memory>

// One run, a frame at a time.
class FrameLoopBody {
  public:
    virtual ~FrameLoopBody() = default;
    // One whole frame; false once the run is over (its last frame included).
    virtual bool frame() = 0;
    // After the last frame: the run's end. Returns the exit code.
    virtual int finish() = 0;
    // True when each frame is shown as it is made (a window): one a display refresh in the
    // browser. A run that shows nothing (headless) does as many as fit in a slice of each.
    virtual bool shown() const = 0;
};

// Desktop: runs the frames back to back, then finish; returns its exit code. Browser: hands the
// body to the page's frame callback and returns 0 at once; the body lives until its last frame,
// and finish's exit code goes to the page (Module.ppRunEnded).
int runFrameLoop(std::unique_ptr<FrameLoopBody> body);

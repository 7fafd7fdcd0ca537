#pragma once
// The output surface's size in pixels, set by the backend each frame.
namespace engine {

struct Screen {
    int width = 540;
    int height = 960;
    bool keepAwake = false;  // the backend disables the screen saver while set
};

Screen& screen();  // the current run's (see engine/runtime/Runtime.h)

}  // namespace engine

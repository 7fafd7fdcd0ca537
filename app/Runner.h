#pragma once
// The scene loop for both backends: the SDL window, and headless at a fixed 1/60 s frame.
// In the browser it returns at once and the page runs the frames (see app/FrameLoop.h).
#include "app/Options.h"

// Runs the game with the given options; returns the process exit code.
int runGame(const Options& options);

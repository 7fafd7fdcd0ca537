#pragma once
// The scene loop for both backends: the SDL window, and headless at a fixed 1/60 s frame.
#include "app/Options.h"

// Runs the game with the given options; returns the process exit code.
int runGame(const Options& options);

#pragma once
// SIGINT and SIGTERM end the run at the next frame boundary, through the same quit as closing
// the window (which saves nothing); a second one while that quit runs ends the process at once.

// Installs the handlers for the process (once, from main).
void installQuitSignals();
// True once a quit signal came in; the frame loop polls it.
bool quitSignalled();

/*
 * Sets the screen's keep-awake flag once, when the scene starts.
 */
#include "effects/SleepDisabler.h"

#include "engine/render/Screen.h"

void SleepDisabler::start() { engine::screen().keepAwake = true; }

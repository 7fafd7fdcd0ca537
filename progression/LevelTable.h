#pragma once
// The play scene's authored level table.
#include <vector>

#include "progression/PlayerLevelObject.h"

// Row k is level k + 1; the last row is the top level. Requirements rise steadily so that an
// ordinary game of 20 to 40 points fills the early bars in one go and the later ones in a few.
std::vector<PlayerLevelObject> defaultLevelTable();

#pragma once
// The game's logo: the duck-in-a-puddle badge with the title under it.
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

// Builds the logo as a child "Logo" of `parent` (a canvas or an object on one), centred at
// `at` in reference pixels; `scale` sizes the whole of it. Showing or hiding the returned
// object shows or hides the logo.
engine::GameObject& buildLogo(engine::GameObject& parent, engine::Vec3 at, float scale = 1);

#pragma once
// How wide a label's words are drawn, for placing things beside them, in the label's own
// (reference) pixels: laid out as the label draws them, shrunk to its box when they must be.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class Text;

// The width and height of the lines `label` shows in its box; (0, 0) without a font.
Vec2 drawnTextSize(const Text& label);

}  // namespace engine

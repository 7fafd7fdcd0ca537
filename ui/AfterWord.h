#pragma once
// Keeps a number just past the word before it ("Best 120", "Niveau 4"): the number's left edge
// follows the word's drawn width in the player's language, so a longer word never runs into it.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

namespace engine {
class Text;
}

class AfterWord : public engine::Component {
  public:
    engine::Text* word = nullptr;  // left-aligned, a sibling of this object
    float gap = 24;                // between the word's end and the number's left edge
    // Where this object's centre sits from its left edge (half its box, or 0 for a box of no
    // width that pins the edge to the object).
    float leftInset = 0;
    // When above zero, where the number must end (in its parent, like the positions): its own
    // label's box then reaches from past the word to here, so a long number draws smaller
    // instead of running into what follows.
    float rightEdge = 0;

    void awake() override { place(); }
    void update() override { place(); }
    void place();

  private:
    // What the word showed when last measured: a frame in play measures nothing.
    std::string measuredText_;
    engine::FontFace measuredFace_{};
    float measuredSize_ = -1, measuredWidth_ = 0;
};

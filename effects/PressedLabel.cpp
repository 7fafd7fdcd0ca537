/*
 * Lowers the label while the face's sprite name ends in "_pressed".
 */
#include "effects/PressedLabel.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"

void PressedLabel::start() { restY_ = gameObject().localPosition.y; }

void PressedLabel::update() {
    constexpr std::string_view kPressed = "_pressed";
    bool pressed = false;
    if (face && face->sprite) {
        const std::string& n = face->sprite->name;
        pressed = n.size() > kPressed.size() &&
                  n.compare(n.size() - kPressed.size(), kPressed.size(), kPressed) == 0;
    }
    // Computed from the resting height each frame, so drops never add up, and other changes to y
    // are overwritten.
    gameObject().localPosition.y = restY_ - (pressed ? drop : 0.f);
}

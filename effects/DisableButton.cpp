/*
 * Finds the button on its own object at start and, when asked, stops that object's image catching
 * touches.
 */
#include "effects/DisableButton.h"

#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"

void DisableButton::start() { button = gameObject().getComponent<engine::Button>(); }

void DisableButton::Disable() {
    if (!button) return;
    if (auto* target = button->gameObject().getComponent<engine::Image>())
        target->raycastTarget = false;
}

/*
 * Finds the image on its own object at start and sets its touch flag on request.
 */
#include "effects/EnableButton.h"

#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"

void EnableButton::start() { image = gameObject().getComponent<engine::Image>(); }

void EnableButton::MakeButtonSelectable() {
    if (image) image->raycastTarget = true;
}

#include "effects/ButtonSpriteStateSwitcher.h"

#include "engine/core/GameObject.h"

void ButtonSpriteStateSwitcher::awake() {
    button = gameObject().getComponent<engine::Button>();
    image = gameObject().getComponent<engine::Image>();
}

void ButtonSpriteStateSwitcher::PressedState() {
    applyLook(pressedNormalSprite, pressedSpriteState);
}

void ButtonSpriteStateSwitcher::OriginalState() {
    applyLook(originalNormalSprite, originalSpriteState);
}

void ButtonSpriteStateSwitcher::StateFlipper() {
    buttonIsPressed = !buttonIsPressed;
    if (buttonIsPressed) PressedState();
    else OriginalState();
}

void ButtonSpriteStateSwitcher::applyLook(const engine::Sprite* face,
                                          const engine::Button::SpriteSet& set) {
    // An object assembled during a frame may get its button after this component was created.
    if (!button || !image) awake();
    if (image) image->sprite = face;
    if (button) {
        // The engine's button repaints its face every frame from its own normal sprite, so it
        // has to learn the new face too or the look would last a single frame.
        button->setNormalSprite(face);
        button->setSpriteSet(set);
    }
}

/*
 * Dresses the two tab buttons as a pair, so that choosing one always resets the other.
 */
#include "skins/SkinMenuButtons.h"

#include "engine/core/GameObject.h"

namespace {
void look(engine::Button* b, engine::Image* face, const engine::Button::SpriteSet& set,
          const engine::Sprite* normal) {
    if (!b) return;
    b->setSpriteSet(set);
    // The resting sprite goes to both the button and its image, so the two agree from the moment
    // of the change.
    b->setNormalSprite(normal);
    if (face) face->sprite = normal;
}
}  // namespace

void SkinMenuButtons::start() {
    if (duckButton) duckButtonImage = duckButton->gameObject().getComponent<engine::Image>();
    if (ballButton) ballButtonImage = ballButton->gameObject().getComponent<engine::Image>();
    // The images must be found first, since look() writes to them.
    PressedDuckButton();
}

void SkinMenuButtons::PressedDuckButton() {
    look(duckButton, duckButtonImage, pressedDuckButton, normalPressedDuckButtonSprite);
    look(ballButton, ballButtonImage, unpressedBallButton, normalUnpressedBallButtonSprite);
}

void SkinMenuButtons::PressedBallButton() {
    look(ballButton, ballButtonImage, pressedBallButton, normalPressedBallButtonSprite);
    look(duckButton, duckButtonImage, unpressedDuckButton, normalUnpressedDuckButtonSprite);
}

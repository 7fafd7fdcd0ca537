/*
 * Holds a pressed and an unpressed look for each of two tab buttons, and the methods that swap
 * them.
 */
#pragma once
// The duck and ball tab buttons' looks: the chosen tab's button shows pressed, the other not.
#include "engine/render/Graphics.h"

class SkinMenuButtons : public engine::Component {
  public:
    engine::Button* duckButton = nullptr;
    engine::Button* ballButton = nullptr;
    // Each look is a sprite set with its own normal sprite, and the two are applied together, so
    // they should be changed together.
    engine::Button::SpriteSet pressedDuckButton;
    const engine::Sprite* normalPressedDuckButtonSprite = nullptr;
    engine::Button::SpriteSet unpressedDuckButton;
    const engine::Sprite* normalUnpressedDuckButtonSprite = nullptr;
    engine::Button::SpriteSet pressedBallButton;
    const engine::Sprite* normalPressedBallButtonSprite = nullptr;
    engine::Button::SpriteSet unpressedBallButton;
    const engine::Sprite* normalUnpressedBallButtonSprite = nullptr;

    void start() override;
    void PressedDuckButton();
    void PressedBallButton();

  private:
    // Found by start() on the buttons' own objects.
    engine::Image* duckButtonImage = nullptr;
    engine::Image* ballButtonImage = nullptr;
};

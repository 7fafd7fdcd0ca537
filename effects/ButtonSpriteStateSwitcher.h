#pragma once
// Two looks for one button, a normal one and a pressed one. The pressed look marks a button
// that is switched on or used up (a muted channel, a watched advertisement offer).
#include "engine/core/Component.h"
#include "engine/render/Graphics.h"

class ButtonSpriteStateSwitcher : public engine::Component {
  public:
    engine::Button* button = nullptr;  // on this object, found when it is created
    engine::Image* image = nullptr;    // the button's face, found when it is created
    const engine::Sprite* originalNormalSprite = nullptr;
    engine::Button::SpriteSet originalSpriteState;
    const engine::Sprite* pressedNormalSprite = nullptr;
    engine::Button::SpriteSet pressedSpriteState;
    bool buttonIsPressed = false;  // which look StateFlipper applied last

    // Each applies a whole look (face sprite, then the four transition sprites) and leaves
    // buttonIsPressed alone.
    void PressedState();
    void OriginalState();
    // Inverts buttonIsPressed and applies the look it now names.
    void StateFlipper();

    void awake() override;

  private:
    void applyLook(const engine::Sprite* face, const engine::Button::SpriteSet& set);
};

#pragma once
// Gives the two mute buttons their look when the scene starts: the pressed look means muted.
#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine
class ButtonSpriteStateSwitcher;
class InventoryObject;

class UpdateAudioButtons : public engine::Component {
  public:
    engine::Button* sfxButton = nullptr;
    ButtonSpriteStateSwitcher* sfxSwitcher = nullptr;  // on sfxButton's object, found at start
    engine::Button* musicButton = nullptr;
    ButtonSpriteStateSwitcher* musicSwitcher = nullptr;  // on musicButton's object
    InventoryObject* inventory = nullptr;
    // Shown exactly while its button has the pressed look (the slash over a muted channel's
    // icon), so muted reads at a glance and not only by the face. Optional.
    engine::GameObject* sfxMuteMark = nullptr;
    engine::GameObject* musicMuteMark = nullptr;

    // Finds the switchers, then flips each muted channel's once, to the pressed look.
    void start() override;
    void update() override;
};

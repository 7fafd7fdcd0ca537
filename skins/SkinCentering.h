#pragma once
// On every skin icon: when the centre mark's trigger area first overlaps it, this icon becomes
// the carousel's centred one, with a click.
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}
class SkinSelectionMenu;

class SkinCentering : public engine::Component {
  public:
    engine::AudioSource* menuClick = nullptr;  // set by the menu when it builds the icon

    void start() override;
    void onTriggerEnter(engine::GameObject& other) override;

  private:
    SkinSelectionMenu* skinSelectionMenu = nullptr;
};

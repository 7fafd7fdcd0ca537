#pragma once
// Clears the "long intro has played" flag when the app quits.
#include "engine/core/Component.h"

class GameInfoObject;

class IntroFlagReset : public engine::Component {
  public:
    GameInfoObject* gameIntro = nullptr;  // scene-set

    void onApplicationQuit() override;
};

#pragma once
// Keeps the screen from dimming or locking while the game runs.
#include "engine/core/Component.h"

class SleepDisabler : public engine::Component {
  public:
    void start() override;
};

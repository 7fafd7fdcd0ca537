#pragma once
// Gives a label a quick bump each time its text changes: counted numbers feel alive.
#include <string>

#include "engine/core/Component.h"

class TextPunch : public engine::Component {
  public:
    float amount = 0.15f;    // extra scale at the height of the bump
    float duration = 0.15f;  // seconds of game time

    void start() override;
    void update() override;

  private:
    std::string last_;
    float baseX_ = 1, baseY_ = 1;
    float time_ = 1e9f;
};

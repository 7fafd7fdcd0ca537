#pragma once
// A bounce location: a marker whose position the ball, the duck and the collectables read.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class location : public engine::Component {
  public:
    engine::Color colour;  // only a debug view would draw it
};

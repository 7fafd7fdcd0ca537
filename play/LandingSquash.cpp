#include "play/LandingSquash.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "play/ballMovement.h"

void LandingSquash::start() {
    for (engine::GameObject* o = gameObject().parent(); o && !ball_; o = o->parent())
        ball_ = o->getComponent<ballMovement>();
}

void LandingSquash::update() {
    if (!ball_) return;
    // A landing is the moment the ball starts to rise again.
    if (ball_->bouncing && !wasBouncing_) t_ = 0;
    wasBouncing_ = ball_->bouncing;
    if (t_ < 0) return;
    t_ += engine::time().deltaTime;
    const float u = std::min(1.f, t_ / squashTime);
    // One damped wobble: flatten, overshoot a little taller, settle.
    const float s = amount * std::sin(u * 3.14159f * 1.5f) * (1 - u);
    gameObject().localScale = {1 + s, 1 - s};
    gameObject().localPosition.y = -s * 0.5f;  // keeps the bottom on the pad
    if (u >= 1) {
        t_ = -1;
        gameObject().localScale = {1, 1};
        gameObject().localPosition.y = 0;
    }
}

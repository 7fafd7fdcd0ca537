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

void LandingSquash::recycle() {
    ball_ = nullptr;
    wasBouncing_ = false;
    t_ = -1;
}

void LandingSquash::update() {
    if (!ball_) return;
    // The contact comes in the physics step before this frame's update: the frame that first
    // sees the ball rising is the contact frame, and it shows the flattest squash.
    if (ball_->bouncing && !wasBouncing_) t_ = 0;
    else if (t_ >= 0) t_ += engine::time().deltaTime;
    wasBouncing_ = ball_->bouncing;
    if (t_ < 0) return;
    const float u = std::min(1.f, t_ / squashTime);
    // Flat at the contact, a little taller on the way up, then round again.
    const float s = amount * std::cos(u * 3.14159f * 1.5f) * (1 - u);
    gameObject().localScale = {1 + s, 1 - s};
    gameObject().localPosition.y = -s * radius;  // keeps the bottom on the pad
    if (u >= 1) {
        t_ = -1;
        gameObject().localScale = {1, 1};
        gameObject().localPosition.y = 0;
    }
}

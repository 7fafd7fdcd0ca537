/*
 * Turns the object each frame and sets both scales from its starting x scale times a sine of its
 * own clock.
 */
#include "effects/Twinkle.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void Twinkle::start() { baseScale_ = gameObject().localScale.x; }

void Twinkle::update() {
    t_ += engine::time().deltaTime;
    gameObject().localRotation += spinSpeed * engine::time().deltaTime;
    const float k = 1 + pulseAmount * std::sin(pulseSpeed * t_ + phase);
    gameObject().localScale = {baseScale_ * k, baseScale_ * k};
}

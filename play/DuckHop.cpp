#include "play/DuckHop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace {
constexpr float kPi = 3.14159265f;
}

void DuckHop::start() { baseY_ = gameObject().localPosition.y; }

void DuckHop::pose(float lift, float squash) {
    // Squash about the feet: wider and lower keeps them on the pad.
    engine::GameObject& o = gameObject();
    o.localScale = {1 + squash, 1 - squash};
    o.localPosition.y = baseY_ + lift - footDepth * squash;
}

void DuckHop::Glide(float u) {
    settle_ = -1;
    u = std::clamp(u, 0.f, 1.f);
    if (u < crouchShare) {
        // Down at once on the press, springing up towards the take-off.
        pose(0, crouch * (1 - 0.5f * u / crouchShare));
        return;
    }
    // In the air: a parabola, stretched on the way up and easing back to round at the top.
    const float v = (u - crouchShare) / (1 - crouchShare);
    const float lift = hopHeight * 4 * v * (1 - v);
    const float squash = -stretch * std::sin(kPi * std::min(1.f, 1.4f * v));
    pose(lift, squash);
}

void DuckHop::Land(int location) {
    settle_ = 0;
    pose(0, landSquash);
    if (onLanding) onLanding(location);
}

void DuckHop::update() {
    if (settle_ < 0) return;
    settle_ += engine::time().deltaTime;
    const float w = settleTime > 0 ? std::min(1.f, settle_ / settleTime) : 1.f;
    // Flat on touching down, a little tall, then still.
    pose(0, landSquash * std::cos(w * 1.5f * kPi) * (1 - w));
    if (w >= 1) {
        settle_ = -1;
        pose(0, 0);
    }
}

#include "effects/LandingSquash.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "play/ballMovement.h"
#include "play/gameOver.h"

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

void HitFeedback::start() {
    if (engine::GameObject* h = scene().findWithLabel("Game Handler")) ender_ = h->getComponent<gameOver>();
    look_ = gameObject().getComponent<engine::SpriteRenderer>();
}

void HitFeedback::update() {
    if (!ender_) return;
    const bool over = ender_->gameHasEnded;
    if (over && !wasOver_) startSequence(Shake());
    wasOver_ = over;
}

engine::Sequence HitFeedback::Shake() {
    const engine::Vec3 home = cameraObject ? cameraObject->position() : engine::Vec3();
    float t = 0;
    while (t < std::max(shakeTime, flashTime)) {
        const float fade = 1 - std::min(1.f, t / shakeTime);
        if (cameraObject && t < shakeTime)
            cameraObject->setPosition(home + engine::Vec3(engine::random::range(-1.f, 1.f) * shakeDistance * fade,
                                                          engine::random::range(-1.f, 1.f) * shakeDistance * fade, 0));
        if (look_) {
            // Red and white in turn, easing back to its own colours.
            const bool red = static_cast<int>(t / 0.08f) % 2 == 0 && t < flashTime;
            look_->color = red ? engine::Color{1, 0.45f, 0.45f, 1} : engine::Color::white();
        }
        t += engine::time().deltaTime;
        co_await engine::NextFrame();
    }
    if (cameraObject) cameraObject->setPosition(home);
    if (look_) look_->color = engine::Color::white();
}

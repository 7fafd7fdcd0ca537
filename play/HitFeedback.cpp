#include "play/HitFeedback.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "play/gameOver.h"
#include "ui/Palette.h"

void HitFeedback::start() {
    if (engine::GameObject* h = scene().findWithLabel("Game Handler"))
        ender_ = h->getComponent<gameOver>();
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
            cameraObject->setPosition(
                home + engine::Vec3(engine::random::range(-1.f, 1.f) * shakeDistance * fade,
                                    engine::random::range(-1.f, 1.f) * shakeDistance * fade, 0));
        if (look_) {
            // Red and white in turn, easing back to its own colours.
            const bool red = static_cast<int>(t / 0.08f) % 2 == 0 && t < flashTime;
            look_->color = red ? palette::hitFlash : palette::white;
        }
        t += engine::time().deltaTime;
        co_await engine::NextFrame();
    }
    if (cameraObject) cameraObject->setPosition(home);
    if (look_) look_->color = palette::white;
}

/*
 * Watches the game-over flag each frame and, on the frame it turns true, runs one sequence that
 * shakes the camera, fades a flash image and blinks a sprite. The three effects share one clock,
 * t, and the sequence lasts as long as the longest of them. It ends by putting the camera back,
 * hiding the flash and clearing the tint.
 */
#include "play/HitFeedback.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "play/gameOver.h"
#include "ui/Palette.h"

void HitFeedback::start() {
    if (engine::GameObject* h = scene().findWithLabel("Game Handler"))
        ender_ = h->getComponent<gameOver>();
    look_ = gameObject().getComponentInChildren<engine::SpriteRenderer>(true);
    if (flash) {
        flash->color.a = 0;
        flash->gameObject().setShown(false);
    }
}

void HitFeedback::update() {
    if (!ender_) return;
    const bool over = ender_->gameHasEnded;
    // Only the change from false to true starts the sequence; wasOver_ also follows the flag back
    // down, so a later game can trigger it again.
    if (over && !wasOver_) startSequence(Shake());
    wasOver_ = over;
}

engine::Sequence HitFeedback::Shake() {
    const engine::Vec3 home = cameraObject ? cameraObject->position() : engine::Vec3();
    if (flash) flash->gameObject().setShown(true);
    float t = 0;
    const float total = std::max({shakeTime, flashTime, blinkTime});
    while (t < total) {
        if (cameraObject && t < shakeTime) {
            // Two unrelated wobbles make an uneven, jolting path that dies out fast.
            const float fade = (1 - t / shakeTime) * (1 - t / shakeTime);
            // The fade is squared: halfway through shakeTime it is 0.5 * 0.5 = 0.25, so a distance
            // of 0.6 has shrunk to 0.15.
            const float d = shakeDistance * fade;
            cameraObject->setPosition(
                home + engine::Vec3(d * std::sin(t * 97.f), d * 0.8f * std::cos(t * 131.f), 0));
        } else if (cameraObject) {
            cameraObject->setPosition(home);
        }
        const float left = std::max(0.f, 1 - t / flashTime);
        if (flash) flash->color.a = flashAlpha * left * left;
        if (look_) {
            // Red and white in turn, switched hard; white is no tint, the duck's own colours.
            const bool red = static_cast<int>(t / 0.08f) % 2 == 0 && t < blinkTime;
            look_->color = red ? palette::hitFlash : palette::white;
        }
        t += engine::time().unscaledDeltaTime;
        co_await engine::NextFrame();
    }
    if (cameraObject) cameraObject->setPosition(home);
    if (flash) {
        flash->color.a = 0;
        flash->gameObject().setShown(false);
    }
    if (look_) look_->color = palette::white;  // ends untinted, whatever the last blink was
}

/*
 * Watches the target's visibility and runs a timed scale-in when it turns from hidden to shown.
 * While hidden, the target is held at its small scale.
 */
#include "effects/PopOnShow.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace {
float backOut(float u) {
    const float c1 = 1.70158f, c3 = c1 + 1;
    return 1 + c3 * std::pow(u - 1, 3.f) + c1 * std::pow(u - 1, 2.f);
}
}  // namespace

void PopOnShow::start() {
    if (!target) return;
    baseX_ = target->localScale.x;
    baseY_ = target->localScale.y;
    wasShown_ = target->shownInHierarchy();
    // A target already shown counts as fully grown, so it neither pops nor sounds at scene start.
    time_ = duration;
    if (!wasShown_) target->localScale = {baseX_ * fromScale, baseY_ * fromScale};
}

void PopOnShow::update() {
    if (!target) return;
    const bool shown = target->shownInHierarchy();
    if (!shown) {
        target->localScale = {baseX_ * fromScale, baseY_ * fromScale};
        wasShown_ = false;
        return;
    }
    if (!wasShown_) {
        wasShown_ = true;
        time_ = 0;
        if (sound) sound->play();
    }
    if (time_ >= duration) return;
    time_ += engine::time().deltaTime;
    // The clamp ends the last step on the authored scale, however long the frame was.
    const float u = duration > 0 ? std::fmin(time_ / duration, 1.f) : 1.f;
    const float k = fromScale + (1 - fromScale) * backOut(u);
    target->localScale = {baseX_ * k, baseY_ * k};
}

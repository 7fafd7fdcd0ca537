/*
 * Fades an image out on the first tap and back in on request, with one sequence serving both
 * directions and hasTapped blocking repeated fade-outs.
 */
#include "play/TapTutorialFader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"

void TapTutorialFader::start() {
    image = gameObject().getComponent<engine::Image>();
    if (image) startColor = image->color;
    endColor = {0, 0, 0, 0};
}

void TapTutorialFader::FadeTutorial() {
    if (hasTapped) return;
    startSequence(Fade(startColor, endColor, false));
    hasTapped = true;
}

void TapTutorialFader::ShowTutorial() { startSequence(Fade(endColor, startColor, true)); }

engine::Sequence TapTutorialFader::Fade(engine::Color from, engine::Color to, bool rearm) {
    float t = 0;
    while (t < timeToFade) {
        if (image) image->color = engine::lerp(from, to, t / timeToFade);
        t += engine::time().deltaTime;
        co_await engine::NextFrame();
    }
    if (image) image->color = to;
    co_await engine::NextFrame();
    // After a tap, hasTapped stays true until a frame after the image is fully back, so taps
    // during the fade-in are ignored.
    if (rearm) hasTapped = false;
}

/*
 * Compares the text with the last one seen; a change restarts the clock that the scale is computed
 * from.
 */
#include "effects/TextPunch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"

void TextPunch::start() {
    baseX_ = gameObject().localScale.x;
    baseY_ = gameObject().localScale.y;
    if (auto* t = gameObject().getComponent<engine::Text>()) last_ = t->text;
}

void TextPunch::update() {
    auto* t = gameObject().getComponent<engine::Text>();
    if (!t) return;
    if (t->text != last_) {
        last_ = t->text;
        time_ = 0;
    }
    if (time_ > duration) {
        gameObject().localScale = {baseX_, baseY_};
        return;
    }
    const float u = duration > 0 ? time_ / duration : 1.f;
    // With amount 0.15 the scale starts at 1.15, is 1.0375 halfway and ends at 1.
    const float k = 1 + amount * (1 - u) * (1 - u);
    gameObject().localScale = {baseX_ * k, baseY_ * k};
    time_ += engine::time().deltaTime;
}

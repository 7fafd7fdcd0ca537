/*
 * Fades a set of colours and scales one object from a single progress value, k_, kept between 0
 * and 1. Show and Hide set the direction and the touch flags, then update moves k_ and writes the
 * look through apply. The colours are gathered once, in start or on an earlier Show or Hide.
 */
#include "effects/EaseShow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"

namespace {
float backOut(float u) {
    const float c1 = 1.70158f, c3 = c1 + 1;
    return 1 + c3 * std::pow(u - 1, 3.f) + c1 * std::pow(u - 1, 2.f);
}
float easeOut(float u) { return 1 - (1 - u) * (1 - u) * (1 - u); }
}  // namespace

void EaseShow::start() {
    if (collected_) return;
    if (!target) return;
    collect(*target);
    collected_ = true;
    if (pop) {
        baseX_ = pop->localScale.x;
        baseY_ = pop->localScale.y;
    }
    k_ = target->shownSelf() ? 1.f : 0.f;
}

// Walks the whole subtree and keeps each authored alpha, so a fade multiplies it: 0.5 at half fade
// becomes 0.25. Images that take no touches now are left out, so Show does not turn them on.
void EaseShow::collect(engine::GameObject& o) {
    if (auto* i = o.getComponent<engine::Image>()) {
        faded_.push_back({&i->color, i->color.a});
        if (i->raycastTarget) touchable_.push_back(i);
    }
    if (auto* t = o.getComponent<engine::Text>()) faded_.push_back({&t->color, t->color.a});
    if (auto* s = o.getComponent<engine::SpriteRenderer>())
        faded_.push_back({&s->color, s->color.a});
    for (engine::GameObject* c : o.children()) collect(*c);
}

void EaseShow::Show() {
    if (!target) return;
    if (!collected_) start();
    // A hidden panel starts from nothing; one still fading out keeps its k_ and turns back from
    // there.
    if (!target->shownSelf()) k_ = 0;
    target->setShown(true);
    setTouchable(true);
    dir_ = 1;
    apply();  // the frame it appears on already shows the start of the ease
}

void EaseShow::Hide() {
    if (!target) return;
    if (!collected_) start();
    dir_ = -1;
    setTouchable(false);
    // Already at zero there is nothing to fade, so it goes at once.
    if (k_ <= 0) target->setShown(false);
}

void EaseShow::update() {
    if (!target || dir_ == 0) return;
    const engine::Time& t = engine::time();
    const float dt = unscaledTime ? t.unscaledDeltaTime : t.deltaTime;
    if (dir_ > 0) k_ = inTime > 0 ? std::min(1.f, k_ + dt / inTime) : 1.f;
    else k_ = outTime > 0 ? std::max(0.f, k_ - dt / outTime) : 0.f;
    apply();
    if (dir_ > 0 && k_ >= 1) dir_ = 0;
    if (dir_ < 0 && k_ <= 0) {
        dir_ = 0;
        target->setShown(false);
    }
}

void EaseShow::setTouchable(bool on) {
    for (engine::Image* i : touchable_) i->raycastTarget = on;
}

void EaseShow::apply() {
    // Opaque well before the scale settles: a see-through panel shows its layers.
    const float a = dir_ >= 0 ? easeOut(std::min(1.f, k_ / 0.6f)) : easeOut(k_);
    for (const Faded& f : faded_) f.color->a = f.alpha * a;
    if (pop) {
        // In with an overshoot; out by shrinking back a little as it fades.
        const float g = dir_ >= 0 ? backOut(k_) : easeOut(k_);
        // With fromScale 0.75, g of 0 gives 0.75 and g of 1 the authored scale; the overshoot
        // takes g briefly above 1.
        const float s = fromScale + (1 - fromScale) * g;
        pop->localScale = {baseX_ * s, baseY_ * s};
    }
}

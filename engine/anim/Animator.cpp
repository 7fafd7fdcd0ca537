/*
 * Plays one clip at a time by sampling its tracks at the clip's clock and writing the values into
 * objects. A trigger leads to play, which switches clip and restarts the clock; update then
 * advances it, poses the targets and fires the events just passed. clip_ caches the index
 * belonging to current_, so code that changes the name or the clip list must refresh it through
 * currentClip.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"

namespace engine {
namespace {
float eased(Ease e, float u) {
    switch (e) {
        case Ease::Linear: return u;
        case Ease::In: return u * u * u;
        case Ease::Out: return 1 - (1 - u) * (1 - u) * (1 - u);
        case Ease::InOut: return u < 0.5f ? 4 * u * u * u : 1 - std::pow(-2 * u + 2, 3.f) / 2;
        case Ease::BackOut: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            return 1 + c3 * std::pow(u - 1, 3.f) + c1 * std::pow(u - 1, 2.f);
        }
        // The previous key's value holds until the time of the key that carries this easing.
        case Ease::Step: return u < 1 ? 0.f : 1.f;
    }
    return u;
}

void setChannel(Color& c, Prop p, float v) {
    switch (p) {
        case Prop::Alpha: c.a = v; break;
        case Prop::Red: c.r = v; break;
        case Prop::Green: c.g = v; break;
        case Prop::Blue: c.b = v; break;
        default: break;
    }
}
}  // namespace

// Keys must be in ascending time. Outside their range the first or last value holds; between a key
// of 0 at 0 s and a linear one of 10 at 1 s, t of 0.25 gives 2.5.
float Animator::sample(const Track& track, float t) {
    const auto& k = track.keys;
    if (k.empty()) return 0;
    if (t <= k.front().time) return k.front().value;
    for (size_t i = 1; i < k.size(); ++i) {
        if (t < k[i].time) {
            const float span = k[i].time - k[i - 1].time;
            const float u = span > 0 ? (t - k[i - 1].time) / span : 1.f;
            return k[i - 1].value + (k[i].value - k[i - 1].value) * eased(k[i].ease, u);
        }
    }
    return k.back().value;
}

size_t Animator::currentClip() const {
    size_t found = clips_.size();
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == current_) found = i;
    return found;
}

void Animator::addClip(Clip clip) {
    if (clips_.empty() && current_.empty()) current_ = clip.name;
    // Only one clip's events are queued at a time, so room for the longest list is enough.
    if (due_.capacity() < clip.events.size()) due_.reserve(clip.events.size());
    // Runs parallel to clips_, with one entry per track, because paint uses the same two indexes.
    paints_.emplace_back(clip.tracks.size());
    clips_.push_back(std::move(clip));
    clip_ = currentClip();
}

void Animator::addTrigger(const std::string& trigger, const std::string& clip) {
    triggers_[trigger] = clip;
}

void Animator::setTrigger(const std::string& trigger) {
    auto it = triggers_.find(trigger);
    if (it != triggers_.end()) play(it->second);
}

void Animator::play(const std::string& name) {
    current_ = name;
    clip_ = currentClip();
    time_ = 0;
    for (const Clip& c : clips_)
        if (c.name == name) {
            // Posed at once rather than at the next update. Events at time 0 fire here because
            // update fires only those later than its previous clock.
            apply(c, 0);
            for (auto& [at, fn] : c.events)
                if (at <= 0 && fn) fn();
        }
}

bool Animator::finished() const {
    for (const Clip& c : clips_)
        if (c.name == current_) return !c.loop && time_ >= c.length;
    // Without a clip of the current name there is nothing left to wait for.
    return true;
}

void Animator::start() {
    if (!posed_ && !current_.empty()) {
        posed_ = true;
        for (const Clip& c : clips_)
            if (c.name == current_) apply(c, time_);
    }
}

void Animator::update() {
    if (clip_ >= clips_.size()) return;
    const Clip* clip = &clips_[clip_];
    const float dt = unscaledTime ? time().unscaledDeltaTime : time().deltaTime;
    const float before = time_;
    float after = before + dt;
    // A clip that has ended stops writing, so its targets can be moved by other code.
    if (!clip->loop && before >= clip->length) return;
    if (clip->loop && clip->length > 0 && after >= clip->length) {
        // The wrap fires events on both sides of the seam: with length 1, clock 0.9 and a step of
        // 0.3, first those after 0.9, then, once posed at 0.2, those up to 0.2.
        for (auto& [at, fn] : clip->events)
            if (at > before && fn) fn();
        after = std::fmod(after, clip->length);
        time_ = after;
        apply(*clip, after);
        for (auto& [at, fn] : clip->events)
            if (at <= after && at > 0 && fn) fn();
        return;
    }
    // Stopping exactly at the length shows the last pose and lets an event placed at the end fire
    // once.
    time_ = std::min(after, clip->length);
    apply(*clip, time_);
    // Note the due calls first: one of them may fire a trigger that starts another clip, and
    // then the rest of this one's are not called.
    const size_t ci = static_cast<size_t>(clip - clips_.data());
    due_.clear();
    for (size_t i = 0; i < clip->events.size(); ++i) {
        const auto& [at, fn] = clip->events[i];
        // Open at the old clock and closed at the new one, so an event at 0.5 fires in the frame
        // that reaches 0.5 and not in the next.
        if (at > before && at <= time_ && fn) due_.emplace_back(ci, i);
    }
    for (const auto& [c, i] : due_) {
        clips_[c].events[i].second();
        if (current_ != clips_[c].name) break;
    }
}

void Animator::recycle() {
    if (clips_.empty()) current_.clear();
    else current_ = clips_.front().name;
    clip_ = currentClip();
    time_ = 0;
    // Lets the next start pose the default clip again; clips and triggers are kept.
    posed_ = false;
}

Animator::Paint& Animator::paint(const Clip& clip, size_t track, GameObject& o) {
    // The index comes from the clip's address, so the clip must be an element of clips_ and not a
    // copy.
    Paint& p = paints_[static_cast<size_t>(&clip - clips_.data())][track];
    const uint64_t stamp = o.scene().componentsStamp();
    // The cached pointers lead into components, so they are looked up again when the scene's stamp
    // has moved.
    if (p.stamp != stamp) {
        p.stamp = stamp;
        auto* s = o.getComponent<SpriteRenderer>();
        auto* i = o.getComponent<Image>();
        auto* x = o.getComponent<Text>();
        p.colors[0] = s ? &s->color : nullptr;
        p.colors[1] = i ? &i->color : nullptr;
        p.colors[2] = x ? &x->color : nullptr;
    }
    return p;
}

// Tracks are written in order, so the later of two on the same property wins.
void Animator::apply(const Clip& clip, float t) {
    for (size_t n = 0; n < clip.tracks.size(); ++n) {
        const Track& tr = clip.tracks[n];
        GameObject& o = tr.target ? *tr.target : gameObject();
        const float v = sample(tr, t);
        switch (tr.prop) {
            case Prop::PosX: o.localPosition.x = v; break;
            case Prop::PosY: o.localPosition.y = v; break;
            case Prop::ScaleX: o.localScale.x = v; break;
            case Prop::ScaleY: o.localScale.y = v; break;
            case Prop::Scale: o.localScale = {v, v}; break;
            case Prop::Rotation: o.localRotation = v; break;
            // A linear track from 0 to 1 therefore switches halfway through its segment.
            case Prop::Shown: o.setShown(v >= 0.5f); break;
            default:
                for (Color* c : paint(clip, n, o).colors)
                    if (c) setChannel(*c, tr.prop, v);
                break;
        }
    }
}

}  // namespace engine

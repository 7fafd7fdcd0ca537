#pragma once
// Small helpers the scene files use to author objects tersely.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphics.h"

namespace kit {

// Sorting layers of the play field, back to front.
enum Layer { Sky = 0, Far = 10, Pond = 20, Pads = 30, Reflection = 40, Duck = 50, Balls = 60,
             Falling = 70, Front = 80 };

inline engine::GameObject& object(engine::Scene& s, const std::string& name,
                                  engine::GameObject* parent = nullptr, engine::Vec3 at = {},
                                  const std::string& label = "") {
    engine::GameObject& o = s.createObject(name, parent);
    o.localPosition = at;
    o.label = label;
    return o;
}

inline engine::SpriteRenderer& sprite(engine::GameObject& o, const std::string& name, int layer,
                                      int order = 0) {
    auto& r = o.addComponent<engine::SpriteRenderer>();
    r.sprite = engine::sprites().get(name);
    r.sortingLayer = layer;
    r.order = order;
    return r;
}

inline engine::Image& image(engine::GameObject& o, const std::string& name, engine::Vec2 size,
                            bool touchHit = false) {
    auto& i = o.addComponent<engine::Image>();
    i.sprite = engine::sprites().get(name);
    i.size = size;
    i.raycastTarget = touchHit;
    return i;
}

inline engine::Text& text(engine::GameObject& o, const std::string& value, float fontSize,
                          engine::Vec2 box, engine::Color color = engine::Color::white()) {
    auto& t = o.addComponent<engine::Text>();
    t.text = value;
    t.fontSize = fontSize;
    t.size = box;
    t.color = color;
    return t;
}

inline engine::AudioSource& sound(engine::GameObject& o, const std::string& clip,
                                  float volume = 1.f, bool loop = false) {
    auto& a = o.addComponent<engine::AudioSource>();
    a.setClip(engine::sounds().get(clip));
    a.setVolume(volume);
    a.setLoop(loop);
    return a;
}

// A button with the five-sprite family NAME, NAME_highlighted, ... from assets/sprites.
inline engine::Button& button(engine::GameObject& o, const std::string& family, engine::Vec2 size) {
    image(o, family, size, true);
    auto& b = o.addComponent<engine::Button>();
    b.setSpriteSet({engine::sprites().get(family + "_highlighted"),
                    engine::sprites().get(family + "_pressed"),
                    engine::sprites().get(family + "_selected"),
                    engine::sprites().get(family + "_disabled")});
    return b;
}

}  // namespace kit

namespace kit {

// Alpha clips on an object's picture or text: `out` fades it away, `in` brings it back.
inline engine::Animator& alphaFader(engine::GameObject& o, const std::string& out,
                                    const std::string& in, float seconds, float shown = 1.f) {
    using engine::Clip;
    using engine::Prop;
    auto& a = o.addComponent<engine::Animator>();
    a.addClip(Clip{"Shown", 0, false, {}, {}});
    a.addClip(Clip{out, seconds, false, {{nullptr, Prop::Alpha, {{0, shown}, {seconds, 0}}}}, {}});
    a.addClip(Clip{in, seconds, false, {{nullptr, Prop::Alpha, {{0, 0}, {seconds, shown}}}}, {}});
    a.addTrigger(out, out);
    a.addTrigger(in, in);
    return a;
}

// Presses and releases answer with a click, as every button in the game does.
void buttonSounds(engine::Button& b, engine::Scene& s);

}  // namespace kit

#pragma once
// The one way the game's screens are made: objects, sprites, images, labels in the game's text
// styles, buttons with their four-sprite set and clicks, panels, effect sounds and faders.
// Positions and sizes on a canvas are reference pixels.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphics.h"
#include "ui/Palette.h"

class ButtonSFX;
class InventoryObject;
class TextLanguage;

namespace kit {

// Sorting layers of the play field, back to front.
enum Layer {
    Sky = 0,
    Far = 10,
    Pond = 20,
    Pads = 30,
    Reflection = 40,
    Duck = 50,
    Balls = 60,
    Falling = 70,
    Front = 80
};

// How a label is drawn: colour, face, alignment, and an optional drop shadow and outline.
struct TextStyle {
    engine::Color color = palette::white;
    engine::FontFace face = engine::FontFace::Latin;
    engine::HAlign align = engine::HAlign::Center;
    engine::Color shadow = palette::clear;
    engine::Vec2 shadowOffset{0, -6};
    engine::Color outline = palette::clear;
    float outlineWidth = 6;

    constexpr TextStyle() = default;
    constexpr TextStyle(engine::Color c) : color(c) {}
    constexpr TextStyle shadowed(engine::Color c, engine::Vec2 offset = {0, -6}) const {
        TextStyle s = *this;
        s.shadow = c;
        s.shadowOffset = offset;
        return s;
    }
    constexpr TextStyle outlined(float width, engine::Color c = palette::ink) const {
        TextStyle s = *this;
        s.outline = c;
        s.outlineWidth = width;
        return s;
    }
    constexpr TextStyle aligned(engine::HAlign a) const {
        TextStyle s = *this;
        s.align = a;
        return s;
    }
    constexpr TextStyle in(engine::FontFace f) const {
        TextStyle s = *this;
        s.face = f;
        return s;
    }
};

namespace style {
// Ink on the cream panels.
constexpr TextStyle inkOnCream{palette::ink};
// White with a soft ink shadow: text over the pond and on the veil.
constexpr TextStyle whiteOnInk = TextStyle().shadowed(palette::shadow);
// A caption on a service screen's button.
constexpr TextStyle caption = TextStyle().shadowed(palette::inkAt(0.6f), {0, -4});
// A skin's rarity, a row of stars that every language reads alike: gold with an ink edge, in
// the CJK face, which draws ★ where Comfortaa has none.
constexpr TextStyle rarityStars =
    TextStyle(palette::sparkleYellow).outlined(4).in(engine::FontFace::Japanese);
}  // namespace style

engine::GameObject& object(engine::Scene& s, const std::string& name,
                           engine::GameObject* parent = nullptr, engine::Vec3 at = {},
                           const std::string& label = "");
// An unlabelled child of `parent`, in its scene.
engine::GameObject& child(engine::GameObject& parent, const std::string& name,
                          engine::Vec3 at = {});

// A screen's canvas: its pictures and labels draw over those of canvases of a lower order.
engine::GameObject& canvas(engine::Scene& s, const std::string& name, int order,
                           engine::GameObject* parent = nullptr);

engine::SpriteRenderer& sprite(engine::GameObject& o, const std::string& name, int layer,
                               int order = 0);
engine::Image& image(engine::GameObject& o, const std::string& sprite, engine::Vec2 size,
                     bool touchHit = false);
// A child carrying one picture: a panel, a veil, an icon.
engine::Image& panel(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                     engine::Vec2 size, engine::Vec3 at = {}, bool touchHit = false);
engine::Text& text(engine::GameObject& o, const std::string& value, float fontSize,
                   engine::Vec2 box, const TextStyle& style = {});

engine::AudioSource& sound(engine::GameObject& o, const std::string& clip, float volume = 1.f,
                           bool loop = false);
// A child sound labelled "SFX", so the sound settings register (and mute) it.
engine::AudioSource& effectSound(engine::GameObject& parent, const std::string& name,
                                 const std::string& clip, float volume, float pitch = 1);

// The transition sprites of the family NAME: NAME_highlighted, _pressed, _selected, _disabled.
engine::Button::SpriteSet spriteSet(const std::string& family);
// A touchable image of the sprite family, which is its normal look, and the button over it.
engine::Button& button(engine::GameObject& o, const std::string& family, engine::Vec2 size);
// A label on a button's face, as a child named `name`.
engine::Text& caption(engine::Button& b, const std::string& name, const std::string& value,
                      engine::Vec3 at, float fontSize, engine::Vec2 box, const TextStyle& style);
// A standard button (420 x 135) of the family, as a child of `parent`, with a white caption.
engine::Button& captionedButton(engine::GameObject& parent, const std::string& name,
                                const std::string& family, const std::string& caption,
                                engine::Vec3 at);

// The press and release clicks, as sound children of `host`.
struct ClickSounds {
    std::string pressName = "Press Sound";
    std::string releaseName = "Release Sound";
    // A quick click plays both almost at once, over the music: together they must stay well
    // under the loudest song's level.
    float pressVolume = 0.5f;
    float releaseVolume = 0.45f;
};
ButtonSFX& clicks(engine::GameObject& host, const ClickSounds& sounds = {});
// Presses and releases of `b` answer with those clicks.
void wireClicks(engine::Button& b, ButtonSFX& sfx);
// The button's own clicks, as every in-game button has.
void buttonSounds(engine::Button& b);

// The words a player reads in the other three languages; the English is the label's own text.
struct Translations {
    std::string french, japanese, chinese;
};
// Makes `label` speak the player's language (from its creation on): a TextLanguage with the
// label's text as the English, the Latin face for English and French, and each CJK language
// in a face that has its glyphs.
TextLanguage& localized(engine::Text& label, InventoryObject& inventory, const Translations& t);

// How a black veil comes and goes.
struct VeilTimes {
    float fading;       // seconds "Is Fading" takes to darken it
    float reappearing;  // seconds "Is Reappearing" takes to clear it
    // It catches every touch while it is shown.
    bool catchesTouches = true;
    // It runs on the real clock, so it still moves while the game is paused.
    bool unscaled = false;
    // It hides once it is clear and stays hidden until it is shown again.
    bool hidesWhenClear = false;
};
// A full-screen black veil as a child of `canvas`, black from the start: "Is Fading" darkens
// it and "Is Reappearing" clears it.
engine::Animator& blackVeil(engine::GameObject& canvas, const std::string& name,
                            const VeilTimes& times);

// A standard button (420 x 135) whose caption speaks the player's language, clicking as it goes.
// `frenchFontSize` shrinks a French caption that runs longer than the English.
engine::Button& localizedButton(engine::GameObject& parent, const std::string& name,
                                const std::string& family, const std::string& caption,
                                const Translations& words, engine::Vec3 at,
                                InventoryObject& inventory, float frenchFontSize = 0);

// The label on a button's face rides down with the face while it shows pressed; `scale` is the
// button's size against the full-width wide button.
void sinkWithFace(engine::GameObject& label, engine::GameObject& button, float scale = 1);

// The label of a wide button: its child's name, place on the face, size and look.
struct WideLabel {
    std::string name;
    engine::Vec3 at;
    float fontSize;
    engine::Vec2 box;
    TextStyle style;
};
// A wide button of the family, 560 x 180 at full width, whose label speaks the player's language
// and rides down with the pressed face. It clicks with `sharedClicks`, or with its own clicks
// when there are none.
engine::Button& wideButton(engine::GameObject& parent, const std::string& name,
                           const std::string& family, engine::Vec3 at, float width,
                           const std::string& label, const WideLabel& look,
                           const Translations& words, InventoryObject& inventory,
                           ButtonSFX* sharedClicks = nullptr);

// Alpha clips on an object's picture or text: `out` fades it away, `in` brings it back.
engine::Animator& alphaFader(engine::GameObject& o, const std::string& out, const std::string& in,
                             float seconds, float shown = 1.f);

}  // namespace kit

/*
 * Assembles the game's objects in code. Small helpers create an object or attach one configured
 * component, and larger ones chain them: a wide button is a child object, then its image and
 * button, caption, translations, pressed-label motion and clicks. Order matters along that chain,
 * since later steps read what earlier ones set. Pictures and sounds are looked up by name in the
 * engine's shared libraries, and the references returned let callers adjust the result further.
 */
#include "ui/Kit.h"

#include "effects/PressedLabel.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/render/Sprite.h"
#include "menu/ButtonSFX.h"
#include "menu/TextLanguage.h"

namespace kit {

// The other helpers that make a new object all end up here. `at` is a local position, so it is
// relative to the parent when there is one.
engine::GameObject& object(engine::Scene& s, const std::string& name, engine::GameObject* parent,
                           engine::Vec3 at, const std::string& label) {
    engine::GameObject& o = s.createObject(name, parent);
    o.localPosition = at;
    o.label = label;
    return o;
}

engine::GameObject& child(engine::GameObject& parent, const std::string& name, engine::Vec3 at) {
    return object(parent.scene(), name, &parent, at);
}

engine::GameObject& canvas(engine::Scene& s, const std::string& name, int order,
                           engine::GameObject* parent) {
    engine::GameObject& c = object(s, name, parent);
    c.addComponent<engine::Canvas>().sortingOrder = order;
    return c;
}

engine::Animator& blackVeil(engine::GameObject& canvas, const std::string& name,
                            const VeilTimes& times) {
    using engine::Clip;
    using engine::Ease;
    using engine::Prop;
    engine::GameObject& veil = child(canvas, name);
    image(veil, "fade_black", {1300, 2200}, times.catchesTouches).color.a = 1;
    auto& a = veil.addComponent<engine::Animator>();
    a.unscaledTime = times.unscaled;
    const float in = times.fading, out = times.reappearing;
    a.addClip(Clip{"Black", 0, false, {{nullptr, Prop::Alpha, {{0, 1}}}}, {}});
    // The two moving clips mirror each other, 0 to 1 and 1 to 0, so each begins at the alpha where
    // the other ends.
    a.addClip(
        Clip{"Is Fading", in, false, {{nullptr, Prop::Alpha, {{0, 0}, {in, 1, Ease::InOut}}}}, {}});
    Clip clear{"Is Reappearing",
               out,
               false,
               {{nullptr, Prop::Alpha, {{0, 1}, {out, 0, Ease::InOut}}}},
               {}};
    // Shown to the clip's last moment: a shown key eased from 1 to 0 would hide it half-way,
    // while it is still half black, and the screen would jump clear.
    if (times.hidesWhenClear)
        clear.tracks.push_back({nullptr, Prop::Shown, {{0, 1}, {out, 1}, {out, 0}}});
    // Moved from, so every track must be added before this line. In the optional Shown track, two
    // keys at the same time make a step: with `out` at 0.5 the veil stays shown until 0.5 s, then
    // hides at once.
    a.addClip(std::move(clear));
    // Triggers carry the names of the clips they start, so callers need to know just one name for
    // each.
    a.addTrigger("Is Fading", "Is Fading");
    a.addTrigger("Is Reappearing", "Is Reappearing");
    return a;
}

engine::SpriteRenderer& sprite(engine::GameObject& o, const std::string& name, int layer,
                               int order) {
    auto& r = o.addComponent<engine::SpriteRenderer>();
    r.sprite = engine::sprites().get(name);
    r.sortingLayer = layer;
    r.order = order;
    return r;
}

engine::Image& image(engine::GameObject& o, const std::string& sprite, engine::Vec2 size,
                     bool touchHit) {
    auto& i = o.addComponent<engine::Image>();
    i.sprite = engine::sprites().get(sprite);
    i.size = size;
    // Set either way, so a picture takes touches only when its caller asks for it.
    i.raycastTarget = touchHit;
    return i;
}

engine::Image& panel(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                     engine::Vec2 size, engine::Vec3 at, bool touchHit) {
    return image(child(parent, name, at), sprite, size, touchHit);
}

// Copies the style field by field: a field added to TextStyle has no effect on labels until it is
// copied here too.
engine::Text& text(engine::GameObject& o, const std::string& value, float fontSize,
                   engine::Vec2 box, const TextStyle& style) {
    auto& t = o.addComponent<engine::Text>();
    t.text = value;
    t.fontSize = fontSize;
    t.size = box;
    t.color = style.color;
    t.face = style.face;
    t.hAlign = style.align;
    t.shadow = style.shadow;
    t.shadowOffset = style.shadowOffset;
    t.outline = style.outline;
    t.outlineWidth = style.outlineWidth;
    return t;
}

// Only sets the source up; starting it is left to the caller.
engine::AudioSource& sound(engine::GameObject& o, const std::string& clip, float volume,
                           bool loop) {
    auto& a = o.addComponent<engine::AudioSource>();
    a.setClip(engine::sounds().get(clip));
    a.setVolume(volume);
    a.setLoop(loop);
    return a;
}

engine::AudioSource& effectSound(engine::GameObject& parent, const std::string& name,
                                 const std::string& clip, float volume, float pitch) {
    engine::GameObject& o = object(parent.scene(), name, &parent, {}, "SFX");
    engine::AudioSource& a = sound(o, clip, volume);
    a.setPitch(pitch);
    return a;
}

// The four sprites are matched by position, so their order must follow the fields of SpriteSet.
// The normal look is not among them: it is the sprite named by the family alone, which button()
// puts on the image.
engine::Button::SpriteSet spriteSet(const std::string& family) {
    return {engine::sprites().get(family + "_highlighted"),
            engine::sprites().get(family + "_pressed"), engine::sprites().get(family + "_selected"),
            engine::sprites().get(family + "_disabled")};
}

engine::Button& button(engine::GameObject& o, const std::string& family, engine::Vec2 size) {
    // The image comes first: the button takes its normal look from it when created.
    image(o, family, size, true);
    auto& b = o.addComponent<engine::Button>();
    b.setSpriteSet(spriteSet(family));
    return b;
}

engine::Text& caption(engine::Button& b, const std::string& name, const std::string& value,
                      engine::Vec3 at, float fontSize, engine::Vec2 box, const TextStyle& style) {
    return text(child(b.gameObject(), name, at), value, fontSize, box, style);
}

engine::Button& captionedButton(engine::GameObject& parent, const std::string& name,
                                const std::string& family, const std::string& caption,
                                engine::Vec3 at) {
    engine::Button& b = button(child(parent, name, at), family, {420, 135});
    // Qualified because the parameter `caption` hides the function of that name. localizedButton()
    // finds this child by the name "Caption", so the two must change together.
    kit::caption(b, "Caption", caption, {0, 6}, 60, {400, 120}, style::caption);
    return b;
}

// Both sounds are children of `host`, and the component keeps plain pointers to them, so they must
// stay alive as long as it is used.
ButtonSFX& clicks(engine::GameObject& host, const ClickSounds& sounds) {
    auto& sfx = host.addComponent<ButtonSFX>();
    sfx.pressedStateSFX = &effectSound(host, sounds.pressName, "button_press", sounds.pressVolume);
    sfx.releasedStateSFX =
        &effectSound(host, sounds.releaseName, "button_release", sounds.releaseVolume);
    return sfx;
}

// The callbacks hold `sfx` by reference, so it must outlive any press or release of the button.
// They are added to the lists, not put in place of others: wiring a button twice calls the clicks
// twice.
void wireClicks(engine::Button& b, ButtonSFX& sfx) {
    b.onPress.push_back([&sfx] { sfx.ButtonPressed(); });
    b.onRelease.push_back([&sfx] { sfx.ButtonReleased(); });
}

void buttonSounds(engine::Button& b) { wireClicks(b, clicks(b.gameObject())); }

// `out` and `in` name both the clips and their triggers, so they must differ. `shown` is the alpha
// at the visible end: with 0.6 and 0.5 s, `out` runs from 0.6 to 0 and `in` from 0 back to 0.6.
// The "Shown" clip has no tracks and leaves the alpha alone.
engine::Animator& alphaFader(engine::GameObject& o, const std::string& out, const std::string& in,
                             float seconds, float shown) {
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

TextLanguage& localized(engine::Text& label, InventoryObject& inventory, const Translations& t) {
    auto& l = label.gameObject().addComponent<TextLanguage>();
    l.inventory = &inventory;
    // The English words and face are read from the label as it stands now, so it must have both
    // before this call.
    l.english = label.text;
    l.englishFont = label.face;
    l.french = t.french;
    l.japanese = t.japanese;
    l.chinese = t.chinese;
    // Made during a frame, the label woke before it had its words: apply them now.
    if (l.textBox) l.UpdateText();
    return l;
}

engine::Button& localizedButton(engine::GameObject& parent, const std::string& name,
                                const std::string& family, const std::string& caption,
                                const Translations& words, engine::Vec3 at,
                                InventoryObject& inventory, float frenchFontSize) {
    engine::Button& b = captionedButton(parent, name, family, caption, at);
    // The caption was made by the call above, so the lookup is used without a null test.
    localized(*b.gameObject().findChild("Caption")->getComponent<engine::Text>(), inventory, words)
        .frenchFontSize = frenchFontSize;
    buttonSounds(b);
    return b;
}

void sinkWithFace(engine::GameObject& label, engine::GameObject& button, float scale) {
    auto& p = label.addComponent<PressedLabel>();
    // The face is the button's image, so button() must have run on that object first. The drop
    // shrinks with the button: 12 at full width, 6 at half.
    p.face = button.getComponent<engine::Image>();
    p.drop = 12 * scale;
}

engine::Button& wideButton(engine::GameObject& parent, const std::string& name,
                           const std::string& family, engine::Vec3 at, float width,
                           const std::string& label, const WideLabel& look,
                           const Translations& words, InventoryObject& inventory,
                           ButtonSFX* sharedClicks) {
    engine::GameObject& o = child(parent, name, at);
    // Scales the height along with the width, keeping the sprite's proportions: a width of 420
    // gives 0.75 and a height of 135. The label's place, font size and box are not scaled, so
    // `look` must already suit the chosen width.
    const float k = width / 560.f;
    engine::Button& b = button(o, family, {width, 180 * k});
    engine::Text& t = caption(b, look.name, label, look.at, look.fontSize, look.box, look.style);
    localized(t, inventory, words);
    sinkWithFace(t.gameObject(), o, k);
    // A shared set must outlive this button, whereas its own set is created on the button's
    // object.
    if (sharedClicks) wireClicks(b, *sharedClicks);
    else buttonSounds(b);
    return b;
}

}  // namespace kit

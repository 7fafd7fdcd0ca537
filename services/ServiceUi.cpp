/*
 * Builds interface pieces by adding one component to an object and returning a reference, so the
 * caller can adjust it further. child makes the objects, image and text dress them, and button
 * combines all three.
 */
#include "services/ServiceUi.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"

namespace services::ui {

engine::GameObject& child(engine::GameObject& parent, const std::string& name, engine::Vec2 at) {
    engine::GameObject& o = parent.scene().createObject(name, &parent);
    o.localPosition = {at.x, at.y, 0};
    return o;
}

engine::Image& image(engine::GameObject& o, const std::string& sprite, engine::Vec2 size,
                     bool touchHit) {
    auto& img = o.addComponent<engine::Image>();
    img.sprite = engine::sprites().get(sprite);
    img.size = size;
    // Decides whether the image takes touches; button passes true so that its face can be clicked.
    img.raycastTarget = touchHit;
    return img;
}

engine::Text& text(engine::GameObject& o, const std::string& value, float fontSize,
                   engine::Vec2 box, engine::Color color) {
    auto& t = o.addComponent<engine::Text>();
    t.text = value;
    t.fontSize = fontSize;
    t.size = box;
    t.color = color;
    return t;
}

engine::Button& button(engine::GameObject& parent, const std::string& name,
                       const std::string& family, const std::string& caption, engine::Vec2 at) {
    engine::GameObject& o = child(parent, name, at);
    // The image comes first: the button takes its normal look from it when created.
    image(o, family, {420, 135}, true);
    auto& b = o.addComponent<engine::Button>();
    // The looks are found by name, so family "btn" needs "btn", "btn_highlighted", "btn_pressed",
    // "btn_selected" and "btn_disabled". Their order in the braces decides which state each one
    // serves.
    b.setSpriteSet(
        {engine::sprites().get(family + "_highlighted"), engine::sprites().get(family + "_pressed"),
         engine::sprites().get(family + "_selected"), engine::sprites().get(family + "_disabled")});
    // A child of the button, so it moves and goes with it; its 400 by 120 text box is a little
    // smaller than the 420 by 135 face.
    engine::GameObject& label = child(o, "Caption", {0, 6});
    engine::Text& t = text(label, caption, 60, {400, 120}, engine::Color::white());
    t.shadow = engine::Color::hex(0x3b2a2a, 0.6f);
    t.shadowOffset = {0, -4};
    return b;
}

}  // namespace services::ui

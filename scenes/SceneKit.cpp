/*
 * Gives a button its click sounds by hanging two audio sources under it and wiring its press and
 * release callbacks to them.
 */
#include "scenes/SceneKit.h"

#include "menu/ButtonSFX.h"

namespace kit {

void buttonSounds(engine::Button& b, engine::Scene& s) {
    engine::GameObject& o = b.gameObject();
    auto& sfx = o.addComponent<ButtonSFX>();
    engine::GameObject& press = object(s, "Press Sound", &o, {}, "SFX");
    sfx.pressedStateSFX = &sound(press, "button_press", 0.7f);
    engine::GameObject& release = object(s, "Release Sound", &o, {}, "SFX");
    sfx.releasedStateSFX = &sound(release, "button_release", 0.6f);
    // Capturing by reference works because the component lives on the button's own object.
    b.onPress.push_back([&sfx] { sfx.ButtonPressed(); });
    b.onRelease.push_back([&sfx] { sfx.ButtonReleased(); });
}

}  // namespace kit

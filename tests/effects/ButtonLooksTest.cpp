// Button looks: the two-look switcher and the touch-hit switches.
#include <gtest/gtest.h>

#include "effects/ButtonSpriteStateSwitcher.h"
#include "effects/DisableButton.h"
#include "effects/EnableButton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"

using engine::Button;
using engine::GameObject;
using engine::Image;
using engine::Scene;
using engine::Sprite;

namespace {

// The tests compare sprites by address; the name only tells them apart for a reader.
Sprite named(const char* name) {
    Sprite s;
    s.name = name;
    return s;
}

// Flips a switcher from its own scene-start code, which the switcher must already allow.
struct FlipAtStart : engine::Component {
    // Must be set while the scene is being built, because start() follows it without a null check.
    ButtonSpriteStateSwitcher* target = nullptr;
    void start() override { target->StateFlipper(); }
};

class ButtonLooks : public ::testing::Test {
  protected:
    void SetUp() override {
        // The builder fills in both looks before begin() starts the components, so the switcher
        // never starts half configured.
        scene.begin([&](Scene& s) {
            GameObject& o = s.createObject("Music Mute");
            image = &o.addComponent<Image>();
            image->sprite = &normalFace;
            button = &o.addComponent<Button>();
            switcher = &o.addComponent<ButtonSpriteStateSwitcher>();
            switcher->originalNormalSprite = &normalFace;
            switcher->originalSpriteState = normalSet;
            switcher->pressedNormalSprite = &pressedFace;
            switcher->pressedSpriteState = pressedSet;
            disabler = &o.addComponent<DisableButton>();
            enabler = &o.addComponent<EnableButton>();
        });
    }
    void frame() {
        scene.update(1.f / 60.f);
        scene.endFrame();
    }
    static bool sameSet(const Button::SpriteSet& a, const Button::SpriteSet& b) {
        return a.highlighted == b.highlighted && a.pressed == b.pressed &&
               a.selected == b.selected && a.disabled == b.disabled;
    }
    // The face shown, after the button has repainted itself for a frame, and the set it holds.
    bool showsNormal() {
        // The frame comes before the check so that the button can put its own sprite back. A look
        // written to the image alone, unknown to the button, would fail here.
        frame();
        return image->sprite == &normalFace && sameSet(button->spriteSet(), normalSet);
    }
    bool showsPressed() {
        frame();
        return image->sprite == &pressedFace && sameSet(button->spriteSet(), pressedSet);
    }

    // The sets below and the components point to these sprites, so they are declared before the
    // scene and destroyed after it.
    Sprite normalFace{named("n")}, pressedFace{named("p")};
    Sprite nh{named("nh")}, np{named("np")}, ns{named("ns")}, nd{named("nd")}, ph{named("ph")},
        pp{named("pp")}, ps{named("ps")}, pd{named("pd")};
    Button::SpriteSet normalSet{&nh, &np, &ns, &nd};
    Button::SpriteSet pressedSet{&ph, &pp, &ps, &pd};
    Scene scene{"T"};
    Image* image = nullptr;
    Button* button = nullptr;
    ButtonSpriteStateSwitcher* switcher = nullptr;
    DisableButton* disabler = nullptr;
    EnableButton* enabler = nullptr;
};

TEST_F(ButtonLooks, TwoFlipsBringBackTheLookAndTheFlag) {
    switcher->StateFlipper();
    EXPECT_TRUE(switcher->buttonIsPressed);
    EXPECT_TRUE(showsPressed());
    frame();
    EXPECT_TRUE(showsPressed());  // the look lasts beyond the frame it was applied in
    switcher->StateFlipper();
    EXPECT_FALSE(switcher->buttonIsPressed);
    EXPECT_TRUE(showsNormal());
}

TEST_F(ButtonLooks, DirectLooksLeaveTheFlagSoTheNextFlipRepeatsThePressedLook) {
    // PressedState() paints without touching the flag, which is still false when StateFlipper()
    // turns it to true and applies the pressed look a second time. Only the flip after that
    // returns to the normal look.
    switcher->PressedState();
    EXPECT_FALSE(switcher->buttonIsPressed);
    EXPECT_TRUE(showsPressed());
    switcher->StateFlipper();
    EXPECT_TRUE(switcher->buttonIsPressed);
    EXPECT_TRUE(showsPressed());
    switcher->StateFlipper();
    EXPECT_TRUE(showsNormal());

    // The opposite mismatch: the flag was false again, this flip sets it, and OriginalState() then
    // shows the normal look while the flag stays true.
    switcher->StateFlipper();
    switcher->OriginalState();
    EXPECT_TRUE(switcher->buttonIsPressed);
    EXPECT_TRUE(showsNormal());
}

TEST_F(ButtonLooks, ADisabledButtonShowsTheDisabledSpriteOfTheCurrentLook) {
    // The flip replaces the button's whole set, so the disabled sprite must come from pressedSet.
    // Seeing nd would mean that only the face had changed.
    switcher->StateFlipper();
    button->interactable = false;
    frame();
    EXPECT_EQ(image->sprite, &pd);
    button->interactable = true;
    frame();
    EXPECT_EQ(image->sprite, &pressedFace);
}

TEST_F(ButtonLooks, DisableLetsTouchesThroughWithoutChangingTheLookAndEnableUndoesIt) {
    switcher->StateFlipper();
    // The button stays interactable and only the image stops taking touches. Had interactable been
    // cleared instead, the next frame would show pd and showsPressed() would fail.
    disabler->Disable();
    EXPECT_FALSE(image->raycastTarget);
    EXPECT_TRUE(showsPressed());
    enabler->MakeButtonSelectable();
    EXPECT_TRUE(image->raycastTarget);
}

TEST(ButtonLooksOrder, ASwitcherCanBeFlippedFromAnotherComponentsSceneStart) {
    Sprite face{named("n")}, pressedFace{named("p")}, pressedDown{named("pd")};
    Scene s("T");
    Image* image = nullptr;
    Button* button = nullptr;
    s.begin([&](Scene& sc) {
        // The flipping component comes first in the scene and starts first.
        sc.setOrder<FlipAtStart>(-1);
        auto& flip = sc.createObject("flipper").addComponent<FlipAtStart>();
        GameObject& o = sc.createObject("SFX Mute");
        image = &o.addComponent<Image>();
        image->sprite = &face;
        button = &o.addComponent<Button>();
        auto& sw = o.addComponent<ButtonSpriteStateSwitcher>();
        sw.originalNormalSprite = &face;
        sw.pressedNormalSprite = &pressedFace;
        sw.pressedSpriteState = {nullptr, &pressedDown, nullptr, nullptr};
        flip.target = &sw;
    });
    // No frame has run since begin(), so the flip must have reached the image and the button
    // during scene start, and the switcher's own later start must not have put the normal look
    // back.
    EXPECT_EQ(image->sprite, &pressedFace);
    EXPECT_EQ(button->spriteSet().pressed, &pressedDown);
}

TEST(ButtonLooksTargets, EnableActsOnItsOwnObjectsImageOnly) {
    Scene s("T");
    Image *first = nullptr, *second = nullptr;
    DisableButton* disabler = nullptr;
    EnableButton* enabler = nullptr;
    s.begin([&](Scene& sc) {
        GameObject& a = sc.createObject("a");
        first = &a.addComponent<Image>();
        a.addComponent<Button>();
        disabler = &a.addComponent<DisableButton>();
        GameObject& b = sc.createObject("b");
        second = &b.addComponent<Image>();
        // Switched off beforehand so that enabling has an effect to see. This object has no
        // Button, so the enabler has to manage with the image.
        second->raycastTarget = false;
        enabler = &b.addComponent<EnableButton>();
    });
    // Disabling comes first: an enabler that reached beyond its own object would switch the first
    // image back on.
    disabler->Disable();
    enabler->MakeButtonSelectable();
    EXPECT_FALSE(first->raycastTarget);
    EXPECT_TRUE(second->raycastTarget);
}

}  // namespace

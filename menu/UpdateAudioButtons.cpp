/*
 * Keeps two mute marks in step with the pressed look of their buttons. start() looks up the
 * switchers and flips those of channels stored as muted. update() then copies each pressed flag to
 * its mark every frame, so a later press needs no event to show.
 */
#include "menu/UpdateAudioButtons.h"

#include "data/InventoryObject.h"
#include "effects/ButtonSpriteStateSwitcher.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"

namespace {
void follow(engine::GameObject* mark, const ButtonSpriteStateSwitcher* look) {
    // Setting the mark only on a difference leaves a steady one untouched.
    if (mark && look && mark->shownSelf() != look->buttonIsPressed)
        mark->setShown(look->buttonIsPressed);
}

ButtonSpriteStateSwitcher* switcherOn(engine::Button* b) {
    return b ? b->gameObject().getComponent<ButtonSpriteStateSwitcher>() : nullptr;
}
}  // namespace

void UpdateAudioButtons::start() {
    sfxSwitcher = switcherOn(sfxButton);
    musicSwitcher = switcherOn(musicButton);
    if (!inventory) return update();
    if (inventory->musicMute && musicSwitcher) musicSwitcher->StateFlipper();
    if (inventory->sfxMute && sfxSwitcher) sfxSwitcher->StateFlipper();
    update();
}

void UpdateAudioButtons::update() {
    follow(musicMuteMark, musicSwitcher);
    follow(sfxMuteMark, sfxSwitcher);
}

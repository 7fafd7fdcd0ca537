/*
 * Makes the icon that meets the centre mark the menu's centred skin, refreshes the button and
 * hangs the row from that icon.
 */
#include "skins/SkinCentering.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "skins/SkinSelectionMenu.h"

void SkinCentering::start() {
    // Climbs from the icon through its parents and stops at the first menu found.
    for (engine::GameObject* o = &gameObject(); o && !skinSelectionMenu; o = o->parent())
        skinSelectionMenu = o->getComponent<SkinSelectionMenu>();
}

void SkinCentering::onTriggerEnter(engine::GameObject& other) {
    if (other.label != "Menu Skin Catcher" || !skinSelectionMenu) return;
    SkinSelectionMenu& m = *skinSelectionMenu;
    m.objectToCenter = &gameObject();
    m.objectToCenterRB2D = gameObject().getComponent<engine::RigidBody>();
    if (menuClick) menuClick->play();
    m.UpdateButton();
    if (m.menuNumber == 2) return;
    // The row hangs from the handle during a drag.
    m.hangShownRow(m.menuIsMoving ? m.skinMover : (m.menuNumber == 1 ? m.ballSkins : m.duckSkins));
}

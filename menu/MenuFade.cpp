/*
 * Plays the overlay's two animations as timed sequences and counts the darkenings, so that an
 * older clearing cannot hide the overlay during a newer darkening.
 */
#include "menu/MenuFade.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "menu/MenuController.h"

engine::Sequence MenuFade::FadeToBlack() {
    ++darkenings_;
    if (faderObject) faderObject->setShown(true);
    if (fader) fader->setTrigger("Is Fading");
    co_await engine::Wait(timeToWaitAfterFade);
    if (menuController) menuController->menuReadyToLoad = true;
    co_await engine::NextFrame();
}

engine::Sequence MenuFade::FadeFromBlack() {
    // Copied before the wait: 1 here and 2 afterwards means another darkening has begun meanwhile.
    const int darkeningsBefore = darkenings_;
    if (fader) fader->setTrigger("Is Reappearing");
    co_await engine::Wait(timeToWaitAfterFade);
    // A switch pressed while this one cleared is darkening again: its overlay stays.
    if (faderObject && darkenings_ == darkeningsBefore) faderObject->setShown(false);
}

void MenuFade::start() {
    if (faderObject) faderObject->setShown(false);
}

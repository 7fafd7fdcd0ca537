/*
 * Runs the menu's opening as a timed sequence. awake hides the menu and mutes three music sources,
 * then start picks the full or the short intro by gameInfo->introHasPlayed. Both end with the menu
 * shown, the music started and the black fade hidden. Null objects and sources are skipped.
 */
#include "menu/IntroScript.h"

#include "data/GameInfoObject.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace {

void show(engine::GameObject* o, bool shown) {
    if (o) o->setShown(shown);
}

// Seconds the source's clip lasts; none waits nothing.
float clipLength(const engine::AudioSource* s) {
    return s && s->clip() ? s->clip()->length() : 0.f;
}

void play(engine::AudioSource* s) {
    if (s) s->play();
}

}  // namespace

void IntroScript::awake() {
    // One finger at a time in the menu; the play scene turns multi-touch on for itself.
    engine::input().multiTouchEnabled = false;
    for (engine::GameObject* o :
         {menuController, mainMenuButtons, gemsCounter, bestScoreCounter, logo})
        show(o, false);
    if (blackFade) blackFade->gameObject().setShown(true);
    // Muted, not stopped: startMenuMusic starts these together with intro3, so all four tracks
    // begin at once.
    for (engine::AudioSource* s : {skinMusic, capsuleMusic, settingsMusic})
        if (s) s->setVolume(0);
}

void IntroScript::start() {
    // Without gameInfo nothing remembers the intro, so the full one plays.
    if (gameInfo && gameInfo->introHasPlayed) startSequence(ShortIntro());
    else startSequence(FullIntro());
}

void IntroScript::startMenuMusic() {
    for (engine::AudioSource* s : {intro3, skinMusic, capsuleMusic, settingsMusic}) play(s);
}

void IntroScript::showMenu() {
    for (engine::GameObject* o : {menuController, mainMenuButtons, gemsCounter, bestScoreCounter})
        show(o, true);
}

engine::Sequence IntroScript::FullIntro() {
    co_await engine::NextFrame();
    if (blackFade) blackFade->setTrigger("Is Reappearing");
    co_await engine::Wait(introTimer);
    play(intro1);
    // Each wait lasts as long as the sound just started: clips of 2, 1 and 3 seconds bring the
    // menu up about 6 seconds after introTimer.
    co_await engine::Wait(clipLength(intro1));
    play(stamp);
    show(logo, true);
    co_await engine::Wait(clipLength(stamp));
    play(intro2);
    co_await engine::Wait(clipLength(intro2));
    if (blackFade) blackFade->gameObject().setShown(false);
    startMenuMusic();
    showMenu();
    // Set only once the menu is up, so an intro cut short plays in full next time.
    if (gameInfo) gameInfo->introHasPlayed = true;
    co_await engine::NextFrame();
}

engine::Sequence IntroScript::ShortIntro() {
    co_await engine::NextFrame();
    if (blackFade) blackFade->setTrigger("Is Reappearing");
    startMenuMusic();
    show(logo, true);
    showMenu();
    co_await engine::Wait(0.5f);
    if (blackFade) blackFade->gameObject().setShown(false);
    co_await engine::NextFrame();
}

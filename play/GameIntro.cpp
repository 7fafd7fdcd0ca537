/*
 * Sequences the start of play and freezes it on request. Intro() runs once from start() and ends
 * by releasing the balls, the music and the collectables, then PauseGame accepts a pause because
 * introHasPlayed is set. Pausing works through the global time scale, which update() also reads to
 * decide which way Escape toggles.
 */
#include "play/GameIntro.h"

#include "data/InventoryObject.h"
#include "effects/EaseShow.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "play/CollectableSpawnerNew.h"
#include "play/ballSpawner.h"
#include "play/gameOver.h"

void GameIntro::start() {
    if (ready) ready->setShown(true);
    if (fade) fade->gameObject().setShown(true);
    // Held at 0 through the intro; Intro() sets it to 1 when the music starts.
    if (ballSpawn) ballSpawn->ballNumber = 0;
    startSequence(Intro());
}

engine::Sequence GameIntro::Intro() {
    co_await engine::NextFrame();
    if (hardMusic) hardMusic->setVolume(0);
    if (fade) fade->setTrigger("Is Reappearing");
    co_await engine::Wait(timeBeforeGameStarts);
    if (readyText) {
        if (inventory) goText.applyTo(readyText, inventory->language);
        else readyText->text = goText.text.english;
    }
    if (readyMotion) readyMotion->setTrigger("Go");
    else if (ready) ready->setShown(false);
    if (whistle) whistle->play();
    // The songs wait for the whistle to end; with no whistle or no clip the wait is zero.
    co_await engine::Wait(whistle && whistle->clip() ? whistle->clip()->length() : 0.f);
    if (hardMusic) hardMusic->play();
    if (music) music->play();
    if (ballSpawn) ballSpawn->ballNumber = 1;
    introHasPlayed = true;
    if (collectableSpawn) collectableSpawn->canSpawn = true;
}

void PauseGame::start() {
    if (unPauseButton) unPauseButton->setShown(false);
    if (pauseBackground) pauseBackground->setShown(false);
}

void PauseGame::update() {
    // Escape (or a gamepad's Start) toggles the pause, as the two buttons do.
    if (!engine::input().keyDown(engine::Key::Escape)) return;
    if (engine::time().timeScale == 0) UnPause();
    else Pause();
}

void PauseGame::Pause() {
    // The button, Escape and a lost focus all come through here, so this one test keeps each of
    // them from pausing during the intro or after the game has ended.
    if ((gameOverScript && gameOverScript->gameHasEnded) ||
        (gameIntro && !gameIntro->introHasPlayed))
        return;
    if (backgroundMusic) backgroundMusic->setPitch(pausedBackgroundMusicPitch);
    if (hardBackgroundMusic) hardBackgroundMusic->setPitch(pausedBackgroundMusicPitch);
    engine::time().timeScale = 0;
    if (pauseSfx) pauseSfx->play();
    if (pauseEase) pauseEase->Show();
    else if (pauseBackground) pauseBackground->setShown(true);
    if (pauseButton) pauseButton->setShown(false);
    if (unPauseButton) unPauseButton->setShown(true);
}

void PauseGame::UnPause() {
    if (backgroundMusic) backgroundMusic->setPitch(1);
    if (hardBackgroundMusic) hardBackgroundMusic->setPitch(1);
    // Time and pitch go back to 1, not to whatever they were before the pause.
    engine::time().timeScale = 1;
    if (pauseSfx) pauseSfx->play();
    // Eased out, the resume button fades with its panel and goes when the veil does.
    if (pauseEase) pauseEase->Hide();
    else if (pauseBackground) pauseBackground->setShown(false);
    // Hiding the button at once would cut it out of the panel's fade, so this is only for a pause
    // without an ease.
    if (unPauseButton && !pauseEase) unPauseButton->setShown(false);
    if (pauseButton) pauseButton->setShown(true);
}

void PauseGame::onFocusChanged(bool focused) {
    // Regaining focus does not resume; the player has to do that.
    if (!focused) Pause();
}

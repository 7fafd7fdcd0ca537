/*
 * Stops the field when a game ends and puts it back for the next one. GameOver submits the score,
 * freezes balls, killers and gems, and starts a timed sequence that ends by calling the gameOverUI
 * hook. ResetLevel undoes those stops, removes the old objects, zeroes the score and asks the
 * spawner for a first ball. LoadMenu saves or reverts, then fades picture and music before loading
 * the menu scene. The speeds that start records must be taken before the first GameOver, since
 * ResetLevel restores from them.
 */
#include "play/gameOver.h"

#include "data/GameInfoObject.h"
#include "data/InventoryObject.h"
#include "data/SaveDataObject.h"
#include "effects/Panner.h"
#include "effects/Spin.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"
#include "menu/SoundController.h"
#include "play/CollectableSpawnerNew.h"
#include "play/DuckTapControl.h"
#include "play/GemCollectable.h"
#include "play/MusicSwitcher.h"
#include "play/TapTutorialFader.h"
#include "play/ballMovement.h"
#include "play/ballSpawner.h"
#include "play/scoreHandler.h"
#include "services/ServicesManager.h"

using engine::GameObject;

void gameOver::start() {
    if (GameObject* b = scene().findWithLabel("Ball Spawner"))
        ballSpawnerScript = b->getComponent<ballSpawner>();
    scoreHandlerScript = gameObject().getComponent<scoreHandler>();
    // GameOver sets the panner and spinner speeds to 0, so ResetLevel needs these copies to bring
    // them back.
    if (cloudPanner) cloudPannerOriginalSpeed = cloudPanner->panSpeed;
    if (windmillSpinner) windmillSpinnerOriginalSpeed = windmillSpinner->spinSpeed;
    if (gameOverMusicGameObject)
        gameOverMusic = gameOverMusicGameObject->getComponent<engine::AudioSource>();
    if (buttonBlocker) buttonBlocker->setShown(false);
}

void gameOver::GameOver() {
    // With gameCanEnd false nothing below happens: no score is submitted and the game goes on.
    if (!gameCanEnd) return;
    // The run keeps one manager across scenes; a scene that set none reaches that one.
    ServicesManager* services = servicesManager ? servicesManager : ServicesManager::instance();
    if (services && scoreHandlerScript) services->SubmitScore(scoreHandlerScript->score);
    if (collectableSpawn) {
        collectableSpawn->CanSpawnFalse();
        collectableSpawn->StopCurrentSpawn();
    }
    if (tapTutorial) tapTutorial->FadeTutorial();
    engine::input().multiTouchEnabled = false;
    if (duckTapControl) duckTapControl->GameOver();
    if (deathSound) deathSound->play();
    // ballSpin::update checks this flag each frame and stops turning the ball's picture while it
    // is set.
    gameHasEnded = true;
    if (inventory) inventory->deathCount += 1;
    if (musicSwitch) musicSwitch->StopMusic();
    startSequence(GameOverUISequence());
    // Stores the death count raised above. A new best is not in this save: GameOverUI writes
    // highScore after its count and saves again.
    if (inventory) inventory->Save();

    for (GameObject* ball : scene().findAllWithLabel("Ball")) {
        // The source leaves the registry with its recorded volume, so the lists stay aligned.
        auto* source = ball->getComponent<engine::AudioSource>();
        if (soundController && source) soundController->RemoveSFXSource(source);
        if (auto* m = ball->getComponent<ballMovement>()) m->FreezeBalls();
    }
    if (ballSpawnerScript && ballSpawnerScript->secondBallHasSpawned) {
        ballSpawnerScript->StopSecondBallFromSpawning();
        ballSpawnerScript->secondBallHasSpawned = false;
    }
    for (GameObject* k : scene().findAllWithLabel("Kill Collectable"))
        if (auto* killer = k->getComponent<KillCollectable>()) {
            killer->FreezeKiller();
            engine::logLine("killer frozen");
        }
    for (GameObject* g : scene().findAllWithLabel("Gem"))
        if (auto* gem = g->getComponent<GemCollectable>()) {
            gem->FreezeGem();
            if (gem->animator) gem->animator->enabled = false;
        }
    // The entries are used without a null check, so the list must hold live animators; ResetLevel
    // enables the same ones again.
    for (engine::Animator* a : animatorsToStopOnGameOver) a->enabled = false;
    if (cloudPanner) cloudPanner->panSpeed = 0;
    if (windmillSpinner) windmillSpinner->spinSpeed = 0;
}

engine::Sequence gameOver::GameOverUISequence() {
    co_await engine::Wait(secondsTilGameFade);
    for (engine::Animator* a : textFade) a->setTrigger("Is Fading");
    if (moveOffscreen) moveOffscreen->setTrigger("Move Off Screen");
    // With the default secondsTilGameFade the hook runs 0.2 + 0.5 = 0.7 seconds into the sequence,
    // after the in-game texts have been told to fade.
    co_await engine::Wait(0.5f);
    if (gameOverUI.GameOver) gameOverUI.GameOver();
}

void gameOver::ResetLevel() {
    for (engine::Animator* a : animatorsToStopOnGameOver) a->enabled = true;
    if (cloudPanner) cloudPanner->panSpeed = cloudPannerOriginalSpeed;
    if (windmillSpinner) windmillSpinner->spinSpeed = windmillSpinnerOriginalSpeed;
    engine::input().multiTouchEnabled = true;
    if (inGameScoreCounter) inGameScoreCounter->text = "0";
    // GamePlayUI hides the game-over screen first and waits secondsTilGameFade before the in-game
    // texts come back.
    startSequence(GamePlayUI());
    if (duckTapControl) duckTapControl->MoveToCenter();
    if (collectableSpawn) collectableSpawn->CanSpawnTrue();
    ballsInScene = scene().findAllWithLabel("Ball");
    for (GameObject* b : ballsInScene) scene().remove(*b);
    for (GameObject* k : scene().findAllWithLabel("Kill Collectable")) scene().remove(*k);
    for (GameObject* g : scene().findAllWithLabel("Gem")) scene().remove(*g);
    if (gameOverMusic) gameOverMusic->stop();
    if (musicSwitch) musicSwitch->ResetMusic();
    // 1 stands for the first ball; the balls of the last game are removed above before a new one
    // is asked for.
    if (ballSpawnerScript) ballSpawnerScript->ballNumber = 1;
    if (scoreHandlerScript) {
        scoreHandlerScript->score = 0;
        scoreHandlerScript->collectedGems = 0;
        // UpdateScore returns early while this is true, so leaving it set would keep the next game
        // from getting its whistles and second ball.
        scoreHandlerScript->secondBallHasSpawned = false;
    }
    gameHasEnded = false;
}

engine::Sequence gameOver::GamePlayUI() {
    if (gameOverUI.RestartGame) gameOverUI.RestartGame();
    co_await engine::Wait(secondsTilGameFade);
    for (engine::Animator* a : textFade) a->setTrigger("Is Reappearing");
    if (moveOffscreen) moveOffscreen->setTrigger("Move On Screen");
}

void gameOver::LoadMenu() {
    // In this mode the inventory is not saved here; RevertMcGoose is called in place of Save.
    if (gameInfo && gameInfo->mcGooseMode) {
        if (saveDataOb) saveDataOb->RevertMcGoose();
    } else if (inventory) {
        inventory->Save();
    }
    if (fade) fade->gameObject().setShown(true);
    startSequence(LoadMainMenu());
}

engine::Sequence gameOver::LoadMainMenu() {
    if (buttonBlocker) buttonBlocker->setShown(true);
    if (fade) fade->setTrigger("Is Fading");
    // The fade runs beside the wait below and both last timeTilLoad, so the music nears silence as
    // the scene changes.
    startSequence(MuteMusic());
    co_await engine::Wait(timeTilLoad);
    engine::scenes().load("PP_MainMenu");
}

engine::Sequence gameOver::MuteMusic() {
    if (!gameOverMusic) co_return;
    const float v = gameOverMusic->volume();
    float t = 0;
    // The volume falls in a straight line from v: with timeTilLoad 0.5, it is at half of v when t
    // is 0.25. A timeTilLoad of 0 skips the loop, and with it the division.
    while (t < timeTilLoad) {
        gameOverMusic->setVolume(engine::lerp(v, 0, t / timeTilLoad));
        t += engine::time().deltaTime;
        co_await engine::NextFrame();
    }
    // The last pass has t below timeTilLoad and so leaves a little volume, which this line takes
    // away.
    gameOverMusic->setVolume(0);
}

void gameOver::PlayGameOverMusic() {
    if (gameOverMusic) gameOverMusic->play();
}

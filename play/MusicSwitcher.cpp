/*
 * Runs two songs side by side and moves the loudness from one to the other once the score reaches
 * a threshold; a second component sets a song's pitch from the difficulty. start records the
 * volumes found on the sources, and the fade and ResetMusic work from those, so start must run
 * before either.
 */
#include "play/MusicSwitcher.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "play/difficulty.h"
#include "play/gameOver.h"
#include "play/scoreHandler.h"

void MusicSwitcher::start() {
    if (originalSong) originalSongVolume = originalSong->volume();
    if (hardSong) hardSongVolume = hardSong->volume();
}

void MusicSwitcher::update() {
    if (score && score->score >= scoreTilSongShift && !musicSwitched) startSequence(_ChangeSong());
}

engine::Sequence MusicSwitcher::_ChangeSong() {
    float t = 0;
    // Raised at the start of the fade, not its end, so update starts no second fade on the frames
    // in between.
    musicSwitched = true;
    while (t < blendTime) {
        if (originalSong)
            originalSong->setVolume(engine::lerp(originalSongVolume, 0, t / blendTime));
        if (hardSong) hardSong->setVolume(engine::lerp(0, hardSongVolume, t / blendTime));
        t += engine::time().deltaTime;
        co_await engine::NextFrame();
    }
    // The loop ends without applying a full blend, so the final volumes are set exactly here.
    if (originalSong) originalSong->setVolume(0);
    if (hardSong) hardSong->setVolume(hardSongVolume);
}

void MusicSwitcher::StopMusic() {
    if (originalSong) originalSong->stop();
    if (hardSong) hardSong->stop();
}

void MusicSwitcher::ResetMusic() {
    // A cross-fade still running from the last game would fight the fresh volumes.
    stopAllSequences();
    if (originalSong) {
        originalSong->setVolume(originalSongVolume);
        originalSong->play();
    }
    if (hardSong) {
        // The hard song plays along silently from the start, so the later fade only has to change
        // volumes.
        hardSong->setVolume(0);
        hardSong->play();
    }
    musicSwitched = false;
}

void GameBackgroundMusic::start() {
    if (engine::GameObject* h = scene().findWithLabel("Game Handler")) {
        gameOverScript = h->getComponent<gameOver>();
        difficultyScript = h->getComponent<difficulty>();
    }
    backgroundMusic = gameObject().getComponent<engine::AudioSource>();
}

void GameBackgroundMusic::update() {
    if (!backgroundMusic) return;
    if (gameOverScript && gameOverScript->gameHasEnded) backgroundMusic->setPitch(gameOverPitch);
    else
        backgroundMusic->setPitch(engine::lerp(
            1, maxPitch, difficultyScript ? difficultyScript->GetDifficultyPercent() : 0.f));
}

#pragma once
// The two play songs: a cross-fade to the hard song at a score, stop at the game end, restart
// for a new game. GameBackgroundMusic bends a song's pitch with the difficulty.
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}
class scoreHandler;
class gameOver;
class difficulty;

class MusicSwitcher : public engine::Component {
  public:
    engine::AudioSource* originalSong = nullptr;
    float originalSongVolume = 0;
    engine::AudioSource* hardSong = nullptr;
    float hardSongVolume = 0;
    scoreHandler* score = nullptr;
    int scoreTilSongShift = 30;
    float blendTime = 1;
    bool musicSwitched = false;

    void StopMusic();
    void ResetMusic();

    void start() override;
    void update() override;

  private:
    engine::Sequence _ChangeSong();
};

class GameBackgroundMusic : public engine::Component {
  public:
    float maxPitch = 1.5f;
    float gameOverPitch = 0.7f;
    gameOver* gameOverScript = nullptr;
    difficulty* difficultyScript = nullptr;
    engine::AudioSource* backgroundMusic = nullptr;

    void start() override;
    void update() override;
};

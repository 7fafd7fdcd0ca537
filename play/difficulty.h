/*
 * The getters share one score and differ in the divisor, and one of them first shifts the score
 * down.
 */
#pragma once
// Turns the live score into difficulty percents in [0, 1].
#include "engine/core/Component.h"

class scoreHandler;

class difficulty : public engine::Component {
  public:
    // The scores at which the matching percent reaches 1; as divisors they must not be 0.
    float scoreForBallMaxDifficulty = 60;
    float scoreForGemMaxDifficulty = 60;
    float scoreForKillerMaxDifficulty = 60;
    scoreHandler* scoreHandlerScript = nullptr;

    float GetDifficultyPercent() const;
    float GetGemDifficultyPercent() const;
    float GetKillerDifficultyPercent() const;
    float GetDifficultyPercentSpecial(int scoreToSubtract) const;

    void awake() override;
    void start() override;

  private:
    int score() const;
};

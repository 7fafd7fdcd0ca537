/*
 * Divides the score held by the scoreHandler on the same object by a maximum for each use, and
 * clamps the result to 0 to 1.
 */
#include "play/difficulty.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "play/scoreHandler.h"

// Looked up early as well: a ball made in the first frame may ask before this starts.
void difficulty::awake() { scoreHandlerScript = gameObject().getComponent<scoreHandler>(); }
void difficulty::start() { scoreHandlerScript = gameObject().getComponent<scoreHandler>(); }

// Without a scoreHandler the score counts as 0.
int difficulty::score() const { return scoreHandlerScript ? scoreHandlerScript->score : 0; }

float difficulty::GetDifficultyPercent() const {
    // With the default maximum of 60, a score of 30 gives 0.5 and a score of 90 is clamped to 1.
    return engine::clamp01(static_cast<float>(score()) / scoreForBallMaxDifficulty);
}
float difficulty::GetGemDifficultyPercent() const {
    return engine::clamp01(static_cast<float>(score()) / scoreForGemMaxDifficulty);
}
float difficulty::GetKillerDifficultyPercent() const {
    return engine::clamp01(static_cast<float>(score()) / scoreForKillerMaxDifficulty);
}
float difficulty::GetDifficultyPercentSpecial(int scoreToSubtract) const {
    return engine::clamp01(static_cast<float>(score() - scoreToSubtract) /
                           scoreForBallMaxDifficulty);
}

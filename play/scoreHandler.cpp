/*
 * Keeps the score labels up to date and announces the second ball. UpdateScore reads a score that
 * others have already changed, and on reaching the threshold it hands the request to ballSpawner
 * through ballNumber.
 */
#include "play/scoreHandler.h"

#include "data/InventoryObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphics.h"
#include "play/ballSpawner.h"

namespace {
template <class T>
T* findLabelled(engine::Scene& s, const char* label) {
    engine::GameObject* o = s.findWithLabel(label);
    return o ? o->getComponent<T>() : nullptr;
}
}  // namespace

void scoreHandler::start() {
    ballSpawnerScript = findLabelled<ballSpawner>(scene(), "Ball Spawner");
    tmpScoreCounter = findLabelled<engine::Text>(scene(), "Score");
    highScoreCounter = findLabelled<engine::Text>(scene(), "High Score");
    score = 0;
    if (highScoreCounter && inventory)
        highScoreCounter->text = engine::numberText(inventory->highScore);
}

void scoreHandler::UpdateScore() {
    if (tmpScoreCounter) tmpScoreCounter->text = engine::numberText(score);
    // Moves the label alone; inventory->highScore keeps the old best until GameOverUI stores the
    // new one.
    if (inventory && inventory->highScore < score && highScoreCounter)
        highScoreCounter->text = engine::numberText(score);
    if (secondBallHasSpawned) return;
    const int q = scoreRequiredForSecondBall;
    // With the default threshold of 10, scores 7, 8 and 9 sound preWhistle and 10 sounds
    // spawnWhistle.
    if (score < q - 3) return;
    if (score < q && preWhistle) preWhistle->play();
    if (score == q) {
        if (spawnWhistle) spawnWhistle->play();
        if (ballSpawnerScript) ballSpawnerScript->ballNumber = 2;
        // Keeps later calls from asking again; gameOver::ResetLevel clears it for the next game.
        secondBallHasSpawned = true;
    }
}

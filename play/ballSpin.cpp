/*
 * Turns its object each frame at the signed speed BallSpin last picked, and holds it still once
 * gameOver reports the game ended.
 */
#include "play/ballSpin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "play/gameOver.h"

void ballSpin::start() {
    if (engine::GameObject* h = scene().findWithLabel("Game Handler"))
        gameOverScript = h->getComponent<gameOver>();
}

void ballSpin::recycle() {
    spinDirection = 0;
    spinSpeed = 0;
    gameOverScript = nullptr;
}

void ballSpin::BallSpin(float newPosition, float previousPosition) {
    spinSpeed = engine::random::range(minimumSpinSpeed, maximumSpinSpeed);
    // Equal positions match neither branch, so the earlier spinDirection stays in force although
    // spinSpeed was drawn anew.
    if (newPosition > previousPosition)
        spinDirection = -spinSpeed;  // rolling right turns clockwise
    else if (newPosition < previousPosition) spinDirection = spinSpeed;
}

void ballSpin::update() {
    if (gameOverScript && gameOverScript->gameHasEnded) return;
    gameObject().rotate(spinDirection * engine::time().deltaTime);
}

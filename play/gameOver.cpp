#include "play/gameOver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "play/ballMovement.h"

void gameOver::GameOver() {
    if (gameHasEnded) return;
    gameHasEnded = true;
    for (engine::GameObject* ball : scene().findAllWithLabel("Ball"))
        if (auto* m = ball->getComponent<ballMovement>()) m->FreezeBalls();
}

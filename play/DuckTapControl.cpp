#include "play/DuckTapControl.h"

#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "play/DuckHop.h"
#include "play/gameOver.h"
#include "play/locationSpawner.h"

using engine::Vec3;

void DuckTapControl::start() { startSequence(Setup()); }

engine::Sequence DuckTapControl::Setup() {
    while (!locSpawn || !locSpawn->hasFinishedInitializing) co_await engine::NextFrame();
    locations = &locSpawn->locations;
    float minimum = std::numeric_limits<float>::infinity();
    const Vec3 duck = gameObject().position();
    for (size_t i = 0; i < locations->size(); ++i) {
        const float d = engine::distance((*locations)[i]->position(), duck);
        if (d < minimum) {
            startPosition = (*locations)[i];
            startPositionID = static_cast<int>(i);
            minimum = d;
        }
    }
    currentPosition = startPosition;
    currentPositionID = startPositionID;
    engine::input().multiTouchEnabled = true;
}

void DuckTapControl::update() {
    // A frozen game (paused, or under the advert) takes no steps: the arrows are the panel's.
    if (engine::time().timeScale == 0) return;
    const engine::Input& in = engine::input();
    if (in.keyDown(engine::Key::Right)) MoveRight();
    if (in.keyDown(engine::Key::Left)) MoveLeft();
}

void DuckTapControl::MoveRight() {
    if (!ready() || currentPositionID + 1 == count() || isMoving ||
        (gameOverScript && gameOverScript->gameHasEnded))
        return;
    newPositionID = currentPositionID + 1;
    newPosition = (*locations)[newPositionID];
    startSequence(Glide(true));
}

void DuckTapControl::MoveLeft() {
    if (!ready() || currentPositionID == 0 || isMoving ||
        (gameOverScript && gameOverScript->gameHasEnded))
        return;
    newPositionID = currentPositionID - 1;
    newPosition = (*locations)[newPositionID];
    startSequence(Glide(true));
}

void DuckTapControl::MoveToCenter() {
    if (!startPosition) return;  // the row is not built yet: the duck is still where it began
    newPosition = startPosition;
    newPositionID = startPositionID;
    startSequence(Glide(false));
}

engine::Sequence DuckTapControl::Glide(bool withSound) {
    isMoving = true;
    float t = 0;
    if (withSound && moveSfx) moveSfx->play();
    engine::GameObject& duck = gameObject();
    while (t < timeTakenToMove) {
        const Vec3 p = duck.position();
        duck.setPosition(Vec3(engine::lerp(currentPosition->position().x, newPosition->position().x,
                                           t / timeTakenToMove),
                              p.y, p.z));
        if (hop) hop->Glide(t / timeTakenToMove);
        t += engine::time().deltaTime;
        co_await engine::NextFrame();
    }
    const Vec3 p = duck.position();
    duck.setPosition(Vec3(newPosition->position().x, p.y, p.z));
    isMoving = false;
    currentPosition = newPosition;
    currentPositionID = newPositionID;
    if (hop) hop->Land(currentPositionID);
}

// The duck stops where it is, mid-glide too, and keeps isMoving and currentPosition: the next
// game's MoveToCenter glides from the location it was leaving, so its first frame shows the duck
// back there (and the hop standing) before it glides home.
void DuckTapControl::GameOver() { stopAllSequences(); }

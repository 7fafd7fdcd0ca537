/*
 * Moves a ball through a repeating cycle: physics pulls it down, a floor contact calls Bounce, and
 * update then damps it upward until it nears its apex and falls again. The falling and bouncing
 * flags divide the work: fixedUpdate pushes only while falling, update drives the height only
 * while bouncing, and the sideways drift runs in both phases. Bounce also handles sound and score
 * and picks the next target. Because recycle clears the references, a reused ball needs start to
 * run again before it can move.
 */
#include "play/ballMovement.h"

#include <limits>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "play/ballSpin.h"
#include "play/difficulty.h"
#include "play/gameOver.h"
#include "play/locationSpawner.h"
#include "play/scoreHandler.h"

using engine::GameObject;

void ballMovement::start() {
    engine::Scene& s = scene();
    // Kept: a label this long would be a heap string made at every ball's start.
    static const std::string kRow = "Bounce Location Spawner";
    if (GameObject* o = s.findWithLabel(kRow))
        locationSpawnerScript = o->getComponent<locationSpawner>();
    if (GameObject* h = s.findWithLabel("Game Handler")) {
        scoreHandlerScript = h->getComponent<scoreHandler>();
        difficultyScript = h->getComponent<difficulty>();
        gameOverScript = h->getComponent<gameOver>();
    }
    ballSpinScript = gameObject().getComponentInChildren<ballSpin>(true);
    bounceSound = gameObject().getComponent<engine::AudioSource>();
    duck = s.findWithLabel("Duck");
    body = gameObject().getComponent<engine::RigidBody>();
    if (locationSpawnerScript) floorPosition = locationSpawnerScript->gameObject().position().y;
    // newBouncePosition is deliberately absent from this list: the spawner writes the spawn x into
    // it when it builds the ball, and a reset here could lose that.
    previousBouncePosition = 0;
    firstBounce = true;
    falling = true;
    bouncing = false;
    freezeBall = false;
    // Fills the flight values now, so that a physics step before the first update already has a
    // fall speed.
    UpdateFlightValues();
}

// What a game and the spawner changed goes back to a fresh ball's values; the template's stay.
void ballMovement::recycle() {
    useRippleOnBounce = false;
    positionOneAnimators = positionTwoAnimators = positionThreeAnimators = nullptr;
    positionFourAnimators = positionFiveAnimators = nullptr;
    pitch = 0;
    ballState = 0;
    locationNumber = 0;
    firstBounce = true;
    falling = true;
    bouncing = false;
    freezeBall = false;
    pitchShift = false;
    fallSpeed = bounceHeight = bounceSmoothTime = ballTravelSmoothTime = 0;
    floorPosition = 0;
    newBouncePosition = 0;
    previousBouncePosition = 0;
    bounceVelocity = 0;
    ballTravelVelocity = 0;
    locationSpawnerScript = nullptr;
    scoreHandlerScript = nullptr;
    difficultyScript = nullptr;
    gameOverScript = nullptr;
    ballSpinScript = nullptr;
    bounceSound = nullptr;
    duck = nullptr;
    body = nullptr;
}

void ballMovement::fixedUpdate() {
    if (!body) return;
    // While the ball rises or is frozen, its velocity is cleared at every step so that no leftover
    // push fights the height update sets.
    if (!falling || freezeBall) body->setVelocity({0, 0});
    else body->addForce({0, -fallSpeed});
}

void ballMovement::UpdateFlightValues() {
    // Where a start value equals its end value, as in the header's defaults, the difficulty has no
    // effect on it.
    if (difficultyIncrease && difficultyScript) {
        fallSpeed =
            engine::lerp(startFallSpeed, endFallSpeed, difficultyScript->GetDifficultyPercent());
        bounceHeight = engine::lerp(startBounceHeight, endBounceHeight,
                                    difficultyScript->GetDifficultyPercent());
        bounceSmoothTime = engine::lerp(startBounceSmoothTime, endBounceSmoothTime,
                                        difficultyScript->GetDifficultyPercent());
        ballTravelSmoothTime = engine::lerp(startBallTravelSmoothTime, endBallTravelSmoothTime,
                                            difficultyScript->GetDifficultyPercent());
    } else {
        fallSpeed = startFallSpeed;
        bounceHeight = startBounceHeight;
        bounceSmoothTime = startBounceSmoothTime;
        ballTravelSmoothTime = startBallTravelSmoothTime;
    }
}

void ballMovement::update() {
    GameObject& self = gameObject();
    if (freezeBall) {
        // Returning here skips the damping too, so a frozen ball keeps its place.
        if (body) body->setVelocity({0, 0});
        return;
    }
    UpdateFlightValues();
    const float dt = engine::time().deltaTime;
    engine::Vec3 p = self.position();
    // The damping keeps its speed in ballTravelVelocity between frames, so a new target bends the
    // path instead of jerking it.
    const float x =
        engine::smoothDamp(p.x, newBouncePosition, ballTravelVelocity, ballTravelSmoothTime, dt);
    self.setPosition(engine::Vec3(x, p.y, 0));
    if (bouncing) {
        p = self.position();
        const float apex = floorPosition + bounceHeight;
        const float y = engine::smoothDamp(p.y, apex, bounceVelocity, bounceSmoothTime, dt);
        self.setPosition(engine::Vec3(p.x, y, 0));
        // Damping only creeps up on the apex, so the ball turns one unit short of it: with the
        // floor at 0 and a bounce height of 15, it starts to fall once y reaches 14.
        if (y >= apex - 1) {
            falling = true;
            bouncing = false;
        }
    }
}

void ballMovement::onCollisionEnter(GameObject& other) {
    // A contact while the ball is already rising is ignored, so one landing cannot score twice.
    if (other.label == "Floor" && !bouncing) Bounce();
}

void ballMovement::onTriggerEnter(GameObject& other) {
    // Once the game has ended, another touch does not end it a second time.
    if (other.label == "Duck" && gameOverScript && !gameOverScript->gameHasEnded)
        gameOverScript->GameOver();
}

// Plays out the landing first and picks the next target second. The order matters because the
// ripple reads locationNumber, which the picks further down can overwrite.
void ballMovement::Bounce() {
    if (firstBounce) {
        // The first landing only brings the ball into play: silent, scoreless, no ripple.
        firstBounce = false;
    } else if (!canScore) {
        if (bounceSound) bounceSound->play();
        if (useRippleOnBounce) WaterRippleAnimation();
    } else {
        pitch = pitchShift ? engine::random::range(minimumBouncePitch, maximumBouncePitch) : 1.f;
        if (bounceSound) {
            bounceSound->setPitch(pitch);
            bounceSound->play();
        }
        // 998 is the last score that still earns points: at one point per bounce it becomes 999
        // and stays there.
        if (scoreHandlerScript && scoreHandlerScript->score <= 998) {
            scoreHandlerScript->score += scorePerBounce;
            scoreHandlerScript->UpdateScore();
        }
        if (useRippleOnBounce) WaterRippleAnimation();
    }

    const std::vector<GameObject*> empty;
    const auto& transforms =
        locationSpawnerScript ? locationSpawnerScript->locationsTransform : empty;
    const auto& locations = locationSpawnerScript ? locationSpawnerScript->locations : empty;
    // A null location leaves the target as it was, so a missing row or an empty list does no harm
    // to newBouncePosition.
    auto target = [&](GameObject* loc) {
        if (loc) newBouncePosition = loc->position().x;
    };
    if (randomiseBall) {
        const int a = chancesToAccuratelyTargetPlayer, l = chancesToLooselyTargetPlayer,
                  r = chancesToRandomlyBounce;
        // The upper bound is exclusive. With chances of 1, 1 and 1 the roll is 0 to 3: 0 and 1
        // take the closest location, 2 the second closest and 3 a random one.
        ballState = engine::random::range(0, a + l + r + 1);
        if (ballState <= a) target(GetClosestBounceLocation(transforms));
        else if (ballState <= a + l) target(GetSecondClosestBounceLocation(transforms));
        else RandomPick();
    } else if (edgeBouncesOnly) {
        // Saved before the target changes, since the spin call below is given both the old and the
        // new position.
        previousBouncePosition = newBouncePosition;
        if (!locations.empty()) {
            // An exact compare works because the target is an unchanged copy of a location's x.
            // From the front the ball goes to the back; from anywhere else, its spawn point
            // included, it goes to the front.
            if (newBouncePosition == locations.front()->position().x) target(locations.back());
            else target(locations.front());
        }
    } else if (ballCanTrackPlayer) {
        target(ballHasAChanceToMiss ? GetSecondClosestBounceLocation(transforms)
                                    : GetClosestBounceLocation(transforms));
    } else {
        RandomPick();
    }

    if (ballSpinScript) ballSpinScript->BallSpin(newBouncePosition, previousBouncePosition);

    // Hands the ball over from physics to damping. The speed and turn left from the impact are
    // cleared so that neither carries into the rise.
    falling = false;
    if (body) {
        body->setVelocity({0, 0});
        body->setAngularVelocity(0);
    }
    bouncing = true;
}

void ballMovement::RandomPick() {
    previousBouncePosition = newBouncePosition;
    if (!locationSpawnerScript) return;  // no row to pick from: keep the target
    const auto& locations = locationSpawnerScript->locations;
    // With fewer than two distinct x positions no other location exists; give up rather
    // than spin forever.
    bool anyOther = false;
    for (GameObject* l : locations) anyOther |= l->position().x != previousBouncePosition;
    if (!anyOther) return;
    // Draws again until x differs from the last target; the check above ensures that such a
    // location can come up.
    do {
        locationNumber = engine::random::range(0, static_cast<int>(locations.size()));
        newBouncePosition = locations[locationNumber]->position().x;
    } while (newBouncePosition == previousBouncePosition);
}

// Besides returning the nearest entry, this stores its index in locationNumber, which later
// selects the ripple list. On a tie the earlier entry wins. An empty list gives null and leaves
// the index alone; without a duck, distances are measured from the default position.
GameObject* ballMovement::GetClosestBounceLocation(const std::vector<GameObject*>& list) {
    GameObject* best = nullptr;
    float minimum = std::numeric_limits<float>::infinity();
    const engine::Vec3 d = duck ? duck->position() : engine::Vec3();
    for (size_t i = 0; i < list.size(); ++i) {
        const float dist = engine::distance(list[i]->position(), d);
        if (dist < minimum) {
            best = list[i];
            locationNumber = static_cast<int>(i);
            minimum = dist;
        }
    }
    return best;
}

// The first call finds the entry to leave out, then the loop searches the rest and overwrites
// locationNumber. With the duck at x = 0 and locations at -1, 2 and 5 on its level, -1 is left out
// and 2 is returned with index 1. With a single location, that one is returned.
GameObject* ballMovement::GetSecondClosestBounceLocation(const std::vector<GameObject*>& list) {
    GameObject* closest = GetClosestBounceLocation(list);
    GameObject* best = nullptr;
    float minimum = std::numeric_limits<float>::infinity();
    const engine::Vec3 d = duck ? duck->position() : engine::Vec3();
    for (size_t i = 0; i < list.size(); ++i) {
        const float dist = engine::distance(list[i]->position(), d);
        if (dist < minimum && list[i] != closest) {
            best = list[i];
            locationNumber = static_cast<int>(i);
            minimum = dist;
        }
    }
    return best ? best : closest;
}

void ballMovement::WaterRippleAnimation() {
    const Ripples* lists[] = {positionOneAnimators, positionTwoAnimators, positionThreeAnimators,
                              positionFourAnimators, positionFiveAnimators};
    // Indexes 0 to 4 match the five lists; a longer row, or a list that was not set, simply shows
    // no ripple.
    if (locationNumber < 0 || locationNumber > 4 || !lists[locationNumber]) return;
    for (engine::Animator* a : *lists[locationNumber]) {
        a->setTrigger("Reset");
        a->setTrigger("Bounce");
    }
}

// Both halves are needed: the flag stops update from moving the ball by position, and the frozen
// body stops physics from moving it.
void ballMovement::FreezeBalls() {
    freezeBall = true;
    if (body) {
        body->freezeAll();
        body->setVelocity({0, 0});
    }
}

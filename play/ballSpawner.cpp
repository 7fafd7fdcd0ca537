/*
 * Builds a game's balls on request through ballNumber: 1 builds the first ball at once and readies
 * a fresh sequence for the second, while 2 starts that sequence, which waits and then builds. Each
 * ball appears at one of two points beyond the ends of the location row. It comes from a pool kept
 * for its type and look, and BuildBall then gives it its sound, starting target and ripple lists.
 */
#include "play/ballSpawner.h"

#include "data/BallObject.h"
#include "data/InventoryObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "menu/SoundController.h"
#include "play/ballMovement.h"
#include "play/locationSpawner.h"

using engine::GameObject;
using engine::Vec3;

namespace {
engine::GameObject& marker(engine::Scene& s) { return s.createObject("Ball Spawn Location"); }
}  // namespace

void ballSpawner::start() {
    if (GameObject* o = scene().findWithLabel("Bounce Location Spawner")) {
        locationSpawnerScript = o->getComponent<locationSpawner>();
        floorPosition = o->position().y;
    }
    // Without a row the spawn points stand either side of x = 0, as for an empty row.
    static const std::vector<GameObject*> kNoRow;
    const auto& locs = locationSpawnerScript ? locationSpawnerScript->locations : kNoRow;
    const engine::Template prefab = ballSpawnLocationPrefab ? ballSpawnLocationPrefab : marker;
    const float firstX = locs.empty() ? 0.f : locs.front()->position().x;
    const float lastX = locs.empty() ? 0.f : locs.back()->position().x;
    // The first and last entries are taken as the ends of the row, so its order matters: ends at
    // -8 and 8 with a distance of 3 give spawn points at -11 and 11.
    spawnLocation1 =
        &scene().instantiate(prefab, Vec3(firstX - ballSpawnLocationDistance, floorPosition, 0),
                             gameObject().rotation());
    spawnLocation2 = &scene().instantiate(
        prefab, Vec3(lastX + ballSpawnLocationDistance, floorPosition, 0), gameObject().rotation());
    pendingSecondBall_ = SpawnSecondBall();
    ballNumber = 0;
    // One of each ball built ahead as the scene loads, so the first game in it builds none.
    if (ballOneType) scene().prepare(ballOf(ballOneType, lookOf(false)), 1);
    if (ballTwoType) scene().prepare(ballOf(ballTwoType, lookOf(true)), 1);
    // The balls in flight hang from the spawner: room for both, so a game's balls take none.
    gameObject().reserveChildren(gameObject().children().size() + 2);
}

// Null means no skin, and ballOf then builds the plain type.
const BallObject* ballSpawner::lookOf(bool secondBall) const {
    if (!inventory) return nullptr;
    return secondBall ? inventory->equippedBallSkinTwo : inventory->equippedBallSkinOne;
}

void ballSpawner::ChooseSpawnLocation(float h) {
    bounceHeight = h;
    // The range yields 0 or 1, an even choice between the two sides.
    spawnLoc = engine::random::range(0, 2) == 0 ? spawnLocation1 : spawnLocation2;
    spawnLoc->setPosition(Vec3(spawnLoc->position().x, floorPosition + h, 0));
}

void ballSpawner::update() {
    if (ballNumber == 2) {
        secondBallHasSpawned = true;
        // Moving the sequence out empties the slot until the next first ball refills it.
        // ballNumber is cleared by the sequence's own first line.
        _SpawnSecondBall = startSequence(std::move(pendingSecondBall_));
        // A second request in the same game finds no fresh sequence; drop it.
        if (!_SpawnSecondBall) ballNumber = 0;
    } else if (ballNumber == 1) {
        ChooseSpawnLocation(15);
        BuildBall(ballOneType, false);
        ballNumber = 0;
        pendingSecondBall_ = SpawnSecondBall();
    }
}

// Stopped during its wait, the sequence never reaches BuildBall, so no second ball appears.
void ballSpawner::StopSecondBallFromSpawning() { stopSequence(_SpawnSecondBall); }

engine::Sequence ballSpawner::SpawnSecondBall() {
    ballNumber = 0;
    co_await engine::Wait(spawnDelay);
    // Takes the height from the ball built last, whose bounce height may have moved with the
    // difficulty.
    ChooseSpawnLocation(ballMovementScript ? ballMovementScript->bounceHeight : 15.f);
    BuildBall(ballTwoType, true);
}

// Finds or creates the pooled template for a type and look. The type is matched by address and
// captured by reference, so callers must pass a template that lives as long as the pool, not a
// temporary. The look is part of the key because a pooled ball keeps its skin.
const engine::Template& ballSpawner::ballOf(const engine::Template& type, const BallObject* look) {
    for (const BallKind& k : kinds_)
        if (k.type == &type && k.look == look) return k.make;
    engine::Template skin = look ? look->ballPrefab : engine::Template{};
    auto build = [&type, skin](engine::Scene& s) -> GameObject& {
        GameObject& ball = type(s);
        if (skin) s.instantiate(skin, Vec3(), 0, &ball).localPosition = Vec3();
        return ball;
    };
    auto reset = [this](GameObject& ball) {
        if (resetBall) resetBall(ball);
    };
    kinds_.push_back({&type, look, engine::pooled(build, reset)});
    return kinds_.back().make;
}

// ChooseSpawnLocation must run first, since spawnLoc is read here. The sound comes from the first
// skin for both balls; only the look differs.
void ballSpawner::BuildBall(const engine::Template& type, bool secondBall) {
    BallObject* sound = inventory ? inventory->equippedBallSkinOne : nullptr;
    const BallObject* look = lookOf(secondBall);
    newBall = &scene().instantiate(ballOf(type, look), spawnLoc->position(),
                                   gameObject().rotation(), &gameObject());
    ballSound = newBall->getComponent<engine::AudioSource>();
    if (ballSound && sound) {
        ballSound->setClip(sound->bounceSound);
        ballSound->setVolume(sound->bounceVolume);
    }
    // The picture hangs below the ball as its last part.
    newBallSkin = look && look->ballPrefab && !newBall->children().empty()
                      ? newBall->children().back()
                      : nullptr;
    ballMovementScript = newBall->getComponent<ballMovement>();
    if (ballMovementScript) {
        // Aiming at its own spawn x makes the ball drop straight down until its first bounce picks
        // a target.
        ballMovementScript->newBouncePosition = spawnLoc->position().x;
        // Only ever switched on here; recycle switches it off again for a reused ball.
        if (sound && sound->pitchShift) ballMovementScript->pitchShift = true;
        if (useRippleOnBounce) {
            ballMovementScript->useRippleOnBounce = true;
            // The ball keeps pointers to these lists, so the spawner must outlive it.
            ballMovementScript->positionOneAnimators = &positionOneAnimators;
            ballMovementScript->positionTwoAnimators = &positionTwoAnimators;
            ballMovementScript->positionThreeAnimators = &positionThreeAnimators;
            ballMovementScript->positionFourAnimators = &positionFourAnimators;
            ballMovementScript->positionFiveAnimators = &positionFiveAnimators;
        }
    }
    if (ballSound && soundController) {
        // Registered at the skin's volume first, so unmuting later brings that volume back.
        soundController->AddSFXSource(ballSound);
        if (inventory && inventory->sfxMute) ballSound->setVolume(0);
    }
}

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
    const auto& locs = locationSpawnerScript->locations;
    const engine::Template prefab = ballSpawnLocationPrefab ? ballSpawnLocationPrefab : marker;
    const float firstX = locs.empty() ? 0.f : locs.front()->position().x;
    const float lastX = locs.empty() ? 0.f : locs.back()->position().x;
    spawnLocation1 =
        &scene().instantiate(prefab, Vec3(firstX - ballSpawnLocationDistance, floorPosition, 0),
                             gameObject().rotation());
    spawnLocation2 = &scene().instantiate(
        prefab, Vec3(lastX + ballSpawnLocationDistance, floorPosition, 0), gameObject().rotation());
    pendingSecondBall_ = SpawnSecondBall();
    ballNumber = 0;
}

void ballSpawner::ChooseSpawnLocation(float h) {
    bounceHeight = h;
    spawnLoc = engine::random::range(0, 2) == 0 ? spawnLocation1 : spawnLocation2;
    spawnLoc->setPosition(Vec3(spawnLoc->position().x, floorPosition + h, 0));
}

void ballSpawner::update() {
    if (ballNumber == 2) {
        secondBallHasSpawned = true;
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

void ballSpawner::StopSecondBallFromSpawning() { stopSequence(_SpawnSecondBall); }

engine::Sequence ballSpawner::SpawnSecondBall() {
    ballNumber = 0;
    co_await engine::Wait(spawnDelay);
    ChooseSpawnLocation(ballMovementScript ? ballMovementScript->bounceHeight : 15.f);
    BuildBall(ballTwoType, true);
}

void ballSpawner::BuildBall(const engine::Template& type, bool secondBall) {
    BallObject* sound = inventory ? inventory->equippedBallSkinOne : nullptr;
    BallObject* look =
        inventory ? (secondBall ? inventory->equippedBallSkinTwo : inventory->equippedBallSkinOne)
                  : nullptr;
    newBall =
        &scene().instantiate(type, spawnLoc->position(), gameObject().rotation(), &gameObject());
    ballSound = newBall->getComponent<engine::AudioSource>();
    if (ballSound && sound) {
        ballSound->setClip(sound->bounceSound);
        ballSound->setVolume(sound->bounceVolume);
    }
    newBallSkin = nullptr;
    if (look && look->ballPrefab) {
        newBallSkin = &scene().instantiate(look->ballPrefab, Vec3(), 0, newBall);
        newBallSkin->localPosition = Vec3();
    }
    ballMovementScript = newBall->getComponent<ballMovement>();
    if (ballMovementScript) {
        ballMovementScript->newBouncePosition = spawnLoc->position().x;
        if (sound && sound->pitchShift) ballMovementScript->pitchShift = true;
        if (useRippleOnBounce) {
            ballMovementScript->useRippleOnBounce = true;
            ballMovementScript->positionOneAnimators = &positionOneAnimators;
            ballMovementScript->positionTwoAnimators = &positionTwoAnimators;
            ballMovementScript->positionThreeAnimators = &positionThreeAnimators;
            ballMovementScript->positionFourAnimators = &positionFourAnimators;
            ballMovementScript->positionFiveAnimators = &positionFiveAnimators;
        }
    }
    if (ballSound && soundController) {
        soundController->sfx.push_back(ballSound);
        soundController->originalSfxVolume.push_back(ballSound->volume());
        if (inventory && inventory->sfxMute) ballSound->setVolume(0);
    }
}

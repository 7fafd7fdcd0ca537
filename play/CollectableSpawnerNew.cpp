/*
 * Runs one timed spawn at a time. update() starts SpawnCollectable() when canSpawn is set, the
 * score is high enough and isSpawning is clear; the sequence clears isSpawning at its end, which
 * lets a later frame start the next. After its wait it picks a location and calls SpawnKiller() or
 * SpawnGem(), which share killerCounter and place their objects through SpawnAbove().
 */
#include "play/CollectableSpawnerNew.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "play/difficulty.h"
#include "play/locationSpawner.h"
#include "play/scoreHandler.h"

namespace {
// How far below its own position the lowest of the object's pictures can reach, at any turn.
float reachBelow(const engine::GameObject& o, float originY) {
    float reach = 0;
    if (auto* r = o.getComponent<engine::SpriteRenderer>()) {
        const engine::Vec2 d = r->drawSize();
        // Half the diagonal covers the picture however it is rotated. With originY 10, a child at
        // height 9 and a 3 by 4 picture, the reach is 1 + 2.5 = 3.5.
        reach = originY - o.position().y + std::hypot(d.x, d.y) / 2;
    }
    for (const engine::GameObject* c : o.children())
        reach = std::max(reach, reachBelow(*c, originY));
    return reach;
}
}  // namespace

void CollectableSpawnerNew::start() {
    // The upper bound is left out, as in the index draws below, so 3 and 5 give 3 or 4 killer
    // turns.
    killersBeforeGem = engine::random::range(minKillersBeforeGem, maxKillersBeforeGem);
    minSecondsBetweenSpawn = lowDifficultyMinSecondsBetweenSpawn;
    maxSecondsBetweenSpawn = lowDifficultyMaxSecondsBetweenSpawn;
    _SpawnCollectable = {};
    canSpawn = false;
}

void CollectableSpawnerNew::update() {
    // The comparison is strict: with a threshold of 5, spawning begins at a score of 6.
    if (canSpawn && !isSpawning && score && score->score > scoreBeforeCollectableSpawns) {
        isSpawning = true;
        _SpawnCollectable = startSequence(SpawnCollectable());
    }
}

void CollectableSpawnerNew::StopCurrentSpawn() {
    stopSequence(_SpawnCollectable);
    // A stopped sequence never reaches its own reset of this flag, and update() would then start
    // no other.
    isSpawning = false;
}

void CollectableSpawnerNew::GetNextTimeBetweenSpawn() {
    // Without a difficulty script the low-difficulty times apply. At 0.5 the default limits become
    // 1.75 and 3 seconds.
    const float p = difficultyScript ? difficultyScript->GetKillerDifficultyPercent() : 0.f;
    minSecondsBetweenSpawn =
        engine::lerp(lowDifficultyMinSecondsBetweenSpawn, maxDifficultyMinSecondsBetweenSpawn, p);
    maxSecondsBetweenSpawn =
        engine::lerp(lowDifficultyMaxSecondsBetweenSpawn, maxDifficultyMaxSecondsBetweenSpawn, p);
    secondsTilNextSpawn = engine::random::range(minSecondsBetweenSpawn, maxSecondsBetweenSpawn);
}

engine::Sequence CollectableSpawnerNew::SpawnCollectable() {
    GetNextTimeBetweenSpawn();
    co_await engine::Wait(secondsTilNextSpawn);
    const int count = locSpawner ? static_cast<int>(locSpawner->locations.size()) : 0;
    // With fewer than two locations no other spot exists: stay put instead of drawing forever.
    if (nextSpawnLocationNumber == previousSpawnLocationNumber && count >= 2) {
        // Both numbers are equal at the start of a normal turn, because the last one copied next
        // into previous, so this draws until the spot changes. Both begin at 0, so the first drop
        // is never above location 0.
        while (nextSpawnLocationNumber == previousSpawnLocationNumber)
            nextSpawnLocationNumber = engine::random::range(0, count);
    }
    previousSpawnLocationNumber = nextSpawnLocationNumber;
    // canSpawn may have been cleared during the wait, so it is tested again; the turn then passes
    // without a drop.
    if (canSpawn && count > 0) {
        if (killerCounter < killersBeforeGem) SpawnKiller();
        else SpawnGem();
    }
    GetNextTimeBetweenSpawn();
    isSpawning = false;
}

void CollectableSpawnerNew::SpawnAbove(const engine::Template& t, int location) {
    if (!t || !locSpawner || location < 0 ||
        location >= static_cast<int>(locSpawner->locations.size()))
        return;
    engine::GameObject* loc = locSpawner->locations[location];
    // The template's own position is its drop offset above the location.
    engine::GameObject& o = scene().instantiateLocal(t, *loc);
    // A taller view (a narrow window widens the camera) would show it appear: it always starts
    // wholly above the visible top and falls into view.
    if (const engine::Camera* cam = scene().mainCamera) {
        const float top = cam->gameObject().position().y + cam->orthographicSize;
        const engine::Vec3 p = o.position();
        const float lowest = p.y - reachBelow(o, p.y);
        // With the top at 5, the object at 6 and a reach of 2, its lowest point is 4, so it is
        // raised by 1 to 7.
        if (lowest < top) o.setPosition(engine::Vec3(p.x, p.y + (top - lowest), p.z));
    }
}

void CollectableSpawnerNew::SpawnKiller() {
    const int kinds = static_cast<int>(killerCollectables.size());
    if (kinds == 0) return;
    const int n = nextSpawnLocationNumber;
    const int a = engine::random::range(0, kinds);
    // Picks a kind different from the first for the second of a pair; with a single kind it
    // returns the same one, as the loop could not end otherwise.
    auto other = [&] {
        int b = a;
        while (kinds > 1 && b == a) b = engine::random::range(0, kinds);
        return b;
    };
    // Locations 1 and 3 also fill their outer neighbour, 0 or 4; any other location gets one
    // killer. SpawnAbove() ignores a neighbour the row does not have.
    if (n == 1) {
        SpawnAbove(killerCollectables[a], 1);
        SpawnAbove(killerCollectables[other()], 0);
    } else if (n == 3) {
        SpawnAbove(killerCollectables[a], 3);
        SpawnAbove(killerCollectables[other()], 4);
    } else {
        SpawnAbove(killerCollectables[a], n);
    }
    // A pair counts as one turn towards the gem.
    ++killerCounter;
}

void CollectableSpawnerNew::SpawnGem() {
    SpawnAbove(gemCollectable, nextSpawnLocationNumber);
    killerCounter = 0;
    killersBeforeGem = engine::random::range(minKillersBeforeGem, maxKillersBeforeGem);
}

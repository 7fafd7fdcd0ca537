#pragma once
// Drops gems and killers onto the row once the score passes a threshold: a few killers, then
// a gem, each above a different location, at intervals that shrink with the difficulty.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace engine {
class AudioSource;
}
class difficulty;
class locationSpawner;
class scoreHandler;

class CollectableSpawnerNew : public engine::Component {
  public:
    // Good Collectables
    engine::Template gemCollectable;
    engine::AudioSource* gemPickupSfx = nullptr;
    // Bad Collectables
    std::vector<engine::Template> killerCollectables;
    // Spawning Options - Killers before a gem spawns
    int minKillersBeforeGem = 3;
    int maxKillersBeforeGem = 5;
    // Spawning Options - Score before collectables spawn
    int scoreBeforeCollectableSpawns = 5;
    // Spawning Options - Seconds between individual spawns (Low Difficulty)
    float lowDifficultyMinSecondsBetweenSpawn = 2.5f;
    float lowDifficultyMaxSecondsBetweenSpawn = 4.f;
    // Spawning Options - Seconds between individual spawns (Max Difficulty)
    float maxDifficultyMinSecondsBetweenSpawn = 1.f;
    float maxDifficultyMaxSecondsBetweenSpawn = 2.f;
    // Dependencies
    difficulty* difficultyScript = nullptr;
    locationSpawner* locSpawner = nullptr;
    scoreHandler* score = nullptr;

    int killerCounter = 0;
    int killersBeforeGem = 0;
    float minSecondsBetweenSpawn = 0, maxSecondsBetweenSpawn = 0;
    float secondsTilNextSpawn = 0;
    bool isSpawning = false;
    bool canSpawn = false;
    int nextSpawnLocationNumber = 0;
    int previousSpawnLocationNumber = 0;
    engine::SequenceHandle _SpawnCollectable;

    void CanSpawnTrue() { canSpawn = true; }
    void CanSpawnFalse() { canSpawn = false; }
    void StopCurrentSpawn();
    void GetNextTimeBetweenSpawn();

    void start() override;
    void update() override;

  private:
    engine::Sequence SpawnCollectable();
    void SpawnKiller();
    void SpawnGem();
    void SpawnAbove(const engine::Template& t, int location);
};

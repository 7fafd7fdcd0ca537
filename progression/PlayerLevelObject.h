#pragma once
// One row of the level table: what it takes to leave a level and what reaching it pays.
#include <cstdint>

struct PlayerLevelObject {
    int32_t level = 0;                  // the row's level number, for the author only
    float expRequiredForNextLevel = 0;  // experience to rise from this level to the next
    int32_t expGainedPerPoint = 1;      // experience per score point for a count starting here
    int32_t gemsToAward = 0;            // gems paid when a level-up reaches this level

    PlayerLevelObject() = default;
    PlayerLevelObject(int32_t _level, float _expRequiredForNextLevel, int32_t _expGainedPerPoint,
                      int32_t _gemsToAward)
        : level(_level),
          expRequiredForNextLevel(_expRequiredForNextLevel),
          expGainedPerPoint(_expGainedPerPoint),
          gemsToAward(_gemsToAward) {}
};

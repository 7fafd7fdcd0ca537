#include "progression/PlaytimeCounter.h"

#include "data/InventoryObject.h"
#include "engine/core/Time.h"

void PlaytimeCounter::update() {
    if (!inventory) return;
    inventory->playTimeSeconds += engine::time().deltaTime;
    // The part past 60 is dropped: a carry starts the new minute at exactly 0.
    if (inventory->playTimeSeconds >= 60) {
        inventory->playTimeMinutes += 1;
        inventory->playTimeSeconds = 0;
    }
    if (inventory->playTimeMinutes >= 60) {
        inventory->playTimeHours += 1;
        inventory->playTimeMinutes = 0;
    }
}

/*
 * Turns the record's numbers into the texts of a statistics page. start() writes the counts and
 * the owned skins once, so a later change to them shows only after another call of
 * UpdateAllStats() or of the single method, while update() rewrites the play time each frame. A
 * missing label is passed over, and a missing record or skin list leaves the labels that need it
 * unchanged.
 */
#include "progression/UpdateStats.h"

#include <cmath>
#include <cstdio>

#include "data/BallListObject.h"
#include "data/DuckListObject.h"
#include "data/InventoryObject.h"
#include "engine/core/Math.h"
#include "engine/render/Graphics.h"

namespace {
void put(engine::Text* label, const std::string& value) {
    if (label) label->text = value;
}
}  // namespace

std::string UpdateStats::timePart(float value) {
    // The whole part's own digits, however large: a repaired save may hold the largest float,
    // which no integer type holds. Adding 0 turns -0 into 0.
    const double whole = std::trunc(static_cast<double>(value)) + 0.0;
    // The largest float is about 3.4e38, so its 39 digits, a sign and the closing zero fit.
    char digits[48];
    std::snprintf(digits, sizeof digits, "%.0f", whole);
    // Truncated, not rounded: 7.9 is written as 07 and 59.98 as 59, so the seconds never read 60
    // before the carry.
    return (whole < 10 ? "0" : "") + std::string(digits);
}

void UpdateStats::start() { UpdateAllStats(); }

void UpdateStats::update() { UpdateTime(); }

void UpdateStats::UpdateAllStats() {
    UpdateDeathCount();
    UpdateCapsulePlayed();
    UpdateGemsTotal();
    UpdateExpTotal();
    UpdateDucksUnlocked();
    UpdateBallsUnlocked();
}

void UpdateStats::UpdateTime() {
    if (!inventory) return;
    put(timeSeconds, timePart(inventory->playTimeSeconds));
    put(timeMinutes, timePart(inventory->playTimeMinutes));
    put(timeHours, timePart(inventory->playTimeHours));
}

void UpdateStats::UpdateDeathCount() {
    if (inventory) put(deaths, engine::numberText(inventory->deathCount));
}

void UpdateStats::UpdateCapsulePlayed() {
    if (inventory) put(capsulePlayed, engine::numberText(inventory->capsulePlayed));
}

void UpdateStats::UpdateGemsTotal() {
    if (inventory) put(gemsTotal, engine::numberText(inventory->lifetimeGemsCollected));
}

void UpdateStats::UpdateExpTotal() {
    if (inventory) put(expTotal, engine::numberText(inventory->lifetimeExperiencePoints));
}

void UpdateStats::UpdateDucksUnlocked() {
    if (!inventory || !duckList) return;
    // Owned skins over all skins in the list, such as 3/12.
    put(ducksUnlocked,
        engine::numberText(static_cast<long long>(inventory->unlockedDuckSkins.size())) + "/" +
            engine::numberText(static_cast<long long>(duckList->duckSkins.size())));
}

void UpdateStats::UpdateBallsUnlocked() {
    if (!inventory || !ballList) return;
    put(ballsUnlocked,
        engine::numberText(static_cast<long long>(inventory->unlockedBallSkins.size())) + "/" +
            engine::numberText(static_cast<long long>(ballList->ballSkins.size())));
}

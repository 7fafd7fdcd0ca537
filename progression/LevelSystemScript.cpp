/*
 * Counts a game's score into the record as experience, one point at a time, and raises the
 * player's level when the bar fills. start() measures the bar and saves the label's colour, so it
 * has to run before AddExp(), which doubles the score if asked and starts the AddExperience()
 * sequence. That sequence pauses after each point and, at a level-up, also waits until the wallet
 * has counted the gems. currentLevel is a table index, one less than the record's playerLevel, and
 * isMaxLevel switches the texts and the bar to their final form.
 */
#include "progression/LevelSystemScript.h"

#include <algorithm>

#include "data/InventoryObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"
#include "progression/UpdateWallet.h"

namespace {
void play(engine::AudioSource* s) {
    if (s) s->play();
}
void setText(engine::Text* t, const std::string& value) {
    if (t) t->text = value;
}
// The variant of the player's language; a language none of the four leaves the label as it is.
void setText(engine::Text* t, const language::LocalizedText& value,
             const InventoryObject& inventory) {
    value.applyTo(t, inventory.language);
}
}  // namespace

const PlayerLevelObject* LevelSystemScript::row(int32_t index) const {
    // A record from elsewhere may name a level past the table: read its last row then.
    if (levels.empty()) return nullptr;
    return &levels[static_cast<size_t>(std::clamp<int32_t>(index, 0, int32_t(levels.size()) - 1))];
}

bool LevelSystemScript::lastRow(int32_t index) const {
    // An index past the table counts as the last row too. With an empty table the bound is -1 and
    // index 0 would pass, which is why start() tests for an empty table first.
    return index >= static_cast<int32_t>(levels.size()) - 1;
}

float LevelSystemScript::GetLevelPercentage() const {
    const PlayerLevelObject* r = row(currentLevel);
    // A requirement of 0 or less gives 0 and keeps the division below from running. 10 points of
    // 25 give 0.4.
    if (!inventory || !r || r->expRequiredForNextLevel <= 0) return 0;
    return engine::clamp01(inventory->currentExperiencePoints / r->expRequiredForNextLevel);
}

void LevelSystemScript::start() {
    if (!inventory) return;
    currentLevel = inventory->playerLevel - 1;
    isMaxLevel = !levels.empty() && lastRow(currentLevel);
    if (expBar) {
        // The bar is authored full at x0, so empty is the mirrored -x0 and the travel is 2 * x0.
        // With x0 = 200 and a share of 0.4 the bar stands at -200 + 400 * 0.4 = -40. x0 has to be
        // read before the bar is moved.
        const float x0 = expBar->localPosition.x;
        expBarStartXPos = -x0;
        expBarXLength = 2 * x0;
        expBar->localPosition.x =
            isMaxLevel ? x0 : expBarStartXPos + expBarXLength * GetLevelPercentage();
    }
    followBar();
    if (isMaxLevel) {
        setText(levelText, "");
        setText(level, maxLevelText, *inventory);
        setText(expText, engine::numberText(inventory->lifetimeExperiencePoints));
    } else {
        setText(levelText, engine::numberText(inventory->playerLevel));
        setText(level, levelWordText, *inventory);
        if (const PlayerLevelObject* r = row(currentLevel))
            setText(expText, engine::numberText(inventory->currentExperiencePoints) + "/" +
                                 engine::numberText(r->expRequiredForNextLevel));
    }
    if (plusExpTextObject) plusExpTextObject->setShown(false);
    if (plusExpText) originalColor = plusExpText->color;
}

void LevelSystemScript::followBar() {
    if (!expBar || !plusExpTextObject) return;
    engine::Vec3 at = expBar->localPosition;
    const float lo = expBarStartXPos + plusExpTextInset;
    const float hi = expBarStartXPos + expBarXLength - plusExpTextInset;
    // std::clamp is undefined when lo is above hi, which happens once the inset exceeds half the
    // bar's length; the label then follows the bar unclamped.
    if (lo <= hi) at.x = std::clamp(at.x, lo, hi);
    const engine::Vec3 bar = expBar->parent() ? expBar->parent()->transformPoint(at) : at;
    plusExpTextObject->setPosition({bar.x, plusExpTextObject->position().y, bar.z});
}

void LevelSystemScript::AddExp(int32_t expToAdd) {
    if (plusExpText) plusExpText->color = isMultiplied ? multipliedColor : originalColor;
    // The flag is used up by this call, so one doubling serves one count. A score of 20, doubled
    // at level 6 where a point is worth 2, counts 20 * 2 * 2 = 80.
    if (isMultiplied) expToAdd *= 2;
    isMultiplied = false;
    experienceToAdd = expToAdd;
    startSequence(AddExperience());
}

engine::Sequence LevelSystemScript::AddExperience() {
    // The row of the level the count starts at sets the worth of every point of this count.
    if (const PlayerLevelObject* r = row(currentLevel)) experienceToAdd *= r->expGainedPerPoint;
    if (plusExpTextObject) plusExpTextObject->setShown(true);
    setText(plusExpText, "+" + engine::numberText(experienceToAdd));
    for (int32_t i = 0; i < experienceToAdd && inventory; ++i) {
        // At the top level only the lifetime total grows, and that total is what the label shows
        // there.
        if (!isMaxLevel) inventory->currentExperiencePoints += 1;
        inventory->lifetimeExperiencePoints += 1;
        const PlayerLevelObject* r = row(currentLevel);
        // The top level never rises, whatever a loaded record says its experience is.
        if (!r || isMaxLevel || inventory->currentExperiencePoints < r->expRequiredForNextLevel) {
            updateBarAndTexts();
            play(expBlip);
            co_await engine::Wait(expTimer);
            continue;
        }
        // The point that fills the bar is the level-up itself: the new level starts at 0.
        LevelUp();
        // Cleared after LevelUp() but before the redraw, or the bar would set the old points
        // against the new row: 25 of 40 instead of 0 of 40.
        inventory->currentExperiencePoints = 0;
        updateBarAndTexts();
        play(expBlip);
        co_await engine::Wait(levelUpSFX && levelUpSFX->clip() ? levelUpSFX->clip()->length()
                                                               : 0.f);
        if (updateWallet) {
            if (const PlayerLevelObject* reached = row(currentLevel))
                updateWallet->AddGems(reached->gemsToAward, false);
            while (updateWallet->isCountingUp) co_await engine::NextFrame();
        }
        co_await engine::Wait(levelUpSecondsToWait);
        co_await engine::Wait(expTimer);
    }
    // Also reached when there are no points to count or no record, so a screen waiting on the flag
    // is not held up.
    expTotalled = true;
    co_await engine::NextFrame();
}

void LevelSystemScript::updateBarAndTexts() {
    if (!inventory) return;
    if (isMaxLevel) {
        // Minus the start position is the authored x, where the bar is full.
        if (expBar) expBar->localPosition.x = -expBarStartXPos;
        setText(expText, engine::numberText(inventory->lifetimeExperiencePoints));
        return;
    }
    if (expBar) expBar->localPosition.x = expBarStartXPos + expBarXLength * GetLevelPercentage();
    followBar();
    if (const PlayerLevelObject* r = row(currentLevel))
        setText(expText, engine::numberText(inventory->currentExperiencePoints) + "/" +
                             engine::numberText(r->expRequiredForNextLevel));
}

void LevelSystemScript::LevelUp() {
    engine::logLine("Level up!");
    if (!inventory) return;
    inventory->playerLevel += 1;
    currentLevel = inventory->playerLevel - 1;
    setText(levelText, engine::numberText(inventory->playerLevel));
    play(levelUpSFX);
    setText(gameOverText, rewardText, *inventory);
    if (lastRow(currentLevel)) {
        isMaxLevel = true;
        setText(levelText, "");
        setText(level, maxLevelText, *inventory);
    }
}

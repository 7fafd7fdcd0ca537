#pragma once
// Turns the game's score into experience, one point at a time: moves the bar, ticks, and at
// each full bar raises the level and counts that level's gems into the wallet before going on.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "menu/Language.h"
#include "progression/PlayerLevelObject.h"

namespace engine {
class AudioSource;
class GameObject;
class Text;
}  // namespace engine
class InventoryObject;
class UpdateWallet;

class LevelSystemScript : public engine::Component {
  public:
    InventoryObject* inventory = nullptr;
    UpdateWallet* updateWallet = nullptr;
    engine::Color multipliedColor;  // colour of plusExpText for a doubled count
    // Put into the game-over title at a level-up, in the record's language.
    language::LocalizedText rewardText;
    engine::AudioSource* expBlip = nullptr;
    engine::AudioSource* levelUpSFX = nullptr;  // its clip's length is also a wait
    std::vector<PlayerLevelObject> levels;      // row k belongs to level k + 1
    float expTimer = 0;                         // seconds of game time per counted point
    float levelUpSecondsToWait = 0.5f;
    engine::GameObject* expBar = nullptr;  // moving part, authored at its full position
    engine::Text* levelText = nullptr;
    // The word before the number: levelWordText, and maxLevelText at the top. It is written
    // here at scene start, as the label is hidden until the game ends.
    engine::Text* level = nullptr;
    language::LocalizedText levelWordText;
    engine::Text* expText = nullptr;
    engine::Text* gameOverText = nullptr;
    engine::GameObject* plusExpTextObject = nullptr;  // follows the bar
    engine::Text* plusExpText = nullptr;
    // How far inside either end of the bar (in the bar's own units) the label's centre stays
    // while it follows the bar, so a wide label never hangs past an end.
    float plusExpTextInset = 0;
    language::LocalizedText maxLevelText;
    // The next count is doubled (a rewarded advertisement was watched to the end).
    bool isMultiplied = false;
    // The last count has finished; the game-over screen waits on it and clears it.
    bool expTotalled = false;

    // Starts counting a game's score as experience.
    void AddExp(int32_t expToAdd);
    // Experience of the current level as a share of its requirement, 0..1.
    float GetLevelPercentage() const;
    void LevelUp();

    void start() override;

    bool maxLevelReached() const { return isMaxLevel; }

  private:
    engine::Sequence AddExperience();
    void updateBarAndTexts();
    void followBar();
    const PlayerLevelObject* row(int32_t index) const;
    bool lastRow(int32_t index) const;

    engine::Color originalColor;
    float expBarXLength = 0;
    float expBarStartXPos = 0;
    int32_t currentLevel = 0;
    int32_t experienceToAdd = 0;
    bool isMaxLevel = false;
};

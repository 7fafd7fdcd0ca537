#pragma once
// The gem counter, and the only way gems enter or leave the wallet: one gem per step, with a
// tick and a colour change, so every gain and every spending is seen.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class AudioSource;
class GameObject;
class Image;
class Text;
}  // namespace engine
class InventoryObject;

class UpdateWallet : public engine::Component {
  public:
    engine::Text* walletText = nullptr;
    engine::Image* gemImage = nullptr;  // its colour follows the text's
    InventoryObject* inventory = nullptr;
    engine::AudioSource* countUpSFX = nullptr;
    engine::AudioSource* countDownSFX = nullptr;
    engine::AudioSource* finishedCountingSFX = nullptr;
    float counterTime = 0;  // seconds of game time between two counted gems
    engine::Color addGemColor;
    engine::Color subtractGemColor;
    float colourFadeDuration = 0;
    engine::GameObject* gem = nullptr;  // the icon, moved aside as the number grows
    float xxxPosition = 0;              // icon local x for counts up to 999
    float xxxxPosition = 0;             // 1000 to 9999
    float xxxxxPosition = 0;            // 10000 to 99999
    // A reward count-up is running; the level system waits on it before counting on.
    bool isCountingUp = false;

    // Both start a sequence on the wallet and return at once. `isCollectable` is true for a
    // gem picked up in play: those count without the reward colour and finishing sound.
    void AddGems(int32_t numToAdd, bool isCollectable);
    // The caller makes sure the wallet holds enough; there is no lower bound.
    void SubtractGems(int32_t numToSubtract);

    void start() override;

  private:
    engine::Sequence _AddGems(int32_t numToAdd, bool isCollectable);
    engine::Sequence _SubtractGems(int32_t numToSubtract);
    engine::Sequence FadeToAddColor();
    engine::Sequence FadeToOriginalColor();
    engine::Sequence FadeToSubtractColour();
    engine::Sequence FadeTo(engine::Color target);
    void setColours(engine::Color c);
    void showCount();
    void placeIcon(int32_t count);

    float gemYPos = 0;
    float gemZPos = 0;
    engine::Color startColor;
    int32_t countersCounting = 0;
    int32_t subtractorsSubtracting = 0;
};

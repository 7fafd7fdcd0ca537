#pragma once
// Fills the statistics page from the record: the counts and owned skins once when the scene
// starts (for a page hidden at load, when it is first shown), the play time every frame.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}
class InventoryObject;
class DuckListObject;
class BallListObject;

class UpdateStats : public engine::Component {
  public:
    InventoryObject* inventory = nullptr;
    engine::Text* timeSeconds = nullptr;
    engine::Text* timeMinutes = nullptr;
    engine::Text* timeHours = nullptr;
    engine::Text* deaths = nullptr;
    engine::Text* capsulePlayed = nullptr;
    engine::Text* gemsTotal = nullptr;
    engine::Text* expTotal = nullptr;
    engine::Text* ducksUnlocked = nullptr;
    DuckListObject* duckList = nullptr;
    engine::Text* ballsUnlocked = nullptr;
    BallListObject* ballList = nullptr;

    void UpdateAllStats();
    void UpdateTime();
    void UpdateDeathCount();
    void UpdateCapsulePlayed();
    void UpdateGemsTotal();
    void UpdateExpTotal();
    void UpdateDucksUnlocked();
    void UpdateBallsUnlocked();

    // One part of the play time as the page writes it: whole, with a leading 0 below 10.
    static std::string timePart(float value);

    void start() override;
    void update() override;
};

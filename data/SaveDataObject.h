#pragma once
// Reads the save file when its scene starts and repairs what did not come back, takes the
// McGoose skins off when McGoose mode is over, and clears the record in memory at quit.
// Give its load a low scene order (setOrder<SaveDataObject>(-100)) so components that read the
// record at scene start see the loaded one.
#include "engine/core/Component.h"

class BallObject;
class DatabaseObject;
class DuckObject;
class GameInfoObject;
class InventoryObject;

class SaveDataObject : public engine::Component {
  public:
    // Scene-set.
    InventoryObject* inventory = nullptr;
    DatabaseObject* database = nullptr;
    DuckObject* defaultDuck = nullptr;
    DuckObject* mcGoose = nullptr;
    BallObject* defaultBall = nullptr;
    GameInfoObject* gameInfo = nullptr;

    // Sets the six fields from the run's asset registry; returns *this for chaining.
    SaveDataObject& useRunAssets();

    void start() override;
    void onApplicationQuit() override;

    // Back to the starter skins, McGoose mode off, saved.
    void RevertMcGoose();

  private:
    void equipDefaults();
};

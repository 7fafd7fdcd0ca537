#pragma once
// Adds the game time of every frame to the record's play time, carrying seconds into minutes
// and minutes into hours. It never saves: the time reaches the file with the next save.
#include "engine/core/Component.h"

class InventoryObject;

class PlaytimeCounter : public engine::Component {
  public:
    InventoryObject* inventory = nullptr;

    void update() override;
};

#pragma once
#include "data/ItemObject.h"

// A duck skin: the look of the player's duck.
class DuckObject : public ItemObject {
  public:
    DuckObject() { type = ItemType::Duck; }
};

#pragma once
// Flags that live for one app run and are never saved.
#include "data/DataAsset.h"

class GameInfoObject : public data::DataAsset {
  public:
    bool mcGooseMode = false;     // on from McGoose's trigger until RevertMcGoose
    bool introHasPlayed = false;  // the menu's long intro has played in this run
};

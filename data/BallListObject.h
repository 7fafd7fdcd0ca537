#pragma once
// Every ball skin in the order the skin menu shows them and the capsule machine draws them.
#include <vector>

#include "data/DataAsset.h"

class BallObject;

class BallListObject : public data::DataAsset {
  public:
    std::vector<BallObject*> ballSkins;  // owned by the asset registry
};

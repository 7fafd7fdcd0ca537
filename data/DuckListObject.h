#pragma once
// Every duck skin in the order the skin menu shows them and the capsule machine draws them.
#include <vector>

#include "data/DataAsset.h"

class DuckObject;

class DuckListObject : public data::DataAsset {
  public:
    std::vector<DuckObject*> duckSkins;  // owned by the asset registry
};

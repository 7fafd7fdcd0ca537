#pragma once
// Base of every shared data object (catalogue, skins, lists, inventory, app-run flags). The
// asset registry owns each one for the whole run and gives it a handle that is the same in
// every run; the save file stores references as that handle ("instanceID").
#include <cstdint>

namespace data {

class AssetRegistry;

class DataAsset {
  public:
    DataAsset() = default;
    // A copy is a different object, so it gets no handle of its own until registered.
    DataAsset(const DataAsset&) {}
    DataAsset& operator=(const DataAsset&) { return *this; }
    virtual ~DataAsset() = default;

    // 0 while the asset is not registered.
    int32_t instanceID() const { return instanceID_; }

  private:
    friend class AssetRegistry;
    int32_t instanceID_ = 0;
};

}  // namespace data

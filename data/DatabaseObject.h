#pragma once
// The skin catalogue: a skin's ID is its index in the array of its kind, which is how the save
// file names owned skins. The four maps are rebuilt from the arrays each time it is loaded.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "data/DataAsset.h"
#include "engine/core/Scene.h"

class ItemObject;
class DuckObject;
class BallObject;

class DatabaseObject : public data::DataAsset {
  public:
    // Keys are skins by object identity. operator[] on a missing key would insert one, so read
    // them with find() or the helpers below.
    using IdMap = std::unordered_map<const ItemObject*, int32_t>;
    using SkinMap = std::unordered_map<int32_t, ItemObject*>;

    std::vector<DuckObject*> duckSkins;  // owned by the asset registry
    IdMap GetDuckID;
    SkinMap GetDuckSkin;
    std::vector<BallObject*> ballSkins;
    IdMap GetBallID;
    SkinMap GetBallSkin;

    // Rebuilds the four maps from the arrays (ball maps first). Call after filling the arrays.
    void OnAfterDeserialize();

    // -1 / nullptr when the catalogue lacks the skin or ID.
    int32_t duckID(const ItemObject* skin) const;
    int32_t ballID(const ItemObject* skin) const;
    ItemObject* duckSkin(int32_t id) const;
    ItemObject* ballSkin(int32_t id) const;

    // The play scene's code supplies each ball skin's template; applied to every ball skin now.
    void setBallPrefabFactory(const std::function<engine::Template(const BallObject&)>& factory);
};

#pragma once
// Owns one instance of every data asset for the whole run and names each by a handle that is
// the same in every run: fixed numbers for the catalogue, lists, inventory and flags, and
// kind base + catalogue ID for the skins. New skins are appended to the catalogue, so the
// handles (and IDs) already in players' save files keep naming the same skins.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/DataAsset.h"

class BallListObject;
class BallObject;
class DatabaseObject;
class DuckListObject;
class DuckObject;
class GameInfoObject;
class InventoryObject;

namespace data {

class AssetRegistry {
  public:
    static constexpr int32_t kDatabaseHandle = 1;
    static constexpr int32_t kDuckListHandle = 2;
    static constexpr int32_t kBallListHandle = 3;
    static constexpr int32_t kInventoryHandle = 4;
    static constexpr int32_t kGameInfoHandle = 5;
    static constexpr int32_t kFirstDuckHandle = 1000;
    static constexpr int32_t kFirstBallHandle = 2000;
    static constexpr int32_t kMaxSkinsPerKind = 1000;

    // The catalogue, both lists, the inventory (its database set) and the flags; no skins yet.
    AssetRegistry();
    ~AssetRegistry();
    AssetRegistry(const AssetRegistry&) = delete;
    AssetRegistry& operator=(const AssetRegistry&) = delete;

    DatabaseObject& database() const { return *database_; }
    DuckListObject& duckList() const { return *duckList_; }
    BallListObject& ballList() const { return *ballList_; }
    InventoryObject& inventory() const { return *inventory_; }
    GameInfoObject& gameInfo() const { return *gameInfo_; }
    // The starter skins and the skins McGoose mode equips; never null once a catalogue is in.
    DuckObject* defaultDuck() const { return defaultDuck_; }
    BallObject* defaultBall() const { return defaultBall_; }
    DuckObject* mcGooseDuck() const { return mcGooseDuck_; }
    BallObject* mcGooseBall() const { return mcGooseBall_; }

    // The asset with this handle, or nullptr (also for 0).
    DataAsset* find(int32_t handle) const;
    template <class T>
    T* find(int32_t handle) const {
        return dynamic_cast<T*>(find(handle));
    }

    // Appends a skin to the catalogue array of its kind (its ID is its index there) and
    // registers it under kind base + ID. Call finishCatalogue() after the last one.
    DuckObject& addDuckSkin(std::unique_ptr<DuckObject> skin);
    BallObject& addBallSkin(std::unique_ptr<BallObject> skin);
    // Sets the starter and McGoose skins (also the inventory's default fields) and builds the
    // catalogue's maps. McGoose falls back to the starters when not given.
    void finishCatalogue(DuckObject* defaultDuck, BallObject* defaultBall,
                         DuckObject* mcGooseDuck = nullptr, BallObject* mcGooseBall = nullptr);

  private:
    void adopt(std::unique_ptr<DataAsset> asset, int32_t handle);

    std::vector<std::unique_ptr<DataAsset>> owned_;
    std::unordered_map<int32_t, DataAsset*> byHandle_;
    DatabaseObject* database_;
    DuckListObject* duckList_;
    BallListObject* ballList_;
    InventoryObject* inventory_;
    GameInfoObject* gameInfo_;
    DuckObject* defaultDuck_ = nullptr;
    BallObject* defaultBall_ = nullptr;
    DuckObject* mcGooseDuck_ = nullptr;
    BallObject* mcGooseBall_ = nullptr;
};

// The run's registry. The first call loads engine::assetDir() + "/skins/catalogue.json" (or
// the built-in two-skin catalogue when that file is missing or broken).
AssetRegistry& assets();
// Tests: installs `replacement`, or with nullptr drops the registry so the next assets() loads
// afresh. Pointers into the old registry dangle afterwards.
void resetAssets(std::unique_ptr<AssetRegistry> replacement = nullptr);

}  // namespace data

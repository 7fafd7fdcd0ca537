/*
 * Builds the run's data assets and keeps them alive in one vector, while the typed pointers and
 * the handle map refer to the same objects without owning them. The constructor registers the five
 * fixed assets, the add methods append skins to the database, and finishCatalogue() completes the
 * set. assets() creates and loads the registry on first use, in a slot held by the current run,
 * and resetAssets() replaces what that slot holds.
 */
#include "data/AssetRegistry.h"

#include <stdexcept>

#include "data/BallListObject.h"
#include "data/BallObject.h"
#include "data/DatabaseObject.h"
#include "data/DuckListObject.h"
#include "data/DuckObject.h"
#include "data/GameInfoObject.h"
#include "data/InventoryObject.h"
#include "data/SkinCatalogue.h"
#include "engine/platform/Files.h"
#include "engine/runtime/Runtime.h"

namespace data {

AssetRegistry::AssetRegistry() {
    auto database = std::make_unique<DatabaseObject>();
    auto duckList = std::make_unique<DuckListObject>();
    auto ballList = std::make_unique<BallListObject>();
    auto inventory = std::make_unique<InventoryObject>();
    auto gameInfo = std::make_unique<GameInfoObject>();
    // The raw pointers are taken before the moves below, which leave the unique_ptrs empty. They
    // stay valid because the objects themselves do not move.
    database_ = database.get();
    duckList_ = duckList.get();
    ballList_ = ballList.get();
    inventory_ = inventory.get();
    gameInfo_ = gameInfo.get();
    adopt(std::move(database), kDatabaseHandle);
    adopt(std::move(duckList), kDuckListHandle);
    adopt(std::move(ballList), kBallListHandle);
    adopt(std::move(inventory), kInventoryHandle);
    adopt(std::move(gameInfo), kGameInfoHandle);
    inventory_->database = database_;
}

AssetRegistry::~AssetRegistry() = default;

// Takes ownership and makes the asset findable. The check comes first, so a refused asset leaves
// the registry unchanged and is destroyed with the argument. Refusing 0 keeps it free to mean no
// asset.
void AssetRegistry::adopt(std::unique_ptr<DataAsset> asset, int32_t handle) {
    // Handles are fixed by the code and the catalogue's order, so a clash is a programming error.
    if (handle == 0 || byHandle_.count(handle))
        throw std::logic_error("asset handle " + std::to_string(handle) + " is taken");
    asset->instanceID_ = handle;
    byHandle_[handle] = asset.get();
    owned_.push_back(std::move(asset));
}

DataAsset* AssetRegistry::find(int32_t handle) const {
    auto it = byHandle_.find(handle);
    return it == byHandle_.end() ? nullptr : it->second;
}

DuckObject& AssetRegistry::addDuckSkin(std::unique_ptr<DuckObject> skin) {
    // The current size becomes the new ID: the third duck gets ID 2 and handle 1002. The limit
    // stops at ID 999, handle 1999, just below the first ball handle.
    const auto id = static_cast<int32_t>(database_->duckSkins.size());
    if (id >= kMaxSkinsPerKind) throw std::length_error("too many duck skins");
    DuckObject& ref = *skin;
    // Registered before it joins the array, so if adopt() throws, the catalogue does not list a
    // skin that nobody owns.
    adopt(std::move(skin), kFirstDuckHandle + id);
    database_->duckSkins.push_back(&ref);
    return ref;
}

BallObject& AssetRegistry::addBallSkin(std::unique_ptr<BallObject> skin) {
    const auto id = static_cast<int32_t>(database_->ballSkins.size());
    if (id >= kMaxSkinsPerKind) throw std::length_error("too many ball skins");
    BallObject& ref = *skin;
    adopt(std::move(skin), kFirstBallHandle + id);
    database_->ballSkins.push_back(&ref);
    return ref;
}

void AssetRegistry::finishCatalogue(DuckObject* defaultDuck, BallObject* defaultBall,
                                    DuckObject* mcGooseDuck, BallObject* mcGooseBall) {
    defaultDuck_ = defaultDuck;
    defaultBall_ = defaultBall;
    mcGooseDuck_ = mcGooseDuck ? mcGooseDuck : defaultDuck;
    mcGooseBall_ = mcGooseBall ? mcGooseBall : defaultBall;
    inventory_->defaultDuckSkin = defaultDuck;
    inventory_->defaultBallSkin = defaultBall;
    database_->OnAfterDeserialize();
}

namespace {
// The registry hangs off the run, so it ends with it.
struct RunAssets : engine::RunService {
    std::unique_ptr<AssetRegistry> registry;
};

// Returns the slot by reference, so callers can fill or replace the registry as well as read it.
std::unique_ptr<AssetRegistry>& current() {
    return engine::Runtime::current().service<RunAssets>().registry;
}
}  // namespace

AssetRegistry& assets() {
    auto& registry = current();
    if (!registry) {
        // Stored in the slot before loading, so a call to assets() during the load gets this same
        // registry and does not start a second one.
        registry = std::make_unique<AssetRegistry>();
        loadSkinCatalogue(*registry, engine::assetDir() + "/skins/catalogue.json");
    }
    return *registry;
}

void resetAssets(std::unique_ptr<AssetRegistry> replacement) { current() = std::move(replacement); }

}  // namespace data

#pragma once
// The player's whole persistent record. Components read and write the fields directly; whoever
// changes a field that must last calls Save(). The save file's members follow the field order.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/DataAsset.h"
#include "data/SkinSlot.h"

class ItemObject;
class DuckObject;
class BallObject;
class DatabaseObject;

class InventoryObject : public data::DataAsset {
  public:
    // The wallet's cap; a save file beyond it is brought back to it.
    static constexpr int32_t kMaxGems = 99999;

    std::vector<SkinSlot> unlockedDuckSkins;  // in the order obtained
    std::vector<SkinSlot> unlockedBallSkins;
    int32_t gameCurrency = 0;  // gems; changed only through the wallet display
    DuckObject* equippedDuckSkin = nullptr;
    BallObject* equippedBallSkinOne = nullptr;  // also the bounce sound of both balls
    BallObject* equippedBallSkinTwo = nullptr;
    DuckObject* defaultDuckSkin = nullptr;  // authored: set from the catalogue
    BallObject* defaultBallSkin = nullptr;  // authored
    DatabaseObject* database = nullptr;     // authored
    int32_t highScore = 0;
    float playTimeSeconds = 0;
    float playTimeMinutes = 0;
    float playTimeHours = 0;
    int32_t deathCount = 0;
    int32_t capsulePlayed = 0;
    int32_t lifetimeGemsCollected = 0;
    int32_t playerLevel = 1;
    float currentExperiencePoints = 0;
    float lifetimeExperiencePoints = 0;
    bool sfxMute = false;
    bool musicMute = false;
    std::string language = "English";

    void AddGameCurrency(int32_t value) { gameCurrency += value; }
    // Raises the amount of the slot holding this very object, else appends a slot with the
    // skin's catalogue ID. A skin the catalogue lacks is not added (false, one log line).
    bool AddDuckSkin(ItemObject* _skin, int32_t _amount);
    bool AddBallSkin(ItemObject* _skin, int32_t _amount);
    // Ownership is by skinName, so another object with an owned skin's name counts as owned.
    bool HasDuckSkin(const ItemObject* _skin) const;
    bool HasBallSkin(const ItemObject* _skin) const;
    void EquipDuckSkin(DuckObject* duckSkin) { equippedDuckSkin = duckSkin; }

    // Builds the whole record's document (and logs it) and queues it for the save file, written
    // off the frame, in order, each time atomically. True when it was queued; false when this
    // copy may not write (another holds the data folder) or a damaged original still has to be
    // kept aside, and the file is then left as it is. A failed write is logged by the writer.
    bool Save();
    // Waits until every queued save is on disk. False when one of them failed since the last
    // wait; the file then holds the last one that succeeded.
    static bool WaitForSave();
    // Whether the save file exists (the splash uses it to spot a first start); waits for the
    // queued saves first, as Load() does.
    bool CheckData() const;
    // Reads the save file over the record, or sets up a new player when there is none. A
    // damaged file never stops the game: see SaveDocument.
    void Load();
    // Clears progress and settings in memory; equipped, default skins and catalogue stay.
    void ResetInventory();

    // Re-resolves every slot's skin from its ID; runs before each write.
    void OnBeforeSerialize();

    // The highest level a loaded file may hold: the size of the level table the scene
    // authors, which the scene sets before the record is loaded. Until then nothing caps it.
    void setMaxPlayerLevel(int32_t level) { maxPlayerLevel_ = level < 1 ? 1 : level; }
    int32_t maxPlayerLevel() const { return maxPlayerLevel_; }

    static std::string saveFilePath();

  private:
    void setUpNewPlayer();
    // Keeps a damaged original that Load() could not keep aside; false while it still cannot.
    bool keepDamagedOriginal();

    // A damaged save file that must be kept aside before anything is written over it.
    struct DamagedOriginal {
        std::string text;         // what to copy aside
        bool unreadable = false;  // the file itself is to be moved aside, as it could not be read
        bool refusalLogged = false;
    };

    int32_t maxPlayerLevel_ = INT32_MAX;
    std::optional<DamagedOriginal> damagedOriginal_;
};

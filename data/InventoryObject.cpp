#include "data/InventoryObject.h"

#include <ctime>
#include <filesystem>
#include <optional>

#include "data/BallObject.h"
#include "data/DatabaseObject.h"
#include "data/DuckObject.h"
#include "data/SaveDocument.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace {

// A real save is a few kilobytes; anything this big is not one and is not worth parsing.
constexpr std::uintmax_t kMaxSaveBytes = 1u << 20;

bool addSkin(std::vector<SkinSlot>& list, ItemObject* skin, int32_t amount,
             const DatabaseObject* db, bool ducks) {
    const char* kind = ducks ? "duck" : "ball";
    if (!skin) {
        engine::logLine(std::string("cannot add an empty ") + kind + " skin");
        return false;
    }
    for (SkinSlot& slot : list)
        if (slot.skin == skin) {
            slot.AddAmount(amount);
            return true;
        }
    const int32_t id = !db ? -1 : (ducks ? db->duckID(skin) : db->ballID(skin));
    if (id < 0) {
        engine::logLine(std::string("cannot add ") + kind + " skin \"" + skin->skinName +
                        "\": it is not in the catalogue");
        return false;
    }
    list.emplace_back(id, skin, amount);
    return true;
}

bool hasSkin(const std::vector<SkinSlot>& list, const ItemObject* skin) {
    if (!skin) return false;
    for (const SkinSlot& slot : list)
        if (slot.skin && slot.skin->skinName == skin->skinName) return true;
    return false;
}

// saveFile.json.bad-20250101-093000, with -2, -3... when that name is taken.
std::string keptName(const std::string& path) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string suffix = std::string("bad-") + stamp;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(path + "." + suffix, ec) && n < 1000; ++n)
        suffix = std::string("bad-") + stamp + "-" + std::to_string(n);
    return suffix;
}

std::string fileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// One log line, however much is wrong.
std::string joined(const std::vector<std::string>& parts) {
    constexpr size_t kShown = 20;
    std::string out;
    for (size_t i = 0; i < parts.size() && i < kShown; ++i) out += (i ? "; " : "") + parts[i];
    if (parts.size() > kShown) out += "; and " + std::to_string(parts.size() - kShown) + " more";
    return out;
}

}  // namespace

std::string InventoryObject::saveFilePath() { return engine::dataDir() + "/saveFile.json"; }

bool InventoryObject::AddDuckSkin(ItemObject* _skin, int32_t _amount) {
    return addSkin(unlockedDuckSkins, _skin, _amount, database, true);
}

bool InventoryObject::AddBallSkin(ItemObject* _skin, int32_t _amount) {
    return addSkin(unlockedBallSkins, _skin, _amount, database, false);
}

bool InventoryObject::HasDuckSkin(const ItemObject* _skin) const {
    return hasSkin(unlockedDuckSkins, _skin);
}

bool InventoryObject::HasBallSkin(const ItemObject* _skin) const {
    return hasSkin(unlockedBallSkins, _skin);
}

void InventoryObject::OnBeforeSerialize() {
    if (!database) return;  // nothing to resolve against: the slots are written as they are
    for (SkinSlot& slot : unlockedDuckSkins) slot.skin = database->duckSkin(slot.ID);
    for (SkinSlot& slot : unlockedBallSkins) slot.skin = database->ballSkin(slot.ID);
}

bool InventoryObject::Save() {
    // Another copy of the game holds the data folder (it said so at start): its saves win.
    if (!engine::dataDirWritable()) return false;
    OnBeforeSerialize();
    const std::string text =
        SaveDocument::write(*this).dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    engine::logLine(text);
    return engine::writeFileAtomic(saveFilePath(), text);
}

bool InventoryObject::CheckData() const { return engine::fileExists(saveFilePath()); }

void InventoryObject::setUpNewPlayer() {
    equippedDuckSkin = defaultDuckSkin;
    equippedBallSkinOne = equippedBallSkinTwo = defaultBallSkin;
    // A second scene start before anything was saved finds no file either: the starter skins
    // it set up then are still in memory and must not be counted twice.
    if (unlockedDuckSkins.empty()) AddDuckSkin(defaultDuckSkin, 1);
    if (unlockedBallSkins.empty()) AddBallSkin(equippedBallSkinOne, 1);
}

void InventoryObject::Load() {
    const std::string path = saveFilePath();
    if (!engine::fileExists(path)) {
        setUpNewPlayer();
        return;
    }

    std::string fault;
    std::optional<std::string> text;
    engine::Json doc;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxSaveBytes) {
        fault = ec ? "cannot be read" : "is too large (" + std::to_string(size) + " bytes)";
    } else if (!(text = engine::readFile(path))) {
        fault = "cannot be read";
    } else {
        try {
            doc = engine::Json::parse(*text);
            if (!doc.is_object()) fault = "does not hold a JSON object";
        } catch (const engine::Json::parse_error& e) {
            fault = "is not valid JSON (error at byte " + std::to_string(e.byte) + ")";
        } catch (const engine::Json::exception&) {
            fault = "is not valid JSON";
        }
    }

    // Nothing readable: keep the file beside it untouched and start as a new player, so the
    // next save cannot overwrite what might still be recovered by hand.
    if (!fault.empty()) {
        const std::string suffix = keptName(path);
        const std::string kept = engine::moveAside(path, suffix)
                                     ? "kept as " + fileName(path) + "." + suffix
                                     : "could not be moved aside";
        engine::logLine("save file " + path + " " + fault + "; " + kept +
                        "; starting as a new player");
        setUpNewPlayer();
        return;
    }

    const std::vector<std::string> repairs = SaveDocument::read(doc, *this);
    if (repairs.empty()) return;
    // The repaired record reaches the file with the next save; a copy of the original stays
    // beside it so nothing the player had is lost to a repair. Once per damaged text per run,
    // as every scene start reads the file again.
    std::string kept = "original already kept";
    if (*text != lastKeptCopyOf_) {
        const std::string suffix = keptName(path);
        kept = engine::writeFileAtomic(path + "." + suffix, *text)
                   ? "original kept as " + fileName(path) + "." + suffix
                   : "original could not be copied";
        lastKeptCopyOf_ = *text;
    }
    engine::logLine("save file " + path + " repaired (" + kept + "): " + joined(repairs));
}

void InventoryObject::ResetInventory() {
    gameCurrency = 0;
    unlockedBallSkins.clear();
    unlockedDuckSkins.clear();
    highScore = 0;
    playTimeSeconds = playTimeMinutes = playTimeHours = 0;
    sfxMute = musicMute = false;
    lifetimeGemsCollected = 0;
    playerLevel = 1;
    currentExperiencePoints = lifetimeExperiencePoints = 0;
    deathCount = 0;
    capsulePlayed = 0;
    language = "English";
}

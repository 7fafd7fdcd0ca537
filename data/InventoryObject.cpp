#include "data/InventoryObject.h"

#include <ctime>
#include <filesystem>
#include <optional>

#include "data/BallObject.h"
#include "data/DatabaseObject.h"
#include "data/DuckObject.h"
#include "data/SaveDocument.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace {

// A real save is a few kilobytes; anything this big is not one and is not worth parsing.
constexpr std::uintmax_t kMaxSaveBytes = 1u << 20;
// A save is four containers deep (document, list, slot, reference). Anything past this is not
// the game's and is left out, so no shape of file can exhaust the stack.
constexpr int kMaxSaveDepth = 64;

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
    const std::string stamp = engine::fileStamp();
    std::string suffix = std::string("bad-") + stamp;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(path + "." + suffix, ec) && n < 1000; ++n)
        suffix = std::string("bad-") + stamp + "-" + std::to_string(n);
    return suffix;
}

std::string fileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// The name of a copy beside PATH that already holds exactly `text`, if there is one, so that
// starts which end before any save do not pile up copies of one damaged file.
std::optional<std::string> existingCopy(const std::string& path, const std::string& text) {
    namespace fs = std::filesystem;
    const std::string prefix = fileName(path) + ".bad-";
    std::error_code ec;
    fs::directory_iterator it(fs::path(path).parent_path(), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0 || !it->is_regular_file(ec)) continue;
        if (it->file_size(ec) != text.size() || ec) continue;
        if (engine::readFile(it->path().string()) == text) return name;
    }
    return std::nullopt;
}

// Keeps `text` beside PATH unless an identical copy is there already. The copy's file name,
// or nullopt when it could not be written.
std::optional<std::string> keepCopy(const std::string& path, const std::string& text,
                                    bool& already) {
    if (auto name = existingCopy(path, text)) {
        already = true;
        return name;
    }
    already = false;
    const std::string suffix = keptName(path);
    if (!engine::writeFileAtomic(path + "." + suffix, text)) return std::nullopt;
    return fileName(path) + "." + suffix;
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
    engine::logLine(text);  // while the file cannot be replaced, the log still holds the record
    if (!keepDamagedOriginal()) return false;
    // The write, its flush and its rename happen on the run's writer, in order with every
    // earlier save, so the frame that saves does no disk work.
    engine::backgroundWriter().write(saveFilePath(), text);
    return true;
}

bool InventoryObject::WaitForSave() { return engine::backgroundWriter().wait(); }

bool InventoryObject::keepDamagedOriginal() {
    if (!damagedOriginal_) return true;
    // Nothing queued may reach the file while its original is being kept aside.
    WaitForSave();
    const std::string path = saveFilePath();
    std::string kept;
    if (damagedOriginal_->unreadable) {
        const std::string suffix = keptName(path);
        if (!engine::fileExists(path)) kept = "gone";
        else if (engine::moveAside(path, suffix)) kept = "kept as " + fileName(path) + "." + suffix;
    } else {
        bool already = false;
        if (auto name = keepCopy(path, damagedOriginal_->text, already)) kept = "kept as " + *name;
    }
    if (!kept.empty()) {
        engine::logLine("save file " + path + ": damaged original now " + kept);
        damagedOriginal_.reset();
        return true;
    }
    if (!damagedOriginal_->refusalLogged)
        engine::logLine("save file " + path +
                        " not replaced: its damaged original cannot be kept aside yet");
    damagedOriginal_->refusalLogged = true;
    return false;
}

bool InventoryObject::CheckData() const {
    engine::backgroundWriter().wait();  // a save still queued counts
    return engine::fileExists(saveFilePath());
}

void InventoryObject::setUpNewPlayer() {
    equippedDuckSkin = defaultDuckSkin;
    equippedBallSkinOne = equippedBallSkinTwo = defaultBallSkin;
    // A second scene start before anything was saved finds no file either: the starter skins
    // it set up then are still in memory and must not be counted twice.
    if (unlockedDuckSkins.empty()) AddDuckSkin(defaultDuckSkin, 1);
    if (unlockedBallSkins.empty()) AddBallSkin(equippedBallSkinOne, 1);
}

void InventoryObject::Load() {
    // The file as the last save left it, not as it was before the writer got to it.
    WaitForSave();
    const std::string path = saveFilePath();
    damagedOriginal_.reset();  // judged afresh from what the file holds now
    std::string fault;
    if (!engine::fileExists(path)) {
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
            setUpNewPlayer();
            return;
        }
        // A folder, a pipe or a broken link where the file belongs: moved aside like a file
        // that cannot be read, so the next save can be written and nothing of it is lost.
        fault = "is not a file";
    }

    std::optional<std::string> text;
    engine::JsonParse parsed;
    std::size_t notUtf8 = 0;
    if (fault.empty()) {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        if (ec || size > kMaxSaveBytes) {
            fault = ec ? "cannot be read" : "is too large (" + std::to_string(size) + " bytes)";
        } else if (!(text = engine::readFile(path))) {
            fault = "cannot be read";
        } else {
            // A damaged byte inside a text should cost that text, not the whole record.
            std::string clean = *text;
            notUtf8 = engine::replaceInvalidUtf8(clean);
            parsed = engine::parseJsonBounded(clean, kMaxSaveDepth);
            if (!parsed.error.empty())
                fault = "is not valid JSON (error at byte " + std::to_string(parsed.errorByte) +
                        (notUtf8 ? " once its bytes that are not UTF-8 are replaced)" : ")");
            else if (!parsed.value.is_object()) fault = "does not hold a JSON object";
        }
    }

    // Nothing readable: keep the file beside it untouched and start as a new player, so the
    // next save cannot overwrite what might still be recovered by hand.
    if (!fault.empty()) {
        // Another copy of the game holds the folder: the file is that copy's to keep aside.
        if (!engine::dataDirWritable()) {
            engine::logLine("save file " + path + " " + fault +
                            "; left as it is for the copy that holds the folder; starting as a "
                            "new player");
            setUpNewPlayer();
            return;
        }
        const std::string suffix = keptName(path);
        const bool moved = engine::moveAside(path, suffix);
        const std::string kept =
            moved ? "kept as " + fileName(path) + "." + suffix : "could not be moved aside";
        if (!moved) damagedOriginal_ = DamagedOriginal{"", true};
        engine::logLine("save file " + path + " " + fault + "; " + kept +
                        "; starting as a new player");
        setUpNewPlayer();
        return;
    }

    std::vector<std::string> repairs = SaveDocument::read(parsed, *this);
    if (notUtf8)
        repairs.insert(repairs.begin(), std::to_string(notUtf8) +
                                            (notUtf8 == 1 ? " byte that is" : " bytes that are") +
                                            " not UTF-8 replaced");
    if (repairs.empty()) return;
    // The repaired record reaches the file with the next save; a copy of the original stays
    // beside it so nothing the player had is lost to a repair. One copy per damaged text, as
    // every scene start and every run reads the file again until something saves.
    if (!engine::dataDirWritable()) {
        engine::logLine(
            "save file " + path +
            " repaired (original left for the copy that holds the folder): " + joined(repairs));
        return;
    }
    bool already = false;
    const auto copy = keepCopy(path, *text, already);
    const std::string kept = !copy     ? "original could not be copied"
                             : already ? "original already kept as " + *copy
                                       : "original kept as " + *copy;
    // Until the copy exists, no save may write over the original.
    if (!copy) damagedOriginal_ = DamagedOriginal{*text, false};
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

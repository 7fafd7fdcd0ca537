/*
 * Converts the player's record to a JSON document and back. Writing copies the fields out one by
 * one; reading goes through a Reader, which changes the inventory in place and collects one text
 * for each problem it meets. A bad value costs at most its own field or slot, and the rest still
 * loads. Plain fields and references are read first and the skin lists last, because slot IDs are
 * resolved through the catalogue reference. The caller gets the problem texts and decides what to
 * log and whether to keep a copy of the file.
 */
#include "data/SaveDocument.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "data/AssetRegistry.h"
#include "data/BallObject.h"
#include "data/DatabaseObject.h"
#include "data/DuckObject.h"
#include "data/InventoryObject.h"
#include "engine/core/FloatText.h"

using engine::Json;

namespace {

// Used just to spot unknown members. A new field needs its name here, a line in Reader::run() and
// a line in write(); if it is left out here, its value still loads but is reported as ignored.
constexpr const char* kMembers[] = {"unlockedDuckSkins",
                                    "unlockedBallSkins",
                                    "gameCurrency",
                                    "equippedDuckSkin",
                                    "equippedBallSkinOne",
                                    "equippedBallSkinTwo",
                                    "defaultDuckSkin",
                                    "defaultBallSkin",
                                    "database",
                                    "highScore",
                                    "playTimeSeconds",
                                    "playTimeMinutes",
                                    "playTimeHours",
                                    "deathCount",
                                    "capsulePlayed",
                                    "lifetimeGemsCollected",
                                    "playerLevel",
                                    "currentExperiencePoints",
                                    "lifetimeExperiencePoints",
                                    "sfxMute",
                                    "musicMute",
                                    "language"};

constexpr const char* kLanguages[] = {"English", "French", "Japanese", "Chinese"};

// Held as 64 bits so that a value is compared before it is narrowed to int32_t.
constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();

// A null asset and an unregistered one both give 0, which the reader takes as no asset.
Json reference(const data::DataAsset* asset) {
    Json ref = Json::object();
    ref["instanceID"] = asset ? asset->instanceID() : 0;
    return ref;
}

Json slots(const std::vector<SkinSlot>& list) {
    Json out = Json::array();
    for (const SkinSlot& slot : list) {
        Json s = Json::object();
        s["ID"] = slot.ID;
        s["skin"] = reference(slot.skin);
        s["amount"] = slot.amount;
        out.push_back(std::move(s));
    }
    return out;
}

// A whole number, also when written as 3.0; nullopt for anything else.
std::optional<int64_t> wholeNumber(const Json& v) {
    // Tested first because is_number_integer() is true for unsigned values as well, and reading a
    // huge one as int64_t would turn it negative. 18446744073709551615 gems become the int64_t
    // maximum here, and integer() then brings them down to 99999.
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        return u > uint64_t(std::numeric_limits<int64_t>::max())
                   ? std::numeric_limits<int64_t>::max()
                   : int64_t(u);
    }
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || d != std::floor(d)) return std::nullopt;
        // Converting a double beyond the int64_t range is undefined, and that range ends near
        // 9.22e18. The callers' limits are far lower, so stopping a little early changes no
        // result: a highScore of 1e19 still ends as 2147483647.
        if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
        if (d <= -9.2e18) return std::numeric_limits<int64_t>::min();
        return int64_t(d);
    }
    return std::nullopt;
}

// Sizes are in bytes: a text of 41 is cut to 37 plus three dots, 40 in all.
std::string shortened(std::string s) { return s.size() > 40 ? s.substr(0, 37) + "..." : s; }

std::string shown(const Json& v) {
    // The replace handler matters: by default dump() throws on a string that is not valid UTF-8,
    // and a log text would then stop the load.
    return shortened(v.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Doubles from here up round to infinity as floats; below it they round to at most the largest
// float, which the game itself writes as 3.4028235e+38 (just above that float as a double).
constexpr double kFloatRoundsToInfinity = 0x1.ffffffp127;

// Good for one run: it keeps references to the parsed document and the inventory, which must
// outlive it, and run() moves the problem list out at the end.
class Reader {
  public:
    Reader(const engine::JsonParse& parsed, InventoryObject& inv)
        : doc_(parsed.value), parsed_(parsed), inv_(inv) {}

    std::vector<std::string> run() {
        for (const std::string& path : parsed_.repeated)
            problem(shortened(engine::readablePath(path)) + " repeated, the first kept");
        for (const std::string& path : parsed_.cut)
            problem(shortened(engine::readablePath(path)) + " nested too deeply, left out");
        // The document must be an object, since key() throws for other kinds of value; Load()
        // checks this before it calls read(). An unknown member is lost at the next save, because
        // write() builds the document from the fields alone.
        for (auto it = doc_.begin(); it != doc_.end(); ++it) {
            bool known = false;
            for (const char* m : kMembers) known = known || it.key() == m;
            if (!known) problem("unknown member " + shown(Json(it.key())) + " ignored");
        }
        integer("gameCurrency", inv_.gameCurrency, 0, InventoryObject::kMaxGems);
        ref("equippedDuckSkin", inv_.equippedDuckSkin);
        ref("equippedBallSkinOne", inv_.equippedBallSkinOne);
        ref("equippedBallSkinTwo", inv_.equippedBallSkinTwo);
        ref("defaultDuckSkin", inv_.defaultDuckSkin);
        ref("defaultBallSkin", inv_.defaultBallSkin);
        // Has to stay above the skinSlots() calls, or their IDs would be looked up in the
        // catalogue that was set before this file was read.
        ref("database", inv_.database);
        integer("highScore", inv_.highScore, 0, kIntMax);
        number("playTimeSeconds", inv_.playTimeSeconds);
        number("playTimeMinutes", inv_.playTimeMinutes);
        number("playTimeHours", inv_.playTimeHours);
        integer("deathCount", inv_.deathCount, 0, kIntMax);
        integer("capsulePlayed", inv_.capsulePlayed, 0, kIntMax);
        integer("lifetimeGemsCollected", inv_.lifetimeGemsCollected, 0, kIntMax);
        // With a level table of 50, a saved level of 80 becomes 50 and a saved 0 becomes 1.
        integer("playerLevel", inv_.playerLevel, 1, inv_.maxPlayerLevel());
        number("currentExperiencePoints", inv_.currentExperiencePoints);
        number("lifetimeExperiencePoints", inv_.lifetimeExperiencePoints);
        boolean("sfxMute", inv_.sfxMute);
        boolean("musicMute", inv_.musicMute);
        language();
        // Slots are checked against the catalogue the document itself names, if it names one.
        const DatabaseObject* db = inv_.database ? inv_.database : &data::assets().database();
        skinSlots("unlockedDuckSkins", inv_.unlockedDuckSkins, *db, true);
        skinSlots("unlockedBallSkins", inv_.unlockedBallSkins, *db, false);
        return std::move(problems_);
    }

  private:
    void problem(std::string text) { problems_.push_back(std::move(text)); }

    // Null when the document lacks the member. The field readers then return at once, so the field
    // keeps the value it had and nothing is reported.
    const Json* member(const char* name) const {
        auto it = doc_.find(name);
        return it == doc_.end() ? nullptr : &*it;
    }

    // What the file held at `path`: a number as it was written, shortened like any value.
    std::string held(const std::string& path, const Json& v) const {
        // Keys are paths such as "/highScore" or "/unlockedDuckSkins/0/amount", so callers must
        // build the path in exactly this form to find the original text.
        const auto it = parsed_.numberTexts.find(path);
        return it == parsed_.numberTexts.end() ? shown(v) : shortened(it->second);
    }

    // A value of the wrong kind, such as "12" in quotes or 1.5, leaves the field alone, while a
    // whole number outside lo to hi is moved to the nearer limit. Both limits must fit in int32_t
    // for the final cast to hold.
    void integer(const char* name, int32_t& field, int64_t lo, int64_t hi) {
        const Json* v = member(name);
        if (!v) return;
        const auto n = wholeNumber(*v);
        if (!n) {
            problem(std::string(name) + " " + held(std::string("/") + name, *v) +
                    " is not a whole number, kept " + std::to_string(field));
            return;
        }
        // Clamping comes before the cast: 3000000000 becomes 2147483647 here, where a direct cast
        // would make it negative.
        const int64_t fixed = *n < lo ? lo : (*n > hi ? hi : *n);
        if (fixed != *n)
            problem(std::string(name) + " " + held(std::string("/") + name, *v) +
                    " out of range, set to " + std::to_string(fixed));
        field = static_cast<int32_t>(fixed);
    }

    // Play time and experience only grow from 0; a negative one would run the counters backwards.
    void number(const char* name, float& field) {
        const Json* v = member(name);
        if (!v) return;
        // Integers pass too, so 12 is as good as 12.0.
        if (!v->is_number()) {
            problem(std::string(name) + " " + shown(*v) + " is not a number, kept " +
                    shown(SaveDocument::floatNumber(field)));
            return;
        }
        // -0 passes: the game can hold it, and it counts the same as 0.
        const double d = v->get<double>();
        const std::string was = held(std::string("/") + name, *v);
        if (!std::isfinite(d) || d < 0) {
            problem(std::string(name) + " " + was + " out of range, set to 0");
            field = 0;
        } else if (d >= kFloatRoundsToInfinity) {
            // A finite 1e39 ends here. Cast to float it could become infinity, which floatNumber()
            // writes as 0, and the next save would wipe the total.
            problem(std::string(name) + " " + was + " out of range, set to the largest");
            field = std::numeric_limits<float>::max();
        } else {
            field = static_cast<float>(d);
        }
    }

    void boolean(const char* name, bool& field) {
        const Json* v = member(name);
        if (!v) return;
        // Strict: 0 and 1 are numbers to the parser, so they are reported and the field is kept.
        if (!v->is_boolean()) {
            problem(std::string(name) + " " + shown(*v) + " is not true or false, kept " +
                    (field ? "true" : "false"));
            return;
        }
        field = v->get<bool>();
    }

    void language() {
        const Json* v = member("language");
        if (!v) return;
        if (!v->is_string()) {
            problem("language " + shown(*v) + " is not a text, kept " + inv_.language);
            return;
        }
        const std::string value = v->get<std::string>();
        // The match is exact, so "french" counts as unknown and gives English. A value that is not
        // a string keeps the current language instead.
        for (const char* l : kLanguages)
            if (value == l) {
                inv_.language = value;
                return;
            }
        problem("language " + shown(*v) + " unknown, set to English");
        inv_.language = "English";
    }

    // {"instanceID": n} -> the asset with handle n if it is a T; none for 0 or a stale handle.
    // `path` is the reference object's place in the document.
    std::optional<data::DataAsset*> handle(const Json& v, const std::string& where,
                                           const std::string& path) {
        // contains() has to come first, because operator[] on a const object must not be given a
        // missing key.
        const Json* id = v.is_object() && v.contains("instanceID") ? &v["instanceID"] : nullptr;
        const auto n = id ? wholeNumber(*id) : std::nullopt;
        if (!n) {
            problem(where + " " + shown(v) + " is not a reference, kept");
            return std::nullopt;
        }
        // This is an optional that holds null, not an empty one. The caller clears its field for
        // the first and keeps it for the second. No problem is reported, as 0 is what reference()
        // writes for no asset.
        if (*n == 0) return nullptr;
        // The range test stops a large number from wrapping onto another asset's handle:
        // 4294967297 would narrow to 1.
        data::DataAsset* asset = *n >= std::numeric_limits<int32_t>::min() && *n <= kIntMax
                                     ? data::assets().find(static_cast<int32_t>(*n))
                                     : nullptr;
        if (!asset)
            problem(where + " instanceID " + held(path + "/instanceID", *id) +
                    " names nothing, cleared");
        return asset;
    }

    template <class T>
    void ref(const char* name, T*& field) {
        const Json* v = member(name);
        if (!v) return;
        const auto asset = handle(*v, name, std::string("/") + name);
        if (!asset) return;
        // A null asset passes through the cast as null and clears the field without a second
        // report. The catalogue's handle under equippedDuckSkin finds an asset that is no
        // DuckObject, so it is reported and cleared; SaveDataObject::start() then equips the
        // default.
        T* typed = dynamic_cast<T*>(*asset);
        if (*asset && !typed)
            problem(std::string(name) + " instanceID " + std::to_string((*asset)->instanceID()) +
                    " names the wrong kind of asset, cleared");
        field = typed;
    }

    // The list is rebuilt from the array. The ID is a slot's identity, so the skin always comes
    // from it; a slot whose ID the catalogue lacks is dropped, a repeated ID merged.
    void skinSlots(const char* name, std::vector<SkinSlot>& list, const DatabaseObject& db,
                   bool ducks) {
        const Json* v = member(name);
        if (!v) return;
        if (!v->is_array()) {
            problem(std::string(name) + " " + shown(*v) + " is not a list, kept");
            return;
        }
        // Suppose the catalogue has ID 3 and the file lists ID 3 with amount 2, ID 3 with amount
        // 1, then ID -1. The result is one slot with ID 3 and amount 3, plus a merge report and a
        // drop report. An empty array is valid and empties the list.
        std::vector<SkinSlot> fresh;
        for (size_t i = 0; i < v->size(); ++i) {
            const Json& s = (*v)[i];
            const std::string where = std::string(name) + "[" + std::to_string(i) + "]";
            const std::string path = "/" + std::string(name) + "/" + std::to_string(i);
            const Json* idJson = s.is_object() && s.contains("ID") ? &s["ID"] : nullptr;
            const auto id = idJson ? wholeNumber(*idJson) : std::nullopt;
            if (!id) {
                problem(where + " " + shown(s) + " has no skin ID, dropped");
                continue;
            }
            // Checked before narrowing, as 4294967296 would become 0 and hand out the first skin.
            ItemObject* skin = *id >= 0 && *id <= kIntMax
                                   ? (ducks ? db.duckSkin(int32_t(*id)) : db.ballSkin(int32_t(*id)))
                                   : nullptr;
            if (!skin) {
                problem(where + " ID " + held(path + "/ID", *idJson) +
                        " is not in the catalogue, dropped");
                continue;
            }
            // Only an object can have given an ID above, so key() is valid here.
            for (auto it = s.begin(); it != s.end(); ++it)
                if (it.key() != "ID" && it.key() != "skin" && it.key() != "amount")
                    problem(where + " unknown member " + shown(Json(it.key())) + " ignored");
            // The reference is just compared with the skin the ID gave. A missing one or a 0
            // passes without a disagreement report.
            if (s.contains("skin")) {
                const auto named = handle(s["skin"], where + ".skin", path + "/skin");
                if (named && *named && *named != skin)
                    problem(where + ".skin disagrees with ID " + std::to_string(*id) +
                            ", the ID wins");
            }
            int64_t amount = 1;
            // A slot stands for a skin that is owned, so its amount is at least 1: a missing
            // amount, a text, 2.5, 0 and -4 all become 1.
            const auto a = s.contains("amount") ? wholeNumber(s["amount"]) : std::nullopt;
            if (!a || *a < 1) {
                problem(where + " amount " +
                        (s.contains("amount") ? held(path + "/amount", s["amount"]) : "missing") +
                        ", set to 1");
            } else if (*a > kIntMax) {
                problem(where + " amount " + held(path + "/amount", s["amount"]) +
                        " out of range, set to " + std::to_string(kIntMax));
                amount = kIntMax;
            } else {
                amount = *a;
            }
            bool merged = false;
            for (SkinSlot& earlier : fresh)
                if (earlier.ID == *id) {
                    problem(where + " repeats ID " + std::to_string(*id) + ", merged");
                    // The sum is made in 64 bits because amount is int64_t, so 2147483647 + 1
                    // stops at 2147483647 and does not overflow. The merged slot keeps the place
                    // of its first appearance.
                    earlier.amount = int32_t(std::min<int64_t>(kIntMax, earlier.amount + amount));
                    merged = true;
                }
            if (!merged) fresh.emplace_back(int32_t(*id), skin, int32_t(amount));
        }
        list = std::move(fresh);
    }

    const Json& doc_;
    const engine::JsonParse& parsed_;
    InventoryObject& inv_;
    std::vector<std::string> problems_;
};

}  // namespace

Json SaveDocument::floatNumber(float value) {
    // JSON has no infinity or NaN. nlohmann would write null for them, which number() refuses on
    // the next load, while 0 reads back normally.
    if (!std::isfinite(value)) return 0;
    // The shortest text that reads back as this float; nlohmann then writes the double nearest
    // that text, which is as short. The exact double is the fallback in the rare case where
    // going through double would round to a neighbouring float.
    const double brief = std::strtod(engine::shortestText(value).c_str(), nullptr);
    // For 0.1f the shortest text is "0.1", so the file shows 0.1 and not 0.10000000149011612.
    return static_cast<float>(brief) == value ? brief : static_cast<double>(value);
}

// Values go out as they stand, with no range check; limits are applied on reading. The names must
// match those in run(), or a saved field would not come back.
Json SaveDocument::write(const InventoryObject& inv) {
    Json doc = Json::object();
    doc["unlockedDuckSkins"] = slots(inv.unlockedDuckSkins);
    doc["unlockedBallSkins"] = slots(inv.unlockedBallSkins);
    doc["gameCurrency"] = inv.gameCurrency;
    doc["equippedDuckSkin"] = reference(inv.equippedDuckSkin);
    doc["equippedBallSkinOne"] = reference(inv.equippedBallSkinOne);
    doc["equippedBallSkinTwo"] = reference(inv.equippedBallSkinTwo);
    doc["defaultDuckSkin"] = reference(inv.defaultDuckSkin);
    doc["defaultBallSkin"] = reference(inv.defaultBallSkin);
    doc["database"] = reference(inv.database);
    doc["highScore"] = inv.highScore;
    doc["playTimeSeconds"] = floatNumber(inv.playTimeSeconds);
    doc["playTimeMinutes"] = floatNumber(inv.playTimeMinutes);
    doc["playTimeHours"] = floatNumber(inv.playTimeHours);
    doc["deathCount"] = inv.deathCount;
    doc["capsulePlayed"] = inv.capsulePlayed;
    doc["lifetimeGemsCollected"] = inv.lifetimeGemsCollected;
    doc["playerLevel"] = inv.playerLevel;
    doc["currentExperiencePoints"] = floatNumber(inv.currentExperiencePoints);
    doc["lifetimeExperiencePoints"] = floatNumber(inv.lifetimeExperiencePoints);
    doc["sfxMute"] = inv.sfxMute;
    doc["musicMute"] = inv.musicMute;
    doc["language"] = inv.language;
    return doc;
}

std::vector<std::string> SaveDocument::read(const engine::JsonParse& parsed, InventoryObject& inv) {
    // There is no way back once this starts: fields already read stay changed whatever later
    // members hold.
    return Reader(parsed, inv).run();
}

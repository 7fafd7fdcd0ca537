/*
 * Turns a JSON catalogue into duck and ball skins inside an AssetRegistry, or falls back to two
 * skins written in code. loadSkinCatalogue runs load and catches what it throws; load builds the
 * skins in local vectors through readItem, resolves the lists and special skins by key, and hands
 * everything over in its last lines. Keys live only during the load: they link parts of the file
 * and are not stored in the skins. Both routes add skins first, then fill the display lists, then
 * call finishCatalogue.
 */
#include "data/SkinCatalogue.h"

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "data/AssetRegistry.h"
#include "data/BallListObject.h"
#include "data/BallObject.h"
#include "data/DatabaseObject.h"
#include "data/DuckListObject.h"
#include "data/DuckObject.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/render/Sprite.h"

using engine::Json;

namespace data {
namespace {

// Ends a load from any depth. loadSkinCatalogue prints the text right after the path, so a message
// continues that sentence, as in "is missing".
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Pairs a JSON member name with the ItemObject field it fills, so one loop can serve all the
// texts.
struct TextField {
    const char* member;
    std::string ItemObject::*field;
};

// readItem uses this table twice, to recognise members and to read them, so a new row makes its
// member both permitted and compulsory in every duck and ball entry.
constexpr TextField kTexts[] = {
    {"skinName", &ItemObject::skinName},
    {"description", &ItemObject::description},
    {"skinNameFrench", &ItemObject::skinNameFrench},
    {"descriptionFrench", &ItemObject::descriptionFrench},
    {"skinNameJapanese", &ItemObject::skinNameJapanese},
    {"descriptionJapanese", &ItemObject::descriptionJapanese},
    {"skinNameChinese", &ItemObject::skinNameChinese},
    {"descriptionChinese", &ItemObject::descriptionChinese},
    {"rarityText", &ItemObject::rarityText},
};

// The result refers into obj and is valid only while that JSON value lives. A present member of
// the wrong type passes here; callers check the type.
const Json& need(const Json& obj, const char* name, const std::string& where) {
    auto it = obj.find(name);
    if (it == obj.end()) throw Fault(where + " has no \"" + name + "\"");
    return *it;
}

std::string text(const Json& obj, const char* name, const std::string& where) {
    const Json& v = need(obj, name, where);
    // The type test comes first because get would throw the library's own exception on a number,
    // losing the entry's name from the log. A text of one space passes.
    if (!v.is_string() || v.get<std::string>().empty())
        throw Fault(where + " \"" + name + "\" must be a non-empty text");
    return v.get<std::string>();
}

// Reads the fields both kinds share; returns the entry's key.
std::string readItem(const Json& e, ItemObject& item, const std::string& where,
                     std::set<std::string>& names, bool ball) {
    // Must precede the loop below, since key() throws on the elements of an array.
    if (!e.is_object()) throw Fault(where + " is not an object");
    // A misspelt member would silently fall back to its default, so none is allowed.
    for (auto it = e.begin(); it != e.end(); ++it) {
        const std::string& m = it.key();
        // The three sound members are known only for balls, so a duck entry with "pitchShift" is
        // refused.
        bool known = m == "key" || m == "sprite" || m == "rollChance" ||
                     (ball && (m == "bounceSound" || m == "bounceVolume" || m == "pitchShift"));
        for (const TextField& t : kTexts) known = known || m == t.member;
        if (!known) throw Fault(where + " has an unknown member \"" + m + "\"");
    }
    // Read before the other texts so that their faults can name the entry by position and key, as
    // in "duck skin 0 (classic)".
    const std::string key = text(e, "key", where);
    for (const TextField& t : kTexts) item.*t.field = text(e, t.member, where + " (" + key + ")");
    // Ducks and balls pass separate sets, so a duck and a ball may share a name but two ducks may
    // not. Only skinName is compared, not its translations.
    if (!names.insert(item.skinName).second)
        throw Fault(where + " repeats the skin name \"" + item.skinName + "\"");
    item.sprite = engine::sprites().get(text(e, "sprite", where));
    if (auto it = e.find("rollChance"); it != e.end()) {
        // The range is tested in 64 bits before the value is narrowed to 32. 1000000 is accepted,
        // 1000001 is refused, and so is 2.0, which JSON parsing stores as a floating-point number.
        // Without the member, the item keeps its own default.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 1000000)
            throw Fault(where + " \"rollChance\" must be a whole number from 0 to 1000000");
        item.rollChance = it->get<int32_t>();
    }
    return key;
}

// Copies the keys in file order. The list must be present but may be empty, and its keys are not
// yet matched to skins.
std::vector<std::string> keys(const Json& root, const char* name) {
    const Json& v = need(root, name, "the catalogue");
    if (!v.is_array()) throw Fault(std::string("\"") + name + "\" must be a list of skin keys");
    std::vector<std::string> out;
    for (const Json& k : v) {
        if (!k.is_string()) throw Fault(std::string("\"") + name + "\" holds a non-text entry");
        out.push_back(k.get<std::string>());
    }
    return out;
}

// For references that must resolve: an unknown key is a fault here, unlike one in a display list.
template <class Skin>
Skin* byKey(const std::unordered_map<std::string, Skin*>& map, const std::string& key,
            const std::string& where) {
    auto it = map.find(key);
    if (it == map.end()) throw Fault(where + " names no such skin: \"" + key + "\"");
    return it->second;
}

// Everything is checked before the registry is touched, so a fault leaves it empty.
void load(AssetRegistry& registry, const std::string& path) {
    if (!engine::fileExists(path)) throw Fault("is missing");
    const auto content = engine::readFile(path);
    if (!content) throw Fault("cannot be read");
    Json root;
    try {
        root = Json::parse(*content);
    } catch (const Json::parse_error& e) {
        // Converted to a Fault so the log gives the byte position instead of the library's longer
        // message.
        throw Fault("is not valid JSON (error at byte " + std::to_string(e.byte) + ")");
    }
    if (!root.is_object()) throw Fault("does not hold a JSON object");

    std::vector<std::unique_ptr<DuckObject>> ducks;
    std::vector<std::unique_ptr<BallObject>> balls;
    std::vector<std::string> duckKeys, ballKeys;
    std::set<std::string> duckNames, ballNames;

    const Json& duckArray = need(root, "duckSkins", "the catalogue");
    const Json& ballArray = need(root, "ballSkins", "the catalogue");
    if (!duckArray.is_array() || duckArray.empty() || !ballArray.is_array() || ballArray.empty())
        throw Fault("needs non-empty \"duckSkins\" and \"ballSkins\" lists");
    // The limit applies to each kind separately and is checked before any skin is built.
    if (duckArray.size() > size_t(AssetRegistry::kMaxSkinsPerKind) ||
        ballArray.size() > size_t(AssetRegistry::kMaxSkinsPerKind))
        throw Fault("holds too many skins");

    // Each key is pushed in step with its skin, so duckKeys[i] belongs to ducks[i]; the duplicate
    // check below relies on that.
    for (size_t i = 0; i < duckArray.size(); ++i) {
        auto duck = std::make_unique<DuckObject>();
        duckKeys.push_back(
            readItem(duckArray[i], *duck, "duck skin " + std::to_string(i), duckNames, false));
        ducks.push_back(std::move(duck));
    }
    for (size_t i = 0; i < ballArray.size(); ++i) {
        const std::string where = "ball skin " + std::to_string(i);
        auto ball = std::make_unique<BallObject>();
        ballKeys.push_back(readItem(ballArray[i], *ball, where, ballNames, true));
        const Json& e = ballArray[i];
        ball->bounceSound = engine::sounds().get(text(e, "bounceSound", where));
        // Full volume is the default, set before the optional member is looked at.
        ball->bounceVolume = 1;
        if (auto it = e.find("bounceVolume"); it != e.end()) {
            // Any JSON number will do, so 1 and 0.5 both pass. Writing the range as a negated test
            // would refuse a NaN too.
            if (!it->is_number() || !(it->get<double>() >= 0 && it->get<double>() <= 1))
                throw Fault(where + " \"bounceVolume\" must be a number from 0 to 1");
            ball->bounceVolume = it->get<float>();
        }
        if (auto it = e.find("pitchShift"); it != e.end()) {
            if (!it->is_boolean()) throw Fault(where + " \"pitchShift\" must be true or false");
            ball->pitchShift = it->get<bool>();
        }
        balls.push_back(std::move(ball));
    }

    // The maps hold plain pointers to skins the vectors own. They stay good when ownership moves
    // to the registry, because moving a unique_ptr does not move its object. With one map per
    // kind, a duck and a ball may use the same key.
    std::unordered_map<std::string, DuckObject*> duckByKey;
    std::unordered_map<std::string, BallObject*> ballByKey;
    for (size_t i = 0; i < ducks.size(); ++i)
        if (!duckByKey.emplace(duckKeys[i], ducks[i].get()).second)
            throw Fault("repeats the duck key \"" + duckKeys[i] + "\"");
    for (size_t i = 0; i < balls.size(); ++i)
        if (!ballByKey.emplace(ballKeys[i], balls[i].get()).second)
            throw Fault("repeats the ball key \"" + ballKeys[i] + "\"");

    std::vector<DuckObject*> duckList;
    std::vector<BallObject*> ballList;
    // A list entry only picks what to show and draw, no ID, so an unknown one is left out
    // alone (a list written for a newer catalogue still loads) where an array fault is not.
    std::vector<std::string> skipped;
    for (const std::string& k : keys(root, "duckList")) {
        if (!duckByKey.count(k)) {
            skipped.push_back("\"duckList\" names no such skin: \"" + k + "\"; left out");
            continue;
        }
        DuckObject* d = duckByKey.at(k);
        // Comparing pointers is enough because keys are unique within a kind. A repeated known key
        // is a fault, while an unknown key listed twice just yields two skipped lines.
        if (std::find(duckList.begin(), duckList.end(), d) != duckList.end())
            throw Fault("\"duckList\" repeats \"" + k + "\"");
        duckList.push_back(d);
    }
    for (const std::string& k : keys(root, "ballList")) {
        if (!ballByKey.count(k)) {
            skipped.push_back("\"ballList\" names no such skin: \"" + k + "\"; left out");
            continue;
        }
        BallObject* b = ballByKey.at(k);
        if (std::find(ballList.begin(), ballList.end(), b) != ballList.end())
            throw Fault("\"ballList\" repeats \"" + k + "\"");
        ballList.push_back(b);
    }
    // These four are compulsory and must name skins from the arrays, though they need not appear
    // in the display lists. Nothing stops one skin from filling both roles of its kind.
    DuckObject* defaultDuck =
        byKey(duckByKey, text(root, "defaultDuckSkin", "the catalogue"), "\"defaultDuckSkin\"");
    BallObject* defaultBall =
        byKey(ballByKey, text(root, "defaultBallSkin", "the catalogue"), "\"defaultBallSkin\"");
    DuckObject* mcGooseDuck =
        byKey(duckByKey, text(root, "mcGooseDuckSkin", "the catalogue"), "\"mcGooseDuckSkin\"");
    BallObject* mcGooseBall =
        byKey(ballByKey, text(root, "mcGooseBallSkin", "the catalogue"), "\"mcGooseBallSkin\"");

    // Nothing from here on reports a Fault. Skins are added in array order, which sets their index
    // in the catalogue, so reordering the file's arrays would change IDs.
    for (auto& d : ducks) registry.addDuckSkin(std::move(d));
    for (auto& b : balls) registry.addBallSkin(std::move(b));
    registry.duckList().duckSkins = std::move(duckList);
    registry.ballList().ballSkins = std::move(ballList);
    registry.finishCatalogue(defaultDuck, defaultBall, mcGooseDuck, mcGooseBall);
    // Logged last, so a file that fails after skipping an entry leaves only its fault line.
    for (const std::string& line : skipped) engine::logLine("skin catalogue " + path + " " + line);
}

}  // namespace

bool loadSkinCatalogue(AssetRegistry& registry, const std::string& path) {
    // One filled array is enough to refuse. The existing catalogue stays as it is, and the
    // built-in one is not added on top of it.
    if (!registry.database().duckSkins.empty() || !registry.database().ballSkins.empty()) {
        engine::logLine("skin catalogue " + path + " not loaded: the registry already has one");
        return false;
    }
    try {
        load(registry, path);
        return true;
    } catch (const Fault& f) {
        engine::logLine("skin catalogue " + path + " " + f.what() +
                        "; using the built-in catalogue of the two starter skins");
    } catch (const Json::exception& e) {
        engine::logLine("skin catalogue " + path + " is malformed (" + e.what() +
                        "); using the built-in catalogue of the two starter skins");
    }
    // Reached only after a caught failure, when the registry still has no skins.
    loadBuiltInCatalogue(registry);
    return false;
}

// Does not check for existing skins itself, so call it only on an empty registry. rollChance and
// pitchShift keep their class defaults here.
void loadBuiltInCatalogue(AssetRegistry& registry) {
    auto duck = std::make_unique<DuckObject>();
    duck->skinName = "Classic Duck";
    duck->description = "Sunny yellow and ready to hop. Every pond needs one.";
    duck->skinNameFrench = "Canard classique";
    duck->descriptionFrench = "Jaune soleil et toujours prêt à sautiller. Pas de mare sans lui.";
    duck->skinNameJapanese = "クラシックダック";
    duck->descriptionJapanese =
        "おひさま色で、いつでも跳ねる準備ばっちり。どの池にも欠かせない一羽。";
    duck->skinNameChinese = "经典小鸭";
    duck->descriptionChinese = "阳光般的黄色，随时准备蹦跳。每个池塘都少不了它。";
    duck->rarityText = "★";
    duck->sprite = engine::sprites().get("duck_classic");

    auto ball = std::make_unique<BallObject>();
    ball->skinName = "Beach Ball";
    ball->description = "Light, bright and bouncy. The pond's favourite toy.";
    ball->skinNameFrench = "Ballon de plage";
    ball->descriptionFrench = "Léger, coloré et rebondissant. Le jouet préféré de la mare.";
    ball->skinNameJapanese = "ビーチボール";
    ball->descriptionJapanese = "軽くて明るくてよく弾む。池のみんなのお気に入り。";
    ball->skinNameChinese = "沙滩球";
    ball->descriptionChinese = "轻盈、鲜艳、弹力十足。池塘里最受欢迎的玩具。";
    ball->rarityText = "★";
    ball->sprite = engine::sprites().get("ball_beach");
    ball->bounceSound = engine::sounds().get("bounce");
    ball->bounceVolume = 1;

    // The returned references are needed because the unique_ptrs are empty after the move.
    DuckObject& d = registry.addDuckSkin(std::move(duck));
    BallObject& b = registry.addBallSkin(std::move(ball));
    registry.duckList().duckSkins = {&d};
    registry.ballList().ballSkins = {&b};
    // No McGoose skins are passed here, unlike in load.
    registry.finishCatalogue(&d, &b);
}

}  // namespace data

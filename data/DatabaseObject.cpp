/*
 * Turns the two skin arrays into two-way maps between skin and index, and answers lookups from
 * those maps. OnAfterDeserialize() runs build() once per kind; before that the maps are empty and
 * a lookup misses. A later change to an array stays invisible to the lookups until it runs again.
 */
#include "data/DatabaseObject.h"

#include <string>

#include "data/BallObject.h"
#include "data/DuckObject.h"
#include "engine/platform/Log.h"

namespace {

// A repeated skin keeps its first ID, but its later index still names it, so no later entry
// loses its ID (a plain insert-or-fail build would stop at the repeat and leave the rest unmapped).
template <class Skin>
void build(const std::vector<Skin*>& skins, DatabaseObject::IdMap& ids,
           DatabaseObject::SkinMap& byId, const char* kind) {
    // Without this reset a second load would report each skin as listed twice.
    ids = {};
    byId = {};
    // The array [A, null, A] gives ids {A: 0} and byId {0: A, 2: A}. The empty entry still uses up
    // index 1, so the IDs after it do not shift.
    for (size_t i = 0; i < skins.size(); ++i) {
        const auto id = static_cast<int32_t>(i);
        if (!skins[i]) {
            engine::logLine(std::string("catalogue: empty ") + kind + " entry at ID " +
                            std::to_string(id) + ", skipped");
            continue;
        }
        if (!ids.emplace(skins[i], id).second)
            engine::logLine(std::string("catalogue: ") + kind + " skin \"" + skins[i]->skinName +
                            "\" listed twice (IDs " + std::to_string(ids[skins[i]]) + " and " +
                            std::to_string(id) + ")");
        byId.emplace(id, skins[i]);
    }
}

int32_t lookup(const DatabaseObject::IdMap& ids, const ItemObject* skin) {
    auto it = ids.find(skin);
    return it == ids.end() ? -1 : it->second;
}

ItemObject* lookup(const DatabaseObject::SkinMap& byId, int32_t id) {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

}  // namespace

void DatabaseObject::OnAfterDeserialize() {
    build(ballSkins, GetBallID, GetBallSkin, "ball");
    build(duckSkins, GetDuckID, GetDuckSkin, "duck");
}

int32_t DatabaseObject::duckID(const ItemObject* skin) const { return lookup(GetDuckID, skin); }
int32_t DatabaseObject::ballID(const ItemObject* skin) const { return lookup(GetBallID, skin); }
ItemObject* DatabaseObject::duckSkin(int32_t id) const { return lookup(GetDuckSkin, id); }
ItemObject* DatabaseObject::ballSkin(int32_t id) const { return lookup(GetBallSkin, id); }

void DatabaseObject::setBallPrefabFactory(
    const std::function<engine::Template(const BallObject&)>& factory) {
    // An empty factory puts a default template on each ball skin.
    for (BallObject* ball : ballSkins)
        if (ball) ball->ballPrefab = factory ? factory(*ball) : engine::Template{};
}

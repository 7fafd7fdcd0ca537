/*
 * Walks a scene's objects and writes the frame number, scene name, game time and a short record of
 * each object as JSON text. Text, volume and playing appear only for objects with the matching
 * component, so a reader must allow for missing keys.
 */
#include "app/Dump.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Json.h"
#include "engine/render/Graphics.h"

std::string dumpScene(const engine::Scene& scene, long frame) {
    engine::Json doc;
    doc["frame"] = frame;
    doc["scene"] = scene.name();
    doc["time"] = engine::time().time;
    engine::Json objects = engine::Json::array();
    for (const auto& o : scene.objects()) {
        // Objects marked for removal can still be in the list and are left out; hidden ones stay,
        // with "shown" false.
        if (o->markedForRemoval()) continue;
        engine::Json e;
        e["name"] = o->name;
        e["label"] = o->label.empty() ? engine::Json(nullptr) : engine::Json(o->label);
        e["shown"] = o->shownInHierarchy();
        const engine::Vec3 p = o->position();
        e["position"] = {p.x, p.y};
        e["path"] = o->path();
        if (auto* t = o->getComponent<engine::Text>()) e["text"] = t->text;
        // What a sound source would put out: automation checks mutes and fades by these.
        if (auto* a = o->getComponent<engine::AudioSource>()) {
            e["volume"] = a->volume();
            e["playing"] = a->isPlaying();
        }
        objects.push_back(std::move(e));
    }
    doc["objects"] = std::move(objects);
    return doc.dump(1) + "\n";
}

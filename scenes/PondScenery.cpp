/*
 * Builds the pond backdrop piece by piece under a caller's parent object, along with the camera
 * that looks at it. Moving parts are handed back as references or pointers to components the
 * scene's objects hold, so a caller can still them later without searching the scene.
 */
#include "scenes/PondScenery.h"

#include "effects/Panner.h"
#include "effects/Spin.h"
#include "effects/cameraResolution.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "ui/Kit.h"

using engine::GameObject;
using engine::Scene;

namespace pond {

// Divides the row's full width into six equal gaps and skips both ends: i = 0 gives about -5.02, i
// = 2 gives 0 and i = 4 gives about 5.02.
float locationX(int i) {
    return kRowStart * (1.f - 2.f * static_cast<float>(i + 1) / static_cast<float>(kLocations + 1));
}

engine::Camera& camera(Scene& s) {
    GameObject& cam = kit::object(s, "Main Camera", nullptr, {0, 0, -10});
    auto& camera = cam.addComponent<engine::Camera>();
    camera.orthographicSize = 16;
    camera.background = palette::sky;
    cam.addComponent<cameraResolution>();
    return camera;
}

Scenery scenery(Scene& s, GameObject* parent, const SkyLook& sky) {
    kit::sprite(kit::object(s, "Sky", parent), "sky", kit::Sky);
    GameObject& clouds = kit::object(s, "Clouds", parent);
    auto& panner = clouds.addComponent<Panner>();
    // The panner sits on the shared parent, so all clouds drift together and keep their spacing.
    panner.panSpeed = sky.cloudSpeed;
    for (const CloudSpot& c : sky.clouds)
        kit::sprite(kit::object(s, "Cloud", &clouds, {c.x, c.y}), c.sprite, kit::Far);
    GameObject& windmill = kit::object(s, "Windmill", parent, {6.2f, -3.4f});
    kit::sprite(windmill, "windmill_tower", kit::Far, 1).size = {2.1f, 4.2f};
    // A child of the tower, raised to its hub, so the blades turn about their own centre while the
    // tower stands still.
    GameObject& blades = kit::object(s, "Windmill Blades", &windmill, {0, 1.36f});
    kit::sprite(blades, "windmill_blades", kit::Far, 2).size = {3.4f, 3.4f};
    auto& spin = blades.addComponent<Spin>();
    spin.spinSpeed = sky.bladeSpeed;
    // The picture is 640 pixels tall, 10.67 units; half of that above -16 rests its lower edge on
    // the view's bottom.
    kit::sprite(kit::object(s, "Pond", parent, {0, -16.f + 640.f / 60.f / 2.f}), "pond_floor",
                kit::Pond);
    return {panner, spin};
}

void lilyPads(Scene& s, GameObject* parent, float firstX, float step) {
    for (int i = 0; i < 5; ++i)
        kit::sprite(kit::object(s, "Lily Pad", parent, {firstX + step * i, kPadY}), "lily_pad",
                    kit::Pads);
}

namespace {
// A gentle idle sway about the upright; the game's end pauses it.
engine::Animator& sway(GameObject& o, float degrees, float seconds) {
    using engine::Clip;
    using engine::Ease;
    using engine::Prop;
    auto& anim = o.addComponent<engine::Animator>();
    // Starting and ending at -degrees lets the loop repeat without a jump.
    anim.addClip(Clip{
        "Sway",
        seconds,
        true,
        {{nullptr,
          Prop::Rotation,
          {{0, -degrees}, {seconds / 2, degrees, Ease::InOut}, {seconds, -degrees, Ease::InOut}}}},
        {}});
    return anim;
}
}  // namespace

std::vector<engine::Animator*> reeds(Scene& s, GameObject* parent, Reeds look) {
    const struct { float x, y, sway; } spots[] = {{-8.2f, -12.8f, 3}, {8.3f, -12.6f, 4}};
    std::vector<engine::Animator*> sways;
    for (const auto& r : spots) {
        GameObject& o = kit::object(s, "Reeds", parent, {r.x, r.y});
        kit::sprite(o, "reeds", kit::Front);
        // Still reeds get no animator, so the returned list is empty.
        if (look == Reeds::Swaying) sways.push_back(&sway(o, r.sway, 3.2f));
    }
    return sways;
}

}  // namespace pond

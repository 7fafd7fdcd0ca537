#pragma once
// The pond on a sunny day, as the splash page, the menu and the play field show it: the field's
// heights and row, the camera over it, and the scenery pieces every view of it shares. World
// units, 60 pixels each.
#include <span>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

class Panner;
class Spin;
namespace engine {
class Animator;
class Camera;
}  // namespace engine

namespace pond {

constexpr float kFloorY = -10.f;           // the pads' row: the top of the floor balls bounce on
constexpr float kPadY = kFloorY - 0.25f;   // a lily pad's centre, a little under the row
constexpr float kDuckY = kFloorY + 1.15f;  // the duck sitting on a pad
constexpr float kReflectionY = kFloorY - 1.0f;

// The play field's row of bounce locations, as the row builder lays it out from its left end.
constexpr int kLocations = 5;
constexpr float kRowStart = -7.528126f;
float locationX(int i);  // 0-based: where the row builder will place location i

// The camera every view of the pond looks through: a 9:16 view, fitted to the screen.
engine::Camera& camera(engine::Scene& s);

struct CloudSpot {
    const char* sprite;
    float x, y;
};
// How a view dresses the sky: its clouds, how fast they drift and how fast the windmill turns.
struct SkyLook {
    std::span<const CloudSpot> clouds;
    float cloudSpeed;
    float bladeSpeed;
};
// What the game's end stills.
struct Scenery {
    Panner& clouds;
    Spin& blades;
};
// The sky, its drifting clouds, the windmill and the pond, back to front.
Scenery scenery(engine::Scene& s, engine::GameObject* parent, const SkyLook& sky);

// Five lily pads in a row from `firstX`, `step` apart.
void lilyPads(engine::Scene& s, engine::GameObject* parent, float firstX, float step);

// The two clumps of reeds in the front corners; swaying ones answer with their sways.
enum class Reeds { Still, Swaying };
std::vector<engine::Animator*> reeds(engine::Scene& s, engine::GameObject* parent, Reeds look);

}  // namespace pond

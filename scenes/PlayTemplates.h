#pragma once
// The play scene's templates: balls, ball skins, the gem and the killers (McGoose mode's too).
#include <cstdint>
#include <vector>

#include "engine/core/Scene.h"

class BallObject;
class InventoryObject;

namespace play_templates {

// Physics categories: balls meet the floor and the duck, never each other; collectables meet
// the duck and the removal zone.
constexpr uint16_t kFloorBit = 0x0001, kBallBit = 0x0002, kDuckBit = 0x0004,
                   kCollectableBit = 0x0008, kBarrierBit = 0x0010;

engine::Template ball(bool second);
// What a game changes on a ball that ball() had set: its body's locks (a game end freezes it)
// and its sound, put back when the ball comes back from its pool.
void resetBall(engine::GameObject& ball);
engine::Template ballSkin(const BallObject& skin);
// Gems and killers come from pools (engine::pooled), each kind with a pool of its own splashes;
// `splashes`, when given, receives the splash templates, for the scene to build some ahead.
engine::Template gem(InventoryObject* inventory, std::vector<engine::Template>* splashes = nullptr);
std::vector<engine::Template> killers(std::vector<engine::Template>* splashes = nullptr);
// McGoose mode's only killer: a falling McGoose duck.
engine::Template mcGooseKiller(std::vector<engine::Template>* splashes = nullptr);

}  // namespace play_templates

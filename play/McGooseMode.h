#pragma once
// McGoose mode in the play scene: every killer is a falling duck, the duck wears the McGoose
// picture, and the music and death sound are the McGoose ones. Does nothing outside the mode.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace engine {
class AudioSource;
struct AudioClip;
class SpriteRenderer;
}  // namespace engine
class GameInfoObject;
class CollectableSpawnerNew;
class ItemObject;

class McGooseMode : public engine::Component {
  public:
    GameInfoObject* gameInfo = nullptr;
    CollectableSpawnerNew* collectableSpawn = nullptr;
    engine::Template duckPrefab;       // the only killer in the mode
    ItemObject* playerSkin = nullptr;  // its sprite is drawn for the duck and its reflection
    engine::AudioSource* music = nullptr;
    engine::AudioSource* music2 = nullptr;
    engine::AudioSource* death = nullptr;
    std::shared_ptr<engine::AudioClip> mcGooseMusic;
    std::shared_ptr<engine::AudioClip> mcGooseDeath;
    engine::SpriteRenderer* player = nullptr;
    engine::SpriteRenderer* playerReflection = nullptr;

    void start() override;
};

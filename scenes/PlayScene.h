#pragma once
// What the play scene's interface needs from its field.
namespace engine {
class AudioSource;
class Scene;
}  // namespace engine
class InventoryObject;
class SaveDataObject;
class DuckTapControl;
class scoreHandler;
class gameOver;
class SoundController;
class ballSpawner;
class CollectableSpawnerNew;

struct PlayRefs {
    InventoryObject* inventory = nullptr;
    SaveDataObject* saveData = nullptr;
    DuckTapControl* duckControl = nullptr;
    scoreHandler* score = nullptr;
    gameOver* ender = nullptr;
    SoundController* sound = nullptr;
    ballSpawner* balls = nullptr;
    CollectableSpawnerNew* drops = nullptr;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* hardMusic = nullptr;
};

// The interface of the play scene: the in-game counters and controls, the intro, the tap
// tutorial, the pause screen, the fades and the game-over screen.
void buildPlayInterface(engine::Scene& s, PlayRefs& refs);

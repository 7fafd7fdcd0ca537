#pragma once
// Builds the game-over screen and the gem wallet display on a canvas, with their look,
// animations and sounds. The screen waits hidden (its veil clear, its panel off) until
// gameOver calls GameOverUI::GameOver().
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
class AdManager;
class GameOverUI;
class InventoryObject;
class UpdateWallet;

// `gameHandler` carries gameOver and scoreHandler. The level system (with the default level
// table) sits on the returned component's object, as levelSystemScript. When gameHandler's
// gameOver is there, the play-again and menu buttons are bound to its ResetLevel() and
// LoadMenu(), its gameOverUI hooks to this screen's GameOver() and RestartGame(), and it gets
// the game-over music if it has none. With an AdManager, its message
// label and its hooks into the level system and the offer button are set too.
GameOverUI& buildGameOverScreen(engine::Scene& scene, engine::GameObject& canvas,
                                InventoryObject& inventory, engine::GameObject& gameHandler,
                                UpdateWallet& wallet, AdManager* adManager = nullptr);

// The gem counter, labelled "Wallet", at `position` on the canvas (reference pixels; the
// number's right edge). The first form uses the run's inventory.
UpdateWallet& buildWallet(engine::Scene& scene, engine::GameObject& canvas);
UpdateWallet& buildWallet(engine::Scene& scene, engine::GameObject& canvas,
                          InventoryObject& inventory, engine::Vec3 position = {470, 872});

#pragma once
// The capsule frame's contents: the machine, its crank and capsule, and the reveal.
namespace engine {
class GameObject;
class Scene;
}  // namespace engine
class InventoryObject;
class MenuController;
class UpdateWallet;

// The price of one draw, in gems. The bot earns about 3.7 gems a game at skill 0.5 and 7.5 at
// 0.9, so a draw is about seven good games or thirteen average ones: a goal for a sitting, not
// for every game. The menu's capsule dot lights at this same 50.
inline constexpr int kCapsulePrice = 50;

// Fills `capsuleMenu`, whose "Back Button" is already built, and binds the controller's hook.
void buildCapsuleMachine(engine::Scene& s, engine::GameObject& capsuleMenu, MenuController& menu,
                         UpdateWallet& wallet, InventoryObject& inventory);

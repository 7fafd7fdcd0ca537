#pragma once
// The capsule frame's contents: the machine, its crank and capsule, and the reveal.
namespace engine {
class GameObject;
class Scene;
}  // namespace engine
class InventoryObject;
class MenuController;
class UpdateWallet;

// The price of one draw, in gems: a few games' worth of gems for an average player.
inline constexpr int kCapsulePrice = 30;

// Fills `capsuleMenu`, whose "Back Button" is already built, and binds the controller's hook.
void buildCapsuleMachine(engine::Scene& s, engine::GameObject& capsuleMenu, MenuController& menu,
                         UpdateWallet& wallet, InventoryObject& inventory);

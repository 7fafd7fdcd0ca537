#pragma once
// The skin frame's contents: the tabs, the carousel, the centred skin's details and equip buttons.
namespace engine {
class GameObject;
class Scene;
}  // namespace engine
class InventoryObject;
class MenuController;

void buildSkinMenu(engine::Scene& s, engine::GameObject& frame, MenuController& menu,
                   InventoryObject& inventory);

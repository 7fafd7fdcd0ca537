#pragma once
// The weighted draw of a skin, its place in the inventory, and the reveal display that shows it.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
class Image;
class Text;
}  // namespace engine
class BallListObject;
class DuckListObject;
class InventoryObject;
class ItemObject;

// On the reveal display: its "Appearing" and "Disappearing" clips.
class DisplayPrefabAnimation : public engine::Component {
  public:
    engine::GameObject* skin = nullptr;  // its image shows the drawn skin
    std::vector<engine::Animator*> animators;

    void ShowSkinDisplays();
    void HideSkinDisplays();
};

class SelectRandomSkin : public engine::Component {
  public:
    BallListObject* ballList = nullptr;
    DuckListObject* duckList = nullptr;
    engine::Template skinDisplayPrefab;  // carries a DisplayPrefabAnimation
    InventoryObject* inventory = nullptr;
    engine::Text* skinName = nullptr;
    engine::Text* skinDescription = nullptr;
    engine::Text* skinRarity = nullptr;
    engine::FontFace englishFont = engine::FontFace::Latin;
    engine::FontFace frenchFont = engine::FontFace::Latin;
    engine::FontFace japaneseFont = engine::FontFace::Japanese;
    engine::FontFace chineseFont = engine::FontFace::Chinese;
    engine::AudioSource* unlockedSound = nullptr;
    bool isNewSkin = false;  // the last drawn skin was not owned before

    // Draws a skin by weight and adds it to the inventory; it waits there for the reveal.
    // False (nothing kept) when no skin can be drawn.
    bool DrawSkin();
    // Reveals the kept skin, drawing one first if none is kept.
    void PickRandomSkin();
    void HideUnlockedSkin();
    void DestroyNewSkinDisplay();

    // The skin whose range holds `roll`, or null.
    ItemObject* skinAt(int32_t roll) const;
    int32_t maxRoll() const { return maxRoll_; }
    const std::vector<engine::Vec2>& rollChances() const { return rollChances_; }
    const std::vector<ItemObject*>& listOfSkins() const { return listOfSkins_; }
    engine::GameObject* newSkinDisplay() const { return newSkinDisplay_; }
    ItemObject* keptSkin() const { return kept_; }

    // The balance every save of this draw writes at most: the price whole, though the wallet
    // is still counting it down, so a quit mid-count never leaves a draw paid in part.
    void settlePrice(int32_t balanceAfterPrice) { balanceAfterPrice_ = balanceAfterPrice; }
    void saveDraw();

    // Builds the draw table from the lists (again, when they changed).
    void buildTable();
    void awake() override;

  private:
    void SkinBought(ItemObject* newSkin);
    void CreateNewSkinObject(ItemObject* newSkin);

    std::vector<ItemObject*> listOfSkins_;
    std::vector<engine::Vec2> rollChances_;
    int32_t maxRoll_ = 0;
    DisplayPrefabAnimation* displayPrefabAnimation_ = nullptr;
    engine::GameObject* newSkinDisplay_ = nullptr;
    ItemObject* kept_ = nullptr;
    int32_t balanceAfterPrice_ = -1;
};

// On the reveal display: its appeared and disappeared calls open and close the unlocked panel.
class SkinUnlockedUIAnimation;
class SkinDisplayAnim : public engine::Component {
  public:
    SelectRandomSkin* selectRandomSkin = nullptr;
    engine::GameObject* skinUnlockedUIObject = nullptr;
    SkinUnlockedUIAnimation* skinUnlockedUIAnim = nullptr;

    void ShowUnlockedUI();
    void HideUnlockedUI();
};

// The skin-unlocked panel: its elements, the new-skin label, OK and share.
class SkinUnlockedUIAnimation : public engine::Component {
  public:
    std::vector<engine::Animator*> animators;
    engine::Animator* newSkinTextAnimator = nullptr;
    SelectRandomSkin* selectRandomSkin = nullptr;
    engine::Image* okButton = nullptr;
    engine::Image* shareButton = nullptr;

    void ShowSkinUnlockedUI();
    void HideSkinUnlockedUI();
    void start() override;
};

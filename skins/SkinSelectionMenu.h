#pragma once
// The skin menu's carousel: one row of icons per skin kind, built from the list assets, that the
// player drags and flings sideways. The icon on the centre mark is the centred one; the details
// panel below shows its skin and equips it.
//
// A row moves as one piece because of how it hangs together: the centred icon hangs from the
// row's anchor (its container, or the drag handle while a finger drags), every other icon from
// the centred icon. The carousel lives on the interface canvas, so its world units are
// reference pixels.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"

namespace engine {
class AudioSource;
}
class BallListObject;
class DuckListObject;
class InventoryObject;
class TextLanguage;

class SkinSelectionMenu : public engine::Component {
  public:
    DuckListObject* duckSkinList = nullptr;
    BallListObject* ballSkinList = nullptr;
    InventoryObject* inventory = nullptr;
    engine::Color lockedColor{0.25f, 0.25f, 0.3f, 1};
    engine::GameObject* skinName = nullptr;
    engine::GameObject* skinDescription = nullptr;
    engine::Text* skinRarity = nullptr;
    engine::FontFace englishFont = engine::FontFace::Latin;
    engine::FontFace frenchFont = engine::FontFace::Latin;
    engine::FontFace japaneseFont = engine::FontFace::Japanese;
    engine::FontFace chineseFont = engine::FontFace::Chinese;
    engine::Button* equipDuckButton = nullptr;
    engine::Button* equipBallButton = nullptr;
    engine::Image* duckButtonImage = nullptr;
    engine::Image* ballButtonImage = nullptr;
    const engine::Sprite* equippedSkinButton = nullptr;
    const engine::Sprite* normalSkinButton = nullptr;
    const engine::Sprite* lockedSkinButton = nullptr;
    engine::Button::SpriteSet normalButtonSpriteState;
    engine::Button::SpriteSet equippedButtonSpriteState;
    engine::Button::SpriteSet lockedButtonSpriteState;
    // Our equip faces carry their word as a label: one per button, and its three wordings.
    TextLanguage* duckButtonCaption = nullptr;
    TextLanguage* ballButtonCaption = nullptr;
    struct Words {
        std::string english, french, japanese, chinese;
    };
    Words equipWords, equippedWords, lockedWords;

    float xDistanceBetweenSkin = 0.45f;
    float newMenuObjectStartSize = 1;
    float menuIconBoxColliderSize = 100;
    engine::Vec2 iconSize{100, 100};  // the icon picture, in the icon's own units
    float centerSmoothTime = 0.1f;
    float swipeForce = 5;
    float minimumSwipeDistance = 0.2f;  // of the camera's width; in pixels once created
    float minVelocity = 50;             // per camera width; in pixels once created
    float skinSwiperSmoothTime = 0.1f;
    float timeTilZeroVelocity = 0.1f;
    engine::AudioSource* equipSound = nullptr;
    engine::AudioSource* errorSound = nullptr;
    engine::AudioSource* pressButtonSound = nullptr;
    engine::AudioSource* liftButtonSound = nullptr;
    // The share button's two looks: the skin's own when owned, the locked one when not.
    engine::Button* shareButton = nullptr;
    const engine::Sprite* originalShareButtonImage = nullptr;
    engine::Button::SpriteSet shareButtonOriginalSpriteState;
    const engine::Sprite* lockedShareButtonImage = nullptr;
    engine::Button::SpriteSet shareButtonLockedSpriteState;
    engine::AudioSource* skinCenteringClick = nullptr;

    std::vector<engine::GameObject*> duckGameObjects;
    std::vector<engine::RigidBody*> duckRigidbodies;
    std::vector<engine::GameObject*> ballGameObjects;
    std::vector<engine::RigidBody*> ballRigidbodies;
    engine::GameObject* objectToCenter = nullptr;
    engine::GameObject* duckSkins = nullptr;
    engine::GameObject* ballSkins = nullptr;
    engine::GameObject* backgroundSkins = nullptr;
    engine::GameObject* skinMenu = nullptr;
    engine::GameObject* skinMover = nullptr;
    int menuNumber = 0;  // 0 ducks, 1 balls, 2 backgrounds
    engine::RigidBody* objectToCenterRB2D = nullptr;
    bool menuIsMoving = false;

    static void ParentListToGameObject(const std::vector<engine::GameObject*>& list,
                                       engine::GameObject* newParent);
    static void ParentGameObjectToGameObject(engine::GameObject* child, engine::GameObject* parent);
    // Every icon of the shown row from `anchor`, then the rest from the centred icon.
    void hangShownRow(engine::GameObject* anchor);

    void UpdateButton();
    void UpdateIcons();
    engine::Sequence UpdateSkinIcons();
    void SkinButtonInteraction();
    // The share button's press and release sounds: the error sound for a skin not owned.
    void PressShareButton();
    void LiftShareButton();
    void DuckSkinMenuEnabled();
    void BallSkinMenuEnabled();
    void BackgroundSkinMenuEnabled();
    // The arrow keys and the pad's d-pad step the centred skin, Enter equips. Called before the
    // interface's focus reads the keys, so one press never does two things.
    void takeKeys();

    void awake() override;
    void update() override;

  private:
    void buildRow(bool ducks);
    void showRow(int row);
    engine::Sequence ShowCenterLater();
    void touchHandling();
    void fling(float vx, bool right);
    void setRowVelocity(engine::Vec2 v);
    void step(int by);
    void centre(engine::GameObject* icon);  // as if it had crossed the mark
    void EquipDuckSkin();
    void EquipBallSkin();
    std::vector<engine::GameObject*>* shownIcons();
    std::vector<engine::RigidBody*>* shownBodies();
    bool centredOwned() const;
    void showShareLook(bool owned);

    engine::Text* skinNameText = nullptr;
    engine::Text* skinDescriptionText = nullptr;
    engine::GameObject* skinCenter = nullptr;
    engine::GameObject* skinSwipe = nullptr;
    engine::GameObject* previousDuckObjToCent = nullptr;
    engine::GameObject* previousBallObjToCent = nullptr;
    float swipeDistance = 0;
    engine::Vec3 swipeVelocity;
    bool swipingRight = false, swipingLeft = false;
    engine::Vec3 touchPoint, menuMoverStartPos, previousPosition, touchOffset;
    engine::Vec2 skinVelocity, targetVelocity;
    engine::Vec3 centeringVelocity;
    // The icon an arrow key chose: icons that cross the mark on the way there click but do not
    // keep the centre, so quick presses add up.
    engine::GameObject* keyTarget_ = nullptr;
};

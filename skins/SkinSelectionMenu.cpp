/*
 * Runs a carousel of duck and ball skins and equips the centred one. awake() builds both rows;
 * each frame update() reads the touch, slows the row, stops it at its ends and glides the centred
 * icon to the mark. The shown row moves as one because its icons hang from objectToCenter, which
 * itself hangs from the dragged handle or from the row's container. When another icon of the row
 * takes the centre, hangShownRow() must follow. menuNumber (0 ducks, 1 balls, 2 backgrounds)
 * decides which row the methods work on.
 */
#include "skins/SkinSelectionMenu.h"

#include <cmath>

#include "data/BallListObject.h"
#include "data/BallObject.h"
#include "data/DuckListObject.h"
#include "data/DuckObject.h"
#include "data/InventoryObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/render/Focus.h"
#include "menu/TextLanguage.h"
#include "skins/SkinCentering.h"
#include "skins/SkinText.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// The labels are the icons' record of ownership: the touch test, the equip button and the share
// sounds all go by them.
constexpr const char* kUnlocked = "Skin - Unlocked";
constexpr const char* kLocked = "Skin - Locked";

GameObject* findBelow(GameObject& root, const std::string& name) {
    if (root.name == name) return &root;
    for (GameObject* c : root.children())
        if (GameObject* f = findBelow(*c, name)) return f;
    return nullptr;
}

// Each axis keeps its speed in `velocity` between calls, so a caller must pass the same variable
// every frame.
Vec3 smoothDamp3(Vec3 from, Vec3 to, Vec3& velocity, float smoothTime, float dt) {
    return {engine::smoothDamp(from.x, to.x, velocity.x, smoothTime, dt),
            engine::smoothDamp(from.y, to.y, velocity.y, smoothTime, dt),
            engine::smoothDamp(from.z, to.z, velocity.z, smoothTime, dt)};
}

void sayWords(TextLanguage* label, const SkinSelectionMenu::Words& w) {
    if (!label) return;
    // The texts are all set before UpdateText(), so that it works from the new words.
    label->english = w.english;
    label->french = w.french;
    label->japanese = w.japanese;
    label->chinese = w.chinese;
    label->UpdateText();
}

}  // namespace

void SkinSelectionMenu::ParentListToGameObject(const std::vector<GameObject*>& list,
                                               GameObject* newParent) {
    // An object cannot be its own parent, so newParent is passed over when it is in the list
    // itself.
    for (GameObject* o : list)
        if (o != newParent) o->setParent(newParent, true);
}

void SkinSelectionMenu::ParentGameObjectToGameObject(GameObject* child, GameObject* parent) {
    child->setParent(parent, true);
}

// Two passes are needed. The first hangs every icon from the anchor, which frees the new centre
// from the old one; the second hangs the others from the new centre. Going from A to B in a row of
// A, B and C, the anchor first holds all three, then B holds A and C. Without the first pass B
// would become the parent of its own parent.
void SkinSelectionMenu::hangShownRow(GameObject* anchor) {
    std::vector<GameObject*>* icons = shownIcons();
    if (!icons || !anchor) return;
    ParentListToGameObject(*icons, anchor);
    ParentListToGameObject(*icons, objectToCenter);
}

// Null on the background page, which has no icons here; shownBodies() follows the same rule.
std::vector<GameObject*>* SkinSelectionMenu::shownIcons() {
    if (menuNumber == 0) return &duckGameObjects;
    if (menuNumber == 1) return &ballGameObjects;
    return nullptr;
}

std::vector<engine::RigidBody*>* SkinSelectionMenu::shownBodies() {
    if (menuNumber == 0) return &duckRigidbodies;
    if (menuNumber == 1) return &ballRigidbodies;
    return nullptr;
}

bool SkinSelectionMenu::centredOwned() const {
    return objectToCenter && objectToCenter->label == kUnlocked;
}

void SkinSelectionMenu::awake() {
    // One finger drives the carousel, and touchHandling() reads touch 0 alone.
    engine::input().multiTouchEnabled = false;
    // The carousel's space is the reference screen: its width is the camera's width in pixels.
    minimumSwipeDistance *= engine::Canvas::referenceWidth;
    // Both settings arrive as fractions of the width: on a width of 1000, 0.05 becomes 50. They
    // are scaled in place, so a second pass would scale them twice.
    minVelocity *= engine::Canvas::referenceWidth;

    skinCenter = gameObject().findChild("Skin Center");
    skinMenu = gameObject().findChild("Skin Menu");
    if (skinMenu) {
        skinMover = skinMenu->findChild("Skin Mover");
        skinSwipe = skinMenu->findChild("Skin Swipe");
        duckSkins = skinMenu->findChild("Duck Skins");
        ballSkins = skinMenu->findChild("Ball Skins");
        backgroundSkins = skinMenu->findChild("Background Skins");
    }
    if (skinName) skinNameText = skinName->getComponent<engine::Text>();
    if (skinDescription) skinDescriptionText = skinDescription->getComponent<engine::Text>();
    if (skinCenter) skinCenter->setShown(false);
    // The handle's resting place, to which the handle and its follower return whenever a finger
    // lifts.
    if (skinMover) menuMoverStartPos = skinMover->position();

    buildRow(true);
    buildRow(false);
    // With either row empty objectToCenter stays null, and update() then does nothing.
    if (duckGameObjects.empty() || ballGameObjects.empty()) return;
    objectToCenter = duckGameObjects.front();
    objectToCenterRB2D = duckRigidbodies.front();
    // Each row's remembered centre starts as its first icon, so showRow() has one to return to.
    previousDuckObjToCent = duckGameObjects.front();
    previousBallObjToCent = ballGameObjects.front();
    // The same hanging as in hangShownRow(), written out here because that method handles just the
    // shown row.
    ParentListToGameObject(duckGameObjects, duckGameObjects.front());
    ParentGameObjectToGameObject(duckGameObjects.front(), duckSkins);
    ParentListToGameObject(ballGameObjects, ballGameObjects.front());
    ParentGameObjectToGameObject(ballGameObjects.front(), ballSkins);
    startSequence(ShowCenterLater());
}

engine::Sequence SkinSelectionMenu::ShowCenterLater() {
    co_await engine::Wait(0.1f);
    if (skinCenter) skinCenter->setShown(true);
}

// Icons, bodies and the skin list are filled in the same order. UpdateSkinIcons() and the equip
// methods rely on this to get from an icon to its skin by index.
void SkinSelectionMenu::buildRow(bool ducks) {
    GameObject* container = ducks ? duckSkins : ballSkins;
    if (!container || !inventory) return;
    std::vector<const ItemObject*> skins;
    if (ducks && duckSkinList)
        for (const DuckObject* d : duckSkinList->duckSkins) skins.push_back(d);
    if (!ducks && ballSkinList)
        for (const BallObject* b : ballSkinList->ballSkins) skins.push_back(b);
    auto& icons = ducks ? duckGameObjects : ballGameObjects;
    auto& bodies = ducks ? duckRigidbodies : ballRigidbodies;
    // Starts one gap to the left, so the first icon lands on 0: with a gap of 300 the icons sit at
    // 0, 300 and 600.
    previousPosition = Vec3(-xDistanceBetweenSkin, 0, gameObject().localPosition.z);
    for (size_t i = 0; i < skins.size(); ++i) {
        const ItemObject& skin = *skins[i];
        // The number keeps the names apart within a row, which matters because the equip methods
        // look the centred icon up by name.
        GameObject& icon = scene().createObject(
            std::string(ducks ? "Duck Skin Holder " : "Ball Skin Holder ") + std::to_string(i),
            nullptr);
        auto& image = icon.addComponent<engine::Image>();
        image.size = iconSize;
        image.raycastTarget = false;  // the carousel reads its own touches
        auto& area = icon.addComponent<engine::BoxCollider>();
        auto& body = icon.addComponent<engine::RigidBody>();
        icon.addComponent<SkinCentering>().menuClick = skinCenteringClick;
        // The icon carries its skin's texts, so UpdateButton() can fill the labels from the
        // centred icon alone.
        auto& words = icon.addComponent<SkinText>();
        icon.setParent(container, true);
        image.sprite = skin.sprite;
        words.skinName = skin.skinName;
        words.skinDescription = skin.description;
        words.skinNameFrench = skin.skinNameFrench;
        words.skinDescriptionFrench = skin.descriptionFrench;
        words.skinNameJapanese = skin.skinNameJapanese;
        words.skinDescriptionJapanese = skin.descriptionJapanese;
        words.skinNameChinese = skin.skinNameChinese;
        words.skinDescriptionChinese = skin.descriptionChinese;
        words.skinRarity = skin.rarityText;
        const bool owned = ducks ? inventory->HasDuckSkin(&skin) : inventory->HasBallSkin(&skin);
        if (owned) {
            icon.label = kUnlocked;
        } else {
            image.color = lockedColor;
            icon.label = kLocked;
        }
        area.size = {menuIconBoxColliderSize, menuIconBoxColliderSize};
        area.isTrigger = true;
        // The row slides sideways and must not drift off its line.
        body.freezePositionY = true;
        body.continuousCollision = true;
        // The row floats on the screen: nothing pulls it down or turns it.
        body.gravityScale = 0;
        body.freezeRotation = true;
        icon.localPosition = previousPosition + Vec3(xDistanceBetweenSkin, 0, 0);
        previousPosition = icon.localPosition;
        icon.localScale = {newMenuObjectStartSize, newMenuObjectStartSize};
        icons.push_back(&icon);
        bodies.push_back(&body);
    }
}

// Each icon has a body of its own, so the whole shown row is given one velocity.
void SkinSelectionMenu::setRowVelocity(Vec2 v) {
    if (auto* bodies = shownBodies())
        for (engine::RigidBody* b : *bodies) b->setVelocity(v);
}

// The flag tells update() which way the row is running, and holds back the centring while the row
// runs.
void SkinSelectionMenu::fling(float vx, bool right) {
    (right ? swipingRight : swipingLeft) = true;
    setRowVelocity({vx, 0});
}

// A drag uses two points: the handle keeps up with the finger while the follower trails smoothly
// behind. The gap between them when the finger lifts measures the swipe, since a slow drag lets
// the follower catch up and a quick one leaves it behind.
void SkinSelectionMenu::touchHandling() {
    engine::Input& in = engine::input();
    if (in.touchCount() == 0) return;
    auto phase = [&] { return in.touch(0).phase; };
    auto read = [&] {
        const Vec2 p = engine::Canvas::fromScreen(in.touch(0).position);
        touchPoint = Vec3(p.x, p.y, 0);
    };
    // A finger that lands on the interface (a button, the fade's veil) is the interface's.
    if (phase() == engine::TouchPhase::Began &&
        !engine::UiEvents::hit(scene(), in.touch(0).position)) {
        read();
        // A new touch ends a glide begun by the keys.
        keyTarget_ = nullptr;
        if (GameObject* hit = scene().physics().overlapPoint({touchPoint.x, touchPoint.y})) {
            const std::string& l = hit->label;
            if (l == "Skin Mover" || l == "Menu Skin Catcher" || l == kUnlocked || l == kLocked) {
                // Keeps the handle from jumping under the finger: a handle at 500 touched at 620
                // gives -120, and a finger moved to 650 then puts it at 530.
                touchOffset = skinMover->position() - touchPoint;
                if (menuNumber != 2) hangShownRow(skinMover);
                menuIsMoving = true;
                // Touching a flung row catches it.
                if (swipingRight || swipingLeft) {
                    targetVelocity = {};
                    setRowVelocity({});
                    swipingRight = swipingLeft = false;
                }
            } else {
                menuIsMoving = false;
            }
        }
    }
    if (in.touchCount() > 0 && phase() == engine::TouchPhase::Moved) {
        read();
        if (menuIsMoving) {
            targetVelocity = {};
            swipingRight = swipingLeft = false;
            const Vec3 at = skinMover->position();
            // Only x follows the finger; the handle keeps its own height and depth.
            skinMover->setPosition(Vec3(touchPoint.x + touchOffset.x, at.y, at.z));
            skinSwipe->setPosition(smoothDamp3(skinSwipe->position(), skinMover->position(),
                                               swipeVelocity, skinSwiperSmoothTime,
                                               engine::time().deltaTime));
        }
    }
    if (in.touchCount() > 0 && phase() == engine::TouchPhase::Ended) {
        // The row must leave the handle before the handle is sent home below, or it would be
        // carried back with it.
        if (menuNumber != 2) hangShownRow(menuNumber == 1 ? ballSkins : duckSkins);
        const Vec3 handle = skinMover->position(), follower = skinSwipe->position();
        swipeDistance = std::hypot(handle.x - follower.x, handle.y - follower.y);
        // With a swipeForce of 5 and a minimum of 50, a gap of 200 flings the row at 1000, while a
        // gap of 50 or less leaves it to settle on the centred icon.
        if (swipeDistance > minimumSwipeDistance && menuNumber != 2) {
            if (handle.x > follower.x) fling(swipeForce * swipeDistance, true);
            else fling(-swipeForce * swipeDistance, false);
        }
        skinMover->setPosition(menuMoverStartPos);
        skinSwipe->setPosition(menuMoverStartPos);
        // The next drag's follower has to start from rest.
        swipeVelocity = {};
        menuIsMoving = false;
    }
}

void SkinSelectionMenu::update() {
    if (!objectToCenter || !skinMover || !skinSwipe || !skinCenter) return;
    const float dt = engine::time().deltaTime;
    // Touch comes first, so the steps below already know of this frame's drag or fling.
    touchHandling();
    // Icons crossing the mark during a glide take the centre through SkinCentering. The icon
    // chosen by key is put back here each time, until it has come within 1 unit of the mark.
    if (keyTarget_ && objectToCenter != keyTarget_ && !menuIsMoving && shownIcons()) {
        objectToCenter = keyTarget_;
        objectToCenterRB2D = keyTarget_->getComponent<engine::RigidBody>();
        UpdateButton();
        hangShownRow(menuNumber == 1 ? ballSkins : duckSkins);
    }
    if (keyTarget_ && std::abs(keyTarget_->position().x - skinCenter->position().x) < 1)
        keyTarget_ = nullptr;

    const Vec2 v = objectToCenterRB2D ? objectToCenterRB2D->velocity() : Vec2{};
    // The slowing is worked out from the centred body alone and later given to the whole row,
    // which keeps the icons at one speed.
    targetVelocity = {engine::smoothDamp(v.x, 0, skinVelocity.x, timeTilZeroVelocity, dt),
                      engine::smoothDamp(v.y, 0, skinVelocity.y, timeTilZeroVelocity, dt)};

    if (auto* icons = shownIcons(); icons && !icons->empty()) {
        const float mark = skinCenter->position().x;
        // The ends. The first skin right of the mark stops the row; so does the last skin left
        // of it. A fast row can carry an icon over the thin mark between two physics steps, so
        // the end icon past the mark takes the centre itself if it did not report, and centring
        // brings it back.
        GameObject* end = nullptr;
        // The icons stand left to right in list order, so the front is the leftmost and the back
        // the rightmost.
        if (icons->front()->position().x > mark) end = icons->front();
        else if (icons->back()->position().x < mark) end = icons->back();
        if (end) {
            targetVelocity = {};
            // Centring comes before the move below because it hangs the other icons from this one,
            // and so the whole row comes back with it.
            if (end != objectToCenter) centre(end);
            // A flung row stops hard at its end: whatever the last step carried it past the
            // mark is taken back (a finger still dragging may pull it further).
            if (!menuIsMoving) {
                const engine::Vec3 p = end->position();
                end->setPosition({mark, p.y, p.z});
            }
        }
    }

    // Two limits end a fling. At or under minimumSwipeDistance, used here as a speed, the row is
    // stopped; under minVelocity the flag drops and centring takes over. With limits of 50 and 80,
    // a speed of 70 drops the flag but moves the row on, and 40 does both.
    if (swipingRight) {
        float x = targetVelocity.x;
        if (x != 0 && x <= minimumSwipeDistance) {
            targetVelocity = {};
            x = 0;
        }
        if (x < minVelocity) swipingRight = false;
    }
    // The same with the signs turned, since speeds to the left are negative: with a minVelocity of
    // 80, -70 is above -80 and drops the flag.
    if (swipingLeft) {
        float x = targetVelocity.x;
        if (x != 0 && x >= -minimumSwipeDistance) {
            targetVelocity = {};
            x = 0;
        }
        if (x > -minVelocity) swipingLeft = false;
    }
    setRowVelocity(targetVelocity);

    // Centring waits for the finger and the fling. Moving the centred icon is enough, as the
    // others hang from it.
    if (!menuIsMoving && !swipingLeft && !swipingRight && menuNumber != 2)
        objectToCenter->setPosition(smoothDamp3(objectToCenter->position(), skinCenter->position(),
                                                centeringVelocity, centerSmoothTime, dt));
}

void SkinSelectionMenu::centre(GameObject* icon) {
    objectToCenter = icon;
    objectToCenterRB2D = icon->getComponent<engine::RigidBody>();
    if (skinCenteringClick) skinCenteringClick->play();
    UpdateButton();
    // Comes last, because it hangs the row from the centre chosen above.
    hangShownRow(menuIsMoving ? skinMover : (menuNumber == 1 ? ballSkins : duckSkins));
}

void SkinSelectionMenu::step(int by) {
    std::vector<GameObject*>* icons = shownIcons();
    if (!icons || menuIsMoving) return;
    // Stays -1 when the centred icon is not in the shown row, and the step is then refused.
    int at = -1;
    for (size_t i = 0; i < icons->size(); ++i)
        if ((*icons)[i] == objectToCenter) at = static_cast<int>(i);
    const int next = at + by;
    // The row does not wrap: from the first icon a step of -1 gives -1 and is refused, as is a
    // step past the last.
    if (at < 0 || next < 0 || next >= static_cast<int>(icons->size())) return;
    // The neighbour takes the centre as if it had crossed the mark; centring glides it there.
    setRowVelocity({});
    swipingLeft = swipingRight = false;
    objectToCenter = (*icons)[static_cast<size_t>(next)];
    keyTarget_ = objectToCenter;
    objectToCenterRB2D = objectToCenter->getComponent<engine::RigidBody>();
    if (skinCenteringClick) skinCenteringClick->play();
    UpdateButton();
    hangShownRow(menuNumber == 1 ? ballSkins : duckSkins);
}

void SkinSelectionMenu::takeKeys() {
    if (!active() || menuNumber == 2 || !objectToCenter || !skinCenter) return;
    engine::Input& in = engine::input();
    if (!in.keyDown(engine::Key::Left) && !in.keyDown(engine::Key::Right) &&
        !in.keyDown(engine::Key::Enter))
        return;
    // Nothing under a veil is the player's to move, as the focus reaches no button there.
    if (engine::UiEvents::hit(scene(), engine::Canvas::toScreen(skinCenter->position()))) return;
    if (in.keyDown(engine::Key::Left)) {
        // Consumed before the step, so the press is used up even at the end of the row, where
        // step() does nothing.
        in.consumeKey(engine::Key::Left);
        step(-1);
    }
    if (in.keyDown(engine::Key::Right)) {
        in.consumeKey(engine::Key::Right);
        step(1);
    }
    // Enter equips, unless the player has put the focus on a button of their own.
    if (in.keyDown(engine::Key::Enter) && !engine::FocusNavigator::focused(scene())) {
        in.consumeKey(engine::Key::Enter);
        SkinButtonInteraction();
    }
}

// Redraws what depends on the centred icon: the texts, the fonts, the equip button and the share
// button. Call it after a change of centre, of ownership or of the equipped skin.
void SkinSelectionMenu::UpdateButton() {
    if (menuNumber == 2 || !objectToCenter || !inventory) return;
    const SkinText* words = objectToCenter->getComponent<SkinText>();
    if (!words) return;
    engine::Button* button = menuNumber == 0 ? equipDuckButton : equipBallButton;
    engine::Image* face = menuNumber == 0 ? duckButtonImage : ballButtonImage;
    TextLanguage* caption = menuNumber == 0 ? duckButtonCaption : ballButtonCaption;
    auto setText = [&](const std::string& name, const std::string& description) {
        if (skinNameText) skinNameText->text = name;
        if (skinDescriptionText) skinDescriptionText->text = description;
    };
    auto setFont = [&](engine::FontFace f) {
        if (skinNameText) skinNameText->face = f;
        if (skinDescriptionText) skinDescriptionText->face = f;
    };
    auto look = [&](const engine::Sprite* sprite, const engine::Button::SpriteSet& set,
                    const Words& w) {
        // Without a sprite the old face stays, while the sprite set and the words still change.
        if (face && sprite) face->sprite = sprite;
        if (button) {
            if (sprite) button->setNormalSprite(sprite);
            button->setSpriteSet(set);
        }
        sayWords(caption, w);
    };
    // Set before the language is looked at, so a language matching none of the cases below still
    // shows the default texts, in whatever font is set.
    setText(words->skinName, words->skinDescription);
    if (skinRarity) skinRarity->text = words->skinRarity;
    if (centredOwned()) {
        const std::string& lang = inventory->language;
        if (lang == "English") {
            setText(words->skinName, words->skinDescription);
            setFont(englishFont);
        } else if (lang == "French") {
            setText(words->skinNameFrench, words->skinDescriptionFrench);
            setFont(frenchFont);
        } else if (lang == "Japanese") {
            setText(words->skinNameJapanese, words->skinDescriptionJapanese);
            setFont(japaneseFont);
        } else if (lang == "Chinese") {
            setText(words->skinNameChinese, words->skinDescriptionChinese);
            setFont(chineseFont);
        }
        // The conditional needs one type for both branches, hence the casts to the shared base.
        const ItemObject* equipped =
            menuNumber == 0 ? static_cast<const ItemObject*>(inventory->equippedDuckSkin)
                            : static_cast<const ItemObject*>(inventory->equippedBallSkinOne);
        // Skins are compared by name, so names must differ within a row for just one to show as
        // equipped.
        if (!equipped || words->skinName != equipped->skinName)
            look(normalSkinButton, normalButtonSpriteState, equipWords);
        else look(equippedSkinButton, equippedButtonSpriteState, equippedWords);
        showShareLook(true);
    } else {
        // A locked skin hides its name and description, but the rarity set above stays in view.
        setFont(englishFont);
        setText("???", "???");
        look(lockedSkinButton, lockedButtonSpriteState, lockedWords);
        showShareLook(false);
    }
}

void SkinSelectionMenu::showShareLook(bool owned) {
    if (!shareButton) return;
    const engine::Sprite* face = owned ? originalShareButtonImage : lockedShareButtonImage;
    if (face) {
        if (auto* image = shareButton->gameObject().getComponent<engine::Image>())
            image->sprite = face;
        shareButton->setNormalSprite(face);
    }
    shareButton->setSpriteSet(owned ? shareButtonOriginalSpriteState
                                    : shareButtonLockedSpriteState);
}

void SkinSelectionMenu::PressShareButton() {
    const bool owned = objectToCenter && objectToCenter->label == kUnlocked;
    // A locked skin, or no centred one, answers with the error sound.
    if (engine::AudioSource* sound = owned ? pressButtonSound : errorSound) sound->play();
}

void SkinSelectionMenu::LiftShareButton() {
    // A refused press has had its error sound already, so the lift stays silent.
    if (objectToCenter && objectToCenter->label == kUnlocked && liftButtonSound)
        liftButtonSound->play();
}

void SkinSelectionMenu::UpdateIcons() { startSequence(UpdateSkinIcons()); }

engine::Sequence SkinSelectionMenu::UpdateSkinIcons() {
    // Ownership is read a frame after the call, so changes made later in the calling frame are
    // counted too.
    co_await engine::NextFrame();
    auto relabel = [this](GameObject* icon, bool owned) {
        auto* image = icon->getComponent<engine::Image>();
        icon->label = owned ? kUnlocked : kLocked;
        if (image) image->color = owned ? engine::Color::white() : lockedColor;
    };
    // Stops at the shorter of list and row, so neither is read past its end when their lengths
    // differ.
    if (duckSkinList && inventory)
        for (size_t i = 0; i < duckSkinList->duckSkins.size() && i < duckGameObjects.size(); ++i)
            relabel(duckGameObjects[i], inventory->HasDuckSkin(duckSkinList->duckSkins[i]));
    if (ballSkinList && inventory)
        for (size_t i = 0; i < ballSkinList->ballSkins.size() && i < ballGameObjects.size(); ++i)
            relabel(ballGameObjects[i], inventory->HasBallSkin(ballSkinList->ballSkins[i]));
    // The centred icon may just have changed its label, and the button's look depends on it.
    UpdateButton();
    co_await engine::NextFrame();
}

// A locked skin, or the background page, makes the press do nothing.
void SkinSelectionMenu::SkinButtonInteraction() {
    if (menuNumber == 1 && centredOwned()) EquipBallSkin();
    else if (menuNumber == 0 && centredOwned()) EquipDuckSkin();
}

void SkinSelectionMenu::EquipDuckSkin() {
    DuckObject* skin = nullptr;
    // The position of the matching name in the row is the skin's position in the list.
    for (size_t k = 0; k < duckGameObjects.size() && k < duckSkinList->duckSkins.size(); ++k)
        if (duckGameObjects[k]->name == objectToCenter->name) {
            skin = duckSkinList->duckSkins[k];
            break;
        }
    // Choosing the skin already worn skips the sound and the redraw, but the save below still
    // runs.
    if (skin && skin != inventory->equippedDuckSkin) {
        if (equipSound) equipSound->play();
        inventory->equippedDuckSkin = skin;
        engine::logLine("Equipped skin");
        // Called after the record has changed, since the button compares the centred skin with it.
        UpdateButton();
    }
    engine::logLine("SAVE");
    inventory->Save();
}

void SkinSelectionMenu::EquipBallSkin() {
    BallObject* skin = nullptr;
    for (size_t k = 0; k < ballGameObjects.size() && k < ballSkinList->ballSkins.size(); ++k)
        if (ballGameObjects[k]->name == objectToCenter->name) {
            skin = ballSkinList->ballSkins[k];
            break;
        }
    engine::logLine(objectToCenter->name);
    if (skin && skin != inventory->equippedBallSkinOne) {
        if (equipSound) equipSound->play();
        inventory->equippedBallSkinOne = skin;
        // Both ball slots take the same skin; UpdateButton() compares with the first alone.
        inventory->equippedBallSkinTwo = skin;
        UpdateButton();
    }
    engine::logLine("SAVE");
    inventory->Save();
}

void SkinSelectionMenu::DuckSkinMenuEnabled() { showRow(0); }

void SkinSelectionMenu::BallSkinMenuEnabled() { showRow(1); }

// The duck (0) or ball (1) row takes over: the row being left keeps its centred skin for when
// it comes back, and the chosen row is shown before the others are hidden.
void SkinSelectionMenu::showRow(int row) {
    // During a drag the row hangs from the handle, and a switch now would leave it there.
    if (menuIsMoving) return;
    keyTarget_ = nullptr;
    if (objectToCenterRB2D) objectToCenterRB2D->setVelocity({});
    // Stored before menuNumber changes, as that number still says which row is being left.
    if (menuNumber == 1) previousBallObjToCent = objectToCenter;
    else if (menuNumber == 0) previousDuckObjToCent = objectToCenter;
    swipingLeft = swipingRight = false;
    engine::GameObject* shown = row == 0 ? duckSkins : ballSkins;
    if (shown) shown->setShown(true);
    for (engine::GameObject* other : {duckSkins, ballSkins, backgroundSkins})
        if (other && other != shown) other->setShown(false);
    menuNumber = row;
    objectToCenter = row == 0 ? previousDuckObjToCent : previousBallObjToCent;
    if (objectToCenter) objectToCenterRB2D = objectToCenter->getComponent<engine::RigidBody>();
}

void SkinSelectionMenu::BackgroundSkinMenuEnabled() {
    keyTarget_ = nullptr;
    // With 2 set, key steps, flings and centring all leave the rows alone.
    menuNumber = 2;
    if (duckSkins) duckSkins->setShown(false);
    if (ballSkins) ballSkins->setShown(false);
    if (backgroundSkins) backgroundSkins->setShown(true);
}

// "Skin Menu": three tabs over a carousel of skin icons, the centred skin's name, rarity and
// description under it, and the equip button of the shown row. Every scene-set value of the
// carousel lives here; positions are reference pixels inside the cream frame.
#include "scenes/SkinMenu.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "data/AssetRegistry.h"
#include "data/InventoryObject.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/BoxCollider.h"
#include "menu/Language.h"
#include "menu/MenuController.h"
#include "menu/TextLanguage.h"
#include "services/ShareButton.h"
#include "skins/SkinMenuButtons.h"
#include "skins/SkinSelectionMenu.h"
#include "ui/Kit.h"

using engine::GameObject;
using engine::Scene;
using engine::Vec3;

namespace {

constexpr float kRowY = 170;      // the carousel's line, in the frame
constexpr float kSpacing = 270;   // between neighbouring icons
constexpr float kIconSide = 210;  // the icon's picture
constexpr float kFadeFrom = 330;  // icons this far from the mark start to fade...
constexpr float kFadeOver = 120;  // ...and are gone this much further, inside the frame
constexpr float kPhysicsReach = 3 * kSpacing;  // icons nearer the mark than this have bodies
constexpr float kTabY = 420;

engine::Button& tabButton(GameObject& parent, const std::string& name, const std::string& caption,
                          const kit::Translations& words, Vec3 at, InventoryObject& inventory) {
    GameObject& o = kit::child(parent, name, at);
    engine::Button& b = kit::button(o, "btn_blue", {260, 110});
    engine::Text& t =
        kit::caption(b, "Caption", caption, {0, 4}, 44, {240, 90}, kit::style::caption);
    kit::localized(t, inventory, words);
    kit::buttonSounds(b);
    return b;
}

engine::Button& equipButton(GameObject& parent, const std::string& name, InventoryObject& inventory,
                            TextLanguage*& caption) {
    engine::Button& b = kit::localizedButton(parent, name, "btn_green", "Equipped",
                                             {"Équipé", "装備中", "已装备"}, {0, -430}, inventory);
    caption = b.gameObject().findChild("Caption")->getComponent<TextLanguage>();
    return b;
}

}  // namespace

void buildSkinMenu(Scene& s, GameObject& frame, MenuController& menu, InventoryObject& inventory) {
    data::AssetRegistry& assets = data::assets();

    // --- the carousel's scene objects, found by name when the menu is created
    GameObject& host = kit::object(s, "Skin Selection", &frame, {0, kRowY});
    GameObject& centre = kit::child(host, "Skin Center");
    centre.label = "Menu Skin Catcher";
    auto& mark = centre.addComponent<engine::BoxCollider>();
    mark.size = {16, 240};
    mark.isTrigger = true;
    // The mark under the row: a soft ring where the chosen skin sits.
    GameObject& spot =
        kit::panel(host, "Skin Spot", "lily_pad", {300, 100}, {0, -105}).gameObject();
    GameObject& root = kit::child(host, "Skin Menu");
    GameObject& mover = kit::child(root, "Skin Mover");
    mover.label = "Skin Mover";
    auto& dragArea = mover.addComponent<engine::BoxCollider>();
    dragArea.size = {880, 280};
    dragArea.isTrigger = true;
    kit::child(root, "Skin Swipe");
    kit::child(root, "Duck Skins");
    GameObject& balls = kit::child(root, "Ball Skins");
    GameObject& backgrounds = kit::child(root, "Background Skins");
    balls.setShown(false);
    backgrounds.setShown(false);
    // The background page: nothing to choose yet, said kindly.
    kit::panel(backgrounds, "Coming Soon Icon", "icon_star", {150, 150}, {0, 60});
    engine::Text& soon =
        kit::text(kit::child(backgrounds, "Coming Soon Text", {0, -80}), "New scenes coming soon!",
                  56, {800, 90}, kit::style::inkOnCream);
    kit::localized(
        soon, inventory,
        {"Nouveaux décors bientôt\u00a0!", "新しい背景、近日登場！", "新背景即将推出！"});

    engine::Text& soonMore = kit::text(kit::child(backgrounds, "Coming Soon Detail", {0, -200}),
                                       "The pond is trying on new looks. Check back soon!", 42,
                                       {760, 130}, kit::TextStyle(palette::inkSoft));
    soonMore.wrap = true;
    kit::localized(soonMore, inventory,
                   {"La mare essaie de nouvelles tenues. Reviens vite\u00a0!",
                    "池が新しい景色を準備中。お楽しみに！", "池塘正在换新装，敬请期待！"});

    // --- the details of the centred skin
    GameObject& nameObj = kit::child(frame, "Skin Name", {0, -20});
    kit::text(nameObj, "", 64, {820, 100}, kit::style::inkOnCream);
    GameObject& rarityObj = kit::child(frame, "Skin Rarity", {0, -100});
    engine::Text& rarity = kit::text(rarityObj, "", 48, {500, 70}, kit::style::rarityStars);
    GameObject& descriptionObj = kit::child(frame, "Skin Description", {0, -225});
    engine::Text& description =
        kit::text(descriptionObj, "", 42, {780, 170}, kit::TextStyle(palette::inkSoft));
    description.wrap = true;

    auto& carousel = host.addComponent<SkinSelectionMenu>();
    carousel.duckSkinList = &assets.duckList();
    carousel.ballSkinList = &assets.ballList();
    carousel.inventory = &inventory;
    carousel.lockedColor = palette::withAlpha(palette::ink, 1);
    carousel.skinName = &nameObj;
    carousel.skinDescription = &descriptionObj;
    carousel.skinRarity = &rarity;
    carousel.xDistanceBetweenSkin = kSpacing;
    carousel.menuIconBoxColliderSize = 100;
    // A fling coasts on its own until it slows to about 430 pixels a second, and dies away over
    // a quarter second: a flick carries the row two or three skins, where centring at once
    // would hold it to the next one.
    carousel.minVelocity = 0.4f;
    carousel.timeTilZeroVelocity = 0.25f;
    carousel.iconSize = {kIconSide, kIconSide};
    carousel.skinCenteringClick = &kit::effectSound(host, "Centre Click", "wallet_tick", 0.5f);
    carousel.equipSound = &kit::effectSound(host, "Equip Sound", "cheat_activated", 0.7f);
    carousel.errorSound = &kit::effectSound(host, "Error Sound", "unpause", 0.6f);

    engine::Button& equipDuck =
        equipButton(frame, "Equip Duck Button", inventory, carousel.duckButtonCaption);
    engine::Button& equipBall =
        equipButton(frame, "Equip Ball Button", inventory, carousel.ballButtonCaption);
    carousel.equipDuckButton = &equipDuck;
    carousel.equipBallButton = &equipBall;
    carousel.duckButtonImage = equipDuck.gameObject().getComponent<engine::Image>();
    carousel.ballButtonImage = equipBall.gameObject().getComponent<engine::Image>();
    carousel.normalSkinButton = engine::sprites().get("btn_green");
    carousel.equippedSkinButton = engine::sprites().get("btn_blue");
    carousel.lockedSkinButton = engine::sprites().get("btn_green_disabled");
    carousel.normalButtonSpriteState = kit::spriteSet("btn_green");
    carousel.equippedButtonSpriteState = kit::spriteSet("btn_blue");
    // A locked skin's button stays grey whatever the finger does.
    const engine::Sprite* grey = engine::sprites().get("btn_green_disabled");
    carousel.lockedButtonSpriteState = {grey, grey, grey, grey};
    carousel.equipWords = {"Equip", "Équiper", "装備する", "装备"};
    carousel.equippedWords = {"Equipped", "Équipé", "装備中", "已装备"};
    carousel.lockedWords = {"Locked", "Verrouillé", "未入手", "未解锁"};
    for (engine::Button* b : {&equipDuck, &equipBall})
        b->onClick.push_back([&carousel] { carousel.SkinButtonInteraction(); });

    // --- the share button beside them: a picture of the centred skin, to show a friend
    GameObject& shareObj = kit::object(s, "Share Button", &frame, {340, -430});
    engine::Button& share = kit::button(shareObj, "btn_round", {140, 140});
    kit::panel(shareObj, "Icon", "icon_share", {86, 86}, {0, 4});
    carousel.shareButton = &share;
    carousel.originalShareButtonImage = engine::sprites().get("btn_round");
    carousel.shareButtonOriginalSpriteState = kit::spriteSet("btn_round");
    const engine::Sprite* greyRound = engine::sprites().get("btn_round_disabled");
    carousel.lockedShareButtonImage = greyRound;
    carousel.shareButtonLockedSpriteState = {greyRound, greyRound, greyRound, greyRound};
    carousel.pressButtonSound = &kit::effectSound(host, "Share Press", "button_press", 0.5f);
    carousel.liftButtonSound = &kit::effectSound(host, "Share Lift", "button_release", 0.45f);
    share.onPress.push_back([&carousel] { carousel.PressShareButton(); });
    share.onRelease.push_back([&carousel] { carousel.LiftShareButton(); });
    auto& sharer = shareObj.addComponent<ShareButton>();
    const language::Variants<std::string> message{
        "My duck in Puddle Panic. Can you dodge as well?",
        "Mon canard dans Puddle Panic. Tu esquives aussi bien\u00a0?",
        "Puddle Panicのぼくのアヒル。よけられるかな？",
        "我在Puddle Panic里的鸭子。你能躲得这么好吗？"};
    sharer.shareMessage = message.english;
    share.onClick.push_back([&sharer, &inventory, message] {
        language::apply(message, inventory.language, sharer.shareMessage);
        sharer.ClickShareButton();
    });
    menu.equipDuckButton = &equipDuck.gameObject();
    menu.equipBallButton = &equipBall.gameObject();
    menu.skinSelectionMenu.menuNumber = [&carousel] { return carousel.menuNumber; };
    menu.skinSelectionMenu.UpdateSkinIcons = [&carousel] { carousel.UpdateIcons(); };
    // The controller opens the frame on the ball page's button for any page but the ducks': on
    // the background page neither equip button belongs.
    menu.skinSelectionMenu.UpdateButton = [&carousel, &equipDuck, &equipBall, &shareObj] {
        carousel.UpdateButton();
        if (carousel.menuNumber != 2) return;
        equipDuck.gameObject().setShown(false);
        equipBall.gameObject().setShown(false);
        shareObj.setShown(false);
    };

    // --- the tabs
    engine::Button& duckTab = tabButton(frame, "Duck Tab Button", "Ducks",
                                        {"Canards", "アヒル", "鸭子"}, {-285, kTabY}, inventory);
    engine::Button& ballTab = tabButton(frame, "Ball Tab Button", "Balls",
                                        {"Balles", "ボール", "球"}, {0, kTabY}, inventory);
    engine::Button& backgroundTab = tabButton(frame, "Background Tab Button", "Scenes",
                                              {"Décors", "背景", "背景"}, {285, kTabY}, inventory);
    auto& tabs = frame.addComponent<SkinMenuButtons>();
    tabs.duckButton = &duckTab;
    tabs.ballButton = &ballTab;
    const engine::Sprite* chosen = engine::sprites().get("btn_orange");
    const engine::Sprite* other = engine::sprites().get("btn_blue");
    tabs.pressedDuckButton = tabs.pressedBallButton = kit::spriteSet("btn_orange");
    tabs.unpressedDuckButton = tabs.unpressedBallButton = kit::spriteSet("btn_blue");
    tabs.normalPressedDuckButtonSprite = tabs.normalPressedBallButtonSprite = chosen;
    tabs.normalUnpressedDuckButtonSprite = tabs.normalUnpressedBallButtonSprite = other;
    // The background tab has no row of its own to press in: it shows chosen on its own.
    auto look = [](engine::Button& b, const char* family) {
        b.setSpriteSet(kit::spriteSet(family));
        b.setNormalSprite(engine::sprites().get(family));
        b.gameObject().getComponent<engine::Image>()->sprite = engine::sprites().get(family);
    };
    duckTab.onClick.push_back([&menu, &carousel, &tabs, &backgroundTab, look] {
        carousel.DuckSkinMenuEnabled();
        if (carousel.menuNumber != 0) return;  // a finger still drags the row
        // The icon on the mark would report itself as its row shows, but a row left resting
        // long enough sleeps in the physics world and reports nothing: refresh here.
        carousel.UpdateButton();
        tabs.PressedDuckButton();
        look(backgroundTab, "btn_blue");
        menu.LoadDucksSkins();
    });
    ballTab.onClick.push_back([&menu, &carousel, &tabs, &backgroundTab, look] {
        carousel.BallSkinMenuEnabled();
        if (carousel.menuNumber != 1) return;
        carousel.UpdateButton();
        tabs.PressedBallButton();
        look(backgroundTab, "btn_blue");
        menu.LoadBallSkins();
    });
    backgroundTab.onClick.push_back([&carousel, &duckTab, &ballTab, &backgroundTab, look,
                                     &equipDuck, &equipBall, &nameObj, &rarityObj, &descriptionObj,
                                     &spot, &shareObj] {
        carousel.BackgroundSkinMenuEnabled();
        look(duckTab, "btn_blue");
        look(ballTab, "btn_blue");
        look(backgroundTab, "btn_orange");
        equipDuck.gameObject().setShown(false);
        equipBall.gameObject().setShown(false);
        for (GameObject* o : {&nameObj, &rarityObj, &descriptionObj, &spot, &shareObj})
            o->setShown(false);
    });
    for (engine::Button* b : {&duckTab, &ballTab})
        b->onClick.push_back([&nameObj, &rarityObj, &descriptionObj, &spot, &shareObj, &carousel] {
            if (carousel.menuNumber == 2) return;
            for (GameObject* o : {&nameObj, &rarityObj, &descriptionObj, &spot, &shareObj})
                o->setShown(true);
        });

    // Icons far from the mark fade out before the frame's edge, so the row reads as a wheel.
    auto& fader = host.addComponent<engine::Behaviour>();
    // Only icons near the mark take part in the physics: the mark's contacts are all the row
    // needs of them, and the rest follow the centred icon they hang from. A long row would
    // otherwise move every body through Box2D each step.
    fader.onUpdate = [&carousel, &host, faces = std::vector<engine::Image*>()]() mutable {
        const float mark = host.position().x;
        // The icons' faces, looked up once: the rows are built once and keep their icons.
        if (faces.size() != carousel.duckGameObjects.size() + carousel.ballGameObjects.size()) {
            faces.clear();
            for (auto* icons : {&carousel.duckGameObjects, &carousel.ballGameObjects})
                for (GameObject* icon : *icons)
                    faces.push_back(icon->getComponent<engine::Image>());
        }
        size_t face = 0;
        const struct {
            std::vector<GameObject*>& icons;
            std::vector<engine::RigidBody*>& bodies;
            GameObject* container;
        } rows[] = {{carousel.duckGameObjects, carousel.duckRigidbodies, carousel.duckSkins},
                    {carousel.ballGameObjects, carousel.ballRigidbodies, carousel.ballSkins}};
        for (const auto& row : rows) {
            // A hidden row's bodies rest switched off, not merely hidden, so no step walks them.
            const bool rowShown = row.container && row.container->shownInHierarchy();
            for (size_t i = 0; i < row.icons.size(); ++i) {
                GameObject* icon = row.icons[i];
                engine::Image* image = faces[face++];
                // A hidden row is neither seen nor moved: its icons keep their last fade.
                const float d = rowShown ? std::abs(icon->position().x - mark) : 0.f;
                if (rowShown)
                    image->color.a = std::clamp(1 - (d - kFadeFrom) / kFadeOver, 0.f, 1.f);
                if (i >= row.bodies.size()) continue;
                const bool near =
                    rowShown && (d < kPhysicsReach || icon == carousel.objectToCenter);
                engine::RigidBody* body = row.bodies[i];
                if (body->enabled == near) continue;
                body->enabled = near;
                if (auto* area = icon->getComponent<engine::BoxCollider>()) area->enabled = near;
            }
        }
    };

    // The arrows and the pad's d-pad are the carousel's while it shows: it takes them before the
    // interface's focus looks at the keys.
    auto before = s.beforeFrameHooks;
    s.beforeFrameHooks = [before, &carousel](Scene& scene) {
        carousel.takeKeys();
        if (before) before(scene);
    };
}

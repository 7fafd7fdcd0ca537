#include "progression/GameOverScreen.h"

#include <string>

#include "data/AssetRegistry.h"
#include "data/InventoryObject.h"
#include "effects/ButtonSpriteStateSwitcher.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphics.h"
#include "menu/ButtonSFX.h"
#include "play/gameOver.h"
#include "progression/ExpBarFill.h"
#include "progression/GameOverUI.h"
#include "progression/LevelSystemScript.h"
#include "progression/LevelTable.h"
#include "progression/PopOnShow.h"
#include "progression/PressedLabel.h"
#include "progression/TextPunch.h"
#include "progression/Twinkle.h"
#include "progression/UpdateWallet.h"
#include "services/AdManager.h"

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;

namespace {

// Ink on the cream panel; white with a soft ink shadow everywhere else.
constexpr Color kInk = Color::hex(0x3b2a2a);
constexpr Color kInkSoft = Color::hex(0x7a5c4e);
constexpr Color kShadow = Color::hex(0x3b2a2a, 0.45f);
constexpr Color kVeil = Color::hex(0x16244a);
constexpr float kVeilAlpha = 0.55f;
constexpr float kPanelY = 90;
constexpr float kBannerY = 600;

GameObject& object(Scene& s, const std::string& name, GameObject* parent, Vec3 at = {}) {
    GameObject& o = s.createObject(name, parent);
    o.localPosition = at;
    return o;
}

engine::Image& image(GameObject& o, const std::string& sprite, Vec2 size) {
    auto& i = o.addComponent<engine::Image>();
    i.sprite = engine::sprites().get(sprite);
    i.size = size;
    i.raycastTarget = false;
    return i;
}

engine::Text& text(GameObject& o, const std::string& value, float fontSize, Vec2 box, Color color,
                   engine::HAlign align = engine::HAlign::Center) {
    auto& t = o.addComponent<engine::Text>();
    t.text = value;
    t.fontSize = fontSize;
    t.size = box;
    t.color = color;
    t.hAlign = align;
    return t;
}

engine::Text& whiteText(GameObject& o, const std::string& value, float fontSize, Vec2 box,
                        Color shadow = kShadow) {
    engine::Text& t = text(o, value, fontSize, box, Color::white());
    t.shadow = shadow;
    t.shadowOffset = {0, -6};
    return t;
}

// Effects carry the "SFX" label so the sound settings register (and mute) them.
engine::AudioSource& effect(Scene& s, GameObject& parent, const std::string& name,
                            const std::string& clip, float volume, float pitch = 1) {
    GameObject& o = object(s, name, &parent);
    o.label = "SFX";
    auto& a = o.addComponent<engine::AudioSource>();
    a.setClip(engine::sounds().get(clip));
    a.setVolume(volume);
    a.setPitch(pitch);
    return a;
}

engine::Button::SpriteSet spriteSet(const std::string& family) {
    return {engine::sprites().get(family + "_highlighted"),
            engine::sprites().get(family + "_pressed"), engine::sprites().get(family + "_selected"),
            engine::sprites().get(family + "_disabled")};
}

void sinkWithFace(GameObject& label, GameObject& button, float k) {
    auto& p = label.addComponent<PressedLabel>();
    p.face = button.getComponent<engine::Image>();
    p.drop = 12 * k;
}

// A wide button of the sprite family with a centred white label; presses and releases click.
engine::Button& wideButton(Scene& s, GameObject& parent, const std::string& name, Vec3 at,
                           const std::string& family, float width, const std::string& label,
                           Color edge, ButtonSFX& sfx) {
    GameObject& o = object(s, name, &parent, at);
    const float k = width / 560.f;
    image(o, family, {width, 180 * k}).raycastTarget = true;
    auto& b = o.addComponent<engine::Button>();
    b.setSpriteSet(spriteSet(family));
    b.onPress.push_back([&sfx] { sfx.ButtonPressed(); });
    b.onRelease.push_back([&sfx] { sfx.ButtonReleased(); });
    // The label sits on the face, which is 12 px above the button's centre line.
    GameObject& l = object(s, name + " Label", &o, {0, 6 * k});
    whiteText(l, label, 70 * k, {width - 40, 130 * k}, edge);
    sinkWithFace(l, o, k);
    return b;
}

GameObject& sparkles(Scene& s, GameObject& parent, const std::string& name, Vec3 at, bool left) {
    GameObject& group = object(s, name, &parent, at);
    struct Star {
        Vec2 offset;
        float size;
        uint32_t tint;
        float phase;
    };
    const Star stars[] = {{{0, 0}, 86, 0xff9a2e, 0.f},
                          {{-46, 70}, 50, 0xff6fb5, 1.7f},
                          {{40, -62}, 40, 0xffcb35, 3.1f},
                          {{-58, -48}, 30, 0xff9a2e, 4.4f}};
    int n = 0;
    for (const Star& st : stars) {
        const float x = left ? st.offset.x : -st.offset.x;
        GameObject& o = object(s, name + " " + std::to_string(++n), &group, {x, st.offset.y});
        image(o, "sparkle", {st.size, st.size}).color = Color::hex(st.tint);
        auto& tw = o.addComponent<Twinkle>();
        tw.phase = st.phase;
        tw.spinSpeed = left ? 70.f : -70.f;
    }
    return group;
}

// The veil fades in while the panel grows in with a little overshoot and the banner drops on
// top; leaving, the panel shrinks away as the veil clears.
void animateBackground(GameObject& veil, GameObject& panel, GameObject& banner) {
    using engine::Clip;
    using engine::Ease;
    using engine::Prop;
    auto& anim = veil.addComponent<engine::Animator>();
    anim.addClip(Clip{"Hidden",
                      0.f,
                      false,
                      {{nullptr, Prop::Alpha, {{0, 0}}}, {&panel, Prop::Shown, {{0, 0}}}},
                      {}});
    anim.addClip(
        Clip{"Appear",
             0.65f,
             false,
             {{nullptr, Prop::Alpha, {{0, 0}, {0.3f, kVeilAlpha, Ease::Out}}},
              {&panel, Prop::Shown, {{0, 1}}},
              {&panel, Prop::Scale, {{0, 0.35f}, {0.45f, 1, Ease::BackOut}}},
              {&banner,
               Prop::PosY,
               {{0, kBannerY + 260}, {0.15f, kBannerY + 260}, {0.65f, kBannerY, Ease::BackOut}}},
              {&banner, Prop::Scale, {{0, 0.6f}, {0.15f, 0.6f}, {0.65f, 1, Ease::BackOut}}}},
             {}});
    anim.addClip(Clip{"Disappear",
                      0.3f,
                      false,
                      {{nullptr, Prop::Alpha, {{0, kVeilAlpha}, {0.3f, 0, Ease::In}}},
                       {&panel, Prop::Scale, {{0, 1}, {0.22f, 0.5f, Ease::In}}},
                       {&panel, Prop::Shown, {{0, 1}, {0.22f, 0, Ease::Step}}}},
                      {}});
    anim.addTrigger("Fade In", "Appear");
    anim.addTrigger("Fade Out", "Disappear");
}

PopOnShow& pop(GameObject& on, GameObject& target, float from, float seconds,
               engine::AudioSource* sound = nullptr) {
    auto& p = on.addComponent<PopOnShow>();
    p.target = &target;
    p.fromScale = from;
    p.duration = seconds;
    p.sound = sound;
    return p;
}

}  // namespace

GameOverUI& buildGameOverScreen(Scene& s, GameObject& canvas, InventoryObject& inventory,
                                GameObject& gameHandler, UpdateWallet& wallet,
                                AdManager* adManager) {
    GameObject& root = object(s, "Game Over UI", &canvas);
    root.label = "Game Over UI";
    auto& ui = root.addComponent<GameOverUI>();
    auto& levels = root.addComponent<LevelSystemScript>();

    // --- sounds
    GameObject& sounds = object(s, "Game Over Sounds", &root);
    engine::AudioSource& counterBlip = effect(s, sounds, "Counter Blip", "counter_tick", 0.55f);
    engine::AudioSource& expBlip = effect(s, sounds, "Exp Blip", "exp_tick", 0.5f);
    engine::AudioSource& levelUp = effect(s, sounds, "Level Up SFX", "level_up", 0.9f);
    engine::AudioSource& best = effect(s, sounds, "Best Score SFX", "best_score", 0.85f);
    auto& clicks = sounds.addComponent<ButtonSFX>();
    clicks.pressedStateSFX = &effect(s, sounds, "Button Press", "button_press", 0.8f);
    clicks.releasedStateSFX = &effect(s, sounds, "Button Release", "button_release", 0.8f);

    // --- veil and panel
    GameObject& veil = object(s, "Game Over Background", &root);
    image(veil, "white", {2600, 3600}).color = kVeil;
    GameObject& panel = object(s, "Game Over Panel", &root, {0, kPanelY});
    panel.setShown(false);
    image(object(s, "Panel", &panel), "panel", {920, 1200});
    GameObject& banner = object(s, "Banner", &panel, {0, kBannerY});
    image(banner, "banner", {760, 200});
    GameObject& title = object(s, "Title", &banner, {0, 14});
    whiteText(title, "Game Over", 86, {540, 110}, Color::hex(0xa8302a)).shadowOffset = {0, -7};
    title.addComponent<TextPunch>().amount = 0.2f;
    animateBackground(veil, panel, banner);

    // --- counters: score, best and gems
    GameObject& counters = object(s, "Counters", &panel);
    GameObject& finalScore = object(s, "Final Score", &counters, {0, 372});
    text(finalScore, "0", 220, {720, 250}, kInk);
    finalScore.addComponent<TextPunch>().amount = 0.1f;
    GameObject& left = sparkles(s, counters, "Sparkles Left", {-200, 372}, true);
    GameObject& right = sparkles(s, counters, "Sparkles Right", {200, 372}, false);

    GameObject& bestRow = object(s, "Best Row", &counters, {0, 196});
    image(object(s, "Trophy", &bestRow, {-322, 4}), "icon_trophy", {84, 84});
    GameObject& bestWord = object(s, "Best Text", &bestRow, {-175, 0});
    engine::Text& bestText = text(bestWord, "Best", 58, {200, 90}, kInk, engine::HAlign::Left);
    GameObject& highScore = object(s, "High Score Text", &bestRow, {-8, 0});
    text(highScore, "0", 66, {220, 90}, kInk, engine::HAlign::Left);
    highScore.addComponent<TextPunch>().amount = 0.1f;
    image(object(s, "Gem Icon", &bestRow, {178, 4}), "icon_gem", {64, 72});
    GameObject& gems = object(s, "Total Gems Text", &bestRow, {330, 0});
    text(gems, "0", 66, {220, 90}, kInk, engine::HAlign::Left);

    // --- level and experience bar
    GameObject& levelRow = object(s, "Level Row", &panel, {0, 52});
    GameObject& levelWord = object(s, "Level Word", &levelRow, {-150, -4});
    engine::Text& levelWordText =
        text(levelWord, "Level", 56, {400, 90}, kInk, engine::HAlign::Left);
    GameObject& levelNumber = object(s, "Level Number", &levelRow, {-55, 0});
    engine::Text& levelNumberText =
        text(levelNumber, "1", 84, {250, 110}, Color::hex(0x2c78c6), engine::HAlign::Left);
    levelNumberText.shadow = Color::hex(0x3b2a2a, 0.25f);
    levelNumberText.shadowOffset = {0, -4};
    levelNumber.addComponent<TextPunch>().amount = 0.35f;
    GameObject& expLabel = object(s, "Exp Text", &levelRow, {170, -8});
    engine::Text& expText = text(expLabel, "0/0", 46, {360, 80}, kInkSoft, engine::HAlign::Right);

    GameObject& bar = object(s, "Exp Bar", &panel, {0, -50});
    // The frame's trough is translucent, so the fill goes on top; it stops inside the outline.
    image(object(s, "Exp Bar Frame", &bar), "exp_bar_frame", {700, 70});
    auto& fill = image(object(s, "Exp Bar Fill", &bar), "exp_bar_fill", {700, 70});
    // The tip is authored at the full position: the inner area ends 10 px inside the frame.
    GameObject& tip = object(s, "Exp Bar Tip", &bar, {340, 0});
    GameObject& plus = object(s, "Plus Exp", &panel, {340, -122});
    engine::Text& plusText = text(plus, "+0", 54, {300, 80}, Color::hex(0x2f9e4a));
    plusText.shadow = Color::hex(0xffffff, 0.9f);
    plusText.shadowOffset = {0, -3};

    // --- the advertisement offer
    GameObject& adMessage = object(s, "Ad Message", &panel, {0, -236});
    engine::Text& adText = text(adMessage, "Watch a video to double the EXP of your next game!", 38,
                                {780, 96}, kInkSoft);
    adText.wrap = true;
    GameObject& offer = object(s, "EXP Button", &panel, {0, -376});
    image(offer, "btn_orange", {420, 135}).raycastTarget = true;
    auto& offerButton = offer.addComponent<engine::Button>();
    offerButton.setSpriteSet(spriteSet("btn_orange"));
    auto& offerLook = offer.addComponent<ButtonSpriteStateSwitcher>();
    offerLook.originalNormalSprite = engine::sprites().get("btn_orange");
    offerLook.originalSpriteState = spriteSet("btn_orange");
    // Used up: the face stays pushed down and greyed transitions show it will not answer.
    offerLook.pressedNormalSprite = engine::sprites().get("btn_orange_pressed");
    offerLook.pressedSpriteState = {
        engine::sprites().get("btn_orange_pressed"), engine::sprites().get("btn_orange_pressed"),
        engine::sprites().get("btn_orange_pressed"), engine::sprites().get("btn_orange_disabled")};
    offerButton.onPress.push_back([&clicks] { clicks.ButtonPressed(); });
    offerButton.onRelease.push_back([&clicks] { clicks.ButtonReleased(); });
    offerButton.onClick.push_back([&ui] { ui.PlayExpMultAdvert(); });
    GameObject& offerLabel = object(s, "EXP Button Label", &offer, {0, 5});
    engine::Text& offerText = whiteText(offerLabel, "x2 EXP", 64, {380, 100}, Color::hex(0xe0731d));
    sinkWithFace(offerLabel, offer, 0.75f);

    // --- buttons, under the panel
    GameObject& buttons = object(s, "Buttons", &panel, {0, -770});
    wideButton(s, buttons, "Menu Button", {-238, 0}, "btn_blue", 440, "Menu", Color::hex(0x2c78c6),
               clicks);
    wideButton(s, buttons, "Play Again Button", {238, 0}, "btn_green", 440, "Play Again",
               Color::hex(0x3a9c45), clicks);
    if (auto* ender = gameHandler.getComponent<gameOver>()) {
        auto* again = buttons.findChild("Play Again Button")->getComponent<engine::Button>();
        auto* menu = buttons.findChild("Menu Button")->getComponent<engine::Button>();
        again->onClick.push_back([ender] { ender->ResetLevel(); });
        menu->onClick.push_back([ender] { ender->LoadMenu(); });
        if (!ender->gameOverMusicGameObject) {
            GameObject& music = object(s, "Game Over Music", &root);
            music.label = "Music";
            auto& song = music.addComponent<engine::AudioSource>();
            song.setClip(engine::sounds().get("song_gameover"));
            song.setLoop(true);
            song.setVolume(0.7f);
            ender->gameOverMusicGameObject = &music;
        }
    }

    // --- motion that the screen's parts make when they appear
    pop(root, counters, 0.6f, 0.35f);
    pop(root, buttons, 0.5f, 0.4f);
    pop(root, left, 0.1f, 0.5f, &best);
    pop(root, right, 0.1f, 0.5f);
    pop(root, plus, 0.3f, 0.3f);
    auto& barFill = root.addComponent<ExpBarFill>();
    barFill.fill = &fill;
    barFill.tip = &tip;

    // --- the level system
    levels.inventory = &inventory;
    levels.updateWallet = &wallet;
    levels.multipliedColor = Color::hex(0xf26b1d);
    levels.rewardText = "Level Up!";
    levels.expBlip = &expBlip;
    levels.levelUpSFX = &levelUp;
    levels.levels = defaultLevelTable();
    levels.expTimer = 0.03f;
    levels.levelUpSecondsToWait = 0.5f;
    levels.expBar = &tip;
    levels.levelText = &levelNumberText;
    levels.level = &levelWordText;
    levels.expText = &expText;
    levels.gameOverText = title.getComponent<engine::Text>();
    levels.plusExpTextObject = &plus;
    levels.plusExpText = &plusText;
    levels.maxLevelText = "Max Level";

    // --- the screen
    ui.gameOverObject = &gameHandler;
    ui.gameOverBackground = &veil;
    ui.buttons = &buttons;
    ui.counters = &counters;
    ui.scoreObject = &gameHandler;
    ui.inventory = &inventory;
    ui.expButton = &offerButton;
    ui.expButtonSpriteStateSwitcher = &offerLook;
    ui.finalScoreObject = &finalScore;
    ui.highScoreObject = &highScore;
    ui.bestText = &bestText;
    ui.totalGemsObject = &gems;
    ui.gameOverTextObject = title.getComponent<engine::Text>();
    ui.gameOverText = "Game Over";
    ui.levelSystemScript = &levels;
    ui.counterBlip = &counterBlip;
    ui.counterTimer = 0.05f;  // a count of 100 one by one still ends in five seconds
    ui.newHighScoreColor = Color::hex(0xf2561d);
    ui.sparklesLeft = &left;
    ui.sparklesRight = &right;
    ui.sparkles9Position = 140;
    ui.sparkles99Position = 200;
    ui.sparkles999Position = 265;
    ui.expMultButton = &offerButton;
    ui.gameOverButtonSpriteStateSwitch = &offerLook;
    ui.expMultText = &offerText;
    ui.adManager = adManager;
    if (adManager) {
        adManager->text = &adText;
        if (!adManager->inventory) adManager->inventory = &inventory;
        adManager->levelSystemScript.isMultiplied = &levels.isMultiplied;
        adManager->gameOverUi.expButtonPressedState = [&ui] {
            if (ui.expButtonSpriteStateSwitcher) ui.expButtonSpriteStateSwitcher->PressedState();
        };
        adManager->gameOverUi.expButton = [&ui] { return ui.expButton; };
    }
    return ui;
}

UpdateWallet& buildWallet(Scene& s, GameObject& canvas) {
    return buildWallet(s, canvas, data::assets().inventory());
}

UpdateWallet& buildWallet(Scene& s, GameObject& canvas, InventoryObject& inventory, Vec3 position) {
    GameObject& root = object(s, "Wallet", &canvas, position);
    root.label = "Wallet";
    // The number grows leftwards from a fixed right edge; the icon steps aside with it.
    GameObject& number = object(s, "Wallet Text", &root, {-190, 0});
    engine::Text& label = whiteText(number, "0", 78, {380, 110});
    label.hAlign = engine::HAlign::Right;
    number.addComponent<TextPunch>().amount = 0.12f;
    GameObject& icon = object(s, "Wallet Gem", &root, {-200, 4});
    engine::Image& gem = image(icon, "icon_gem", {72, 81});

    auto& w = root.addComponent<UpdateWallet>();
    w.walletText = &label;
    w.gemImage = &gem;
    w.inventory = &inventory;
    w.countUpSFX = &effect(s, root, "Wallet Tick", "wallet_tick", 0.45f);
    w.countDownSFX = &effect(s, root, "Wallet Spend", "wallet_tick", 0.45f, 0.8f);
    w.finishedCountingSFX = &effect(s, root, "Wallet Done", "gem_pickup", 0.6f);
    w.counterTime = 0.03f;
    w.addGemColor = Color::hex(0x9dff7a);
    w.subtractGemColor = Color::hex(0xff7b6b);
    w.colourFadeDuration = 0.25f;
    w.gem = &icon;
    w.xxxPosition = -190;
    w.xxxxPosition = -236;
    w.xxxxxPosition = -282;
    return w;
}

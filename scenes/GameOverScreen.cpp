/*
 * Builds the game-over screen and the gem wallet as trees of objects, then gives pointers to the
 * finished parts to the components that run them. Control goes both ways: gameOver reaches the
 * screen through two hooks, and the screen's buttons call back into gameOver. The level system and
 * the screen component sit on the same root and share the title text, while the advert manager
 * shares the level system's multiplier flag. Parts are created first and wired last, because the
 * clips, hooks and fields keep addresses of objects that must already exist and must outlive their
 * users.
 */
#include "scenes/GameOverScreen.h"

#include <string>

#include "data/AssetRegistry.h"
#include "data/InventoryObject.h"
#include "effects/ButtonSpriteStateSwitcher.h"
#include "effects/PopOnShow.h"
#include "effects/TextPunch.h"
#include "effects/Twinkle.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphics.h"
#include "menu/ButtonSFX.h"
#include "menu/TextLanguage.h"
#include "play/gameOver.h"
#include "progression/ExpBarFill.h"
#include "progression/GameOverUI.h"
#include "progression/LevelSystemScript.h"
#include "progression/LevelTable.h"
#include "progression/UpdateWallet.h"
#include "services/AdManager.h"
#include "ui/AfterWord.h"
#include "ui/Kit.h"
#include "ui/Palette.h"

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;
using kit::TextStyle;

namespace {

constexpr float kPanelY = 90;
// Measured inside the panel: half of the panel's 1200 height. The Appear clip ends on the same
// constant that places the banner, so moving the banner here moves its landing point too.
constexpr float kBannerY = 600;
constexpr TextStyle kInk = kit::style::inkOnCream;
constexpr engine::HAlign kLeft = engine::HAlign::Left, kRight = engine::HAlign::Right;

// Builds four stars under one group, so a caller can move or pop them together. The offsets are
// written for the left side; the right side negates x and the spin, so the star at -46 sits at 46
// there and the two groups mirror each other.
GameObject& sparkles(Scene& s, GameObject& parent, const std::string& name, Vec3 at, bool left) {
    GameObject& group = kit::object(s, name, &parent, at);
    struct Star {
        Vec2 offset;
        float size;
        Color tint;
        float phase;
    };
    // Each star has its own phase, so the four do not twinkle in step.
    const Star stars[] = {{{0, 0}, 86, palette::sparkleOrange, 0.f},
                          {{-46, 70}, 50, palette::sparklePink, 1.7f},
                          {{40, -62}, 40, palette::sparkleYellow, 3.1f},
                          {{-58, -48}, 30, palette::sparkleOrange, 4.4f}};
    int n = 0;
    for (const Star& st : stars) {
        const float x = left ? st.offset.x : -st.offset.x;
        GameObject& o = kit::object(s, name + " " + std::to_string(++n), &group, {x, st.offset.y});
        kit::image(o, "sparkle", {st.size, st.size}).color = st.tint;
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
    // The animator lives on the veil, and tracks with a null target act on the veil itself. The
    // panel and banner are named by address, so both must exist before this runs and stay alive as
    // long as the clips.
    auto& anim = veil.addComponent<engine::Animator>();
    // The resting state: no length, veil clear, panel off. It agrees with the panel being built
    // switched off.
    anim.addClip(Clip{"Hidden",
                      0.f,
                      false,
                      {{nullptr, Prop::Alpha, {{0, 0}}}, {&panel, Prop::Shown, {{0, 0}}}},
                      {}});
    // The banner is held 260 above its place until 0.15 s, at 860, then lands on 600 at 0.65 s,
    // which is also the clip's length. As a child of the panel it also takes the panel's growth
    // from 0.35 to 1. The first keys set scale and position afresh, so a replay does not depend on
    // how the last clip ended.
    anim.addClip(
        Clip{"Appear",
             0.65f,
             false,
             {{nullptr, Prop::Alpha, {{0, 0}, {0.3f, palette::veilAlpha, Ease::Out}}},
              {&panel, Prop::Shown, {{0, 1}}},
              {&panel, Prop::Scale, {{0, 0.35f}, {0.45f, 1, Ease::BackOut}}},
              {&banner,
               Prop::PosY,
               {{0, kBannerY + 260}, {0.15f, kBannerY + 260}, {0.65f, kBannerY, Ease::BackOut}}},
              {&banner, Prop::Scale, {{0, 0.6f}, {0.15f, 0.6f}, {0.65f, 1, Ease::BackOut}}}},
             {}});
    // The panel is switched off at 0.22 s, when it has shrunk to half size, and the veil needs
    // until 0.3 s to clear. Shown uses a Step key because it is on or off: it holds 1 up to that
    // moment instead of sliding towards 0.
    anim.addClip(Clip{"Disappear",
                      0.3f,
                      false,
                      {{nullptr, Prop::Alpha, {{0, palette::veilAlpha}, {0.3f, 0, Ease::In}}},
                       {&panel, Prop::Scale, {{0, 1}, {0.22f, 0.5f, Ease::In}}},
                       {&panel, Prop::Shown, {{0, 1}, {0.22f, 0, Ease::Step}}}},
                      {}});
    // The second argument must match a clip name added above, letter for letter.
    anim.addTrigger("Fade In", "Appear");
    anim.addTrigger("Fade Out", "Disappear");
}

// The component is added to `on` but scales `target`, so one object can carry several pops with
// different targets, as the root does below. A null sound leaves the pop silent.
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

// Everything is looked up and bound once, during this call, so gameHandler should already carry
// its gameOver component. The returned reference belongs to the root object, and the lambdas below
// capture it by reference, so they are valid only while that root lives.
GameOverUI& buildGameOverScreen(Scene& s, GameObject& canvas, InventoryObject& inventory,
                                GameObject& gameHandler, UpdateWallet& wallet,
                                AdManager* adManager) {
    GameObject& root = kit::object(s, "Game Over UI", &canvas);
    root.label = "Game Over UI";
    // Both components are added now so that later lambdas can capture them, but their fields are
    // filled at the end, once the parts they point to exist.
    auto& ui = root.addComponent<GameOverUI>();
    auto& levels = root.addComponent<LevelSystemScript>();

    // --- sounds
    GameObject& sounds = kit::object(s, "Game Over Sounds", &root);
    engine::AudioSource& counterBlip =
        kit::effectSound(sounds, "Counter Blip", "counter_tick", 0.55f);
    engine::AudioSource& expBlip = kit::effectSound(sounds, "Exp Blip", "exp_tick", 0.5f);
    engine::AudioSource& levelUp = kit::effectSound(sounds, "Level Up SFX", "level_up", 0.9f);
    engine::AudioSource& best = kit::effectSound(sounds, "Best Score SFX", "best_score", 0.85f);
    // One set of click sounds serves all three buttons of the screen.
    ButtonSFX& clicks = kit::clicks(sounds, {"Button Press", "Button Release", 0.8f, 0.8f});

    // --- veil and panel
    GameObject& veil = kit::object(s, "Game Over Background", &root);
    kit::image(veil, "white", {2600, 3600}).color = palette::veil;
    GameObject& panel = kit::object(s, "Game Over Panel", &root, {0, kPanelY});
    // Everything from the banner to the buttons hangs under this panel, so switching it off hides
    // them all until the Appear clip turns it on.
    panel.setShown(false);
    kit::panel(panel, "Panel", "panel", {920, 1200});
    GameObject& banner = kit::object(s, "Banner", &panel, {0, kBannerY});
    kit::image(banner, "banner", {760, 200});
    GameObject& title = kit::object(s, "Title", &banner, {0, 14});
    engine::Text& titleText = kit::text(title, "Game Over", 86, {540, 110},
                                        TextStyle().shadowed(palette::titleRed, {0, -7}));
    // Longer titles and the CJK faces' taller lines draw smaller to stay on the ribbon.
    kit::localized(titleText, inventory, {"Fin de partie", "ゲームオーバー", "游戏结束"});
    title.addComponent<TextPunch>().amount = 0.2f;
    animateBackground(veil, panel, banner);

    // --- counters: score, best and gems
    GameObject& counters = kit::object(s, "Counters", &panel);
    GameObject& finalScore = kit::object(s, "Final Score", &counters, {0, 372});
    kit::text(finalScore, "0", 220, {720, 250}, kInk);
    finalScore.addComponent<TextPunch>().amount = 0.1f;
    // Both groups start 200 from the centre at the score's own height, the same distance as
    // sparkles99Position below.
    GameObject& left = sparkles(s, counters, "Sparkles Left", {-200, 372}, true);
    GameObject& right = sparkles(s, counters, "Sparkles Right", {200, 372}, false);

    GameObject& bestRow = kit::object(s, "Best Row", &counters, {0, 196});
    kit::panel(bestRow, "Trophy", "icon_trophy", {84, 84}, {-322, 4});
    GameObject& bestWord = kit::object(s, "Best Text", &bestRow, {-125, 0});
    engine::Text& bestText = kit::text(bestWord, "Best", 58, {300, 90}, kInk.aligned(kLeft));
    kit::localized(bestText, inventory, {"Record", "ベスト", "最高分"});
    GameObject& highScore = kit::object(s, "High Score Text", &bestRow, {-8, 0});
    kit::text(highScore, "0", 66, {220, 90}, kInk.aligned(kLeft));
    // The score starts just past the word, however long the word is in the player's language.
    auto& afterBest = highScore.addComponent<AfterWord>();
    afterBest.word = &bestText;
    afterBest.gap = 26;
    // The gem icon is 64 wide at 178, so its left side is at 146; stopping the score at 134 leaves
    // 12 px between them.
    afterBest.rightEdge = 134;  // clear of the gem icon
    highScore.addComponent<TextPunch>().amount = 0.1f;
    kit::panel(bestRow, "Gem Icon", "icon_gem", {64, 72}, {178, 4});
    // A left-aligned box of 220 centred at 330 starts at 220, which is 10 px past the gem icon's
    // right side at 210.
    GameObject& gems = kit::object(s, "Total Gems Text", &bestRow, {330, 0});
    kit::text(gems, "0", 66, {220, 90}, kInk.aligned(kLeft));

    // --- level and experience bar
    GameObject& levelRow = kit::object(s, "Level Row", &panel, {0, 52});
    // The box is 400 wide at -150, so the word starts at -350, level with the left end of the 700
    // px bar. The experience text mirrors this: its right edge is 170 + 180 = 350.
    GameObject& levelWord = kit::object(s, "Level Word", &levelRow, {-150, -4});
    engine::Text& levelWordText = kit::text(levelWord, "Level", 56, {400, 90}, kInk.aligned(kLeft));
    // A box of no width pins the number's left edge to its object, just past the word, so
    // its pop grows it rightwards and never over the word, whatever its digits.
    GameObject& levelNumber = kit::object(s, "Level Number", &levelRow, {-180, 0});
    engine::Text& levelNumberText =
        kit::text(levelNumber, "1", 84, {0, 110},
                  TextStyle(palette::blue).aligned(kLeft).shadowed(palette::inkAt(0.25f), {0, -4}));
    levelNumber.addComponent<TextPunch>().amount = 0.35f;
    auto& afterLevel = levelNumber.addComponent<AfterWord>();
    afterLevel.word = &levelWordText;
    afterLevel.gap = 22;
    GameObject& expLabel = kit::object(s, "Exp Text", &levelRow, {170, -8});
    engine::Text& expText =
        kit::text(expLabel, "0/0", 46, {360, 80}, TextStyle(palette::inkSoft).aligned(kRight));

    GameObject& bar = kit::object(s, "Exp Bar", &panel, {0, -50});
    // The frame's trough is translucent, so the fill goes on top; it stops inside the outline.
    kit::panel(bar, "Exp Bar Frame", "exp_bar_frame", {700, 70});
    // The fill has the same size as the frame, so the two pictures line up exactly when the bar is
    // full.
    auto& fill = kit::panel(bar, "Exp Bar Fill", "exp_bar_fill", {700, 70});
    // The tip is authored at the full position: the inner area ends 10 px inside the frame.
    GameObject& tip = kit::object(s, "Exp Bar Tip", &bar, {340, 0});
    GameObject& plus = kit::object(s, "Plus Exp", &panel, {340, -122});
    engine::Text& plusText = kit::text(
        plus, "+0", 54, {300, 80},
        TextStyle(palette::expGreen).shadowed(palette::withAlpha(palette::white, 0.9f), {0, -3}));

    // --- the advertisement offer
    GameObject& adMessage = kit::object(s, "Ad Message", &panel, {0, -236});
    // The advertising manager owns the offer's words; the screen shows them at each game end.
    engine::Text& adText = kit::text(adMessage, adManager ? adManager->engDefaultMessage : "", 38,
                                     {780, 116}, palette::inkSoft);
    adText.wrap = true;  // tall enough for two lines in the CJK faces, which run taller
    GameObject& offer = kit::object(s, "EXP Button", &panel, {0, -376});
    engine::Button& offerButton = kit::button(offer, "btn_orange", {420, 135});
    auto& offerLook = offer.addComponent<ButtonSpriteStateSwitcher>();
    offerLook.originalNormalSprite = engine::sprites().get("btn_orange");
    offerLook.originalSpriteState = kit::spriteSet("btn_orange");
    // Used up: the face stays pushed down and greyed transitions show it will not answer.
    offerLook.pressedNormalSprite = engine::sprites().get("btn_orange_pressed");
    // The first three slots repeat the pushed-down face, so only the last slot, the disabled one,
    // looks different.
    offerLook.pressedSpriteState = {
        engine::sprites().get("btn_orange_pressed"), engine::sprites().get("btn_orange_pressed"),
        engine::sprites().get("btn_orange_pressed"), engine::sprites().get("btn_orange_disabled")};
    kit::wireClicks(offerButton, clicks);
    // This handler is bound whether or not there is an advert manager; the null case is left to
    // the screen component.
    offerButton.onClick.push_back([&ui] { ui.PlayExpMultAdvert(); });
    engine::Text& offerText = kit::caption(offerButton, "EXP Button Label", "×2 EXP", {0, 5}, 64,
                                           {380, 100}, TextStyle().shadowed(palette::orange));
    kit::localized(offerText, inventory, {"XP ×2", "経験値2倍", "经验翻倍"});
    kit::sinkWithFace(offerText.gameObject(), offer, 0.75f);

    // --- buttons, under the panel
    GameObject& buttons = kit::object(s, "Buttons", &panel, {0, -770});
    // The labels sit on the faces, which are 12 px above the buttons' centre lines.
    auto label = [](const std::string& name, Color edge) {
        // Sizes are scaled from a 560 px wide button: k is 440 / 560, about 0.786, so the font is
        // 55 and the text box 400 by about 102. kWidth must stay equal to the 440 passed to
        // wideButton below.
        constexpr float kWidth = 440, k = kWidth / 560.f;
        return kit::WideLabel{.name = name + " Label",
                              .at = {0, 6 * k},
                              .fontSize = 70 * k,
                              .box = {kWidth - 40, 130 * k},
                              .style = TextStyle().shadowed(edge)};
    };
    kit::wideButton(buttons, "Menu Button", "btn_blue", {-238, 0}, 440, "Menu",
                    label("Menu Button", palette::blue), {"Menu", "メニュー", "菜单"}, inventory,
                    &clicks);
    kit::wideButton(buttons, "Play Again Button", "btn_green", {238, 0}, 440, "Play Again",
                    label("Play Again Button", palette::green), {"Rejouer", "もう一度", "再玩一次"},
                    inventory, &clicks);
    // Without a gameOver component the two buttons still show and click, but lead nowhere, and no
    // hooks or music are set.
    if (auto* ender = gameHandler.getComponent<gameOver>()) {
        // Both lookups go by name and their results are used at once, so these strings must match
        // the names given to wideButton above.
        auto* again = buttons.findChild("Play Again Button")->getComponent<engine::Button>();
        auto* menu = buttons.findChild("Menu Button")->getComponent<engine::Button>();
        again->focusFirst = true;  // Enter, Enter plays on, never opens the advert by chance
        menu->wayBack = true;      // Escape goes home, as every panel's back button does
        again->onClick.push_back([ender] { ender->ResetLevel(); });
        menu->onClick.push_back([ender] { ender->LoadMenu(); });
        // These hooks let gameOver open and reset the screen without holding a pointer to its
        // component.
        ender->gameOverUI.GameOver = [&ui] { ui.GameOver(); };
        ender->gameOverUI.RestartGame = [&ui] { ui.RestartGame(); };
        // Music that was assigned earlier is kept; a new object is made only when there is none.
        if (!ender->gameOverMusicGameObject) {
            GameObject& music = kit::object(s, "Game Over Music", &root, {}, "Music");
            kit::sound(music, "song_gameover", 0.7f, true);
            ender->gameOverMusicGameObject = &music;
        }
    }

    // --- motion that the screen's parts make when they appear
    pop(root, counters, 0.6f, 0.35f);
    pop(root, buttons, 0.5f, 0.4f);
    // Only the left group carries the sound, so the pair does not play it twice.
    pop(root, left, 0.1f, 0.5f, &best);
    pop(root, right, 0.1f, 0.5f);
    pop(root, plus, 0.3f, 0.3f);
    // Ties the drawn fill to the tip. The level system is given the same tip as its expBar and
    // never the fill, so the tip is the link between experience and picture.
    auto& barFill = root.addComponent<ExpBarFill>();
    barFill.fill = &fill;
    barFill.tip = &tip;

    // --- the level system
    levels.inventory = &inventory;
    levels.updateWallet = &wallet;
    levels.multipliedColor = palette::doubled;
    levels.rewardText.text = {"Level Up!", "Niveau +1\u00a0!", "レベルアップ！", "升级！"};
    levels.expBlip = &expBlip;
    levels.levelUpSFX = &levelUp;
    // The table must be set before the next statement, which takes the highest allowed level from
    // its size.
    levels.levels = defaultLevelTable();
    // A saved level past this table is brought back to its top when the record loads.
    inventory.setMaxPlayerLevel(static_cast<int32_t>(levels.levels.size()));
    levels.expTimer = 0.03f;
    levels.levelUpSecondsToWait = 0.5f;
    levels.expBar = &tip;
    // levelText is the number and level is the word beside it; swapping them would put digits in
    // the word's label.
    levels.levelText = &levelNumberText;
    levels.level = &levelWordText;
    levels.expText = &expText;
    // The same title label is given to the screen component below, so both can write to it. The
    // level system holds the reward words and the screen holds the "Game Over" words.
    levels.gameOverText = title.getComponent<engine::Text>();
    levels.plusExpTextObject = &plus;
    levels.plusExpText = &plusText;
    levels.plusExpTextInset = 95;  // half of a "+9999": the label never hangs past the bar
    // Unlike "Best", this word was not passed to kit::localized. Its translations go to the level
    // system, which has both this wording and the one for the top level.
    levels.levelWordText.text = {"Level", "Niveau", "レベル", "等级"};
    levels.maxLevelText.text = {"Max Level", "Niveau max", "レベルMAX", "满级"};

    // --- the screen
    ui.gameOverObject = &gameHandler;
    ui.gameOverBackground = &veil;
    ui.buttons = &buttons;
    ui.counters = &counters;
    // The same object as gameOverObject: the handler carries both the game-over logic and the
    // score.
    ui.scoreObject = &gameHandler;
    ui.inventory = &inventory;
    ui.expButton = &offerButton;
    ui.expButtonSpriteStateSwitcher = &offerLook;
    ui.finalScoreObject = &finalScore;
    ui.highScoreObject = &highScore;
    ui.bestText = &bestText;
    ui.totalGemsObject = &gems;
    ui.gameOverTextObject = title.getComponent<engine::Text>();
    ui.gameOverText.text = {"Game Over", "Fin de partie", "ゲームオーバー", "游戏结束"};
    ui.levelSystemScript = &levels;
    ui.counterBlip = &counterBlip;
    ui.counterTimer = 0.05f;  // a count of 100 one by one still ends in five seconds
    ui.newHighScoreColor = palette::newBest;
    ui.sparklesLeft = &left;
    ui.sparklesRight = &right;
    // Distances for scores of up to one, two and three digits, growing by about 60 px a digit so
    // the stars stay clear of the number.
    ui.sparkles9Position = 140;
    ui.sparkles99Position = 200;
    ui.sparkles999Position = 265;
    // The same button and sprite switcher as expButton and expButtonSpriteStateSwitcher above;
    // replace both fields together if the offer button changes.
    ui.expMultButton = &offerButton;
    ui.gameOverButtonSpriteStateSwitch = &offerLook;
    ui.expMultText = &offerText;
    ui.adManager = adManager;
    if (adManager) {
        adManager->text = &adText;
        // An inventory that the manager already has is left alone.
        if (!adManager->inventory) adManager->inventory = &inventory;
        // The manager gets the flag's address, not a copy, so a change made through it is seen by
        // the level system directly.
        adManager->levelSystemScript.isMultiplied = &levels.isMultiplied;
        // The switcher is checked when the hook is called, not when it is bound, so the field may
        // be cleared later.
        adManager->gameOverUi.expButtonPressedState = [&ui] {
            if (ui.expButtonSpriteStateSwitcher) ui.expButtonSpriteStateSwitcher->PressedState();
        };
        // Reads the field on each call, so the manager gets whichever button the screen holds at
        // that time.
        adManager->gameOverUi.expButton = [&ui] { return ui.expButton; };
    }
    return ui;
}

UpdateWallet& buildWallet(Scene& s, GameObject& canvas) {
    return buildWallet(s, canvas, data::assets().inventory());
}

// The root is placed at the number's right edge: the 380 px box is centred at -190, so its right
// side falls on the root's own x.
UpdateWallet& buildWallet(Scene& s, GameObject& canvas, InventoryObject& inventory, Vec3 position) {
    GameObject& root = kit::object(s, "Wallet", &canvas, position);
    root.label = "Wallet";
    // The number grows leftwards from a fixed right edge; the icon steps aside with it.
    GameObject& number = kit::object(s, "Wallet Text", &root, {-190, 0});
    engine::Text& label =
        kit::text(number, "0", 78, {380, 110}, kit::style::whiteOnInk.aligned(kRight));
    number.addComponent<TextPunch>().amount = 0.12f;
    GameObject& icon = kit::object(s, "Wallet Gem", &root, {-200, 4});
    engine::Image& gem = kit::image(icon, "icon_gem", {72, 81});

    auto& w = root.addComponent<UpdateWallet>();
    w.walletText = &label;
    w.gemImage = &gem;
    w.inventory = &inventory;
    w.countUpSFX = &kit::effectSound(root, "Wallet Tick", "wallet_tick", 0.45f);
    // Counting up and down share one sample; the extra 0.8 sets spending apart from earning.
    w.countDownSFX = &kit::effectSound(root, "Wallet Spend", "wallet_tick", 0.45f, 0.8f);
    w.finishedCountingSFX = &kit::effectSound(root, "Wallet Done", "gem_pickup", 0.6f);
    w.counterTime = 0.03f;
    w.addGemColor = palette::gemsIn;
    w.subtractGemColor = palette::gemsOut;
    w.colourFadeDuration = 0.25f;
    w.gem = &icon;
    // The gem's x for numbers of three, four and five digits. Each further digit moves it 46 px
    // left, as the number grows that way from its fixed right edge.
    w.xxxPosition = -190;
    w.xxxxPosition = -236;
    w.xxxxxPosition = -282;
    return w;
}

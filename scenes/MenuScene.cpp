// "PP_MainMenu": the pond seen from the bank, with the logo, the main menu and its panels.
// Every scene-set value of the menu scene lives here. Positions on the canvases are reference
// pixels of the 1080 x 1920 screen, centre origin; the world is the play scene's pond at 60
// pixels per unit, so a world point (x, y) sits at canvas point (60x, 60y).
#include <memory>
#include <string>

#include "data/AssetRegistry.h"
#include "data/BallListObject.h"
#include "data/BallObject.h"
#include "data/Cheats.h"
#include "data/DuckListObject.h"
#include "data/DuckObject.h"
#include "data/GameInfoObject.h"
#include "data/IntroFlagReset.h"
#include "data/InventoryObject.h"
#include "data/SaveDataObject.h"
#include "effects/BackgroundScrolling.h"
#include "effects/PopOnShow.h"
#include "effects/TilingPanner.h"
#include "effects/YSpin.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "menu/IntroScript.h"
#include "menu/LoadedLanguage.h"
#include "menu/MenuController.h"
#include "menu/MenuFade.h"
#include "menu/SoundController.h"
#include "menu/TextLanguage.h"
#include "play/DuckExtras.h"
#include "play/McGoose.h"
#include "progression/UpdateWallet.h"
#include "scenes/CapsuleMachine.h"
#include "scenes/GameOverScreen.h"
#include "scenes/Logo.h"
#include "scenes/MenuPanels.h"
#include "scenes/PondScenery.h"
#include "scenes/Scenes.h"
#include "scenes/SkinMenu.h"
#include "services/PlayGamesServices.h"
#include "services/ShowLeaderboard.h"
#include "ui/Kit.h"

using engine::Clip;
using engine::Ease;
using engine::GameObject;
using engine::Prop;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;

namespace {

using pond::kDuckY;

constexpr float kPixelsPerUnit = 60;
constexpr float kFadeTime = 0.35f;     // each half of a menu switch
constexpr int kSunTapsToCreepy = 7;    // taps on the sun that turn the pond dark
constexpr float kSunTapMemory = 1.6f;  // seconds a tap on the sun is remembered
constexpr float kPanelY = -40;         // the cream frames' centre
constexpr Vec3 kBackAt{-370, -560};    // the Back Button in a frame's bottom-left corner

const kit::TextStyle kOnSky = kit::TextStyle().outlined(5);
const kit::TextStyle kTitle = kit::TextStyle().shadowed(palette::inkAt(0.5f), {0, -5});

// A round button with an icon on its face and a short caption under it, clicking as it goes.
// `frenchSize` shrinks a French caption that runs longer than the English.
engine::Button& iconButton(Scene& s, GameObject& parent, const std::string& name,
                           const std::string& icon, Vec3 at, float size, const std::string& caption,
                           const kit::Translations& words, InventoryObject& inventory,
                           float frenchSize = 0) {
    GameObject& o = kit::object(s, name, &parent, at);
    engine::Button& b = kit::button(o, "btn_round", {size, size});
    kit::panel(o, "Icon", icon, {size * 0.56f, size * 0.56f}, {0, size * 0.03f});
    kit::buttonSounds(b);
    if (!caption.empty()) {
        engine::Text& t = kit::caption(b, name + " Caption", caption, {0, -size * 0.5f - 32}, 38,
                                       {196, 60}, kOnSky);
        kit::localized(t, inventory, words).frenchFontSize = frenchSize;
    }
    return b;
}

engine::Button& backButton(Scene& s, GameObject& parent, Vec3 at = kBackAt) {
    GameObject& o = kit::object(s, "Back Button", &parent, at);
    engine::Button& b = kit::button(o, "btn_round", {140, 140});
    kit::panel(o, "Icon", "icon_back", {80, 80}, {0, 4});
    kit::buttonSounds(b);
    return b;
}

// A cream frame with a title banner, on a dotted backdrop that drifts down and to the right.
GameObject& frame(Scene& s, GameObject& canvas, const std::string& name, const std::string& title,
                  const kit::Translations& words, InventoryObject& inventory) {
    GameObject& root = kit::object(s, name, &canvas);
    // The dots tile at 352 px, which divides the backdrop's jump back (3872 px on each axis),
    // so the jump lands on the same pattern.
    GameObject& dots = kit::object(s, "Dots", &root, {-1936, 1936});
    constexpr float kTile = 352;
    for (int row = 0; row < 17; ++row)
        for (int col = 0; col < 15; ++col)
            kit::panel(dots, "Dot Tile", "bg_dots", {kTile, kTile},
                       {1936 - 540 - 3872 + kTile * (col + 0.5f),
                        -1936 + 960 + 3872 - kTile * (row + 0.5f)});
    dots.addComponent<BackgroundScrolling>().moveSpeed = 40;
    kit::panel(root, "Frame", "panel", {920, 1240}, {0, kPanelY});
    GameObject& banner = kit::panel(root, "Banner", "banner", {700, 184}, {0, 590}).gameObject();
    engine::Text& t =
        kit::text(kit::child(banner, "Title", {0, 10}), title, 84, {600, 130}, kTitle);
    kit::localized(t, inventory, words);
    return root;
}

// The creepy song fades away under the dark half of the fade, then stops and waits at its
// own volume for the next visit; the panel goes while the screen is black.
engine::Sequence leaveCreepy(GameObject* panel, engine::AudioSource* song, float dark) {
    const float volume = song->volume();
    for (float t = 0; t < dark; t += engine::time().deltaTime) {
        song->setVolume(volume * (1 - t / dark));
        co_await engine::NextFrame();
    }
    panel->setShown(false);
    song->stop();
    song->setVolume(volume);
}

}  // namespace

void buildMenuScene(Scene& s) {
    // The record is loaded first. The controller records the music volumes before the sound
    // settings can silence them for a muted player, and both before the intro silences three.
    // A component takes its order when it is added, so the orders come before everything.
    s.setOrder<SaveDataObject>(-200);
    s.setOrder<LoadedLanguage>(-190);
    s.setOrder<MenuController>(-60);
    s.setOrder<SoundController>(-50);
    s.setOrder<IntroScript>(-40);

    data::AssetRegistry& assets = data::assets();
    InventoryObject& inventory = assets.inventory();
    GameInfoObject& gameInfo = assets.gameInfo();

    GameObject& saveData = kit::object(s, "Save Data");
    saveData.addComponent<SaveDataObject>().useRunAssets();
    saveData.addComponent<LoadedLanguage>();
    saveData.addComponent<IntroFlagReset>().gameIntro = &gameInfo;
    GameObject& services = kit::object(s, "Services");
    services.addComponent<PlayGamesServices>();
    auto& leaderboard = services.addComponent<ShowLeaderboard>();

    // --- the scenery: the play scene's pond, calm, with the duck waiting on the middle pad
    pond::camera(s);
    constexpr pond::CloudSpot kClouds[] = {
        {"cloud1", -7, 4.5f}, {"cloud3", 4, 2.5f}, {"cloud2", 13, 5.5f}};
    pond::scenery(s, nullptr, {.clouds = kClouds, .cloudSpeed = 0.35f, .bladeSpeed = 30});
    // Little waves roll along the pond's far edge.
    GameObject& waves = kit::object(s, "Waves", nullptr, {0, -5.6f});
    kit::sprite(waves, "wave_strip", kit::Pond, 1);
    waves.addComponent<TilingPanner>().panSpeed = -0.6f;
    // The menu's own row of pads, wider than the play field's.
    pond::lilyPads(s, nullptr, -6.27f, 3.136f);
    GameObject& duck = kit::object(s, "Menu Duck", nullptr, {0, kDuckY});
    engine::SpriteRenderer& duckPicture = kit::sprite(duck, "duck_classic", kit::Duck);
    duck.addComponent<SetDuckSkin>().inventory = &inventory;
    auto& duckHop = duck.addComponent<engine::Animator>();
    duckHop.addClip(Clip{"Still", 0, false, {}, {}});
    duckHop.addClip(
        Clip{"Hop",
             0.35f,
             false,
             {{nullptr,
               Prop::PosY,
               {{0, kDuckY}, {0.14f, kDuckY + 0.6f, Ease::Out}, {0.3f, kDuckY, Ease::In}}},
              {nullptr, Prop::ScaleY, {{0, 1}, {0.3f, 1}, {0.33f, 0.8f, Ease::Out}, {0.35f, 1}}}},
             {}});
    duckHop.addTrigger("Hop", "Hop");
    kit::sprite(kit::object(s, "Duck Reflection", nullptr, {0, pond::kReflectionY}),
                "duck_reflection", kit::Reflection);
    pond::reeds(s, nullptr, pond::Reeds::Still);

    // The dusk that gathers over the pond while the player taps the sun.
    GameObject& sceneryCanvas = kit::canvas(s, "Scenery Canvas", -5);
    engine::Image& dusk = kit::image(kit::object(s, "Dusk", &sceneryCanvas), "white", {1300, 2200});
    dusk.color = palette::withAlpha(palette::veil, 0);

    // --- sound settings first: they record every "Music" and "SFX" source as the scene set it
    GameObject& soundObj = kit::object(s, "Sound Controller");
    auto& sound = soundObj.addComponent<SoundController>();
    sound.inventory = &inventory;

    GameObject& musicRoot = kit::object(s, "Music");
    auto song = [&](const char* name, const char* clip, float volume) -> engine::AudioSource& {
        return kit::sound(kit::object(s, name, &musicRoot, {}, "Music"), clip, volume, true);
    };
    // The main menu's song sits on "Main Menu": unmuting music brings back that one.
    engine::AudioSource& mainMusic = song("Main Menu", "song_menu", 0.5f);
    engine::AudioSource& skinMusic = song("Skin Music", "song_skins", 0.5f);
    engine::AudioSource& capsuleMusic = song("Capsule Music", "song_capsule", 0.5f);
    engine::AudioSource& settingsMusic = song("Settings Music", "song_menu", 0.5f);
    engine::AudioSource& creepyMusic = song("Creepy Music", "song_creepy", 0.6f);

    // --- the canvases, back to front
    GameObject& menuCanvas = kit::canvas(s, "Menu Canvas", 0);
    GameObject& walletCanvas = kit::canvas(s, "Wallet Canvas", 10);
    GameObject& creepyCanvas = kit::canvas(s, "Creepy Canvas", 20);
    GameObject& fadeCanvas = kit::canvas(s, "Fade Canvas", 30);

    // The gem counter stays in view on every panel but the creepy one, so gains count up. Its
    // number grows leftwards: set in far enough that a five-digit count keeps its gem on screen.
    UpdateWallet& wallet = buildWallet(s, walletCanvas, inventory, {-200, 860});
    if (wallet.walletText) {
        wallet.walletText->outline = palette::ink;
        wallet.walletText->outlineWidth = 5;
    }
    if (wallet.gem) wallet.gem->addComponent<YSpin>().spinSpeed = 90;

    // --- the navigator and its fade
    GameObject& controllerObj = kit::object(s, "Menu Controller");
    auto& menu = controllerObj.addComponent<MenuController>();
    auto& fade = controllerObj.addComponent<MenuFade>();
    engine::Animator& fader =
        kit::blackVeil(fadeCanvas, "Fader", {.fading = kFadeTime, .reappearing = kFadeTime});
    // Away until a switch needs it: the fade's own start waits, hidden, with the controller
    // through the intro.
    fader.gameObject().setShown(false);
    fade.menuController = &menu;
    fade.faderObject = &fader.gameObject();
    fade.fader = &fader;
    fade.timeToWaitAfterFade = kFadeTime;
    menu.inventory = &inventory;
    menu.audioFadeDuration = 0.6f;
    menu.mainMusic = &mainMusic;
    menu.skinMusic = &skinMusic;
    menu.capsuleMusic = &capsuleMusic;
    menu.creepyMusic = &creepyMusic;
    menu.currencyCounterText = wallet.walletText;

    // --- the main menu
    GameObject& mainMenu = kit::object(s, "Main Menu Panel", &menuCanvas);
    menu.mainMenu = &mainMenu;
    GameObject& logo = buildLogo(mainMenu, {0, 600}, 0.55f);
    // The logo lands like a stamp: from large down onto the page.
    auto& stampIn = mainMenu.addComponent<PopOnShow>();
    stampIn.target = &logo;
    stampIn.fromScale = 1.6f;
    stampIn.duration = 0.3f;
    GameObject& best = kit::object(s, "Best Score", &mainMenu, {0, 350});
    kit::panel(best, "Trophy", "icon_trophy", {84, 84}, {-50, 0});
    engine::Text& bestText = kit::text(kit::child(best, "High Score Text", {135, 0}), "0", 76,
                                       {260, 100}, kOnSky.aligned(engine::HAlign::Left));
    menu.highScoreText = &bestText;

    GameObject& buttons = kit::object(s, "Main Menu Buttons", &mainMenu);
    GameObject& playObj = kit::object(s, "Play Button", &buttons, {0, 90});
    engine::Button& play = kit::button(playObj, "btn_play", {330, 330});
    kit::buttonSounds(play);
    play.focusFirst = true;
    play.onClick.push_back([&menu] { menu.StartGame(); });
    // The play button breathes, so the eye finds it first.
    auto& breathe = playObj.addComponent<engine::Animator>();
    breathe.addClip(
        Clip{"Breathe",
             1.6f,
             true,
             {{nullptr, Prop::Scale, {{0, 1}, {0.8f, 1.06f, Ease::InOut}, {1.6f, 1, Ease::InOut}}}},
             {}});

    const float rowY = -200;
    // One French size for the whole row, the one its longest word needs: at the size of the
    // others "Capsule" and "Réglages" all but touched and "Classement" stood out smaller.
    const float rowFrench = 32;
    engine::Button& skins = iconButton(s, buttons, "Skins Button", "icon_skins", {-400, rowY}, 170,
                                       "Skins", {"Tenues", "スキン", "皮肤"}, inventory, rowFrench);
    engine::Button& capsule =
        iconButton(s, buttons, "Capsule Button", "icon_capsule", {-200, rowY}, 170, "Capsule",
                   {"Capsule", "ガチャ", "扭蛋"}, inventory, rowFrench);
    engine::Button& settings =
        iconButton(s, buttons, "Settings Button", "icon_settings", {0, rowY}, 170, "Settings",
                   {"Réglages", "設定", "设置"}, inventory, rowFrench);
    engine::Button& stats = iconButton(s, buttons, "Stats Button", "icon_stats", {200, rowY}, 170,
                                       "Stats", {"Stats", "記録", "统计"}, inventory, rowFrench);
    engine::Button& ranks =
        iconButton(s, buttons, "Leaderboard Button", "icon_trophy", {400, rowY}, 170, "Ranks",
                   {"Classement", "ランキング", "排行"}, inventory, rowFrench);
    skins.onClick.push_back([&menu] { menu.LoadSkinMenu(); });
    capsule.onClick.push_back([&menu] { menu.LoadCapsuleMenu(); });
    settings.onClick.push_back([&menu] { menu.LoadSettingsMenu(); });
    ranks.onClick.push_back([&leaderboard] { leaderboard.ShowLeaderboardUI(); });
    // The notice dot: enough gems for a draw.
    GameObject& dot =
        kit::panel(capsule.gameObject(), "Capsule Dot", "dot", {54, 54}, {58, 58}).gameObject();
    menu.capsuleDot = &dot;

    // The hidden McGoose control: ten taps on the duck in a row. Every tap makes it hop.
    GameObject& duckSpot = kit::object(s, "Duck Button", &buttons, {0, kDuckY * kPixelsPerUnit});
    kit::image(duckSpot, "white", {150, 150}, true).color.a = 0;
    auto& duckButton = duckSpot.addComponent<engine::Button>();
    duckButton.focusable = false;  // a secret: a ring around it would give it away
    kit::buttonSounds(duckButton);
    auto& goose = duckSpot.addComponent<McGoose>();
    goose.gameInfo = &gameInfo;
    goose.auuuoooghObject = &kit::object(s, "Honk", &duckSpot, {}, "SFX");
    kit::sound(*goose.auuuoooghObject, "honk", 0.9f);
    goose.menuController = &menu;
    goose.inventory = &inventory;
    goose.duckSkin = assets.mcGooseDuck();
    goose.ballSkin = assets.mcGooseBall();
    duckButton.onClick.push_back([&goose, &duckHop, &duckPicture, &inventory] {
        duckHop.setTrigger("Hop");
        goose.IncreaseCounter();
        // The tenth tap has put the goose on: it shows before the screen goes dark.
        if (inventory.equippedDuckSkin) duckPicture.sprite = inventory.equippedDuckSkin->sprite;
    });
    for (engine::Button* b : {&skins, &capsule, &settings, &stats, &ranks, &play})
        b->onClick.push_back([&goose] { goose.ResetCounter(); });

    // The way to the creepy panel: the sun. Each quick tap lets the dusk gather a little more;
    // left alone the sky clears again; the seventh tap turns the pond dark.
    GameObject& sunSpot = kit::object(s, "Sun Button", &buttons, {320, 700});
    kit::image(sunSpot, "white", {170, 170}, true).color.a = 0;
    auto& sun = sunSpot.addComponent<engine::Button>();
    sun.focusable = false;  // a secret too
    kit::buttonSounds(sun);
    auto sunTaps = std::make_shared<int>(0);
    auto sinceTap = std::make_shared<float>(0.f);
    sun.onClick.push_back([&menu, &dusk, sunTaps, sinceTap] {
        *sinceTap = 0;
        if (++*sunTaps < kSunTapsToCreepy) return;
        *sunTaps = 0;
        dusk.color.a = 0;
        menu.LoadCreepyMenu();
    });
    auto& duskKeeper = sceneryCanvas.addComponent<engine::Behaviour>();
    duskKeeper.onUpdate = [&dusk, sunTaps, sinceTap] {
        *sinceTap += engine::time().deltaTime;
        if (*sinceTap > kSunTapMemory) *sunTaps = 0;
        const float wanted = 0.09f * static_cast<float>(*sunTaps);
        dusk.color.a += (wanted - dusk.color.a) * std::min(1.f, engine::time().deltaTime * 6);
    };

    // --- the skin menu's frame: its tabs, carousel and details come from scenes/SkinMenu.cpp
    GameObject& skinMenu =
        frame(s, menuCanvas, "Skin Menu", "Skins", {"Tenues", "スキン", "皮肤"}, inventory);
    menu.skinMenu = &skinMenu;
    buildSkinMenu(s, skinMenu, menu, inventory);
    backButton(s, skinMenu).onClick.push_back([&menu] { menu.LoadMainMenu(); });

    // --- the capsule machine's frame: the machine, its price, its crank and the reveal
    GameObject& capsuleMenu =
        frame(s, menuCanvas, "Capsule Menu", "Capsule", {"Capsule", "ガチャ", "扭蛋"}, inventory);
    menu.capsuleMenu = &capsuleMenu;
    backButton(s, capsuleMenu).onClick.push_back([&menu] { menu.LoadMainMenu(); });
    buildCapsuleMachine(s, capsuleMenu, menu, wallet, inventory);

    // --- the settings panel with its pages, and the statistics card over the main menu
    MenuPanelHooks hooks;
    hooks.toMainMenu = [&menu] { menu.LoadMainMenu(); };
    hooks.toLanguagePage = [&menu] { menu.LoadLanguageMenu(); };
    hooks.toCreditsPage = [&menu] { menu.LoadCreditsMenu(); };
    hooks.toFirstSettingsPage = [&menu] { menu.ReturnToSettingsMenu(); };
    hooks.toCheatMenu = [&menu] { menu.LoadCheatMenu(); };
    SettingsPanels panels = buildSettingsPanels(s, menuCanvas, sound, hooks);
    menu.settingsMenu = panels.settingsMenu;
    menu.mainScreenSettingsMenu = panels.mainScreenSettingsMenu;
    menu.languageMenu = panels.languageMenu;
    menu.creditsMenu = panels.creditsMenu;
    GameObject& statsCard = buildStatsPanel(s, menuCanvas);
    stats.onClick.push_back([&statsCard] { statsCard.setShown(true); });

    // --- the cheat panel
    GameObject& cheatMenu =
        frame(s, menuCanvas, "Cheat Menu", "Cheats", {"Triches", "チート", "作弊"}, inventory);
    menu.cheatMenu = &cheatMenu;
    auto& cheats = cheatMenu.addComponent<Cheats>();
    cheats.inventory = &inventory;
    cheats.duckList = &assets.duckList();
    cheats.ballList = &assets.ballList();
    cheats.defaultDuck = assets.defaultDuck();
    cheats.defaultBall = assets.defaultBall();
    cheats.cheatActivated = &kit::effectSound(cheatMenu, "Cheat Sound", "cheat_activated", 0.8f);
    cheats.updateWallet.AddGems = [&wallet](int32_t n, bool collectable) {
        wallet.AddGems(n, collectable);
    };
    const struct {
        const char* name;
        const char* family;
        const char* caption;
        kit::Translations words;
        void (Cheats::*op)();
    } cheatButtons[] = {
        {"Add Gems Button",
         "btn_green",
         "+100 Gems",
         {"+100 gemmes", "ジェム+100", "宝石+100"},
         &Cheats::AddDosh},
        {"Max Gems Button",
         "btn_green",
         "Max Gems",
         {"Gemmes max", "ジェム最大", "宝石满"},
         &Cheats::MaxGems},
        {"All Balls Button",
         "btn_blue",
         "All Balls",
         {"Toutes balles", "全ボール", "全部球"},
         &Cheats::AddAllBallSkins},
        {"All Ducks Button",
         "btn_blue",
         "All Ducks",
         {"Tous canards", "全アヒル", "全部鸭子"},
         &Cheats::AddAllDuckSkins},
        {"Clear Skins Button",
         "btn_orange",
         "Reset Skins",
         {"Effacer", "スキン初期化", "重置皮肤"},
         &Cheats::ClearInventory},
    };
    float cheatY = 330;
    for (const auto& c : cheatButtons) {
        engine::Button& b = kit::localizedButton(cheatMenu, c.name, c.family, c.caption, c.words,
                                                 {0, cheatY}, inventory, 52);
        b.onClick.push_back([&cheats, op = c.op] { (cheats.*op)(); });
        cheatY -= 165;
    }
    backButton(s, cheatMenu).onClick.push_back([&menu] { menu.LoadMainMenu(); });

    // --- the creepy panel: the pond at night, and something in it looking back
    // Hidden until the sun sends the player there; no switch of the controller hides it.
    GameObject& creepy = kit::object(s, "Creepy Menu", &creepyCanvas);
    creepy.setShown(false);
    menu.creepyPastaMenu = &creepy;
    kit::panel(creepy, "Creepy Pond", "creepy_pond", {1300, 2200}, {}, true);
    GameObject& eyes =
        kit::panel(creepy, "Creepy Eyes", "creepy_eyes", {420, 160}, {0, -300}).gameObject();
    auto& blink = eyes.addComponent<engine::Animator>();
    blink.addClip(Clip{
        "Stare",
        5.5f,
        true,
        {{nullptr,
          Prop::ScaleY,
          {{0, 1},
           {3.9f, 1},
           {4.0f, 0.08f},
           {4.12f, 1},
           {4.5f, 1},
           {4.58f, 0.1f},
           {4.7f, 1},
           {5.5f, 1}}},
         {nullptr,
          Prop::PosX,
          {{0, 0}, {2.5f, -40, Ease::InOut}, {4.5f, 30, Ease::InOut}, {5.5f, 0, Ease::InOut}}}},
        {}});
    engine::Button& leave = backButton(s, creepy);
    auto& creepyHost = creepy.addComponent<engine::Behaviour>();
    leave.onClick.push_back([&menu, &creepy, &creepyMusic, &creepyHost] {
        menu.LoadMainMenu();
        creepyHost.startSequence(leaveCreepy(&creepy, &creepyMusic, kFadeTime));
    });

    // --- the intro: black, then three sounds while the logo stamps in
    engine::Animator& introFade =
        kit::blackVeil(fadeCanvas, "Intro Fade", {.fading = 0.5f, .reappearing = 0.5f});
    GameObject& introObj = kit::object(s, "Intro");
    auto& intro = introObj.addComponent<IntroScript>();
    intro.menuController = &controllerObj;
    intro.mainMenuButtons = &buttons;
    intro.gemsCounter = &wallet.gameObject();
    intro.bestScoreCounter = &best;
    intro.logo = &logo;
    intro.blackFade = &introFade;
    intro.introTimer = 0.1f;
    intro.intro1 = &kit::effectSound(introObj, "Intro Rise", "intro_rise", 0.8f);
    intro.stamp = &kit::effectSound(introObj, "Intro Stamp", "intro_stamp", 0.9f);
    intro.intro2 = &kit::effectSound(introObj, "Intro Flourish", "intro_flourish", 0.8f);
    intro.intro3 = &mainMusic;
    intro.skinMusic = &skinMusic;
    intro.capsuleMusic = &capsuleMusic;
    intro.settingsMusic = &settingsMusic;
    intro.gameInfo = &gameInfo;

    // The panels wait hidden; the controller shows the main menu when the intro shows it.
    for (GameObject* panel : {&skinMenu, panels.settingsMenu, &capsuleMenu, &cheatMenu})
        panel->setShown(false);
}

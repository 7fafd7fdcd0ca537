// The play scene's interface: counters, tap controls, intro, tutorial, pause, fades and the
// game-over screen. Positions are reference pixels of the 1080 x 1920 screen, centre origin.
#include "effects/ButtonSpriteStateSwitcher.h"
#include "effects/EaseShow.h"
#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"
#include "menu/SoundController.h"
#include "menu/TextLanguage.h"
#include "play/DuckTapControl.h"
#include "play/GameIntro.h"
#include "play/HitFeedback.h"
#include "play/TapTutorialFader.h"
#include "play/ballSpawner.h"
#include "play/gameOver.h"
#include "play/scoreHandler.h"
#include "progression/GameOverUI.h"
#include "progression/LevelSystemScript.h"
#include "progression/UpdateWallet.h"
#include "scenes/GameOverScreen.h"
#include "scenes/PlayScene.h"
#include "services/AdManager.h"
#include "ui/Kit.h"

using engine::Clip;
using engine::Ease;
using engine::GameObject;
using engine::Prop;
using engine::Scene;

namespace {
engine::Button& roundButton(Scene& s, GameObject& parent, const char* name, const char* family,
                            engine::Vec3 at, float size) {
    GameObject& o = kit::object(s, name, &parent, at);
    auto& b = kit::button(o, family, {size, size});
    kit::buttonSounds(b);
    return b;
}
}  // namespace

void buildPlayInterface(Scene& s, PlayRefs& refs) {
    // --- the in-game counters, which slide away while the game-over screen is up
    GameObject& hud = kit::canvas(s, "In Game Canvas", 0);
    GameObject& panel = kit::object(s, "In Game UI", &hud);
    auto& slide = panel.addComponent<engine::Animator>();
    slide.addClip(Clip{"On", 0, false, {{nullptr, Prop::PosY, {{0, 0}}}}, {}});
    slide.addClip(Clip{"Move Off Screen",
                       0.45f,
                       false,
                       {{nullptr, Prop::PosY, {{0, 0}, {0.45f, 700, Ease::In}}}},
                       {}});
    slide.addClip(Clip{"Move On Screen",
                       0.5f,
                       false,
                       {{nullptr, Prop::PosY, {{0, 700}, {0.5f, 0, Ease::BackOut}}}},
                       {}});
    slide.addTrigger("Move Off Screen", "Move Off Screen");
    slide.addTrigger("Move On Screen", "Move On Screen");
    refs.ender->moveOffscreen = &slide;

    GameObject& scoreLabel = kit::object(s, "Score Text", &panel, {0, 690}, "Score");
    auto& st = kit::text(scoreLabel, "0", 230, {900, 270},
                         kit::TextStyle()
                             .shadowed(palette::withAlpha(palette::skyShadow, 0.35f), {0, -12})
                             .outlined(7));
    refs.ender->textFade.push_back(
        &kit::alphaFader(scoreLabel, "Is Fading", "Is Reappearing", 0.3f));
    refs.ender->inGameScoreCounter = &st;

    GameObject& best = kit::object(s, "Best", &panel, {0, 520});
    kit::image(kit::object(s, "Trophy", &best, {-50, 0}), "icon_trophy", {84, 84});
    GameObject& hs = kit::object(s, "High Score Text", &best, {135, 0}, "High Score");
    kit::text(hs, "0", 76, {260, 100}, kit::TextStyle().aligned(engine::HAlign::Left).outlined(5));
    refs.ender->textFade.push_back(&kit::alphaFader(hs, "Is Fading", "Is Reappearing", 0.3f));

    // The wallet and the pause button sit in the top corners, the wallet far enough in that
    // its icon, stepping left as the count grows, stays on screen at five digits.
    // The wallet stays in view above the game-over screen, where level-up gems count into it.
    GameObject& walletCanvas = kit::canvas(s, "Wallet Canvas", 15);
    UpdateWallet& wallet = buildWallet(s, walletCanvas, *refs.inventory, {-200, 860});
    if (wallet.walletText) {
        wallet.walletText->outline = palette::ink;
        wallet.walletText->outlineWidth = 5;
    }

    // --- the two tap controls: the left and right halves of the field below the top bar
    GameObject& handRight = kit::object(s, "Tap Tutorial", &hud, {300, -420});
    auto& rightImage = kit::image(handRight, "tap_hand", {170, 212});
    rightImage.color.a = 0.9f;
    auto& tutorial = handRight.addComponent<TapTutorialFader>();
    tutorial.timeToFade = 0.6f;
    // The left hand is the right one mirrored, and fades with it.
    GameObject& handLeft = kit::object(s, "Tap Tutorial Left", &hud, {-300, -420});
    handLeft.localScale = {-1, 1};
    auto& leftImage = kit::image(handLeft, "tap_hand", {170, 212});
    leftImage.color = rightImage.color;
    auto& mirror = handLeft.addComponent<engine::Behaviour>();
    mirror.onUpdate = [&leftImage, &rightImage] { leftImage.color = rightImage.color; };
    // On a canvas under every other one, so each button (the pause button first) takes its
    // own taps; they reach from the screen's bottom to just under the wallet and pause row.
    GameObject& controls = kit::canvas(s, "Tap Controls Canvas", -10);
    constexpr float kBottom = -960, kTop = 780;
    for (int side = 0; side < 2; ++side) {
        const bool right = side == 1;
        GameObject& zone = kit::object(s, right ? "Right Control" : "Left Control", &controls,
                                       {right ? 270.f : -270.f, (kBottom + kTop) / 2});
        auto& zoneImage = kit::image(zone, "tap_zone", {540, kTop - kBottom}, true);
        zoneImage.color.a = 0.0f;  // invisible: the whole half is the control
        auto& b = zone.addComponent<engine::Button>();
        b.focusable = false;  // the arrows step the duck themselves
        DuckTapControl* control = refs.duckControl;
        b.onPress.push_back(
            [control, right] { right ? control->MoveRight() : control->MoveLeft(); });
        b.onPress.push_back([&tutorial] { tutorial.FadeTutorial(); });
    }
    refs.ender->tapTutorial = &tutorial;
    // The arrow keys are the same controls: the first step by key also sends the hands away.
    auto& keyWatch = hud.addComponent<engine::Behaviour>();
    keyWatch.onUpdate = [&tutorial] {
        if (engine::input().keyDown(engine::Key::Left) ||
            engine::input().keyDown(engine::Key::Right))
            tutorial.FadeTutorial();
    };

    // --- the ready sign of the intro
    GameObject& ready = kit::object(s, "Ready Sign", &hud, {0, 150});
    kit::image(ready, "ready_sign", {600, 260});
    GameObject& readyLabel = kit::object(s, "Ready Text", &ready, {0, 40});
    auto& readyText = kit::text(readyLabel, "Ready?", 110, {520, 150}, kit::style::inkOnCream);
    // Six CJK characters run wider than shrinking to fit allows: they start smaller.
    kit::localized(readyText, *refs.inventory, {"Prêt\u00a0?", "よーい", "准备好了吗？"})
        .chineseFontSize = 100;
    // It pops up on the board; at the start it says "Go!" with a punch, then drops away.
    auto& pop = ready.addComponent<engine::Animator>();
    pop.addClip(Clip{"Pop",
                     0.5f,
                     false,
                     {{nullptr, Prop::Scale, {{0, 0.2f}, {0.5f, 1, Ease::BackOut}}},
                      {nullptr, Prop::Alpha, {{0, 0}, {0.2f, 1, Ease::Out}}},
                      {&readyLabel, Prop::Alpha, {{0, 0}, {0.2f, 1, Ease::Out}}}},
                     {}});
    pop.addClip(Clip{"Go",
                     0.75f,
                     false,
                     {{nullptr,
                       Prop::Scale,
                       {{0, 1},
                        {0.1f, 1.18f, Ease::Out},
                        {0.3f, 1, Ease::InOut},
                        {0.45f, 1, Ease::Linear},
                        {0.75f, 0.55f, Ease::In}}},
                      {nullptr, Prop::PosY, {{0, 150}, {0.45f, 150}, {0.75f, 420, Ease::In}}},
                      {nullptr, Prop::Alpha, {{0, 1}, {0.45f, 1}, {0.75f, 0, Ease::In}}},
                      {&readyLabel, Prop::Alpha, {{0, 1}, {0.45f, 1}, {0.75f, 0, Ease::In}}},
                      {nullptr, Prop::Shown, {{0, 1}, {0.75f, 0}}}},
                     {}});
    pop.addTrigger("Go", "Go");

    // --- pause: button top right, a veil with a resume button
    GameObject& pauseCanvas = kit::canvas(s, "Pause Canvas", 20);
    GameObject& pauseObj = kit::object(s, "Pause", &pauseCanvas);
    auto& pause = pauseObj.addComponent<PauseGame>();
    auto& pauseButton = roundButton(s, panel, "Pause Button", "btn_pause", {440, 860}, 150);
    // Escape pauses; the focus stays off the playing field so the arrows keep stepping the duck.
    pauseButton.focusable = false;
    GameObject& veil = kit::object(s, "Pause Background", &pauseCanvas);
    auto& pauseEase = pauseObj.addComponent<EaseShow>();
    pauseEase.target = &veil;
    kit::image(veil, "pause_overlay", {1300, 2200}, true);
    GameObject& pausedPanel =
        kit::panel(veil, "Paused Panel", "panel_small", {800, 520}, {0, 120}).gameObject();
    auto& pausedText = kit::text(kit::object(s, "Paused Title", &pausedPanel, {0, 110}), "Paused",
                                 120, {700, 160}, kit::style::inkOnCream);
    kit::localized(pausedText, *refs.inventory, {"Pause", "一時停止", "已暂停"});
    const kit::WideLabel resumeLabel{.name = "Label",
                                     .at = {0, 8},
                                     .fontSize = 76,
                                     .box = {520, 140},
                                     .style = kit::TextStyle().shadowed(palette::blackAt(0.25f))};
    auto& resume =
        kit::wideButton(pauseCanvas, "Resume Button", "btn_green", {0, 30}, 560, "Resume",
                        resumeLabel, {"Reprendre", "再開", "继续"}, *refs.inventory);
    resume.gameObject().setParent(&pausedPanel, false);
    resume.gameObject().localPosition = {0, -90, 0};
    pauseEase.pop = &pausedPanel;
    pauseEase.inTime = 0.28f;
    pauseEase.outTime = 0.18f;
    pause.pauseEase = &pauseEase;
    pauseButton.onClick.push_back([&pause] { pause.Pause(); });
    resume.onClick.push_back([&pause] { pause.UnPause(); });
    pause.pauseButton = &pauseButton.gameObject();
    pause.unPauseButton = &resume.gameObject();
    pause.pauseBackground = &veil;
    pause.gameOverScript = refs.ender;
    pause.backgroundMusic = refs.music;
    pause.hardBackgroundMusic = refs.hardMusic;
    pause.pausedBackgroundMusicPitch = 0.6f;
    pause.pauseSfx =
        &kit::sound(kit::object(s, "Pause Sound", &pauseObj, {}, "SFX"), "pause", 0.7f);

    // --- the game-over screen and its services
    GameObject& adObj = kit::object(s, "Ad Manager");
    auto& ad = adObj.addComponent<AdManager>();
    ad.isTestAd = true;
    ad.isTargetPlayStore = true;
    ad.inventory = refs.inventory;
    SoundController* sound = refs.sound;
    ad.soundController = {[sound] { sound->AdMute(); }, [sound] { sound->AdUnMute(); }};
    // The offer and its outcomes. The Japanese ones break their lines between sentences: a
    // break inside a word would split it.
    ad.engDefaultMessage = "Watch a video to double the EXP of your next game!";
    ad.engAdErrorMessage = "No video is available right now. Try again later.";
    ad.engAdSkippedMessage = "Video skipped: no bonus this time.";
    ad.engAdFinishedMessage = "Thanks for watching! Your next game’s EXP will be doubled.";
    ad.freDefaultMessage = "Regarde une vidéo pour doubler l’XP de ta prochaine partie\u00a0!";
    ad.freAdErrorMessage = "Aucune vidéo n’est disponible pour le moment. Réessaie plus tard.";
    ad.freAdSkippedMessage = "Vidéo ignorée\u00a0: pas de bonus cette fois.";
    ad.freAdFinishedMessage =
        "Merci d’avoir regardé\u00a0! L’XP de ta prochaine partie sera doublée.";
    ad.japDefaultMessage = "動画を見ると、次回の経験値が2倍になります！";
    ad.japAdErrorMessage =
        "現在、再生できる動画がありません。\nしばらくしてからもう一度お試しください。";
    ad.japAdSkippedMessage = "動画がスキップされたため、\n今回のボーナスはありません。";
    ad.japAdFinishedMessage = "ご視聴ありがとうございました！\n次回の経験値が2倍になります。";
    ad.chiDefaultMessage = "观看一段短视频，下一局经验值翻倍！";
    ad.chiAdErrorMessage = "暂时没有可播放的视频，请稍后再试。";
    ad.chiAdSkippedMessage = "已跳过视频，本次没有奖励。";
    ad.chiAdFinishedMessage = "感谢观看！下一局的经验值将翻倍。";
    GameObject& overCanvas = kit::canvas(s, "Game Over Canvas", 10);
    buildGameOverScreen(s, overCanvas, *refs.inventory, refs.ender->gameObject(), wallet, &ad);

    // --- fades and the blocker on top of everything
    GameObject& top = kit::canvas(s, "Fade Canvas", 30);
    // On the real clock, so it still moves while the game is paused.
    engine::Animator& fade = kit::blackVeil(top, "Fade",
                                            {.fading = 0.5f,
                                             .reappearing = 0.6f,
                                             .catchesTouches = false,
                                             .unscaled = true,
                                             .hidesWhenClear = true});
    GameObject& blocker = kit::object(s, "Button Blocker", &top);
    kit::image(blocker, "white", {1300, 2200}, true).color.a = 0;
    // The hit's white flash, under the fades and over everything else.
    GameObject& flash = kit::object(s, "Hit Flash", &top);
    auto& flashImage = kit::image(flash, "white", {1300, 2200}, false);
    if (auto* hit = refs.duckControl->gameObject().getComponent<HitFeedback>())
        hit->flash = &flashImage;
    refs.ender->fade = &fade;
    refs.ender->buttonBlocker = &blocker;

    GameObject& introObj = kit::object(s, "Game Intro");
    auto& intro = introObj.addComponent<GameIntro>();
    intro.ballSpawn = refs.balls;
    intro.collectableSpawn = refs.drops;
    intro.fade = &fade;
    intro.ready = &ready;
    intro.readyText = &readyText;
    intro.readyMotion = &pop;
    intro.goText.text = {"Go!", "Partez\u00a0!", "ドン！", "开始！"};
    intro.inventory = refs.inventory;
    intro.whistle =
        &kit::sound(kit::object(s, "Start Whistle", &introObj, {}, "SFX"), "whistle_start", 0.8f);
    intro.music = refs.music;
    intro.hardMusic = refs.hardMusic;
    intro.timeBeforeGameStarts = 1.2f;
    pause.gameIntro = &intro;
}

/*
 * Runs panel switches and music fades as separate sequences, started together by a button's method
 * and not waiting for each other. A switch starts the darkening, polls menuReadyToLoad once a
 * frame, then starts the clearing and changes the panels in the same step, so the change happens
 * under the dark. Starting the game takes precedence: gameStarting_ makes waiting switches quit,
 * the tracked music fades are stopped, and the ready flag is left for the scene load. The volumes
 * recorded in awake are the levels later fades work from, so they must be read before anything
 * lowers them.
 */
#include "menu/MenuController.h"

#include <string>
#include <vector>

#include "data/InventoryObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "menu/MenuFade.h"

namespace {

void show(engine::GameObject* o, bool shown) {
    if (o) o->setShown(shown);
}

void setVolume(engine::AudioSource* s, float v) {
    if (s) s->setVolume(v);
}

// A missing source reads as 0, so a scene without it records silence and the fades pass over it.
float volumeOf(const engine::AudioSource* s) { return s ? s->volume() : 0.f; }

}  // namespace

void MenuController::awake() {
    // Before the intro silences the skin and capsule music: these are the scene's volumes.
    mainMusicVolume = volumeOf(mainMusic);
    skinMusicVolume = volumeOf(skinMusic);
    capsuleMusicVolume = volumeOf(capsuleMusic);
    show(capsuleDot, false);
}

void MenuController::start() {
    menuFade = gameObject().getComponent<MenuFade>();
    menuReadyToLoad = false;
    // The two equip buttons are listed beside the panels so that leaving the skin menu hides them
    // too; whoever wants one shown must do it after hideMenus.
    menus = {mainMenu,        skinMenu,    settingsMenu, mainScreenSettingsMenu, equipBallButton,
             equipDuckButton, capsuleMenu, cheatMenu,    languageMenu,           creditsMenu};
    hideMenus();
    refreshTexts();
    showCapsuleDotByGems();
    show(mainMenu, true);
}

// Without an inventory the music counts as not muted, so the fades still run.
bool MenuController::musicMuted() const { return inventory && inventory->musicMute; }

void MenuController::hideMenus() {
    for (engine::GameObject* m : menus) show(m, false);
}

void MenuController::refreshTexts() {
    // With no inventory the labels keep the text they already have.
    if (!inventory) return;
    if (currencyCounterText) currencyCounterText->text = std::to_string(inventory->gameCurrency);
    if (highScoreText) highScoreText->text = std::to_string(inventory->highScore);
}

void MenuController::showCapsuleDotByGems() {
    // One draw costs 50 gems: the dot says the player can afford one.
    show(capsuleDot, inventory && inventory->gameCurrency >= 50);
}

// --- the switches

engine::Sequence MenuController::Switch(std::function<void()> ownSteps) {
    // The scene is being replaced; a panel shown now would only flash under the dark.
    if (gameStarting_) co_return;
    if (menuFade) startSequence(menuFade->FadeToBlack());
    else menuReadyToLoad = true;  // no fade wired: switch at once
    while (!menuReadyToLoad) {
        // Leave the dark to the game start, which waits on the same flag.
        if (gameStarting_) co_return;
        co_await engine::NextFrame();
    }
    if (gameStarting_) co_return;
    if (menuFade) startSequence(menuFade->FadeFromBlack());
    // Lowered again so that the next switch waits for its own darkening; left true, it would
    // change panels while the screen was still visible.
    menuReadyToLoad = false;
    // The callable is a by-value parameter kept in the sequence's own frame, so it still exists
    // here, many frames after the caller's temporary has gone.
    ownSteps();
}

engine::Sequence MenuController::MainMenu() {
    return Switch([this] {
        showCapsuleDotByGems();
        hideMenus();
        refreshTexts();
        show(mainMenu, true);
    });
}

engine::Sequence MenuController::SkinMenu() {
    return Switch([this] {
        show(capsuleDot, false);
        hideMenus();
        show(skinMenu, true);
        const int page = skinSelectionMenu.menuNumber ? skinSelectionMenu.menuNumber() : 0;
        // Pages 1 and 2 both get the ball button and only 0 gets the duck one. This has to follow
        // hideMenus, which hides both.
        if (page != 0) LoadBallSkins();
        else LoadDucksSkins();
        if (skinSelectionMenu.UpdateSkinIcons) skinSelectionMenu.UpdateSkinIcons();
        if (skinSelectionMenu.UpdateButton) skinSelectionMenu.UpdateButton();
    });
}

engine::Sequence MenuController::SettingsMenu() {
    return Switch([this] {
        show(capsuleDot, false);
        hideMenus();
        show(settingsMenu, true);
        show(mainScreenSettingsMenu, true);
    });
}

engine::Sequence MenuController::CapsuleMenu() {
    return Switch([this] {
        if (allowCapsuleSpin) allowCapsuleSpin();
        show(capsuleDot, false);
        hideMenus();
        show(capsuleMenu, true);
    });
}

engine::Sequence MenuController::CheatMenu() {
    return Switch([this] {
        hideMenus();
        refreshTexts();
        show(cheatMenu, true);
    });
}

engine::Sequence MenuController::LoadCreepy() {
    return Switch([this] {
        hideMenus();
        show(creepyPastaMenu, true);
        if (creepyMusic) creepyMusic->play();  // from its beginning
    });
}

// --- what the buttons call

void MenuController::LoadMainMenu() {
    startSequence(MainMenu());
    // While muted no fade starts, because its rising half would make the song audible again.
    if (!musicMuted()) startFade(CrossFade(mainMusic, mainMusicVolume, skinMusic, capsuleMusic));
}

void MenuController::LoadSkinMenu() {
    startSequence(SkinMenu());
    if (!musicMuted()) startFade(CrossFade(skinMusic, skinMusicVolume, mainMusic, capsuleMusic));
}

void MenuController::LoadSettingsMenu() { startSequence(SettingsMenu()); }

void MenuController::LoadCapsuleMenu() {
    startSequence(CapsuleMenu());
    if (!musicMuted()) startFade(CrossFade(capsuleMusic, capsuleMusicVolume, mainMusic, skinMusic));
}

void MenuController::LoadCheatMenu() { startSequence(CheatMenu()); }

void MenuController::LoadCreepyMenu() {
    startSequence(LoadCreepy());
    if (!musicMuted()) startFade(CreepyFadeOut());
}

void MenuController::LoadDucksSkins() {
    show(equipBallButton, false);
    show(equipDuckButton, true);
}

void MenuController::LoadBallSkins() {
    show(equipDuckButton, false);
    show(equipBallButton, true);
}

void MenuController::LoadLanguageMenu() {
    // Only the inner page is swapped; settingsMenu itself stays shown around it.
    show(mainScreenSettingsMenu, false);
    show(languageMenu, true);
}

void MenuController::LoadCreditsMenu() {
    show(mainScreenSettingsMenu, false);
    show(creditsMenu, true);
}

void MenuController::ReturnToSettingsMenu() {
    // Either page may be the one open, so both are hidden; hiding the closed one changes nothing.
    show(creditsMenu, false);
    show(languageMenu, false);
    show(mainScreenSettingsMenu, true);
}

// --- music

void MenuController::startFade(engine::Sequence fade) {
    // Once the game is starting its own fade-out owns the music.
    if (gameStarting_) return;
    // Finished fades are dropped here, so the list does not grow with each press; those still
    // running stay, for StartGame to stop.
    std::erase_if(fades_, [this](engine::SequenceHandle h) { return !isRunning(h); });
    fades_.push_back(startSequence(std::move(fade)));
}

engine::Sequence MenuController::CrossFade(engine::AudioSource* rising, float fullVolume,
                                           engine::AudioSource* falling1,
                                           engine::AudioSource* falling2) {
    const float d = audioFadeDuration;
    // With d at 0.3 and frames of 0.1 seconds, the rising song is set to 0, 1/3 and 2/3 of its
    // full volume, while the falling ones hold 1, 2/3 and then 2/9 of what they started with,
    // since each factor multiplies the previous result.
    for (float t = 0; t < d;) {
        setVolume(rising, fullVolume * (t / d));
        // Scaling the already lowered volume each frame makes the old song drop away quickly.
        setVolume(falling1, volumeOf(falling1) * (1 - t / d));
        setVolume(falling2, volumeOf(falling2) * (1 - t / d));
        t += engine::time().deltaTime;
        co_await engine::NextFrame();
    }
    // The loop ends without applying its last step, so the exact end values are set here. With a
    // duration of 0 the loop is skipped, nothing is divided by zero, and the volumes jump straight
    // to these.
    setVolume(rising, fullVolume);
    setVolume(falling1, 0);
    setVolume(falling2, 0);
}

engine::Sequence MenuController::CreepyFadeOut() {
    const float d = audioFadeDuration;
    for (float t = 0; t < d;) {
        for (engine::AudioSource* s : {capsuleMusic, mainMusic, skinMusic})
            setVolume(s, volumeOf(s) * (1 - t / d));
        t += engine::time().deltaTime;
        co_await engine::NextFrame();
    }
    for (engine::AudioSource* s : {capsuleMusic, mainMusic, skinMusic}) setVolume(s, 0);
}

// --- the game start

void MenuController::StartGame() {
    if (gameStarting_) return;
    // Raised before the fades are stopped and the sequence starts: from here on startFade refuses
    // new fades and waiting switches return without using up the ready flag.
    gameStarting_ = true;
    // A cross-fade still running would raise a song again under the fade-out.
    for (engine::SequenceHandle& h : fades_) stopSequence(h);
    fades_.clear();
    startSequence(_StartGame());
}

engine::Sequence MenuController::_StartGame() {
    if (menuFade) startSequence(menuFade->FadeToBlack());
    else menuReadyToLoad = true;
    const float d = audioFadeDuration;
    for (float t = 0; t < d;) {
        // Scaled from the recorded volume and not the current one, so the fall is linear: at 0.15
        // of 0.3 seconds the song is at half. The mute setting is read again each frame.
        if (!musicMuted()) setVolume(mainMusic, mainMusicVolume * (1 - t / d));
        t += engine::time().deltaTime;
        co_await engine::NextFrame();
    }
    if (!musicMuted()) {
        setVolume(mainMusic, 0);
        // A cross-fade stopped by StartGame can leave these two partway, and the loop above lowers
        // only the main song.
        setVolume(skinMusic, 0);
        setVolume(capsuleMusic, 0);
    }
    while (!menuReadyToLoad) co_await engine::NextFrame();
    // Reached only when the music loop has ended and the screen is dark, whichever takes longer.
    engine::scenes().load("PP_Panic");
}

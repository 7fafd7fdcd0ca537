/*
 * Chains timed sequences: start enters either the language page or the splash, a language button
 * leads from the first to the second, and the splash ends by loading the menu scene. Fades are
 * started alongside and not awaited; the chain waits for the same duration field itself, which
 * keeps the next step behind the fade's end.
 */
#include "menu/SplashScreen.h"

#include "data/InventoryObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"

void SplashScreen::start() {
    if (splashScreenMenu) splashScreenMenu->setShown(false);
    if (languagePage) languagePage->setShown(false);
    if (loading) loading->color.a = 0;
    // A missing inventory is treated like a missing save and leads to the language page.
    if (inventory && inventory->CheckData()) startSequence(_Splash());
    else startSequence(_LanguageOptions());
}

void SplashScreen::StartSplashFromLanguage() {
    startSequence(_FromLanguage());
    for (engine::Image* b : buttons)
        if (b) b->raycastTarget = false;
}

engine::Sequence SplashScreen::_LanguageOptions() {
    co_await engine::NextFrame();
    co_await engine::Wait(secondsBeforeFade);
    if (languagePage) languagePage->setShown(true);
    fadeOverlay(false);
}

engine::Sequence SplashScreen::_FromLanguage() {
    co_await engine::Wait(secondsBeforeFade);
    fadeOverlay(true);
    co_await engine::Wait(fadeTransitionTime);
    // The overlay is opaque by now, so the page disappears unseen and the splash page can take its
    // place beneath it.
    if (languagePage) languagePage->setShown(false);
    startSequence(_Splash());
}

engine::Sequence SplashScreen::_Splash() {
    co_await engine::NextFrame();
    if (splashScreenMenu) splashScreenMenu->setShown(true);
    co_await engine::Wait(secondsBeforeFade);
    fadeOverlay(false);
    co_await engine::Wait(splashTime);
    fadeOverlay(true);
    co_await engine::Wait(fadeTransitionTime);
    // No overlay is passed, so fading the text leaves touch handling alone.
    if (loading) startSequence(_Fade(&loading->color, 0, 1, loadingTextTransitionTime, nullptr));
    co_await engine::Wait(loadingTextTransitionTime);
    if (!engine::scenes().load(menuScene))
        engine::logLine(menuScene + " is not available; staying in the splash scene");
}

void SplashScreen::fadeOverlay(bool in) {
    if (!fadeTransition) return;
    startSequence(_Fade(&fadeTransition->color, in ? 0.f : 1.f, in ? 1.f : 0.f, fadeTransitionTime,
                        fadeTransition));
}

engine::Sequence SplashScreen::_Fade(engine::Color* color, float from, float to, float seconds,
                                     engine::Image* overlay) {
    // The overlay catches touches while it shows at all: nothing under it can be pressed
    // until it has faded out completely.
    auto set = [&](float a) {
        color->a = a;
        if (overlay) overlay->raycastTarget = a > 0;
    };
    // From 0 to 1 over 1 second with frames of 0.25, this sets 0, 0.25, 0.5 and 0.75; the call
    // after the loop sets the exact end, and does so at once when seconds is 0.
    for (float t = 0; t < seconds; t += engine::time().deltaTime) {
        set(from + (to - from) * (t / seconds));
        co_await engine::NextFrame();
    }
    set(to);
}

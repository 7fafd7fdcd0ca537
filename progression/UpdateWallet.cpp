/*
 * Moves gems into and out of the record one at a time, redrawing the number and the icon after
 * each step. AddGems() and SubtractGems() start sequences that may overlap, so each direction
 * keeps a count of its running sequences: the first one in sets the colour and the last one out
 * restores it. start() must run before either, since it saves the resting colour and the icon's
 * height and depth that the later steps use.
 */
#include "progression/UpdateWallet.h"

#include "data/InventoryObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"

namespace {
void play(engine::AudioSource* s) {
    if (s) s->play();
}
}  // namespace

void UpdateWallet::start() {
    if (walletText) startColor = walletText->color;
    showCount();
    if (gem) {
        gemYPos = gem->localPosition.y;
        gemZPos = gem->localPosition.z;
    }
    if (inventory) placeIcon(inventory->gameCurrency);
}

void UpdateWallet::AddGems(int32_t numToAdd, bool isCollectable) {
    startSequence(_AddGems(numToAdd, isCollectable));
}

void UpdateWallet::SubtractGems(int32_t numToSubtract) {
    startSequence(_SubtractGems(numToSubtract));
}

engine::Sequence UpdateWallet::_AddGems(int32_t numToAdd, bool isCollectable) {
    // Gems picked up in play keep the resting colour: only rewards light the counter up.
    if (countersCounting == 0 && !isCollectable) {
        startSequence(FadeToAddColor());
        setColours(addGemColor);
        isCountingUp = true;
    }
    countersCounting += 1;
    for (int32_t i = 0; i < numToAdd; ++i) {
        if (!inventory) break;
        inventory->lifetimeGemsCollected += 1;
        // With the wallet full, the lifetime total still grows but nothing is shown and there is
        // no wait, so the remaining gems are counted at once.
        if (inventory->gameCurrency < InventoryObject::kMaxGems) {
            play(countUpSFX);
            inventory->AddGameCurrency(1);
            showCount();
            placeIcon(inventory->gameCurrency);
            co_await engine::Wait(counterTime);
        }
    }
    countersCounting -= 1;
    // With two counts overlapping, the one that ends first leaves the colour and isCountingUp
    // alone; the other finishes for both.
    if (countersCounting == 0) {
        startSequence(FadeToOriginalColor());
        if (!isCollectable) {
            play(finishedCountingSFX);
            setColours(startColor);
        }
        isCountingUp = false;
    }
}

engine::Sequence UpdateWallet::_SubtractGems(int32_t numToSubtract) {
    if (subtractorsSubtracting == 0) {
        startSequence(FadeToSubtractColour());
        setColours(subtractGemColor);
    }
    subtractorsSubtracting += 1;
    for (int32_t i = 0; i < numToSubtract; ++i) {
        if (!inventory) break;
        play(countDownSFX);
        inventory->AddGameCurrency(-1);
        showCount();
        placeIcon(inventory->gameCurrency);
        co_await engine::Wait(counterTime);
    }
    subtractorsSubtracting -= 1;
    if (subtractorsSubtracting == 0) {
        play(finishedCountingSFX);
        setColours(startColor);
    }
}

engine::Sequence UpdateWallet::FadeToAddColor() { return FadeTo(addGemColor); }
engine::Sequence UpdateWallet::FadeToOriginalColor() { return FadeTo(startColor); }
engine::Sequence UpdateWallet::FadeToSubtractColour() { return FadeTo(subtractGemColor); }

// The target is taken by value, so the sequence keeps its own copy while it runs over many frames.
engine::Sequence UpdateWallet::FadeTo(engine::Color target) {
    // Each frame pulls from the colour shown now, so the change speeds up towards its end.
    // Fades are never cancelled; one still running keeps pulling until its time is up.
    float elapsed = 0;
    // A duration of 0 skips the loop, and with it the division by that duration.
    while (elapsed < colourFadeDuration) {
        const float t = engine::clamp01(elapsed / colourFadeDuration);
        if (walletText) walletText->color = engine::lerp(walletText->color, target, t);
        if (gemImage) gemImage->color = engine::lerp(gemImage->color, target, t);
        elapsed += engine::time().deltaTime;
        co_await engine::NextFrame();
    }
    // The share t stays below 1 inside the loop, so the exact target has to be set here.
    setColours(target);
    co_await engine::NextFrame();
}

void UpdateWallet::setColours(engine::Color c) {
    if (walletText) walletText->color = c;
    if (gemImage) gemImage->color = c;
}

void UpdateWallet::showCount() {
    if (walletText && inventory) walletText->text = engine::numberText(inventory->gameCurrency);
}

void UpdateWallet::placeIcon(int32_t n) {
    if (!gem || n > InventoryObject::kMaxGems) return;
    // The widest number is tested first: 12000 takes xxxxxPosition, 1000 takes xxxxPosition and
    // 999 takes xxxPosition.
    const float x = n >= 10000 ? xxxxxPosition : (n >= 1000 ? xxxxPosition : xxxPosition);
    gem->localPosition = {x, gemYPos, gemZPos};
}

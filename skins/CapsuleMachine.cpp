/*
 * Takes one play from the crank to the reveal as a chain of handovers between four components.
 * Spinning() pays and starts the crank, each end call wakes the next component, a tap on the
 * capsule starts its fade, and FadeAway() leads back to a free crank. canSpin closes the crank
 * while a play runs: Spinning() clears it once the price is taken and FadeBackground::Invisible()
 * sets it again. Within the capsule, fading_ decides whether the tap, the flash or the fade may
 * touch the image.
 */
#include "skins/CapsuleMachine.h"

#include "data/InventoryObject.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"
#include "progression/UpdateWallet.h"
#include "skins/SelectRandomSkin.h"

namespace {
// A missing animator is passed over, as play() does for a missing sound, so the steps around the
// call still run.
void fire(engine::Animator* a, const char* trigger) {
    if (a) a->setTrigger(trigger);
}
void play(engine::AudioSource* s) {
    if (s) s->play();
}
}  // namespace

void SpinningButton::Spinning() {
    if (!canSpin || !inventory) return;
    // With a cost of 100, a balance of 99 is refused and a balance of 100 is enough.
    if (inventory->gameCurrency < costToPlay) {
        fire(animator, "Locked");
        fire(gemCounterAnimator, "NotEnoughDosh");
        Locked();
        return;
    }
    // The skin is drawn before anything is paid: with nothing to draw nothing is taken.
    if (selectRandomSkin && !selectRandomSkin->DrawSkin()) {
        fire(animator, "Locked");
        Locked();
        return;
    }
    // Counted before the save below, so the record already holds this play when it is written.
    inventory->capsulePlayed += 1;
    if (backButton) backButton->raycastTarget = false;
    // Worked out before SubtractGems() starts on the balance: 250 gems at a cost of 100 give 150,
    // the most that saveDraw() will write.
    if (selectRandomSkin) selectRandomSkin->settlePrice(inventory->gameCurrency - costToPlay);
    if (updateWallet) updateWallet->SubtractGems(costToPlay);
    if (selectRandomSkin) selectRandomSkin->saveDraw();
    else inventory->Save();
    play(crankSound);
    fire(animator, "Spin");
    fire(backButtonAnimator, "Move Off Screen");
    // Set after the refusals above, which leave the crank ready for another try.
    canSpin = false;
}

void SpinningButton::Locked() { play(lockedSound); }

void SpinningButton::HasSpun() {
    if (capsuleWiggle) capsuleWiggle->Wiggle();
}

void CapsuleWiggle::Wiggle() { fire(animator, "Wiggling"); }

void CapsuleWiggle::HasWiggled() {
    engine::logLine("has wiggled");
    if (capsuleDrop) capsuleDrop->DroppingCapsule();
}

void CapsuleDrop::awake() {
    capsuleImage_ = gameObject().getComponent<engine::Image>();
    // Both start from the image's own tint. capsuleColour_ is the working copy whose alpha the
    // drop and the fade change, while startColor_ stays the fixed base of the flash.
    if (capsuleImage_) capsuleColour_ = startColor_ = capsuleImage_->color;
    startColor_.a = 1;  // the capsule rests hidden; its flash is of the dropped one
}

void CapsuleDrop::DroppingCapsule() {
    if (capsuleImage_) {
        capsuleImage_->raycastTarget = true;
        capsuleColour_.a = 1;
        capsuleImage_->color = capsuleColour_;
    }
    play(capsuleSound);
    // The upper bound is the size, which relies on range() leaving it out: three sprites give 0, 1
    // or 2. With no sprites the image keeps the one it has.
    if (capsuleImage_ && !capsuleSkins.empty())
        capsuleImage_->sprite =
            capsuleSkins[engine::random::range(0, static_cast<int>(capsuleSkins.size()))];
    fire(animator, "Dropping");
    // Clears the last capsule's fade, or this one would ignore its tap and never flash.
    fading_ = false;
}

void CapsuleDrop::Dropped() {
    engine::logLine("Dropped");
    startSequence(WaitThenFlash());
}

engine::Sequence CapsuleDrop::WaitThenFlash() {
    co_await engine::Wait(secondsBeforeGachaFlash);
    // A tap during the wait has already begun the fade, and a flash started now would fight it
    // over the image's colour.
    if (!fading_) flash_ = startSequence(Flash());
}

// One cycle runs to flashColor and back, then starts the next one and stores its handle in flash_,
// so stopping flash_ ends whichever cycle is running. With a flashTime of 0.25 a cycle lasts about
// half a second.
engine::Sequence CapsuleDrop::Flash() {
    if (fading_ || !capsuleImage_) co_return;
    float elapsed = 0;
    while (elapsed < flashTime) {
        capsuleImage_->color = engine::lerp(startColor_, flashColor, elapsed / flashTime);
        elapsed += engine::time().deltaTime;
        co_await engine::NextFrame();
    }
    capsuleImage_->color = flashColor;
    elapsed = 0;
    while (elapsed < flashTime) {
        capsuleImage_->color = engine::lerp(flashColor, startColor_, elapsed / flashTime);
        elapsed += engine::time().deltaTime;
        co_await engine::NextFrame();
    }
    capsuleImage_->color = startColor_;
    flash_ = startSequence(Flash());
}

void CapsuleDrop::ClickCapsule() {
    // A second tap must not start a second fade, which would fire "Reset" and FadeIn() twice.
    if (fading_) return;
    // The flash stops first because it writes the same colour every frame.
    stopSequence(flash_);
    startSequence(Fade());
}

engine::Sequence CapsuleDrop::Fade() {
    fading_ = true;
    if (capsuleImage_) capsuleImage_->raycastTarget = false;
    float elapsed = 0;
    while (elapsed <= fadeTime) {
        capsuleColour_.a = engine::lerp(1.f, 0.f, elapsed / fadeTime);
        if (capsuleImage_) capsuleImage_->color = capsuleColour_;
        elapsed += engine::time().deltaTime;
        co_await engine::NextFrame();
    }
    // The last step of the loop can fall short of the end, so full transparency is set outright.
    capsuleColour_.a = 0;
    if (capsuleImage_) capsuleImage_->color = capsuleColour_;
    // The clear capsule gets a frame of its own before the animator resets it.
    co_await engine::NextFrame();
    fire(animator, "Reset");
    if (fadeBackground) fadeBackground->FadeIn();
}

void FadeBackground::start() { gameObject().setShown(false); }

void FadeBackground::FadeIn() {
    engine::logLine("Fading in");
    fadingAway_ = false;
    gameObject().setShown(true);
    fire(animator, "Fade In");
}

void FadeBackground::IsFadedIn() {
    engine::logLine("is faded");
    if (selectRandomSkin) selectRandomSkin->PickRandomSkin();
}

void FadeBackground::FadeAway() {
    if (backButton) backButton->raycastTarget = true;
    fire(backButtonAnimator, "Move On Screen");
    // Tells settle() that a fade is still under way; Invisible() clears it, after which settle()
    // does nothing.
    fadingAway_ = true;
    fire(animator, "Fade Away");
}

void FadeBackground::Invisible() {
    fadingAway_ = false;
    if (spinningButton) spinningButton->canSpin = true;
    // Faded out, the veil would still catch every touch over the machine.
    gameObject().setShown(false);
}

void FadeBackground::settle() {
    if (fadingAway_) Invisible();
}

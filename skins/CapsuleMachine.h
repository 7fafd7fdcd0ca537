#pragma once
// The capsule machine's workings: the crank takes the price and turns, the machine wiggles, a
// capsule drops and waits to be tapped, and a dimming background brings on the reveal. Each
// step is started by the end of the previous step's clip (the scene authors the clips and
// their end calls).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
class AudioSource;
class Image;
struct Sprite;
}  // namespace engine
class InventoryObject;
class UpdateWallet;
class CapsuleWiggle;
class CapsuleDrop;
class FadeBackground;
class SelectRandomSkin;

// The crank: the price check, the payment and the start of the machine.
class SpinningButton : public engine::Component {
  public:
    engine::AudioSource* crankSound = nullptr;
    engine::AudioSource* lockedSound = nullptr;
    engine::Animator* animator = nullptr;  // "Locked", "Spin"
    engine::Animator* backButtonAnimator = nullptr;
    engine::Animator* gemCounterAnimator = nullptr;  // "NotEnoughDosh"
    engine::Image* backButton = nullptr;
    CapsuleWiggle* capsuleWiggle = nullptr;
    InventoryObject* inventory = nullptr;
    UpdateWallet* updateWallet = nullptr;
    // The skin is drawn and kept as the price is taken, so no save holds the one without the
    // other.
    SelectRandomSkin* selectRandomSkin = nullptr;
    int32_t costToPlay = 0;
    bool canSpin = true;

    void Spinning();  // the crank's handler
    void Locked();    // a refused draw's sound
    void HasSpun();   // end of "Spin"
};

class CapsuleWiggle : public engine::Component {
  public:
    engine::Animator* animator = nullptr;  // "Wiggling"
    CapsuleDrop* capsuleDrop = nullptr;

    void Wiggle();
    void HasWiggled();  // end of "Wiggling"
};

// The capsule: its drop, its flashing while it waits, and its fade when tapped.
class CapsuleDrop : public engine::Component {
  public:
    engine::AudioSource* capsuleSound = nullptr;
    FadeBackground* fadeBackground = nullptr;
    engine::Animator* animator = nullptr;  // "Dropping", "Reset"
    std::vector<const engine::Sprite*> capsuleSkins;
    float secondsBeforeGachaFlash = 4;
    float fadeTime = 1;
    float flashTime = 0.25f;
    engine::Color flashColor;

    void DroppingCapsule();
    void Dropped();  // end of "Dropping"
    void ClickCapsule();
    bool fading() const { return fading_; }
    bool flashing() const { return static_cast<bool>(flash_) && isRunning(flash_); }

    void awake() override;

  private:
    engine::Sequence WaitThenFlash();
    engine::Sequence Flash();
    engine::Sequence Fade();

    engine::SequenceHandle flash_;
    engine::Image* capsuleImage_ = nullptr;
    engine::Color capsuleColour_;
    engine::Color startColor_;
    bool fading_ = false;
};

// The dimming behind the reveal: it starts the reveal when it has faded in and frees the crank
// when it has faded away.
class FadeBackground : public engine::Component {
  public:
    engine::Animator* animator = nullptr;  // "Fade In", "Fade Away"
    SpinningButton* spinningButton = nullptr;
    SelectRandomSkin* selectRandomSkin = nullptr;
    engine::Animator* backButtonAnimator = nullptr;  // "Move On Screen"
    engine::Image* backButton = nullptr;

    void FadeIn();     // by the capsule's fade
    void IsFadedIn();  // end of "Fade In"
    void FadeAway();
    void Invisible();  // end of "Fade Away"
    // A fade away cut short by leaving the frame ends at once, so the veil never stays over the
    // machine for the next visit.
    void settle();

    void start() override;

  private:
    bool fadingAway_ = false;
};

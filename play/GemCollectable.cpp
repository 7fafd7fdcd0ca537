/*
 * Moves the falling gems and killers and handles what they touch. Each start() finds its helpers
 * through the scene and fixes the fall speed from the current difficulty, update() lowers the
 * object while canMove holds, and onTriggerEnter() reacts to the labels of the duck and the
 * barrier. A gem pays out once, while a killer ends the game. The freeze methods stop the fall and
 * start the shared fade, and recycle() undoes what a run changed.
 */
#include "play/GemCollectable.h"

#include <vector>

#include "data/InventoryObject.h"
#include "effects/Spin.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "play/CollectableSpawnerNew.h"
#include "play/difficulty.h"
#include "play/gameOver.h"
#include "play/scoreHandler.h"

namespace {
// From this many gems on a pickup rings its own sound besides the wallet's tick: a threshold of
// its own, a digit short of the wallet's cap, not that cap.
constexpr int32_t kOwnPickupSoundFrom = 9999;

void fall(engine::GameObject& o, float speed) {
    const engine::Vec3 p = o.position();
    // Multiplying by the frame time makes speed a distance per second, whatever the frame rate.
    o.setPosition(engine::Vec3(p.x, p.y - speed * engine::time().deltaTime, p.z));
}

void collectPictures(engine::GameObject& o, std::vector<engine::SpriteRenderer*>& out) {
    if (auto* r = o.getComponent<engine::SpriteRenderer>()) out.push_back(r);
    for (engine::GameObject* c : o.children()) collectPictures(*c, out);
}

// A frozen collectable would sit on the field behind the game-over screen: after a moment it
// fades away. It stays in the scene, so the next game's reset clears it as it clears the rest.
engine::Sequence fadeAway(engine::GameObject& o, float delay, float seconds) {
    co_await engine::Wait(delay);
    std::vector<engine::SpriteRenderer*> pictures;
    collectPictures(o, pictures);
    std::vector<float> from;
    // Each picture fades from its own alpha: one that starts at 0.5 is at 0.25 halfway, so
    // translucent parts do not jump to opaque first.
    for (engine::SpriteRenderer* r : pictures) from.push_back(r->color.a);
    for (float t = 0; t < seconds; t += engine::time().deltaTime) {
        for (size_t i = 0; i < pictures.size(); ++i)
            pictures[i]->color.a = from[i] * (1 - t / seconds);
        co_await engine::NextFrame();
    }
    // The loop ends before drawing the final step, so the last trace is cleared here. With zero
    // seconds the loop is skipped, with its division, and the pictures vanish at once.
    for (engine::SpriteRenderer* r : pictures) r->color.a = 0;
}
}  // namespace

void GemCollectable::start() {
    engine::Scene& s = scene();
    // The handler is found by its label, and every use of its components allows for a missing one.
    if (engine::GameObject* h = s.findWithLabel("Game Handler")) {
        difficultyScript = h->getComponent<difficulty>();
        score = h->getComponent<scoreHandler>();
    }
    spawner = s.findComponent<CollectableSpawnerNew>();
    if (spawner) pickupSFX = spawner->gemPickupSfx;
    canMove = true;
    // Set once, so a gem already falling does not speed up when the difficulty rises. Without a
    // difficulty script it falls at startFallSpeed.
    fallSpeed = engine::lerp(startFallSpeed, endFallSpeed,
                             difficultyScript ? difficultyScript->GetGemDifficultyPercent() : 0.f);
}

void GemCollectable::update() {
    if (canMove) fall(gameObject(), fallSpeed);
}

void GemCollectable::FreezeGem() {
    canMove = false;
    startSequence(fadeAway(gameObject(), frozenFadeDelay, frozenFadeSeconds));
}

void GemCollectable::DestroyGem() { scene().remove(gameObject()); }

// What start and play changed goes back to a fresh one's values; the template's stay.
void GemCollectable::recycle() {
    // A zero speed and a cleared canMove keep a reused gem still until start() runs; canScore must
    // be true again or it could never be collected.
    fallSpeed = 0;
    difficultyScript = nullptr;
    spawner = nullptr;
    pickupSFX = nullptr;
    score = nullptr;
    canMove = false;
    canScore = true;
}

void GemCollectable::onTriggerEnter(engine::GameObject& other) {
    // A missed gem leaves the scene here, with no score and no payment.
    if (other.label == "Destroy Barrier") scene().remove(gameObject());
    if (other.label == "Duck" && canScore) {
        // The gem stops where it was caught while the animator gets its trigger.
        canMove = false;
        if (animator) animator->setTrigger("Collected");
        if (score) score->collectedGems += 1;
        // The balance is read before AddGems is called, so it is the one held before this gem:
        // 9999 plays the sound, 9998 does not.
        if (inventory && inventory->gameCurrency >= kOwnPickupSoundFrom && pickupSFX)
            pickupSFX->play();
        if (updateWallet.AddGems) updateWallet.AddGems(1, true);
        // Further contacts with the duck now count for nothing, so one gem cannot pay twice.
        canScore = false;
    }
}

void KillCollectable::start() {
    if (engine::GameObject* h = scene().findWithLabel("Game Handler")) {
        difficultyScript = h->getComponent<difficulty>();
        gameOverScript = h->getComponent<gameOver>();
    }
    spin = gameObject().getComponentInChildren<Spin>(true);
    fallSpeed =
        engine::lerp(startFallSpeed, endFallSpeed,
                     difficultyScript ? difficultyScript->GetKillerDifficultyPercent() : 0.f);
}

void KillCollectable::update() {
    if (canMove) fall(gameObject(), fallSpeed);
}

void KillCollectable::FreezeKiller() {
    canMove = false;
    // canMove governs only the fall, so the spin has to be stopped separately.
    if (spin) spin->spinSpeed = 0;
    startSequence(fadeAway(gameObject(), frozenFadeDelay, frozenFadeSeconds));
}

void KillCollectable::DestroyCollectable() { scene().remove(gameObject()); }

void KillCollectable::recycle() {
    fallSpeed = 0;
    gameOverScript = nullptr;
    difficultyScript = nullptr;
    spin = nullptr;
    // Unlike a gem, a killer is movable from the outset; its zero fallSpeed is what holds it until
    // start() sets the speed.
    canMove = true;
}

void KillCollectable::onTriggerEnter(engine::GameObject& other) {
    if (other.label == "Destroy Barrier") scene().remove(gameObject());
    // The flag is checked so that another killer reaching the duck does not end a finished game
    // again. Without a gameOver component the touch has no effect.
    if (other.label == "Duck" && gameOverScript && !gameOverScript->gameHasEnded)
        gameOverScript->GameOver();
}

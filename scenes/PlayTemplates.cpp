#include "scenes/PlayTemplates.h"

#include <memory>
#include <vector>

#include "data/BallObject.h"
#include "effects/Spin.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "play/GemCollectable.h"
#include "play/LandingSquash.h"
#include "play/PondSplash.h"
#include "play/ballMovement.h"
#include "play/ballSpin.h"
#include "progression/UpdateWallet.h"
#include "ui/Kit.h"

using engine::Clip;
using engine::Ease;
using engine::GameObject;
using engine::Prop;
using engine::Scene;

namespace play_templates {
namespace {
// Drop height above the location: just above the top of the screen.
constexpr float kDropHeight = 27.f;

// Collectables move themselves; a dynamic body without gravity lets their triggers meet the
// duck's and the barrier's static ones.
void collectableBody(GameObject& o, engine::Vec2 size) {
    auto& body = o.addComponent<engine::RigidBody>();
    body.gravityScale = 0;
    body.freezeRotation = true;
    auto& box = o.addComponent<engine::BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    box.category = kCollectableBit;
    box.mask = kDuckBit | kBarrierBit;
}

// A missed gem or killer drops into the water just below the pads' tops (the row is at y -10):
// a crown of water and a spreading ring, then nothing. A splash that has played out hides and
// waits in `spare` for the next drop of its kind; new ones come from a pool the play scene fills
// ahead, so the first misses after it loads build nothing in the frame either.
using Spare = std::shared_ptr<std::vector<GameObject*>>;
engine::Template splashOf(const Spare& spare) {
    auto build = [spare](Scene& s) -> GameObject& {
        GameObject& root = kit::object(s, "Splash");
        GameObject& ring = kit::object(s, "Splash Ring", &root, {0, 0.1f});
        kit::sprite(ring, "ripple", kit::Pads, 3);
        GameObject& crown = kit::object(s, "Splash Crown", &root, {0, 0.9f});
        kit::sprite(crown, "splash", kit::Pads, 4);
        auto& anim = root.addComponent<engine::Animator>();
        anim.addClip(Clip{
            "Splash",
            0.55f,
            false,
            {{&ring, Prop::Scale, {{0, 0.3f}, {0.55f, 1.3f, Ease::Out}}},
             {&ring, Prop::Alpha, {{0, 1}, {0.55f, 0, Ease::In}}},
             {&crown, Prop::ScaleY, {{0, 0.2f}, {0.15f, 1.1f, Ease::Out}, {0.45f, 0.3f, Ease::In}}},
             {&crown, Prop::ScaleX, {{0, 0.6f}, {0.45f, 1.2f, Ease::Out}}},
             {&crown, Prop::PosY, {{0, 0.2f}, {0.15f, 0.9f, Ease::Out}, {0.45f, 0.25f, Ease::In}}},
             {&crown, Prop::Alpha, {{0, 1}, {0.25f, 1}, {0.45f, 0, Ease::In}}}},
            {{0.55f, [&root, spare] {
                  root.setShown(false);
                  spare->push_back(&root);
              }}}});
        return root;
    };
    // Its clip fades both pictures out.
    auto reset = [](GameObject& root) {
        for (GameObject* part : root.children())
            if (auto* r = part->getComponent<engine::SpriteRenderer>()) r->color = {};
    };
    return engine::pooled(build, reset);
}

void splashIntoPond(GameObject& o, const Spare& spare, const engine::Template& splash) {
    auto& pond = o.addComponent<PondSplash>();
    pond.spare = spare;
    pond.splash = splash;
}
}  // namespace

engine::Template ball(bool second) {
    return [second](Scene& s) -> GameObject& {
        GameObject& b = kit::object(s, second ? "Ball Two" : "Ball One", nullptr, {}, "Ball");
        auto& body = b.addComponent<engine::RigidBody>();
        body.gravityScale = 1;
        body.mass = 1;
        body.continuousCollision = true;
        body.freezeRotation = true;
        auto& box = b.addComponent<engine::BoxCollider>();
        box.size = {1.3f, 1.3f};
        box.category = kBallBit;
        box.mask = kFloorBit | kDuckBit;
        b.addComponent<engine::AudioSource>();
        auto& m = b.addComponent<ballMovement>();
        if (!second) {
            // The first ball mixes aimed, near-miss and random bounces, faster as the score grows.
            m.randomiseBall = true;
            m.chancesToAccuratelyTargetPlayer = 1;
            m.chancesToLooselyTargetPlayer = 1;
            m.chancesToRandomlyBounce = 2;
            m.startFallSpeed = 30, m.endFallSpeed = 55;
            m.startBounceHeight = 15, m.endBounceHeight = 13;
            m.startBounceSmoothTime = 0.32f, m.endBounceSmoothTime = 0.22f;
            m.startBallTravelSmoothTime = 0.75f, m.endBallTravelSmoothTime = 0.45f;
        } else {
            // The second ball lands beside the duck, hemming it in without aiming at it.
            m.ballCanTrackPlayer = true;
            m.ballHasAChanceToMiss = true;
            m.startFallSpeed = 25, m.endFallSpeed = 45;
            m.startBounceHeight = 12, m.endBounceHeight = 11;
            m.startBounceSmoothTime = 0.35f, m.endBounceSmoothTime = 0.25f;
            m.startBallTravelSmoothTime = 0.9f, m.endBallTravelSmoothTime = 0.6f;
        }
        m.minimumBouncePitch = 0.85f;
        m.maximumBouncePitch = 1.2f;
        return b;
    };
}

void resetBall(GameObject& b) {
    if (auto* body = b.getComponent<engine::RigidBody>()) {
        body->freezePositionX = false;
        body->freezePositionY = false;
        body->freezeRotation = true;
    }
    if (auto* sound = b.getComponent<engine::AudioSource>()) {
        sound->setClip(nullptr);
        sound->setVolume(1);
        sound->setPitch(1);
    }
}

engine::Template ballSkin(const BallObject& skin) {
    const engine::Sprite* look = skin.sprite;
    return [look](Scene& s) -> GameObject& {
        // The root squashes upright on landings; the picture below it turns as it travels.
        GameObject& o = kit::object(s, "Ball Skin");
        o.addComponent<LandingSquash>();
        GameObject& picture = kit::object(s, "Ball Picture", &o);
        auto& r = picture.addComponent<engine::SpriteRenderer>();
        r.sprite = look;
        r.sortingLayer = kit::Balls;
        auto& spin = picture.addComponent<ballSpin>();
        spin.minimumSpinSpeed = 140;
        spin.maximumSpinSpeed = 320;
        return o;
    };
}

namespace {
engine::Template buildGem(InventoryObject* inventory, const Spare& spare,
                          const engine::Template& splash) {
    return [inventory, spare, splash](Scene& s) -> GameObject& {
        GameObject& g = kit::object(s, "Gem", nullptr, {0, kDropHeight, 0}, "Gem");
        kit::sprite(g, "gem", kit::Falling);
        collectableBody(g, {1.1f, 1.2f});
        splashIntoPond(g, spare, splash);
        auto& c = g.addComponent<GemCollectable>();
        c.inventory = inventory;
        // Collected gems count into the wallet display shown when the gem appears.
        if (GameObject* w = s.findWithLabel("Wallet"))
            if (auto* wallet = w->getComponent<UpdateWallet>())
                c.updateWallet.AddGems = [wallet](int32_t n, bool collected) {
                    wallet->AddGems(n, collected);
                };
        c.startFallSpeed = 7;
        c.endFallSpeed = 11;
        // Collected: it pops up, swells and fades, then leaves the scene.
        auto& anim = g.addComponent<engine::Animator>();
        anim.addClip(Clip{
            "Falling",
            1.2f,
            true,
            {{nullptr, Prop::Rotation, {{0, -8}, {0.6f, 8, Ease::InOut}, {1.2f, -8, Ease::InOut}}}},
            {}});
        anim.addClip(Clip{
            "Collected",
            0.4f,
            false,
            {{nullptr, Prop::Scale, {{0, 1}, {0.15f, 1.6f, Ease::Out}, {0.4f, 0.2f, Ease::In}}},
             {nullptr, Prop::Alpha, {{0, 1}, {0.4f, 0}}},
             {nullptr, Prop::Rotation, {{0, 0}}}},
            {{0.4f, [&c] { c.DestroyGem(); }}}});
        anim.addTrigger("Collected", "Collected");
        c.animator = &anim;
        return g;
    };
}
}  // namespace

engine::Template gem(InventoryObject* inventory, std::vector<engine::Template>* splashes) {
    auto spare = std::make_shared<std::vector<GameObject*>>();
    spare->reserve(4);  // more than play out at once
    const engine::Template splash = splashOf(spare);
    if (splashes) splashes->push_back(splash);
    // A gem that was collected, fell away or was cleared at a game's end comes back for a later
    // drop. Besides what the pool and the components put back themselves, only its picture's
    // colour changed (the collect and the fade-away).
    auto reset = [](GameObject& g) {
        if (auto* r = g.getComponent<engine::SpriteRenderer>()) r->color = {};
    };
    return engine::pooled(buildGem(inventory, spare, splash), reset);
}

namespace {

struct KillerKind {
    const char* name;
    const char* sprite;
    engine::Vec2 box;
    float spin;
};

engine::Template buildKiller(KillerKind k, const Spare& spare, const engine::Template& splash) {
    return [k, spare, splash](Scene& s) -> GameObject& {
        GameObject& o = kit::object(s, k.name, nullptr, {0, kDropHeight, 0}, "Kill Collectable");
        collectableBody(o, k.box);
        splashIntoPond(o, spare, splash);
        auto& killer = o.addComponent<KillCollectable>();
        killer.startFallSpeed = 9;
        killer.endFallSpeed = 15;
        GameObject& look = kit::object(s, "Look", &o);
        kit::sprite(look, k.sprite, kit::Falling, 1);
        if (k.spin != 0) look.addComponent<Spin>().spinSpeed = k.spin;
        return o;
    };
}

// A killer comes back like a gem; the game's end stopped its spin and faded its picture.
engine::Template killer(KillerKind k, std::vector<engine::Template>* splashes) {
    auto spare = std::make_shared<std::vector<GameObject*>>();
    spare->reserve(4);  // more than play out at once
    const engine::Template splash = splashOf(spare);
    if (splashes) splashes->push_back(splash);
    auto reset = [spin = k.spin](GameObject& o) {
        if (GameObject* look = o.findChild("Look")) {
            if (auto* r = look->getComponent<engine::SpriteRenderer>()) r->color = {};
            if (auto* s = look->getComponent<Spin>()) s->spinSpeed = spin;
        }
    };
    return engine::pooled(buildKiller(k, spare, splash), reset);
}

}  // namespace

std::vector<engine::Template> killers(std::vector<engine::Template>* splashes) {
    static const KillerKind kinds[] = {{"Spike Killer", "killer_spike", {1.2f, 1.2f}, 160},
                                       {"Bomb Killer", "killer_bomb", {1.2f, 1.3f}, 0},
                                       {"Anvil Killer", "killer_anvil", {1.6f, 1.1f}, 0}};
    std::vector<engine::Template> out;
    for (const KillerKind& k : kinds) out.push_back(killer(k, splashes));
    return out;
}

engine::Template mcGooseKiller(std::vector<engine::Template>* splashes) {
    // A slow tumble, so the falling goose reads as a duck and not as a spike.
    return killer({"McGoose Killer", "duck_mcgoose", {1.4f, 1.5f}, 90}, splashes);
}

}  // namespace play_templates

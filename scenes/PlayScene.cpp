// "PP_Panic": the play field. Every scene-set value of the play scene lives here.
#include "data/AssetRegistry.h"
#include "data/BallObject.h"
#include "data/DatabaseObject.h"
#include "data/SaveDataObject.h"
#include "menu/SoundController.h"
#include "play/DuckExtras.h"
#include "play/DuckTapControl.h"
#include "data/InventoryObject.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "play/ballMovement.h"
#include "play/ballSpawner.h"
#include "play/ballSpin.h"
#include "play/difficulty.h"
#include "play/gameOver.h"
#include "play/location.h"
#include "play/locationSpawner.h"
#include "play/scoreHandler.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

using engine::Clip;
using engine::Ease;
using engine::GameObject;
using engine::Prop;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kFloorY = -10.f;
constexpr int kLocations = 5;
constexpr float kRowStart = -7.528126f;

// Physics categories: balls meet the floor and the duck, never each other.
constexpr uint16_t kFloorBit = 0x0001, kBallBit = 0x0002, kDuckBit = 0x0004;

float locationX(int i) {  // 0-based, as the row builder places them
    const float e = kRowStart;
    return e * (1.f - 2.f * static_cast<float>(i + 1) / static_cast<float>(kLocations + 1));
}

// A ring that spreads and fades where a ball lands.
engine::Animator& addRipple(GameObject& o) {
    auto& anim = o.addComponent<engine::Animator>();
    anim.addClip(Clip{"Idle", 0.f, false, {{nullptr, Prop::Alpha, {{0, 0}}}}, {}});
    anim.addClip(Clip{"Bounce",
                      0.8f,
                      false,
                      {{nullptr, Prop::Scale, {{0, 0.35f}, {0.8f, 1.5f, Ease::Out}}},
                       {nullptr, Prop::Alpha, {{0, 0.95f}, {0.8f, 0.f, Ease::In}}}},
                      {}});
    anim.addTrigger("Reset", "Idle");
    anim.addTrigger("Bounce", "Bounce");
    return anim;
}

// The lily pad dips and springs back: squash and stretch for every landing.
engine::Animator& addPadBounce(GameObject& o) {
    auto& anim = o.addComponent<engine::Animator>();
    const float y = o.localPosition.y;
    anim.addClip(Clip{"Idle", 0.f, false, {{nullptr, Prop::ScaleY, {{0, 1}}}}, {}});
    anim.addClip(Clip{"Bounce",
                      0.45f,
                      false,
                      {{nullptr, Prop::ScaleY, {{0, 1}, {0.08f, 0.6f, Ease::Out}, {0.25f, 1.12f, Ease::Out}, {0.45f, 1, Ease::InOut}}},
                       {nullptr, Prop::ScaleX, {{0, 1}, {0.08f, 1.18f, Ease::Out}, {0.25f, 0.95f, Ease::Out}, {0.45f, 1, Ease::InOut}}},
                       {nullptr, Prop::PosY, {{0, y}, {0.08f, y - 0.25f, Ease::Out}, {0.45f, y, Ease::InOut}}}},
                      {}});
    anim.addTrigger("Reset", "Idle");
    anim.addTrigger("Bounce", "Bounce");
    return anim;
}

// Ball templates: one physics body, a collider that lands on the floor and touches the duck.
engine::Template ballTemplate(bool second) {
    return [second](Scene& s) -> GameObject& {
        GameObject& ball = kit::object(s, second ? "Ball Two" : "Ball One", nullptr, {}, "Ball");
        auto& body = ball.addComponent<engine::RigidBody>();
        body.gravityScale = 1;
        body.mass = 1;
        body.continuousCollision = true;
        body.freezeRotation = true;
        auto& box = ball.addComponent<engine::BoxCollider>();
        box.size = {1.3f, 1.3f};
        box.category = kBallBit;
        box.mask = kFloorBit | kDuckBit;
        ball.addComponent<engine::AudioSource>();
        auto& m = ball.addComponent<ballMovement>();
        if (!second) {
            // The first ball mixes aimed, near-miss and random bounces.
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
        return ball;
    };
}

// The picture of a ball skin: hung under the ball, turning as it travels.
engine::Template ballSkinTemplate(const BallObject& skin) {
    const engine::Sprite* look = skin.sprite;
    return [look](Scene& s) -> GameObject& {
        GameObject& o = kit::object(s, "Ball Skin");
        auto& r = o.addComponent<engine::SpriteRenderer>();
        r.sprite = look;
        r.sortingLayer = kit::Balls;
        auto& spin = o.addComponent<ballSpin>();
        spin.minimumSpinSpeed = 140;
        spin.maximumSpinSpeed = 320;
        return o;
    };
}

void buildScenery(Scene& s) {
    GameObject& sky = kit::object(s, "Sky");
    kit::sprite(sky, "sky", kit::Sky);
    GameObject& pond = kit::object(s, "Pond", nullptr, {0, -16.f + 640.f / 60.f / 2.f});
    kit::sprite(pond, "pond_floor", kit::Pond);
}

}  // namespace

void buildPlayScene(Scene& s) {
    data::AssetRegistry& assets = data::assets();
    InventoryObject* inventory = &assets.inventory();
    assets.database().setBallPrefabFactory(ballSkinTemplate);

    GameObject& saveData = kit::object(s, "Save Data");
    saveData.addComponent<SaveDataObject>().useRunAssets();
    GameObject& sound = kit::object(s, "Sound Controller");
    auto& soundController = sound.addComponent<SoundController>();
    soundController.inventory = inventory;

    GameObject& cam = kit::object(s, "Main Camera", nullptr, {0, 0, -10});
    auto& camera = cam.addComponent<engine::Camera>();
    camera.orthographicSize = 16;
    camera.background = engine::Color::hex(0xbfe6fb);

    buildScenery(s);

    // The floor: balls collide with its top, which is the height of the bounce row.
    GameObject& floor = kit::object(s, "Floor", nullptr, {0, kFloorY - 1.f}, "Floor");
    auto& floorBox = floor.addComponent<engine::BoxCollider>();
    floorBox.size = {40, 2};
    floorBox.category = kFloorBit;

    GameObject& row = kit::object(s, "Bounce Location Spawner", nullptr, {0, kFloorY},
                                  "Bounce Location Spawner");
    auto& spawner = row.addComponent<locationSpawner>();
    spawner.locationNumber = kLocations;
    spawner.startXPosition = kRowStart;
    spawner.locationPrefab = [](Scene& sc) -> GameObject& {
        GameObject& l = sc.createObject("Bounce Location");
        l.addComponent<location>().colour = engine::Color::hex(0x33cc66);
        return l;
    };

    // Lily pads and ripples stand where the row will be built, one set per location.
    std::vector<engine::Animator*> ripples[kLocations];
    for (int i = 0; i < kLocations; ++i) {
        GameObject& pad = kit::object(s, "Lily Pad " + std::to_string(i + 1), nullptr,
                                      {locationX(i), kFloorY - 0.25f});
        kit::sprite(pad, "lily_pad", kit::Pads);
        ripples[i].push_back(&addPadBounce(pad));
        GameObject& ring = kit::object(s, "Ripple " + std::to_string(i + 1), nullptr,
                                       {locationX(i), kFloorY - 0.2f});
        kit::sprite(ring, "ripple", kit::Pads, -1);
        ripples[i].push_back(&addRipple(ring));
    }

    GameObject& duck = kit::object(s, "Duck", nullptr, {0, kFloorY + 1.15f}, "Duck");
    kit::sprite(duck, "duck_classic", kit::Duck);
    auto& duckBox = duck.addComponent<engine::BoxCollider>();
    duckBox.size = {1.4f, 1.6f};
    duckBox.isTrigger = true;
    duckBox.category = kDuckBit;
    duck.addComponent<SetDuckSkin>().inventory = inventory;
    duck.addComponent<DuckFlags>();
    auto& control = duck.addComponent<DuckTapControl>();
    control.locSpawn = &spawner;
    control.timeTakenToMove = 0.12f;
    control.moveSfx = &kit::sound(kit::object(s, "Step Sound", &duck), "duck_step", 0.6f);
    GameObject& reflection = kit::object(s, "Duck Reflection", nullptr, {0, kFloorY - 1.0f});
    kit::sprite(reflection, "duck_reflection", kit::Reflection);
    reflection.addComponent<DuckReflection>().duck = &duck;

    GameObject& handler = kit::object(s, "Game Handler", nullptr, {}, "Game Handler");
    auto& score = handler.addComponent<scoreHandler>();
    score.inventory = inventory;
    score.scoreRequiredForSecondBall = 10;
    GameObject& pre = kit::object(s, "Pre Whistle", &handler);
    score.preWhistle = &kit::sound(pre, "whistle_pre", 0.7f);
    GameObject& spawnW = kit::object(s, "Spawn Whistle", &handler);
    score.spawnWhistle = &kit::sound(spawnW, "whistle_spawn", 0.8f);
    auto& diff = handler.addComponent<difficulty>();
    diff.scoreForBallMaxDifficulty = 60;
    diff.scoreForGemMaxDifficulty = 60;
    diff.scoreForKillerMaxDifficulty = 80;
    auto& ender = handler.addComponent<gameOver>();
    control.gameOverScript = &ender;

    GameObject& ballsRoot = kit::object(s, "Ball Spawner", nullptr, {}, "Ball Spawner");
    auto& balls = ballsRoot.addComponent<ballSpawner>();
    balls.inventory = inventory;
    balls.soundController = &soundController;
    balls.ballOneType = ballTemplate(false);
    balls.ballTwoType = ballTemplate(true);
    balls.ballSpawnLocationDistance = 2.5f;
    balls.spawnDelay = 1.5f;
    balls.useRippleOnBounce = true;
    balls.positionOneAnimators = ripples[0];
    balls.positionTwoAnimators = ripples[1];
    balls.positionThreeAnimators = ripples[2];
    balls.positionFourAnimators = ripples[3];
    balls.positionFiveAnimators = ripples[4];

    // Interface.
    GameObject& canvas = kit::object(s, "Canvas");
    canvas.addComponent<engine::Canvas>();
    GameObject& scoreLabel = kit::object(s, "Score Text", &canvas, {0, 700}, "Score");
    auto& st = kit::text(scoreLabel, "0", 220, {900, 260});
    st.shadow = engine::Color::hex(0x3b2a2a, 0.55f);
    st.shadowOffset = {0, -10};
    GameObject& best = kit::object(s, "Best", &canvas, {0, 540});
    kit::image(kit::object(s, "Trophy", &best, {-50, 0}), "icon_trophy", {80, 80});
    GameObject& hs = kit::object(s, "High Score Text", &best, {135, 0}, "High Score");
    auto& ht = kit::text(hs, "0", 72, {260, 100});
    ht.hAlign = engine::HAlign::Left;
    ht.shadow = engine::Color::hex(0x3b2a2a, 0.45f);

    // The two tap controls: the left and right halves of the lower screen.
    for (int side = 0; side < 2; ++side) {
        const bool right = side == 1;
        GameObject& zone = kit::object(s, right ? "Right Control" : "Left Control", &canvas,
                                       {right ? 270.f : -270.f, -560});
        auto& zoneImage = kit::image(zone, "tap_zone", {540, 800}, true);
        zoneImage.color.a = 0.0f;  // invisible: the whole half is the control
        auto& b = zone.addComponent<engine::Button>();
        b.onPress.push_back([&control, right] { right ? control.MoveRight() : control.MoveLeft(); });
    }

    // Until the game intro exists the first ball is asked for as the scene starts.
    auto& first = handler.addComponent<engine::Behaviour>();
    first.onStart = [&balls] { balls.ballNumber = 1; };

    // The row must exist before the ball spawner reads its ends.
    s.setOrder<SaveDataObject>(-200);
    s.setOrder<locationSpawner>(-100);
}

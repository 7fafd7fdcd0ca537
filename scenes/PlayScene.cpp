// "PP_Panic": the play field. Every scene-set value of the play scene lives here; the
// interface is assembled in PlayInterface.cpp, the templates in PlayTemplates.cpp.
#include "scenes/PlayScene.h"

#include "data/AssetRegistry.h"
#include "data/DatabaseObject.h"
#include "data/DuckObject.h"
#include "data/GameInfoObject.h"
#include "data/InventoryObject.h"
#include "data/SaveDataObject.h"
#include "effects/CameraProjectionSizeAdjuster.h"
#include "effects/SleepDisabler.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "menu/LoadedLanguage.h"
#include "menu/SoundController.h"
#include "play/CollectableSpawnerNew.h"
#include "play/DuckExtras.h"
#include "play/DuckHop.h"
#include "play/DuckTapControl.h"
#include "play/HitFeedback.h"
#include "play/McGooseMode.h"
#include "play/MusicSwitcher.h"
#include "play/ballSpawner.h"
#include "play/difficulty.h"
#include "play/gameOver.h"
#include "play/location.h"
#include "play/locationSpawner.h"
#include "play/scoreHandler.h"
#include "progression/PlaytimeCounter.h"
#include "scenes/PlayTemplates.h"
#include "scenes/PondScenery.h"
#include "scenes/Scenes.h"
#include "services/PlayGamesServices.h"
#include "services/ServicesManager.h"
#include "ui/Kit.h"

using engine::Clip;
using engine::Ease;
using engine::GameObject;
using engine::Prop;
using engine::Scene;
using namespace play_templates;

namespace {

using pond::kFloorY;
using pond::kLocations;
using pond::locationX;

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
    anim.addTrigger("Step", "Bounce");
    return anim;
}

// The lily pad dips and springs back: squash and stretch for every landing.
engine::Animator& addPadBounce(GameObject& o) {
    auto& anim = o.addComponent<engine::Animator>();
    const float y = o.localPosition.y;
    anim.addClip(Clip{"Idle", 0.f, false, {{nullptr, Prop::ScaleY, {{0, 1}}}}, {}});
    anim.addClip(Clip{
        "Bounce",
        0.45f,
        false,
        {{nullptr,
          Prop::ScaleY,
          {{0, 1}, {0.08f, 0.6f, Ease::Out}, {0.25f, 1.12f, Ease::Out}, {0.45f, 1, Ease::InOut}}},
         {nullptr,
          Prop::ScaleX,
          {{0, 1}, {0.08f, 1.18f, Ease::Out}, {0.25f, 0.95f, Ease::Out}, {0.45f, 1, Ease::InOut}}},
         {nullptr, Prop::PosY, {{0, y}, {0.08f, y - 0.25f, Ease::Out}, {0.45f, y, Ease::InOut}}}},
        {}});
    // The duck is lighter than a ball: a smaller, quicker dip.
    anim.addClip(Clip{
        "Step",
        0.35f,
        false,
        {{nullptr,
          Prop::ScaleY,
          {{0, 1}, {0.06f, 0.78f, Ease::Out}, {0.2f, 1.06f, Ease::Out}, {0.35f, 1, Ease::InOut}}},
         {nullptr,
          Prop::ScaleX,
          {{0, 1}, {0.06f, 1.1f, Ease::Out}, {0.2f, 0.98f, Ease::Out}, {0.35f, 1, Ease::InOut}}},
         {nullptr, Prop::PosY, {{0, y}, {0.06f, y - 0.14f, Ease::Out}, {0.35f, y, Ease::InOut}}}},
        {}});
    anim.addTrigger("Reset", "Idle");
    anim.addTrigger("Bounce", "Bounce");
    anim.addTrigger("Step", "Step");
    return anim;
}

}  // namespace

void buildPlayScene(Scene& s) {
    data::AssetRegistry& assets = data::assets();
    InventoryObject* inventory = &assets.inventory();
    assets.database().setBallPrefabFactory(ballSkin);
    PlayRefs refs;
    refs.inventory = inventory;

    GameObject& saveData = kit::object(s, "Save Data");
    refs.saveData = &saveData.addComponent<SaveDataObject>().useRunAssets();
    saveData.addComponent<LoadedLanguage>();
    // Game time only: a paused game (time scale 0) adds nothing to the play time.
    saveData.addComponent<PlaytimeCounter>().inventory = inventory;
    GameObject& services = kit::object(s, "Services");
    services.addComponent<ServicesManager>();
    services.addComponent<PlayGamesServices>();

    // Camera: a 9:16 view of the field, widened if a narrow screen would cut the spawn points.
    GameObject& cam = pond::camera(s).gameObject();
    cam.addComponent<SleepDisabler>();
    // The outer edge of a ball at the left spawn point (2.5 beyond the first location, half a
    // ball picture further): the widening measures the view's left edge.
    GameObject& edge =
        kit::object(s, "Camera Edge Marker", nullptr, {locationX(0) - 2.5f - 0.9f, kFloorY});
    auto& fit = cam.addComponent<CameraProjectionSizeAdjuster>();
    fit.bounceLocation = &edge;
    fit.paddingBeforeCameraAdjust = 0;

    // Scenery.
    constexpr pond::CloudSpot kClouds[] = {
        {"cloud1", -6, 11}, {"cloud2", 3, 7.5f}, {"cloud3", 11, 12.5f}, {"cloud2", 19, 9}};
    const pond::Scenery scenery =
        pond::scenery(s, nullptr, {.clouds = kClouds, .cloudSpeed = 0.5f, .bladeSpeed = 45});
    std::vector<engine::Animator*> stopOnGameOver = pond::reeds(s, nullptr, pond::Reeds::Swaying);

    // The floor: balls collide with its top, which is the height of the bounce row.
    GameObject& floor = kit::object(s, "Floor", nullptr, {0, kFloorY - 1.f}, "Floor");
    auto& floorBox = floor.addComponent<engine::BoxCollider>();
    floorBox.size = {40, 2};
    floorBox.category = kFloorBit;
    // Collectables that miss the duck leave the scene here, out of sight below the pads.
    GameObject& barrier =
        kit::object(s, "Destroy Barrier", nullptr, {0, -17.5f}, "Destroy Barrier");
    auto& barrierBox = barrier.addComponent<engine::BoxCollider>();
    barrierBox.size = {40, 2};
    barrierBox.isTrigger = true;
    barrierBox.category = kBarrierBit;

    GameObject& rowObj =
        kit::object(s, "Bounce Location Spawner", nullptr, {0, kFloorY}, "Bounce Location Spawner");
    auto& row = rowObj.addComponent<locationSpawner>();
    row.locationNumber = kLocations;
    row.startXPosition = pond::kRowStart;
    row.locationPrefab = [](Scene& sc) -> GameObject& {
        GameObject& l = sc.createObject("Bounce Location");
        l.reserveChildren(8);  // the drops above it hang from it while they fall
        l.addComponent<location>().colour = palette::marker;
        return l;
    };

    // Lily pads and ripples stand where the row will be built, one set per location.
    std::vector<engine::Animator*> ripples[kLocations];
    for (int i = 0; i < kLocations; ++i) {
        GameObject& pad = kit::object(s, "Lily Pad " + std::to_string(i + 1), nullptr,
                                      {locationX(i), pond::kPadY});
        kit::sprite(pad, "lily_pad", kit::Pads);
        ripples[i].push_back(&addPadBounce(pad));
        GameObject& ring = kit::object(s, "Ripple " + std::to_string(i + 1), nullptr,
                                       {locationX(i), kFloorY - 0.2f});
        kit::sprite(ring, "ripple", kit::Pads, -1);
        ripples[i].push_back(&addRipple(ring));
    }

    // The duck.
    GameObject& duck = kit::object(s, "Duck", nullptr, {0, pond::kDuckY}, "Duck");
    // The picture hops and squashes; the duck object keeps the glide's exact place.
    GameObject& duckPicture = kit::object(s, "Duck Picture", &duck);
    engine::SpriteRenderer& duckLook = kit::sprite(duckPicture, "duck_classic", kit::Duck);
    duckPicture.addComponent<SetDuckSkin>().inventory = inventory;
    auto& hop = duckPicture.addComponent<DuckHop>();
    hop.hopHeight = 0.7f;
    hop.onLanding = [pads = std::vector<std::vector<engine::Animator*>>(
                         std::begin(ripples), std::end(ripples))](int at) {
        if (at < 0 || at >= static_cast<int>(pads.size())) return;
        for (engine::Animator* a : pads[at]) a->setTrigger("Step");
    };
    auto& duckBox = duck.addComponent<engine::BoxCollider>();
    duckBox.size = {1.4f, 1.6f};
    duckBox.isTrigger = true;
    duckBox.category = kDuckBit;
    duck.addComponent<DuckFlags>();
    duck.addComponent<HitFeedback>().cameraObject = &cam;
    auto& control = duck.addComponent<DuckTapControl>();
    control.locSpawn = &row;
    control.timeTakenToMove = 0.12f;
    control.hop = &hop;
    control.moveSfx = &kit::effectSound(duck, "Step Sound", "duck_step", 0.6f);
    GameObject& reflection = kit::object(s, "Duck Reflection", nullptr, {0, pond::kReflectionY});
    engine::SpriteRenderer& reflectionLook =
        kit::sprite(reflection, "duck_reflection", kit::Reflection);
    reflection.addComponent<DuckReflection>().duck = &duck;
    refs.duckControl = &control;

    // The game handler: score, difficulty and the game's end.
    GameObject& handler = kit::object(s, "Game Handler", nullptr, {}, "Game Handler");
    auto& score = handler.addComponent<scoreHandler>();
    score.inventory = inventory;
    score.scoreRequiredForSecondBall = 10;
    score.preWhistle = &kit::effectSound(handler, "Pre Whistle", "whistle_pre", 0.7f);
    score.spawnWhistle = &kit::effectSound(handler, "Spawn Whistle", "whistle_spawn", 0.8f);
    auto& diff = handler.addComponent<difficulty>();
    diff.scoreForBallMaxDifficulty = 60;
    diff.scoreForGemMaxDifficulty = 60;
    diff.scoreForKillerMaxDifficulty = 80;
    auto& ender = handler.addComponent<gameOver>();
    control.gameOverScript = &ender;
    refs.score = &score;
    refs.ender = &ender;

    // Sound settings: every source labelled "Music" or "SFX" registers when it wakes.
    GameObject& soundObj = kit::object(s, "Sound Controller");
    auto& sound = soundObj.addComponent<SoundController>();
    sound.inventory = inventory;
    refs.sound = &sound;

    // Music: the two play songs run together; the hard one fades in at its score.
    GameObject& musicRoot = kit::object(s, "Music");
    GameObject& song = kit::object(s, "Play Song", &musicRoot, {}, "Music");
    auto& songSource = kit::sound(song, "song_play", 0.55f, true);
    song.addComponent<GameBackgroundMusic>();
    GameObject& hard = kit::object(s, "Hard Song", &musicRoot, {}, "Music");
    auto& hardSource = kit::sound(hard, "song_hard", 0.55f, true);
    hard.addComponent<GameBackgroundMusic>();
    auto& switcher = musicRoot.addComponent<MusicSwitcher>();
    switcher.originalSong = &songSource;
    switcher.hardSong = &hardSource;
    switcher.score = &score;
    switcher.scoreTilSongShift = 30;
    switcher.blendTime = 1.5f;
    GameObject& overSong = kit::object(s, "Game Over Song", &musicRoot, {}, "Music");
    kit::sound(overSong, "song_gameover", 0.5f, true);
    refs.music = &songSource;
    refs.hardMusic = &hardSource;

    // Balls.
    GameObject& ballsRoot = kit::object(s, "Ball Spawner", nullptr, {}, "Ball Spawner");
    auto& balls = ballsRoot.addComponent<ballSpawner>();
    balls.inventory = inventory;
    balls.soundController = &sound;
    balls.ballOneType = ball(false);
    balls.ballTwoType = ball(true);
    balls.resetBall = resetBall;
    balls.ballSpawnLocationDistance = 2.5f;
    balls.spawnDelay = 1.5f;
    balls.useRippleOnBounce = true;
    balls.positionOneAnimators = ripples[0];
    balls.positionTwoAnimators = ripples[1];
    balls.positionThreeAnimators = ripples[2];
    balls.positionFourAnimators = ripples[3];
    balls.positionFiveAnimators = ripples[4];
    refs.balls = &balls;

    // Gems and killers.
    GameObject& dropper = kit::object(s, "Collectable Spawner");
    auto& drops = dropper.addComponent<CollectableSpawnerNew>();
    std::vector<engine::Template> splashes;
    drops.gemCollectable = gem(inventory, &splashes);
    drops.gemPickupSfx = &kit::effectSound(dropper, "Gem Pickup", "gem_pickup", 0.8f);
    drops.killerCollectables = killers(&splashes);
    drops.minKillersBeforeGem = 2;
    drops.maxKillersBeforeGem = 4;
    drops.scoreBeforeCollectableSpawns = 4;
    drops.lowDifficultyMinSecondsBetweenSpawn = 2.6f;
    drops.lowDifficultyMaxSecondsBetweenSpawn = 4.2f;
    drops.maxDifficultyMinSecondsBetweenSpawn = 1.2f;
    drops.maxDifficultyMaxSecondsBetweenSpawn = 2.2f;
    drops.difficultyScript = &diff;
    drops.locSpawner = &row;
    drops.score = &score;
    refs.drops = &drops;

    ender.inventory = inventory;
    ender.duckTapControl = &control;
    ender.gameOverMusicGameObject = &overSong;
    ender.musicSwitch = &switcher;
    ender.deathSound = &kit::effectSound(handler, "Death Sound", "death", 0.9f);
    ender.soundController = &sound;
    ender.collectableSpawn = &drops;
    ender.saveDataOb = refs.saveData;
    ender.ballSpawn = &balls;
    ender.score = &score;
    ender.animatorsToStopOnGameOver = stopOnGameOver;
    ender.cloudPanner = &scenery.clouds;
    ender.windmillSpinner = &scenery.blades;
    ender.gameInfo = &assets.gameInfo();

    // McGoose mode (off unless the menu's hidden control turned it on): goose killers, the
    // goose's picture, its song and its honk of a death.
    auto& goose = handler.addComponent<McGooseMode>();
    goose.gameInfo = &assets.gameInfo();
    goose.collectableSpawn = &drops;
    std::vector<engine::Template> gooseSplash;
    goose.duckPrefab = mcGooseKiller(&gooseSplash);
    goose.playerSkin = assets.mcGooseDuck();
    goose.music = &songSource;
    goose.music2 = &hardSource;
    goose.death = ender.deathSound;
    goose.player = &duckLook;
    goose.playerReflection = &reflectionLook;
    if (assets.gameInfo().mcGooseMode) {
        // Only a goose visit loads the goose's song.
        goose.mcGooseMusic = engine::sounds().get("song_mcgoose");
        goose.mcGooseDeath = engine::sounds().get("death_mcgoose");
        // The goose's own picture stands in for the ripple strip: mirrored under the water
        // line (half a turn and a flip) and faint, so it reads as a reflection.
        reflection.localRotation = 180;
        reflectionLook.flipX = true;
        reflectionLook.color = palette::withAlpha(palette::white, 0.35f);
    }

    buildPlayInterface(s, refs);

    // Drops built ahead, so the first games after the scene loads build none in the frame: more
    // than the field holds at once at full speed. After the interface, whose wallet a gem binds
    // as it is built.
    s.prepare(drops.gemCollectable, 2);
    for (const engine::Template& k : drops.killerCollectables) s.prepare(k, 4);
    for (const engine::Template& splash : splashes) s.prepare(splash, 2);
    if (assets.gameInfo().mcGooseMode) {
        s.prepare(goose.duckPrefab, 6);
        s.prepare(gooseSplash.front(), 2);
    }

    // The record is loaded first, then the row is built before anything reads it.
    s.setOrder<SaveDataObject>(-200);
    s.setOrder<LoadedLanguage>(-190);
    s.setOrder<locationSpawner>(-100);
    s.setOrder<SoundController>(-50);
}

// The sound settings: registration by label, mute and unmute, the advertisement pair, the
// effects registry that other parts edit, the saved setting, and the button sounds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/InventoryObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "menu/ButtonSFX.h"
#include "menu/SoundController.h"

using engine::AudioSource;
using engine::GameObject;
using engine::Scene;

namespace {

namespace fs = std::filesystem;

// Raises a music source when created, after the controller has registered it.
struct VolumeRaiser : engine::Component {
    // The builder fills this in after addComponent has returned, and awake dereferences it
    // unchecked, so it relies on Scene::begin running awake only once the build callback is done.
    AudioSource* target = nullptr;
    float to = 1;
    void awake() override { target->setVolume(to); }
};

// Each test builds its own scene. The inventory outlives that scene and stands for the player's
// settings, so a mute set on it before build() acts as one saved by an earlier session.
class SoundSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = engine::dataDir();
        engine::setLogSink([](std::string_view) {});
    }
    // The scene goes first, while the inventory its controller points at is still alive.
    void TearDown() override { scene.reset(); }

    // The volume given here is the scene volume the controller should put on record, and the label
    // alone decides whether the source counts as music, as an effect or as neither.
    AudioSource& source(Scene& s, const std::string& name, const std::string& label, float v) {
        GameObject& o = s.createObject(name);
        o.label = label;
        auto& a = o.addComponent<AudioSource>();
        a.setVolume(v);
        return a;
    }

    // Two menu songs and the skin song as music, two effects; `extra` adds to the build.
    void build(const std::function<void(Scene&)>& extra = {}) {
        scene = std::make_unique<Scene>("T");
        scene->begin([&](Scene& s) {
            // Object names and creation order both matter. Unmuting music looks for "Main Menu" by
            // name, and the tests compare the registered lists in the order the sources are made
            // here.
            mainMenu = &source(s, "Main Menu", "Music", 0.8f);
            skinMenu = &source(s, "Skin Menu", "Music", 0.6f);
            tick = &source(s, "Tick", "SFX", 0.5f);
            pop = &source(s, "Pop", "SFX", 0.25f);
            other = &source(s, "Unlabelled", "", 0.7f);
            // Runs before the controller is created, so sources added by a test follow the
            // standard ones in the lists, as "Late Song" does at index 2.
            if (extra) extra(s);
            controller = &s.createObject("Sound Controller").addComponent<SoundController>();
            controller->inventory = &inventory;
        });
    }
    // Tests that remove an object run a frame afterwards, so that the removal has gone through
    // before they call the controller again.
    void frame() {
        scene->update(1.f / 60.f);
        scene->endFrame();
    }

    // The settings as written to the save file, or null when there is none.
    engine::Json saved() const {
        InventoryObject::WaitForSave();  // the file as the queued saves leave it
        auto text = engine::readFile(dir + "/saveFile.json");
        return text ? engine::Json::parse(*text) : engine::Json();
    }

    std::string dir;
    InventoryObject inventory;
    std::unique_ptr<Scene> scene;
    SoundController* controller = nullptr;
    // The scene owns these sources. The pointers hold only until the scene is reset or the
    // source's object is removed.
    AudioSource *mainMenu = nullptr, *skinMenu = nullptr, *tick = nullptr, *pop = nullptr,
                *other = nullptr;
};

TEST_F(SoundSettings, RegistersLabelledSourcesWithTheirSceneVolumes) {
    build();
    // The source list and the volume list run in parallel: entry i of one belongs to entry i of
    // the other. The tests below depend on that pairing.
    EXPECT_EQ(controller->music, (std::vector<AudioSource*>{mainMenu, skinMenu}));
    EXPECT_EQ(controller->originalMusicVolume, (std::vector<float>{0.8f, 0.6f}));
    EXPECT_EQ(controller->sfx, (std::vector<AudioSource*>{tick, pop}));
    EXPECT_EQ(controller->originalSfxVolume, (std::vector<float>{0.5f, 0.25f}));
    EXPECT_FLOAT_EQ(other->volume(), 0.7f);
}

TEST_F(SoundSettings, SavedMutesSilenceFromTheFirstFrameAndKeepTheSceneVolumes) {
    // Set before build(), because the controller has to find the mutes already on when it starts.
    inventory.musicMute = true;
    inventory.sfxMute = true;
    VolumeRaiser* raiser = nullptr;
    build([&](Scene& s) {
        // Created after the controller's registration, as a later component would be.
        s.setOrder<VolumeRaiser>(1);
        raiser = &s.createObject("raiser").addComponent<VolumeRaiser>();
        raiser->target = skinMenu;
        raiser->to = 0.9f;
    });
    // No frame has run yet, so the silence must come from begin itself. It also has to hold after
    // the raiser's 0.9: silencing only at registration would leave the skin song audible.
    for (AudioSource* a : {mainMenu, skinMenu, tick, pop}) EXPECT_EQ(a->volume(), 0.f);
    // The skin song stays on record at 0.6, neither the raiser's 0.9 nor the muted 0.
    EXPECT_EQ(controller->originalMusicVolume, (std::vector<float>{0.8f, 0.6f}));
    EXPECT_EQ(controller->originalSfxVolume, (std::vector<float>{0.5f, 0.25f}));
}

TEST_F(SoundSettings, UnmutingMusicBringsBackOnlyTheMainMenuSongAndSaves) {
    build();
    // MuteMusic is a toggle: this first call mutes and the next one unmutes.
    controller->MuteMusic();
    EXPECT_TRUE(inventory.musicMute);
    EXPECT_EQ(mainMenu->volume(), 0.f);
    EXPECT_EQ(skinMenu->volume(), 0.f);
    EXPECT_FLOAT_EQ(tick->volume(), 0.5f);
    // The fallback is the opposite of the expected value, so a missing key fails the check instead
    // of passing by default.
    EXPECT_EQ(saved().value("musicMute", false), true);

    controller->MuteMusic();
    EXPECT_FALSE(inventory.musicMute);
    EXPECT_FLOAT_EQ(mainMenu->volume(), 0.8f);
    EXPECT_EQ(skinMenu->volume(), 0.f);  // comes back with the next cross-fade
    EXPECT_EQ(saved().value("musicMute", true), false);
}

TEST_F(SoundSettings, UnmutingEffectsRestoresEveryRegisteredVolumeAndSaves) {
    build();
    frame();
    GameObject& ball = scene->createObject("Ball");
    auto& bounce = ball.addComponent<AudioSource>();
    bounce.setVolume(0.3f);
    // The volume has to be set before this call, since registering records whatever the source has
    // at that moment, here 0.3.
    controller->AddSFXSource(&bounce);

    controller->MuteSFX();
    EXPECT_TRUE(inventory.sfxMute);
    EXPECT_EQ(saved().value("sfxMute", false), true);
    for (AudioSource* a : {tick, pop, &bounce}) EXPECT_EQ(a->volume(), 0.f);
    // The effects mute leaves music alone.
    EXPECT_FLOAT_EQ(mainMenu->volume(), 0.8f);

    // A ball that arrives while effects are muted is silenced but keeps its volume on record.
    auto& second = scene->createObject("Ball 2").addComponent<AudioSource>();
    second.setVolume(0.4f);
    controller->AddSFXSource(&second);
    EXPECT_EQ(second.volume(), 0.f);

    controller->MuteSFX();
    EXPECT_FALSE(inventory.sfxMute);
    EXPECT_EQ(saved().value("sfxMute", true), false);
    EXPECT_FLOAT_EQ(tick->volume(), 0.5f);
    EXPECT_FLOAT_EQ(pop->volume(), 0.25f);
    EXPECT_FLOAT_EQ(bounce.volume(), 0.3f);
    EXPECT_FLOAT_EQ(second.volume(), 0.4f);
}

TEST_F(SoundSettings, ASourceLeavesTheRegistryWithItsOwnVolume) {
    build();
    std::vector<AudioSource*> balls;
    // Three different volumes, so that a volume handed to the wrong ball shows up.
    for (float v : {0.1f, 0.2f, 0.3f}) {
        auto& a = scene->createObject("Ball").addComponent<AudioSource>();
        a.setVolume(v);
        controller->AddSFXSource(&a);
        balls.push_back(&a);
    }
    // The result tells whether the source was registered. Removing it a second time finds nothing
    // and must leave both lists as they are.
    EXPECT_TRUE(controller->RemoveSFXSource(balls[1]));
    EXPECT_FALSE(controller->RemoveSFXSource(balls[1]));
    // Removal closes the gap at the same index in both lists. Ball 1 sat at index 3 with 0.2; if
    // only the source were dropped, the 0.3 ball would later be given 0.2.
    EXPECT_EQ(controller->sfx, (std::vector<AudioSource*>{tick, pop, balls[0], balls[2]}));
    EXPECT_EQ(controller->originalSfxVolume, (std::vector<float>{0.5f, 0.25f, 0.1f, 0.3f}));

    // The removed ball goes with the field; muting and unmuting still pair each volume with
    // its own source.
    scene->remove(balls[1]->gameObject());
    frame();
    // Two toggles: mute, then restore from the recorded volumes.
    controller->MuteSFX();
    controller->MuteSFX();
    EXPECT_FLOAT_EQ(balls[0]->volume(), 0.1f);
    EXPECT_FLOAT_EQ(balls[2]->volume(), 0.3f);
    EXPECT_FLOAT_EQ(pop->volume(), 0.25f);
}

TEST_F(SoundSettings, AnAdvertisementSilencesAndRestoresTheMusicOnly) {
    build();
    // A volume away from the record shows what AdUnMute restores: the recorded 0.6, not the 0.05
    // that was playing when the advertisement began.
    skinMenu->setVolume(0.05f);  // mid cross-fade
    controller->AdMute();
    EXPECT_EQ(mainMenu->volume(), 0.f);
    EXPECT_EQ(skinMenu->volume(), 0.f);
    EXPECT_FLOAT_EQ(tick->volume(), 0.5f);
    controller->AdUnMute();
    EXPECT_FLOAT_EQ(mainMenu->volume(), 0.8f);
    EXPECT_FLOAT_EQ(skinMenu->volume(), 0.6f);
    EXPECT_FALSE(inventory.musicMute);
    InventoryObject::WaitForSave();                    // the file as the queued saves leave it
    EXPECT_FALSE(fs::exists(dir + "/saveFile.json"));  // the pair is not a setting
}

TEST_F(SoundSettings, WithMusicMutedAnAdvertisementTouchesNothing) {
    build();
    controller->MuteMusic();
    // Neither call may act here: AdMute would turn this into 0, and AdUnMute into the recorded
    // 0.8.
    mainMenu->setVolume(0.2f);  // whatever the music is at, it stays there
    controller->AdMute();
    EXPECT_FLOAT_EQ(mainMenu->volume(), 0.2f);
    controller->AdUnMute();
    EXPECT_FLOAT_EQ(mainMenu->volume(), 0.2f);
    EXPECT_EQ(skinMenu->volume(), 0.f);
}

TEST_F(SoundSettings, ARemovedMusicSourceStopsTheAdvertisementWalk) {
    AudioSource* late = nullptr;
    build([&](Scene& s) { late = &source(s, "Late Song", "Music", 0.4f); });
    // The order is pinned because the test needs the removed song to lie between two living ones.
    ASSERT_EQ(controller->music, (std::vector<AudioSource*>{mainMenu, skinMenu, late}));
    scene->remove(skinMenu->gameObject());
    frame();

    // The walk goes through the list in order and ends at the removed entry, so index 0 is
    // silenced and index 2 is never reached.
    controller->AdMute();
    EXPECT_EQ(mainMenu->volume(), 0.f);
    EXPECT_FLOAT_EQ(late->volume(), 0.4f);
    // Moved off its recorded 0.4, so that a restore reaching this song would be noticed.
    late->setVolume(0.1f);
    controller->AdUnMute();
    EXPECT_FLOAT_EQ(mainMenu->volume(), 0.8f);
    EXPECT_FLOAT_EQ(late->volume(), 0.1f);
}

TEST_F(SoundSettings, WithoutAMainMenuObjectUnmutingBringsNoMusicBack) {
    scene = std::make_unique<Scene>("T");
    AudioSource* song = nullptr;
    scene->begin([&](Scene& s) {
        // Labelled as music, and so registered and muted, but not named "Main Menu", which is the
        // object unmuting brings back.
        song = &source(s, "Play Song", "Music", 0.7f);
        controller = &s.createObject("Sound Controller").addComponent<SoundController>();
        controller->inventory = &inventory;
    });
    controller->MuteMusic();
    controller->MuteMusic();
    EXPECT_EQ(song->volume(), 0.f);
}

TEST(ButtonSFX, PressAndReleasePlayTheirOwnSoundsFromTheStart) {
    Scene s("T");
    AudioSource *down = nullptr, *up = nullptr;
    ButtonSFX* sounds = nullptr;
    s.begin([&](Scene& sc) {
        GameObject& o = sc.createObject("Button");
        down = &o.addComponent<AudioSource>();
        up = &o.addComponent<AudioSource>();
        sounds = &o.addComponent<ButtonSFX>();
        sounds->pressedStateSFX = down;
        sounds->releasedStateSFX = up;
    });
    sounds->ButtonPressed();
    // A second press with no release and no frame in between still counts as a new play, so a
    // sound under way does not block the next one.
    sounds->ButtonPressed();
    EXPECT_EQ(down->playCount(), 2);
    EXPECT_EQ(up->playCount(), 0);
    sounds->ButtonReleased();
    EXPECT_EQ(up->playCount(), 1);
    EXPECT_EQ(down->playCount(), 2);
}

}  // namespace

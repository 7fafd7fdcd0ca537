// A ball's bounce sound and the effects mute over the real play field: each ball joins the
// registry at its skin's volume, leaves it with that volume when its game ends, and the mute
// switched off later brings back exactly the volumes of the sounds still there.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/BallObject.h"
#include "engine/audio/AudioSource.h"
#include "menu/SoundController.h"
#include "tests/play/InPlay.h"

namespace {

struct BallSoundsInPlay : InPlay {
    SoundController& sounds() { return *scene().findComponent<SoundController>(); }
    engine::AudioSource* ballSound() {
        engine::GameObject* b = scene().findWithLabel("Ball");
        return b ? b->getComponent<engine::AudioSource>() : nullptr;
    }
    long registered(engine::AudioSource* s) {
        return std::count(sounds().sfx.begin(), sounds().sfx.end(), s);
    }
    void expectEverySoundAtItsRecordedVolume() {
        const SoundController& c = sounds();
        ASSERT_EQ(c.sfx.size(), c.originalSfxVolume.size());
        for (size_t i = 0; i < c.sfx.size(); ++i)
            EXPECT_FLOAT_EQ(c.sfx[i]->volume(), c.originalSfxVolume[i])
                << c.sfx[i]->gameObject().name;
    }
};

TEST_F(BallSoundsInPlay, AMutedNextGamesBallIsSilentAndUnmutingGivesBackEverySoundsVolume) {
    playThroughTheIntro();
    ASSERT_TRUE(framesUntil([&] { return ballSound() != nullptr; })) << "no ball came";
    const float skinVolume = inventory().equippedBallSkinOne->bounceVolume;
    ASSERT_GT(skinVolume, 0);
    engine::AudioSource* first = ballSound();
    EXPECT_EQ(registered(first), 1);
    EXPECT_FLOAT_EQ(first->volume(), skinVolume);

    sounds().MuteSFX();  // on
    ASSERT_TRUE(inventory().sfxMute);
    EXPECT_FLOAT_EQ(first->volume(), 0);
    const size_t withTheBall = sounds().sfx.size();

    ender().gameCanEnd = true;
    ender().GameOver();
    EXPECT_EQ(registered(first), 0) << "the ended game's ball leaves the registry";
    EXPECT_EQ(sounds().sfx.size(), withTheBall - 1);
    EXPECT_EQ(sounds().originalSfxVolume.size(), withTheBall - 1);
    seconds(1);
    ender().ResetLevel();
    ASSERT_TRUE(framesUntil(
        [&] { return count("Ball") == 1 && ballSound() && registered(ballSound()); }, 60))
        << "no ball in the next game";
    engine::AudioSource* next = ballSound();
    EXPECT_FLOAT_EQ(next->volume(), 0) << "a ball that comes while muted is silent";
    const auto at = std::find(sounds().sfx.begin(), sounds().sfx.end(), next);
    EXPECT_FLOAT_EQ(sounds().originalSfxVolume[at - sounds().sfx.begin()], skinVolume);

    sounds().MuteSFX();  // off
    EXPECT_FLOAT_EQ(next->volume(), skinVolume);
    expectEverySoundAtItsRecordedVolume();
}

}  // namespace

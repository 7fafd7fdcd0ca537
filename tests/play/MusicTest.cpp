// The play music in the real scene: the cross-fade to the hard song at its score, both songs
// stopped at the end and restarted for the next game, and the pitch following the difficulty.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/audio/AudioSource.h"
#include "play/MusicSwitcher.h"
#include "tests/play/InPlay.h"

namespace {

// Runs the loaded play scene past its intro, then sets the score or ends the game and reads the
// volumes, pitch and playing state of both songs. SetUp takes the authored volumes before
// playQuietly runs the intro, since those values are what later fades are measured against. A
// volume of zero would let a fade check pass with no fade, so SetUp stops there. playQuietly also
// turns gameCanEnd off, so tests that end a game turn it back on before calling GameOver.
struct Music : InPlay {
    engine::AudioSource* song = nullptr;
    engine::AudioSource* hard = nullptr;
    MusicSwitcher* switcher = nullptr;
    float songVolume = 0, hardVolume = 0;  // as authored, before the intro silences the hard one

    void SetUp() override {
        InPlay::SetUp();
        switcher = scene().findComponent<MusicSwitcher>();
        song = switcher->originalSong;
        hard = switcher->hardSong;
        songVolume = song->volume();
        hardVolume = hard->volume();
        ASSERT_GT(songVolume, 0);
        ASSERT_GT(hardVolume, 0);
        playQuietly();
    }
};

TEST_F(Music, TheIntroStartsTheSongWithTheHardOneSilent) {
    EXPECT_TRUE(song->isPlaying());
    EXPECT_TRUE(hard->isPlaying());
    EXPECT_FLOAT_EQ(song->volume(), songVolume);
    EXPECT_FLOAT_EQ(hard->volume(), 0);
}

struct ShiftCase {
    const char* name;
    int score;
    bool shifts;
};
void PrintTo(const ShiftCase& c, std::ostream* os) { *os << c.name << " (" << c.score << ")"; }

class SongShift : public Music, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(SongShift, CrossFadesLinearlyOverTheBlendTimeAndFinishes) {
    const ShiftCase& c = GetParam();
    // The cases sit around this number: 29 is one short, 30 is exactly on it and 75 well past, so
    // a changed threshold stops the test here instead of giving misleading volume failures.
    ASSERT_EQ(switcher->scoreTilSongShift, 30);
    score().score = c.score;
    // Halfway through a linear fade both songs stand at half their authored volume. The tolerance
    // of 0.02 allows for seconds() rounding to whole frames of 1/60 s and for the frame in which
    // the fade begins.
    seconds(switcher->blendTime / 2);
    if (c.shifts) {
        EXPECT_NEAR(song->volume(), songVolume / 2, 0.02f);
        EXPECT_NEAR(hard->volume(), hardVolume / 2, 0.02f);
    }
    // Together with the first half this makes one and a half blend times, so the fade is over and
    // the final volumes can be compared exactly. At 29 the same time passes and both volumes must
    // still be where the intro left them.
    seconds(switcher->blendTime);
    EXPECT_EQ(switcher->musicSwitched, c.shifts);
    EXPECT_FLOAT_EQ(song->volume(), c.shifts ? 0 : songVolume);
    EXPECT_FLOAT_EQ(hard->volume(), c.shifts ? hardVolume : 0);
    EXPECT_TRUE(song->isPlaying() && hard->isPlaying()) << "a fade changes volumes only";
}

INSTANTIATE_TEST_SUITE_P(Scores, SongShift,
                         ::testing::Values(ShiftCase{"OneBelow", 29, false},
                                           ShiftCase{"AtTheShift", 30, true},
                                           ShiftCase{"Beyond", 75, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Music, TheEndStopsBothSongsAndTheNextGameStartsOverWithTheNormalOne) {
    score().score = 30;
    seconds(2);
    // Proves the shift was complete before the game ends; otherwise the silent hard song after the
    // reset would show nothing.
    ASSERT_FLOAT_EQ(hard->volume(), hardVolume);
    ender().gameCanEnd = true;
    ender().GameOver();
    EXPECT_FALSE(song->isPlaying());
    EXPECT_FALSE(hard->isPlaying());

    // The reset puts the score back to 0, so the frame that follows has no reason to start another
    // shift.
    ender().ResetLevel();
    frames(1);
    EXPECT_TRUE(song->isPlaying());
    EXPECT_TRUE(hard->isPlaying());
    EXPECT_FLOAT_EQ(song->volume(), songVolume);
    EXPECT_FLOAT_EQ(hard->volume(), 0);
    EXPECT_FALSE(switcher->musicSwitched);

    score().score = 30;  // the next game shifts again at the same score
    seconds(2);
    EXPECT_FLOAT_EQ(song->volume(), 0);
    EXPECT_FLOAT_EQ(hard->volume(), hardVolume);
}

TEST_F(Music, AGameEndingMidFadeLeavesNoFadeRunningIntoTheNextGame) {
    score().score = 30;
    // Stops a third of the way in, with two thirds of the fade still to go. The end and the reset
    // then follow with no frame between them, so nothing else gets a chance to finish the fade
    // first.
    seconds(switcher->blendTime / 3);
    ender().gameCanEnd = true;
    ender().GameOver();
    ender().ResetLevel();
    // Twice the blend time is longer than the remaining two thirds, so a fade that survived the
    // reset would have reached its end and left the hard song audible.
    seconds(2 * switcher->blendTime);
    EXPECT_FLOAT_EQ(song->volume(), songVolume);
    EXPECT_FLOAT_EQ(hard->volume(), 0);
}

struct PitchCase {
    const char* name;
    int score;
    bool ended;
    float pitch;
};
void PrintTo(const PitchCase& c, std::ostream* os) { *os << c.name; }

class MusicPitch : public Music, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(MusicPitch, FollowsTheBallDifficultyAndDropsAtTheEnd) {
    const PitchCase& c = GetParam();
    score().score = c.score;
    if (c.ended) {
        ender().gameCanEnd = true;
        ender().GameOver();
    }
    frames(1);
    EXPECT_FLOAT_EQ(song->pitch(), c.pitch);
    EXPECT_FLOAT_EQ(hard->pitch(), c.pitch);
}

INSTANTIATE_TEST_SUITE_P(Scores, MusicPitch,
                         ::testing::Values(PitchCase{"AtZero", 0, false, 1},
                                           PitchCase{"Halfway", 30, false, 1.25f},
                                           PitchCase{"AtFullDifficulty", 60, false, 1.5f},
                                           PitchCase{"BeyondIt", 200, false, 1.5f},
                                           PitchCase{"GameEnded", 30, true, 0.7f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Music, ThePausedPitchGivesWayToTheDifficultyPitchNextFrame) {
    score().score = 30;
    auto* pause = scene().findComponent<PauseGame>();
    pause->Pause();
    // Read before any frame runs, because the next frame replaces the paused pitch with the one
    // for 30 points, even though the game is still paused.
    EXPECT_FLOAT_EQ(song->pitch(), pause->pausedBackgroundMusicPitch);
    frames(1);
    EXPECT_FLOAT_EQ(song->pitch(), 1.25f);
    pause->UnPause();
}

}  // namespace

// Play time: the counter's carries, inside a frame as the game runs it, and the statistics
// page's time texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/InventoryObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "progression/PlaytimeCounter.h"
#include "progression/UpdateStats.h"
#include "tests/play/InPlay.h"

namespace {

// Runs a PlaytimeCounter in a bare scene and reads back the record it writes to, then checks how
// UpdateStats turns such a record into text. The counter tests set the record's fields, step
// frames through update and endFrame, and compare the fields afterwards. The text test calls
// timePart directly, then lets a scene fill three labels from a record. The last test repeats the
// pause check in the play scene. The time scale is shared state outside the scenes, so a test that
// sets it to 0 must have it restored before the next one.
struct PlayTime : ::testing::Test {
    void SetUp() override {
        scene.begin([this](engine::Scene& s) {
            s.createObject("Counter").addComponent<PlaytimeCounter>().inventory = &record;
        });
    }
    // GoogleTest calls this after a failed assertion too, so a zero scale does not leak into later
    // tests.
    void TearDown() override { engine::time().timeScale = 1; }
    void frame(float seconds) {
        scene.update(seconds);
        scene.endFrame();
    }
    // Declared before the scene, so it is destroyed after it: the counter in the scene keeps a
    // pointer to this record.
    InventoryObject record;
    engine::Scene scene{"PP_Panic"};
};

TEST_F(PlayTime, CarriesDropThePartBeyondTheMinuteAndChainIntoHours) {
    const struct {
        float h, m, s, dt;
        float wantH, wantM, wantS;
    } cases[] = {
        {0, 0, 59.99f, 0.02f, 0, 1, 0},     // a new minute starts at 0, not 0.01
        {0, 59, 59.99f, 0.02f, 1, 0, 0},    // both carries in the same frame
        {2, 59, 59.99f, 0.02f, 3, 0, 0},    // hours are unbounded
        {0, 12, 30, 0.02f, 0, 12, 30.02f},  // no carry
        {0, 59, 58, 0.02f, 0, 59, 58.02f},  // 59 minutes alone do not carry
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << " h " << c.m << " min " << c.s << " s");
        // All three fields are set for each row, because the record still holds the previous row's
        // result.
        record.playTimeHours = c.h;
        record.playTimeMinutes = c.m;
        record.playTimeSeconds = c.s;
        frame(c.dt);
        EXPECT_FLOAT_EQ(record.playTimeHours, c.wantH);
        EXPECT_FLOAT_EQ(record.playTimeMinutes, c.wantM);
        EXPECT_FLOAT_EQ(record.playTimeSeconds, c.wantS);
    }
}

TEST_F(PlayTime, APausedGameAddsNothing) {
    record.playTimeSeconds = 10;
    engine::time().timeScale = 0;
    // At normal scale these 120 frames would add two seconds.
    for (int i = 0; i < 120; ++i) frame(1 / 60.f);
    EXPECT_FLOAT_EQ(record.playTimeSeconds, 10);
    EXPECT_FALSE(record.CheckData()) << "the counter never saves";
}

TEST(PlayTimeTexts, WholePartsWithALeadingZeroBelowTen) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{0, "00"},
                 {5.8f, "05"},
                 {7, "07"},
                 {9.999f, "09"},
                 {10, "10"},
                 {59.9f, "59"},
                 {123, "123"},
                 // A damaged save's hours are repaired to the largest float.
                 {3.4028235e38f, "340282346638528859811704183484516925440"},
                 {1e10f, "10000000000"},
                 {-0.f, "00"}};
    // Parts are cut, not rounded: 59.9 gives 59, so a label cannot show 60 seconds. The values
    // beyond the int range must come out in full.
    for (const auto& c : cases) EXPECT_EQ(UpdateStats::timePart(c.value), c.text) << c.value;

    InventoryObject record;
    record.playTimeHours = 3;
    record.playTimeMinutes = 7;
    record.playTimeSeconds = 5.8f;
    engine::Scene scene{"PP_MainMenu"};
    engine::Text *h = nullptr, *m = nullptr, *s = nullptr;
    scene.begin([&](engine::Scene& sc) {
        auto& stats = sc.createObject("Stats").addComponent<UpdateStats>();
        stats.inventory = &record;
        h = stats.timeHours = &sc.createObject("H").addComponent<engine::Text>();
        m = stats.timeMinutes = &sc.createObject("M").addComponent<engine::Text>();
        s = stats.timeSeconds = &sc.createObject("S").addComponent<engine::Text>();
    });
    // The labels are read after this one frame. The scene has no counter, so the record keeps its
    // 3, 7 and 5.8.
    scene.update(1 / 60.f);
    EXPECT_EQ(h->text + ":" + m->text + ":" + s->text, "03:07:05");
}

// The play scene counts its game time, and its pause stops the count.
using PlayTimeInPlay = InPlay;

TEST_F(PlayTimeInPlay, ThePlaySceneCountsGameTimeOnly) {
    inventory().playTimeSeconds = 0;
    frames(60);
    EXPECT_NEAR(inventory().playTimeSeconds, 1.f, 0.05f);
    engine::time().timeScale = 0;
    frames(60);
    // This fixture is InPlay, not PlayTime, so the test restores the scale itself.
    engine::time().timeScale = 1;
    EXPECT_NEAR(inventory().playTimeSeconds, 1.f, 0.05f);
}

}  // namespace

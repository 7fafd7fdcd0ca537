/*
 * Runs a TestModeAdClient in a scene of its own, frame by frame, and checks what it reports to a
 * listener and what its card shows. The usual path is initialise(), a wait of loadSeconds, show(),
 * a countdown, then a click on the skip or close button. Callbacks are expected on a later frame
 * and not inside the call that caused them, so tests step a frame before reading the listener's
 * history. The parameterised suites at the end reuse the same fixture for shows that must fail and
 * for the card in several languages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/InventoryObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "services/TestModeAdClient.h"
#include "tests/support/LocalizedFit.h"

namespace {

// Writes down every callback as one word, so a test can compare whole histories.
struct RecordingListener : AdvertisingListener {
    std::vector<std::string> calls;
    void onAdsReady(const std::string& p) override { calls.push_back("ready " + p); }
    void onAdsError(const std::string&) override { calls.push_back("error"); }
    void onAdsStart(const std::string& p) override { calls.push_back("start " + p); }
    void onAdsFinish(const std::string& p, ShowResult r) override {
        // The result is kept as its number, so the histories below read 2 for a video watched to
        // the end, 1 for a skipped one and 0 for a show that could not start.
        calls.push_back("finish " + p + " " + std::to_string(static_cast<int>(r)));
    }
};

class TestModeAdClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The client has to be created inside begin(), which hands over the scene; the fixture
        // keeps only a plain pointer to it.
        scene.begin([&](engine::Scene& s) {
            client = &s.createObject("Ads").addComponent<TestModeAdClient>();
        });
        client->addListener(&listener);
    }

    void frames(int n, float dt = 1 / 60.f) {
        for (int i = 0; i < n; ++i) {
            scene.update(dt);
            scene.endFrame();
        }
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a product just under a whole
    // number does not lose one. For 2 seconds that is 120.5, cut to 120 frames.
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
    void initialiseAndLoad() {
        client->initialise("game", true);
        // The extra 0.1 s is six frames of margin, so the load is over whatever loadSeconds is set
        // to.
        seconds(client->loadSeconds + 0.1f);
        // Drops the "ready" call, so a test's history begins with its own show().
        listener.calls.clear();
    }
    // Finds the card while it is hidden too, which the checks after the fade-out rely on. Callers
    // use the result unchecked, so call it only after a show().
    engine::GameObject* card() const { return scene.findAny("Test Ad Card"); }
    // The card's two sources: the countdown tick, then the completion sound.
    engine::AudioSource* cardSound(int which) const {
        // Counts only the audio sources, in component order: 0 gives the first, 1 the second, and
        // null comes back when there are fewer. Adding a source to the card ahead of these would
        // shift the numbers.
        int seen = 0;
        for (auto& c : card()->components())
            if (auto* a = dynamic_cast<engine::AudioSource*>(c.get()))
                if (seen++ == which) return a;
        return nullptr;
    }

    engine::Scene scene{"T"};
    TestModeAdClient* client = nullptr;
    RecordingListener listener;
};

TEST_F(TestModeAdClientTest, BecomesReadyAfterLoadingAndSaysSoOnAFrame) {
    client->initialise("game", true);
    EXPECT_FALSE(client->isReady("rewardedVideo"));
    seconds(client->loadSeconds + 0.1f);
    EXPECT_TRUE(client->isReady("rewardedVideo"));
    EXPECT_FALSE(client->isReady("banner"));
    EXPECT_EQ(listener.calls, std::vector<std::string>{"ready rewardedVideo"});
}

TEST_F(TestModeAdClientTest, WatchedToTheEndReportsStartedThenFinishedOnFrames) {
    initialiseAndLoad();
    client->show("rewardedVideo");
    EXPECT_TRUE(listener.calls.empty()) << "callbacks must not run inside show()";
    ASSERT_TRUE(client->isShowing());
    EXPECT_TRUE(card()->shownInHierarchy());
    frames(1);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"start rewardedVideo"});

    EXPECT_FALSE(client->closeButton()->gameObject().shownInHierarchy());
    seconds(client->countdownSeconds + 0.1f);
    ASSERT_TRUE(client->closeButton()->gameObject().shownInHierarchy());
    EXPECT_FALSE(client->skipButton()->gameObject().shownInHierarchy());
    EXPECT_EQ(listener.calls.size(), 1u) << "nothing is reported until the card is closed";

    // The click only closes the card; the "finish" call must wait for the next frame, hence the
    // same count of one right after it.
    client->closeButton()->click();
    EXPECT_EQ(listener.calls.size(), 1u);
    frames(1);
    EXPECT_EQ(listener.calls,
              (std::vector<std::string>{"start rewardedVideo", "finish rewardedVideo 2"}));
    EXPECT_FALSE(client->isShowing());
    EXPECT_TRUE(card()->shownInHierarchy()) << "it fades out rather than vanishing";
    // Fifteen frames, by which the fade-out has to be complete.
    seconds(0.25f);
    EXPECT_FALSE(card()->shownInHierarchy());

    // The next video loads after this one.
    EXPECT_FALSE(client->isReady("rewardedVideo"));
    seconds(client->loadSeconds + 0.1f);
    EXPECT_TRUE(client->isReady("rewardedVideo"));
}

TEST_F(TestModeAdClientTest, SkippedDuringTheCountdownReportsSkipped) {
    initialiseAndLoad();
    client->show("rewardedVideo");
    // Far enough in for the card to be up, yet short of the five-second countdown, after which the
    // skip button is hidden.
    seconds(2);
    ASSERT_TRUE(client->skipButton()->gameObject().shownInHierarchy());
    client->skipButton()->click();
    frames(1);
    EXPECT_EQ(listener.calls,
              (std::vector<std::string>{"start rewardedVideo", "finish rewardedVideo 1"}));
    seconds(0.25f);
    EXPECT_FALSE(card()->shownInHierarchy());
}

TEST_F(TestModeAdClientTest, TheCardEasesInOverAFewFramesOnTheRealClock) {
    initialiseAndLoad();
    engine::time().timeScale = 0;  // the game behind it is frozen
    client->show("rewardedVideo");
    const engine::Image* picture = card()->findChild("Picture")->getComponent<engine::Image>();
    // One frame must leave the alpha strictly between 0 and 1. With timeScale at 0, an ease driven
    // by scaled time would stay at 0 and fail here.
    frames(1);
    const float first = picture->color.a;
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 1) << "the card snapped in";
    seconds(0.3f);
    EXPECT_FLOAT_EQ(picture->color.a, 1);
}

TEST_F(TestModeAdClientTest, CountdownRunsOnRealTimeWhileTheGameIsFrozen) {
    initialiseAndLoad();
    engine::time().timeScale = 0;
    client->show("rewardedVideo");
    // Starts with the text present right after show(), then gains an entry only when the text
    // changes, so sixty frames of "5" count once.
    std::vector<std::string> shown{client->countdownText()->text};
    // The limit is one second more than the countdown, so the loop ends even if the text is never
    // hidden; normally the break below ends it first.
    for (int i = 0; i < 60 * (client->countdownSeconds + 1); ++i) {
        frames(1);
        if (!client->countdownText()->gameObject().shownInHierarchy()) break;
        if (client->countdownText()->text != shown.back())
            shown.push_back(client->countdownText()->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    EXPECT_TRUE(client->closeButton()->gameObject().shownInHierarchy());
    EXPECT_EQ(cardSound(0)->playCount(), 5) << "one tick per second shown";
    EXPECT_EQ(cardSound(1)->playCount(), 1) << "one completion sound";
}

TEST_F(TestModeAdClientTest, CardCoversTheScreenAboveTheGameAndTakesTouches) {
    initialiseAndLoad();
    client->show("rewardedVideo");
    auto* canvas = card()->getComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GE(canvas->sortingOrder, 1000);
    auto* picture = card()->findChild("Picture")->getComponent<engine::Image>();
    EXPECT_EQ(picture->sprite->name, "ad_card");
    EXPECT_EQ(picture->size, engine::Vec2(1080, 1920));
    // A full-size picture that is a raycast target is what keeps touches from reaching the game
    // below.
    EXPECT_TRUE(picture->raycastTarget);
    EXPECT_EQ(card()->findChild("Title")->getComponent<engine::Text>()->text, "Test advertisement");
    EXPECT_EQ(client->skipButton()->gameObject().getComponent<engine::Image>()->sprite->name,
              "btn_orange");
    EXPECT_EQ(client->closeButton()->gameObject().getComponent<engine::Image>()->sprite->name,
              "btn_green");
}

TEST_F(TestModeAdClientTest, TheCardNamesNoInternalIdAndItsBarMovesBetweenTheTicks) {
    client->initialise("pp-play-store-game", true);
    seconds(client->loadSeconds + 0.1f);
    engine::time().timeScale = 0;  // as when the game-over screen is frozen under it
    client->show("rewardedVideo");
    for (engine::Text* t : scene.findComponents<engine::Text>(true))
        EXPECT_EQ(t->text.find("pp-play-store-game"), std::string::npos) << t->text;
    auto* fill = card()->findChild("Countdown Bar")->findChild("Countdown Bar Fill");
    auto* bar = fill->getComponent<engine::Image>();
    EXPECT_EQ(bar->fillAmount, 0);
    float last = bar->fillAmount;
    // Each frame must raise the fill, so a bar that jumped once per second would fail on the first
    // frame without a change. The text must still read "5" afterwards.
    for (int i = 0; i < 30; ++i) {  // half a second, inside one tick
        frames(1);
        EXPECT_GT(bar->fillAmount, last) << "frame " << i;
        last = bar->fillAmount;
    }
    EXPECT_EQ(client->countdownText()->text, "5");
    // Together with the half second above, this passes the end of the countdown, where the fill
    // must be exactly 1.
    seconds(client->countdownSeconds);
    EXPECT_EQ(bar->fillAmount, 1);
    engine::time().timeScale = 1;
}

struct FailCase {
    // Becomes part of the GoogleTest test name, so it may hold only letters, digits and
    // underscores and must be unique in the suite.
    const char* name;
    bool initialise;
    bool load;
    const char* placement;
    // Opens a first video before the show() under test.
    bool alreadyShowing;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FailCase; without it a failure would print the struct's raw bytes.
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class TestModeAdClientFails : public TestModeAdClientTest,
                              public ::testing::WithParamInterface<FailCase> {};

TEST_P(TestModeAdClientFails, ShowingWhatIsNotReadyReportsFailedOnAFrame) {
    const FailCase& c = GetParam();
    if (c.initialise) client->initialise("game", true);
    if (c.load) seconds(client->loadSeconds + 0.1f);
    if (c.alreadyShowing) client->show("rewardedVideo");
    // Lets calls from the setup arrive, such as "ready" or the first video's "start", so that
    // clearing leaves only what the tested show() causes.
    frames(1);
    listener.calls.clear();

    client->show(c.placement);
    EXPECT_TRUE(listener.calls.empty());
    frames(1);
    EXPECT_EQ(listener.calls,
              std::vector<std::string>{std::string("finish ") + c.placement + " 0"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TestModeAdClientFails,
    ::testing::Values(FailCase{"NotInitialised", false, false, "rewardedVideo", false},
                      FailCase{"StillLoading", true, false, "rewardedVideo", false},
                      FailCase{"UnknownPlacement", true, true, "interstitial", false},
                      FailCase{"AnotherPlaying", true, true, "rewardedVideo", true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TestModeAdClientTest, OutsideTestModeReportsAnErrorAndNeverBecomesReady) {
    client->initialise("game", false);
    EXPECT_TRUE(listener.calls.empty());
    // Longer than a normal load, so a client that had started loading would be ready by now. The
    // single "error" also shows that it is not repeated each frame.
    seconds(client->loadSeconds + 1);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"error"});
    EXPECT_FALSE(client->isReady("rewardedVideo"));
}

TEST_F(TestModeAdClientTest, RemovedListenerHearsNothingMore) {
    initialiseAndLoad();
    client->show("rewardedVideo");
    // The listener leaves while "start" is still waiting for its frame, so even a callback already
    // due must not reach it.
    client->removeListener(&listener);
    frames(2);
    EXPECT_TRUE(listener.calls.empty());
}

// The card in the player's language: every word on it reads well there.
class TestModeAdCardLanguage : public TestModeAdClientTest,
                               public ::testing::WithParamInterface<const char*> {};

TEST_P(TestModeAdCardLanguage, SpeaksTheRecordsLanguageAndFits) {
    InventoryObject record;
    record.language = GetParam();
    // Set before the card is shown, so its texts can follow the record's language.
    client->inventory = &record;
    initialiseAndLoad();
    client->show("rewardedVideo");
    frames(1);
    auto textOf = [&](const char* name) {
        return card()->findChild(name)->getComponent<engine::Text>()->text;
    };
    const bool english = std::string(GetParam()) == "English";
    // Compares two truths: in English the title must equal this text, and in French, where english
    // is false, it must differ. A missing translation that fell back to English would fail.
    EXPECT_EQ(textOf("Title") == "Test advertisement", english);
    EXPECT_EQ(client->skipButton()
                      ->gameObject()
                      .findChild("Caption")
                      ->getComponent<engine::Text>()
                      ->text == "Skip",
              english);
    const auto labels = fit::localizedLabels(scene, GetParam());
    // Guards the fit check below, which would have nothing to measure if no labels were found.
    EXPECT_EQ(labels.size(), 4u);  // title, subtitle, skip, close
    fit::expectFits(labels);
}

INSTANTIATE_TEST_SUITE_P(Languages, TestModeAdCardLanguage,
                         ::testing::Values("English", "French", "Japanese", "Chinese"));

}  // namespace

/*
 * Checks what AdManager does with the events of an advertising client: which message it writes,
 * whether it grants the reward, and when it mutes the music and gives it back. Most tests wire the
 * manager to a FakeClient, which records the requests made to it and keeps the listener, so that a
 * test can send the outcome itself. The last two use the embedded TestModeAdClient and drive it
 * with frames and button clicks. The fixture's build has to run before its ads, text and button
 * pointers are used; the hooks it wires write into fixture fields, which the expectations then
 * read.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "data/InventoryObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "services/AdManager.h"
#include "services/AdvertisingClient.h"
#include "services/TestModeAdClient.h"

namespace {

// A client that does what the test says and remembers what it was asked.
struct FakeClient : AdvertisingClient {
    // Requests in the order they came, so a test can compare the sequence as well as the content.
    std::vector<std::string> calls;
    // Null until the manager registers. Tests call the callbacks through it, as a real client
    // would.
    AdvertisingListener* listener = nullptr;
    bool ready = true;
    void addListener(AdvertisingListener* l) override {
        listener = l;
        calls.push_back("listen");
    }
    // Clears the pointer only when the listener leaving is the current one, so a late removal
    // cannot detach its successor.
    void removeListener(AdvertisingListener* l) override {
        if (listener == l) listener = nullptr;
    }
    void initialise(const std::string& id, bool test) override {
        calls.push_back("init " + id + (test ? " test" : " live"));
    }
    bool isReady(const std::string&) const override { return ready; }
    // Only records the request. No start or finish follows by itself; the test sends those.
    void show(const std::string& p) override { calls.push_back("show " + p); }
};

// The play scene around the advertising: the game-over screen's button and message, the level
// system's flag and the sound settings, all as plain observable stand-ins.
class AdManagerTest : public ::testing::Test {
  protected:
    // Everything is wired inside begin's setup function because the manager registers with its
    // client before begin returns, so a client set later would miss it. A null client makes the
    // manager bring its own test client.
    void build(AdvertisingClient* c) {
        scene.begin([&](engine::Scene& s) {
            auto& canvas = s.createObject("Game Over UI");
            canvas.addComponent<engine::Canvas>();
            auto& buttonObject = s.createObject("Exp Button", &canvas);
            buttonObject.addComponent<engine::Image>().raycastTarget = true;
            expButton = &buttonObject.addComponent<engine::Button>();
            text = &s.createObject("Ad Text", &canvas).addComponent<engine::Text>();
            // Marks a text nobody has written to: tests that expect no message look for this word
            // again.
            text->text = "offer";

            ads = &s.createObject("Ad Manager").addComponent<AdManager>();
            ads->advertisingClient = c;
            ads->isTestAd = true;
            ads->inventory = &inventory;
            ads->text = text;
            ads->soundController.AdMute = [this] { music.push_back("mute"); };
            ads->soundController.AdUnMute = [this] { music.push_back("unmute"); };
            // The manager writes through this pointer, so the reward shows up directly in the
            // fixture's flag.
            ads->levelSystemScript.isMultiplied = &isMultiplied;
            ads->gameOverUi.expButtonPressedState = [this] { ++pressedLooks; };
            ads->gameOverUi.expButton = [this] { return expButton; };
            // Each language and outcome has its own wording, so a message picked from the wrong
            // row or column cannot pass.
            ads->engAdFinishedMessage = "eng finished";
            ads->engAdSkippedMessage = "eng skipped";
            ads->engAdErrorMessage = "eng error";
            ads->freAdFinishedMessage = "fre finished";
            ads->freAdSkippedMessage = "fre skipped";
            ads->freAdErrorMessage = "fre error";
            ads->japAdFinishedMessage = "jap finished";
            ads->japAdSkippedMessage = "jap skipped";
            ads->japAdErrorMessage = "jap error";
            ads->chiAdFinishedMessage = "chi finished";
            ads->chiAdSkippedMessage = "chi skipped";
            ads->chiAdErrorMessage = "chi error";
        });
    }
    // Steps the scene in sixtieths of a second: frames(60) is one second. Each step ends with
    // endFrame, where removed objects go.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            scene.update(1 / 60.f);
            scene.endFrame();
        }
    }
    // The button counts as open while its image still catches touches. Needs build to have run.
    bool buttonTakesTouches() const {
        return expButton->gameObject().getComponent<engine::Image>()->raycastTarget;
    }

    FakeClient client;  // outlives the scene, as a client must
    engine::Scene scene{"PP_Panic"};
    InventoryObject inventory;
    AdManager* ads = nullptr;
    engine::Button* expButton = nullptr;
    engine::Text* text = nullptr;
    bool isMultiplied = false;
    int pressedLooks = 0;
    std::vector<std::string> music;
};

TEST_F(AdManagerTest, StartRegistersThenInitialisesWithTheTargetStoresId) {
    for (bool playStore : {true, false}) {
        // Declared before the scene so that it outlives it: the manager takes itself off the
        // client when it goes.
        FakeClient own;
        engine::Scene s("PP_Panic");
        AdManager* m = nullptr;
        s.begin([&](engine::Scene& sc) {
            m = &sc.createObject("Ad Manager").addComponent<AdManager>();
            m->advertisingClient = &own;
            m->isTargetPlayStore = playStore;
            // The opposite of the store flag, so the two rounds cover a live start with one
            // store's id and a test start with the other's.
            m->isTestAd = !playStore;
        });
        const std::string expected =
            playStore ? "init " + m->playStoreId + " live" : "init " + m->appStoreId + " test";
        // The order matters: a client that reports back while initialising must already have its
        // listener.
        EXPECT_EQ(own.calls, (std::vector<std::string>{"listen", expected}));
        EXPECT_EQ(own.listener, m);
    }
}

TEST_F(AdManagerTest, PressingWhileNoVideoIsReadyDoesNothingAtAll) {
    client.ready = false;
    build(&client);
    // Drops the listen and init entries recorded during build, so that only what the press causes
    // is left.
    client.calls.clear();
    ads->PlayRewardedAd();
    // Gives anything put off to a later frame the chance to show before the checks.
    frames(2);
    EXPECT_TRUE(client.calls.empty());
    EXPECT_EQ(text->text, "offer");
    EXPECT_TRUE(music.empty());
    EXPECT_FALSE(isMultiplied);
}

TEST_F(AdManagerTest, PressingWhileReadyShowsTheRewardedPlacement) {
    build(&client);
    client.calls.clear();
    ads->PlayRewardedAd();
    EXPECT_EQ(client.calls, std::vector<std::string>{"show rewardedVideo"});
}

struct OutcomeCase {
    const char* language;
    ShowResult result;
    const char* message;  // what the text shows afterwards
    bool rewarded;
    engine::FontFace face = engine::FontFace::Latin;  // and in which face
};

void PrintTo(const OutcomeCase& c, std::ostream* os) {
    // Indexed by the numeric value of ShowResult, so the order must follow the enum: failed,
    // skipped, finished. The same holds for the array in outcomeName.
    static const char* const results[] = {"failed", "skipped", "finished"};
    *os << (*c.language ? c.language : "no language") << ", "
        << results[static_cast<int>(c.result)];
}

std::string outcomeName(const ::testing::TestParamInfo<OutcomeCase>& info) {
    static const char* const results[] = {"Failed", "Skipped", "Finished"};
    std::string language = info.param.language;
    for (char& ch : language)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    // GoogleTest accepts only letters, digits and underscores in a name, and an empty language
    // would leave a gap. The first case becomes English_Finished_0 and the last None_Failed_11;
    // the index keeps names unique.
    return (language.empty() ? std::string("None") : language) + "_" +
           results[static_cast<int>(info.param.result)] + "_" + std::to_string(info.index);
}

constexpr engine::FontFace ja = engine::FontFace::Japanese, zh = engine::FontFace::Chinese;

// Uses WithParamInterface because AdManagerTest is already a testing::Test; TestWithParam would
// bring in a second one.
class AdManagerOutcome : public AdManagerTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(AdManagerOutcome, ResultSetsTheMessageAndOnlyAFinishedOneRewards) {
    const OutcomeCase& c = GetParam();
    build(&client);
    // Set after build, so the manager has to look the language up when the outcome arrives and not
    // keep the one it started with.
    inventory.language = c.language;
    client.listener->onAdsStart("rewardedVideo");
    client.listener->onAdsFinish("rewardedVideo", c.result);
    EXPECT_EQ(text->text, c.message);
    EXPECT_EQ(text->face, c.face);
    EXPECT_EQ(isMultiplied, c.rewarded);
    EXPECT_EQ(pressedLooks, c.rewarded ? 1 : 0);
    EXPECT_EQ(buttonTakesTouches(), !c.rewarded);
    // Whatever the outcome, the music is muted once at the start and given back once at the end.
    EXPECT_EQ(music, (std::vector<std::string>{"mute", "unmute"}));
}

// A language without messages, such as Klingon or lower-case english, leaves the offer standing in
// the Latin face, yet a finished video still rewards. The match is therefore case-sensitive, and
// the reward does not depend on finding a message.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdManagerOutcome,
    ::testing::Values(OutcomeCase{"English", ShowResult::Finished, "eng finished", true},
                      OutcomeCase{"French", ShowResult::Finished, "fre finished", true},
                      OutcomeCase{"Japanese", ShowResult::Finished, "jap finished", true, ja},
                      OutcomeCase{"Chinese", ShowResult::Finished, "chi finished", true, zh},
                      OutcomeCase{"Klingon", ShowResult::Finished, "offer", true},
                      OutcomeCase{"english", ShowResult::Finished, "offer", true},
                      OutcomeCase{"English", ShowResult::Skipped, "eng skipped", false},
                      OutcomeCase{"Japanese", ShowResult::Skipped, "jap skipped", false, ja},
                      OutcomeCase{"Klingon", ShowResult::Skipped, "offer", false},
                      OutcomeCase{"French", ShowResult::Failed, "fre error", false},
                      OutcomeCase{"Chinese", ShowResult::Failed, "chi error", false, zh},
                      OutcomeCase{"", ShowResult::Failed, "offer", false}),
    outcomeName);

TEST_F(AdManagerTest, AnotherPlacementOnlyGivesTheMusicBack) {
    build(&client);
    client.listener->onAdsStart("interstitial");
    // Even a finished result earns nothing here, since only the rewardedVideo placement carries
    // the reward.
    client.listener->onAdsFinish("interstitial", ShowResult::Finished);
    EXPECT_EQ(music, (std::vector<std::string>{"mute", "unmute"}));
    EXPECT_EQ(text->text, "offer");
    EXPECT_FALSE(isMultiplied);
    EXPECT_TRUE(buttonTakesTouches());
}

TEST_F(AdManagerTest, AnErrorGivesTheMusicBackAndNothingElse) {
    build(&client);
    // No video was started, so the unmute comes without a mute before it.
    client.listener->onAdsError("no fill");
    EXPECT_EQ(music, std::vector<std::string>{"unmute"});
    EXPECT_EQ(text->text, "offer");
    client.listener->onAdsReady("rewardedVideo");
    // The ready event adds nothing: the one entry is still the unmute from the error.
    EXPECT_EQ(music.size(), 1u);
}

TEST_F(AdManagerTest, UnwiredCollaboratorsAreSkippedAndTheRestStillHappens) {
    FakeClient own;
    engine::Scene s("PP_Panic");
    AdManager* m = nullptr;
    engine::Text* message = nullptr;
    s.begin([&](engine::Scene& sc) {
        m = &sc.createObject("Ad Manager").addComponent<AdManager>();
        // Only the client is wired. Text, inventory, sound hooks, flag and button hooks stay
        // unset, and the three callbacks below must get past every one of them.
        m->advertisingClient = &own;
        message = &sc.createObject("Ad Text").addComponent<engine::Text>();
        message->text = "offer";
    });
    own.calls.clear();
    m->onAdsStart("rewardedVideo");
    m->onAdsFinish("rewardedVideo", ShowResult::Finished);
    m->onAdsError("x");
    EXPECT_TRUE(own.calls.empty()) << "an outcome never asks the client for another video";
    EXPECT_EQ(own.listener, m);
    EXPECT_EQ(message->text, "offer") << "no text wired: nothing to write";

    // Only the message and the language wired: the reward's missing hooks are passed over and
    // the message still changes.
    m->text = message;
    // No language is set here, and the English message is expected: a new InventoryObject starts
    // out in English.
    m->inventory = &inventory;
    m->engAdFinishedMessage = "eng finished";
    m->onAdsFinish("rewardedVideo", ShowResult::Finished);
    EXPECT_EQ(message->text, "eng finished");
}

TEST_F(AdManagerTest, RemovedManagerLeavesTheClient) {
    build(&client);
    scene.remove(ads->gameObject());
    // The removal is complete once the frame has ended. The fake's pointer is cleared only by
    // removeListener, so null proves that the manager called it.
    frames(1);
    EXPECT_EQ(client.listener, nullptr);
}

// The whole way with the embedded client, while the game is frozen at its game over.
TEST_F(AdManagerTest, EmbeddedTestVideoWatchedToTheEndDoublesTheNextCount) {
    build(nullptr);
    inventory.language = "Japanese";
    auto* embedded = scene.findComponent<TestModeAdClient>(true);
    ASSERT_NE(embedded, nullptr) << "the manager brings its own test client";
    EXPECT_EQ(ads->advertisingClient, embedded);
    // With the time scale at zero, game time stands still. The video must still load, count down
    // and close, so it cannot depend on scaled time.
    engine::time().timeScale = 0;

    ads->PlayRewardedAd();
    EXPECT_FALSE(embedded->isShowing()) << "nothing is ready right after initialising";
    // One second of frames is enough for the embedded client to become ready; the same press is
    // then accepted.
    frames(60);
    ads->PlayRewardedAd();
    ASSERT_TRUE(embedded->isShowing());
    frames(1);
    EXPECT_EQ(music, std::vector<std::string>{"mute"});
    // Sixty frames for each second of the countdown, and five to spare so that rounding in the
    // 1/60 steps cannot leave it short.
    frames(60 * embedded->countdownSeconds + 5);
    embedded->closeButton()->click();
    frames(1);
    EXPECT_EQ(music, (std::vector<std::string>{"mute", "unmute"}));
    EXPECT_EQ(text->text, "jap finished");
    EXPECT_TRUE(isMultiplied);
    EXPECT_EQ(pressedLooks, 1);
    EXPECT_FALSE(buttonTakesTouches());
}

TEST_F(AdManagerTest, EmbeddedTestVideoSkippedKeepsTheOfferOpen) {
    build(nullptr);
    auto* embedded = scene.findComponent<TestModeAdClient>(true);
    frames(60);
    ads->PlayRewardedAd();
    // Half a second into the video, the skip button is pressed.
    frames(30);
    embedded->skipButton()->click();
    frames(1);
    EXPECT_EQ(text->text, "eng skipped");
    EXPECT_FALSE(isMultiplied);
    // A skipped video leaves the button open to touches, so the player can try again.
    EXPECT_TRUE(buttonTakesTouches());
    EXPECT_EQ(music, (std::vector<std::string>{"mute", "unmute"}));
}

}  // namespace

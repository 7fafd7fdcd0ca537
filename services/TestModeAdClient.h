#pragma once
// The embedded advertising client: a local, test-mode rewarded video. Showing a placement puts a
// full-screen card over the game with a countdown; the player can skip it or, once the countdown
// is over, close it as watched. Everything runs on real (unscaled) time, so it plays while the
// game is frozen, and every listener callback is sent from this component's frame hook.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "services/AdvertisingClient.h"

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
class EaseShow;
class InventoryObject;

class TestModeAdClient : public engine::Component, public AdvertisingClient {
  public:
    // Settings.
    std::vector<std::string> placements{"rewardedVideo"};  // the placements it can serve
    float loadSeconds = 0.5f;  // real seconds from initialising (or the last show) to ready
    int countdownSeconds = 5;  // length of the video
    int sortingOrder = 1000;   // the card's canvas, above every screen of the game
    // Whose language the card speaks; the game's record when left empty.
    InventoryObject* inventory = nullptr;

    TestModeAdClient();
    void addListener(AdvertisingListener* listener) override;
    void removeListener(AdvertisingListener* listener) override;
    // Serves test advertisements only: without the test-mode flag it reports an error and never
    // becomes ready.
    void initialise(const std::string& gameId, bool testMode) override;
    bool isReady(const std::string& placementId) const override;
    void show(const std::string& placementId) override;

    bool isShowing() const { return showing_; }
    // The card's parts, null before the first show: automation presses these as a finger would.
    engine::Button* skipButton() const { return skip_; }
    engine::Button* closeButton() const { return close_; }
    engine::Text* countdownText() const { return countdown_; }

    void update() override;
    void onDestroy() override;

  private:
    struct Event {
        enum Kind { Ready, Error, Started, Finished } kind;
        std::string text;  // placement id, or the error message
        ShowResult result = ShowResult::Failed;
    };
    void buildCard();
    void endAd(ShowResult result);
    void setSecond(int second);
    void deliver();

    std::vector<AdvertisingListener*> listeners_;
    std::vector<Event> pending_;
    // What deliver() works on: the events taken from pending_ and the listeners as they were.
    // Kept, with their room, so a delivery allocates nothing once they have grown.
    std::vector<Event> delivering_;
    std::vector<AdvertisingListener*> listenersNow_;
    std::string gameId_;
    bool initialised_ = false;
    bool loaded_ = false;
    float loadLeft_ = 0;
    bool showing_ = false;
    bool countdownOver_ = false;
    std::string placement_;
    float elapsed_ = 0;
    int second_ = 0;

    engine::GameObject* card_ = nullptr;
    EaseShow* ease_ = nullptr;  // shows and hides the card
    engine::GameObject* countdownObject_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::Image* progress_ = nullptr;  // the countdown bar's fill
    engine::Button* skip_ = nullptr;
    engine::Button* close_ = nullptr;
    engine::AudioSource* tick_ = nullptr;
    engine::AudioSource* done_ = nullptr;
};

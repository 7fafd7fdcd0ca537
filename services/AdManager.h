#pragma once
// Connects the play scene to the advertising client: initialises it when the scene starts,
// shows the rewarded video when the game-over screen asks, keeps the music quiet while a video
// plays, and answers the outcome. A video watched to the end doubles the next experience count
// and switches the offer's button off; a skipped or failed one only changes the message, which
// is drawn in the face of the player's language.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "services/AdvertisingListener.h"

class AdvertisingClient;
class InventoryObject;
namespace engine {
class Button;
class Text;
}  // namespace engine

class AdManager : public engine::Component, public AdvertisingListener {
  public:
    // The sound settings (SoundController) as advertising uses them. Bound by the scene.
    struct SoundControllerHooks {
        std::function<void()> AdMute;
        std::function<void()> AdUnMute;
    };
    // The level system (LevelSystemScript): its pending doubling of the next experience count.
    struct LevelSystemHooks {
        bool* isMultiplied = nullptr;
    };
    // The game-over screen (GameOverUI): the advertisement button and its look.
    struct GameOverUiHooks {
        std::function<void()> expButtonPressedState;  // expButtonSpriteStateSwitcher.PressedState()
        std::function<engine::Button*()> expButton;   // read when needed
    };

    // Settings of the build: the service's game ids and the rewarded placement.
    std::string playStoreId = "pp-play-store-game";
    std::string appStoreId = "pp-app-store-game";
    std::string rewardedAd = "rewardedVideo";
    // Scene-set.
    bool isTargetPlayStore = false;
    bool isTestAd = false;
    SoundControllerHooks soundController;
    LevelSystemHooks levelSystemScript;
    GameOverUiHooks gameOverUi;
    InventoryObject* inventory = nullptr;  // for `language`
    engine::Text* text = nullptr;          // the offer's message
    // The offer and the three outcomes in the four languages, set by the scene that shows them.
    std::string engDefaultMessage, engAdErrorMessage, engAdSkippedMessage, engAdFinishedMessage;
    std::string freDefaultMessage, freAdErrorMessage, freAdSkippedMessage, freAdFinishedMessage;
    std::string japDefaultMessage, japAdErrorMessage, japAdSkippedMessage, japAdFinishedMessage;
    std::string chiDefaultMessage, chiAdErrorMessage, chiAdSkippedMessage, chiAdFinishedMessage;

    // The client. Scene-set; when left empty, start uses the scene's TestModeAdClient, making one
    // if there is none. It must outlive this component.
    AdvertisingClient* advertisingClient = nullptr;

    void start() override;  // registers as the listener, then InitialiseAdvertisement()
    void onDestroy() override;

    void InitialiseAdvertisement();
    // Shows the rewarded video if the client has it ready; otherwise does nothing at all.
    void PlayRewardedAd();

    void onAdsReady(const std::string& placementId) override;
    void onAdsError(const std::string& message) override;
    void onAdsStart(const std::string& placementId) override;
    void onAdsFinish(const std::string& placementId, ShowResult result) override;

  private:
    // The message of the player's language among four, or null for any other language value.
    const std::string* byLanguage(const std::string& eng, const std::string& fre,
                                  const std::string& jap, const std::string& chi) const;
    void showMessage(const std::string* message);
};

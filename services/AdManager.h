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
    // The offer and the three outcomes, in the four languages. The Japanese ones break their
    // lines between sentences: inside a word would break it.
    std::string engDefaultMessage = "Watch a video to double the EXP of your next game!";
    std::string engAdErrorMessage = "No video is available right now. Try again later.";
    std::string engAdSkippedMessage = "Video skipped: no bonus this time.";
    std::string engAdFinishedMessage = "Thanks for watching! Your next game’s EXP will be doubled.";
    std::string freDefaultMessage =
        "Regarde une vidéo pour doubler l’XP de ta prochaine partie\u00a0!";
    std::string freAdErrorMessage =
        "Aucune vidéo n’est disponible pour le moment. Réessaie plus tard.";
    std::string freAdSkippedMessage = "Vidéo ignorée\u00a0: pas de bonus cette fois.";
    std::string freAdFinishedMessage =
        "Merci d’avoir regardé\u00a0! L’XP de ta prochaine partie sera doublée.";
    std::string japDefaultMessage = "動画を見ると、次回の経験値が2倍になります！";
    std::string japAdErrorMessage =
        "現在、再生できる動画がありません。\nしばらくしてからもう一度お試しください。";
    std::string japAdSkippedMessage = "動画がスキップされたため、\n今回のボーナスはありません。";
    std::string japAdFinishedMessage =
        "ご視聴ありがとうございました！\n次回の経験値が2倍になります。";
    std::string chiDefaultMessage = "观看一段短视频，下一局经验值翻倍！";
    std::string chiAdErrorMessage = "暂时没有可播放的视频，请稍后再试。";
    std::string chiAdSkippedMessage = "已跳过视频，本次没有奖励。";
    std::string chiAdFinishedMessage = "感谢观看！下一局的经验值将翻倍。";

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

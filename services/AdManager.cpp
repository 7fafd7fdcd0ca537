/*
 * Passes the game's wish for a rewarded video to the advertising client and turns the client's
 * callbacks into changes of sound, message and game-over screen. start settles on a client and
 * registers with it, PlayRewardedAd asks for the video, and the outcome comes back later through
 * onAdsFinish. Scene hooks and pointers may be unset; the steps that need them are then skipped.
 */
#include "services/AdManager.h"

#include "data/InventoryObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphics.h"
#include "menu/Language.h"
#include "services/AdvertisingClient.h"
#include "services/TestModeAdClient.h"

namespace {
void call(const std::function<void()>& hook) {
    if (hook) hook();
}
}  // namespace

void AdManager::start() {
    if (!advertisingClient) {
        auto* embedded = scene().findComponent<TestModeAdClient>(true);
        if (!embedded)
            embedded = &scene().createObject("Test Ad Client").addComponent<TestModeAdClient>();
        // An inventory already set on the client is kept.
        if (!embedded->inventory) embedded->inventory = inventory;
        advertisingClient = embedded;
    }
    // Registered before initialising, so that no report from the client can come too early to be
    // heard.
    advertisingClient->addListener(this);
    InitialiseAdvertisement();
}

void AdManager::onDestroy() {
    if (advertisingClient) advertisingClient->removeListener(this);
}

void AdManager::InitialiseAdvertisement() {
    if (!advertisingClient) return;
    advertisingClient->initialise(isTargetPlayStore ? playStoreId : appStoreId, isTestAd);
}

void AdManager::PlayRewardedAd() {
    if (advertisingClient && advertisingClient->isReady(rewardedAd))
        advertisingClient->show(rewardedAd);
}

void AdManager::onAdsReady(const std::string& /*placementId*/) {}

// An error may arrive in place of a finish, so the sound is brought back here as well.
void AdManager::onAdsError(const std::string& /*message*/) { call(soundController.AdUnMute); }

void AdManager::onAdsStart(const std::string& /*placementId*/) { call(soundController.AdMute); }

void AdManager::onAdsFinish(const std::string& placementId, ShowResult result) {
    // Comes before the placement check: onAdsStart mutes for any placement, so the end of any
    // placement has to unmute.
    call(soundController.AdUnMute);
    if (placementId != rewardedAd) return;
    switch (result) {
        case ShowResult::Finished: {
            showMessage(byLanguage(engAdFinishedMessage, freAdFinishedMessage, japAdFinishedMessage,
                                   chiAdFinishedMessage));
            if (levelSystemScript.isMultiplied) *levelSystemScript.isMultiplied = true;
            call(gameOverUi.expButtonPressedState);
            // The button is looked up at this moment, and a missing button or image leaves the
            // reward above in force.
            engine::Button* button = gameOverUi.expButton ? gameOverUi.expButton() : nullptr;
            if (button)
                if (auto* image = button->gameObject().getComponent<engine::Image>())
                    image->raycastTarget = false;
            break;
        }
        case ShowResult::Skipped:
            showMessage(byLanguage(engAdSkippedMessage, freAdSkippedMessage, japAdSkippedMessage,
                                   chiAdSkippedMessage));
            break;
        case ShowResult::Failed:
            showMessage(byLanguage(engAdErrorMessage, freAdErrorMessage, japAdErrorMessage,
                                   chiAdErrorMessage));
            break;
    }
}

// Returns a pointer to one of the arguments, so callers must pass strings that outlive its use, as
// the members do. The match is exact: "english" gives null, and the old message stays.
const std::string* AdManager::byLanguage(const std::string& eng, const std::string& fre,
                                         const std::string& jap, const std::string& chi) const {
    if (!inventory) return nullptr;
    const std::string& language = inventory->language;
    if (language == "English") return &eng;
    if (language == "French") return &fre;
    if (language == "Japanese") return &jap;
    if (language == "Chinese") return &chi;
    return nullptr;
}

void AdManager::showMessage(const std::string* message) {
    if (!message || !text) return;
    text->text = *message;
    // Chinese in the Japanese face would show Japanese glyph forms: each language its own face.
    static const language::Variants<engine::FontFace> faces{
        engine::FontFace::Latin, engine::FontFace::Latin, engine::FontFace::Japanese,
        engine::FontFace::Chinese};
    // inventory needs no check of its own: byLanguage returns a message only when inventory is
    // set, so any other caller must make sure of that too.
    language::apply(faces, inventory->language, text->face);
}

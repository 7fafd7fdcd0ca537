#include "services/TestModeAdClient.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "ui/Kit.h"
#include "ui/Palette.h"

void TestModeAdClient::addListener(AdvertisingListener* listener) {
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void TestModeAdClient::removeListener(AdvertisingListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void TestModeAdClient::initialise(const std::string& gameId, bool testMode) {
    if (!testMode) {
        pending_.push_back({Event::Error, "Only test advertisements are available in this build"});
        return;
    }
    gameId_ = gameId;
    if (initialised_) return;
    initialised_ = true;
    loaded_ = false;
    loadLeft_ = loadSeconds;
}

bool TestModeAdClient::isReady(const std::string& placementId) const {
    return initialised_ && loaded_ && !showing_ &&
           std::find(placements.begin(), placements.end(), placementId) != placements.end();
}

void TestModeAdClient::show(const std::string& placementId) {
    if (!isReady(placementId)) {
        pending_.push_back({Event::Finished, placementId, ShowResult::Failed});
        return;
    }
    if (!card_) buildCard();
    showing_ = true;
    loaded_ = false;
    countdownOver_ = false;
    placement_ = placementId;
    elapsed_ = 0;
    // The card covers the screen whatever the client's own object's place.
    card_->setPosition(engine::Vec3(0, 0, 0));
    card_->setShown(true);
    gameIdText_->text = "Game " + gameId_;
    countdownObject_->setShown(true);
    skip_->gameObject().setShown(true);
    close_->gameObject().setShown(false);
    setSecond(std::max(1, countdownSeconds));
    pending_.push_back({Event::Started, placementId});
}

void TestModeAdClient::setSecond(int second) {
    second_ = second;
    countdown_->text = engine::numberText(second);
    tick_->play();
}

void TestModeAdClient::update() {
    const float dt = engine::time().unscaledDeltaTime;
    if (showing_ && !countdownOver_) {
        elapsed_ += dt;
        const float left = static_cast<float>(std::max(1, countdownSeconds)) - elapsed_;
        if (left <= 0) {
            countdownOver_ = true;
            countdownObject_->setShown(false);
            skip_->gameObject().setShown(false);
            close_->gameObject().setShown(true);
            done_->play();
        } else if (const int second = static_cast<int>(std::ceil(left)); second < second_) {
            setSecond(second);
        }
    }
    if (initialised_ && !loaded_ && !showing_) {
        loadLeft_ -= dt;
        if (loadLeft_ <= 0) {
            loaded_ = true;
            for (const std::string& p : placements) pending_.push_back({Event::Ready, p});
        }
    }
    deliver();
}

void TestModeAdClient::endAd(ShowResult result) {
    if (!showing_) return;
    showing_ = false;
    card_->setShown(false);
    loadLeft_ = loadSeconds;  // the next video loads after this one
    pending_.push_back({Event::Finished, placement_, result});
}

void TestModeAdClient::deliver() {
    // Callbacks may show another advertisement or remove listeners, so work on copies.
    std::vector<Event> events;
    events.swap(pending_);
    for (const Event& e : events) {
        for (AdvertisingListener* l : std::vector<AdvertisingListener*>(listeners_)) {
            if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) continue;
            switch (e.kind) {
                case Event::Ready: l->onAdsReady(e.text); break;
                case Event::Error: l->onAdsError(e.text); break;
                case Event::Started: l->onAdsStart(e.text); break;
                case Event::Finished: l->onAdsFinish(e.text, e.result); break;
            }
        }
    }
}

void TestModeAdClient::buildCard() {
    engine::Scene& s = scene();
    // A child of this object, so removing the client takes its card along.
    card_ = &s.createObject("Test Ad Card", &gameObject());
    card_->setShown(false);
    card_->addComponent<engine::Canvas>().sortingOrder = sortingOrder;
    // Covers any window shape and swallows every touch meant for the game below.
    kit::panel(*card_, "Shade", "fade_black", {6000, 6000}, {}, true).color =
        palette::blackAt(0.85f);
    kit::panel(*card_, "Picture", "ad_card", {1080, 1920}, {}, true);

    const kit::TextStyle onCard = kit::TextStyle().shadowed(palette::inkAt(0.55f));
    kit::text(kit::child(*card_, "Title", {0, 720}), "Test Ad", 140, {1000, 200}, onCard);
    kit::text(kit::child(*card_, "Subtitle", {0, 590}), "Rewarded video - test mode", 52,
              {1000, 90});
    gameIdText_ = &kit::text(kit::child(*card_, "Game Id", {0, -880}), "", 36, {1000, 70},
                             kit::style::inkOnCream);

    // Under the picture's television, whose screen already shows a play sign.
    countdownObject_ = &kit::child(*card_, "Countdown", {0, -420});
    countdown_ =
        &kit::text(*countdownObject_, "", 190, {600, 220}, onCard.shadowed(onCard.shadow, {0, -8}));

    skip_ = &kit::captionedButton(*card_, "Skip", "btn_orange", "Skip", {0, -640});
    skip_->onClick.push_back([this] { endAd(ShowResult::Skipped); });
    close_ = &kit::captionedButton(*card_, "Close", "btn_green", "Close", {0, -640});
    close_->onClick.push_back([this] { endAd(ShowResult::Finished); });

    tick_ = &kit::sound(*card_, "ad_tick");
    done_ = &kit::sound(*card_, "ad_done");
}

void TestModeAdClient::onDestroy() {
    listeners_.clear();
    pending_.clear();
}

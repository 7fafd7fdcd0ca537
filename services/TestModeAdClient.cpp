#include "services/TestModeAdClient.h"

#include <algorithm>
#include <cmath>

#include "data/AssetRegistry.h"
#include "data/InventoryObject.h"
#include "effects/EaseShow.h"
#include "effects/PressedLabel.h"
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
    // Room for a show's events (ready, started, finished) and a few listeners from the start.
    for (auto* list : {&pending_, &delivering_}) list->reserve(4);
    listenersNow_.reserve(4);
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
    ease_->Show();
    countdownObject_->setShown(true);
    skip_->gameObject().setShown(true);
    close_->gameObject().setShown(false);
    setSecond(std::max(1, countdownSeconds));
    progress_->fillAmount = 0;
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
        const float total = static_cast<float>(std::max(1, countdownSeconds));
        const float left = total - elapsed_;
        progress_->fillAmount = std::clamp(elapsed_ / total, 0.f, 1.f);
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
    ease_->Hide();
    loadLeft_ = loadSeconds;  // the next video loads after this one
    pending_.push_back({Event::Finished, placement_, result});
}

void TestModeAdClient::deliver() {
    if (pending_.empty()) return;
    // Callbacks may show another advertisement or remove listeners, so work on copies; the
    // copies are kept, so a delivery allocates nothing once they have room.
    delivering_.swap(pending_);
    for (const Event& e : delivering_) {
        listenersNow_.assign(listeners_.begin(), listeners_.end());
        for (AdvertisingListener* l : listenersNow_) {
            if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) continue;
            switch (e.kind) {
                case Event::Ready: l->onAdsReady(e.text); break;
                case Event::Error: l->onAdsError(e.text); break;
                case Event::Started: l->onAdsStart(e.text); break;
                case Event::Finished: l->onAdsFinish(e.text, e.result); break;
            }
        }
    }
    delivering_.clear();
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

    // Every word sits on a ribbon or a panel of its own, never on the busy picture.
    kit::panel(*card_, "Title Ribbon", "banner", {940, 247}, {0, 740});
    InventoryObject& words = inventory ? *inventory : data::assets().inventory();
    engine::Text& title =
        kit::text(kit::child(*card_, "Title", {0, 757}), "Test advertisement", 58, {640, 100},
                  kit::TextStyle().shadowed(palette::titleRed, {0, -6}));
    kit::localized(title, words, {"Publicité de test", "テスト広告", "测试广告"});

    kit::panel(*card_, "Info Panel", "panel_small", {800, 520}, {0, -560});
    engine::Text& subtitle =
        kit::text(kit::child(*card_, "Subtitle", {0, -372}), "Rewarded video · test mode", 40,
                  {720, 60}, palette::inkSoft);
    kit::localized(
        subtitle, words,
        {"Vidéo récompensée · mode test", "リワード動画・テストモード", "激励视频·测试模式"});
    countdownObject_ = &kit::child(*card_, "Countdown", {0, -456});
    countdown_ = &kit::text(*countdownObject_, "", 110, {300, 120}, kit::style::inkOnCream);
    // The bar fills smoothly over the whole video, so something moves between the ticks.
    engine::GameObject& bar = kit::child(*card_, "Countdown Bar", {0, -548});
    kit::panel(bar, "Countdown Bar Frame", "exp_bar_frame", {620, 62});
    progress_ = &kit::panel(bar, "Countdown Bar Fill", "exp_bar_fill", {620, 62});

    auto cardButton = [&](const char* name, const char* family, const kit::Translations& t) {
        engine::Button& b = kit::captionedButton(*card_, name, family, name, {0, -690});
        engine::GameObject* caption = b.gameObject().findChild("Caption");
        kit::localized(*caption->getComponent<engine::Text>(), words, t);
        auto& sink = caption->addComponent<PressedLabel>();
        sink.face = b.gameObject().getComponent<engine::Image>();
        sink.drop = 9;
        return &b;
    };
    skip_ = cardButton("Skip", "btn_orange", {"Passer", "スキップ", "跳过"});
    skip_->onClick.push_back([this] { endAd(ShowResult::Skipped); });
    close_ = cardButton("Close", "btn_green", {"Fermer", "閉じる", "关闭"});
    close_->onClick.push_back([this] { endAd(ShowResult::Finished); });
    // Escape leaves the advert the way a finger would: skipped while it plays, closed after.
    skip_->wayBack = close_->wayBack = true;

    tick_ = &kit::sound(*card_, "ad_tick");
    done_ = &kit::sound(*card_, "ad_done");

    // The card fades in and out on the real clock rather than snapping over the frozen game.
    ease_ = &gameObject().addComponent<EaseShow>();
    ease_->target = card_;
}

void TestModeAdClient::onDestroy() {
    listeners_.clear();
    pending_.clear();
}

#pragma once
// What an advertising client tells the game. Every callback arrives on the main thread, between
// frames' work (from a frame hook), never from inside the call that caused it.
#include <string>

// How a shown advertisement ended, as the client reports it.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

class AdvertisingListener {
  public:
    virtual ~AdvertisingListener() = default;

    // The placement can be shown now.
    virtual void onAdsReady(const std::string& /*placementId*/) {}
    // The client could not initialise or serve; `message` is for people, not for code.
    virtual void onAdsError(const std::string& /*message*/) {}
    virtual void onAdsStart(const std::string& /*placementId*/) {}
    // The advertisement is gone from the screen. A listener may remove itself from here.
    virtual void onAdsFinish(const std::string& /*placementId*/, ShowResult /*result*/) {}
};

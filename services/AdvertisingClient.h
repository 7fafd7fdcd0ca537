#pragma once
// An advertising service as the game sees it. The embedded default is TestModeAdClient.
#include <string>

#include "services/AdvertisingListener.h"

class AdvertisingClient {
  public:
    virtual ~AdvertisingClient() = default;

    // Listeners are not owned; one must be removed before it goes away.
    virtual void addListener(AdvertisingListener* listener) = 0;
    virtual void removeListener(AdvertisingListener* listener) = 0;

    // Starts loading advertisements for `gameId`; readiness is reported later (onAdsReady).
    virtual void initialise(const std::string& gameId, bool testMode) = 0;
    virtual bool isReady(const std::string& placementId) const = 0;
    // Plays the placement. One that is not ready ends at once as Failed (reported later).
    virtual void show(const std::string& placementId) = 0;
};

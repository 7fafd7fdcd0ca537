#include "services/ServicesManager.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "services/LeaderboardId.h"
#include "services/PlayGamesServices.h"

ServicesManager* ServicesManager::instance = nullptr;

namespace {
// The kept manager: attached to no object, so no scene's end can take it.
std::unique_ptr<ServicesManager>& kept() {
    static std::unique_ptr<ServicesManager> manager;
    return manager;
}
}  // namespace

void ServicesManager::awake() {
    TestSingleton();
}

void ServicesManager::TestSingleton() {
    if (instance) {
        scene().remove(gameObject());
        return;
    }
    kept() = std::make_unique<ServicesManager>();
    instance = kept().get();
}

void ServicesManager::SubmitScore(int32_t score) {
    PlayGamesServices::AddScoreToLeaderboard(services::kLeaderboardId, score);
}

void ServicesManager::releaseInstance() {
    instance = nullptr;
    kept().reset();
}

#include "services/ServicesManager.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"
#include "services/LeaderboardId.h"
#include "services/PlayGamesServices.h"

namespace {
// The kept manager: attached to no object, so no scene's end can take it; the run owns it.
struct KeptManager : engine::RunService {
    std::unique_ptr<ServicesManager> manager;
};

std::unique_ptr<ServicesManager>& kept() {
    return engine::Runtime::current().service<KeptManager>().manager;
}
}  // namespace

ServicesManager* ServicesManager::instance() { return kept().get(); }

void ServicesManager::awake() { TestSingleton(); }

void ServicesManager::TestSingleton() {
    if (instance()) {
        scene().remove(gameObject());
        return;
    }
    kept() = std::make_unique<ServicesManager>();
}

void ServicesManager::SubmitScore(int32_t score) {
    PlayGamesServices::AddScoreToLeaderboard(services::kLeaderboardId, score);
}

void ServicesManager::releaseInstance() { kept().reset(); }

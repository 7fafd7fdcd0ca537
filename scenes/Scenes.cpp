#include "scenes/Scenes.h"

#include "engine/core/SceneManager.h"

void registerScenes() {
    engine::scenes().add("PP_Panic", {1.f, buildPlayScene});
    engine::scenes().add("PP_MainMenu", {1.f, buildMenuScene});
}

std::string firstSceneName() { return "PP_Panic"; }

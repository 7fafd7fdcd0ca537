#include "scenes/Scenes.h"

#include "engine/core/SceneManager.h"

void registerScenes() {
    engine::scenes().add("PP_Panic", {1.f, buildPlayScene});
    engine::scenes().add("PP_MainMenu", {1.f, buildMenuScene});
    engine::scenes().add("PP_Splash", {1.f, buildSplashScene});
}

std::string firstSceneName() { return "PP_Splash"; }

#include "scenes/Scenes.h"

#include "engine/core/SceneManager.h"

void registerScenes() {
    engine::scenes().add("PP_Panic", {1.f, buildPlayScene});
    // The menu's carousel flings in reference pixels: 100 of them to a Box2D metre.
    engine::scenes().add("PP_MainMenu", {100.f, buildMenuScene});
    engine::scenes().add("PP_Splash", {1.f, buildSplashScene});
}

std::string firstSceneName() { return "PP_Splash"; }

#pragma once
// The game's scenes, registered by name with the scene manager.
#include <string>

namespace engine {
class Scene;
}

void registerScenes();
std::string firstSceneName();
void buildPlayScene(engine::Scene& scene);    // "PP_Panic"
void buildMenuScene(engine::Scene& scene);    // "PP_MainMenu"
void buildSplashScene(engine::Scene& scene);  // "PP_Splash", the first scene

#include "scenes/Scenes.h"

#include "engine/core/SceneManager.h"

void registerScenes() { engine::scenes().add("PP_Panic", {1.f, buildPlayScene}); }

std::string firstSceneName() { return "PP_Panic"; }

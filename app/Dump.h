#pragma once
// A JSON summary of a scene's objects, for automation and bug reports.
#include <string>

namespace engine {
class Scene;
}

std::string dumpScene(const engine::Scene& scene, long frame);

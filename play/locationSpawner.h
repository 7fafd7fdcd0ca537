#pragma once
// Builds the row of bounce locations when the scene starts. The spawner's height is the floor
// of the whole play field.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

class locationSpawner : public engine::Component {
  public:
    int locationNumber = 3;
    float paddingAmount = 0;
    engine::Template locationPrefab;
    std::vector<engine::GameObject*> locations;
    std::vector<engine::GameObject*> locationsTransform;  // the same objects, read as positions
    float startXPosition = -7.528126f;
    bool hasFinishedInitializing = false;

    void start() override;
};

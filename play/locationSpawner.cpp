#include "play/locationSpawner.h"

#include "engine/core/GameObject.h"

void locationSpawner::start() {
    engine::GameObject& self = gameObject();
    const float left = startXPosition - paddingAmount;
    engine::Vec3 p = self.position();
    self.setPosition(engine::Vec3(left, p.y, p.z));
    // Spacing from the left end to its mirror image; with a negative end the row runs left to
    // right in list order and neither end itself carries a location.
    const float spacing = (left + left) / static_cast<float>(locationNumber + 1);
    for (int i = 1; i <= locationNumber; ++i) {
        const engine::Vec3 at =
            self.position() + engine::Vec3(-spacing * static_cast<float>(i), 0, 0);
        engine::GameObject& loc = scene().instantiate(
            locationPrefab ? locationPrefab
                           : engine::Template([](engine::Scene& s) -> engine::GameObject& {
                                 return s.createObject("Bounce Location");
                             }),
            at, self.rotation(), &self);
        locations.push_back(&loc);
    }
    for (engine::GameObject* l : locations) locationsTransform.push_back(l);
    hasFinishedInitializing = true;
}

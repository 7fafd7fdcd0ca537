#pragma once
// Submits each finished game's score to the leaderboard. One manager serves the whole app run.
// Our scenes own their objects outright, so the kept manager lives outside every scene and the
// component placed in a scene is a front: the first front to be created makes the kept manager
// `instance`; a front that comes with a later scene load finds it there and removes its object.
#include <cstdint>

#include "engine/core/Component.h"

class ServicesManager : public engine::Component {
  public:
    // The run's kept manager, null until the first front is created. It survives scene
    // changes, so a scene may hand it to gameOver whichever scene created it.
    static ServicesManager* instance();

    void awake() override;  // TestSingleton()
    void TestSingleton();
    // Reports the score to the leaderboard; uses nothing of the object it is called on.
    void SubmitScore(int32_t score);

    // Forgets the kept manager (tests; the run's end).
    static void releaseInstance();
};

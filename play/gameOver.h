#pragma once
// The end of a game: freezes the field. (The full end-and-reset sequence grows from here.)
#include "engine/core/Component.h"

class gameOver : public engine::Component {
public:
    bool gameHasEnded = false;
    void GameOver();
};

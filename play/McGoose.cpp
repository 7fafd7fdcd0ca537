/*
 * Counts presses and, from the tenth on, honks, saves the skins, sets the mode flag and asks the
 * menu to start a game.
 */
#include "play/McGoose.h"

#include "data/GameInfoObject.h"
#include "data/InventoryObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "menu/MenuController.h"

void McGoose::start() {
    if (auuuoooghObject) auuoooghh = auuuoooghObject->getComponent<engine::AudioSource>();
}

void McGoose::IncreaseCounter() {
    // The count rises before the test: the ninth press returns here, the tenth goes on.
    if (++counter <= 9) return;
    if (auuoooghh) auuoooghh->play();
    if (inventory) {
        inventory->equippedDuckSkin = duckSkin;
        inventory->equippedBallSkinOne = ballSkin;
        inventory->equippedBallSkinTwo = ballSkin;
        inventory->Save();
    }
    if (gameInfo) gameInfo->mcGooseMode = true;
    if (menuController) menuController->StartGame();
}

void McGoose::ResetCounter() { counter = 0; }

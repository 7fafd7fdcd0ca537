/*
 * Lowers the shared intro flag at quit, if one is set.
 */
#include "data/IntroFlagReset.h"

#include "data/GameInfoObject.h"

void IntroFlagReset::onApplicationQuit() {
    if (gameIntro) gameIntro->introHasPlayed = false;
}

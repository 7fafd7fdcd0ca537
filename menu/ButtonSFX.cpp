/*
 * Plays a button's press or release sound; a null source stays silent.
 */
#include "menu/ButtonSFX.h"

#include "engine/audio/AudioSource.h"

void ButtonSFX::ButtonPressed() {
    if (pressedStateSFX) pressedStateSFX->play();
}

void ButtonSFX::ButtonReleased() {
    if (releasedStateSFX) releasedStateSFX->play();
}

/*
 * On start, and only when the mode flag is set, swaps the killer list, the sprites and the audio
 * clips for the mode's own, skipping whatever is not bound.
 */
#include "play/McGooseMode.h"

#include "data/GameInfoObject.h"
#include "data/ItemObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Graphics.h"
#include "play/CollectableSpawnerNew.h"

void McGooseMode::start() {
    if (!gameInfo || !gameInfo->mcGooseMode) return;
    if (collectableSpawn) {
        // Twice: a killer pair draws a second entry unlike the first, which must always exist.
        collectableSpawn->killerCollectables.clear();
        collectableSpawn->killerCollectables.push_back(duckPrefab);
        collectableSpawn->killerCollectables.push_back(duckPrefab);
    }
    // Without a skin to take the sprite from, both renderers keep the picture they already have.
    if (playerSkin) {
        if (player) player->sprite = playerSkin->sprite;
        if (playerReflection) playerReflection->sprite = playerSkin->sprite;
    }
    for (engine::AudioSource* m : {music, music2})
        if (m) m->setClip(mcGooseMusic);
    if (death) death->setClip(mcGooseDeath);
}

/*
 * Writes the record's level into a label once and shows the star only when that level equals
 * maxLevel exactly.
 */
#include "progression/UpdatePlayerLevel.h"

#include "data/InventoryObject.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"

void UpdatePlayerLevel::start() {
    if (!inventory) return;
    if (levelText) levelText->text = engine::numberText(inventory->playerLevel);
    if (star) star->setShown(inventory->playerLevel == maxLevel);
}

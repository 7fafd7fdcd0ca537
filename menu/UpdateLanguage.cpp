/*
 * Applies a language choice across the scene. The four setters pass a fixed index to set(), which
 * updates the record, the ticks and the labels gathered at start, then saves.
 */
#include "menu/UpdateLanguage.h"

#include "data/InventoryObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "menu/Language.h"
#include "menu/TextLanguage.h"

void UpdateLanguage::start() {
    for (TextLanguage* t : scene().findComponents<TextLanguage>(true)) textLanguages.push_back(t);
    // Without a record, -1 matches no index, so every tick is hidden.
    showTick(inventory ? language::pick(inventory->language) : -1);
}

void UpdateLanguage::SetEnglish() { set(0); }
void UpdateLanguage::SetFrench() { set(1); }
void UpdateLanguage::SetJapanese() { set(2); }
void UpdateLanguage::SetChinese() { set(3); }

void UpdateLanguage::set(int language) {
    // UpdateText() is given no language, so the record changes before the labels refresh. The
    // index is not checked: callers must pass 0 to 3.
    if (inventory) inventory->language = language::kIdentifiers[language];
    showTick(language);
    for (TextLanguage* t : textLanguages) {
        engine::logLine(t->gameObject().name);
        // A label whose object has stayed hidden has no text box yet; it applies the
        // language itself when it is first shown.
        t->UpdateText();
    }
    if (inventory) inventory->Save();
}

void UpdateLanguage::showTick(int language) {
    // The order must match the indexes the setters pass: 2 is Japanese in both.
    engine::GameObject* ticks[] = {englishTick, frenchTick, japaneseTick, chineseTick};
    for (int i = 0; i < 4; ++i)
        if (ticks[i]) ticks[i]->setShown(i == language);
}

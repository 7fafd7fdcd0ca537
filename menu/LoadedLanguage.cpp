#include "menu/LoadedLanguage.h"

#include "engine/core/Scene.h"
#include "menu/TextLanguage.h"

void LoadedLanguage::start() {
    // Labels not created yet have no text box and are skipped: they apply it when first shown.
    for (TextLanguage* t : scene().findComponents<TextLanguage>(true)) t->UpdateText();
}

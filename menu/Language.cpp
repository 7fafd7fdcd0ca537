/*
 * Compares a stored language identifier with the known ones and copies the matching variant onto a
 * label.
 */
#include "menu/Language.h"

#include "engine/render/Graphics.h"

namespace language {

int pick(const std::string& id) {
    for (size_t i = 0; i < kIdentifiers.size(); ++i)
        if (id == kIdentifiers[i]) return static_cast<int>(i);
    return -1;
}

bool LocalizedText::applyTo(engine::Text* label, const std::string& id) const {
    const std::string* t = text.pick(id);
    if (!label || !t) return false;
    label->text = *t;
    // The identifier that gave a text above also picks here, so neither pointer is null.
    label->face = *font.pick(id);
    if (const float size = *fontSize.pick(id); size > 0) label->fontSize = size;
    return true;
}

}  // namespace language

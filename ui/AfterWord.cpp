/*
 * Places the object after a word's drawn width, measuring again only when its text, face or size
 * changes.
 */
#include "ui/AfterWord.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/TextMeasure.h"

void AfterWord::place() {
    if (!word) return;
    if (word->text != measuredText_ || word->face != measuredFace_ ||
        word->fontSize != measuredSize_) {
        measuredText_ = word->text;
        measuredFace_ = word->face;
        measuredSize_ = word->fontSize;
        measuredWidth_ = engine::drawnTextSize(*word).x;
    }
    const engine::GameObject& w = word->gameObject();
    // Positions are box centres: a word at 100 in a box of 80 starts at 60.
    const float wordLeft = w.localPosition.x - word->size.x / 2;
    const float left = wordLeft + measuredWidth_ + gap;
    engine::Text* own = rightEdge > 0 ? gameObject().getComponent<engine::Text>() : nullptr;
    if (own) {
        // With no room left the box shrinks to zero width, never below, and its left edge stays
        // put.
        own->size.x = std::max(0.f, rightEdge - left);
        gameObject().localPosition.x = left + own->size.x / 2;
    } else {
        gameObject().localPosition.x = left + leftInset;
    }
}

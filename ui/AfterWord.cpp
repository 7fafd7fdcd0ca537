#include "ui/AfterWord.h"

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
    const float wordLeft = w.localPosition.x - word->size.x / 2;
    gameObject().localPosition.x = wordLeft + measuredWidth_ + gap + leftInset;
}

#include "ui/AfterWord.h"

#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/TextMeasure.h"

void AfterWord::place() {
    if (!word) return;
    const engine::GameObject& w = word->gameObject();
    const float wordLeft = w.localPosition.x - word->size.x / 2;
    gameObject().localPosition.x = wordLeft + engine::drawnTextSize(*word).x + gap + leftInset;
}

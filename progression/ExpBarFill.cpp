/*
 * Each frame the tip's local x becomes a fill fraction: with a half width of 100, x 50 gives 0.75.
 */
#include "progression/ExpBarFill.h"

#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"

void ExpBarFill::update() {
    if (!fill || !tip) return;
    const float half = fill->size.x / 2;
    // A width of 0 would divide by zero below.
    if (half <= 0) return;
    fill->fillAmount = engine::clamp01((half + tip->localPosition.x) / (2 * half));
}

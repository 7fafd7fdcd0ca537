/*
 * Finds the label on its own object at creation and records its size, then copies the picked
 * language's text, font and size onto it; later refreshes repeat only the copying.
 */
#include "menu/TextLanguage.h"

#include "data/InventoryObject.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "menu/Language.h"

void TextLanguage::awake() {
    textBox = gameObject().getComponent<engine::Text>();
    if (textBox) sceneFontSize_ = textBox->fontSize;
    UpdateText();
}

void TextLanguage::UpdateText() {
    if (!textBox || !inventory) return;
    struct Variant {
        const std::string* text;
        engine::FontFace font;
        float size;
    };
    const language::Variants<Variant> variants{{&english, englishFont, englishFontSize},
                                               {&french, frenchFont, frenchFontSize},
                                               {&japanese, japaneseFont, japaneseFontSize},
                                               {&chinese, chineseFont, chineseFontSize}};
    const Variant* v = variants.pick(inventory->language);
    if (!v) return;
    textBox->text = *v->text;
    textBox->face = v->font;
    // Falling back to the recorded size undoes an earlier language: a label of 30 shrunk to 24
    // returns to 30 when the next language has 0.
    textBox->fontSize = v->size > 0 ? v->size : sceneFontSize_;
}

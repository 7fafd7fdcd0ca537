#pragma once
// Checks that localized words fit the labels that show them, as the player would read them in
// one language: laid out in the label's box with the label's face and size for that language.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"
#include "menu/Language.h"
#include "menu/TextLanguage.h"

namespace fit {

struct Shown {
    std::string where, text;
    engine::FontFace face;
    float size;
    const engine::Text* label;
};

// What a label's own TextLanguage gives it in the language (hidden labels have not applied it
// yet); the size is the label's own where none is set.
inline Shown variant(const TextLanguage& l, const std::string& lang) {
    const language::Variants<Shown> v{{"", l.english, l.englishFont, l.englishFontSize},
                                      {"", l.french, l.frenchFont, l.frenchFontSize},
                                      {"", l.japanese, l.japaneseFont, l.japaneseFontSize},
                                      {"", l.chinese, l.chineseFont, l.chineseFontSize}};
    Shown s = *v.pick(lang);
    s.where = l.gameObject().name;
    s.label = l.gameObject().getComponent<engine::Text>();
    if (s.size <= 0) s.size = s.label->fontSize;
    return s;
}

// Every TextLanguage label of the scene, shown or hidden, in the language.
inline std::vector<Shown> localizedLabels(engine::Scene& scene, const std::string& lang) {
    std::vector<Shown> all;
    for (TextLanguage* l : scene.findComponents<TextLanguage>(true))
        all.push_back(variant(*l, lang));
    return all;
}

// Words a component writes into `on` (which may carry its own TextLanguage for the size).
inline Shown written(const char* where, const language::LocalizedText& w, engine::Text* on,
                     const std::string& lang) {
    float size = *w.fontSize.pick(lang);
    if (size <= 0) {
        const auto* own = on->gameObject().getComponent<TextLanguage>();
        size = own ? variant(*own, lang).size : on->fontSize;
    }
    return {where, *w.text.pick(lang), *w.font.pick(lang), size, on};
}

// Fails the test for every text that spills out of its label's box.
inline void expectFits(const std::vector<Shown>& all) {
    auto renderer = engine::Renderer::offscreen(8, 8);
    for (const Shown& s : all) {
        SCOPED_TRACE(s.where + ": " + s.text);
        const engine::Text& label = *s.label;
        auto measure = [&](const std::string& line) {
            return renderer->measureText(line, s.face, s.size).x;
        };
        const auto lines = engine::breakLines(s.text, label.wrap ? label.size.x : 0, measure);
        float widest = 0;
        std::string joined;
        for (const std::string& line : lines) {
            widest = std::max(widest, measure(line));
            joined += (joined.empty() ? "" : "\n") + line;
        }
        EXPECT_LE(widest, label.size.x);
        EXPECT_LE(renderer->measureText(joined, s.face, s.size).y, label.size.y);
    }
}

}  // namespace fit

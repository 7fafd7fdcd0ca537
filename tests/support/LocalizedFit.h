#pragma once
// Checks localized words as the player reads them in one language: laid out in the label's box
// with the label's face and size, shrunk and wrapped as the game draws them, on the smallest
// and the largest phone screen the game is made for. A text fails when it spills out of its
// box, when its font lacks one of its characters (it would show an empty box), when its last
// line is one lone letter, when a CJK text is not in its own language's face, or when it is
// set like English in a language with other customs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextLayout.h"
#include "menu/Language.h"
#include "menu/TextLanguage.h"

namespace fit {

struct Shown {
    std::string where, text;
    engine::FontFace face;
    float size;
    const engine::Text* label = nullptr;
    std::string lang;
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
    s.lang = lang;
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
    return {where, *w.text.pick(lang), *w.font.pick(lang), size, on, lang};
}

// The screens' scales against the 1080 x 1920 reference: a 540 x 960 phone and a 1080 x 1920 one.
inline constexpr float kScreenScales[] = {0.5f, 1.f};

inline std::u32string codepoints(const std::string& utf8) {
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) out += engine::nextCodepoint(utf8, i);
    return out;
}

// The customs of the language the text is written in, on its characters.
inline void expectTypography(const Shown& s) {
    const std::u32string c = codepoints(s.text);
    const bool cjkLanguage = s.lang == "Japanese" || s.lang == "Chinese";
    const bool hasCjk = std::any_of(c.begin(), c.end(), engine::isCjk);
    EXPECT_EQ(s.text.find("..."), std::string::npos) << "three stops for an ellipsis";
    for (size_t i = 0; i + 1 < c.size(); ++i)
        if ((c[i] == 'x' || c[i] == 'X') && c[i + 1] >= '0' && c[i + 1] <= '9' &&
            (i == 0 || c[i - 1] == ' '))
            ADD_FAILURE() << "a letter x for a times sign";
    if (s.lang == "French") {
        for (size_t i = 0; i + 1 < c.size(); ++i) {
            if (c[i] == ' ' && std::u32string_view(U"!?:;").find(c[i + 1]) != std::u32string::npos)
                ADD_FAILURE() << "a breaking space before a French " << static_cast<char>(c[i + 1]);
            if (c[i] != ' ' && c[i] != 0xa0 && c[i] != 0x202f &&
                std::u32string_view(U"!?;").find(c[i + 1]) != std::u32string::npos)
                ADD_FAILURE() << "no space before a French " << static_cast<char>(c[i + 1]);
        }
        EXPECT_EQ(s.text.find('\''), std::string::npos) << "a typewriter apostrophe";
    }
    if (cjkLanguage && hasCjk) {
        EXPECT_TRUE(s.face ==
                    (s.lang == "Japanese" ? engine::FontFace::Japanese : engine::FontFace::Chinese))
            << "not in the language's own face";
        for (size_t i = 0; i < c.size(); ++i) {
            const bool afterCjk = i > 0 && engine::isCjk(c[i - 1]);
            const bool beforeCjk = i + 1 < c.size() && engine::isCjk(c[i + 1]);
            if (std::u32string_view(U"!?,.:;").find(c[i]) != std::u32string::npos && afterCjk)
                ADD_FAILURE() << "half-width punctuation after CJK text";
            if (c[i] == ' ' && afterCjk && beforeCjk) ADD_FAILURE() << "a space inside CJK text";
            if (c[i] == U'…' && (i + 1 >= c.size() || c[i + 1] != U'…') &&
                (i == 0 || c[i - 1] != U'…'))
                ADD_FAILURE() << "a single … where CJK text takes ……";
            // Japanese sets a full-width space after a ！ or ？ that does not end the text.
            if (s.lang == "Japanese" && (c[i] == U'！' || c[i] == U'？') && beforeCjk &&
                c[i + 1] != 0x3000 && !engine::isPunctuation(c[i + 1]))
                ADD_FAILURE() << "no full-width space after a mid-sentence " << s.text;
        }
    }
}

// Fails the test for every text that would not read well where it is shown.
inline void expectFits(const std::vector<Shown>& all) {
    engine::TextCache cache(nullptr);
    uint64_t frame = 0;
    for (const Shown& s : all) {
        SCOPED_TRACE(s.where + " in " + (s.lang.empty() ? "?" : s.lang) + ": " + s.text);
        if (!s.lang.empty()) expectTypography(s);
        if (s.text.empty()) continue;
        const engine::Text& label = *s.label;
        for (float k : kScreenScales) {
            SCOPED_TRACE("at " + std::to_string(static_cast<int>(1080 * k)) + " px wide");
            const int px = std::max(1, static_cast<int>(std::lround(s.size * k)));
            const int w = static_cast<int>(std::floor(label.size.x * k));
            const int h = static_cast<int>(std::floor(label.size.y * k));
            const engine::TextCache::Block& b =
                cache.fit(s.text, s.face, px, w, h, label.wrap, ++frame);
            ASSERT_GE(b.file, 0) << "no font";
            EXPECT_TRUE(engine::fonts().covers(b.file, s.text))
                << "a character the font cannot draw, in " << engine::fonts().path(b.file);
            if (w > 0) {
                EXPECT_LE(b.width, w) << "wider than its box";
            }
            EXPECT_LE(b.height, h) << "taller than its box";
            if (b.lines.size() >= 2) {
                const std::string& last = b.lines.back().text;
                const bool ownParagraph = s.text.size() > last.size() &&
                                          s.text.compare(s.text.size() - last.size() - 1,
                                                         std::string::npos, "\n" + last) == 0;
                EXPECT_FALSE(engine::isLoneLine(last) && !ownParagraph)
                    << "a lone last line: " << last;
            }
        }
    }
}

}  // namespace fit

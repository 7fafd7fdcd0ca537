#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextLayout.h"

namespace engine {
namespace {

// Every code point one unit wide, so widths are character counts.
float countChars(const std::string& s) {
    float n = 0;
    for (size_t i = 0; i < s.size(); ++n) nextCodepoint(s, i);
    return n;
}

TEST(TextLayoutTest, BreaksLines) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
        const char* lang = nullptr;
    } cases[] = {
        {"one\ntwo\n\nthree", 0, {"one", "two", "", "three"}},
        {"a long line of words", 0, {"a long line of words"}},
        {"a long line of words", 9, {"a long", "line of", "words"}},
        {"tiny\nand a long one", 6, {"tiny", "and a", "long", "one"}},
        {"abcdefghij xy", 4, {"abcd", "efgh", "ij", "xy"}},  // over-wide word split
        {"スコア 最高", 4, {"スコア", "最高"}},
        {"再来一次吧。好", 5, {"再来一次", "吧。好"}, "zh"},  // 。never starts a line
        {"「最高」分", 2, {"「最", "高」", "分"}, "zh"},      // 「 never ends one
        {"Score最高分", 6, {"Score最", "高分"}, "zh"},
        {"Prête à jouer", 6, {"Prête", "à", "jouer"}},
        // "!" stays on its word, after a plain or a no-break space.
        {"Tu as gagné !", 11, {"Tu as", "gagné !"}, "fr"},
        {"Tu as gagné\u00a0!", 11, {"Tu as", "gagné\u00a0!"}, "fr"},
        // No line starts with the closing marks; the last line keeps more than one letter.
        {"最高分游戏结束", 3, {"最高分", "游戏", "结束"}, "zh"},
        {"これでいいよ、しよう！", 5, {"これでいい", "よ、し", "よう！"}, "ja"},
        {"「いいね」と言った。", 4, {"「いい", "ね」と", "言った。"}, "ja"},
        {"もう一回？　いいよ！", 5, {"もう一回？", "いいよ！"}, "ja"},
        // Nor with a small kana or the long mark: the letter before goes down with it.
        {"準備ばっちり", 3, {"準備", "ばっ", "ちり"}, "ja"},
        {"ボールをキャッチ", 5, {"ボールを", "キャッチ"}, "ja"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(breakLines(c.text, c.width, countChars, c.lang), c.lines)
            << c.text << " in " << c.width;
    }
}

TEST(TextLayoutTest, DecodesUtf8AndReplacesBadBytes) {
    const std::string text = "aé最\xF0\x9F\x90\xA4\xff\xe6\x9c";
    std::u32string got;
    for (size_t i = 0; i < text.size();) got += nextCodepoint(text, i);
    EXPECT_EQ(got, U"aé最\U0001F424\uFFFD\uFFFD");
}

}  // namespace
}  // namespace engine

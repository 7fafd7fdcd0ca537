// The real play scene in each language: its labels speak the record's language from the first
// frame, the words its components write follow it, and every localized text fits its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"
#include "menu/Language.h"
#include "menu/TextLanguage.h"
#include "progression/GameOverUI.h"
#include "progression/LevelSystemScript.h"
#include "services/AdManager.h"
#include "tests/play/InPlay.h"

namespace {

struct LanguageInPlay : InPlay, ::testing::WithParamInterface<const char*> {
    // The record holds the language before the scene's labels are created, as after the splash.
    void SetUp() override {
        data::assets().inventory().language = GetParam();
        InPlay::SetUp();
    }
    engine::Text* text(const char* name) {
        return scene().findAny(name)->getComponent<engine::Text>();
    }
};

struct Seen {
    std::string text;
    engine::FontFace face;
};
bool operator==(const Seen& a, const Seen& b) { return a.text == b.text && a.face == b.face; }
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << '"' << s.text << "\" in face " << static_cast<int>(s.face);
}

using JapaneseInPlay = LanguageInPlay;

TEST_P(JapaneseInPlay, FromTheFirstFrameToTheGameOverScreen) {
    const auto ja = engine::FontFace::Japanese;
    auto seen = [&](const char* name) {
        engine::Text* t = text(name);
        return Seen{t->text, t->face};
    };
    frames(1);
    EXPECT_EQ(seen("Ready Text"), (Seen{"よーい", ja}));
    EXPECT_EQ(seen("Paused Title"), (Seen{"一時停止", ja}));
    playThroughTheIntro();
    EXPECT_EQ(seen("Ready Text"), (Seen{"ドン！", ja}));

    ender().gameCanEnd = true;
    ender().GameOver();
    ASSERT_TRUE(framesUntil([&] { return scene().find("Counters") != nullptr; }));
    ASSERT_TRUE(framesUntil([&] { return text("Title")->text != "Game Over"; }, 120));
    EXPECT_EQ(seen("Title"), (Seen{"ゲームオーバー", ja}));
    EXPECT_EQ(seen("Best Text"), (Seen{"最高", ja}));
    EXPECT_EQ(seen("Level Word"), (Seen{"レベル", ja}));
    EXPECT_EQ(seen("EXP Button Label"), (Seen{"経験値2倍", ja}));
    EXPECT_EQ(seen("Ad Message").face, ja);
    ASSERT_TRUE(framesUntil([&] { return scene().find("Play Again Button Label") != nullptr; }));
    EXPECT_EQ(seen("Play Again Button Label"), (Seen{"もう一度", ja}));
    EXPECT_EQ(seen("Menu Button Label"), (Seen{"メニュー", ja}));
}

INSTANTIATE_TEST_SUITE_P(Record, JapaneseInPlay, ::testing::Values("Japanese"));

// Started straight into the play scene, the labels shown at load are created before the scene
// reads the save file; they still show the saved language from the first frame.
struct SavedLanguageInPlay : InPlay {
    void SetUp() override {
        data::assets().inventory().language = "Chinese";
        ASSERT_TRUE(data::assets().inventory().Save());
        data::assets().inventory().language = "English";
        InPlay::SetUp();
    }
};

TEST_F(SavedLanguageInPlay, TheFirstSceneShowsTheSavedLanguageFromItsFirstFrame) {
    frames(1);
    const auto* ready = scene().findAny("Ready Text")->getComponent<engine::Text>();
    EXPECT_EQ(ready->text, "准备好？");
    EXPECT_EQ(ready->face, engine::FontFace::Chinese);
    EXPECT_EQ(scene().findAny("Paused Title")->getComponent<engine::Text>()->text, "已暂停");
}

// Each localized text of the scene, as the player would read it in the language, laid out in
// the box of the label that shows it.
using FitInPlay = LanguageInPlay;

TEST_P(FitInPlay, EveryLocalizedTextFitsItsBox) {
    const std::string lang = GetParam();
    auto renderer = engine::Renderer::offscreen(8, 8);
    struct Shown {
        std::string where, text;
        engine::FontFace face;
        float size;
        const engine::Text* label;
    };
    // What a label's own TextLanguage gives it in the language (hidden labels have not
    // applied it yet); the size is the label's own where none is set.
    auto variant = [&](const TextLanguage& l) {
        const language::Variants<Shown> v{{"", l.english, l.englishFont, l.englishFontSize},
                                          {"", l.french, l.frenchFont, l.frenchFontSize},
                                          {"", l.japanese, l.japaneseFont, l.japaneseFontSize},
                                          {"", l.chinese, l.chineseFont, l.chineseFontSize}};
        Shown s = *v.pick(lang);
        s.where = l.gameObject().name;
        s.label = l.gameObject().getComponent<engine::Text>();
        if (s.size <= 0) s.size = s.label->fontSize;
        return s;
    };
    std::vector<Shown> all;
    for (TextLanguage* l : scene().findComponents<TextLanguage>(true)) all.push_back(variant(*l));
    ASSERT_FALSE(all.empty());
    // The words components write into labels that already carry the language's size.
    auto written = [&](const char* where, const language::LocalizedText& w, engine::Text* on) {
        ASSERT_NE(on, nullptr) << where;
        float size = *w.fontSize.pick(lang);
        if (size <= 0) {
            const auto* own = on->gameObject().getComponent<TextLanguage>();
            size = own ? variant(*own).size : on->fontSize;
        }
        all.push_back({where, *w.text.pick(lang), *w.font.pick(lang), size, on});
    };
    auto* ui = scene().findComponent<GameOverUI>(true);
    auto* levels = scene().findComponent<LevelSystemScript>(true);
    written("Go", intro().goText, intro().readyText);
    written("Game over title", ui->gameOverText, ui->gameOverTextObject);
    written("Level-up title", levels->rewardText, levels->gameOverText);
    written("Level word", levels->levelWordText, levels->level);
    written("Max level word", levels->maxLevelText, levels->level);
    auto* ads = scene().findComponent<AdManager>(true);
    // The advertising messages take turns in the offer's label.
    written("Advert offer",
            {{ads->engDefaultMessage, ads->freDefaultMessage, ads->japDefaultMessage,
              ads->chiDefaultMessage}},
            ads->text);
    written("Advert error",
            {{ads->engAdErrorMessage, ads->freAdErrorMessage, ads->japAdErrorMessage,
              ads->chiAdErrorMessage}},
            ads->text);
    written("Advert skipped",
            {{ads->engAdSkippedMessage, ads->freAdSkippedMessage, ads->japAdSkippedMessage,
              ads->chiAdSkippedMessage}},
            ads->text);
    written("Advert finished",
            {{ads->engAdFinishedMessage, ads->freAdFinishedMessage, ads->japAdFinishedMessage,
              ads->chiAdFinishedMessage}},
            ads->text);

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

INSTANTIATE_TEST_SUITE_P(Languages, FitInPlay,
                         ::testing::Values("English", "French", "Japanese", "Chinese"));

}  // namespace

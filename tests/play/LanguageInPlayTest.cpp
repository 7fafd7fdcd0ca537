// The real play scene in each language: its labels speak the record's language from the first
// frame, the words its components write follow it, and every localized text fits its box.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/TextMeasure.h"
#include "menu/Language.h"
#include "menu/TextLanguage.h"
#include "progression/GameOverUI.h"
#include "progression/LevelSystemScript.h"
#include "services/AdManager.h"
#include "tests/play/InPlay.h"
#include "tests/support/LocalizedFit.h"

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
    EXPECT_EQ(seen("Best Text"), (Seen{"ベスト", ja}));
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
    EXPECT_EQ(ready->text, "准备好了吗？");
    EXPECT_EQ(ready->face, engine::FontFace::Chinese);
    EXPECT_EQ(scene().findAny("Paused Title")->getComponent<engine::Text>()->text, "已暂停");
}

// Each localized text of the scene, as the player would read it in the language, laid out in
// the box of the label that shows it.
using FitInPlay = LanguageInPlay;

TEST_P(FitInPlay, EveryLocalizedTextFitsItsBox) {
    const std::string lang = GetParam();
    std::vector<fit::Shown> all = fit::localizedLabels(scene(), lang);
    ASSERT_FALSE(all.empty());
    // The words components write into labels that already carry the language's size.
    auto written = [&](const char* where, const language::LocalizedText& w, engine::Text* on) {
        ASSERT_NE(on, nullptr) << where;
        all.push_back(fit::written(where, w, on, lang));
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
    fit::expectFits(all);
}

// On the game-over screen the best score and the level number start past their words, however
// long the words run in the language, and the best score ends before the gem icon.
TEST_P(FitInPlay, NumbersStartPastTheirWords) {
    ender().gameCanEnd = true;
    ender().GameOver();
    ASSERT_TRUE(framesUntil([&] { return scene().find("Counters") != nullptr; }));
    // The play field has a best score of its own: these are the game-over screen's rows.
    engine::GameObject& bestRow = *scene().findAny("Best Row");
    engine::GameObject& levelRow = *scene().findAny("Level Row");
    bestRow.findChild("High Score Text")->getComponent<engine::Text>()->text = "99999";  // widest
    frames(2);
    auto left = [&](engine::GameObject& row, const char* name) {
        const engine::GameObject& o = *row.findChild(name);
        return o.localPosition.x - o.getComponent<engine::Text>()->size.x / 2;
    };
    auto drawnWidth = [&](engine::GameObject& row, const char* name) {
        return engine::drawnTextSize(*row.findChild(name)->getComponent<engine::Text>()).x;
    };
    const float bestEnd = left(bestRow, "Best Text") + drawnWidth(bestRow, "Best Text");
    EXPECT_GT(left(bestRow, "High Score Text"), bestEnd + 10);
    const engine::GameObject& gem = *bestRow.findChild("Gem Icon");
    EXPECT_LT(left(bestRow, "High Score Text") + drawnWidth(bestRow, "High Score Text"),
              gem.localPosition.x - gem.getComponent<engine::Image>()->size.x / 2 - 12);
    EXPECT_GT(left(levelRow, "Level Number"),
              left(levelRow, "Level Word") + drawnWidth(levelRow, "Level Word") + 10);
}

INSTANTIATE_TEST_SUITE_P(Languages, FitInPlay,
                         ::testing::Values("English", "French", "Japanese", "Chinese"));

}  // namespace

// The leaderboard screen in the player's language: its words, the dates as each language writes
// them, and every localized word fitting its label.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "data/AssetRegistry.h"
#include "data/InventoryObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"
#include "services/LeaderboardPanel.h"
#include "tests/support/LocalizedFit.h"
#include "tests/support/ObjectPath.h"

namespace {

// 7 March 2026 at noon UTC: the same day in every time zone from UTC-11 to UTC+11.
constexpr int64_t kSeventhOfMarch = 1772884800;

// French pads day and month to two digits, as in 07/03/2026, while Japanese and Chinese write 3月7日
// without padding. The two share the same date text but not the same font face. Lower-case english
// matches no language name exactly and still gets the English form.
TEST(LeaderboardDates, EachLanguageWritesTheDayItsOwnWay) {
    const struct {
        const char* language;
        const char* date;
        engine::FontFace face;
    } cases[] = {{"English", "Mar 7, 2026", engine::FontFace::Latin},
                 {"French", "07/03/2026", engine::FontFace::Latin},
                 {"Japanese", "2026年3月7日", engine::FontFace::Japanese},
                 {"Chinese", "2026年3月7日", engine::FontFace::Chinese},
                 {"english", "Mar 7, 2026", engine::FontFace::Latin}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(LeaderboardPanel::dateText(kSeventhOfMarch, c.language), c.date);
        EXPECT_EQ(LeaderboardPanel::dateFace(c.language), c.face);
    }
    // Two-digit days and months, and the last day of the year.
    EXPECT_EQ(LeaderboardPanel::dateText(1798718400, "French"), "31/12/2026");
    EXPECT_EQ(LeaderboardPanel::dateText(1798718400, "Japanese"), "2026年12月31日");
}

// Points at string literals, so a copy stays valid after the table it came from is gone. Comparing
// with a std::string compares the text, not the pointers.
struct Words {
    const char *title, *player, *empty, *back, *date;
};

struct LeaderboardInLanguage : ::testing::TestWithParam<const char*> {
    void SetUp() override {
        engine::setLogSink([](std::string_view) {});
        // The inventory is shared through the asset registry and keeps its language from test to
        // test, so each test sets its own before the scene begins.
        data::assets().inventory().language = GetParam();
        scene.begin();
    }
    std::string textOf(const std::string& path) {
        engine::GameObject* o = test_support::objectAt(scene.findAny("Leaderboard Panel"), path);
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    static Words words() {
        // The order is fixed: English, French, Japanese, Chinese. pick chooses by language, so a
        // row in the wrong place would test one language against another's words.
        const language::Variants<Words> all{
            {"Leaderboard", "Player", "No scores yet", "Back", "Mar 7, 2026"},
            {"Classement", "Joueur", "Pas encore de score", "Retour", "07/03/2026"},
            {"ランキング", "プレイヤー", "まだスコアがありません", "戻る", "2026年3月7日"},
            {"排行榜", "玩家", "还没有分数", "返回", "2026年3月7日"}};
        return *all.pick(GetParam());
    }
    engine::Scene scene{"PP_MainMenu"};
};

TEST_P(LeaderboardInLanguage, SpeaksThePlayersLanguageAndFits) {
    const Words w = words();
    // Opened without entries, so the notice about missing scores is on screen to be read and
    // measured.
    LeaderboardPanel::open(scene, {});
    EXPECT_EQ(textOf("Title"), w.title);
    EXPECT_EQ(textOf("Columns/Player"), w.player);
    EXPECT_EQ(textOf("Rows/Empty"), w.empty);
    EXPECT_EQ(textOf("Back Button/Caption"), w.back);
    fit::expectFits(fit::localizedLabels(scene, GetParam()));

    LeaderboardEntry best{1, "duckfan", 999, kSeventhOfMarch};
    // Opens the leaderboard again with two entries: the first gives the date to compare, the
    // second a long name to measure.
    LeaderboardPanel::open(scene, {best, {2, "a_rather_long_name", 5, kSeventhOfMarch}});
    scene.update(1 / 60.f);
    scene.endFrame();  // the empty notice's rows go
    EXPECT_EQ(textOf("Rows/Row 1/Date"), w.date);
    // The widest row the screen can show fits its columns too.
    std::vector<fit::Shown> cells;
    for (const char* cell : {"Rank", "Name", "Score", "Date"}) {
        engine::GameObject* row = scene.findAny("Row 2");
        ASSERT_NE(row, nullptr);
        auto* t = row->findChild(cell)->getComponent<engine::Text>();
        cells.push_back({cell, t->text, t->face, t->fontSize, t});
    }
    fit::expectFits(cells);
}

TEST_P(LeaderboardInLanguage, SaysWhichBoardItIsAndThePlayersPlaceAndFits) {
    LeaderboardPanel& panel = LeaderboardPanel::open(scene, {});
    // Each state of the line is shown and measured in turn, since its wording differs in length
    // and one that fits says nothing about the others.
    for (auto line : {LeaderboardPanel::BoardLine::Loading, LeaderboardPanel::BoardLine::Online,
                      LeaderboardPanel::BoardLine::ThisComputer}) {
        panel.showBoardLine(line);
        scene.update(1 / 60.f);
        scene.endFrame();
        fit::expectFits(fit::localizedLabels(scene, GetParam()));
    }
    // A seven-digit place makes the line long, so the fit check below covers far more than an
    // everyday rank.
    panel.showOwnPlace(OwnPlace{1234567, 999});
    // Same language order as in words(). The number stands in a different spot in each sentence,
    // so whole lines are compared.
    const char* own =
        *language::Variants<const char*>{"You: #1234567 · 999", "Vous : n° 1234567 · 999",
                                         "あなた：1234567位 · 999", "你：第1234567名 · 999"}
             .pick(GetParam());
    EXPECT_EQ(textOf("Own Place"), own);
    auto* t = scene.findAny("Own Place")->getComponent<engine::Text>();
    fit::expectFits({{"Own Place", t->text, t->face, t->fontSize, t}});
    // Twenty rows of the widest kind fit their narrower columns too.
    std::vector<LeaderboardEntry> twenty(
        20, LeaderboardEntry{20, "a_rather_long_name", 999, kSeventhOfMarch});
    // Each row gets the same entry, with a two-digit rank and a long name. The panel was opened
    // empty, so no older Row 20 is waiting to be removed and the lookup below finds the new one.
    panel.fill(twenty, LeaderboardPanel::kMostRows);
    std::vector<fit::Shown> cells;
    for (const char* cell : {"Rank", "Name", "Score", "Date"}) {
        auto* c = scene.findAny("Row 20")->findChild(cell)->getComponent<engine::Text>();
        cells.push_back({cell, c->text, c->face, c->fontSize, c});
    }
    fit::expectFits(cells);
}

// These are the exact names the language lookup expects. They are also the four for which words()
// has a row.
INSTANTIATE_TEST_SUITE_P(Languages, LeaderboardInLanguage,
                         ::testing::Values("English", "French", "Japanese", "Chinese"));

}  // namespace

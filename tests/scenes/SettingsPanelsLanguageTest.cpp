// The settings pages and the statistics card in each language: the words a player reads come
// in that language from the first frame, and every one fits its label. Set PP_PANEL_SHOTS to a
// folder to also get pictures of every page, in the language, at two screen sizes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "services/LeaderboardPanel.h"
#include "tests/scenes/PanelStage.h"
#include "tests/support/LocalizedFit.h"

namespace {

struct PanelsInLanguage : PanelStage, ::testing::WithParamInterface<const char*> {
    void SetUp() override {
        PanelStage::SetUp();
        inventory().language = GetParam();  // as the splash leaves it, before any label exists
    }
    std::string textAt(engine::GameObject& root, const std::string& path) {
        return under(root, path).getComponent<engine::Text>()->text;
    }
};

TEST_P(PanelsInLanguage, WordsComeInTheLanguageAndFit) {
    build();
    frames();
    struct Words {
        const char *settings, *back, *language, *stats, *playTime;
    };
    const language::Variants<Words> all{
        {"Settings", "Back", "Language", "Statistics", "Play time"},
        {"Réglages", "Retour", "Langue", "Statistiques", "Temps de jeu"},
        {"設定", "戻る", "言語", "記録", "プレイ時間"},
        {"设置", "返回", "语言", "统计", "游戏时间"}};
    const Words& w = *all.pick(GetParam());
    EXPECT_EQ(textAt(*panels.mainScreenSettingsMenu, "Title"), w.settings);
    EXPECT_EQ(textAt(*panels.mainScreenSettingsMenu, "Back Button/Caption"), w.back);
    EXPECT_EQ(textAt(*panels.mainScreenSettingsMenu, "Language Button/Caption"), w.language);
    EXPECT_EQ(textAt(*panels.languageMenu, "Title"), w.language);
    // The card's labels apply the language when it is first shown.
    showStatsPanel(*stats);
    frames();
    EXPECT_EQ(textAt(*stats, "Panel/Title"), w.stats);
    EXPECT_EQ(textAt(*stats, "Panel/Play Time/Caption"), w.playTime);

    fit::expectFits(fit::localizedLabels(*scene, GetParam()));
}

TEST_P(PanelsInLanguage, Pictures) {
    const char* dir = std::getenv("PP_PANEL_SHOTS");
    if (!dir) GTEST_SKIP() << "set PP_PANEL_SHOTS to a folder for pictures";
    const struct { int w, h; } sizes[] = {{1080, 1920}, {540, 960}};
    for (const auto& size : sizes) {
        engine::screen().width = size.w;
        engine::screen().height = size.h;
        inventory().musicMute = false;
        build(true);
        frames();
        auto renderer = engine::Renderer::offscreen(size.w, size.h);
        auto shoot = [&](const std::string& what) {
            frames(40);  // past every ease
            engine::drawScene(*scene, *renderer);
            renderer->endFrame();
            const std::string path = std::string(dir) + "/" + GetParam() + "-" + what + "-" +
                                     std::to_string(size.w) + ".png";
            EXPECT_TRUE(renderer->savePng(path)) << path;
        };
        button(*panels.mainScreenSettingsMenu, "Music Button").click();  // one muted channel
        showOnly(panels.mainScreenSettingsMenu);
        shoot("settings");
        showOnly(panels.languageMenu);
        shoot("language");
        showOnly(panels.creditsMenu);
        shoot("credits");
        panels.settingsMenu->setShown(false);
        showStatsPanel(*stats);
        shoot("stats");
        stats->setShown(false);
        LeaderboardPanel::open(*scene, {{1, "duckfan", 412, 1772884800},
                                        {2, "duckfan", 388, 1772798400},
                                        {3, "a_rather_long_name", 97, 1772884800}});
        shoot("leaderboard");
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PanelsInLanguage,
                         ::testing::Values("English", "French", "Japanese", "Chinese"));

}  // namespace

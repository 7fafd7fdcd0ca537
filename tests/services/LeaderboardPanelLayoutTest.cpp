// The leaderboard panel's stack from the title down: title, the board's line, the column heads,
// the rows, the player's own place and the Back Button, each clear of the next in every layout
// the panel has (ten local rows, with or without the board's line, and the online twenty).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"
#include "services/LeaderboardPanel.h"
#include "tests/support/ObjectPath.h"

namespace {

// How far a thing reaches up and down the reference screen.
struct Span {
    float top, bottom;
};

struct Layout {
    const char* name;
    int slots;
    LeaderboardPanel::BoardLine line;
    bool ownPlace;
};
void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

class LeaderboardPanelLayout : public ::testing::TestWithParam<Layout> {
  protected:
    void SetUp() override {
        engine::setLogSink([](std::string_view) {});
        scene.begin();
    }
    engine::GameObject* at(const std::string& path) {
        engine::GameObject* o = test_support::objectAt(scene.findAny("Leaderboard Panel"), path);
        return o;
    }
    // A text's letters stand a font size tall around its place, whatever its layout box.
    Span letters(const std::string& path) {
        engine::GameObject* o = at(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) return {0, 0};
        const float y = o->position().y, half = o->getComponent<engine::Text>()->fontSize / 2;
        return {y + half, y - half};
    }
    Span image(const std::string& path) {
        engine::GameObject* o = at(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) return {0, 0};
        const float y = o->position().y, half = o->getComponent<engine::Image>()->size.y / 2;
        return {y + half, y - half};
    }
    engine::Scene scene{"PP_MainMenu"};
};

TEST_P(LeaderboardPanelLayout, EachPartClearsTheNext) {
    const Layout& l = GetParam();
    std::vector<LeaderboardEntry> entries;
    for (int i = 0; i < l.slots; ++i) entries.push_back({i + 1, "Player", 900 - i, 1798718400});
    LeaderboardPanel& panel = LeaderboardPanel::open(scene, entries);
    panel.fill(entries, l.slots);
    panel.showBoardLine(l.line);
    if (l.ownPlace) panel.showOwnPlace(OwnPlace{4, 312});
    scene.update(1 / 60.f);
    scene.endFrame();  // the first fill's rows go at the end of the frame

    std::vector<std::pair<std::string, Span>> stack{{"title", letters("Title")}};
    if (l.line != LeaderboardPanel::BoardLine::None)
        stack.push_back({"board line", letters("Board Line")});
    stack.push_back({"column heads", letters("Columns/Player")});
    stack.push_back({"first row's band", image("Rows/Row 1")});
    stack.push_back({"last row", letters("Rows/Row " + std::to_string(l.slots) + "/Rank")});
    if (l.ownPlace) stack.push_back({"own place", letters("Own Place")});
    stack.push_back({"Back Button", image("Back Button")});
    for (size_t i = 1; i < stack.size(); ++i)
        EXPECT_LT(stack[i].second.top, stack[i - 1].second.bottom)
            << stack[i].first << " reaches into " << stack[i - 1].first;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LeaderboardPanelLayout,
    ::testing::Values(Layout{"TenLocalRows", LeaderboardPanel::kRows,
                             LeaderboardPanel::BoardLine::None, false},
                      Layout{"TenRowsFromThisComputer", LeaderboardPanel::kRows,
                             LeaderboardPanel::BoardLine::ThisComputer, false},
                      Layout{"TwentyOnlineRowsAndOwnPlace", LeaderboardPanel::kMostRows,
                             LeaderboardPanel::BoardLine::Online, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

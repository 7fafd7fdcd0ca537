// The keyboard and gamepad focus over a small board of buttons, driven frame by frame through
// the input as the window feeds it: arrows, Tab order, Enter, Back, covers, touches and the
// ring it draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/render/Focus.h"
#include "engine/render/Graphics.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

// On a 1080 x 1920 screen a reference pixel is a screen pixel.
//
//      A (-300, 390)     B (300, 400)
//      C (-300, 0)       D (300, 0)
//              E (0, -400)
//
// Made out of reading order, and with A a little lower than B, so a plain sort by height or by
// creation would put them wrong.
class Board : public ::testing::Test {
  protected:
    Scene scene{"Board"};
    std::map<std::string, Button*> buttons;
    std::map<std::string, int> clicks, pressesSeen, releasesSeen;
    GameObject* cover = nullptr;  // a touch-catching card over C and D, hidden at first
    GameObject* veil = nullptr;   // a full-screen fade, hidden at first
    bool gameSawRight = false, gameSawEscape = false;

    void SetUp() override {
        screen().width = 1080;
        screen().height = 1920;
        scene.beforeFrameHooks = scenes().beforeFrameHooks;  // as every scene the game loads
        scene.begin([&](Scene& s) {
            GameObject& canvas = s.createObject("Canvas");
            canvas.addComponent<Canvas>();
            add(s, canvas, "E", {0, -400});
            add(s, canvas, "D", {300, 0});
            add(s, canvas, "B", {300, 400});
            add(s, canvas, "A", {-300, 390});
            add(s, canvas, "C", {-300, 0});
            GameObject& top = s.createObject("Top");
            top.addComponent<Canvas>().sortingOrder = 5;
            cover = &s.createObject("Cover", &top);
            cover->localPosition = {0, 0, 0};
            cover->addComponent<Image>().size = {1000, 300};
            cover->setShown(false);
            veil = &s.createObject("Veil", &top);
            veil->addComponent<Image>().size = {1080, 1920};
            veil->setShown(false);
            // The game reads its keys in the frame hooks, after the focus had its turn.
            auto& game = s.createObject("Game").addComponent<Behaviour>();
            game.onUpdate = [this] {
                gameSawRight = input().keyDown(Key::Right);
                gameSawEscape = input().keyDown(Key::Escape);
            };
        });
    }

    Button& add(Scene& s, GameObject& parent, const std::string& name, Vec3 at) {
        GameObject& o = s.createObject(name, &parent);
        o.localPosition = at;
        o.addComponent<Image>().size = {200, 120};
        auto& b = o.addComponent<Button>();
        b.onClick.push_back([this, name] { ++clicks[name]; });
        b.onPress.push_back([this, name] { ++pressesSeen[name]; });
        b.onRelease.push_back([this, name] { ++releasesSeen[name]; });
        buttons[name] = &b;
        return b;
    }

    void frame() {
        scene.update(1.f / 60.f);
        scene.endFrame();
        input().nextFrame();
    }
    // A key pressed and let go between two frames, as a quick tap of it.
    void tap(Key k) {
        input().pressKey(k);
        input().releaseKey(k);
        frame();
    }
    std::string focus() {
        Button* b = FocusNavigator::focused(scene);
        return b ? b->gameObject().name : "";
    }
    // Tabs until `name` has the focus.
    void focusOn(const std::string& name) {
        for (int i = 0; i < 8 && focus() != name; ++i) tap(Key::Tab);
        ASSERT_EQ(focus(), name);
    }
};

TEST_F(Board, ArrowsMoveToTheNearestButtonThatWayAndStopAtTheEdge) {
    const struct {
        const char* from;
        Key key;
        const char* to;
    } moves[] = {
        {"A", Key::Right, "B"}, {"A", Key::Down, "C"},  {"A", Key::Left, "A"},
        {"A", Key::Up, "A"},    {"B", Key::Left, "A"},  {"B", Key::Down, "D"},
        {"C", Key::Right, "D"}, {"C", Key::Down, "E"},  {"C", Key::Up, "A"},
        {"D", Key::Left, "C"},  {"D", Key::Down, "E"},  {"D", Key::Up, "B"},
        {"E", Key::Up, "C"},    {"E", Key::Right, "D"}, {"E", Key::Left, "C"},
        {"E", Key::Down, "E"},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(std::string(m.from) + " -> " + m.to);
        focusOn(m.from);
        tap(m.key);
        EXPECT_EQ(focus(), m.to);
        EXPECT_FALSE(gameSawRight) << "the focus's arrow reached the game too";
    }
    EXPECT_TRUE(clicks.empty()) << "moving the focus pressed a button";
}

TEST_F(Board, TheFirstKeyShowsTheFocusThenTabStepsInReadingOrderBothWays) {
    EXPECT_EQ(focus(), "");
    tap(Key::Right);
    EXPECT_EQ(focus(), "A") << "the first key shows the focus on the first button, unmoved";
    std::vector<std::string> forward, backward;
    for (int i = 0; i < 5; ++i) tap(Key::Tab), forward.push_back(focus());
    EXPECT_EQ(forward, (std::vector<std::string>{"B", "C", "D", "E", "A"}));
    for (int i = 0; i < 5; ++i) tap(Key::ShiftTab), backward.push_back(focus());
    EXPECT_EQ(backward, (std::vector<std::string>{"E", "D", "C", "B", "A"}));
    EXPECT_TRUE(buttons["A"]->focused());
    EXPECT_FALSE(buttons["B"]->focused()) << "the focus left B but its look stayed";
}

TEST_F(Board, TheFirstKeyLandsOnThePanelsMainActionWhenItHasOne) {
    buttons["D"]->focusFirst = true;
    tap(Key::Down);
    EXPECT_EQ(focus(), "D");
    tap(Key::Enter);
    frame();
    frame();
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"D", 1}}));
}

TEST_F(Board, EnterPressesTheFocusedButtonLikeAFingerAndClicksOnce) {
    tap(Key::Enter);
    EXPECT_EQ(focus(), "A") << "Enter with no focus shown only shows it";
    EXPECT_TRUE(clicks.empty());
    tap(Key::Tab);
    for (Key k : {Key::Enter, Key::Space}) {
        clicks.clear();
        pressesSeen.clear();
        releasesSeen.clear();
        input().pressKey(k);
        frame();
        EXPECT_TRUE(buttons["B"]->held()) << "the pressed look shows while the key is down";
        EXPECT_EQ(pressesSeen["B"], 1);
        EXPECT_TRUE(clicks.empty()) << "a finger clicks when it comes up, and so does a key";
        frame();
        input().releaseKey(k);
        for (int i = 0; i < 4; ++i) frame();
        EXPECT_FALSE(buttons["B"]->held());
        EXPECT_EQ(releasesSeen["B"], 1);
        EXPECT_EQ(clicks, (std::map<std::string, int>{{"B", 1}}));
    }
    // A tap of the key within one frame still shows the press for a frame, then clicks once.
    clicks.clear();
    tap(Key::Enter);
    EXPECT_TRUE(buttons["B"]->held());
    frame();
    frame();
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"B", 1}}));
}

// A scene made afresh where the last one stood, even one frame old like it, starts with no
// focus: the first Enter only shows the ring, it does not press what lies where the ring was.
TEST(FocusAcrossScenes, ANewSceneAtTheOldOnesAddressForgetsTheFocus) {
    screen().width = 1080;
    screen().height = 1920;
    int clicks = 0;
    std::optional<Scene> slot;
    auto frame = [&] {
        slot->update(1.f / 60.f);
        slot->endFrame();
        input().nextFrame();
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "the first scene" : "the next, in its place");
        slot.reset();
        Scene& s = slot.emplace("Board");
        s.beforeFrameHooks = scenes().beforeFrameHooks;
        s.begin([&](Scene& sc) {
            GameObject& canvas = sc.createObject("Canvas");
            canvas.addComponent<Canvas>();
            GameObject& o = sc.createObject("Only", &canvas);
            o.addComponent<Image>().size = {200, 120};
            o.addComponent<Button>().onClick.push_back([&clicks] { ++clicks; });
        });
        input().pressKey(Key::Enter);
        input().releaseKey(Key::Enter);
        frame();
        EXPECT_NE(FocusNavigator::focused(s), nullptr) << "the first key shows the ring";
        if (round == 1)
            for (int i = 0; i < 3; ++i) frame();
        EXPECT_EQ(clicks, 0) << "and presses nothing";
    }
    slot.reset();
}

// A panel over the whole board takes the focus to its own button; closing it brings the focus
// back to the button it left, not to whichever board button lies nearest the panel's.
TEST_F(Board, ClosingAPanelReturnsTheFocusToTheButtonItCovered) {
    GameObject& layer = scene.createObject("Panel Layer");
    layer.addComponent<Canvas>().sortingOrder = 10;
    GameObject& panel = scene.createObject("Panel", &layer);
    panel.addComponent<Image>().size = {1080, 1920};
    Button& close = add(scene, panel, "Close", {300, 380});  // just over B
    panel.setShown(false);
    for (const char* opener : {"A", "E"}) {
        SCOPED_TRACE(opener);
        focusOn(opener);
        panel.setShown(true);
        frame();
        EXPECT_EQ(focus(), "Close");
        panel.setShown(false);
        frame();
        EXPECT_EQ(focus(), opener);
    }
    close.interactable = false;  // not a panel going: a button gone for good
    panel.setShown(true);
    frame();
    EXPECT_EQ(focus(), "") << "nothing is in reach under the panel";
}

TEST_F(Board, CoveredButtonsAreNeverFocusedAndAFocusUnderACoverMovesAway) {
    focusOn("D");
    cover->setShown(true);  // a card over C and D
    frame();
    EXPECT_EQ(focus(), "B") << "the focus goes to the nearest button still in reach";
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) tap(Key::Tab), seen.push_back(focus());
    EXPECT_EQ(seen, (std::vector<std::string>{"E", "A", "B", "E", "A", "B"}));
    tap(Key::Down);
    EXPECT_EQ(focus(), "E") << "Down skips the covered row";
    tap(Key::Enter);
    frame();
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"E", 1}}));

    // A fade over everything: nothing is in reach, the focus hides and the keys are the game's.
    veil->setShown(true);
    frame();
    EXPECT_EQ(focus(), "");
    EXPECT_FALSE(buttons["E"]->focused());
    tap(Key::Right);
    EXPECT_EQ(focus(), "");
    EXPECT_TRUE(gameSawRight) << "with nothing to focus the arrows belong to the game";
    tap(Key::Enter);
    frame();
    EXPECT_EQ(clicks["E"], 1) << "Enter reached a button under the fade";
}

// The focus on D, then, on a frame with no key, D stops being reachable one way or another:
// the focus passes to the button nearest where D last stood.
struct GoneCase {
    const char* name;
    void (*leave)(Scene& scene, Button& d);
    friend void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }
};

class FocusLeft : public Board, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(FocusLeft, ToTheButtonNearestWhereItLastStood) {
    focusOn("D");
    frame();  // a frame or two with the ring up and no key
    frame();
    // D glides down beside E with the ring on it: the focus follows it there.
    buttons["D"]->gameObject().localPosition = {100, -330, 0};
    frame();
    ASSERT_EQ(focus(), "D");
    GetParam().leave(scene, *buttons["D"]);
    frame();
    frame();
    EXPECT_EQ(focus(), "E") << "nearest to D's last place (B was nearest to its first)";
    EXPECT_FALSE(buttons["E"]->held());
}

const GoneCase kGone[] = {
    {"Hidden", [](Scene&, Button& d) { d.gameObject().setShown(false); }},
    {"Disabled", [](Scene&, Button& d) { d.interactable = false; }},
    {"TakenOffTheFocus", [](Scene&, Button& d) { d.focusable = false; }},
    {"SwitchedOff", [](Scene&, Button& d) { d.enabled = false; }},
    {"NoLongerTouchable",
     [](Scene&, Button& d) { d.gameObject().getComponent<Image>()->raycastTarget = false; }},
    {"OffTheScreen",
     [](Scene&, Button& d) {
         d.gameObject().localPosition = {2000, -330, 0};
     }},
    {"Removed", [](Scene& s, Button& d) { s.remove(d.gameObject()); }},
};
INSTANTIATE_TEST_SUITE_P(Focus, FocusLeft, ::testing::ValuesIn(kGone),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Board, ButtonsOffTheFocusAreSkipped) {
    buttons["B"]->focusable = false;
    buttons["C"]->interactable = false;
    buttons["D"]->gameObject().setShown(false);
    tap(Key::Tab);
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) tap(Key::Tab), seen.push_back(focus());
    EXPECT_EQ(seen, (std::vector<std::string>{"E", "A", "E"}));
}

TEST_F(Board, ATouchHidesTheFocusAndTheNextKeyBringsItBack) {
    focusOn("C");
    input().pressTouch(0, {540, 1800});  // on no button
    frame();
    EXPECT_EQ(focus(), "");
    EXPECT_FALSE(buttons["C"]->focused()) << "the highlighted look outlived the focus";
    input().releaseTouch(0, {540, 1800});
    frame();
    tap(Key::Enter);
    EXPECT_TRUE(clicks.empty()) << "the key after a touch only brings the focus back";
    EXPECT_EQ(focus(), "C") << "back where it was";

    // A touch in the middle of a key's press lets go of it without a click.
    input().pressKey(Key::Enter);
    frame();
    EXPECT_TRUE(buttons["C"]->held());
    input().pressTouch(0, {540, 1800});
    frame();
    input().releaseKey(Key::Enter);
    input().releaseTouch(0, {540, 1800});
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_FALSE(buttons["C"]->held());
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Board, BackAndEscapePressTheWayBackOnlyWhileAFingerCouldReachIt) {
    buttons["C"]->wayBack = true;  // marked as a panel's way back
    for (Key k : {Key::Back, Key::Escape}) {
        clicks.clear();
        tap(k);
        frame();
        EXPECT_EQ(clicks, (std::map<std::string, int>{{"C", 1}}));
    }
    buttons["C"]->wayBack = false;
    buttons["D"]->gameObject().name = "Back Button";  // or named as one
    for (Key k : {Key::Back, Key::Escape}) {
        clicks.clear();
        tap(k);
        EXPECT_FALSE(gameSawEscape) << "the Escape that went back also reached the game";
        frame();
        EXPECT_EQ(clicks, (std::map<std::string, int>{{"D", 1}}));
        EXPECT_EQ(focus(), "") << "Back presses without showing the focus";
    }
    cover->setShown(true);
    clicks.clear();
    tap(Key::Escape);
    EXPECT_TRUE(gameSawEscape) << "with no way back in reach Escape stays the game's";
    frame();
    EXPECT_TRUE(clicks.empty()) << "Back pressed a Back Button under a card";
}

// The ring: drawn around the focused button only, gone with the focus, breathing over time.
TEST_F(Board, TheRingSurroundsTheFocusedButtonAndBreathes) {
    auto ringBox = [&](double seconds) {
        time().unscaledTime = seconds;
        const std::string path = dataDir() + "/ring.png";
        auto r = Renderer::offscreen(1080, 1920);
        drawScene(scene, *r);
        EXPECT_TRUE(r->savePng(path));
        Pixels px;
        EXPECT_TRUE(readPng(path, px));
        Rect box{1e9f, 1e9f, -1, -1};
        int count = 0;
        for (int y = 0; y < px.height; ++y)
            for (int x = 0; x < px.width; ++x)
                if ((px.at(x, y) & 0xffffff) != 0) {
                    ++count;
                    box.x = std::min(box.x, float(x)), box.y = std::min(box.y, float(y));
                    box.w = std::max(box.w, float(x)), box.h = std::max(box.h, float(y));
                }
        return std::pair{count, box};  // x, y: top left; w, h: bottom right
    };
    EXPECT_EQ(ringBox(0).first, 0) << "a ring with no focus shown";
    focusOn("E");                              // 200 x 120 at screen (540, 1360)
    const auto [count, calm] = ringBox(0.9);   // the breath at its smallest
    const auto [count2, full] = ringBox(0.3);  // and at its fullest
    ASSERT_GT(count, 0);
    EXPECT_LT(calm.x, 440 - 4) << "the ring reaches out past the button's left edge";
    EXPECT_GT(calm.x, 440 - 40) << "and stays close to it";
    EXPECT_GT(calm.w, 640 + 4);
    EXPECT_LT(calm.y, 1300 - 4);
    EXPECT_GT(calm.h, 1420 + 4);
    EXPECT_LT(full.x, calm.x) << "the ring does not breathe";
    tap(Key::Escape);  // no way back here: nothing happens
    input().pressTouch(0, {10, 10});
    frame();
    EXPECT_EQ(ringBox(0.3).first, 0) << "the ring outlived the focus";
}

}  // namespace
}  // namespace engine

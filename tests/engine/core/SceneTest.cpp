// Hook order, hidden objects, mid-frame creation and end-of-frame removal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

using engine::GameObject;
using engine::Scene;

namespace {
std::vector<std::string> g_log;

// Logs each hook under its id, so a test can compare the exact order of calls across objects.
struct Probe : engine::Component {
    std::string id;
    explicit Probe(std::string i) : id(std::move(i)) {}
    void awake() override { g_log.push_back(id + ".awake"); }
    void start() override { g_log.push_back(id + ".start"); }
    void update() override { g_log.push_back(id + ".update"); }
    void onDestroy() override { g_log.push_back(id + ".destroy"); }
};
// Same hooks under a type of its own, so that an order can be given to one class and lookups can
// tell base from derived.
struct Early : Probe {
    using Probe::Probe;
};

void frame(Scene& s) {
    s.update(1.f / 60.f);
    s.endFrame();
}
}  // namespace

TEST(Scene, CreationHooksAllRunBeforeAnySceneStartInTheSceneOrder) {
    g_log.clear();
    Scene s("T");
    // Must come before begin, which runs the hooks. Early gets -1 and goes ahead of Probe, which
    // has no order set, so b comes first although a is created first.
    s.setOrder<Early>(-1);
    s.begin([](Scene& sc) {
        sc.createObject("a").addComponent<Probe>("a");
        sc.createObject("b").addComponent<Early>("b");
    });
    EXPECT_EQ(g_log, (std::vector<std::string>{"b.awake", "a.awake", "b.start", "a.start"}));
}

TEST(Scene, HiddenObjectWakesAndStartsWhenFirstShown) {
    g_log.clear();
    Scene s("T");
    GameObject* hidden = nullptr;
    s.begin([&](Scene& sc) {
        hidden = &sc.createObject("h");
        hidden->setShown(false);
        hidden->addComponent<Probe>("h");
    });
    frame(s);
    EXPECT_TRUE(g_log.empty());
    // Waking happens inside this call, as the next check shows, while start waits for the frame
    // after it.
    hidden->setShown(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"h.awake"}));
    frame(s);
    EXPECT_EQ(g_log, (std::vector<std::string>{"h.awake", "h.start", "h.update"}));
}

// A menu's intro hides the menu's navigator in its own creation hook: the navigator has woken,
// and its scene-start step waits until the intro shows it again.
struct Hider : engine::Component {
    GameObject* target = nullptr;
    void awake() override { target->setShown(false); }
};

TEST(Scene, ObjectHiddenAfterWakingStartsWhenShownAgain) {
    g_log.clear();
    Scene s("T");
    GameObject* menu = nullptr;
    s.begin([&](Scene& sc) {
        menu = &sc.createObject("m");
        menu->addComponent<Probe>("m");
        // The target is set after addComponent returns, which works because begin runs the
        // creation hooks only once this function is done. The menu is made first, so it wakes
        // before Hider hides it.
        sc.createObject("intro").addComponent<Hider>().target = menu;
    });
    frame(s);
    EXPECT_EQ(g_log, (std::vector<std::string>{"m.awake"}));
    menu->setShown(true);
    frame(s);
    EXPECT_EQ(g_log, (std::vector<std::string>{"m.awake", "m.start", "m.update"}));
    // Hidden and shown again with no frame between. The fourth entry is a second "m.update"; a
    // repeated start would make it five.
    menu->setShown(false);
    menu->setShown(true);
    frame(s);
    EXPECT_EQ(g_log.size(), 4u) << "starts once";
}

TEST(Scene, ObjectMadeMidFrameWakesAtOnceAndStartsBeforeTheNextFrame) {
    g_log.clear();
    Scene s("T");
    struct Maker : engine::Component {
        // Without this flag a new child would appear in each frame and the log would keep growing.
        bool made = false;
        void update() override {
            if (made) return;
            made = true;
            // The child wakes before instantiate returns, so "c.awake" comes ahead of "made".
            auto& o = scene().instantiate(
                [](Scene& sc) -> GameObject& {
                    auto& r = sc.createObject("child");
                    r.addComponent<Probe>("c");
                    return r;
                },
                {1, 2, 0});
            g_log.push_back("made");
            o.getComponent<Probe>()->id = "c2";  // the creator sets fields before start
        }
    };
    s.begin([](Scene& sc) { sc.createObject("m").addComponent<Maker>(); });
    frame(s);
    // The child was made during this frame's updates, yet has neither started nor updated in it.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.awake", "made"}));
    frame(s);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.awake", "made", "c2.start", "c2.update"}));
}

TEST(Scene, RemovalWaitsForTheEndOfTheFrame) {
    g_log.clear();
    Scene s("T");
    GameObject* doomed = nullptr;
    s.begin([&](Scene& sc) {
        doomed = &sc.createObject("d");
        doomed->label = "Ball";
        doomed->addComponent<Probe>("d");
        // Never removed by name: it has to go because its parent does.
        sc.createObject("kid", doomed).addComponent<Probe>("k");
    });
    g_log.clear();
    s.remove(*doomed);
    // Update and endFrame are called apart here, to look at the scene while the object is marked
    // but not yet gone.
    s.update(1.f / 60.f);
    EXPECT_EQ(s.findAllWithLabel("Ball").size(), 0u) << "marked objects are not found";
    // A marked object gets its hooks until the frame ends, although searches already pass over it.
    EXPECT_EQ(g_log, (std::vector<std::string>{"d.update", "k.update"}));
    s.endFrame();
    // The parent's onDestroy runs before the child's.
    EXPECT_EQ(g_log, (std::vector<std::string>{"d.update", "k.update", "d.destroy", "k.destroy"}));
    EXPECT_EQ(s.findAny("d"), nullptr);
    EXPECT_EQ(s.findAny("kid"), nullptr);
}

TEST(Scene, ReparentingKeepsTheWorldPosition) {
    Scene s("T");
    s.begin();
    GameObject& parent = s.createObject("p");
    // Moved, scaled and turned, so keeping the child's world position takes a new local position;
    // keeping the local one would shift it.
    parent.localPosition = {3, 4, 0};
    parent.localScale = {2, 2};
    parent.localRotation = 90;
    GameObject& child = s.createObject("c");
    child.localPosition = {1, 1, 0};
    // With true the child stays at (1, 1) in the world, and its local position is worked out anew.
    child.setParent(&parent, true);
    EXPECT_NEAR(child.position().x, 1, 1e-5);
    EXPECT_NEAR(child.position().y, 1, 1e-5);
    // The parent moves by 2 in x. Its turn and scale act only on the child's local offset, so the
    // child moves by the same 2, from 1 to 3.
    parent.localPosition = {5, 4, 0};
    EXPECT_NEAR(child.position().x, 3, 1e-5) << "children follow their parent";
    EXPECT_EQ(child.path(), "p/c");
}

TEST(Scene, FindingByLabelSkipsHiddenWhileComponentSearchMayIncludeThem) {
    Scene s("T");
    s.begin([](Scene& sc) {
        auto& a = sc.createObject("a");
        a.label = "Gem";
        a.addComponent<Probe>("a");
        a.setShown(false);
    });
    EXPECT_EQ(s.findWithLabel("Gem"), nullptr);
    EXPECT_TRUE(s.findComponents<Probe>().empty());
    // Passing true takes in hidden objects, which the plain call above leaves out.
    EXPECT_EQ(s.findComponents<Probe>(true).size(), 1u);
}

// A frame hook that runs a test's step once, in the frame it is asked for.
struct Step : engine::Component {
    std::function<void()> once;
    void update() override {
        // Logged on each update, with or without a step to run, so the tests can see what came
        // before and after it in a frame.
        g_log.push_back("step");
        // The function is moved out before it is called, so it runs a single time and a step could
        // set a new one from within.
        if (auto f = std::exchange(once, {})) f();
    }
};

// The shown state of an object follows every change above it at once, in the middle of a frame
// as well: hiding a grandparent, re-parenting under a hidden object, showing again, and objects
// made under a hidden parent.
TEST(Scene, ShownStateFollowsHidingReparentingAndShowingAboveIt) {
    g_log.clear();
    Scene s("T");
    GameObject *top = nullptr, *mid = nullptr, *leaf = nullptr, *shade = nullptr, *loose = nullptr;
    Step* step = nullptr;
    s.begin([&](Scene& sc) {
        step = &sc.createObject("step").addComponent<Step>();  // first: its hook runs first
        top = &sc.createObject("top");
        mid = &sc.createObject("mid", top);
        leaf = &sc.createObject("leaf", mid);
        leaf->addComponent<Probe>("leaf");
        shade = &sc.createObject("shade");
        shade->setShown(false);
        loose = &sc.createObject("loose");
        loose->addComponent<Probe>("loose");
    });
    g_log.clear();

    step->once = [&] { top->setShown(false); };
    frame(s);
    // The leaf would have updated later in this frame, so its state must be looked up when its
    // turn comes, not gathered when the frame begins.
    EXPECT_EQ(g_log, (std::vector<std::string>{"step", "loose.update"}))
        << "hidden by a grandparent earlier in the same frame";
    EXPECT_FALSE(leaf->shownInHierarchy());
    // Its own flag is untouched; only an object above it is hidden. The two states are kept apart,
    // so showing the top again would be enough.
    EXPECT_TRUE(leaf->shownSelf());

    g_log.clear();
    step->once = [&] {
        // Both moves happen before either object's turn: loose drops out of this frame and leaf
        // joins it.
        loose->setParent(shade);
        leaf->setParent(nullptr);  // out from under the hidden top
    };
    frame(s);
    EXPECT_EQ(g_log, (std::vector<std::string>{"step", "leaf.update"}));
    EXPECT_FALSE(loose->shownInHierarchy());
    EXPECT_TRUE(leaf->shownInHierarchy());

    g_log.clear();
    GameObject& late = s.createObject("late", shade);
    late.addComponent<Probe>("late");
    EXPECT_FALSE(late.shownInHierarchy());
    EXPECT_TRUE(g_log.empty()) << "made under a hidden parent: waits to be shown";
    // The late object wakes inside this call. Loose woke and started in begin, so it only takes up
    // its updates again.
    shade->setShown(true);
    EXPECT_TRUE(late.shownInHierarchy());
    EXPECT_TRUE(loose->shownInHierarchy());
    frame(s);
    // The start comes ahead of all updates, even that of the step object, which was made first.
    EXPECT_EQ(g_log, (std::vector<std::string>{"late.awake", "late.start", "step", "leaf.update",
                                               "loose.update", "late.update"}));
    EXPECT_EQ(s.find("late"), &late);
    // Its own flag is on, but the top has stayed hidden since the first step.
    EXPECT_EQ(s.find("mid"), nullptr) << "still under the hidden top";
}

// An object removed by a frame hook still takes part in the rest of that frame; from the next
// frame on, none of its components are called, and what is made after it works as usual.
TEST(Scene, ObjectRemovedDuringAFrameLeavesEveryHookList) {
    g_log.clear();
    Scene s("T");
    // Uses a different hook from Probe, so the doomed object stands in the fixed and the per-frame
    // lists and must leave both.
    struct Ticker : engine::Component {
        std::string id;
        void fixedUpdate() override { g_log.push_back(id + ".fixed"); }
    };
    GameObject* doomed = nullptr;
    Step* step = nullptr;
    s.begin([&](Scene& sc) {
        step = &sc.createObject("step").addComponent<Step>();
        doomed = &sc.createObject("doomed");
        doomed->addComponent<Probe>("d");
        doomed->addComponent<Ticker>().id = "d";
        sc.createObject("kid", doomed).addComponent<Probe>("k");
    });
    g_log.clear();
    // Runs in the update pass, after the doomed object's fixed step and before its own update.
    step->once = [&] { s.remove(*doomed); };
    s.update(0.02f);
    // The log shows one fixed step for an update of 0.02, run before the per-frame hooks. Both d
    // and k still update after being marked.
    EXPECT_EQ(g_log, (std::vector<std::string>{"d.fixed", "step", "d.update", "k.update"}));
    s.endFrame();
    g_log.clear();
    // Added after the removal, to show that the hook lists still take new entries and call them.
    GameObject& next = s.createObject("next");
    next.addComponent<Ticker>().id = "n";
    s.update(0.02f);
    s.endFrame();
    // No "d" or "k" entry is left. The step object still logs, but its function was used up in the
    // frame before.
    EXPECT_EQ(g_log, (std::vector<std::string>{"n.fixed", "step"}));
}

// Looking components up by class answers as dynamic_cast would, for a derived class found
// through its base, a base that is not the derived class, and again once the answer is known.
TEST(Scene, ComponentLookupsFollowTheClassHierarchy) {
    g_log.clear();
    Scene s("T");
    GameObject *plain = nullptr, *early = nullptr;
    s.begin([&](Scene& sc) {
        plain = &sc.createObject("plain");
        plain->addComponent<Probe>("p");
        early = &sc.createObject("early");
        early->addComponent<Early>("e");
    });
    for (int round = 0; round < 2; ++round) {
        // A failed lookup is asked for in both rounds as well, so a remembered "no" must stay a
        // "no".
        EXPECT_EQ(plain->getComponent<Early>(), nullptr);
        ASSERT_NE(early->getComponent<Probe>(), nullptr);
        EXPECT_EQ(early->getComponent<Probe>()->id, "e");
        // Asking by base or by derived class must lead to the same component.
        EXPECT_EQ(early->getComponent<Early>(), early->getComponent<Probe>());
        EXPECT_EQ(plain->getComponent<Step>(), nullptr);
        // A search by the base class counts the derived component too, giving two, while the
        // search for Early finds one.
        EXPECT_EQ(s.findComponents<Probe>().size(), 2u);
        EXPECT_EQ(s.findComponents<Early>().size(), 1u);
    }
    g_log.clear();
    frame(s);
    // Early declares no hooks itself, so "e.update" can come only from the one it inherits.
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.update", "e.update"}))
        << "a frame hook inherited from a base class is still called";
}

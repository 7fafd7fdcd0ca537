// Trees of a pooled template: a removed one waits out of sight and comes back as a fresh build.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

using engine::GameObject;
using engine::Scene;

namespace {
// The order of the entries is what the tests compare. It outlives each scene, so SetUp empties it.
std::vector<std::string> g_log;

struct Part : engine::Component {
    std::string id;
    int hits = 0;    // changed by play; recycle puts it back
    float tint = 1;  // set by the template; the template's reset puts it back
    explicit Part(std::string i) : id(std::move(i)) {}
    // Only real destruction logs ".gone". onDestroy also runs when a tree is merely parked, so the
    // two entries tell parking from deletion.
    ~Part() override { g_log.push_back(id + ".gone"); }
    void awake() override { g_log.push_back(id + ".awake"); }
    void start() override {
        g_log.push_back(id + ".start");
        // The sequence runs up to its first wait at once, so ".tick" follows ".start" directly in
        // the log.
        startSequence(tick());
    }
    void update() override { g_log.push_back(id + ".update"); }
    void onDestroy() override { g_log.push_back(id + ".destroy"); }
    // Leaves tint alone on purpose of the split: what play changes is put back here, what the
    // template set is put back by the template's reset.
    void recycle() override {
        g_log.push_back(id + ".recycle");
        hits = 0;
    }
    // Never ends by itself. A sequence that survived parking would show as an extra ".tick" after
    // reuse.
    engine::Sequence tick() {
        for (;;) {
            g_log.push_back(id + ".tick");
            co_await engine::NextFrame();
        }
    }
};

// One whole frame. Removals take effect in endFrame, so tests call this after remove to see the
// outcome.
void frame(Scene& s) {
    s.update(1.f / 60.f);
    s.endFrame();
}

size_t logged(const std::string& line) {
    return static_cast<size_t>(std::count(g_log.begin(), g_log.end(), line));
}

struct Pooled : ::testing::Test {
    Scene s{"T"};
    int builds = 0;
    // The first function builds a tree; the second puts back template values on a tree that is
    // used again.
    engine::Template drop = engine::pooled(
        [this](Scene& sc) -> GameObject& {
            // Counts real builds, so a call served from the pool leaves the number as it was.
            ++builds;
            GameObject& root = sc.createObject("Drop");
            root.label = "Drop";
            root.localPosition = {0, 5, 0};
            root.addComponent<Part>("root").tint = 0.5f;
            GameObject& part = sc.createObject("Look", &root);
            part.localPosition = {0, 1, 0};
            part.addComponent<Part>("look");
            return root;
        },
        [](GameObject& root) { root.getComponent<Part>()->tint = 0.5f; });
    GameObject* holder = nullptr;

    void SetUp() override {
        g_log.clear();
        s.begin();
        holder = &s.createObject("Holder");
    }
    // Pooling is a switch shared by all scenes, and one test turns it off. Restoring it here works
    // even when that test stops early.
    void TearDown() override { engine::setPooling(true); }
};
}  // namespace

TEST_F(Pooled, ARemovedTreeWaitsOutOfSightAndComesBackAsAFreshBuild) {
    GameObject& first = s.instantiateLocal(drop, *holder);
    // Made after the first tree, so its hooks would run later than that tree's. After the reuse
    // the order must be the other way round.
    GameObject& other = s.createObject("Other");
    other.addComponent<Part>("other");
    // Lets the hooks start and the sequences begin, so there is something running for the removal
    // to stop.
    frame(s);
    // Play changes it: moved, turned, squashed, hidden parts, counters, the template's values,
    // a component switched off.
    first.localPosition = {3, -2, 0};
    first.localRotation = 40;
    first.children()[0]->localScale = {2, 0.5f};
    first.children()[0]->setShown(false);
    first.getComponent<Part>()->hits = 3;
    first.getComponent<Part>()->tint = 0;
    first.getComponent<Part>()->enabled = false;

    // This only marks the tree. It is parked at the end of the next frame, and the log is cleared
    // in between to hold just that frame.
    s.remove(first);
    g_log.clear();
    frame(s);
    EXPECT_EQ(logged("root.destroy"), 1u);
    EXPECT_EQ(logged("root.recycle"), 1u);
    EXPECT_EQ(logged("look.recycle"), 1u);
    EXPECT_EQ(logged("root.gone") + logged("look.gone"), 0u) << "kept, not destroyed";
    EXPECT_EQ(s.findAny("Drop"), nullptr) << "no search finds a parked tree";
    EXPECT_EQ(s.findAny("Look"), nullptr);
    EXPECT_TRUE(holder->children().empty());

    g_log.clear();
    GameObject& again = s.instantiateLocal(drop, *holder);
    // The same address together with an unchanged build count shows that the parked tree itself
    // came back.
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(again.parent(), holder);
    // The builder did not run again, so the pool has put back the position the builder gave, in
    // place of the {3, -2, 0} set above.
    EXPECT_EQ(again.localPosition, engine::Vec3(0, 5, 0));
    EXPECT_EQ(again.localRotation, 0);
    GameObject& look = *again.children().at(0);
    EXPECT_EQ(look.localScale, engine::Vec2(1, 1));
    EXPECT_TRUE(look.shownInHierarchy());
    EXPECT_EQ(again.getComponent<Part>()->hits, 0);
    EXPECT_EQ(again.getComponent<Part>()->tint, 0.5f);
    EXPECT_TRUE(again.getComponent<Part>()->enabled);
    EXPECT_EQ(s.findWithLabel("Drop"), &again);
    // Waking happens inside instantiateLocal, parent before child. The start hooks wait for the
    // next frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"root.awake", "look.awake"}));

    g_log.clear();
    frame(s);
    // As a fresh build: started again, its old sequence gone, its hooks after the older object.
    EXPECT_EQ(g_log, (std::vector<std::string>{"root.start", "root.tick", "look.start", "look.tick",
                                               "other.update", "root.update", "look.update",
                                               "other.tick"}));
}

TEST_F(Pooled, ATreeThatLostAPartIsDestroyedAndTheNextCallBuilds) {
    GameObject& first = s.instantiateLocal(drop, *holder);
    frame(s);
    // The child is removed in a frame of its own, so the root is already incomplete when its turn
    // comes and cannot pass for a fresh build.
    s.remove(*first.children().at(0));
    frame(s);
    s.remove(first);
    g_log.clear();
    frame(s);
    EXPECT_EQ(logged("root.gone"), 1u);
    s.instantiateLocal(drop, *holder);
    EXPECT_EQ(builds, 2);
}

TEST_F(Pooled, TreesBuiltAheadWaitUnwokenAndServeTheFirstCalls) {
    // Two trees are built ahead, so the first two calls below build nothing and the third, with
    // both still in use, has to build.
    s.prepare(drop, 2);
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(g_log.empty()) << "no hook runs for a tree built ahead";
    EXPECT_EQ(s.findAny("Drop"), nullptr);
    GameObject& a = s.instantiateLocal(drop, *holder);
    GameObject& b = s.instantiateLocal(drop, *holder);
    EXPECT_NE(&a, &b);
    EXPECT_EQ(builds, 2);
    frame(s);
    // Both roots carry the same id, so one start from each adds up to two.
    EXPECT_EQ(logged("root.start"), 2u);
    s.instantiateLocal(drop, *holder);
    EXPECT_EQ(builds, 3);
}

TEST_F(Pooled, APlainTemplateBuiltAheadIsDestroyedWithoutWaking) {
    const engine::Template plain = [](Scene& sc) -> GameObject& {
        GameObject& o = sc.createObject("Plain");
        o.addComponent<Part>("plain");
        return o;
    };
    // A plain template has no pool to wait in, so the tree built ahead lasts only until the end of
    // the frame.
    s.prepare(plain, 1);
    s.instantiateLocal(drop, *holder);  // wakes what is waiting to wake
    EXPECT_EQ(logged("plain.awake"), 0u);
    frame(s);
    EXPECT_EQ(logged("plain.gone"), 1u);
    EXPECT_EQ(logged("plain.destroy"), 0u) << "it never woke";
    // Waking after the tree is gone must not reach it (the sanitizer build sees the read).
    s.prepare(plain, 1);
    // The frame destroys the prepared tree first. The call after it then wakes what is waiting,
    // and that must no longer include this tree.
    frame(s);
    s.instantiateLocal(drop, *holder);
    EXPECT_EQ(logged("plain.awake"), 0u);
    // One for each of the two drops made in this test.
    EXPECT_EQ(logged("root.awake"), 2u);
}

TEST_F(Pooled, WithPoolingOffEveryCallBuildsAndRemovalDestroys) {
    // The template was made while pooling was on, so this also shows that the switch counts at the
    // time of use.
    engine::setPooling(false);
    s.prepare(drop, 2);
    // With nowhere to keep trees, building ahead does nothing.
    EXPECT_EQ(builds, 0);
    GameObject& first = s.instantiateLocal(drop, *holder);
    frame(s);
    s.remove(first);
    frame(s);
    EXPECT_EQ(logged("root.gone"), 1u);
    s.instantiateLocal(drop, *holder);
    EXPECT_EQ(builds, 2);
}

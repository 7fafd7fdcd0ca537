// The run's context: a fresh one per scope, run-scoped objects that end with it, the app's
// folders, and scenes that answer touches without any wiring.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Runtime.h"

using engine::Runtime;
using engine::RuntimeScope;

namespace {

TEST(Runtime, AScopeStartsAFreshRunAndPutsThePreviousOneBack) {
    std::vector<std::string> outerLog;
    engine::setLogSink([&](std::string_view l) { outerLog.emplace_back(l); });
    engine::time().timeScale = 0;
    engine::screen().width = 123;
    engine::input().pressKey(engine::Key::Left);
    engine::setDataDirOverride("/tmp/pp-outer-run");
    engine::random::seed(99);
    const int outerDraw = engine::random::range(0, 1 << 30);
    engine::random::seed(99);
    {
        RuntimeScope inner;
        EXPECT_EQ(&Runtime::current(), &inner.runtime());
        EXPECT_EQ(engine::time().timeScale, 1);
        EXPECT_EQ(engine::screen().width, engine::Screen{}.width);
        EXPECT_FALSE(engine::input().keyHeld(engine::Key::Left));
        EXPECT_TRUE(engine::appFolders().dataDirOverride.empty());
        EXPECT_EQ(engine::scenes().current(), nullptr);
        engine::random::seed(99);
        engine::random::range(0, 10);  // draws here leave the outer run's sequence alone
        testing::internal::CaptureStderr();
        engine::logLine("inner line");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "inner line\n");
    }
    engine::logLine("outer line");
    EXPECT_EQ(outerLog, std::vector<std::string>{"outer line"});
    EXPECT_EQ(engine::time().timeScale, 0);
    EXPECT_EQ(engine::screen().width, 123);
    EXPECT_TRUE(engine::input().keyHeld(engine::Key::Left));
    EXPECT_EQ(engine::appFolders().dataDirOverride, "/tmp/pp-outer-run");
    EXPECT_EQ(engine::random::range(0, 1 << 30), outerDraw);
}

// Who ended, and whether the run's elder service was still there then.
using End = std::pair<std::string_view, bool>;
std::vector<End> g_ends;

struct Elder : engine::RunService {
    ~Elder() override { g_ends.emplace_back("elder", true); }
};
struct Younger : engine::RunService {
    ~Younger() override {
        g_ends.emplace_back("younger", Runtime::current().find<Elder>() != nullptr);
    }
};
struct UsesElder : engine::Component {
    void onDestroy() override {
        g_ends.emplace_back("scene", Runtime::current().find<Elder>() != nullptr);
    }
};

TEST(Runtime, RunServicesEndWithTheRunAfterItsSceneNewestFirst) {
    g_ends.clear();
    {
        RuntimeScope run;
        Elder& elder = run.runtime().service<Elder>();
        EXPECT_EQ(&run.runtime().service<Elder>(), &elder) << "one per type";
        run.runtime().service<Younger>();
        engine::scenes().add(
            "S", {1, [](engine::Scene& s) { s.createObject("o").addComponent<UsesElder>(); }});
        engine::scenes().load("S");
        engine::scenes().applyPending();
        EXPECT_TRUE(g_ends.empty());
    }
    EXPECT_EQ(g_ends, (std::vector<End>{{"scene", true}, {"younger", true}, {"elder", true}}));
    EXPECT_EQ(Runtime::current().find<Elder>(), nullptr) << "the outer run never had one";

    g_ends.clear();
    Runtime::current().service<Elder>();
    Runtime::current().set(std::make_unique<Elder>());
    EXPECT_EQ(g_ends, (std::vector<End>{{"elder", true}})) << "replacing ends the old one";
    Runtime::current().drop<Elder>();
    EXPECT_EQ(Runtime::current().find<Elder>(), nullptr);
}

// Sets or clears an environment variable for the lifetime of the object.
class EnvVar {
  public:
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* v = getenv(name)) saved_ = v;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvVar() {
        if (saved_) setenv(name_, saved_->c_str(), 1);
        else unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> saved_;
};

struct FolderCase {
    const char* what;
    const char* overrideDir;  // the command line's, under the test's folder; "" for none
    const char* envValue;     // of MY_GAME_DATA, under the test's folder; null when unset
    const char* envName;      // the variable the app names, "" for none
    const char* dataDir;      // expected, under the test's folder
};

TEST(Runtime, AppFoldersComeFromTheAppsNameAndItsOwnVariable) {
    const std::string tmp = engine::appFolders().dataDirOverride;  // this test's folder
    EnvVar xdgData("XDG_DATA_HOME", (tmp + "/share").c_str());
    EnvVar xdgCache("XDG_CACHE_HOME", (tmp + "/cache").c_str());
    const FolderCase cases[] = {
        {"by name", "", nullptr, "MY_GAME_DATA", "/share/my-game"},
        {"variable", "", "/env", "MY_GAME_DATA", "/env"},
        {"command line wins", "/cli", "/env", "MY_GAME_DATA", "/cli"},
        {"a variable the app did not name", "", "/env", "", "/share/my-game"},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        EnvVar env("MY_GAME_DATA", c.envValue ? (tmp + c.envValue).c_str() : nullptr);
        RuntimeScope run;
        run.runtime().folders.name = "my-game";
        run.runtime().folders.dataDirEnv = c.envName;
        engine::setDataDirOverride(*c.overrideDir ? tmp + c.overrideDir : "");
        EXPECT_EQ(engine::dataDir(), tmp + c.dataDir);
        EXPECT_EQ(engine::cacheDir(), tmp + "/cache/my-game");
    }
}

struct Clicks : engine::Component {
    int clicks = 0;
    void awake() override {
        gameObject().getComponent<engine::Button>()->onClick.push_back([this] { ++clicks; });
    }
};

void buildButton(engine::Scene& s) {
    engine::GameObject& canvas = s.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    engine::GameObject& b = s.createObject("Button", &canvas);
    b.addComponent<engine::Image>();  // 100 x 100 at the screen's centre
    b.addComponent<engine::Button>();
    b.addComponent<Clicks>();
}

// A tap at the screen's centre, over two frames.
int tapCentre(engine::Scene& s) {
    const engine::Vec2 centre{engine::screen().width / 2.f, engine::screen().height / 2.f};
    engine::input().pressTouch(1, centre);
    s.update(1 / 60.f);
    s.endFrame();
    engine::input().nextFrame();
    engine::input().releaseTouch(1, centre);
    s.update(1 / 60.f);
    s.endFrame();
    engine::input().nextFrame();
    return s.findComponent<Clicks>()->clicks;
}

TEST(Runtime, ScenesTheManagerStartsAnswerTouchesWithNoWiring) {
    engine::scenes().add("Menu", {1, buildButton});
    engine::scenes().load("Menu");
    engine::scenes().applyPending();
    EXPECT_EQ(tapCentre(*engine::scenes().current()), 1);

    engine::scenes().load("Menu");  // a scene loaded later gets it too
    engine::scenes().applyPending();
    EXPECT_EQ(tapCentre(*engine::scenes().current()), 1);

    engine::Scene bare("Bare");  // a scene made by hand is left as it is
    bare.begin(buildButton);
    EXPECT_EQ(tapCentre(bare), 0);
}

// A finger held down while the scene changes under it: the button it went down on is gone, and
// letting go in the new scene presses nothing there.
TEST(Runtime, AFingerHeldOverASceneChangeForgetsTheOldScenesButton) {
    engine::scenes().add("Menu", {1, buildButton});
    engine::scenes().load("Menu");
    engine::scenes().applyPending();
    const engine::Vec2 centre{engine::screen().width / 2.f, engine::screen().height / 2.f};
    engine::input().pressTouch(1, centre);
    engine::scenes().current()->update(1 / 60.f);
    engine::input().nextFrame();
    ASSERT_NE(engine::Runtime::current().pressedButton, nullptr);

    engine::scenes().load("Menu");
    engine::scenes().applyPending();
    engine::Scene& next = *engine::scenes().current();
    next.update(1 / 60.f);
    EXPECT_EQ(engine::Runtime::current().pressedButton, nullptr);
    engine::input().nextFrame();
    engine::input().releaseTouch(1, centre);
    next.update(1 / 60.f);
    EXPECT_EQ(next.findComponent<Clicks>()->clicks, 0);
}

}  // namespace

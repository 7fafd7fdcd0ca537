// SDL's events as the desktop window delivers them, and what reaches Input, the focus
// callback and the screen. SDL's dummy video driver stands in for a display.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderer.h"
#include "engine/sdl/SdlPlatform.h"

namespace engine {
namespace {

constexpr Key kAllKeys[] = {Key::Left, Key::Right, Key::Escape, Key::Space,    Key::Up,
                            Key::Down, Key::Enter, Key::Tab,    Key::ShiftTab, Key::Back};

SDL_Event keyEvent(Uint32 type, SDL_Keycode code, bool repeat = false, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event padEvent(Uint32 type, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event windowEvent(SDL_WindowEventID id, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

std::vector<Key> held(const Input& in) {
    std::vector<Key> out;
    for (Key k : kAllKeys)
        if (in.keyHeld(k)) out.push_back(k);
    return out;
}

class SdlPlatformTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

    void SetUp() override {
        std::string error;
        platform_ = SdlPlatform::init(300, 500, {"test"}, input_, screen_, error);
        ASSERT_TRUE(platform_) << error;
        platform_->onFocus = [this](bool focused) { focus_.push_back(focused); };
    }

    void feed(const SDL_Event& e) { platform_->processEvent(e); }

    Input input_;
    Screen screen_;
    std::vector<bool> focus_;
    std::unique_ptr<SdlPlatform> platform_;
};

TEST_F(SdlPlatformTest, KeysStepAndPauseAndRepeatsAreNotNewPresses) {
    const struct {
        SDL_Keycode code;
        Key key;
    } cases[] = {
        {SDLK_LEFT, Key::Left},      {SDLK_a, Key::Left},         {SDLK_RIGHT, Key::Right},
        {SDLK_d, Key::Right},        {SDLK_ESCAPE, Key::Escape},  {SDLK_p, Key::Escape},
        {SDLK_SPACE, Key::Space},    {SDLK_UP, Key::Up},          {SDLK_DOWN, Key::Down},
        {SDLK_RETURN, Key::Enter},   {SDLK_KP_ENTER, Key::Enter}, {SDLK_TAB, Key::Tab},
        {SDLK_BACKSPACE, Key::Back},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.code));
        feed(keyEvent(SDL_KEYDOWN, c.code));
        EXPECT_TRUE(input_.keyDown(c.key));
        EXPECT_EQ(held(input_), std::vector<Key>{c.key});

        input_.nextFrame();
        feed(keyEvent(SDL_KEYDOWN, c.code, true));  // the keyboard's auto-repeat
        EXPECT_FALSE(input_.keyDown(c.key));
        EXPECT_TRUE(input_.keyHeld(c.key));

        feed(keyEvent(SDL_KEYUP, c.code));
        EXPECT_TRUE(held(input_).empty());
        input_.nextFrame();
    }
}

TEST_F(SdlPlatformTest, OtherKeysAndTheFullScreenKeyReachNoGameKey) {
    for (SDL_Keycode code : {SDLK_x, SDLK_F11}) {
        SCOPED_TRACE(SDL_GetKeyName(code));
        feed(keyEvent(SDL_KEYDOWN, code));
        EXPECT_TRUE(held(input_).empty());
        feed(keyEvent(SDL_KEYUP, code));
    }
}

// Shift turns Tab into a step back; letting go of Shift first still ends the press.
TEST_F(SdlPlatformTest, ShiftTabStepsBackAndEndsWhicheverShiftIsLetGoFirst) {
    feed(keyEvent(SDL_KEYDOWN, SDLK_TAB, false, KMOD_LSHIFT));
    EXPECT_TRUE(input_.keyDown(Key::ShiftTab));
    EXPECT_EQ(held(input_), std::vector<Key>{Key::ShiftTab});
    feed(keyEvent(SDL_KEYUP, SDLK_TAB));  // shift already up
    EXPECT_TRUE(held(input_).empty());
    input_.nextFrame();
    feed(keyEvent(SDL_KEYDOWN, SDLK_TAB));
    EXPECT_EQ(held(input_), std::vector<Key>{Key::Tab});
    feed(keyEvent(SDL_KEYUP, SDLK_TAB, false, KMOD_RSHIFT));  // shift pressed meanwhile
    EXPECT_TRUE(held(input_).empty());
}

TEST_F(SdlPlatformTest, GamepadDpadShouldersAndStartPressKeys) {
    const struct {
        SDL_GameControllerButton button;
        std::vector<Key> keys;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {Key::Left}},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {Key::Left}},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {Key::Right}},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {Key::Right}},
        {SDL_CONTROLLER_BUTTON_START, {Key::Escape}},
        {SDL_CONTROLLER_BUTTON_A, {Key::Enter}},
        {SDL_CONTROLLER_BUTTON_B, {Key::Back}},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, {Key::Up}},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {Key::Down}},
        {SDL_CONTROLLER_BUTTON_X, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        feed(padEvent(SDL_CONTROLLERBUTTONDOWN, c.button));
        EXPECT_EQ(held(input_), c.keys);
        for (Key k : c.keys) EXPECT_TRUE(input_.keyDown(k));
        feed(padEvent(SDL_CONTROLLERBUTTONUP, c.button));
        EXPECT_TRUE(held(input_).empty());
        input_.nextFrame();
    }
}

TEST_F(SdlPlatformTest, FingersBecomeTouchesInWindowPixels) {
    feed(fingerEvent(SDL_FINGERDOWN, 3, 0.25f, 0.5f));
    ASSERT_EQ(input_.touchCount(), 1);
    EXPECT_EQ(input_.touch(0).id, 4);  // touch 0 is the mouse's
    EXPECT_EQ(input_.touch(0).position, Vec2(75, 250));
    EXPECT_EQ(input_.touch(0).phase, TouchPhase::Began);

    feed(fingerEvent(SDL_FINGERDOWN, 0, 0.9f, 0.1f));  // a second finger
    ASSERT_EQ(input_.touchCount(), 2);
    EXPECT_EQ(input_.touch(1).id, 1);
    EXPECT_EQ(input_.touch(1).position, Vec2(270, 50));

    input_.nextFrame();
    feed(fingerEvent(SDL_FINGERMOTION, 3, 0.5f, 0.75f));
    EXPECT_EQ(input_.touch(0).position, Vec2(150, 375));
    EXPECT_EQ(input_.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input_.touch(1).phase, TouchPhase::Stationary);

    feed(fingerEvent(SDL_FINGERUP, 3, 0.6f, 0.8f));
    EXPECT_EQ(input_.touch(0).position, Vec2(180, 400));
    EXPECT_EQ(input_.touch(0).phase, TouchPhase::Ended);
    input_.nextFrame();
    ASSERT_EQ(input_.touchCount(), 1);
    EXPECT_EQ(input_.touch(0).id, 1);
}

TEST_F(SdlPlatformTest, TheLeftMouseButtonIsTouchZero) {
    feed(mouseMotion(5, 5));  // hovering touches nothing
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5));
    EXPECT_EQ(input_.touchCount(), 0);

    feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
    ASSERT_EQ(input_.touchCount(), 1);
    EXPECT_EQ(input_.touch(0).id, 0);
    EXPECT_EQ(input_.touch(0).position, Vec2(10, 20));
    EXPECT_EQ(input_.touch(0).phase, TouchPhase::Began);

    input_.nextFrame();
    feed(mouseMotion(30, 40));
    EXPECT_EQ(input_.touch(0).position, Vec2(30, 40));
    EXPECT_EQ(input_.touch(0).phase, TouchPhase::Moved);

    feed(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 31, 41));
    EXPECT_EQ(input_.touch(0).phase, TouchPhase::Moved);
    feed(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 32, 42));
    EXPECT_EQ(input_.touch(0).position, Vec2(32, 42));
    EXPECT_EQ(input_.touch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlPlatformTest, TheScreenFollowsTheWindowsSize) {
    EXPECT_EQ(screen_.width, 300);
    EXPECT_EQ(screen_.height, 500);
    // A resize by the user, as SDL reports it: resized, then size changed.
    feed(windowEvent(SDL_WINDOWEVENT_RESIZED, 720, 1280));
    feed(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 720, 1280));
    EXPECT_EQ(screen_.width, 720);
    EXPECT_EQ(screen_.height, 1280);
    // Fingers scale to the new size.
    feed(fingerEvent(SDL_FINGERDOWN, 0, 0.5f, 0.5f));
    EXPECT_EQ(input_.touch(0).position, Vec2(360, 640));
    // Minimised: there is no size to fit to, and the last one stays.
    feed(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0));
    EXPECT_EQ(screen_.width, 720);
    EXPECT_EQ(screen_.height, 1280);
}

// A touch screen's tap arrives as a finger and again as SDL's mouse copy of it: one touch only.
TEST_F(SdlPlatformTest, AFingersMouseCopyIsNotASecondTouch) {
    feed(fingerEvent(SDL_FINGERDOWN, 0, 0.5f, 0.5f));
    SDL_Event copy = mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 150, 250);
    copy.button.which = SDL_TOUCH_MOUSEID;
    feed(copy);
    SDL_Event moved = mouseMotion(160, 260);
    moved.motion.which = SDL_TOUCH_MOUSEID;
    feed(moved);
    EXPECT_EQ(input_.touchCount(), 1);
    EXPECT_EQ(input_.touch(0).phase, TouchPhase::Began);
}

// F11 and a size the window manager set without telling: the screen takes the window's size, so
// the next frame's fitting follows it.
TEST_F(SdlPlatformTest, TheScreenFollowsTheWindowIntoAndOutOfFullScreen) {
    SDL_Window* window = SDL_GetWindowFromID(1);
    ASSERT_TRUE(window);
    auto windowSize = [window] {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return std::vector<int>{w, h};
    };
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    ASSERT_NE(desktop.w, 300);
    for (const bool full : {true, false}) {
        feed(keyEvent(SDL_KEYDOWN, SDLK_F11));
        feed(keyEvent(SDL_KEYUP, SDLK_F11));
        EXPECT_EQ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0, full);
        if (full) {
            EXPECT_EQ(windowSize(), (std::vector<int>{desktop.w, desktop.h}));
        }
        EXPECT_EQ((std::vector<int>{screen_.width, screen_.height}), windowSize());
    }

    // Held down, the key repeats: still one toggle per press.
    feed(keyEvent(SDL_KEYDOWN, SDLK_F11));
    feed(keyEvent(SDL_KEYDOWN, SDLK_F11, true));
    feed(keyEvent(SDL_KEYDOWN, SDLK_F11, true));
    feed(keyEvent(SDL_KEYUP, SDLK_F11));
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    feed(keyEvent(SDL_KEYDOWN, SDLK_F11));
    feed(keyEvent(SDL_KEYUP, SDLK_F11));

    SDL_SetWindowSize(window, 400, 1100);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // no size event reaches the platform
    platform_->newFrame();
    EXPECT_EQ(screen_.width, 400);
    EXPECT_EQ(screen_.height, 1100);
}

TEST_F(SdlPlatformTest, FocusLostAndRegainedReachTheCallbackInOrder) {
    feed(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    feed(windowEvent(SDL_WINDOWEVENT_EXPOSED));
    feed(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(focus_, (std::vector<bool>{false, true}));

    platform_->onFocus = nullptr;  // nobody listening is fine too
    feed(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
}

TEST_F(SdlPlatformTest, NewFrameDrainsTheQueueAndStopsOnceQuitIsAsked) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event key = keyEvent(SDL_KEYDOWN, SDLK_SPACE);
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    EXPECT_TRUE(platform_->newFrame());
    EXPECT_TRUE(input_.keyDown(Key::Space));
    EXPECT_FALSE(platform_->quitRequested());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_FALSE(platform_->newFrame());
    EXPECT_TRUE(platform_->quitRequested());
    EXPECT_FALSE(platform_->newFrame());  // stays asked
}

TEST_F(SdlPlatformTest, TheScreenSaverWaitsWhileTheScreenIsKeptAwake) {
    screen_.keepAwake = true;
    platform_->newFrame();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    screen_.keepAwake = false;
    platform_->newFrame();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

// A share's picture: the window's last frame, read back after it was presented, at the
// window's size in pixels and opaque; and the message lands on the clipboard.
TEST_F(SdlPlatformTest, TheFrameReadsBackAfterPresentAndTextReachesTheClipboard) {
    std::unique_ptr<Renderer> r = platform_->createRenderer();
    ASSERT_TRUE(r);
    r->beginFrame(Color{0.f, 1.f, 0.f, 0.f});
    r->fillRect({0, 0, 10, 10}, Color{1.f, 0.f, 0.f, 1.f});
    r->endFrame();
    Pixels px;
    ASSERT_TRUE(r->readPixels(px));
    EXPECT_EQ(px.width, r->width());
    EXPECT_EQ(px.height, r->height());
    EXPECT_EQ(px.width, screen_.width);
    EXPECT_EQ(px.height, screen_.height);
    EXPECT_EQ(px.at(5, 5), 0xffff0000u);
    EXPECT_EQ(px.at(px.width - 1, px.height - 1), 0xff00ff00u);

    platform_->setClipboardText("Look at my duck! ダック");
    char* text = SDL_GetClipboardText();
    ASSERT_TRUE(text);
    EXPECT_EQ(std::string(text), "Look at my duck! ダック");
    SDL_free(text);
}

// The desktop knows the window by its title, its class and its icon; a class someone put in the
// environment stays theirs, and an icon that cannot be read leaves the window without one.
TEST(SdlWindowLook, TitleClassAndIconReachTheWindow) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    struct Case {
        const char* name;
        const char* presetClass;  // in the environment before the window opens
        std::string icon;
        const char* wantClass;
        bool wantIcon;
    };
    const Case cases[] = {
        {"shipped icon", nullptr, PP_ICON, "duck.Pond", true},
        {"the environment's class wins", "mine", PP_ICON, "mine", true},
        {"unreadable icon", nullptr, "/nonexistent/icon.svg", "duck.Pond", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsetenv("SDL_VIDEO_X11_WMCLASS");
        unsetenv("SDL_VIDEO_WAYLAND_WMCLASS");
        if (c.presetClass) setenv("SDL_VIDEO_X11_WMCLASS", c.presetClass, 1);
        Input input;
        Screen screen;
        std::string error;
        auto platform =
            SdlPlatform::init(200, 300, {"Pond Title", "duck.Pond", c.icon}, input, screen, error);
        ASSERT_TRUE(platform) << error;
        EXPECT_EQ(platform->title(), "Pond Title");
        EXPECT_STREQ(std::getenv("SDL_VIDEO_X11_WMCLASS"), c.wantClass);
        EXPECT_EQ(platform->hasIcon(), c.wantIcon);
    }
    unsetenv("SDL_VIDEO_X11_WMCLASS");
    unsetenv("SDL_VIDEO_WAYLAND_WMCLASS");
}

// A 160x120 window on the real display (whatever SDL_VIDEODRIVER the suite set for the other
// tests), or nullptr with the reason when there is none.
struct RealWindow {
    Input input;
    Screen screen;
    std::unique_ptr<SdlPlatform> platform;
    std::string why;
};
std::unique_ptr<RealWindow> openRealWindow(const char* title) {
    auto w = std::make_unique<RealWindow>();
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        w->why = "no display";
        return w;
    }
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string keptDriver = driver ? driver : "";
    unsetenv("SDL_VIDEODRIVER");
    w->platform = SdlPlatform::init(160, 120, {title}, w->input, w->screen, w->why);
    if (!keptDriver.empty()) setenv("SDL_VIDEODRIVER", keptDriver.c_str(), 1);
    return w;
}

// On a real display the window's renderer draws fills as a tinted white texel (one pipeline
// fewer for a software OpenGL to compile); each must leave the pixels SDL's own fill leaves:
// opaque and blended, odd tints, edges off the pixel grid. Skipped without a display or where
// the window's renderer is SDL's software one (which keeps the plain fills).
TEST(SdlWindowFills, AFillLeavesThePixelsOfSdlsOwnFill) {
    std::unique_ptr<RealWindow> window = openRealWindow("fills");
    if (!window->platform) GTEST_SKIP() << window->why;
    SdlPlatform* platform = window->platform.get();
    std::unique_ptr<Renderer> r = platform->createRenderer();
    ASSERT_TRUE(r);
    SDL_Renderer* sdl = static_cast<SdlRenderer&>(*r).sdlRenderer();
    SDL_RendererInfo info;
    ASSERT_EQ(SDL_GetRendererInfo(sdl, &info), 0);
    if (info.flags & SDL_RENDERER_SOFTWARE) GTEST_SKIP() << "software renderer";

    struct Case {
        const char* name;
        Color color;
        Rect box;  // in the left half; SDL's fill goes 80 px to the right
    };
    const Case cases[] = {
        {"opaque", {1.f, 0.f, 0.f, 1.f}, {2, 2, 20, 20}},
        {"half see-through", {0.f, 0.2f, 1.f, 0.5f}, {26, 2, 20, 20}},
        {"faint", {1.f, 1.f, 1.f, 0.1f}, {50, 2, 20, 20}},
        {"odd tint", {0.3f, 0.61f, 0.87f, 0.73f}, {2, 30, 20, 20}},
        {"edges off the grid", {0.75f, 0.5f, 0.25f, 0.6f}, {26.4f, 30.6f, 17.3f, 9.55f}},
        {"thin opaque", {0.1f, 0.9f, 0.4f, 1.f}, {50.5f, 30.2f, 0.8f, 19.f}},
    };
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(v * 255.f)); };
    r->beginFrame(Color{0.2f, 0.4f, 0.3f, 1.f});
    // Something to blend over that differs from texel to texel.
    for (int y = 0; y < 120; y += 4) r->fillRect({0, float(y), 160, 2}, {0.9f, 0.8f, 0.1f, 1.f});
    for (const Case& c : cases) {
        r->fillRect(c.box, c.color);
        SDL_SetRenderDrawBlendMode(sdl, c.color.a < 1.f ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, channel(c.color.r), channel(c.color.g), channel(c.color.b),
                               channel(c.color.a));
        const SDL_FRect theirs{c.box.x + 80, c.box.y, c.box.w, c.box.h};
        SDL_RenderFillRectF(sdl, &theirs);
    }
    r->endFrame();
    Pixels px;
    ASSERT_TRUE(r->readPixels(px));
    ASSERT_EQ(px.width, 160);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int differing = 0;
        for (int y = static_cast<int>(c.box.y) - 1; y <= c.box.y + c.box.h + 1; ++y)
            for (int x = static_cast<int>(c.box.x) - 1; x <= c.box.x + c.box.w + 1; ++x)
                if (px.at(x, y) != px.at(x + 80, y)) ++differing;
        EXPECT_EQ(differing, 0);
        EXPECT_NE(px.at(static_cast<int>(c.box.x + c.box.w / 2), static_cast<int>(c.box.y + 5)),
                  px.at(150, 115))
            << "the fill left no mark";
    }
}

// A window's frame that a one-colour sprite covers whole goes to the screen as a clear of that
// colour; it must read back as the very colour the sprite has (channels in their places), and a
// draw after the cover must still show. Skipped without a display.
TEST(SdlWindowFills, AOneColourCoverReadsBackAsItsColour) {
    std::unique_ptr<RealWindow> window = openRealWindow("cover");
    if (!window->platform) GTEST_SKIP() << window->why;
    SdlPlatform* platform = window->platform.get();
    std::unique_ptr<Renderer> r = platform->createRenderer();
    ASSERT_TRUE(r);
    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                             "/pp-cover-" + std::to_string(::getpid()) + ".svg";
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_TRUE(f);
        std::fputs(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 4 4\">"
            "<rect width=\"4\" height=\"4\" fill=\"#336699\"/></svg>",
            f);
        std::fclose(f);
    }
    const int cover = r->loadSprite(path);
    ASSERT_GE(cover, 0);
    for (bool drawAfter : {false, true}) {
        SCOPED_TRACE(drawAfter ? "a fill after the cover" : "the cover alone");
        r->beginFrame(Color{0.9f, 0.1f, 0.1f, 1.f});
        r->fillRect({0, 0, 50, 50}, Color{0.f, 1.f, 0.f, 1.f});
        r->drawSprite(cover, {-20, -20, 300, 300}, 0, Color::white(), false);
        if (drawAfter) r->fillRect({10, 10, 20, 20}, Color{1.f, 1.f, 0.f, 1.f});
        r->endFrame();
        Pixels px;
        ASSERT_TRUE(r->readPixels(px));
        EXPECT_EQ(px.at(0, 0), 0xff336699u);
        EXPECT_EQ(px.at(100, 100), 0xff336699u);
        EXPECT_EQ(px.at(159, 119), 0xff336699u);
        EXPECT_EQ(px.at(15, 15), drawAfter ? 0xffffff00u : 0xff336699u);
    }
    std::remove(path.c_str());
}

}  // namespace
}  // namespace engine

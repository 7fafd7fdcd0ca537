#pragma once
// The desktop backend over SDL: starts SDL and opens the window, hands the window to a
// renderer, turns SDL's events into Input, focus changes, the screen's size and a quit request,
// and shuts SDL down. One at a time: it owns SDL_Init and SDL_Quit.
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;
typedef union SDL_Event SDL_Event;

namespace engine {

class Input;
class Renderer;
struct Screen;

// What the desktop shows of the window: its title, the class a launcher and a task bar match
// it by (X11's WM_CLASS, Wayland's app id), and the picture they show for it.
struct WindowLook {
    std::string title;
    std::string windowClass;  // empty: SDL's own; a class already in the environment wins
    std::string iconPath;     // an SVG or any image SDL_image reads; empty or unreadable: none
};

class SdlPlatform {
  public:
    // Starts SDL and opens a resizable window of width x height (the screen takes its size)
    // that looks like `look`; an icon that cannot be read is logged and left out. Returns null
    // and sets `error` when there is no display to open it on. `input` and `screen` receive the
    // events and must outlive the platform.
    static std::unique_ptr<SdlPlatform> init(int width, int height, const WindowLook& look,
                                             Input& input, Screen& screen, std::string& error);
    ~SdlPlatform();  // closes the gamepad and the window, then quits SDL
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // A renderer drawing into the window, on the GPU where it can; null when none can be made.
    // Destroy it before the platform.
    std::unique_ptr<Renderer> createRenderer();
    // Puts UTF-8 text on the desktop's clipboard; a failure is logged and otherwise ignored.
    void setClipboardText(const std::string& text);
    // Once a frame, before the scene's update: drains SDL's queue through processEvent, gives
    // the screen the window's present size (the scene fits itself to it in that frame's update)
    // and lets the screen saver run unless screen.keepAwake. Returns false once quit was asked.
    bool newFrame();
    // Translates one event: keys, gamepad buttons, mouse and fingers into Input; focus into
    // onFocus; size changes into the screen; quit into quitRequested(). F11 toggles full screen
    // and gives the screen the window's new size at once.
    void processEvent(const SDL_Event& event);
    bool quitRequested() const { return quit_; }
    std::string title() const;
    bool hasIcon() const { return hasIcon_; }

    std::function<void(bool focused)> onFocus;

  private:
    SdlPlatform(SDL_Window* window, Input& input, Screen& screen);
    void followWindowSize();  // the screen takes the window's size; a minimised 0 x 0 is kept out

    SDL_Window* window_;
    SDL_GameController* gamepad_ = nullptr;
    Input& input_;
    Screen& screen_;
    bool quit_ = false;
    bool hasIcon_ = false;
};

}  // namespace engine

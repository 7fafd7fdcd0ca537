#include "engine/sdl/SdlPlatform.h"

#include <SDL.h>
#include <malloc.h>

#include <thread>

#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/ImageLibrary.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderer.h"

namespace engine {
namespace {
// Task bars scale the icon down themselves; 128 px keeps it sharp there without handing the
// window manager a megabyte of pixels.
constexpr int kIconSize = 128;

SDL_Surface* loadIcon(const std::string& path) {
    if (path.empty()) return nullptr;
    SDL_Surface* icon = nullptr;
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0) {
        if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
            icon = image::loadSizedSvg(rw, kIconSize, kIconSize);
            SDL_RWclose(rw);
        }
    } else {
        icon = image::load(path.c_str());
    }
    if (!icon) logLine("no window icon: cannot read " + path + " (" + SDL_GetError() + ")");
    return icon;
}
}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::init(int width, int height, const WindowLook& look,
                                               Input& input, Screen& screen, std::string& error) {
    auto unset = [](const char* name) {
        const char* v = SDL_getenv(name);
        return !v || !*v;
    };
    // The browser's page always has its canvas.
    if (!kInBrowser && unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER")) {
        error = "no display found (DISPLAY and WAYLAND_DISPLAY are not set)";
        return nullptr;
    }
    // The software renderer keeps each texture in one large heap block. glibc raises its mmap
    // threshold to the largest block freed so far, so after the first texture evicted every
    // later one came from the main heap, whose holes are never given back: resident memory grew
    // for as long as the caches turned over. A fixed threshold keeps them mapped on their own
    // and returned when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // The app ends on SIGINT and SIGTERM itself, at a frame boundary; SDL's own handlers would
    // turn them into a quit event and swallow the second one.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL reads the window's class from the environment when it makes the window; someone
    // who set one on purpose keeps theirs.
    if (!look.windowClass.empty()) {
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", look.windowClass.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", look.windowClass.c_str(), 0);
    }
    // The icon's SVG is rasterised while SDL starts its video and input, which takes far longer.
    // On every way out the reading ends before its surface goes.
    struct IconReading {
        SDL_Surface* surface = nullptr;
        std::thread reader;
        SDL_Surface* wait() {
            if (reader.joinable()) reader.join();
            return surface;
        }
        ~IconReading() {
            wait();
            if (surface) SDL_FreeSurface(surface);
        }
    } icon;
    if constexpr (kThreads)
        icon.reader = std::thread([&icon, path = look.iconPath] {
            icon.surface = loadIcon(path);
            // SDL keeps an error buffer per thread it sees; a thread SDL did not start must
            // hand its own back.
            SDL_TLSCleanup();
        });
    else icon.surface = loadIcon(look.iconPath);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to its invisible drivers; a window nobody can see is no
    // window, unless someone asked for that driver on purpose.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!asked || !*asked) &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        error = "no display found (DISPLAY and WAYLAND_DISPLAY are not set)";
        SDL_Quit();
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_Window* w =
        SDL_CreateWindow(look.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        error = SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    SDL_GetWindowSize(w, &screen.width, &screen.height);
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform(w, input, screen));
    if (SDL_Surface* picture = icon.wait()) {
        SDL_SetWindowIcon(w, picture);  // the window keeps its own copy
        platform->hasIcon_ = true;
    }
    return platform;
}

std::string SdlPlatform::title() const { return SDL_GetWindowTitle(window_); }

SdlPlatform::SdlPlatform(SDL_Window* window, Input& input, Screen& screen)
    : window_(window), input_(input), screen_(screen) {}

SdlPlatform::~SdlPlatform() {
    if (gamepad_) SDL_GameControllerClose(gamepad_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlPlatform::followWindowSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w > 0 && h > 0) {
        screen_.width = w;
        screen_.height = h;
    }
}

std::unique_ptr<Renderer> SdlPlatform::createRenderer() {
    // Looking the fonts up (fontconfig's start and matches, opening the first face) cost the
    // first frame several milliseconds; beside the software renderer's start, which takes far
    // longer, they are ready by then. Nothing else uses the fonts until the renderer exists.
    auto lookUp = [] { engine::fonts().fileFor(FontFace::Latin, "0"); };
    if constexpr (!kThreads) {
        lookUp();
        return SdlRenderer::forWindow(window_);
    }
    std::thread fonts(lookUp);
    std::unique_ptr<Renderer> renderer = SdlRenderer::forWindow(window_);
    fonts.join();
    return renderer;
}

bool SdlPlatform::newFrame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) processEvent(e);
    // A window manager may change the size without a size event reaching us (some do so for
    // full screen); the window itself always knows, and the fitting follows the screen.
    followWindowSize();
    if (screen_.keepAwake) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
    return !quit_;
}

namespace {
bool keyFor(const SDL_Keysym& sym, Key& key) {
    switch (sym.sym) {
        case SDLK_LEFT:
        case SDLK_a: key = Key::Left; return true;
        case SDLK_RIGHT:
        case SDLK_d: key = Key::Right; return true;
        case SDLK_ESCAPE:
        case SDLK_p: key = Key::Escape; return true;
        case SDLK_SPACE: key = Key::Space; return true;
        case SDLK_UP: key = Key::Up; return true;
        case SDLK_DOWN: key = Key::Down; return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: key = Key::Enter; return true;
        case SDLK_TAB: key = (sym.mod & KMOD_SHIFT) ? Key::ShiftTab : Key::Tab; return true;
        case SDLK_BACKSPACE: key = Key::Back; return true;
        default: return false;
    }
}

bool padFor(Uint8 button, Key& key) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: key = Key::Left; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: key = Key::Right; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: key = Key::Up; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: key = Key::Down; return true;
        case SDL_CONTROLLER_BUTTON_START: key = Key::Escape; return true;
        case SDL_CONTROLLER_BUTTON_A: key = Key::Enter; return true;
        case SDL_CONTROLLER_BUTTON_B: key = Key::Back; return true;
        default: return false;
    }
}

Vec2 pixel(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

// Touch 0 is the mouse's, so finger ids move up one.
int fingerTouch(const SDL_TouchFingerEvent& f) { return static_cast<int>(f.fingerId) + 1; }
}  // namespace

void SdlPlatform::processEvent(const SDL_Event& e) {
    // Fingers come in as fractions of the window.
    auto fingerAt = [this](const SDL_TouchFingerEvent& f) {
        return Vec2{f.x * screen_.width, f.y * screen_.height};
    };
    Key key;
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11) {
                // A held key repeats: it toggles once per press.
                if (e.key.repeat) break;
                const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                followWindowSize();
            } else if (!e.key.repeat && keyFor(e.key.keysym, key)) {
                input_.pressKey(key);
            }
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_TAB) {
                // Shift may have been let go first: Tab's release ends either step.
                input_.releaseKey(Key::Tab);
                input_.releaseKey(Key::ShiftTab);
            } else if (keyFor(e.key.keysym, key)) {
                input_.releaseKey(key);
            }
            break;
        // SDL also reports a finger as a mouse; the finger's own events already carry it.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                input_.pressTouch(0, pixel(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                input_.moveTouch(0, pixel(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                input_.releaseTouch(0, pixel(e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN: input_.pressTouch(fingerTouch(e.tfinger), fingerAt(e.tfinger)); break;
        case SDL_FINGERMOTION: input_.moveTouch(fingerTouch(e.tfinger), fingerAt(e.tfinger)); break;
        case SDL_FINGERUP: input_.releaseTouch(fingerTouch(e.tfinger), fingerAt(e.tfinger)); break;
        case SDL_CONTROLLERDEVICEADDED:
            if (!gamepad_) gamepad_ = SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Unplugged: let go of it, so the next pad plugged in is opened.
            if (gamepad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gamepad_)) ==
                                e.cdevice.which) {
                SDL_GameControllerClose(gamepad_);
                gamepad_ = nullptr;
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (padFor(e.cbutton.button, key)) input_.pressKey(key);
            break;
        case SDL_CONTROLLERBUTTONUP:
            if (padFor(e.cbutton.button, key)) input_.releaseKey(key);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (onFocus) onFocus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (onFocus) onFocus(true);
                    break;
                // SDL reports every change of size this way, full screen included.
                // A minimised window reports nothing to fit to: keep the last size.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    if (e.window.data1 > 0 && e.window.data2 > 0) {
                        screen_.width = e.window.data1;
                        screen_.height = e.window.data2;
                    }
                    break;
                default: break;
            }
            break;
        default: break;
    }
}

void SdlPlatform::setClipboardText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0)
        logLine(std::string("Could not set the clipboard: ") + SDL_GetError());
}

}  // namespace engine

#include "engine/platform/Window.h"

#include <SDL.h>

#include "engine/input/Input.h"

namespace engine {

std::unique_ptr<Window> Window::open(int width, int height, const std::string& title,
                                     std::string& error) {
    auto unset = [](const char* name) {
        const char* v = SDL_getenv(name);
        return !v || !*v;
    };
    if (unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER")) {
        error = "no display found (DISPLAY and WAYLAND_DISPLAY are not set)";
        return nullptr;
    }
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
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        error = SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    auto win = std::unique_ptr<Window>(new Window());
    win->window_ = w;
    return win;
}

Window::~Window() {
    if (gamepad_) SDL_GameControllerClose(static_cast<SDL_GameController*>(gamepad_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void Window::size(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }

void Window::setScreenSaver(bool allowed) {
    if (allowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

namespace {
bool keyFor(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_LEFT:
        case SDLK_a: key = Key::Left; return true;
        case SDLK_RIGHT:
        case SDLK_d: key = Key::Right; return true;
        case SDLK_ESCAPE:
        case SDLK_p: key = Key::Escape; return true;
        case SDLK_SPACE: key = Key::Space; return true;
        case SDLK_UP: key = Key::Up; return true;
        case SDLK_DOWN: key = Key::Down; return true;
        case SDLK_RETURN: key = Key::Enter; return true;
        default: return false;
    }
}

bool padFor(Uint8 button, Key& key) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: key = Key::Left; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: key = Key::Right; return true;
        case SDL_CONTROLLER_BUTTON_START: key = Key::Escape; return true;
        case SDL_CONTROLLER_BUTTON_A: key = Key::Enter; return true;
        default: return false;
    }
}
}  // namespace

bool Window::pump(Input& in, const std::function<void(bool)>& onFocus) {
    SDL_Event e;
    bool keepGoing = true;
    int w = 1, h = 1;
    size(w, h);
    while (SDL_PollEvent(&e)) {
        Key key;
        switch (e.type) {
            case SDL_QUIT: keepGoing = false; break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11) {
                    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                } else if (!e.key.repeat && keyFor(e.key.keysym.sym, key)) {
                    in.pressKey(key);
                }
                break;
            case SDL_KEYUP:
                if (keyFor(e.key.keysym.sym, key)) in.releaseKey(key);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    in.pressTouch(0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                in.moveTouch(0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    in.releaseTouch(0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            case SDL_FINGERDOWN:
                in.pressTouch(static_cast<int>(e.tfinger.fingerId) + 1, {e.tfinger.x * w, e.tfinger.y * h});
                break;
            case SDL_FINGERMOTION:
                in.moveTouch(static_cast<int>(e.tfinger.fingerId) + 1, {e.tfinger.x * w, e.tfinger.y * h});
                break;
            case SDL_FINGERUP:
                in.releaseTouch(static_cast<int>(e.tfinger.fingerId) + 1, {e.tfinger.x * w, e.tfinger.y * h});
                break;
            case SDL_CONTROLLERDEVICEADDED:
                if (!gamepad_) gamepad_ = SDL_GameControllerOpen(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                if (padFor(e.cbutton.button, key)) in.pressKey(key);
                break;
            case SDL_CONTROLLERBUTTONUP:
                if (padFor(e.cbutton.button, key)) in.releaseKey(key);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && onFocus) onFocus(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && onFocus) onFocus(true);
                break;
            default: break;
        }
    }
    return keepGoing;
}

}  // namespace engine

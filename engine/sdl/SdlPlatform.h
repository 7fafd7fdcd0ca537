#pragma once
// The desktop window (SDL): opens it, turns its events into Input, focus and quit requests.
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class Input;

class Window {
public:
    // Returns null and sets `error` when no window can be opened (for example no display).
    static std::unique_ptr<Window> open(int width, int height, const std::string& title,
                                        std::string& error);
    ~Window();

    SDL_Window* handle() const { return window_; }
    // Drains pending events into `input`. Returns false once the user asked to quit.
    bool pump(Input& input, const std::function<void(bool)>& onFocus);
    void size(int& w, int& h) const;  // drawable size in pixels
    void setScreenSaver(bool allowed);

private:
    SDL_Window* window_ = nullptr;
    void* gamepad_ = nullptr;
};

}  // namespace engine

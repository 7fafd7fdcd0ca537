#pragma once
// The keyboard and gamepad focus over the interface's buttons. Each frame, after the touch
// dispatch, it looks at the keys: arrows move a visible focus to the nearest button that way,
// Tab and ShiftTab step through the buttons in reading order, Enter, Space (and pad A) press
// the focused button as a finger would, and Back or Escape press the shown "Back Button".
// Only a button a finger could press right now is reached: shown, interactable, focusable, and
// its own image the topmost touch-hit one at its centre, so nothing under a panel, a veil or a
// fade is ever focused. A touch hides the focus. Keys it uses are taken from the frame's
// input, so the game never reads them too.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine {

class Button;
class Image;
class Renderer;
class Scene;

class GameObject;

// A button the focus can reach, where it stands on the screen.
struct FocusCandidate {
    Button* button;
    Vec2 centre;  // screen pixels
    Vec2 size;
};

// What the focus remembers between frames (kept by the runtime). The pointers are only
// compared with live buttons, never followed, until found among them again.
struct FocusState {
    uint64_t scene = 0;         // the scene it belongs to (Scene::serial)
    Button* focused = nullptr;  // shown or not: the first key brings it back if it still can be
    bool shown = false;
    Vec2 at;                     // the focused button's centre when last seen, screen pixels
    Button* pressing = nullptr;  // held down by `pressKey`; clicks once that key is up
    Key pressKey = Key::Enter;
    uint64_t pressFrame = 0;
    // Scratch lists of the search on each key press, kept so that it allocates nothing.
    std::vector<GameObject*> drawn;
    std::vector<FocusCandidate> reachable;
    // The scene's buttons, hidden ones too, as of `buttonsStamp` (Scene::componentsStamp), so
    // a frame can tell the focused button still exists without a search.
    std::vector<Button*> buttons;
    uint64_t buttonsStamp = 0;
    // Buttons the focus left because they went out of reach (a panel opened over them), the
    // latest last: when the focused one goes in turn, the latest of these that can be reached
    // again takes the focus back, so closing a panel returns the ring to what opened it.
    // Compared by address only; at most kCameFrom are kept.
    std::vector<Button*> cameFrom;
    static constexpr size_t kCameFrom = 8;
};

class FocusNavigator {
  public:
    // Once a frame, after UiEvents::dispatch and before the frame hooks.
    static void navigate(Scene& scene);
    // The buttons the focus can reach now, in reading order (top to bottom, left to right).
    static std::vector<Button*> candidates(Scene& scene);
    // The button showing the focus, or null.
    static Button* focused(Scene& scene);
    // The ring around a focused button's image, drawn just before the image itself: an ink
    // edge and a white band that breathe on the real clock.
    static void drawRing(Renderer& renderer, const Button& button, const Image& image);
    // The ring's colours; the game sets its own ink and light.
    static inline Color ringEdge = Color::black();
    static inline Color ringBand = Color::white();

  private:
    static FocusState& state();  // defined by the runtime
    static void setFocused(FocusState& st, Scene& scene, Button* b, Vec2 at);
    static void hide(FocusState& st, Scene& scene);
    static void press(FocusState& st, Button& b, Key k, uint64_t frame);
    static void release(FocusState& st, Scene& scene, bool click);
};

}  // namespace engine

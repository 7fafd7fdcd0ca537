#pragma once
// What the player did this frame: touches (the mouse is one touch), keys and gamepad buttons.
// The backends (SDL window, headless input script, the autoplay bot) feed it; the game reads it.
#include <set>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };
// Left/Right (A/D, the d-pad, the shoulders) step the duck and move the interface's focus, as
// Up/Down do; Escape (P, a gamepad's Start) pauses the game and, like Back (Backspace, pad B),
// leaves a menu's panel; Enter and Space (pad A) press the focused button; Tab and ShiftTab
// step the focus in reading order.
enum class Key { Left, Right, Escape, Space, Up, Down, Enter, Tab, ShiftTab, Back };

struct Touch {
    int id = 0;
    Vec2 position;  // screen pixels, origin top-left, y down
    TouchPhase phase = TouchPhase::Began;
    bool releaseNext = false;  // pressed and let go between two frames: ends on the next one
};

class Input {
  public:
    // --- read by the game
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int i) const { return touches_.at(i); }
    const std::vector<Touch>& touches() const { return touches_; }
    bool keyDown(Key k) const { return down_.count(k) != 0; }  // went down this frame
    bool keyHeld(Key k) const { return held_.count(k) != 0; }
    // Takes the key's press of this frame away from everyone who reads after: the interface's
    // focus uses it, so the game never sees it too.
    void consumeKey(Key k) { down_.erase(k); }
    bool multiTouchEnabled = true;

    // --- fed by the backends, between frames
    void pressTouch(int id, Vec2 screen);
    void moveTouch(int id, Vec2 screen);
    void releaseTouch(int id, Vec2 screen);
    void pressKey(Key k);
    void releaseKey(Key k);
    // Ages the frame's events: ended touches go, began/moved become stationary, key-downs clear.
    void nextFrame();

  private:
    std::vector<Touch> touches_;
    std::set<Key> down_, held_;
};

Input& input();  // the current run's (see engine/runtime/Runtime.h)

}  // namespace engine

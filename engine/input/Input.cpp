/*
 * Backend events edit one list of touches and two key sets, which the game reads until nextFrame
 * ages them. A touch's id ties its press, moves and release together; moves and releases of
 * unknown ids do nothing.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

void Input::pressTouch(int id, Vec2 p) {
    // With multi-touch off only the first finger counts, as on a phone.
    if (!multiTouchEnabled && !touches_.empty() &&
        std::none_of(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == id; }))
        return;
    for (Touch& t : touches_)
        if (t.id == id) {
            t.position = p;
            t.phase = TouchPhase::Began;
            return;
        }
    touches_.push_back({id, p, TouchPhase::Began});
}

void Input::moveTouch(int id, Vec2 p) {
    for (Touch& t : touches_)
        if (t.id == id && t.phase != TouchPhase::Ended) {
            // Began outlasts a move in the same frame, so the game still sees the press.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
            t.position = p;
        }
}

void Input::releaseTouch(int id, Vec2 p) {
    for (Touch& t : touches_)
        if (t.id == id) {
            t.position = p;
            // A quick click must still be seen going down before it is seen coming up.
            if (t.phase == TouchPhase::Began) t.releaseNext = true;
            else t.phase = TouchPhase::Ended;
        }
}

void Input::pressKey(Key k) {
    // Key repeats find the key held and add no second press.
    if (!held_.count(k)) down_.insert(k);
    held_.insert(k);
}

void Input::releaseKey(Key k) { held_.erase(k); }

void Input::nextFrame() {
    // Ended touches go before the ageing below, so a quick click shows Began, then Ended for one
    // frame, then vanishes.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                   touches_.end());
    for (Touch& t : touches_) {
        t.phase = t.releaseNext ? TouchPhase::Ended : TouchPhase::Stationary;
        t.releaseNext = false;
    }
    down_.clear();
}

}  // namespace engine

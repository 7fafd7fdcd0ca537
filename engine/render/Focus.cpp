#include "engine/render/Focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/InsertionSort.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
using Candidate = FocusCandidate;

Vec2 centreOf(const Image& img) {
    const Rect r = img.screenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// A button the focus may land on, unless something lies over its image: switched on, shown and
// answering, reached by the focus, and its image catching touches.
bool focusableNow(const Button* b, const Image* img) {
    return b && img && b->active() && b->interactable && b->focusable && img->active() &&
           img->raycastTarget;
}

// The focusable buttons a finger could press now, in drawing order, into `out`. `drawn` and
// `out` are the caller's, so the walk on every key press allocates nothing once warm.
void reachable(Scene& scene, std::vector<GameObject*>& drawn, std::vector<Candidate>& out) {
    out.clear();
    UiEvents::drawOrder(scene, drawn);
    // The topmost touch-catching image at a point, as UiEvents::hit finds it.
    auto topmostAt = [&drawn](Vec2 p) -> const Image* {
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
            auto* img = (*it)->getComponent<Image>();
            if (img && img->active() && img->raycastTarget && img->screenRect().contains(p))
                return img;
        }
        return nullptr;
    };
    const Rect view = Canvas::screenRect();
    for (GameObject* o : drawn) {
        auto* b = o->getComponent<Button>();
        auto* img = o->getComponent<Image>();
        if (!focusableNow(b, img)) continue;
        const Vec2 c = centreOf(*img);
        if (!view.contains(c) || topmostAt(c) != img) continue;
        const Rect r = img->screenRect();
        out.push_back({b, c, {r.w, r.h}});
    }
}

// Whether the focused button is still among the candidates reachable() would list, where it
// stands, found without the walk: it exists, a finger could press it, and a hit test at its
// centre finds its own image (the same topmost image the walk's drawing order finds).
bool stillReachable(Scene& scene, FocusState& st) {
    if (st.buttonsStamp != scene.componentsStamp()) {
        scene.findComponents(st.buttons, true);
        st.buttonsStamp = scene.componentsStamp();
    }
    Button* b = st.focused;
    if (!b || std::find(st.buttons.begin(), st.buttons.end(), b) == st.buttons.end()) return false;
    auto* img = b->gameObject().getComponent<Image>();
    if (!focusableNow(b, img)) return false;
    const Vec2 c = centreOf(*img);
    return Canvas::screenRect().contains(c) && UiEvents::hit(scene, c) == img;
}

// Rows first (centres closer than half a button's height share a row), then left to right.
void readingOrder(std::vector<Candidate>& list) {
    insertionSort(list.begin(), list.end(),
                  [](const Candidate& a, const Candidate& b) { return a.centre.y < b.centre.y; });
    for (size_t i = 0; i < list.size();) {
        size_t j = i + 1;
        while (j < list.size() && list[j].centre.y - list[i].centre.y < list[i].size.y / 2) ++j;
        insertionSort(
            list.begin() + static_cast<long>(i), list.begin() + static_cast<long>(j),
            [](const Candidate& a, const Candidate& b) { return a.centre.x < b.centre.x; });
        i = j;
    }
}

int indexOf(const std::vector<Candidate>& list, const Button* b) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].button == b) return static_cast<int>(i);
    return -1;
}

// The nearest candidate in the direction `d` (screen pixels, y down): distance along the way
// counts once, distance across it twice, so a button straight ahead wins over a nearer one off
// to the side. A button less than half the focused one's size that way is beside it, not
// beyond (a row a little out of line stays a row). -1 when nothing lies that way.
int toward(const std::vector<Candidate>& list, int from, Vec2 d) {
    int best = -1;
    float bestScore = std::numeric_limits<float>::infinity();
    const Vec2 p = list[static_cast<size_t>(from)].centre;
    const Vec2 size = list[static_cast<size_t>(from)].size;
    const float beside = std::abs(d.x) * size.x / 2 + std::abs(d.y) * size.y / 2;
    for (size_t i = 0; i < list.size(); ++i) {
        if (static_cast<int>(i) == from) continue;
        const Vec2 v{list[i].centre.x - p.x, list[i].centre.y - p.y};
        const float along = v.x * d.x + v.y * d.y;
        if (along < beside) continue;
        const float across = std::abs(v.x * d.y - v.y * d.x);
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

int nearest(const std::vector<Candidate>& list, Vec2 p) {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < list.size(); ++i) {
        const float d = std::hypot(list[i].centre.x - p.x, list[i].centre.y - p.y);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

constexpr Key kMoves[] = {Key::Left, Key::Right, Key::Up, Key::Down, Key::Tab, Key::ShiftTab};

Vec2 directionOf(Key k) {
    switch (k) {
        case Key::Left: return {-1, 0};
        case Key::Right: return {1, 0};
        case Key::Up: return {0, -1};
        default: return {0, 1};
    }
}

// A rounded rectangle filled row by row: the renderer has rectangles, and a row per pixel of
// the corners keeps their curve to the pixel at any size.
void fillRounded(Renderer& r, Rect box, float radius, Color c) {
    radius = std::max(0.f, std::min({radius, box.w / 2, box.h / 2}));
    const int rows = static_cast<int>(std::ceil(radius));
    r.fillRect(
        {box.x, box.y + static_cast<float>(rows), box.w, box.h - 2.f * static_cast<float>(rows)},
        c);
    for (int i = 0; i < rows; ++i) {
        const float dy = radius - static_cast<float>(i) - 0.5f;
        const float inset = radius - std::sqrt(std::max(0.f, radius * radius - dy * dy));
        const float w = box.w - 2 * inset;
        r.fillRect({box.x + inset, box.y + static_cast<float>(i), w, 1}, c);
        r.fillRect({box.x + inset, box.y + box.h - static_cast<float>(i) - 1, w, 1}, c);
    }
}

Rect grown(Rect r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }
}  // namespace

void FocusNavigator::setFocused(FocusState& st, Scene& scene, Button* b, Vec2 at) {
    if (st.focused != b && st.focused && scene.holds(st.focused)) st.focused->focused_ = false;
    st.focused = b;
    st.shown = b != nullptr;
    st.at = at;
    if (b) b->focused_ = true;
}

void FocusNavigator::hide(FocusState& st, Scene& scene) {
    if (st.focused && scene.holds(st.focused)) st.focused->focused_ = false;
    st.shown = false;
}

void FocusNavigator::press(FocusState& st, Button& b, Key k, uint64_t frame) {
    st.pressing = &b;
    st.pressKey = k;
    st.pressFrame = frame;
    b.keyHeld_ = true;
    for (auto handlers = b.onPress; auto& f : handlers) f();
}

// Lets go of the held button; it clicks if a finger could still press it.
void FocusNavigator::release(FocusState& st, Scene& scene, bool click) {
    Button* b = st.pressing;
    st.pressing = nullptr;
    if (!b || !scene.holds(b)) return;
    b->keyHeld_ = false;
    for (auto handlers = b->onRelease; auto& f : handlers) f();
    if (click && b->interactable)
        for (auto handlers = b->onClick; auto& f : handlers) f();
}

std::vector<Button*> FocusNavigator::candidates(Scene& scene) {
    std::vector<GameObject*> drawn;
    std::vector<Candidate> list;
    reachable(scene, drawn, list);
    readingOrder(list);
    std::vector<Button*> out;
    for (const Candidate& c : list) out.push_back(c.button);
    return out;
}

Button* FocusNavigator::focused(Scene& scene) {
    FocusState& st = state();
    if (st.scene != scene.serial() || !st.shown || !scene.holds(st.focused)) return nullptr;
    return st.focused;
}

void FocusNavigator::navigate(Scene& scene) {
    FocusState& st = state();
    if (st.scene != scene.serial()) {
        // A new scene forgets the focus but keeps the scratch lists' room.
        FocusState fresh{scene.serial()};
        fresh.drawn.swap(st.drawn);
        fresh.reachable.swap(st.reachable);
        fresh.buttons.swap(st.buttons);
        fresh.cameFrom.swap(st.cameFrom);
        fresh.cameFrom.clear();
        st = std::move(fresh);
    }
    Input& in = input();

    // A finger or the mouse takes over: the focus steps aside until the next key.
    for (const Touch& t : in.touches())
        if (t.phase == TouchPhase::Began) {
            release(st, scene, false);
            hide(st, scene);
            break;
        }

    const bool move =
        std::any_of(std::begin(kMoves), std::end(kMoves), [&](Key k) { return in.keyDown(k); });
    const bool activate = in.keyDown(Key::Enter) || in.keyDown(Key::Space);
    const bool back = in.keyDown(Key::Back) || in.keyDown(Key::Escape);
    if (!move && !activate && !back && !st.shown && !st.pressing) return;
    // A shown focus and no key: while its button can still be pressed, the walk below would
    // only note where it stands, so a screen with the ring up costs a hit test a frame.
    if (!move && !activate && !back && !st.pressing && stillReachable(scene, st)) {
        st.at = centreOf(*st.focused->gameObject().getComponent<Image>());
        return;
    }

    std::vector<Candidate>& list = st.reachable;
    reachable(scene, st.drawn, list);
    // The topmost shown way back, whatever has the focus.
    Button* backButton = nullptr;
    for (const Candidate& c : list)
        if (c.button->wayBack || c.button->gameObject().name == "Back Button")
            backButton = c.button;
    readingOrder(list);

    // A held key clicks when it comes up, if the button could still be pressed by a finger.
    if (st.pressing) {
        const bool reachableNow = indexOf(list, st.pressing) >= 0;
        if (!reachableNow) release(st, scene, false);
        else if (scene.frame() > st.pressFrame && !in.keyHeld(st.pressKey))
            release(st, scene, true);
    }

    int at = st.shown ? indexOf(list, st.focused) : -1;
    if (st.shown && at < 0) {
        // The focused button went away (hidden, covered, disabled): the latest button it left
        // before that can be reached again takes over, else the nearest one, and the one that
        // went is remembered for when it comes back.
        for (size_t k = st.cameFrom.size(); at < 0 && k-- > 0;)
            if ((at = indexOf(list, st.cameFrom[k])) >= 0) st.cameFrom.resize(k);
        if (at < 0) {
            at = nearest(list, st.at);
            if (st.cameFrom.size() == FocusState::kCameFrom) st.cameFrom.erase(st.cameFrom.begin());
            st.cameFrom.reserve(FocusState::kCameFrom);  // once: the list then never grows
            st.cameFrom.push_back(st.focused);
        }
        if (at < 0) hide(st, scene);
        else
            setFocused(st, scene, list[static_cast<size_t>(at)].button,
                       list[static_cast<size_t>(at)].centre);
    } else if (at >= 0) {
        st.at = list[static_cast<size_t>(at)].centre;
    }

    if (back && backButton && !st.pressing) {
        press(st, *backButton, in.keyDown(Key::Back) ? Key::Back : Key::Escape, scene.frame());
        in.consumeKey(Key::Back);
        in.consumeKey(Key::Escape);
    }
    if (list.empty() || (!move && !activate)) return;

    // From here on the keys are the focus's, not the game's.
    const bool wasShown = at >= 0;
    if (!wasShown) {
        // The first key shows the focus where it was last, or on the panel's main action, or
        // on the first button.
        at = indexOf(list, st.focused);
        for (size_t i = 0; at < 0 && i < list.size(); ++i)
            if (list[i].button->focusFirst) at = static_cast<int>(i);
        if (at < 0) at = 0;
    } else if (move) {
        const int n = static_cast<int>(list.size());
        if (in.keyDown(Key::Tab)) at = (at + 1) % n;
        else if (in.keyDown(Key::ShiftTab)) at = (at + n - 1) % n;
        else
            for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down})
                if (in.keyDown(k)) {
                    const int next = toward(list, at, directionOf(k));
                    if (next >= 0) at = next;
                    break;
                }
    }
    const Key pressWith = in.keyDown(Key::Enter) ? Key::Enter : Key::Space;
    for (Key k : kMoves) in.consumeKey(k);
    in.consumeKey(Key::Enter);
    in.consumeKey(Key::Space);
    setFocused(st, scene, list[static_cast<size_t>(at)].button,
               list[static_cast<size_t>(at)].centre);
    if (activate && wasShown && !st.pressing) press(st, *st.focused, pressWith, scene.frame());
}

void FocusNavigator::drawRing(Renderer& r, const Button& b, const Image& img) {
    const Rect face = img.screenRect();
    const float k = Canvas::scale();
    float corner = b.cornerRadius * k;
    if (b.cornerRadius < 0)
        corner = std::abs(face.w - face.h) < 1 ? face.w / 2 : std::min(face.w, face.h) * 0.31f;
    // A slow breath on the real clock, so it still moves over a paused game.
    const float breath =
        0.5f + 0.5f * std::sin(static_cast<float>(time().unscaledTime) * 2 * 3.14159265f / 1.2f);
    const float band = (10 + 6 * breath) * k, edge = 6 * k;
    // Both layers whole: the band covers the edge's inside, and the button covers the band's.
    fillRounded(r, grown(face, band + edge), corner + band + edge, ringEdge);
    fillRounded(r, grown(face, band), corner + band, ringBand);
}

}  // namespace engine

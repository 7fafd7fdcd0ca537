#include "app/Autoplay.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "play/ballMovement.h"
#include "play/locationSpawner.h"

namespace {
constexpr int kTouch = 200;  // apart from the mouse and the input script

// Buttons the bot presses when it finds them shown and free to touch, in this order. On a first
// start the splash asks for a language: the bot takes English and then waits for the scene that
// follows. The menu's Play Button starts a game, and every few games the bot goes back to the
// menu instead of playing again: the Menu Button, last, is looked up but not pressed in turn.
// Views, so a look through every object compares lengths before it compares letters.
constexpr std::string_view kNames[] = {"English Button", "Close",       "Play Again Button",
                                       "Resume Button",  "Play Button", "Menu Button"};
constexpr int kPlayAgain = 2;
constexpr int kMenuButton = 5;
constexpr int kGamesBeforeMenu = 4;
}  // namespace

// Asked five times a frame and nearly always answered by the check alone, which stays small
// enough to inline; the look through every object is apart.
inline void Autoplay::refreshButtons(engine::Scene& scene) {
    if (namedScene_ == &scene && namedVersion_ == scene.objectsVersion() &&
        namedFrame_ <= scene.frame()) {
        namedFrame_ = scene.frame();
        return;
    }
    rescan(scene);
}

void Autoplay::rescan(engine::Scene& scene) {
    static_assert(std::size(kNames) == kKnownButtons);
    namedScene_ = &scene;
    namedVersion_ = scene.objectsVersion();
    namedFrame_ = scene.frame();
    for (auto& list : named_) list.clear();
    for (auto* list : {&ducks_, &rows_, &balls_, &killers_, &gems_}) list->clear();
    using namespace std::string_view_literals;
    for (const auto& o : scene.objects()) {
        const std::string_view name = o->name, label = o->label;
        for (int i = 0; i < kKnownButtons; ++i)
            if (name == kNames[i]) named_[static_cast<size_t>(i)].push_back(o.get());
        if (label.empty()) continue;
        if (label == "Duck"sv) ducks_.push_back(o.get());
        else if (label == "Bounce Location Spawner"sv) rows_.push_back(o.get());
        else if (label == "Ball"sv) balls_.push_back(o.get());
        else if (label == "Kill Collectable"sv) killers_.push_back(o.get());
        else if (label == "Gem"sv) gems_.push_back(o.get());
    }
}

namespace {
// Still in the scene and shown: what Scene::find and Scene::findAllWithLabel take.
bool shown(const engine::GameObject* o) { return !o->markedForRemoval() && o->shownInHierarchy(); }

// The first of `list` still in the scene and shown, as Scene::findWithLabel would pick it.
engine::GameObject* firstShown(const std::vector<engine::GameObject*>& list) {
    for (engine::GameObject* o : list)
        if (shown(o)) return o;
    return nullptr;
}
}  // namespace

// A button a finger could press now: shown, interactable, and its face the topmost touch-hit
// image at its centre (nothing, such as a fade, lies over it). Null otherwise. The first shown
// object of the name counts, as Scene::find would pick it.
engine::Image* Autoplay::pressable(engine::Scene& scene, int button) {
    refreshButtons(scene);
    engine::GameObject* b = firstShown(named_[static_cast<size_t>(button)]);
    auto* img = b ? b->getComponent<engine::Image>() : nullptr;
    auto* btn = b ? b->getComponent<engine::Button>() : nullptr;
    if (!img || !btn || !btn->interactable) return nullptr;
    const engine::Rect r = img->screenRect();
    return engine::UiEvents::hit(scene, {r.x + r.w / 2, r.y + r.h / 2}) == img ? img : nullptr;
}

Autoplay::Autoplay(float skill) : skill_(engine::clamp01(skill)) {}

void Autoplay::tap(engine::Input& input, engine::Vec2 at) {
    input.pressTouch(kTouch, at);
    touchDown_ = true;
}

void Autoplay::act(engine::Scene& scene, engine::Input& input) {
    if (touchDown_) {  // a tap is a press and, one frame later, a release
        input.releaseTouch(kTouch, input.touchCount() ? input.touch(0).position : engine::Vec2());
        touchDown_ = false;
        return;
    }
    for (int button = 0; button < kMenuButton; ++button) {
        engine::Image* img = pressable(scene, button);
        if (!img) continue;
        // A person reads the screen for a moment before pressing on.
        if (++buttonWait_ < 90) return;
        buttonWait_ = 0;
        if (button == kPlayAgain && ++gamesOver_ % kGamesBeforeMenu == 0)
            if (engine::Image* menu = pressable(scene, kMenuButton)) img = menu;
        const engine::Rect r = img->screenRect();
        tap(input, {r.x + r.w / 2, r.y + r.h / 2});
        return;
    }
    buttonWait_ = 0;

    refreshButtons(scene);
    engine::GameObject* duck = firstShown(ducks_);
    engine::GameObject* rowObj = firstShown(rows_);
    auto* row = rowObj ? rowObj->getComponent<locationSpawner>() : nullptr;
    if (!duck || !row || row->locations.empty()) return;
    if (cooldown_ > 0) {
        --cooldown_;
        return;
    }
    // Reaction time: a slower player looks up less often.
    cooldown_ = static_cast<int>(engine::lerp(22.f, 5.f, skill_)) + engine::random::range(0, 5);

    const auto& locs = row->locations;
    const int n = static_cast<int>(locs.size());
    const float duckX = duck->position().x;
    int here = 0;
    for (int i = 1; i < n; ++i)
        if (std::abs(locs[i]->position().x - duckX) < std::abs(locs[here]->position().x - duckX))
            here = i;
    auto indexAt = [&](float x) {
        for (int i = 0; i < n; ++i)
            if (std::abs(locs[i]->position().x - x) < 0.6f) return i;
        return -1;
    };

    std::vector<float>& danger = danger_;
    std::vector<float>& lure = lure_;
    danger.assign(static_cast<size_t>(n), 0.f);
    lure.assign(static_cast<size_t>(n), 0.f);
    const float floorY = rowObj->position().y;
    for (engine::GameObject* ball : balls_) {
        if (!shown(ball)) continue;
        auto* m = ball->getComponent<ballMovement>();
        if (!m || m->freezeBall) continue;
        const int t = indexAt(m->newBouncePosition);
        if (t >= 0) danger[t] += 10;
        // A ball low over a spot is about to land there, whatever it aimed at.
        const int under = indexAt(ball->position().x);
        if (under >= 0 && ball->position().y - floorY < 4.f) danger[under] += 10;
    }
    for (engine::GameObject* k : killers_) {
        if (!shown(k)) continue;
        const int i = indexAt(k->position().x);
        if (i >= 0 && k->position().y > floorY - 1.f) danger[i] += 8;
    }
    for (engine::GameObject* g : gems_) {
        if (!shown(g)) continue;
        const int i = indexAt(g->position().x);
        if (i >= 0 && g->position().y > floorY - 1.f) lure[i] += 1;
    }

    // Pick the safest reachable spot, preferring gems and staying near the middle.
    int best = here;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < n; ++i) {
        float s =
            -danger[i] * 3 + lure[i] * 2 - std::abs(i - here) * 0.4f - std::abs(i - n / 2) * 0.15f;
        // Walking through a danger spot is as bad as standing on it.
        for (int j = std::min(i, here) + 1; j < std::max(i, here); ++j) s -= danger[j] * 2;
        if (s > bestScore) bestScore = s, best = i;
    }
    // Now and then a person misjudges: steps the wrong way or freezes.
    const float slip = (1.f - skill_) * 0.25f;
    if (engine::random::range(0.f, 1.f) < slip) {
        const int r = engine::random::range(0, 3);
        best = r == 0 ? here - 1 : (r == 1 ? here + 1 : here);
        if (best < 0 || best >= n) best = here;
    }
    lastTarget_ = best;
    if (best > here) input.pressKey(engine::Key::Right), input.releaseKey(engine::Key::Right);
    if (best < here) input.pressKey(engine::Key::Left), input.releaseKey(engine::Key::Left);
}

#pragma once
// Animation state machine: named triggers start authored clips. A clip animates properties of
// its own object or others (position, scale, rotation, colour and alpha, shown/hidden) with
// easing, and can call into a component at set times (the clip-end notifications).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

enum class Ease { Linear, In, Out, InOut, BackOut, Step };
enum class Prop { PosX, PosY, ScaleX, ScaleY, Scale, Rotation, Alpha, Red, Green, Blue, Shown };

struct Keyframe {
    float time;                // seconds into the clip
    float value;               // for Shown: 0 hidden, 1 shown
    Ease ease = Ease::Linear;  // easing of the segment that ends at this key
};

struct Track {
    GameObject* target = nullptr;  // null: the animator's own object
    Prop prop;
    std::vector<Keyframe> keys;
};

struct Clip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<std::pair<float, std::function<void()>>> events;  // (time, call)
};

class Animator : public Component {
  public:
    // Clips authored by the scene. The first clip added is the default state.
    void addClip(Clip clip);
    // Firing `trigger` starts `clip` from its beginning.
    void addTrigger(const std::string& trigger, const std::string& clip);
    void setTrigger(const std::string& trigger);  // unknown triggers are ignored
    void play(const std::string& clip);
    const std::string& current() const { return current_; }
    float clipTime() const { return time_; }
    bool finished() const;      // the current non-looping clip has reached its end
    bool unscaledTime = false;  // keeps moving while the game is paused

    void start() override;
    void update() override;
    // Back to the default clip at its start, not yet posed, as a fresh build is.
    void recycle() override;

    // Evaluates one track at time t (exposed for tests).
    static float sample(const Track& track, float t);

  private:
    void apply(const Clip& clip, float t);
    // The clip named `current_` (the last of that name), found when it changes rather than by
    // comparing names every frame; clips_.size() when there is none.
    size_t currentClip() const;
    std::vector<Clip> clips_;
    // For each clip's colour tracks, the colours of the target's picture, panel and text, as
    // found when the scene's components last changed (a colour track is applied every frame).
    struct Paint {
        uint64_t stamp = 0;
        Color* colors[3] = {};
    };
    std::vector<std::vector<Paint>> paints_;
    Paint& paint(const Clip& clip, size_t track, GameObject& target);
    std::unordered_map<std::string, std::string> triggers_;
    std::string current_;
    size_t clip_ = 0;
    float time_ = 0;
    bool posed_ = false;
    // The due events of a frame (clip and event numbers), kept so a frame allocates nothing.
    // Clips are authored before play: an event must not add clips to its own animator.
    std::vector<std::pair<size_t, size_t>> due_;
};

}  // namespace engine

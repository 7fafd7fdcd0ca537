#pragma once
// A timed script of player input for automation: one event per line, '#' starts a comment.
//   FRAME tap X Y | press X Y | release X Y | tap-object NAME | drag X1 Y1 X2 Y2 N
//   FRAME key left|right|up|down|escape|space|enter|tab|shift-tab|back
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine {
class Scene;
}

class InputScript {
  public:
    // Parses the whole file; on the first malformed line returns false with
    // "FILE:LINE: what is wrong" in `error`.
    bool load(const std::string& path, std::string& error);
    bool parse(const std::string& text, const std::string& name, std::string& error);
    // Feeds the events due at `frame` into the input, before that frame runs.
    void apply(long frame, engine::Scene& scene, engine::Input& input);

  private:
    enum class Kind { Press, Release, Move, TapObject, Key, TapRelease };
    struct Event {
        long frame;
        Kind kind;
        engine::Vec2 at;
        std::string name;
        engine::Key key = engine::Key::Left;
    };
    std::vector<Event> events_;
    static constexpr int touchId = 100;  // apart from the mouse's 0
};

#pragma once
// Sprites are named pictures under assets/sprites/ ("duck_classic" is duck_classic.svg).
// The library hands out stable pointers; pixels are made only when something draws them.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

struct Sprite {
    std::string name;
    std::string path;
    Vec2 size;  // the SVG's viewBox size (reference pixels); (0, 0) when the file is missing
    bool missing = false;
};

class SpriteLibrary {
  public:
    // The same name always returns the same sprite; an unknown name returns a sprite marked
    // missing (drawn as nothing) after one log line.
    const Sprite* get(const std::string& name);

  private:
    std::unordered_map<std::string, std::unique_ptr<Sprite>> sprites_;
};

SpriteLibrary& sprites();  // the current run's (see engine/runtime/Runtime.h)

// The viewBox (or width/height) of an SVG file's root element; (0, 0) if none is readable.
Vec2 svgSize(const std::string& path);

}  // namespace engine

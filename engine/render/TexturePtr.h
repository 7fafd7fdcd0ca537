#pragma once
// Owning pointer to an SDL texture; the caches hold these so eviction frees GPU memory.
#include <memory>

struct SDL_Texture;

namespace engine {

struct TextureDeleter {
    void operator()(SDL_Texture* texture) const;
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

}  // namespace engine

#include "engine/render/Png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

namespace engine {

bool readPng(const std::string& path, Pixels& out) {
    out = {};
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return false;
    out.width = s->w;
    out.height = s->h;
    out.argb.resize(static_cast<size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&out.argb[static_cast<size_t>(y) * s->w],
                    static_cast<const uint8_t*>(s->pixels) + y * s->pitch, s->w * 4u);
    SDL_FreeSurface(s);
    return true;
}

bool writePng(const std::string& path, const Pixels& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.argb.size() < static_cast<size_t>(pixels.width) * pixels.height)
        return false;
    // SDL only reads the pixels here, whatever the missing const says.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.argb.data()),
                                                        pixels.width, pixels.height, 32,
                                                        pixels.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

bool writePngRgb(const std::string& path, const Pixels& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.argb.size() < static_cast<size_t>(pixels.width) * pixels.height)
        return false;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, pixels.width, pixels.height, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) return false;
    const bool converted =
        SDL_ConvertPixels(pixels.width, pixels.height, SDL_PIXELFORMAT_ARGB8888, pixels.argb.data(),
                          pixels.width * 4, SDL_PIXELFORMAT_RGB24, s->pixels, s->pitch) == 0;
    // Written beside and renamed over, so a viewer still showing the last picture never reads
    // half of the next one.
    const std::string part = path + ".part";
    bool ok = converted && IMG_SavePNG(s, part.c_str()) == 0;
    SDL_FreeSurface(s);
    ok = ok && std::rename(part.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(part.c_str());
    return ok;
}

}  // namespace engine

#include "engine/render/ImageLibrary.h"

#include <SDL_image.h>

#if !defined(__EMSCRIPTEN__)
#include "engine/platform/LazyLibrary.h"
#endif

namespace engine::image {

#if defined(__EMSCRIPTEN__)
// The page links its own SDL_image and has nothing to open.
SDL_Surface* load(const char* file) { return IMG_Load(file); }
SDL_Surface* loadSizedSvg(SDL_RWops* src, int width, int height) {
    return IMG_LoadSizedSVG_RW(src, width, height);
}
bool initPng() { return (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0; }
#else
namespace {
struct Library {
    decltype(&IMG_Load) load = nullptr;
    decltype(&IMG_LoadSizedSVG_RW) loadSizedSvg = nullptr;
    decltype(&IMG_Init) init = nullptr;
    const char* error = nullptr;  // why it could not be opened
};

// Opened once, by whichever thread asks first; never closed (the surfaces it made outlive any
// point where closing would be safe).
const Library& library() {
    static const Library lib = [] {
        Library l;
        LazyLibrary lib("libSDL2_image-2.0.so.0");
        lib.find("IMG_Load", l.load);
        lib.find("IMG_LoadSizedSVG_RW", l.loadSizedSvg);
        lib.find("IMG_Init", l.init);
        l.error = lib.error();
        return l;
    }();
    return lib;
}

bool missing(const Library& lib) {
    if (!lib.error) return false;
    SDL_SetError("cannot open SDL_image: %s", lib.error);
    return true;
}
}  // namespace

SDL_Surface* load(const char* file) {
    const Library& lib = library();
    return missing(lib) ? nullptr : lib.load(file);
}

SDL_Surface* loadSizedSvg(SDL_RWops* src, int width, int height) {
    const Library& lib = library();
    return missing(lib) ? nullptr : lib.loadSizedSvg(src, width, height);
}

bool initPng() {
    const Library& lib = library();
    return !missing(lib) && (lib.init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
}
#endif

}  // namespace engine::image

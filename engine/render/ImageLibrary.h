#pragma once
// SDL_image, opened on first use. Linked into the game, it and the image libraries it links
// (PNG, JPEG, TIFF, WebP and theirs) were loaded before main by every run, though a headless run
// without screenshots reads no image at all and a window reads them only once its start is
// under way. On failure each returns null with SDL's error set.
#include <SDL.h>

namespace engine::image {

SDL_Surface* load(const char* file);                               // IMG_Load
SDL_Surface* loadSizedSvg(SDL_RWops* src, int width, int height);  // IMG_LoadSizedSVG_RW
bool initPng();  // IMG_Init(IMG_INIT_PNG) reports PNG support

}  // namespace engine::image

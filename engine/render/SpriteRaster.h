#pragma once
// Turning an SVG into texels, and keeping them in a file: the build rasterises the sizes the
// game's first frames draw, so starting the game needs no SVG work; a file is used only when it
// was made from the very same SVG text and at the very size asked for.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Surface;

namespace engine {

// A sprite's texels, row after row from the top, in the rasteriser's own channel order
// (0xAABBGGRR): kept so, a texture made from them blends exactly as one made straight from it.
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> abgr;
};

// The texels rasteriseSvg makes of an SVG of viewBox size `view` with its long side `longSide`.
void svgRasterSize(Vec2 view, int longSide, int& width, int& height);
// The viewBox size, else width x height in CSS pixels; (0, 0) when the SVG gives neither.
Vec2 svgViewSize(const std::string& svgText);
// The texels of `svgText` (of viewBox size `view`) with its long side `longSide` pixels, edges
// bled (see below). False when the rasteriser fails.
bool rasteriseSvg(const std::string& svgText, Vec2 view, int longSide, Raster& out);
// The same texels, left in the surface the rasteriser drew them in (ABGR8888, rows of width * 4
// bytes), without a copy: a large sprite made while playing needs its texels only once beside
// its texture. Null when the rasteriser fails; the caller frees it.
SDL_Surface* rasteriseSvgSurface(const std::string& svgText, Vec2 view, int longSide);
// Transparent texels near a shape take the colour of their coloured neighbours, `depth` texels
// deep, so filtering, scaling and rotating blend edges towards the shape's colour, not black.
// Alpha is the top byte in either channel order; the other three are averaged alike.
void bleedEdges(uint32_t* texels, int width, int height, int stride, int depth = 4);

// A one-colour sprite's texture side, and the least raster side that shows a sprite to be one:
// at a few texels a small detail would not show yet.
constexpr int kOneColourSide = 8;
constexpr int kOneColourProof = 256;
// True, with the colour, when the `count` texels, made at `longSide`, show a sprite to be one
// opaque colour all over (see below).
bool oneOpaqueColour(const uint32_t* texels, size_t count, int longSide, uint32_t& colour);
// When `raster`, made at `longSide`, is one opaque colour all over (a veil, a flash), makes it
// kOneColourSide texels square of that colour and returns true: stretched, it draws the same
// pixels as the full raster at any size, in a fraction of the memory.
bool shrinkIfOneColour(Raster& raster, int longSide);

// Identifies the SVG text a raster file was made from.
uint64_t svgHash(std::string_view svgText);
// "<stem>.<longSide>.raster", the file the build writes for that sprite and size.
std::string rasterFileName(const std::string& stem, int longSide);
// Writes the texels made from an SVG of hash `hash` (replacing any file at `path` whole).
bool writeRaster(const std::string& path, const Raster& raster, uint64_t hash);
// Reads a raster file made from the SVG of hash `hash`; false (leaving `out` empty) when the
// file is missing, damaged or made from another SVG.
bool readRaster(const std::string& path, uint64_t hash, Raster& out);

}  // namespace engine

/*
 * Measures SVG text, draws it into 32-bit texels and stores such rasters as files. The view size
 * from svgViewSize is scaled to a long side by svgRasterSize, and rasteriseSvgSurface draws at
 * that size and spreads colour into the see-through edges; rasteriseSvg does the same but hands
 * back a plain Raster. writeRaster and readRaster share one header, whose hash ties a file to the
 * SVG text it was made from. Nothing here keeps state between calls.
 */
#include "engine/render/SpriteRaster.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/render/ImageLibrary.h"

namespace engine {

namespace {

// One attribute of the root <svg> start tag, or empty.
std::string svgAttribute(std::string_view tag, std::string_view name) {
    // Walks the tag one attribute at a time and compares whole names, so asking for width does not
    // match stroke-width, and text inside a quoted value is not taken for a name.
    size_t i = 0;
    while (i < tag.size()) {
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        const size_t nameStart = i;
        while (i < tag.size() && tag[i] != '=' && !std::isspace(static_cast<unsigned char>(tag[i])))
            ++i;
        const std::string_view attr = tag.substr(nameStart, i - nameStart);
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        // A name without a value is skipped, and the scan goes on from the next character that is
        // not a space.
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        const char quote = tag[i++];
        // The value ends at the same kind of quote that opened it, so the other kind may appear
        // inside. With no closing quote the search gives up and the result is empty.
        const size_t end = tag.find(quote, i);
        if (end == std::string_view::npos) break;
        if (attr == name) return std::string(tag.substr(i, end - i));
        i = end + 1;
    }
    return {};
}

// A length in CSS pixels at 96 dpi, as the rasteriser reads it; nullopt for percentages.
std::optional<float> svgLength(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // strtof leaves end at the start when there is no number; otherwise end points at the unit.
    // 12pt gives 12 * 96 / 72 = 16, and 1in gives 96. Any other ending, a trailing space included,
    // is refused.
    if (end == text.c_str()) return std::nullopt;
    const std::string unit(end);
    if (unit.empty() || unit == "px") return v;
    if (unit == "pt") return v * 96.f / 72.f;
    if (unit == "pc") return v * 16.f;
    if (unit == "mm") return v * 96.f / 25.4f;
    if (unit == "cm") return v * 96.f / 2.54f;
    if (unit == "in") return v * 96.f;
    return std::nullopt;
}

constexpr char kMagic[8] = {'P', 'P', 'R', 'A', 'S', 'T', '1', '\n'};

// Written and read as raw bytes, 24 in all: 8 for the magic, 8 for the hash and 4 for each side.
// Changing a field or its order makes existing files unreadable, and the numbers are in the
// machine's own byte order.
struct RasterHeader {
    char magic[8];
    uint64_t hash;
    uint32_t width;
    uint32_t height;
};

}  // namespace

Vec2 svgViewSize(const std::string& text) {
    size_t at = 0;
    while ((at = text.find("<svg", at)) != std::string::npos) {
        // The name must end right after <svg, so a longer tag name that only starts with it is
        // passed over. The NUL stands in when the text ends there.
        const char next = at + 4 < text.size() ? text[at + 4] : '\0';
        if (std::isspace(static_cast<unsigned char>(next)) || next == '>') break;
        at += 4;
    }
    if (at == std::string::npos) return {};
    const size_t close = text.find('>', at);
    if (close == std::string::npos) return {};
    const std::string_view tag = std::string_view(text).substr(at + 4, close - at - 4);

    std::string box = svgAttribute(tag, "viewBox");
    // Commas become spaces, so one sscanf pattern reads both "0,0,100,50" and "0 0 100 50".
    std::replace(box.begin(), box.end(), ',', ' ');
    float minX, minY, w, h;
    // All four numbers must be read and both sides be positive, else width and height decide. The
    // origin is parsed only to get past it.
    if (std::sscanf(box.c_str(), "%f %f %f %f", &minX, &minY, &w, &h) == 4 && w > 0 && h > 0)
        return {w, h};
    const auto width = svgLength(svgAttribute(tag, "width"));
    const auto height = svgLength(svgAttribute(tag, "height"));
    if (width && height && *width > 0 && *height > 0) return {*width, *height};
    return {};
}

// Gives see-through texels near the picture the colour of their neighbours while their alpha stays
// 0. Linear scaling mixes neighbouring texels, so without this their unseen colour, often black,
// would show as a fringe along the edges. Each pass reaches one texel further out, up to depth.
// stride counts texels, not bytes.
void bleedEdges(uint32_t* px, int w, int h, int stride, int depth) {
    // 0 is see-through and untouched, 1 has a colour that may be averaged, 2 is queued for a pass.
    std::vector<uint8_t> coloured(static_cast<size_t>(w) * h);
    std::vector<int> frontier;  // transparent texels touching coloured ones
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) coloured[y * w + x] = (px[y * stride + x] >> 24) != 0;
    auto enqueueAround = [&](int x, int y, std::vector<int>& out) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                // A queued texel is non-zero too, so one touching several filled texels enters the
                // list once.
                if (nx < 0 || ny < 0 || nx >= w || ny >= h || coloured[ny * w + nx]) continue;
                coloured[ny * w + nx] = 2;  // queued
                out.push_back(ny * w + nx);
            }
    };
    // The first frontier: the transparent texels with a coloured neighbour. Walking the
    // transparent ones (few in a backdrop, none in an opaque one) finds it cheaply.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (coloured[y * w + x] != 0) continue;
            bool touches = false;
            for (int dy = -1; dy <= 1 && !touches; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h && coloured[ny * w + nx] == 1) {
                        touches = true;
                        break;
                    }
                }
            if (!touches) continue;
            coloured[y * w + x] = 2;  // queued
            frontier.push_back(y * w + x);
        }
    std::vector<std::pair<int, uint32_t>> filled;
    for (int pass = 0; pass < depth && !frontier.empty(); ++pass) {
        filled.clear();
        for (int i : frontier) {
            const int x = i % w, y = i / w;
            // n is at least 1: a texel is queued only beside one that is in state 1 by the time
            // its pass runs, so the divisions below hold.
            uint32_t c0 = 0, c1 = 0, c2 = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || coloured[ny * w + nx] != 1)
                        continue;
                    const uint32_t p = px[ny * stride + nx];
                    c0 += p >> 16 & 0xff, c1 += p >> 8 & 0xff, c2 += p & 0xff, ++n;
                }
            // Plain averages per channel: 100 and 200 give 150. The top byte is left 0, so the
            // texel stays see-through, and since the three channels are treated alike, ARGB and
            // ABGR both work.
            filled.emplace_back(i, (c0 / n) << 16 | (c1 / n) << 8 | (c2 / n));
        }
        std::vector<int> next;
        // Colours are written only after the whole ring has been averaged, so texels of one pass
        // do not feed each other and the result does not depend on their order.
        for (auto [i, c] : filled) {
            px[(i / w) * stride + i % w] = c;
            coloured[i] = 1;
        }
        for (auto [i, c] : filled) enqueueAround(i % w, i / w, next);
        frontier = std::move(next);
    }
}

void svgRasterSize(Vec2 view, int longSide, int& width, int& height) {
    const float longView = std::max(view.x, view.y);
    // The longer side comes out as longSide and the other keeps the proportion, rounded up: a 100
    // x 50 view at 152 gives 152 x 76. SpriteCache::texture uses the same sums to make room
    // beforehand.
    width = std::max(1, static_cast<int>(std::ceil(longSide * view.x / longView)));
    height = std::max(1, static_cast<int>(std::ceil(longSide * view.y / longView)));
}

SDL_Surface* rasteriseSvgSurface(const std::string& svgText, Vec2 view, int longSide) {
    if (view.x <= 0 || view.y <= 0 || longSide <= 0) return nullptr;
    int w = 0, h = 0;
    svgRasterSize(view, longSide, w, h);
    // The stream reads svgText in place, so the text has to outlive it; it is closed before the
    // result is tested, so a failed draw does not leak it.
    SDL_RWops* rw = SDL_RWFromConstMem(svgText.data(), static_cast<int>(svgText.size()));
    SDL_Surface* drawn = image::loadSizedSvg(rw, w, h);
    SDL_RWclose(rw);
    if (!drawn) return nullptr;
    // The rasteriser draws RGBA bytes, ABGR8888 on this machine's byte order: no copy then.
    if (drawn->format->format != SDL_PIXELFORMAT_ABGR8888 || drawn->pitch != drawn->w * 4) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(drawn);
        // Rows must follow each other without padding, since callers read the pixels as one array
        // of w * h texels. A surface that still has padding after conversion counts as a failure.
        if (!converted || converted->pitch != converted->w * 4) {
            if (converted) SDL_FreeSurface(converted);
            return nullptr;
        }
        drawn = converted;
    }
    bleedEdges(static_cast<uint32_t*>(drawn->pixels), drawn->w, drawn->h, drawn->w);
    return drawn;
}

bool rasteriseSvg(const std::string& svgText, Vec2 view, int longSide, Raster& out) {
    // Cleared first, so after a failure the caller holds an empty raster, not an old one.
    out = {};
    SDL_Surface* drawn = rasteriseSvgSurface(svgText, view, longSide);
    if (!drawn) return false;
    const auto* texels = static_cast<const uint32_t*>(drawn->pixels);
    out.width = drawn->w;
    out.height = drawn->h;
    out.abgr.assign(texels, texels + static_cast<size_t>(drawn->w) * drawn->h);
    SDL_FreeSurface(drawn);
    return true;
}

bool oneOpaqueColour(const uint32_t* texels, size_t count, int longSide, uint32_t& colour) {
    // A small raster proves nothing, as fine detail can vanish in it; only a long side of
    // kOneColourProof or more counts. colour is written only when the answer is true.
    if (longSide < kOneColourProof || count == 0) return false;
    const uint32_t first = texels[0];
    if (first >> 24 != 0xff ||
        !std::all_of(texels, texels + count, [first](uint32_t t) { return t == first; }))
        return false;
    colour = first;
    return true;
}

bool shrinkIfOneColour(Raster& raster, int longSide) {
    uint32_t colour = 0;
    // On false the raster is left as it was. On true it shrinks to a kOneColourSide square,
    // whatever its proportions were, as one colour looks the same stretched.
    if (!oneOpaqueColour(raster.abgr.data(), raster.abgr.size(), longSide, colour)) return false;
    raster = {kOneColourSide, kOneColourSide,
              std::vector<uint32_t>(kOneColourSide * kOneColourSide, colour)};
    return true;
}

uint64_t svgHash(std::string_view text) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    // Each byte is mixed in before the multiplication, which wraps at 64 bits. Reading unsigned
    // chars gives the same hash where plain char is signed. Any change here makes the stored
    // rasters count as outdated.
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string rasterFileName(const std::string& stem, int longSide) {
    // duck_classic at 152 becomes duck_classic.152.raster.
    return stem + "." + std::to_string(longSide) + ".raster";
}

bool writeRaster(const std::string& path, const Raster& pixels, uint64_t hash) {
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.abgr.size() != static_cast<size_t>(pixels.width) * pixels.height)
        return false;
    RasterHeader header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.hash = hash;
    header.width = static_cast<uint32_t>(pixels.width);
    header.height = static_cast<uint32_t>(pixels.height);
    // Written under another name and renamed once complete, so a reader does not find a
    // half-written raster under the final name.
    const std::string part = path + ".part";
    std::FILE* f = std::fopen(part.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(&header, sizeof header, 1, f) == 1 &&
              std::fwrite(pixels.abgr.data(), 4, pixels.abgr.size(), f) == pixels.abgr.size();
    // fclose comes first in the expression so the file is closed even after a failed write, and
    // its own result counts because buffered data may only reach the disk then.
    ok = std::fclose(f) == 0 && ok;
    ok = ok && std::rename(part.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(part.c_str());
    return ok;
}

bool readRaster(const std::string& path, uint64_t hash, Raster& out) {
    out = {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    RasterHeader header{};
    // The sides are checked before they size an allocation; at the limit of 16384 each, the texels
    // take 1 GiB. A differing hash means the SVG has changed since the raster was made.
    bool ok = std::fread(&header, sizeof header, 1, f) == 1 &&
              std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 && header.hash == hash &&
              header.width > 0 && header.height > 0 && header.width <= 16384 &&
              header.height <= 16384;
    if (ok) {
        out.width = static_cast<int>(header.width);
        out.height = static_cast<int>(header.height);
        out.abgr.resize(static_cast<size_t>(out.width) * out.height);
        // The length must match exactly: too few texels fail the read, and a single byte beyond
        // them fails the end-of-file test.
        ok = std::fread(out.abgr.data(), 4, out.abgr.size(), f) == out.abgr.size() &&
             std::fgetc(f) == EOF;
    }
    std::fclose(f);
    // Drops texels that were partly read, so false comes with an empty raster, as
    // SpriteCache::make and landRasters expect.
    if (!ok) out = {};
    return ok;
}

}  // namespace engine

#include "engine/render/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

namespace engine {

void TextureDeleter::operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }

namespace {

// One attribute of the root <svg> start tag, or empty.
std::string svgAttribute(std::string_view tag, std::string_view name) {
    size_t i = 0;
    while (i < tag.size()) {
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        const size_t nameStart = i;
        while (i < tag.size() && tag[i] != '=' && !std::isspace(static_cast<unsigned char>(tag[i])))
            ++i;
        const std::string_view attr = tag.substr(nameStart, i - nameStart);
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        const char quote = tag[i++];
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

// The viewBox size, else width x height; (0, 0) when the file gives neither.
Vec2 svgSize(const std::string& text) {
    size_t at = 0;
    while ((at = text.find("<svg", at)) != std::string::npos) {
        const char next = at + 4 < text.size() ? text[at + 4] : '\0';
        if (std::isspace(static_cast<unsigned char>(next)) || next == '>') break;
        at += 4;
    }
    if (at == std::string::npos) return {};
    const size_t close = text.find('>', at);
    if (close == std::string::npos) return {};
    const std::string_view tag = std::string_view(text).substr(at + 4, close - at - 4);

    std::string box = svgAttribute(tag, "viewBox");
    std::replace(box.begin(), box.end(), ',', ' ');
    float minX, minY, w, h;
    if (std::sscanf(box.c_str(), "%f %f %f %f", &minX, &minY, &w, &h) == 4 && w > 0 && h > 0)
        return {w, h};
    const auto width = svgLength(svgAttribute(tag, "width"));
    const auto height = svgLength(svgAttribute(tag, "height"));
    if (width && height && *width > 0 && *height > 0) return {*width, *height};
    return {};
}

bool isPng(const std::string& head) {
    return head.size() >= 24 && head.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 &&
           head.compare(12, 4, "IHDR") == 0;
}

Vec2 pngSize(const std::string& head) {
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(head[at + i]);
        return v;
    };
    return {static_cast<float>(be32(16)), static_cast<float>(be32(20))};
}

// Transparent texels near a shape take the colour of their coloured neighbours, a few
// texels deep, so filtering, scaling and the software renderer's rotation (which resamples
// twice) blend edges towards the shape's colour instead of black. Alpha is the top byte in
// both ARGB8888 and ABGR8888; the other channels are averaged alike.
void bleedEdges(SDL_Surface* s, int depth = 4) {
    auto* px = static_cast<uint32_t*>(s->pixels);
    const int stride = s->pitch / 4, w = s->w, h = s->h;
    std::vector<uint8_t> coloured(static_cast<size_t>(w) * h);
    std::vector<int> frontier;  // transparent texels touching coloured ones
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) coloured[y * w + x] = (px[y * stride + x] >> 24) != 0;
    auto enqueueAround = [&](int x, int y, std::vector<int>& out) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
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
            uint32_t c0 = 0, c1 = 0, c2 = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || coloured[ny * w + nx] != 1)
                        continue;
                    const uint32_t p = px[ny * stride + nx];
                    c0 += p >> 16 & 0xff, c1 += p >> 8 & 0xff, c2 += p & 0xff, ++n;
                }
            filled.emplace_back(i, (c0 / n) << 16 | (c1 / n) << 8 | (c2 / n));
        }
        std::vector<int> next;
        for (auto [i, c] : filled) {
            px[(i / w) * stride + i % w] = c;
            coloured[i] = 1;
        }
        for (auto [i, c] : filled) enqueueAround(i % w, i / w, next);
        frontier = std::move(next);
    }
}

// Raster sizes are rounded up to steps of about a tenth, so a sprite that grows and shrinks
// every frame reuses a handful of textures.
int sizeBucket(int side) {
    const int step = side < 80 ? 8 : 8 * (side / 80);
    return (side + step - 1) / step * step;
}

void ensureImageInit() {
    static const bool done = [] {
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
            std::fprintf(stderr, "cannot start PNG support: %s\n", IMG_GetError());
        return true;
    }();
    (void)done;
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, size_t maxPixels)
    : renderer_(renderer), maxTextureSide_(4096), textures_(4096, maxPixels) {
    ensureImageInit();
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0)
        maxTextureSide_ =
            std::min({maxTextureSide_, info.max_texture_width, info.max_texture_height});
}

int SpriteCache::load(const std::string& path) {
    if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
    auto fail = [&](const char* reason) {
        std::fprintf(stderr, "cannot load sprite %s: %s\n", path.c_str(), reason);
        return -1;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(std::strerror(errno));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return fail("read error");

    Sprite sprite;
    sprite.path = path;
    if (isPng(text)) {
        sprite.size = pngSize(text);
        if (sprite.size.x <= 0 || sprite.size.y <= 0) return fail("PNG has no pixels");
    } else if (text.find("<svg") != std::string::npos) {
        sprite.size = svgSize(text);
        if (sprite.size.x <= 0 || sprite.size.y <= 0) return fail("SVG has no viewBox or size");
        sprite.svgText = std::move(text);
    } else {
        return fail("not an SVG or PNG file");
    }
    sprites_.push_back(std::move(sprite));
    const int id = static_cast<int>(sprites_.size()) - 1;
    byPath_.emplace(path, id);
    return id;
}

Vec2 SpriteCache::size(int sprite) const {
    if (sprite < 0 || sprite >= static_cast<int>(sprites_.size())) return {};
    return sprites_[sprite].size;
}

SDL_Texture* SpriteCache::texture(int sprite, float w, float h, uint64_t frame) {
    if (sprite < 0 || sprite >= static_cast<int>(sprites_.size())) return nullptr;
    Sprite& s = sprites_[sprite];
    if (s.broken) return nullptr;
    int longSide = 0;  // a PNG has one texture at its own size
    if (!s.svgText.empty()) {
        const float scale = std::max(std::fabs(w) / s.size.x, std::fabs(h) / s.size.y);
        const float side = std::ceil(scale * std::max(s.size.x, s.size.y) - 0.01f);
        longSide = std::clamp(static_cast<int>(side), 1, maxTextureSide_);
        longSide = std::min(sizeBucket(longSide), maxTextureSide_);
    }
    const uint64_t key = static_cast<uint64_t>(sprite) << 32 | static_cast<uint32_t>(longSide);
    if (TexturePtr* t = textures_.find(key, frame)) return t->get();
    return rasterise(sprite, longSide, frame);
}

SDL_Texture* SpriteCache::rasterise(int sprite, int longSide, uint64_t frame) {
    Sprite& s = sprites_[sprite];
    SDL_Surface* surface = nullptr;
    if (s.svgText.empty()) {
        if (SDL_Surface* loaded = IMG_Load(s.path.c_str())) {
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
            if (surface) bleedEdges(surface);
        }
    } else {
        const float longView = std::max(s.size.x, s.size.y);
        const int w = std::max(1, static_cast<int>(std::ceil(longSide * s.size.x / longView)));
        const int h = std::max(1, static_cast<int>(std::ceil(longSide * s.size.y / longView)));
        SDL_RWops* rw = SDL_RWFromConstMem(s.svgText.data(), static_cast<int>(s.svgText.size()));
        surface = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
        if (surface) bleedEdges(surface);
    }
    SDL_Texture* raw = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (!raw) {
        std::fprintf(stderr, "cannot load sprite %s: %s\n", s.path.c_str(), SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        s.broken = true;
        return nullptr;
    }
    const size_t pixels = static_cast<size_t>(surface->w) * surface->h;
    SDL_FreeSurface(surface);
    SDL_SetTextureBlendMode(raw, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(raw, SDL_ScaleModeLinear);
    const uint64_t key = static_cast<uint64_t>(sprite) << 32 | static_cast<uint32_t>(longSide);
    return textures_.insert(key, TexturePtr(raw), pixels, frame).get();
}

}  // namespace engine

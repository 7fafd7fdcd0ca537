/*
 * Turns sprite files into SDL textures at about the size they are drawn, and keeps them in a cache
 * bounded by texels. load reads a file and gives it a handle; texture turns a handle and a drawn
 * size into a key and looks that up. On a miss it either makes the raster at once or, with
 * off-frame rasterising on and some other size held, queues a job for the worker and returns the
 * held size meanwhile. Either way an SVG passes through land and then upload, which run on the
 * renderer's thread; the worker only shares jobs_, made_ and stopping_, under mutex_.
 */
#include "engine/render/SpriteCache.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include "engine/render/ImageLibrary.h"
#include "engine/render/SpriteRaster.h"

namespace engine {

void TextureDeleter::operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }

namespace {

// The 24 bytes are the signature, the IHDR chunk's length and type, and the width and height at
// offsets 16 and 20, so pngSize can read them without a bounds check of its own.
bool isPng(const std::string& head) {
    return head.size() >= 24 && head.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 &&
           head.compare(12, 4, "IHDR") == 0;
}

Vec2 pngSize(const std::string& head) {
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        // PNG numbers are big-endian: bytes 0, 0, 1, 44 give 300. The cast to unsigned char keeps
        // bytes from 0x80 up from being sign-extended over the higher ones.
        for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(head[at + i]);
        return v;
    };
    return {static_cast<float>(be32(16)), static_cast<float>(be32(20))};
}

// Raster sizes are rounded up to steps of about a tenth, so a sprite that grows and shrinks
// every frame reuses a handful of textures.
int sizeBucket(int side) {
    // Below 160 the step is 8, so 150 becomes 152; 200 has step 16 and becomes 208.
    const int step = side < 80 ? 8 : 8 * (side / 80);
    return (side + step - 1) / step * step;
}

void ensureImageInit() {
    // A local static runs its initialiser once however many caches are built; a failure is logged
    // that one time and not retried.
    static const bool done = [] {
        if (!image::initPng())
            std::fprintf(stderr, "cannot start PNG support: %s\n", SDL_GetError());
        return true;
    }();
    (void)done;
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, size_t maxPixels)
    : renderer_(renderer), maxTextureSide_(4096), textures_(4096, maxPixels) {
    ensureImageInit();
    // The variable wins over the built-in folder even when it is set but empty, which turns the
    // build's rasters off (see rasterPath).
    const char* dir = std::getenv("PP_RASTER_DIR");
    rasterDir_ = dir ? dir : PP_RASTER_DIR;
    if (const char* log = std::getenv("PP_SPRITE_SIZES")) sizeLog_ = log;
    SDL_RendererInfo info;
    // A renderer may report 0 for no stated limit; the 4096 then stands, where taking the minimum
    // with 0 would leave no usable size.
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0)
        maxTextureSide_ =
            std::min({maxTextureSide_, info.max_texture_width, info.max_texture_height});
}

int SpriteCache::load(const std::string& path) {
    // Only successful loads are remembered, so a path that failed is read, and logged, again on
    // the next call.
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
        sprite.size = svgViewSize(text);
        if (sprite.size.x <= 0 || sprite.size.y <= 0) return fail("SVG has no viewBox or size");
        // The size is taken before the move and the hash after it from the sprite's own copy,
        // because text no longer holds the file by then. A PNG leaves svgText empty, and that is
        // how the other methods tell the two kinds apart.
        sprite.svgText = std::move(text);
        sprite.hash = svgHash(sprite.svgText);
    } else {
        return fail("not an SVG or PNG file");
    }
    sprites_.push_back(std::move(sprite));
    // The handle is the index in sprites_. Entries are never removed or reordered, so handles stay
    // valid, even across clear.
    const int id = static_cast<int>(sprites_.size()) - 1;
    byPath_.emplace(path, id);
    return id;
}

Vec2 SpriteCache::size(int sprite) const {
    if (sprite < 0 || sprite >= static_cast<int>(sprites_.size())) return {};
    return sprites_[sprite].size;
}

SDL_Texture* SpriteCache::texture(int sprite, float w, float h, uint64_t frame, bool* opaque) {
    if (opaque) *opaque = false;
    if (sprite < 0 || sprite >= static_cast<int>(sprites_.size())) return nullptr;
    Sprite& s = sprites_[sprite];
    if (s.broken) return nullptr;
    int longSide = 0;  // a PNG has one texture at its own size
    if (!s.svgText.empty()) {
        // The larger of the two ratios is used, so the raster is not too small in either
        // direction; fabs accepts negative sizes. A 100 x 50 view drawn at 150 x 60 gives 1.5, a
        // long side of 150 and the bucket 152.
        const float scale = std::max(std::fabs(w) / s.size.x, std::fabs(h) / s.size.y);
        // The 0.01 absorbs float error: 152.004 stays 152, where a plain ceil would give 153 and
        // so the next bucket, 160.
        const float side = std::ceil(scale * std::max(s.size.x, s.size.y) - 0.01f);
        longSide = std::clamp(static_cast<int>(side), 1, maxTextureSide_);
        // Rounding up can pass the limit again (4096 goes to 4488), hence the second cap. A sprite
        // drawn at size 0 was raised to 1 above and ends in bucket 8.
        longSide = std::min(sizeBucket(longSide), maxTextureSide_);
        if (s.uniform) longSide = kOneColourSide;
    }
    // Handle in the high half, long side in the low half. A PNG's low half is 0, and a one-colour
    // sprite's is the same for every drawn size.
    const uint64_t key = static_cast<uint64_t>(sprite) << 32 | static_cast<uint32_t>(longSide);
    if (Texture* t = textures_.find(key, frame)) {
        if (opaque) *opaque = t->opaque;
        return t->texture.get();
    }
    if (offFrame_ && !s.svgText.empty() && !s.uniform) {
        // The worker may have finished this very size since the last landing, so land first and
        // look again. Landing can also mark the sprite broken, which is why that is tested again
        // below.
        landRasters(frame);
        Texture* t = textures_.find(key, frame);
        if (!t && !s.broken && (t = nearestHeld(sprite, longSide, frame))) {
            // insert succeeds only for a key not asked for yet, so a size wanted on many frames is
            // queued once, until landRasters erases it.
            if (pending_.insert(key).second) {
                logSize(s, longSide);
                std::lock_guard lock(mutex_);
                jobs_.push_back(
                    Job{key, s.svgText, rasterPath(s, longSide), s.size, s.hash, longSide});
                if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
                wake_.notify_one();
            }
        }
        if (t) {
            if (opaque) *opaque = t->opaque;
            return t->texture.get();
        }
        if (s.broken) return nullptr;
    }
    // The textures this one displaces go first: a raster, its texels and their upload take
    // several times the texture's size for a moment, on top of a full cache.
    int texelsW = static_cast<int>(s.size.x), texelsH = static_cast<int>(s.size.y);
    // These must match what rasterise is about to make, or the wrong amount of room is freed: the
    // file's own size for a PNG, the small square for one colour, the scaled view for any other
    // SVG.
    if (s.uniform) texelsW = texelsH = kOneColourSide;
    else if (!s.svgText.empty()) svgRasterSize(s.size, longSide, texelsW, texelsH);
    textures_.makeRoom(static_cast<size_t>(texelsW) * texelsH, frame);
    SDL_Texture* made = rasterise(sprite, longSide, frame);
    // upload has stored the new texture under this same key, together with the opaque flag it
    // worked out.
    if (opaque) *opaque = made && textures_.find(key, frame)->opaque;
    return made;
}

SpriteCache::Texture* SpriteCache::nearestHeld(int sprite, int longSide, uint64_t frame) {
    if (buckets_.empty())
        for (int side = 1; side <= maxTextureSide_; ++side) {
            // The same rounding and cap as in texture, so the keys tried below are ones upload can
            // have stored. maxTextureSide_ is fixed after construction, so the list is built only
            // once.
            const int bucket = std::min(sizeBucket(side), maxTextureSide_);
            if (buckets_.empty() || buckets_.back() != bucket) buckets_.push_back(bucket);
        }
    auto keyOf = [sprite](int side) {
        return static_cast<uint64_t>(sprite) << 32 | static_cast<uint32_t>(side);
    };
    const auto at = std::lower_bound(buckets_.begin(), buckets_.end(), longSide);
    for (auto it = at; it != buckets_.end(); ++it)
        if (*it != longSide && textures_.contains(keyOf(*it)))
            return textures_.find(keyOf(*it), frame);
    // The decrement comes before the lookup, so end is not dereferenced and the first bucket is
    // still tried.
    for (auto it = at; it != buckets_.begin();)
        if (--it, textures_.contains(keyOf(*it))) return textures_.find(keyOf(*it), frame);
    return nullptr;
}

std::string SpriteCache::rasterPath(const Sprite& s, int longSide) const {
    // An empty path tells make to go straight to the rasteriser. Files are named by stem alone, so
    // two SVGs of one name in different folders share a raster name; the hash checked by
    // readRaster keeps them apart.
    if (rasterDir_.empty()) return {};
    return rasterDir_ + "/" +
           rasterFileName(std::filesystem::path(s.path).stem().string(), longSide);
}

void SpriteCache::logSize(const Sprite& s, int longSide) const {
    if (sizeLog_.empty()) return;
    if (std::FILE* log = std::fopen(sizeLog_.c_str(), "a")) {
        std::fprintf(log, "%s %d\n", std::filesystem::path(s.path).stem().string().c_str(),
                     longSide);
        std::fclose(log);
    }
}

// The build's raster of this very SVG at this size, else the rasteriser's: the same on either
// thread, touching nothing but its own copies.
SpriteCache::Made SpriteCache::make(const Job& job) {
    Made made{job.key, job.longSide, {}, nullptr};
    // readRaster also refuses a raster made from other SVG text or cut short, and the SVG is then
    // drawn afresh. A null surface with empty texels means that failed too; landRasters tests for
    // just that.
    if (job.rasterPath.empty() || !readRaster(job.rasterPath, job.hash, made.texels))
        made.surface = rasteriseSvgSurface(job.svgText, job.view, job.longSide);
    return made;
}

void SpriteCache::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // The predicate is checked under the lock, so spurious wake-ups and jobs queued before the
        // wait are both handled. Stopping comes first: jobs still queued are dropped.
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // The lock is released for the slow part, so the renderer's thread can queue jobs and
        // collect results meanwhile.
        lock.unlock();
        Made made = make(job);
        lock.lock();
        made_.push_back(std::move(made));
    }
}

void SpriteCache::landRasters(uint64_t frame) {
    // pending_ belongs to the renderer's thread and needs no lock; when it is empty nothing can be
    // waiting in made_.
    if (pending_.empty()) return;
    std::vector<Made> landed;
    {
        std::lock_guard lock(mutex_);
        // Swapping the list out keeps the lock short: the uploads below run without it.
        landed.swap(made_);
    }
    for (Made& m : landed) {
        pending_.erase(m.key);
        const int sprite = static_cast<int>(m.key >> 32);
        Sprite& s = sprites_[sprite];
        size_t texels = m.texels.abgr.size();
        if (m.surface) texels = static_cast<size_t>(m.surface->w) * m.surface->h;
        // Counted only now it lands: what it displaces goes before its upload.
        textures_.makeRoom(texels, frame);
        if (!m.surface && m.texels.abgr.empty()) {
            std::fprintf(stderr, "cannot rasterise sprite %s\n", s.path.c_str());
            // This stops the whole sprite: texture returns null for it from now on, whatever sizes
            // are still held.
            s.broken = true;
            continue;
        }
        land(sprite, m.longSide, m.texels, m.surface, frame);
    }
}

SpriteCache::~SpriteCache() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the worker cannot test the predicate, miss the change and then
        // sleep through the notify.
        stopping_ = true;
        wake_.notify_all();
    }
    if (worker_.joinable()) worker_.join();
    // With the worker joined no lock is needed. Surfaces that never landed are raw pointers and
    // must be freed by hand; the texel vectors free themselves.
    for (Made& m : made_)
        if (m.surface) SDL_FreeSurface(m.surface);
}

SDL_Texture* SpriteCache::rasterise(int sprite, int longSide, uint64_t frame) {
    Sprite& s = sprites_[sprite];
    if (s.svgText.empty()) {
        SDL_Surface* surface = nullptr;
        if (SDL_Surface* loaded = image::load(s.path.c_str())) {
            // bleedEdges and upload both read 32-bit texels with alpha in the top byte, whatever
            // format the PNG was loaded in. If loading or converting fails, surface stays null and
            // upload logs it and marks the sprite broken.
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
            if (surface)
                bleedEdges(static_cast<uint32_t*>(surface->pixels), surface->w, surface->h,
                           surface->pitch / 4);
        }
        return upload(sprite, longSide, surface, frame);
    }
    Raster texels;
    // The colour is already known, so its few texels are filled in without reading or drawing the
    // SVG again.
    if (s.uniform) {
        texels = {kOneColourSide, kOneColourSide,
                  std::vector<uint32_t>(kOneColourSide * kOneColourSide, s.colour)};
        return land(sprite, longSide, texels, nullptr, frame);
    }
    logSize(s, longSide);
    // The job's key is 0 because this result skips made_ and pending_; land gets the sprite and
    // long side directly.
    Made made = make(Job{0, s.svgText, rasterPath(s, longSide), s.size, s.hash, longSide});
    return land(sprite, longSide, made.texels, made.surface, frame);
}

// Uploads an SVG's texels made at `longSide`: the build's (`texels`) or the rasteriser's own
// surface, which becomes the texture's source. One opaque colour all over makes the sprite a
// one-colour one from then on.
SDL_Texture* SpriteCache::land(int sprite, int longSide, Raster& texels, SDL_Surface* surface,
                               uint64_t frame) {
    Sprite& s = sprites_[sprite];
    uint32_t colour = 0;
    if (!surface && !texels.abgr.empty() && !s.uniform && shrinkIfOneColour(texels, longSide)) {
        s.uniform = true;
        s.colour = texels.abgr.front();
    }
    if (surface &&
        oneOpaqueColour(static_cast<const uint32_t*>(surface->pixels),
                        static_cast<size_t>(surface->w) * surface->h, longSide, colour)) {
        // The full-size surface is replaced by a small square of its colour, so it is released
        // here instead of by upload.
        SDL_FreeSurface(surface);
        surface = nullptr;
        s.uniform = true;
        s.colour = colour;
        texels = {kOneColourSide, kOneColourSide,
                  std::vector<uint32_t>(kOneColourSide * kOneColourSide, colour)};
    }
    // This surface only points into texels and copies nothing, so the caller's Raster must live
    // until upload has made the texture.
    if (!surface && !texels.abgr.empty())
        surface =
            SDL_CreateRGBSurfaceWithFormatFrom(texels.abgr.data(), texels.width, texels.height, 32,
                                               texels.width * 4, SDL_PIXELFORMAT_ABGR8888);
    return upload(sprite, longSide, surface, frame);
}

SDL_Texture* SpriteCache::upload(int sprite, int longSide, SDL_Surface* surface, uint64_t frame) {
    Sprite& s = sprites_[sprite];
    // Takes over surface and frees it on both paths. A null surface is how a failed load or raster
    // arrives here.
    SDL_Texture* raw = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (!raw) {
        std::fprintf(stderr, "cannot load sprite %s: %s\n", s.path.c_str(), SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        s.broken = true;
        return nullptr;
    }
    const size_t pixels = static_cast<size_t>(surface->w) * surface->h;
    // A texture without a single see-through texel is copied, not blended, when drawn whole:
    // the same pixels, at a fraction of the software renderer's cost for a backdrop.
    bool opaque = true;
    for (int y = 0; y < surface->h && opaque; ++y) {
        // Rows are stepped by pitch in bytes, since a surface may pad them. Alpha is the top byte
        // in both formats that reach this point, ARGB8888 and ABGR8888.
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if (row[x] >> 24 != 0xff) {
                opaque = false;
                break;
            }
    }
    SDL_FreeSurface(surface);
    SDL_SetTextureBlendMode(raw, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(raw, SDL_ScaleModeLinear);
    // Built exactly as in texture, whose next lookup has to find it. The cache owns the texture
    // from here on, and its cost is its texel count.
    const uint64_t key = static_cast<uint64_t>(sprite) << 32 | static_cast<uint32_t>(longSide);
    return textures_.insert(key, Texture{TexturePtr(raw), opaque}, pixels, frame).texture.get();
}

}  // namespace engine

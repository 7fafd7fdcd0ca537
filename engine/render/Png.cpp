/*
 * Builds PNG files in memory with zlib and reads images back through the image loader and SDL.
 * Writing goes from a size check to strips of rows, filtered and deflated on separate threads
 * where the platform has them, then to one zlib stream wrapped in chunks and written to disk in
 * one go. Each strip fills its own slot in the result arrays, so the threads need no lock. The
 * strips are joined in row order after all have finished, because the stream and its checksum both
 * depend on that order.
 */
#include "engine/render/Png.h"

#include <SDL.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

#include "engine/platform/Platform.h"
#include "engine/render/ImageLibrary.h"

namespace engine {

namespace {

// Most significant byte first, as PNG fields and the zlib checksum need: 0x0102 is written as 00
// 00 01 02.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts the data alone, but the CRC covers type and data, so `start` is taken after
// the length is written. `type` must hold at least four characters.
void chunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
    put32(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    put32(out, static_cast<uint32_t>(
                   crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// Rows `y0` to `y1` as PNG scanlines (filter byte "Up": a backdrop's gradient turns into runs of
// zeros), deflated alone. Every strip but the last ends on a byte boundary with an empty stored
// block, so the strips concatenate into one stream, as a parallel gzip does it.
bool deflateStrip(const uint32_t* argb, int width, int stride, int y0, int y1, bool alpha,
                  bool last, std::vector<uint8_t>& out, uLong& adler) {
    const int channels = alpha ? 4 : 3;
    const size_t rowBytes = static_cast<size_t>(width) * channels + 1;
    std::vector<uint8_t> raw(rowBytes * (y1 - y0));
    std::vector<uint8_t> prev(rowBytes - 1, 0), cur(rowBytes - 1);
    // The first row of a later strip is filtered against the row above it, which another strip
    // owns. It is taken from the source pixels, so no strip waits for another. The image's top row
    // is filtered against zeros.
    if (y0 > 0) {
        const uint32_t* row = argb + static_cast<size_t>(y0 - 1) * stride;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            uint8_t* c = &prev[static_cast<size_t>(x) * channels];
            c[0] = p >> 16 & 0xff, c[1] = p >> 8 & 0xff, c[2] = p & 0xff;
            if (alpha) c[3] = p >> 24;
        }
    }
    for (int y = y0; y < y1; ++y) {
        const uint32_t* row = argb + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            uint8_t* c = &cur[static_cast<size_t>(x) * channels];
            c[0] = p >> 16 & 0xff, c[1] = p >> 8 & 0xff, c[2] = p & 0xff;
            if (alpha) c[3] = p >> 24;
        }
        uint8_t* line = &raw[rowBytes * (y - y0)];
        line[0] = 2;  // Up
        // The difference wraps modulo 256: 10 below 250 is stored as 16, and a decoder's 16 + 250
        // wraps back to 10.
        for (size_t i = 0; i + 1 < rowBytes; ++i) line[i + 1] = cur[i] - prev[i];
        std::swap(prev, cur);
    }
    // Taken over the filtered bytes before compression, since that is what a decoder checks after
    // inflating.
    adler = adler32(1, raw.data(), static_cast<uInt>(raw.size()));

    z_stream z{};
    // Level 1 with raw deflate: a screenshot is mostly flat colour, which this still packs to a
    // few per cent, many times faster than the default level.
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    // The whole strip goes through a single deflate call, so the buffer must hold all its output;
    // the spare bytes leave room for the flush marker.
    out.resize(deflateBound(&z, raw.size()) + 16);
    z.next_in = raw.data();
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    const bool ok = last ? rc == Z_STREAM_END : rc == Z_OK && z.avail_in == 0;
    out.resize(z.total_out);
    deflateEnd(&z);
    return ok;
}

// The whole PNG file in memory: 8 bits a channel, RGB or RGBA from 0xAARRGGBB pixels.
bool encodePng(const uint32_t* argb, int width, int height, int stride, bool alpha,
               std::vector<uint8_t>& file) {
    // Strips of at least 64 rows, one thread each, up to four.
    const int strips = std::clamp(height / 64, 1, 4);
    std::vector<std::vector<uint8_t>> packed(strips);
    std::vector<uLong> adlers(strips, 1);
    std::vector<size_t> lengths(strips, 0);
    bool ok[4] = {false, false, false, false};
    auto run = [&](int i) {
        // Multiplying before dividing makes each strip end where the next begins: 200 rows in 3
        // strips give 0-66, 66-133 and 133-200.
        const int y0 = height * i / strips, y1 = height * (i + 1) / strips;
        ok[i] =
            deflateStrip(argb, width, stride, y0, y1, alpha, i == strips - 1, packed[i], adlers[i]);
        // The uncompressed size, filter bytes included, which combining the checksums needs.
        lengths[i] =
            static_cast<size_t>(y1 - y0) * (static_cast<size_t>(width) * (alpha ? 4 : 3) + 1);
    };
    std::vector<std::thread> workers;
    for (int i = 1; i < strips; ++i) {
        if constexpr (kThreads) workers.emplace_back(run, i);
        else run(i);
    }
    // The calling thread packs the first strip itself, so an image under 128 rows starts no
    // thread.
    run(0);
    for (std::thread& t : workers) t.join();
    uLong adler = adlers[0];
    for (int i = 0; i < strips; ++i) {
        if (!ok[i]) return false;
        if (i > 0) adler = adler32_combine(adler, adlers[i], static_cast<z_off_t>(lengths[i]));
    }

    std::vector<uint8_t> idat;
    // Two bytes of zlib header and four of checksum surround the strips.
    size_t total = 6;
    for (const auto& p : packed) total += p.size();
    idat.reserve(total);
    idat.push_back(0x78), idat.push_back(0x01);  // deflate, 32K window, fastest
    for (const auto& p : packed) idat.insert(idat.end(), p.begin(), p.end());
    put32(idat, static_cast<uint32_t>(adler));

    file.clear();
    // Everything besides the IDAT data takes 57 bytes: 8 of signature, 25 for IHDR, 12 around IDAT
    // and 12 for IEND.
    file.reserve(idat.size() + 64);
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    file.insert(file.end(), signature, signature + 8);
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(width));
    put32(header, static_cast<uint32_t>(height));
    header.push_back(8);              // bits per channel
    header.push_back(alpha ? 6 : 2);  // RGBA or RGB
    // Compression, filter and interlace method: deflate, the standard filters, no interlacing.
    header.push_back(0), header.push_back(0), header.push_back(0);
    chunk(file, "IHDR", header.data(), header.size());
    chunk(file, "IDAT", idat.data(), idat.size());
    chunk(file, "IEND", nullptr, 0);
    return true;
}

bool writeAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing flushes buffered bytes and can fail by itself, so its result counts too. It comes
    // first in the test so that the file is closed even after a short write.
    return std::fclose(f) == 0 && written;
}

// Guards the encoder, which reads width * height pixels without checking the vector's size.
bool sized(const Pixels& pixels) {
    return pixels.width > 0 && pixels.height > 0 &&
           pixels.argb.size() >= static_cast<size_t>(pixels.width) * pixels.height;
}

}  // namespace

bool readPng(const std::string& path, Pixels& out) {
    out = {};
    SDL_Surface* loaded = image::load(path.c_str());
    if (!loaded) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return false;
    out.width = s->w;
    out.height = s->h;
    out.argb.resize(static_cast<size_t>(s->w) * s->h);
    // Copied row by row because a surface's pitch may include padding, while `argb` is tightly
    // packed.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&out.argb[static_cast<size_t>(y) * s->w],
                    static_cast<const uint8_t*>(s->pixels) + y * s->pitch, s->w * 4u);
    SDL_FreeSurface(s);
    return true;
}

bool writePngPixels(const std::string& path, const uint32_t* argb, int width, int height,
                    int stride, bool alpha) {
    // `stride` counts pixels, not bytes, and a smaller one than `width` would make rows overlap.
    if (!argb || width <= 0 || height <= 0 || stride < width) return false;
    std::vector<uint8_t> file;
    return encodePng(argb, width, height, stride, alpha, file) && writeAll(path, file);
}

bool writePng(const std::string& path, const Pixels& pixels) {
    return sized(pixels) && writePngPixels(path, pixels.argb.data(), pixels.width, pixels.height,
                                           pixels.width, true);
}

bool writePngRgb(const std::string& path, const Pixels& pixels) {
    if (!sized(pixels)) return false;
    // Written beside and renamed over, so a viewer still showing the last picture never reads
    // half of the next one.
    const std::string part = path + ".part";
    bool ok =
        writePngPixels(part, pixels.argb.data(), pixels.width, pixels.height, pixels.width, false);
    ok = ok && std::rename(part.c_str(), path.c_str()) == 0;
    // Whichever step failed, no partial file is left behind.
    if (!ok) std::remove(part.c_str());
    return ok;
}

}  // namespace engine

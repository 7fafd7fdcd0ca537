#pragma once
// PNG files as plain pixels, for reading a saved screenshot back and for writing small images
// without the drawing backend.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;  // row after row from the top, 0xAARRGGBB

    uint32_t at(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

// Reads the image at `path` (PNG, or another format the sprite loader knows). Returns false,
// leaving `out` empty, when it cannot be read.
bool readPng(const std::string& path, Pixels& out);
// Writes `height` rows of `width` 0xAARRGGBB pixels, `stride` pixels apart, as a PNG with alpha
// or without (alpha dropped). Quick rather than small: the rows are packed at the fastest
// level, in strips on several threads. Returns false when the file cannot be written.
bool writePngPixels(const std::string& path, const uint32_t* argb, int width, int height,
                    int stride, bool alpha);
// Writes `pixels` as a PNG with alpha. Returns false when the file cannot be written.
bool writePng(const std::string& path, const Pixels& pixels);
// Writes `pixels` as a 24-bit PNG (8 bits per colour, no alpha channel; alpha is dropped),
// replacing any file at `path` whole (never half written). Returns false when the file cannot
// be written, leaving an earlier one as it was.
bool writePngRgb(const std::string& path, const Pixels& pixels);

}  // namespace engine

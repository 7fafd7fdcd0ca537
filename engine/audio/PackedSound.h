#pragma once
// The page's compact form of a short sound, lossless: the 16-bit samples as differences from the
// previous sample of the same channel, all low bytes first, then all high bytes. Effect sounds
// are smooth, so both planes compress far better under the server's gzip than the WAV does, and
// decoding is one add per sample.
//
//   bytes 0-3    "PPS1"
//   bytes 4-7    sample rate, little-endian
//   bytes 8-11   channels (1 or 2)
//   bytes 12-15  frames
//   then         frames * channels low bytes, then as many high bytes
//
// The file is exactly that long: anything shorter or longer is refused.
#include <cstddef>
#include <cstdint>

namespace engine::packed_sound {

inline constexpr char kMagic[4] = {'P', 'P', 'S', '1'};
inline constexpr std::size_t kHeaderBytes = 16;
inline constexpr const char* kExtension = ".pps";

inline constexpr std::uint64_t fileBytes(std::uint64_t frames, std::uint64_t channels) {
    return kHeaderBytes + 2 * frames * channels;
}

}  // namespace engine::packed_sound

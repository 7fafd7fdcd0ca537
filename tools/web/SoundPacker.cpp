/*
 * Stores a clip as a header and the differences between successive samples of each channel, with
 * all low bytes first and all high bytes after them. packSoundFile() wraps this between loading
 * and writing, and turns a failure of either into a message.
 */
#include "tools/web/SoundPacker.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/audio/PackedSound.h"

namespace tools {
namespace {

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back((v >> shift) & 0xFF);
}

}  // namespace

std::vector<unsigned char> packSound(const engine::AudioClip& clip) {
    namespace ps = engine::packed_sound;
    // Must be 1 or 2: it divides the sample count, and `previous` has two slots.
    const auto channels = static_cast<std::size_t>(clip.channels);
    const std::size_t n = clip.samples.size();
    std::vector<unsigned char> out(ps::kMagic, ps::kMagic + 4);
    put32(out, static_cast<std::uint32_t>(clip.sampleRate));
    put32(out, static_cast<std::uint32_t>(channels));
    put32(out, static_cast<std::uint32_t>(n / channels));
    // Sized before the pointers below are taken, since growing the vector may move it.
    out.resize(ps::fileBytes(n / channels, channels));
    unsigned char* low = out.data() + ps::kHeaderBytes;
    unsigned char* high = low + n;
    std::uint16_t previous[2] = {0, 0};
    for (std::size_t i = 0; i < n; ++i) {
        const auto sample = static_cast<std::uint16_t>(clip.samples[i]);
        std::uint16_t& last = previous[i % channels];
        // Wraps modulo 65536: from 30000 to -30000 the difference is 5536, and adding it with the
        // same wrap restores the sample.
        const auto delta = static_cast<std::uint16_t>(sample - last);
        last = sample;
        low[i] = delta & 0xFF;
        high[i] = delta >> 8;
    }
    return out;
}

bool packSoundFile(const std::string& wavPath, const std::string& outPath, std::string& error) {
    const auto clip = engine::AudioClip::loadWav(wavPath);
    if (!clip) {
        error = "cannot read " + wavPath;
        return false;
    }
    const std::vector<unsigned char> bytes = packSound(*clip);
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Flushing first brings out errors still hidden in the buffer.
    if (!out.flush()) {
        error = "cannot write " + outPath;
        return false;
    }
    return true;
}

}  // namespace tools

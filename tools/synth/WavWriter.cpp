/*
 * Builds the whole WAV in memory, a 44-byte header followed by the samples, then writes it in one
 * go. The helpers emit low bytes first, as RIFF needs, whatever the host's byte order.
 */
#include "tools/synth/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "tools/synth/Score.h"

namespace synth {
namespace {

void put16(std::string& bytes, std::uint16_t v) {
    bytes.push_back(static_cast<char>(v & 0xFF));
    bytes.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& bytes, std::uint32_t v) {
    put16(bytes, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(bytes, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

bool writeWav(const std::string& path, const std::vector<float>& samples) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // Counts what follows this field: two samples make 4 data bytes, so 40 here in a file of 48.
    put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    put32(bytes, 16);
    put16(bytes, 1);  // PCM
    put16(bytes, 1);  // mono
    put32(bytes, kSampleRate);
    put32(bytes, kSampleRate * 2);
    put16(bytes, 2);
    put16(bytes, 16);
    bytes += "data";
    put32(bytes, dataBytes);
    for (float x : samples) {
        // Clamping first keeps the value within 16 bits; -1 becomes -32767.
        const long v = std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f);
        put16(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write failure still reaches the result.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace synth

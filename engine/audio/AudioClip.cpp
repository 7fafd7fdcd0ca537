#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>

#include "engine/audio/AudioDevice.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Far beyond any sound this game ships; a bigger file is a mistake, not a clip.
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;
constexpr std::uint32_t kMaxSampleRate = 768000;

struct Bytes {
    const unsigned char* p;
    std::size_t size;
    std::uint16_t u16(std::size_t at) const { return p[at] | p[at + 1] << 8; }
    std::uint32_t u32(std::size_t at) const {
        return std::uint32_t(u16(at)) | std::uint32_t(u16(at + 2)) << 16;
    }
    bool is(std::size_t at, const char* tag) const { return std::memcmp(p + at, tag, 4) == 0; }
};

struct Format {
    int channels;
    int bits;
    std::uint32_t rate;
};

std::optional<std::vector<unsigned char>> readFile(const std::string& path, std::string& reason) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        reason = std::filesystem::exists(path, ec) ? "not a regular file" : "no such file";
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        reason = "cannot read size: " + ec.message();
        return std::nullopt;
    }
    if (size > kMaxFileBytes) {
        reason = "file too large";
        return std::nullopt;
    }
    std::vector<unsigned char> bytes(size);
    std::ifstream in(path, std::ios::binary);
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) {
        reason = "cannot read file";
        return std::nullopt;
    }
    return bytes;
}

std::optional<Format> parseFmt(Bytes b, std::size_t at, std::size_t size, std::string& reason) {
    if (size < 16) {
        reason = "truncated fmt chunk";
        return std::nullopt;
    }
    unsigned tag = b.u16(at);
    // WAVE_FORMAT_EXTENSIBLE carries the real tag in the first two bytes of its sub-format.
    if (tag == 0xFFFE && size >= 40) tag = b.u16(at + 24);
    Format f{b.u16(at + 2), b.u16(at + 14), b.u32(at + 4)};
    if (tag != 1) {
        reason = "unsupported encoding " + std::to_string(tag) + " (only PCM)";
    } else if (f.channels != 1 && f.channels != 2) {
        reason = "unsupported channel count " + std::to_string(f.channels);
    } else if (f.bits != 8 && f.bits != 16) {
        reason = "unsupported sample size " + std::to_string(f.bits) + " bits";
    } else if (f.rate == 0 || f.rate > kMaxSampleRate) {
        reason = "bad sample rate " + std::to_string(f.rate);
    } else {
        return f;
    }
    return std::nullopt;
}

// Trusts nothing in the headers: the RIFF size is ignored, every chunk size is checked against
// what the file holds, and the data is cut to the whole frames actually present.
std::shared_ptr<AudioClip> parseWav(Bytes b, std::string& reason) {
    if (b.size == 0) {
        reason = "empty file";
        return nullptr;
    }
    if (b.size < 12 || !b.is(0, "RIFF") || !b.is(8, "WAVE")) {
        reason = "not a RIFF/WAVE file";
        return nullptr;
    }
    std::optional<Format> format;
    std::size_t dataAt = 0, dataSize = 0;
    bool haveData = false;
    std::size_t pos = 12;
    while (pos + 8 <= b.size && !(format && haveData)) {
        const std::size_t size = b.u32(pos + 4);
        const std::size_t body = pos + 8;
        const std::size_t avail = b.size - body;
        if (b.is(pos, "fmt ") && !format) {
            format = parseFmt(b, body, std::min(size, avail), reason);
            if (!format) return nullptr;
        } else if (b.is(pos, "data") && !haveData) {
            haveData = true;
            dataAt = body;
            dataSize = std::min(size, avail);
        }
        if (size > avail) break;         // a lying size: nothing trustworthy follows
        pos = body + size + (size & 1);  // chunks are padded to even length
    }
    if (!format) {
        reason = "no fmt chunk";
        return nullptr;
    }
    if (!haveData) {
        reason = "no data chunk";
        return nullptr;
    }
    const std::size_t bytesPerSample = format->bits / 8;
    const std::size_t frames = dataSize / (bytesPerSample * format->channels);
    if (frames == 0) {
        reason = "no sample data";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = static_cast<int>(format->rate);
    clip->channels = format->channels;
    clip->samples.resize(frames * format->channels);
    const unsigned char* src = b.p + dataAt;
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
        // 8-bit WAV is unsigned around 128; 16-bit is signed little-endian.
        clip->samples[i] =
            bytesPerSample == 1
                ? static_cast<short>((src[i] - 128) * 256)
                : static_cast<short>(std::uint16_t(src[2 * i] | src[2 * i + 1] << 8));
    }
    return clip;
}

}  // namespace

float AudioClip::length() const {
    if (sampleRate <= 0 || channels <= 0) return 0.f;
    const double frames = static_cast<double>(samples.size() / channels);
    return static_cast<float>(frames / sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::loadWav(const std::string& path) {
    std::string reason;
    std::shared_ptr<AudioClip> clip;
    try {
        if (auto bytes = readFile(path, reason)) {
            clip = parseWav(Bytes{bytes->data(), bytes->size()}, reason);
        }
    } catch (const std::bad_alloc&) {
        reason = "out of memory";
        clip = nullptr;
    }
    if (!clip) {
        logLine("cannot load sound " + path + ": " + reason);
        return nullptr;
    }
    clip->name = std::filesystem::path(path).stem().string();
    return clip;
}

}  // namespace engine

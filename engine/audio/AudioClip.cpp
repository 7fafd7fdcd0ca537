/*
 * Turns a sound file into an AudioClip in two stages. Opening checks the file, tells the packed
 * form from WAV by its first bytes, and records where the samples lie without reading them. Later
 * load() reopens the file by path and decodes it whole, through readPacked() or a WavReader, while
 * a streamed clip is left for a WavReader to read piece by piece. Failures travel up as a reason
 * string or a false result, and openWav() and load() turn them into log lines.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <optional>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/PackedSound.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Far beyond any sound this game ships; a bigger file is a mistake, not a clip.
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;
// Applies to WAV and packed files alike, and keeps the rate small enough for the clip's int field.
constexpr std::uint32_t kMaxSampleRate = 768000;

// A view of little-endian bytes it does not own. The accessors do not check `size`, so the caller
// must know that the 2 or 4 bytes from `at` exist. The bytes 44 AC (hex) read as 0xAC44, or 44100.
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

// An open file and its size, or the reason it cannot be read.
struct OpenFile {
    std::FILE* f = nullptr;
    std::uintmax_t size = 0;
    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (f) std::fclose(f);
    }
    // All or nothing: a short read counts as failure. Each call seeks first, so calls may come in
    // any order.
    bool read(std::uint64_t at, std::size_t n, unsigned char* out) const {
        return fseeko(f, static_cast<off_t>(at), SEEK_SET) == 0 && std::fread(out, 1, n, f) == n;
    }
};

// On success `file` owns the descriptor through its stream and closes it. Until fdopen succeeds
// nothing else owns it, so each failing path after the open has to close it by hand.
bool openFile(const std::string& path, OpenFile& file, std::string& reason) {
    // One open and one look at what it opened, for each of the few dozen clips a scene names;
    // without blocking, so a pipe in a sound's place is turned away rather than waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // The open has already failed; these lookups only choose the wording of the reason. The
        // error_code forms report trouble through `ec` rather than by throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) reason = "cannot read file";
        else reason = std::filesystem::exists(path, ec) ? "not a regular file" : "no such file";
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        reason = std::string("cannot read size: ") + std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = "not a regular file";
        ::close(fd);
        return false;
    }
    file.size = static_cast<std::uintmax_t>(st.st_size);
    if (file.size > kMaxFileBytes) {
        reason = "file too large";
        ::close(fd);
        return false;
    }
    file.f = ::fdopen(fd, "rb");
    if (!file.f) {
        reason = "cannot read file";
        ::close(fd);
        return false;
    }
    return true;
}

// `size` is how many bytes of the chunk the file holds, not what its header claims. On success
// channels are 1 or 2, bits 8 or 16 and the rate is not zero, which the later divisions rely on.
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

struct Layout {
    Format format;
    std::uint64_t dataAt;
    std::size_t frames;
};

// Trusts nothing in the headers: the RIFF size is ignored, every chunk size is checked against
// what the file holds, and the data is cut to the whole frames actually present. Reads only the
// headers, never the samples.
std::optional<Layout> scanWav(const OpenFile& file, std::string& reason) {
    const std::uint64_t fileSize = file.size;
    if (fileSize == 0) {
        reason = "empty file";
        return std::nullopt;
    }
    unsigned char head[64];
    const Bytes b{head, sizeof head};
    if (fileSize < 12 || !file.read(0, 12, head) || !b.is(0, "RIFF") || !b.is(8, "WAVE")) {
        reason = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    std::optional<Format> format;
    std::uint64_t dataAt = 0, dataSize = 0;
    bool haveData = false;
    std::uint64_t pos = 12;
    // The two chunks may come in either order and others may lie between them. The first of each
    // kind counts, and the scan ends once both are found.
    while (pos + 8 <= fileSize && !(format && haveData)) {
        if (!file.read(pos, 8, head)) {
            reason = "cannot read file";
            return std::nullopt;
        }
        // Taken out now because reading the fmt body below overwrites `head`, which `b` looks
        // into.
        const std::uint64_t size = b.u32(4);
        const std::uint64_t body = pos + 8;
        // Cannot wrap below zero: the loop condition guarantees that the 8 header bytes fit in the
        // file.
        const std::uint64_t avail = fileSize - body;
        if (b.is(0, "fmt ") && !format) {
            const auto have = static_cast<std::size_t>(std::min(size, avail));
            // Every field read lies in the first 26 bytes.
            if (!file.read(body, std::min(have, sizeof head), head)) {
                reason = "cannot read file";
                return std::nullopt;
            }
            format = parseFmt(b, 0, have, reason);
            if (!format) return std::nullopt;
        } else if (b.is(0, "data") && !haveData) {
            haveData = true;
            dataAt = body;
            dataSize = std::min(size, avail);
        }
        if (size > avail) break;         // a lying size: nothing trustworthy follows
        // A 16-byte fmt chunk at 12 has its body at 20 and puts the next header at 36. With 64-bit
        // positions, a 32-bit chunk size cannot wrap `pos` back to an earlier place.
        pos = body + size + (size & 1);  // chunks are padded to even length
    }
    if (!format) {
        reason = "no fmt chunk";
        return std::nullopt;
    }
    if (!haveData) {
        reason = "no data chunk";
        return std::nullopt;
    }
    // This is 1, 2 or 4. For 16-bit stereo it is 4, so 1003 bytes of data give 250 frames and the
    // last 3 bytes are dropped.
    const std::uint64_t bytesPerFrame = format->bits / 8 * format->channels;
    const auto frames = static_cast<std::size_t>(dataSize / bytesPerFrame);
    if (frames == 0) {
        reason = "no sample data";
        return std::nullopt;
    }
    return Layout{*format, dataAt, frames};
}

// A file too short or unreadable here gives false and goes on to scanWav(), which then supplies
// the reason for refusing it.
bool isPacked(const OpenFile& file) {
    unsigned char magic[4];
    return file.size >= 4 && file.read(0, 4, magic) &&
           std::memcmp(magic, packed_sound::kMagic, 4) == 0;
}

// Unlike a WAV, a packed file has no slack to forgive: a file of any other length than its
// header gives was cut short or damaged, and its planes would no longer line up.
std::optional<Layout> scanPacked(const OpenFile& file, std::string& reason) {
    unsigned char head[packed_sound::kHeaderBytes];
    const Bytes b{head, sizeof head};
    if (file.size < sizeof head || !file.read(0, sizeof head, head)) {
        reason = "truncated packed sound header";
        return std::nullopt;
    }
    // The magic takes the first four bytes, already matched by isPacked(); the three fields follow
    // it.
    const std::uint32_t rate = b.u32(4), channels = b.u32(8), frames = b.u32(12);
    if (channels != 1 && channels != 2) {
        reason = "unsupported channel count " + std::to_string(channels);
    } else if (rate == 0 || rate > kMaxSampleRate) {
        reason = "bad sample rate " + std::to_string(rate);
    } else if (frames == 0) {
        reason = "no sample data";
    } else if (file.size != packed_sound::fileBytes(frames, channels)) {
        reason = "damaged packed sound: " + std::to_string(file.size) +
                 " bytes, its header needs " +
                 std::to_string(packed_sound::fileBytes(frames, channels));
    } else {
        return Layout{Format{int(channels), 16, rate}, packed_sound::kHeaderBytes, frames};
    }
    return std::nullopt;
}

std::shared_ptr<AudioClip> openClip(const std::string& path, float streamOver,
                                    std::string& reason) {
    OpenFile file;
    if (!openFile(path, file, reason)) return nullptr;
    const bool packed = isPacked(file);
    const std::optional<Layout> layout = packed ? scanPacked(file, reason) : scanWav(file, reason);
    if (!layout) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    // Rate, channels and file must be set before length() is called below, since it divides the
    // file's frames by the rate.
    clip->sampleRate = static_cast<int>(layout->format.rate);
    clip->channels = layout->format.channels;
    clip->file = AudioClip::File{path, layout->dataAt, layout->frames, layout->format.bits};
    clip->file->packed = packed;
    // Only short sounds are packed, and their planes decode whole.
    clip->file->streamed = !packed && clip->length() > streamOver;
    return clip;
}

// The whole of a packed clip's samples, or false when the file no longer holds them.
bool readPacked(const AudioClip& clip, std::vector<short>& out) {
    OpenFile file;
    std::string reason;
    if (!openFile(clip.file->path, file, reason)) return false;
    const std::size_t n = clip.file->frames * static_cast<std::size_t>(clip.channels);
    // The file is opened anew and may have changed since its header was checked. Its length is
    // compared again before memory is set aside for the planes.
    if (file.size != packed_sound::fileBytes(clip.file->frames, clip.channels)) return false;
    std::vector<unsigned char> planes(2 * n);
    if (!file.read(clip.file->dataAt, planes.size(), planes.data())) return false;
    // The low bytes of all n samples come first, then their n high bytes, so sample i is put
    // together from low[i] and high[i].
    const unsigned char* low = planes.data();
    const unsigned char* high = low + n;
    const auto channels = static_cast<std::size_t>(clip.channels);
    // Each stored value is the difference from the sample before it in the same channel, hence one
    // running value per channel. Sums wrap at 16 bits: after 1, a stored 0xFFFE gives 0xFFFF,
    // which is sample -1.
    std::uint16_t previous[2] = {0, 0};
    for (std::size_t i = 0; i < n; ++i) {
        std::uint16_t& last = previous[i % channels];
        last = static_cast<std::uint16_t>(last + (low[i] | high[i] << 8));
        out[i] = static_cast<short>(last);
    }
    return true;
}

void logFailure(const std::string& path, const std::string& reason) {
    logLine("cannot load sound " + path + ": " + reason);
}

}  // namespace

// Copies what it needs from the clip and keeps no reference to it. When no file is opened, ok() is
// false and read() returns 0.
WavReader::WavReader(const AudioClip& clip) {
    // A packed clip is never streamed: load() decodes it whole.
    if (!clip.file || clip.file->packed) return;
    file_ = std::fopen(clip.file->path.c_str(), "rb");
    dataAt_ = clip.file->dataAt;
    frames_ = clip.file->frames;
    channels_ = clip.channels;
    bytesPerSample_ = clip.file->bits / 8;
}

WavReader::~WavReader() {
    if (file_) std::fclose(file_);
}

std::size_t WavReader::read(std::size_t from, std::size_t count, short* out) {
    if (!file_ || from >= frames_) return 0;
    // With 1000 frames in all, asking for 200 from frame 900 gives 100. This also stops the read
    // from running into chunks that follow the data.
    count = std::min(count, frames_ - from);
    const std::size_t frameBytes = static_cast<std::size_t>(bytesPerSample_ * channels_);
    bytes_.resize(count * frameBytes);
    if (fseeko(file_, static_cast<off_t>(dataAt_ + from * frameBytes), SEEK_SET) != 0) return 0;
    // fread counts bytes here, so the division drops a frame that was cut off partway.
    count = std::fread(bytes_.data(), 1, bytes_.size(), file_) / frameBytes;
    const unsigned char* src = bytes_.data();
    // For 8 bits, 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
    for (std::size_t i = 0; i < count * channels_; ++i) {
        // 8-bit WAV is unsigned around 128; 16-bit is signed little-endian.
        out[i] = bytesPerSample_ == 1
                     ? static_cast<short>((src[i] - 128) * 256)
                     : static_cast<short>(std::uint16_t(src[2 * i] | src[2 * i + 1] << 8));
    }
    return count;
}

// The file's count comes first, so the length is known before load() has filled `samples`.
std::size_t AudioClip::frames() const {
    if (file) return file->frames;
    return channels > 0 ? samples.size() / channels : 0;
}

float AudioClip::length() const {
    if (sampleRate <= 0 || channels <= 0) return 0.f;
    return static_cast<float>(static_cast<double>(frames()) / sampleRate);
}

// A clip without a file only reports whether it has samples. With one, the first success fills
// `samples` and later calls return at once.
bool AudioClip::load() {
    if (!file) return !samples.empty();
    if (file->streamed || file->failed) return false;
    if (!samples.empty()) return true;
    try {
        // Decoding goes into a local buffer, so a failed read leaves `samples` empty rather than
        // half filled.
        std::vector<short> decoded(file->frames * channels);
        bool read = false;
        if (file->packed) {
            read = readPacked(*this, decoded);
        } else {
            WavReader reader(*this);
            // A short read is a failure here, since the opening scan found all these frames
            // present.
            read = reader.ok() && reader.read(0, file->frames, decoded.data()) == file->frames;
        }
        if (read) {
            samples = std::move(decoded);
            return true;
        }
        logFailure(file->path, "cannot read file");
    } catch (const std::bad_alloc&) {
        logFailure(file->path, "out of memory");
    }
    // Makes later calls return early, so the file is not tried again and the log line is not
    // repeated.
    file->failed = true;
    return false;
}

std::shared_ptr<AudioClip> AudioClip::openWav(const std::string& path, float streamOver) {
    std::string reason;
    std::shared_ptr<AudioClip> clip;
    try {
        clip = openClip(path, streamOver, reason);
    } catch (const std::bad_alloc&) {
        reason = "out of memory";
        clip = nullptr;
    }
    if (!clip) {
        logFailure(path, reason);
        return nullptr;
    }
    // The name is the file name without folder or extension: "sounds/jump.wav" gives "jump".
    clip->name = std::filesystem::path(path).stem().string();
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::loadWav(const std::string& path) {
    // No length exceeds infinity, so the clip is never marked as streamed and load() will not
    // refuse it for that.
    auto clip = openWav(path, std::numeric_limits<float>::infinity());
    if (!clip || !clip->load()) return nullptr;
    clip->file.reset();  // held whole: nothing more to read
    return clip;
}

}  // namespace engine

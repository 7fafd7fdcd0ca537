#pragma once
// Sound output over OpenAL Soft with a silent fallback. The silent backend keeps every voice's
// state and advances it by game time, so waits on a clip's length behave the same headless.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// PCM sound. Its length is known whether or not any device is open. A clip opened from a file
// holds only where its samples are until a device asks for them: a short one is then decoded
// whole, a long one (a song) is streamed from the file as it plays and never held in memory.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<short> samples;  // interleaved; for a clip opened from a file, empty until load()

    // Where a clip opened from a file finds its samples.
    struct File {
        std::string path;
        std::uint64_t dataAt = 0;  // the first sample's byte
        std::size_t frames = 0;    // whole frames the file really holds
        int bits = 16;             // 8 or 16
        bool packed = false;       // the page's packed form (engine/audio/PackedSound.h)
        bool streamed = false;     // played from the file, never decoded whole
        bool failed = false;       // load() found the file changed or gone (logged once)
    };
    std::optional<File> file;

    std::size_t frames() const;
    float length() const;  // seconds
    bool streamed() const { return file && file->streamed; }
    // Decodes the samples of a short clip opened from a file on first use; true when the clip
    // has samples to play. A streamed clip never loads and gives false.
    bool load();

    // Loads a PCM WAV (8 or 16 bits, mono or stereo, any rate), or a short sound in the page's
    // packed form (engine/audio/PackedSound.h), told apart by its first bytes; nullptr and one
    // log line ("cannot load sound PATH: reason") on failure. Damaged files load what they really
    // hold.
    static std::shared_ptr<AudioClip> loadWav(const std::string& path);
    // The same checks and log line, reading only the headers: the samples wait for load(), or
    // are streamed when the clip is longer than `streamOver` seconds.
    static std::shared_ptr<AudioClip> openWav(const std::string& path,
                                              float streamOver = kStreamSeconds);
    // Songs run 12 to 32 s and every other sound under 2 s.
    static constexpr float kStreamSeconds = 4.f;
};

// Reads a clip's frames from its file, for load() and the streaming voices.
class WavReader {
  public:
    explicit WavReader(const AudioClip& clip);
    WavReader(const WavReader&) = delete;
    WavReader& operator=(const WavReader&) = delete;
    ~WavReader();
    bool ok() const { return file_ != nullptr; }
    // Up to `count` frames from frame `from`, interleaved, into `out`; the frames read (fewer
    // at the end of the data or when the file cannot be read).
    std::size_t read(std::size_t from, std::size_t count, short* out);

  private:
    std::FILE* file_ = nullptr;
    std::uint64_t dataAt_ = 0;
    std::size_t frames_ = 0;
    int channels_ = 1, bytesPerSample_ = 2;
    std::vector<unsigned char> bytes_;
};

class AudioVoice;

class AudioDevice {
  public:
    // Opens the default OpenAL device when `wantSound`; otherwise, or when no device opens,
    // returns the silent backend (logging one line only in the second case). Never nullptr.
    // Voices may outlive their device: they then keep their state but fall still.
    static std::unique_ptr<AudioDevice> open(bool wantSound);
    virtual ~AudioDevice() = default;
    virtual bool silent() const = 0;
    virtual std::unique_ptr<AudioVoice> createVoice() = 0;
    // Called once per frame with the unscaled frame time; the silent backend advances voices.
    virtual void update(float dt) = 0;
};

// One playing channel, as owned by an AudioSource component.
class AudioVoice {
  public:
    virtual ~AudioVoice() = default;
    virtual void setClip(std::shared_ptr<AudioClip> clip) = 0;  // stops playback
    virtual void setVolume(float gain) = 0;                     // 0..1
    virtual void setPitch(float pitch) = 0;                     // playback rate, 1 = normal
    virtual void setLoop(bool loop) = 0;
    virtual void play() = 0;  // from the start
    virtual void stop() = 0;
    virtual void pause(bool paused) = 0;  // true holds the position; false resumes
    virtual bool isPlaying() const = 0;   // false while paused and once a clip has ended
    virtual float time() const = 0;       // seconds into the clip
};

}  // namespace engine

#pragma once
// Sound output over OpenAL Soft with a silent fallback. The silent backend keeps every voice's
// state and advances it by game time, so waits on a clip's length behave the same headless.
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Decoded PCM sound. Its length is known whether or not any device is open.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<short> samples;  // interleaved
    float length() const;        // seconds
    // Loads a PCM WAV (8 or 16 bits, mono or stereo, any rate); nullptr and one log line
    // ("cannot load sound PATH: reason") on failure. Damaged files load what they really hold.
    static std::shared_ptr<AudioClip> loadWav(const std::string& path);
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

#pragma once

#include <string>
#include <vector>

namespace synth {

// Writes 16-bit PCM mono WAV at kSampleRate. Samples are clamped to [-1, 1]. False when the
// file cannot be written.
bool writeWav(const std::string& path, const std::vector<float>& samples);

}  // namespace synth

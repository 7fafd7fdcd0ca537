#pragma once
// Writes short sounds in the page's packed form (engine/audio/PackedSound.h), on the build
// machine; the game only reads it.
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace tools {

// The packed file of a clip whose samples are loaded.
std::vector<unsigned char> packSound(const engine::AudioClip& clip);

// Reads the WAV at `wavPath` through the game's own loader and writes its packed form to
// `outPath`; false with `error` set when either file fails.
bool packSoundFile(const std::string& wavPath, const std::string& outPath, std::string& error);

}  // namespace tools

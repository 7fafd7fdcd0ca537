#pragma once

// Turns a parsed score into finished samples: every track played and echoed, the mix freed of
// any DC, a loop folded onto itself so its end runs into its start, and the level set.

#include <vector>

#include "tools/synth/Score.h"

namespace synth {

class Renderer {
  public:
    // Mono samples at kSampleRate in [-1, 1]. A one-shot is trimmed after its last audible
    // sample; a loop is exactly its whole bars long. The peak never passes kCeiling.
    static std::vector<float> render(const Score& score);

    static constexpr double kCeiling = 0.88;            // a little under -1 dBFS
    static constexpr double kEffectLoudnessDb = -15.0;  // loudest 100 ms of a one-shot (RMS)
    static constexpr double kSongLoudnessDb = -19.0;    // a whole loop (RMS)
};

}  // namespace synth

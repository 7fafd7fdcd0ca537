// pp-pack-sounds SOUND_DIR OUT_DIR: the page's sound folder. Every effect WAV of SOUND_DIR is
// written packed (NAME.pps, engine/audio/PackedSound.h) into OUT_DIR; the songs (song_*.wav),
// streamed as they play, are copied as they are.
#include <filesystem>
#include <iostream>

#include "engine/audio/PackedSound.h"
#include "tools/web/SoundPacker.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: pp-pack-sounds SOUND_DIR OUT_DIR\n";
        return 2;
    }
    const fs::path from = argv[1], to = argv[2];
    std::error_code ec;
    fs::remove_all(to, ec);  // a sound removed since the last build must not linger in the page
    fs::create_directories(to, ec);
    if (ec) {
        std::cerr << "pp-pack-sounds: cannot make " << to << ": " << ec.message() << "\n";
        return 1;
    }
    int failures = 0;
    for (const auto& entry : fs::directory_iterator(from)) {
        const fs::path& wav = entry.path();
        if (wav.extension() != ".wav") continue;
        const std::string name = wav.stem().string();
        if (name.rfind("song_", 0) == 0) {
            fs::copy_file(wav, to / wav.filename(), fs::copy_options::overwrite_existing, ec);
            if (ec) {
                std::cerr << "pp-pack-sounds: cannot copy " << wav << ": " << ec.message() << "\n";
                ++failures;
            }
            continue;
        }
        std::string error;
        if (!tools::packSoundFile(
                wav.string(), (to / (name + engine::packed_sound::kExtension)).string(), error)) {
            std::cerr << "pp-pack-sounds: " << error << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

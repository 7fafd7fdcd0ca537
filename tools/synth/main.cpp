// pp-synth: renders one text score into a WAV file at build time.
//   pp-synth INPUT.score OUTPUT.wav
// A bad score prints "INPUT:LINE: what is wrong" and exits with 1.

#include <exception>
#include <fstream>
#include <iostream>

#include "tools/synth/Renderer.h"
#include "tools/synth/ScoreError.h"
#include "tools/synth/ScoreParser.h"
#include "tools/synth/WavWriter.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: pp-synth INPUT.score OUTPUT.wav\n";
        return 1;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];
    std::ifstream in(input);
    if (!in) {
        std::cerr << input << ": cannot open for reading\n";
        return 1;
    }
    try {
        const synth::Score score = synth::ScoreParser().parse(in);
        if (in.bad()) {
            std::cerr << input << ": read error\n";
            return 1;
        }
        const std::vector<float> samples = synth::Renderer::render(score);
        if (!synth::writeWav(output, samples)) {
            std::cerr << output << ": cannot write\n";
            return 1;
        }
    } catch (const synth::ScoreError& error) {
        std::cerr << input << ":" << error.line() << ": " << error.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << input << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}

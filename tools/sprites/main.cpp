// pp-sprites LIST SVG_DIR OUT_DIR: rasterises each "stem longSide" line of LIST (the sprite
// assets/sprites/<stem>.svg with its long side that many pixels, edges bled, exactly as the game
// would) into OUT_DIR/<stem>.<longSide>.raster, for the game to load instead of rasterising.
// Lines starting with '#' are comments. Exits non-zero on a missing SVG or a failed write.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/render/SpriteRaster.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: pp-sprites LIST SVG_DIR OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path svgDir = argv[2], outDir = argv[3];
    std::filesystem::create_directories(outDir);
    std::ifstream list(argv[1]);
    if (!list) {
        std::fprintf(stderr, "pp-sprites: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string line;
    int made = 0;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string stem;
        int longSide = 0;
        if (!(fields >> stem >> longSide) || longSide <= 0) {
            std::fprintf(stderr, "pp-sprites: bad line '%s'\n", line.c_str());
            return 1;
        }
        std::ifstream in(svgDir / (stem + ".svg"), std::ios::binary);
        const std::string svg((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
        engine::Raster raster;
        if (!in || svg.empty() ||
            !engine::rasteriseSvg(svg, engine::svgViewSize(svg), longSide, raster)) {
            std::fprintf(stderr, "pp-sprites: cannot rasterise %s.svg\n", stem.c_str());
            return 1;
        }
        // As the game keeps it: a one-colour sprite as a few texels.
        engine::shrinkIfOneColour(raster, longSide);
        const std::string out = (outDir / engine::rasterFileName(stem, longSide)).string();
        if (!engine::writeRaster(out, raster, engine::svgHash(svg))) {
            std::fprintf(stderr, "pp-sprites: cannot write %s\n", out.c_str());
            return 1;
        }
        ++made;
    }
    std::printf("pp-sprites: %d rasters in %s\n", made, outDir.string().c_str());
    return 0;
}

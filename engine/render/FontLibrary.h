#pragma once
// Fonts by face and pixel size, found through fontconfig. Each face has a chain of font files
// in order of preference; a string is drawn with the first that has all its glyphs, else with
// any installed font fontconfig finds covering it, so no label ever shows empty boxes.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontLibrary {
  public:
    FontLibrary();  // starts SDL_ttf (it counts starts) and looks up the faces' files
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font file that has every glyph of `utf8` for `face`, as an id for `font`; -1 when
    // no font is installed at all.
    int fileFor(FontFace face, const std::string& utf8);
    // True when `file` has a glyph for every drawn character of `utf8`.
    bool covers(int file, const std::string& utf8);
    // That file opened at an integer pixel size; null on failure. Stays valid until the next
    // call of `font` (one instance per file is resized,
    // since every size of a CJK face opened on its own holds megabytes).
    TTF_Font* font(int file, int pixelSize);
    const std::string& path(int file) const { return files_[file].path; }
    // Different for every library made in this process, so a cache of file ids can tell
    // when the run's library was replaced under it.
    uint64_t serial() const { return serial_; }

  private:
    struct FontCloser {
        void operator()(TTF_Font* font) const;
    };
    using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;
    // A font file mapped into memory: FreeType reads glyphs from the pages, not through a
    // seek and a read of the file for each one, which a size change makes it do afresh.
    // It owns its pages: never copied, so no temporary can unmap them behind a font's back.
    struct Mapping {
        const void* data = nullptr;
        size_t size = 0;
        Mapping() = default;
        Mapping(const Mapping&) = delete;
        Mapping& operator=(const Mapping&) = delete;
        ~Mapping();
    };
    struct File {
        std::string path;
        long index = 0;  // face inside a .ttc collection
        std::shared_ptr<Mapping> mapping;
        FontPtr probe;  // a small-size instance for glyph checks
        FontPtr sized;  // the one instance that renders, set to each size in turn
        int size = 0;
    };

    int addFile(const std::string& path, long index);
    TTF_Font* open(File& f, int pixelSize);
    TTF_Font* probe(int file);
    int fontconfigCover(const std::u32string& chars);

    uint64_t serial_;
    bool ttfStarted_ = false;
    std::vector<File> files_;
    std::array<std::vector<int>, 3> chains_;  // by FontFace
    std::unordered_map<std::u32string, int> covering_;
};

// The current run's fonts, made on first use (see engine/runtime/Runtime.h).
FontLibrary& fonts();

}  // namespace engine

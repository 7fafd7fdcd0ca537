#pragma once
// Fonts by face and pixel size, found through fontconfig. Each face has a chain of font files
// in order of preference; a string is drawn with the first that has all its glyphs, else with
// any installed font fontconfig finds covering it, so no label ever shows empty boxes.
// Starting fontconfig (its configuration and caches) costs a short run more than anything
// else it does, so the chain's named families are first looked for where Debian's font
// packages put them; fontconfig starts only when one of those files is missing or is not the
// family it should be, or when a string needs a later link of the chain.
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
    // Where a family of the chains is expected to be installed, without asking fontconfig.
    struct KnownFile {
        std::string family;
        std::string path;
        long index = 0;  // face inside a .ttc collection
    };
    // The files Debian's fonts-comfortaa, fonts-dejavu-core and fonts-noto-cjk install.
    static std::vector<KnownFile> debianFiles();

    // Starts SDL_ttf (it counts starts); the faces' files are looked up when first needed.
    explicit FontLibrary(std::vector<KnownFile> known = debianFiles());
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
    long index(int file) const { return files_[file].index; }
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
    // The known file of `family` when it is there and really is that family in bold; -1 if not.
    int knownFile(const char* family);
    bool hasAll(int file, const std::u32string& chars);
    // Asks fontconfig for every link of every chain (once).
    void resolveChains();

    std::vector<KnownFile> known_;
    std::vector<int> knownIds_;  // by known_, -2 until checked
    bool resolved_ = false;

    uint64_t serial_;
    bool ttfStarted_ = false;
    std::vector<File> files_;
    std::array<std::vector<int>, 3> chains_;  // by FontFace
    std::unordered_map<std::u32string, int> covering_;
};

// The current run's fonts, made on first use (see engine/runtime/Runtime.h).
FontLibrary& fonts();

}  // namespace engine

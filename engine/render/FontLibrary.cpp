#include "engine/render/FontLibrary.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#if !defined(__EMSCRIPTEN__)
#include <fontconfig/fontconfig.h>
#endif
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "engine/render/TextLayout.h"

namespace engine {

namespace {

struct FontFile {
    std::string path;
    int index = 0;
};

#if defined(__EMSCRIPTEN__)
// The browser has no fontconfig: the page ships one file per family in PP_FONT_DIR, named
// after it (Comfortaa-Bold.ttf, NotoSansCJKjp-Bold.otf, ...). A CJK file named for neither
// language serves both. Generic names (sans-serif, a language) find nothing more.
std::optional<FontFile> matchFont(const char* /*name*/, const char* family, char32_t = 0) {
    if (!family) return std::nullopt;
    auto squeezed = [](std::string text) {
        std::string out;
        for (char c : text)
            if (c != ' ' && c != '-' && c != '_')
                out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    const std::string want = squeezed(family);
    const std::string cjk = squeezed("Noto Sans CJK");
    std::optional<FontFile> either;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(PP_FONT_DIR, error)) {
        const std::string name = squeezed(entry.path().stem().string());
        if (name.find(want) != std::string::npos) return FontFile{entry.path().string(), 0};
        const size_t at = name.find(cjk);
        if (want.rfind(cjk, 0) != 0 || at == std::string::npos) continue;
        const std::string language = name.substr(at + cjk.size(), 2);
        if (language != "jp" && language != "sc") either = FontFile{entry.path().string(), 0};
    }
    return either;
}
#else
std::optional<FontFile> fileOf(FcPattern* match) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    return FontFile{reinterpret_cast<const char*>(file), index};
}

// fontconfig's best match for `name`; when `family` is given, only if the match is that
// family (fontconfig always answers with something, often DejaVu Sans).
std::optional<FontFile> matchFont(const char* name, const char* family, char32_t mustHave = 0) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    if (!pattern) return std::nullopt;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;
    bool ok = true;
    if (family) {
        ok = false;
        FcChar8* got = nullptr;
        for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &got) == FcResultMatch; ++n)
            ok = ok || strcasecmp(reinterpret_cast<const char*>(got), family) == 0;
    }
    if (ok && mustHave) {
        FcCharSet* chars = nullptr;
        ok = FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch &&
             FcCharSetHasChar(chars, mustHave);
    }
    std::optional<FontFile> file = ok ? fileOf(match) : std::nullopt;
    FcPatternDestroy(match);
    return file;
}
#endif

// Characters that need a glyph: not controls, joiners or variation selectors.
std::u32string drawnChars(const std::string& utf8) {
    std::u32string chars;
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = nextCodepoint(utf8, i);
        if (c < 0x20 || (c >= 0x200b && c <= 0x200d) || (c >= 0xfe00 && c <= 0xfe0f) || c == 0xfeff)
            continue;
        chars += c;
    }
    std::sort(chars.begin(), chars.end());
    chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
    return chars;
}

}  // namespace

void FontLibrary::FontCloser::operator()(TTF_Font* font) const { TTF_CloseFont(font); }

FontLibrary::FontLibrary() {
    static uint64_t made = 0;
    serial_ = ++made;
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_) std::fprintf(stderr, "cannot start SDL_ttf: %s\n", TTF_GetError());
#if !defined(__EMSCRIPTEN__)
    if (!FcInit()) std::fprintf(stderr, "cannot start fontconfig\n");
#endif

    auto add = [&](std::vector<int>& chain, const std::optional<FontFile>& f) {
        if (!f) return;
        const int id = addFile(f->path, f->index);
        if (std::find(chain.begin(), chain.end(), id) == chain.end()) chain.push_back(id);
    };
    std::vector<int> latin, japanese, chinese;
    add(latin, matchFont("Comfortaa:bold", "Comfortaa"));
    add(latin, matchFont("DejaVu Sans:bold", "DejaVu Sans"));
    add(latin, matchFont("sans-serif:bold", nullptr));
    add(japanese, matchFont("Noto Sans CJK JP:bold", "Noto Sans CJK JP"));
    add(japanese, matchFont(":bold:lang=ja", nullptr, U'あ'));
    add(chinese, matchFont("Noto Sans CJK SC:bold", "Noto Sans CJK SC"));
    add(chinese, matchFont(":bold:lang=zh-cn", nullptr, U'游'));

    auto chain = [](std::initializer_list<const std::vector<int>*> parts) {
        std::vector<int> out;
        for (const auto* part : parts)
            for (int id : *part)
                if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
        return out;
    };
    chains_[static_cast<int>(FontFace::Latin)] = chain({&latin, &japanese, &chinese});
    chains_[static_cast<int>(FontFace::Japanese)] = chain({&japanese, &chinese, &latin});
    chains_[static_cast<int>(FontFace::Chinese)] = chain({&chinese, &japanese, &latin});
    if (files_.empty()) std::fprintf(stderr, "cannot find any font through fontconfig\n");
}

FontLibrary::~FontLibrary() {
    files_.clear();
    if (ttfStarted_) TTF_Quit();
}

int FontLibrary::addFile(const std::string& path, long index) {
    for (size_t i = 0; i < files_.size(); ++i)
        if (files_[i].path == path && files_[i].index == index) return static_cast<int>(i);
    files_.push_back(File{path, index});
    return static_cast<int>(files_.size()) - 1;
}

FontLibrary::Mapping::~Mapping() {
    if (data) munmap(const_cast<void*>(data), size);
}

TTF_Font* FontLibrary::open(File& f, int pixelSize) {
    if (!f.mapping) {
        f.mapping = std::make_shared<Mapping>();
        const int fd = ::open(f.path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 0) {
            void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                f.mapping->data = p;
                f.mapping->size = static_cast<size_t>(st.st_size);
            }
        }
        if (fd >= 0) close(fd);
    }
    if (!f.mapping->data)  // not mappable: read through the file as before
        return TTF_OpenFontIndex(f.path.c_str(), pixelSize, f.index);
    SDL_RWops* rw = SDL_RWFromConstMem(f.mapping->data, static_cast<int>(f.mapping->size));
    return rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, f.index) : nullptr;
}

TTF_Font* FontLibrary::probe(int file) {
    File& f = files_[file];
    if (!f.probe && ttfStarted_) f.probe.reset(open(f, 16));
    return f.probe.get();
}

TTF_Font* FontLibrary::font(int file, int pixelSize) {
    if (file < 0 || file >= static_cast<int>(files_.size()) || !ttfStarted_) return nullptr;
    File& f = files_[file];
    if (!f.sized) {
        f.sized.reset(open(f, pixelSize));
        if (!f.sized) {
            std::fprintf(stderr, "cannot open font %s: %s\n", f.path.c_str(), TTF_GetError());
            return nullptr;
        }
        TTF_SetFontHinting(f.sized.get(), TTF_HINTING_LIGHT);
        f.size = pixelSize;
    } else if (f.size != pixelSize) {
        if (TTF_SetFontSize(f.sized.get(), pixelSize) != 0) {
            std::fprintf(stderr, "cannot size font %s to %d: %s\n", f.path.c_str(), pixelSize,
                         TTF_GetError());
            return nullptr;
        }
        f.size = pixelSize;
    }
    return f.sized.get();
}

bool FontLibrary::covers(int file, const std::string& utf8) {
    if (file < 0 || file >= static_cast<int>(files_.size())) return false;
    TTF_Font* f = probe(file);
    const std::u32string chars = drawnChars(utf8);
    return f && std::all_of(chars.begin(), chars.end(),
                            [&](char32_t c) { return TTF_GlyphIsProvided32(f, c) != 0; });
}

int FontLibrary::fileFor(FontFace face, const std::string& utf8) {
    const std::vector<int>& chain = chains_[static_cast<int>(face)];
    if (chain.empty()) return -1;
    const std::u32string chars = drawnChars(utf8);
    auto covers = [&](int file) {
        TTF_Font* f = probe(file);
        return f && std::all_of(chars.begin(), chars.end(),
                                [&](char32_t c) { return TTF_GlyphIsProvided32(f, c) != 0; });
    };
    for (int file : chain)
        if (covers(file)) return file;
    const int found = fontconfigCover(chars);
    return found >= 0 && covers(found) ? found : chain.front();
}

// Asks fontconfig for any installed font with all of `chars`, best first; remembers answers.
int FontLibrary::fontconfigCover(const std::u32string& chars) {
    if (auto it = covering_.find(chars); it != covering_.end()) return it->second;
#if defined(__EMSCRIPTEN__)
    return -1;  // nothing is installed beyond the shipped faces
#else
    if (covering_.size() > 512) covering_.clear();
    int found = -1;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:bold"));
    FcCharSet* want = FcCharSetCreate();
    for (char32_t c : chars) FcCharSetAddChar(want, c);
    FcPatternAddCharSet(pattern, FC_CHARSET, want);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    for (int i = 0; fonts && i < fonts->nfont && found < 0; ++i) {
        FcCharSet* has = nullptr;
        if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch) continue;
        if (FcCharSetIsSubset(want, has))
            if (auto f = fileOf(fonts->fonts[i])) found = addFile(f->path, f->index);
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcCharSetDestroy(want);
    FcPatternDestroy(pattern);
    covering_.emplace(chars, found);
    return found;
#endif
}

}  // namespace engine

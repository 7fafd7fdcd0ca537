/*
 * Picks a font file for a piece of text and opens it through SDL_ttf. fileFor reduces the text to
 * a set of characters and takes the first file in the face's order that has them all. It tries
 * files at known paths first; at the first link without one, it resolves the chains through
 * fontconfig, or through the page's font folder in a browser. Files are passed about as indices
 * into files_, so an id in use must keep its place. A file can hold two fonts over one shared
 * mapping: a probe for names and glyphs, and one that font() resizes.
 */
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
#include <span>

#include "engine/render/TextLayout.h"
#if !defined(__EMSCRIPTEN__)
#include "engine/platform/LazyLibrary.h"
#endif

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
    // Makes families and file names comparable: "Noto Sans CJK JP" becomes notosanscjkjp, which is
    // found inside notosanscjkjpbold, from NotoSansCJKjp-Bold.otf.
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
    // With an error_code, a folder that cannot be opened gives an empty walk, so the result is no
    // match rather than an exception.
    for (const auto& entry : std::filesystem::directory_iterator(PP_FONT_DIR, error)) {
        const std::string name = squeezed(entry.path().stem().string());
        if (name.find(want) != std::string::npos) return FontFile{entry.path().string(), 0};
        const size_t at = name.find(cjk);
        if (want.rfind(cjk, 0) != 0 || at == std::string::npos) continue;
        // NotoSansCJK-Bold gives "bo" here, neither jp nor sc, so it is kept as a fallback. The
        // walk goes on, since a file with the exact name may still come.
        const std::string language = name.substr(at + cjk.size(), 2);
        if (language != "jp" && language != "sc") either = FontFile{entry.path().string(), 0};
    }
    return either;
}
#else
// fontconfig is opened by the first search that needs it, not at every start: the families the
// game names are usually found where Debian's font packages put them (see knownFile), so most
// runs never ask it. Each function as X(its name in the table, fontconfig's name).
#define PP_FC_FUNCTIONS(X)                    \
    X(CharSetAddChar, FcCharSetAddChar)       \
    X(CharSetCreate, FcCharSetCreate)         \
    X(CharSetDestroy, FcCharSetDestroy)       \
    X(CharSetHasChar, FcCharSetHasChar)       \
    X(CharSetIsSubset, FcCharSetIsSubset)     \
    X(ConfigSubstitute, FcConfigSubstitute)   \
    X(DefaultSubstitute, FcDefaultSubstitute) \
    X(FontMatch, FcFontMatch)                 \
    X(FontSetDestroy, FcFontSetDestroy)       \
    X(FontSort, FcFontSort)                   \
    X(Init, FcInit)                           \
    X(NameParse, FcNameParse)                 \
    X(PatternAddCharSet, FcPatternAddCharSet) \
    X(PatternDestroy, FcPatternDestroy)       \
    X(PatternGetCharSet, FcPatternGetCharSet) \
    X(PatternGetInteger, FcPatternGetInteger) \
    X(PatternGetString, FcPatternGetString)

// The pointer types come from fontconfig's own declarations. They stay null until fc() fills them,
// so check `error` before calling through one.
struct Fontconfig {
#define PP_FC_MEMBER(member, name) decltype(&::name) member = nullptr;
    PP_FC_FUNCTIONS(PP_FC_MEMBER)
#undef PP_FC_MEMBER
    const char* error = nullptr;  // why it could not be opened
};

const Fontconfig& fc() {
    // Filled on the first call; a failure is kept too, so the library is not looked for again.
    static const Fontconfig table = [] {
        Fontconfig l;
        LazyLibrary lib("libfontconfig.so.1");
#define PP_FC_FIND(member, name) lib.find(#name, l.member);
        PP_FC_FUNCTIONS(PP_FC_FIND)
#undef PP_FC_FIND
        l.error = lib.error();
        return l;
    }();
    return table;
}

// The string fontconfig hands back belongs to the pattern, so this copies it and must run before
// the pattern is destroyed. Without an index in the pattern, 0 stands.
std::optional<FontFile> fileOf(FcPattern* match) {
    FcChar8* file = nullptr;
    int index = 0;
    if (fc().PatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
    fc().PatternGetInteger(match, FC_INDEX, 0, &index);
    return FontFile{reinterpret_cast<const char*>(file), index};
}

// fontconfig's best match for `name`; when `family` is given, only if the match is that
// family (fontconfig always answers with something, often DejaVu Sans).
std::optional<FontFile> matchFont(const char* name, const char* family, char32_t mustHave = 0) {
    if (fc().error) return std::nullopt;
    FcPattern* pattern = fc().NameParse(reinterpret_cast<const FcChar8*>(name));
    if (!pattern) return std::nullopt;
    fc().ConfigSubstitute(nullptr, pattern, FcMatchPattern);
    fc().DefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = fc().FontMatch(nullptr, pattern, &result);
    fc().PatternDestroy(pattern);
    if (!match) return std::nullopt;
    bool ok = true;
    if (family) {
        ok = false;
        FcChar8* got = nullptr;
        // A font can carry several family names, for instance one per language, so each is
        // compared.
        for (int n = 0; fc().PatternGetString(match, FC_FAMILY, n, &got) == FcResultMatch; ++n)
            ok = ok || strcasecmp(reinterpret_cast<const char*>(got), family) == 0;
    }
    if (ok && mustHave) {
        FcCharSet* chars = nullptr;
        ok = fc().PatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch &&
             fc().CharSetHasChar(chars, mustHave);
    }
    std::optional<FontFile> file = ok ? fileOf(match) : std::nullopt;
    fc().PatternDestroy(match);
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
    // Sorted and without repeats, so texts with the same characters share one entry in covering_:
    // "abba" and "ab" both give "ab".
    std::sort(chars.begin(), chars.end());
    chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
    return chars;
}

// One link of a face's chain: what fontconfig is asked for, and the family its answer must be
// (without one, whatever it answers, if it has `mustHave`).
struct Link {
    const char* pattern;
    const char* family;
    char32_t mustHave;
};
constexpr Link kLatinLinks[] = {{"Comfortaa:bold", "Comfortaa", 0},
                                {"DejaVu Sans:bold", "DejaVu Sans", 0},
                                {"sans-serif:bold", nullptr, 0}};
constexpr Link kJapaneseLinks[] = {{"Noto Sans CJK JP:bold", "Noto Sans CJK JP", 0},
                                   {":bold:lang=ja", nullptr, U'あ'}};
constexpr Link kChineseLinks[] = {{"Noto Sans CJK SC:bold", "Noto Sans CJK SC", 0},
                                  {":bold:lang=zh-cn", nullptr, U'游'}};
// A group's place here is the number kFaceGroups uses and the index into `groups` in
// resolveChains, so a change of order must be made in all of them.
const std::span<const Link> kGroups[3] = {kLatinLinks, kJapaneseLinks, kChineseLinks};
// By FontFace: the face's own group first, then the other scripts'.
constexpr int kFaceGroups[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 1, 0}};

}  // namespace

void FontLibrary::FontCloser::operator()(TTF_Font* font) const { TTF_CloseFont(font); }

std::vector<FontLibrary::KnownFile> FontLibrary::debianFiles() {
#if defined(__EMSCRIPTEN__)
    return {};  // the page's own folder is searched by name
#else
    // The two CJK entries share one collection and differ by the face inside it, 0 against 2.
    // knownFile compares the family name after opening, so an index that lands on another family
    // is refused.
    return {
        {"Comfortaa", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", 0},
        {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0},
        {"Noto Sans CJK JP", "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 0},
        {"Noto Sans CJK SC", "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 2},
    };
#endif
}

// In knownIds_, -2 means not looked for yet, -1 not usable, and anything else is an id. The count
// is read from known_ because the parameter has been moved from by then.
FontLibrary::FontLibrary(std::vector<KnownFile> known)
    : known_(std::move(known)), knownIds_(known_.size(), -2) {
    static uint64_t made = 0;
    serial_ = ++made;
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_) std::fprintf(stderr, "cannot start SDL_ttf: %s\n", TTF_GetError());
}

// The flag is set first, so a search that finds nothing is not repeated either. Repeated files
// keep their earliest place in a chain. With Latin files 0 and 1, Japanese 2 and Chinese 3, the
// Japanese face's chain is 2, 3, 0, 1.
void FontLibrary::resolveChains() {
    if (resolved_) return;
    resolved_ = true;
#if !defined(__EMSCRIPTEN__)
    if (fc().error) std::fprintf(stderr, "cannot open fontconfig: %s\n", fc().error);
    else if (!fc().Init()) std::fprintf(stderr, "cannot start fontconfig\n");
#endif
    std::array<std::vector<int>, 3> groups;
    for (int g = 0; g < 3; ++g)
        for (const Link& link : kGroups[g]) {
            const std::optional<FontFile> f = matchFont(link.pattern, link.family, link.mustHave);
            if (!f) continue;
            const int id = addFile(f->path, f->index);
            if (std::find(groups[g].begin(), groups[g].end(), id) == groups[g].end())
                groups[g].push_back(id);
        }
    for (int face = 0; face < 3; ++face) {
        std::vector<int>& chain = chains_[face];
        for (int g : kFaceGroups[face])
            for (int id : groups[g])
                if (std::find(chain.begin(), chain.end(), id) == chain.end()) chain.push_back(id);
    }
    if (files_.empty()) std::fprintf(stderr, "cannot find any font through fontconfig\n");
}

// The first entry with this family name decides; a later one of the same name is not tried.
int FontLibrary::knownFile(const char* family) {
    for (size_t k = 0; k < known_.size(); ++k) {
        if (strcasecmp(known_[k].family.c_str(), family) != 0) continue;
        if (knownIds_[k] != -2) return knownIds_[k];
        // Noted as a failure before the checks, so each early return below leaves that answer
        // behind.
        knownIds_[k] = -1;
        const KnownFile& want = known_[k];
        if (access(want.path.c_str(), R_OK) != 0) return -1;
        const size_t before = files_.size();
        const int id = addFile(want.path, want.index);
        // The file must be what fontconfig would have answered: that family, in bold.
        TTF_Font* f = probe(id);
        const char* got = f ? TTF_FontFaceFamilyName(f) : nullptr;
        const char* style = f ? TTF_FontFaceStyleName(f) : nullptr;
        if (got && style && strcasecmp(got, family) == 0 && strcasecmp(style, "Bold") == 0)
            return knownIds_[k] = id;
        // Undone only if addFile appended an entry: it is then the last, and no other id moves. A
        // file listed earlier stays, as its id may be in use. `got` and `style` point into the
        // probe's font, which goes with the entry, so this must come after their last use.
        if (files_.size() > before) files_.pop_back();
        return -1;
    }
    return -1;
}

FontLibrary::~FontLibrary() {
    // The fonts must close while SDL_ttf still runs; left to the members' own destruction, they
    // would close after TTF_Quit.
    files_.clear();
    if (ttfStarted_) TTF_Quit();
}

// Paths are compared as text, so two spellings of one file get two ids. A file found both at its
// known place and by fontconfig, with the same path and index, keeps one id and its open fonts.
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
    // Tried once per file and shared by both of its fonts. A Mapping with null data records a
    // failure, and later openings then go straight to the path.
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
        // The mapping outlives the descriptor, so this can be closed at once.
        if (fd >= 0) close(fd);
    }
    if (!f.mapping->data)  // not mappable: read through the file as before
        return TTF_OpenFontIndex(f.path.c_str(), pixelSize, f.index);
    // SDL reads these bytes in place, so the mapping must live as long as the font. The 1 below
    // hands the stream to SDL_ttf, which frees it with the font or when opening fails.
    SDL_RWops* rw = SDL_RWFromConstMem(f.mapping->data, static_cast<int>(f.mapping->size));
    return rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, f.index) : nullptr;
}

// Names and glyph coverage do not depend on size, so a font at a fixed size answers for them and
// the one font() gave out is left alone. The id is not range-checked here: covers does that, and
// the other callers pass ids from addFile.
TTF_Font* FontLibrary::probe(int file) {
    File& f = files_[file];
    if (!f.probe && ttfStarted_) f.probe.reset(open(f, 16));
    return f.probe.get();
}

// There is one font per file, resized in place, so the pointer is the same for each size: after
// font(3, 24), a call to font(3, 32) also changes what the first caller holds.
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
        // On failure f.size keeps its old value, so the next call for this size tries again
        // instead of taking the font as already resized.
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
    return hasAll(file, drawnChars(utf8));
}

// An empty set is covered by any font that opens; a font that does not open covers nothing.
bool FontLibrary::hasAll(int file, const std::u32string& chars) {
    TTF_Font* f = probe(file);
    return f && std::all_of(chars.begin(), chars.end(),
                            [&](char32_t c) { return TTF_GlyphIsProvided32(f, c) != 0; });
}

int FontLibrary::fileFor(FontFace face, const std::string& utf8) {
    const std::u32string chars = drawnChars(utf8);
    if (!resolved_) {
        // The chain's links in order, as long as each is a family found at its known place;
        // the first link without one needs fontconfig, and the answer comes from its chain.
        auto fromKnownFiles = [&] {
            // "Play" in the Latin face ends at Comfortaa if that is installed and has the letters.
            // If neither Comfortaa nor DejaVu Sans has a character, the third link names no
            // family, so the walk gives -1 and the chains are resolved.
            for (int g : kFaceGroups[static_cast<int>(face)])
                for (const Link& link : kGroups[g]) {
                    const int file = link.family ? knownFile(link.family) : -1;
                    // A link without a known file ends the walk instead of being skipped:
                    // fontconfig may find that family elsewhere, and it ranks before the links
                    // below it.
                    if (file < 0 || hasAll(file, chars)) return file;
                }
            return -1;
        };
        if (const int file = fromKnownFiles(); file >= 0) return file;
        resolveChains();
    }
    const std::vector<int>& chain = chains_[static_cast<int>(face)];
    if (chain.empty()) return -1;
    for (int file : chain)
        if (hasAll(file, chars)) return file;
    // The answer is checked again with the probe, since SDL_ttf is what has to supply the glyphs.
    // Failing that, the chain's first file is returned although it lacks some of the characters.
    const int found = fontconfigCover(chars);
    return found >= 0 && hasAll(found, chars) ? found : chain.front();
}

// Asks fontconfig for any installed font with all of `chars`, best first; remembers answers.
int FontLibrary::fontconfigCover(const std::u32string& chars) {
    // A remembered -1 counts as an answer, so characters no font has in full are not searched for
    // on each call.
    if (auto it = covering_.find(chars); it != covering_.end()) return it->second;
#if defined(__EMSCRIPTEN__)
    return -1;  // nothing is installed beyond the shipped faces
#else
    if (fc().error) return -1;
    // Keeps the table bounded: once it holds 513 sets, the next new one starts it afresh.
    if (covering_.size() > 512) covering_.clear();
    int found = -1;
    FcPattern* pattern = fc().NameParse(reinterpret_cast<const FcChar8*>("sans-serif:bold"));
    FcCharSet* want = fc().CharSetCreate();
    for (char32_t c : chars) fc().CharSetAddChar(want, c);
    // The pattern keeps its own reference, so `want` still has to be destroyed below.
    fc().PatternAddCharSet(pattern, FC_CHARSET, want);
    fc().ConfigSubstitute(nullptr, pattern, FcMatchPattern);
    fc().DefaultSubstitute(pattern);
    FcResult result;
    // FcFalse keeps fonts that add nothing to those ranked above them. Trimming could drop the one
    // font with the whole set when two earlier ones cover it between them.
    FcFontSet* fonts = fc().FontSort(nullptr, pattern, FcFalse, nullptr, &result);
    for (int i = 0; fonts && i < fonts->nfont && found < 0; ++i) {
        FcCharSet* has = nullptr;
        if (fc().PatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch) continue;
        // A font whose file name cannot be read leaves `found` at -1, and the loop moves on to the
        // next.
        if (fc().CharSetIsSubset(want, has))
            if (auto f = fileOf(fonts->fonts[i])) found = addFile(f->path, f->index);
    }
    if (fonts) fc().FontSetDestroy(fonts);
    fc().CharSetDestroy(want);
    fc().PatternDestroy(pattern);
    covering_.emplace(chars, found);
    return found;
#endif
}

}  // namespace engine

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/FontLibrary.h"

namespace engine {
namespace {

using Known = std::vector<FontLibrary::KnownFile>;

// Strings of every script the game shows, then some that need a later link of a chain or no
// chosen face covers (so fontconfig is asked from there on).
const std::vector<std::pair<FontFace, std::string>> kTexts = {
    {FontFace::Latin, "0"},
    {FontFace::Latin, "Game over"},
    {FontFace::Latin, "Fin de partie : réessayer ? Œuvre, garçon"},
    {FontFace::Latin, ""},
    {FontFace::Japanese, "ゲームオーバー"},
    {FontFace::Japanese, "もう一度 123"},
    {FontFace::Chinese, "游戏结束"},
    {FontFace::Chinese, "再来一次 OK"},
    {FontFace::Japanese, "Ω"},
    {FontFace::Latin, "→ ★ ½"},
    {FontFace::Latin, "Score 分数"},
    {FontFace::Latin, "🦆"},
    {FontFace::Chinese, "游戏结束"},
};

struct KnownCase {
    const char* name;
    Known known;
};

void PrintTo(const KnownCase& c, std::ostream* os) { *os << c.name; }

class FontChoice : public ::testing::TestWithParam<KnownCase> {};

// Whatever the known files are, a string gets the very file (and face of a collection) that
// fontconfig's chain gives it, so text measures and draws the same either way.
TEST_P(FontChoice, MatchesWhatFontconfigChooses) {
    FontLibrary reference(Known{});  // asks fontconfig from the first string on
    FontLibrary library(GetParam().known);
    for (const auto& [face, text] : kTexts) {
        const int want = reference.fileFor(face, text);
        const int got = library.fileFor(face, text);
        ASSERT_GE(want, 0) << "no font installed";
        ASSERT_GE(got, 0) << text;
        EXPECT_EQ(library.path(got), reference.path(want)) << text;
        EXPECT_EQ(library.index(got), reference.index(want)) << text;
    }
}

// Debian's files with one family's entry pointing elsewhere.
Known debianWith(const std::string& family, const std::string& path, long index) {
    Known known = FontLibrary::debianFiles();
    for (auto& k : known)
        if (k.family == family) k = {family, path, index};
    return known;
}

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";
const std::string kNotoCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

INSTANTIATE_TEST_SUITE_P(
    KnownFiles, FontChoice,
    ::testing::Values(
        KnownCase{"Debian", FontLibrary::debianFiles()}, KnownCase{"None", {}},
        KnownCase{"MissingFile", debianWith("Comfortaa", "/nonexistent/Comfortaa-Bold.ttf", 0)},
        KnownCase{"AnotherFamilysFile",
                  debianWith("Comfortaa", kDejaVu + "DejaVuSans-Bold.ttf", 0)},
        KnownCase{"RegularWeight", debianWith("DejaVu Sans", kDejaVu + "DejaVuSans.ttf", 0)},
        KnownCase{"AnotherFaceOfTheCollection", debianWith("Noto Sans CJK SC", kNotoCjk, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine

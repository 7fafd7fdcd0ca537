// Every #include in the source folders points down the layers, and only the engine talks to
// SDL, OpenAL and Box2D. The table below is the whole rule: a file may include files of its own
// row and of rows with a lower level; rows on one level do not include each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Row {
    const char* folder;
    int level;
};

// Bottom to top. The engine's sub-folders are rows of their own, all below the game.
const Row kLayers[] = {
    {"engine/platform", 0},  // files, log, json; no SDL
    {"engine/core", 1},     {"engine/physics", 2},
    {"engine/input", 2},    {"engine/audio", 2},
    {"engine/render", 3},   {"engine/anim", 4},
    {"engine/sdl", 5},      // the SDL backend
    {"engine/runtime", 6},  // the runtime context
    {"data", 10},           {"effects", 10},
    {"menu", 11},           {"ui", 12},  // the interface kit and the palette
    {"services", 13},       {"play", 14},
    {"progression", 15},    {"skins", 16},
    {"scenes", 17},         {"app", 18},
};

// Headers of the libraries under the engine; nothing outside engine/ may name them.
const std::regex kBackendHeader(R"(^(SDL2?/|SDL[_.]|AL/|box2d/))");
const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");

const fs::path kRoot = PP_SOURCE_DIR;

// The row a source path (relative to the root) belongs to: its top folder, or for the engine
// its first two folders. Null when the path is in no row.
const Row* rowOf(const std::string& path) {
    const std::string top = path.substr(0, path.find('/'));
    std::string key = top;
    if (top == "engine") {
        const size_t second = path.find('/', top.size() + 1);
        if (second == std::string::npos) return nullptr;  // directly in engine/: no row
        key = path.substr(0, second);
    }
    for (const Row& r : kLayers)
        if (key == r.folder) return &r;
    return nullptr;
}

bool isSourceFolder(const std::string& top) {
    return std::any_of(std::begin(kLayers), std::end(kLayers), [&](const Row& r) {
        return std::string(r.folder).substr(0, std::string(r.folder).find('/')) == top;
    });
}

struct Include {
    std::string file;  // relative to the root
    int line;
    std::string target;   // the path, as written
    bool angled = false;  // <...> rather than "..."
};

struct Fault {
    std::string file;
    std::string message;
};

std::string where(const Include& i) {
    const char* open = i.angled ? "<" : "\"";
    const char* close = i.angled ? ">" : "\"";
    return i.file + ":" + std::to_string(i.line) + ": #include " + open + i.target + close;
}

// The fault of one include, if any. `resolved` is the included file relative to the root when
// it is one of ours (else empty).
std::optional<Fault> check(const Include& i, const std::string& resolved) {
    const bool inEngine = i.file.rfind("engine/", 0) == 0;
    if (!inEngine && std::regex_search(i.target, kBackendHeader))
        return Fault{i.file,
                     where(i) + " -- only engine/ may include SDL, OpenAL or Box2D headers"};
    if (resolved.empty()) return std::nullopt;
    const Row* from = rowOf(i.file);
    const Row* to = rowOf(resolved);
    if (!from)
        return Fault{i.file, where(i) + " -- " + i.file + " is in no row of the layer table"};
    if (!to || from == to) return std::nullopt;
    if (to->level < from->level) return std::nullopt;
    const std::string why =
        to->level == from->level ? "' is on the same level as '" : "' is above '";
    return Fault{i.file, where(i) + " -- '" + from->folder + "' may include only itself and the " +
                             "rows below it; '" + to->folder + why + from->folder + "'"};
}

// Where an include points inside the tree: the root-relative form the project writes, or a
// path next to the including file.
std::string resolve(const Include& i) {
    const std::string top = i.target.substr(0, i.target.find('/'));
    if (isSourceFolder(top) && i.target.find('/') != std::string::npos) return i.target;
    const fs::path beside = (kRoot / i.file).parent_path() / i.target;
    if (fs::exists(beside)) return fs::relative(fs::weakly_canonical(beside), kRoot).string();
    return "";
}

struct Tree {
    std::vector<std::string> files;
    std::vector<Include> includes;
};

const Tree& tree() {
    static const Tree t = [] {
        Tree out;
        for (const auto& entry : fs::directory_iterator(kRoot)) {
            const std::string top = entry.path().filename().string();
            if (!entry.is_directory() || !isSourceFolder(top)) continue;
            for (const auto& f : fs::recursive_directory_iterator(entry.path())) {
                const std::string ext = f.path().extension().string();
                if (!f.is_regular_file() ||
                    (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".cc"))
                    continue;
                const std::string rel = fs::relative(f.path(), kRoot).string();
                out.files.push_back(rel);
                std::ifstream in(f.path());
                std::string line;
                std::smatch m;
                for (int n = 1; std::getline(in, line); ++n)
                    if (std::regex_search(line, m, kInclude))
                        out.includes.push_back({rel, n, m[2], m[1] == "<"});
            }
        }
        std::sort(out.files.begin(), out.files.end());
        return out;
    }();
    return t;
}

// Every fault of the tree's includes whose file is (or is not) in the engine.
std::vector<Fault> faults(bool engine) {
    std::vector<Fault> out;
    for (const Include& i : tree().includes) {
        if ((i.file.rfind("engine/", 0) == 0) != engine) continue;
        if (auto f = check(i, resolve(i))) out.push_back(*f);
    }
    return out;
}

void report(const std::vector<Fault>& found) {
    for (const Fault& f : found) ADD_FAILURE() << f.message;
}

TEST(LayerTest, ReadsTheWholeSourceTree) {
    const Tree& t = tree();
    // A wrong root would make every other case pass on nothing.
    for (const char* known :
         {"engine/core/Scene.h", "play/gameOver.cpp", "ui/Kit.h", "app/main.cpp"})
        EXPECT_TRUE(std::binary_search(t.files.begin(), t.files.end(), known)) << known;
    EXPECT_GT(t.includes.size(), t.files.size());
}

TEST(LayerTest, EverySourceFileHasARow) {
    for (const std::string& f : tree().files)
        EXPECT_NE(rowOf(f), nullptr) << f << " is in no row of the layer table; add its folder";
}

TEST(LayerTest, GameFoldersIncludeOnlyDownwards) { report(faults(false)); }

TEST(LayerTest, EngineFoldersIncludeOnlyDownwards) { report(faults(true)); }

// The check itself, on includes written for it.
TEST(LayerTest, CatchesUpwardSidewaysAndBackendIncludes) {
    struct Case {
        const char* file;
        const char* target;
        const char* expected;  // part of the message, or null for no fault
    };
    const Case cases[] = {
        {"play/gameOver.cpp", "progression/GameOverUI.h", "'progression' is above 'play'"},
        {"effects/LandingSquash.cpp", "play/ballMovement.h", "'play' is above 'effects'"},
        {"data/SaveDocument.cpp", "effects/Spin.h", "'effects' is on the same level as 'data'"},
        {"engine/core/Scene.cpp", "engine/physics/PhysicsWorld.h",
         "'engine/physics' is above 'engine/core'"},
        {"engine/render/Graphics.cpp", "scenes/Scenes.h", "'scenes' is above 'engine/render'"},
        {"play/ballMovement.cpp", "SDL2/SDL.h", "only engine/ may include SDL"},
        {"ui/Kit.cpp", "box2d/box2d.h", "only engine/ may include SDL, OpenAL or Box2D"},
        {"scenes/PlayScene.cpp", "AL/al.h", "only engine/"},
        {"progression/GameOverUI.cpp", "play/gameOver.h", nullptr},
        {"services/LeaderboardPanel.cpp", "ui/Kit.h", nullptr},
        {"ui/Kit.cpp", "menu/ButtonSFX.h", nullptr},
        {"engine/audio/OpenAlDevice.cpp", "AL/alc.h", nullptr},
        {"engine/anim/Animator.cpp", "engine/render/Graphics.h", nullptr},
    };
    for (const Case& c : cases) {
        const Include i{c.file, 7, c.target};
        const std::string target = c.target;
        const std::string resolved =
            isSourceFolder(target.substr(0, target.find('/'))) ? target : "";
        const std::optional<Fault> f = check(i, resolved);
        if (!c.expected) {
            EXPECT_FALSE(f) << f->message;
            continue;
        }
        ASSERT_TRUE(f) << c.file << " -> " << c.target;
        EXPECT_NE(f->message.find(std::string(c.file) + ":7: #include \"" + c.target + "\""),
                  std::string::npos)
            << f->message;
        EXPECT_NE(f->message.find(c.expected), std::string::npos) << f->message;
    }
}

}  // namespace

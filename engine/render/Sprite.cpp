#include "engine/render/Sprite.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// A scanner over the file's head for the few attribute shapes below. std::regex did this before,
// and building its three patterns cost start-up more than reading every sprite's file.
struct Scan {
    std::string_view text;
    size_t at = 0;

    static bool space(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }
    static bool digitOrExponent(char c) { return (c >= '0' && c <= '9') || c == 'e' || c == 'E'; }
    // The longest run of characters `in` takes; false when there is none.
    template <typename In>
    bool run(In in, std::string_view* out = nullptr) {
        const size_t from = at;
        while (at < text.size() && in(text[at])) ++at;
        if (out) *out = text.substr(from, at - from);
        return at > from;
    }
    void spaces() { run(space); }
    bool literal(char c) {
        if (at >= text.size() || text[at] != c) return false;
        ++at;
        return true;
    }
    bool separator() {
        return run([](char c) { return space(c) || c == ','; });
    }
};

float number(std::string_view digits) { return std::strtof(std::string(digits).c_str(), nullptr); }

// `name = "` at each place `name` occurs, in order, until `rest` reads what follows.
template <typename Rest>
bool findAttribute(std::string_view head, std::string_view name, Rest rest) {
    for (size_t at = head.find(name); at != std::string_view::npos; at = head.find(name, at + 1)) {
        Scan scan{head, at + name.size()};
        scan.spaces();
        if (!scan.literal('=')) continue;
        scan.spaces();
        if (scan.literal('"') && rest(scan)) return true;
    }
    return false;
}
}  // namespace

Vec2 svgSize(const std::string& path) {
    auto text = readFile(path);
    if (!text) return {};
    const std::string_view head = std::string_view(*text).substr(0, 4096);
    // viewBox="x y w h": commas or spaces between, x and y may be negative, w and h not.
    Vec2 size;
    auto signedNumber = [](char c) { return Scan::digitOrExponent(c) || c == '.' || c == '-'; };
    auto unsignedNumber = [](char c) { return Scan::digitOrExponent(c) || c == '.'; };
    if (findAttribute(head, "viewBox", [&](Scan& scan) {
            std::string_view w, h;
            scan.spaces();
            if (!(scan.run(signedNumber) && scan.separator() && scan.run(signedNumber) &&
                  scan.separator() && scan.run(unsignedNumber, &w) && scan.separator() &&
                  scan.run(unsignedNumber, &h)))
                return false;
            size = {number(w), number(h)};
            return true;
        }))
        return size;
    // Else width="w" and height="h", plain numbers.
    auto plain = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
    std::string_view w, h;
    if (findAttribute(head, "width", [&](Scan& scan) { return scan.run(plain, &w); }) &&
        findAttribute(head, "height", [&](Scan& scan) { return scan.run(plain, &h); }))
        return {number(w), number(h)};
    return {};
}

const Sprite* SpriteLibrary::get(const std::string& name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second.get();
    auto s = std::make_unique<Sprite>();
    s->name = name;
    s->path = assetDir() + "/sprites/" + name + ".svg";
    s->size = svgSize(s->path);
    if (s->size.x <= 0 || s->size.y <= 0) {
        s->missing = true;
        logLine("missing sprite " + name + " (" + s->path + ")");
    }
    return sprites_.emplace(name, std::move(s)).first->second.get();
}

}  // namespace engine

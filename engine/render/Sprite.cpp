#include "engine/render/Sprite.h"

#include <cstdlib>
#include <regex>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {

Vec2 svgSize(const std::string& path) {
    auto text = readFile(path);
    if (!text) return {};
    const std::string head = text->substr(0, 4096);
    static const std::regex viewBox(
        R"re(viewBox\s*=\s*"\s*([-\d.eE]+)[\s,]+([-\d.eE]+)[\s,]+([\d.eE]+)[\s,]+([\d.eE]+))re");
    std::smatch m;
    if (std::regex_search(head, m, viewBox))
        return {std::strtof(m[3].str().c_str(), nullptr), std::strtof(m[4].str().c_str(), nullptr)};
    static const std::regex w(R"re(width\s*=\s*"([\d.]+))re"), h(R"re(height\s*=\s*"([\d.]+))re");
    std::smatch mw, mh;
    if (std::regex_search(head, mw, w) && std::regex_search(head, mh, h))
        return {std::strtof(mw[1].str().c_str(), nullptr),
                std::strtof(mh[1].str().c_str(), nullptr)};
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

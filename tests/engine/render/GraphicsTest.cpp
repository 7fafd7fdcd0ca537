// The scene's draw pass over a renderer that notes what it is asked to draw: an opaque image over
// the whole output hides everything drawn before it, so none of that is drawn; anything that
// lets a single pixel through (a shade of transparency, a turn, an edge short, a see-through
// texel, an image switched off) leaves the frame drawn whole.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {

// Sprites are their paths; a path with "opaque" in it has no see-through texel.
class NotingRenderer : public Renderer {
  public:
    std::vector<std::string> paths;
    std::vector<std::string> drawn;  // in order: sprite paths, "fill", text

    int width() const override { return 108; }
    int height() const override { return 192; }
    int loadSprite(const std::string& path) override {
        for (size_t i = 0; i < paths.size(); ++i)
            if (paths[i] == path) return static_cast<int>(i);
        paths.push_back(path);
        return static_cast<int>(paths.size()) - 1;
    }
    Vec2 spriteSize(int) const override { return {100, 100}; }
    void beginFrame(Color) override { drawn.clear(); }
    void drawSprite(int sprite, Rect, float, Color, bool) override {
        drawn.push_back(paths[sprite]);
    }
    void drawSpriteSkewed(int sprite, Vec2, Vec2, Vec2, Color) override {
        drawn.push_back(paths[sprite]);
    }
    void fillRect(Rect, Color) override { drawn.push_back("fill"); }
    bool opaqueSprite(int sprite, Rect) override {
        return paths[sprite].find("opaque") != std::string::npos;
    }
    void setClip(const Rect*) override {}
    void drawText(const std::string& utf8, FontFace, float, Color, Rect, HAlign, VAlign,
                  bool) override {
        drawn.push_back(utf8);
    }
    Vec2 measureText(const std::string&, FontFace, float) override { return {}; }
    void endFrame() override {}
    bool savePng(const std::string&) override { return false; }
    bool readPixels(Pixels&) override { return false; }
};

struct CoverCase {
    const char* name;
    const char* veilPath;
    float alpha;
    float turn;  // degrees
    Vec2 size;   // reference pixels; the output is 1080 x 1920 of them
    bool enabled;
    bool hidesAll;
};
void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }

class Cover : public ::testing::TestWithParam<CoverCase> {};

TEST_P(Cover, HidesWhatCameBeforeOnlyWhenNothingShowsThrough) {
    const CoverCase& c = GetParam();
    screen().width = 108;
    screen().height = 192;
    const Sprite pond{"pond", "pond.svg", {100, 100}};
    const Sprite button{"button", "button.svg", {100, 100}};
    const Sprite veilSprite{"veil", c.veilPath, {8, 8}};
    const Sprite badge{"badge", "badge.svg", {100, 100}};
    Scene scene{"Cover"};
    scene.begin([&](Scene& s) {
        s.createObject("Camera").addComponent<Camera>();
        s.createObject("Pond").addComponent<SpriteRenderer>().sprite = &pond;
        GameObject& canvas = s.createObject("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& b = s.createObject("Button", &canvas);
        b.addComponent<Image>().sprite = &button;
        b.addComponent<Text>().text = "Play";
        GameObject& veil = s.createObject("Veil", &canvas);
        veil.localRotation = c.turn;
        Image& v = veil.addComponent<Image>();
        v.sprite = &veilSprite;
        v.size = c.size;
        v.color.a = c.alpha;
        v.enabled = c.enabled;
        veil.addComponent<Text>().text = "on the veil";
        s.createObject("Badge", &canvas).addComponent<Image>().sprite = &badge;
    });
    NotingRenderer r;
    drawScene(scene, r);
    const std::vector<std::string> whole =
        c.enabled ? std::vector<std::string>{"fill",     "pond.svg",    "button.svg", "Play",
                                             c.veilPath, "on the veil", "badge.svg"}
                  : std::vector<std::string>{"fill", "pond.svg",    "button.svg",
                                             "Play", "on the veil", "badge.svg"};
    const std::vector<std::string> fromVeil{c.veilPath, "on the veil", "badge.svg"};
    EXPECT_EQ(r.drawn, c.hidesAll ? fromVeil : whole);
}

INSTANTIATE_TEST_SUITE_P(
    Graphics, Cover,
    ::testing::Values(
        CoverCase{"OpaqueOverAll", "veil_opaque.svg", 1.f, 0.f, {1080, 1920}, true, true},
        CoverCase{"LargerThanTheOutput", "veil_opaque.svg", 1.f, 0.f, {1300, 2200}, true, true},
        CoverCase{"AShadeSeeThrough", "veil_opaque.svg", 0.99f, 0.f, {1080, 1920}, true, false},
        CoverCase{"Turned", "veil_opaque.svg", 1.f, 1.f, {1300, 2200}, true, false},
        CoverCase{"ShortOfAnEdge", "veil_opaque.svg", 1.f, 0.f, {1080, 1900}, true, false},
        CoverCase{"WithSeeThroughTexels", "veil.svg", 1.f, 0.f, {1080, 1920}, true, false},
        CoverCase{"SwitchedOff", "veil_opaque.svg", 1.f, 0.f, {1080, 1920}, false, false}),
    [](const ::testing::TestParamInfo<CoverCase>& info) { return std::string(info.param.name); });

// A hit test keeps the scene's canvases between calls: a canvas made after a hit, or taken
// away, must still count, and so must showing and hiding one.
TEST(Hit, SeesCanvasesMadeHiddenOrTakenAwaySinceTheLastHit) {
    screen().width = 1080;
    screen().height = 1920;
    const Sprite card{"card", "card.svg", {200, 200}};
    Scene scene{"Hit"};
    Image* low = nullptr;
    scene.begin([&](Scene& s) {
        GameObject& canvas = s.createObject("Low Canvas");
        canvas.addComponent<Canvas>();
        low = &s.createObject("Low", &canvas).addComponent<Image>();
        low->sprite = &card;
    });
    const Vec2 centre{540, 960};
    ASSERT_EQ(UiEvents::hit(scene, centre), low);

    GameObject& top = scene.createObject("Top Canvas");
    top.addComponent<Canvas>().sortingOrder = 5;
    Image& high = scene.createObject("High", &top).addComponent<Image>();
    high.sprite = &card;
    EXPECT_EQ(UiEvents::hit(scene, centre), &high) << "a canvas made after the last hit";

    top.setShown(false);
    EXPECT_EQ(UiEvents::hit(scene, centre), low) << "a hidden canvas";
    top.setShown(true);
    EXPECT_EQ(UiEvents::hit(scene, centre), &high) << "shown again";

    scene.remove(top);
    EXPECT_EQ(UiEvents::hit(scene, centre), low) << "marked for removal";
    scene.endFrame();
    EXPECT_EQ(UiEvents::hit(scene, centre), low) << "taken away";
}

}  // namespace
}  // namespace engine

#include "engine/render/Graphics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/InsertionSort.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Focus.h"
#include "engine/render/Screen.h"

namespace engine {

// ---- sprites in the world

Vec2 SpriteRenderer::drawSize() const {
    Vec2 s = size;
    if ((s.x == 0 || s.y == 0) && sprite && pixelsPerUnit > 0)
        s = {sprite->size.x / pixelsPerUnit, sprite->size.y / pixelsPerUnit};
    const Vec2 k = gameObject().lossyScale();
    return {s.x * k.x, s.y * k.y};
}

Rect SpriteRenderer::bounds() const {
    const Vec2 d = drawSize();
    const Vec3 p = gameObject().position();
    const float w = std::abs(d.x), h = std::abs(d.y);
    return {p.x - w / 2, p.y - h / 2, w, h};
}

// ---- canvas

float Canvas::scale() {
    return std::min(screen().width / referenceWidth, screen().height / referenceHeight);
}

Rect Canvas::screenRect() {
    const float k = scale();
    const float w = referenceWidth * k, h = referenceHeight * k;
    return {(screen().width - w) / 2.f, (screen().height - h) / 2.f, w, h};
}

Vec2 Canvas::toScreen(Vec3 p) {
    const float k = scale();
    return {screen().width / 2.f + p.x * k, screen().height / 2.f - p.y * k};
}

Vec2 Canvas::fromScreen(Vec2 s) {
    const float k = scale();
    return {(s.x - screen().width / 2.f) / k, (screen().height / 2.f - s.y) / k};
}

Rect Image::screenRect() const {
    const Vec2 c = Canvas::toScreen(gameObject().position());
    const Vec2 k = gameObject().lossyScale();
    const float w = std::abs(size.x * k.x) * Canvas::scale();
    const float h = std::abs(size.y * k.y) * Canvas::scale();
    return {c.x - w / 2, c.y - h / 2, w, h};
}

// ---- buttons

void Button::awake() {
    if (!normal_)
        if (auto* img = gameObject().getComponent<Image>()) normal_ = img->sprite;
    refreshLook();
}

void Button::update() { refreshLook(); }

void Button::refreshLook() {
    auto* img = gameObject().getComponent<Image>();
    if (!img) return;
    const Sprite* s = normal_;
    if (!interactable && spriteSet_.disabled) s = spriteSet_.disabled;
    else if (interactable && held() && spriteSet_.pressed) s = spriteSet_.pressed;
    else if (interactable && focused_ && spriteSet_.highlighted) s = spriteSet_.highlighted;
    if (s) img->sprite = s;
}

void Button::click() {
    if (!interactable || !active()) return;
    for (auto onPressed = onPress; auto& f : onPressed) f();
    for (auto onReleased = onRelease; auto& f : onReleased) f();
    // Copies: a handler may change the lists (or remove the button) while they run.
    for (auto handlers = onClick; auto& f : handlers) f();
}

namespace {
void collectCanvas(GameObject& o, std::vector<GameObject*>& out) {
    if (!o.shownSelf() || o.markedForRemoval()) return;
    out.push_back(&o);
    for (GameObject* c : o.children()) collectCanvas(*c, out);
}

// The shown canvases, lowest sorting order first, into `canvases`. Every hit test and arrow key
// asks, and a search through all the scene's components costs more than the rest of the walk:
// the scene's canvases, hidden ones too, are kept until its components change, and only whether
// each is shown is asked again.
void sortedCanvases(Scene& scene, std::vector<Canvas*>& canvases) {
    static thread_local std::vector<Canvas*> all;
    static thread_local uint64_t stamp = 0;
    if (stamp != scene.componentsStamp() || stamp == 0) {
        scene.findComponents(all, true);
        stamp = scene.componentsStamp();
    }
    canvases.clear();
    for (Canvas* c : all)
        if (c->gameObject().shownInHierarchy()) canvases.push_back(c);
    // Ties keep the scene's order.
    insertionSort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
}

// Fills `out` (kept by the caller, so a walk every key press allocates nothing once warm).
void canvasObjects(Scene& scene, std::vector<GameObject*>& out) {
    static thread_local std::vector<Canvas*> canvases;  // scratch of the walk, no state
    sortedCanvases(scene, canvases);
    out.clear();
    for (Canvas* c : canvases)
        if (c->enabled) collectCanvas(c->gameObject(), out);
}

// The topmost shown touch-hit image at `p` in `o`'s subtree: the drawing order walked backwards
// (children last to first, each before its parent), stopping at the first hit, so a hit test
// neither builds the whole list nor walks what lies under the hit.
Image* topmostIn(GameObject& o, Vec2 p) {
    if (!o.shownSelf() || o.markedForRemoval()) return nullptr;
    const std::vector<GameObject*>& kids = o.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (Image* img = topmostIn(**it, p)) return img;
    auto* img = o.getComponent<Image>();
    if (img && img->active() && img->raycastTarget && img->screenRect().contains(p)) return img;
    return nullptr;
}

std::vector<GameObject*> canvasObjects(Scene& scene) {
    std::vector<GameObject*> out;
    canvasObjects(scene, out);
    return out;
}

Button* buttonFor(GameObject* o) {
    for (; o; o = o->parent())
        if (auto* b = o->getComponent<Button>()) return b->active() ? b : nullptr;
    return nullptr;
}

Rect overlap(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Whole pixels, each edge to its nearest: the view's fill and its clip then cover exactly the
// same pixels, with no sky-less column or sprite-covered row at a bar.
Rect pixelSnapped(Rect r) {
    const float x0 = std::round(r.x), y0 = std::round(r.y);
    return {x0, y0, std::round(r.x + r.w) - x0, std::round(r.y + r.h) - y0};
}

}  // namespace

void UiEvents::drawOrder(Scene& scene, std::vector<GameObject*>& out) { canvasObjects(scene, out); }

Image* UiEvents::hit(Scene& scene, Vec2 p) {
    static thread_local std::vector<Canvas*> canvases;  // scratch of the walk, no state
    sortedCanvases(scene, canvases);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if ((*it)->enabled)
            if (Image* img = topmostIn((*it)->gameObject(), p)) return img;
    return nullptr;
}

void UiEvents::dispatch(Scene& scene) {
    Button*& down = pressed();
    const Input& in = input();
    if (in.touchCount() == 0) {
        if (down && scene.holds(down)) down->held_ = false;
        down = nullptr;
        return;
    }
    const Touch& t = in.touch(0);
    if (t.phase == TouchPhase::Began) {
        Image* img = hit(scene, t.position);
        Button* b = img ? buttonFor(&img->gameObject()) : nullptr;
        if (b && b->interactable) {
            down = b;
            b->held_ = true;
            for (auto handlers = b->onPress; auto& f : handlers) f();
        } else {
            down = nullptr;
        }
    } else if (t.phase == TouchPhase::Ended && down) {
        Button* b = down;
        down = nullptr;
        if (!scene.holds(b)) return;
        b->held_ = false;
        for (auto handlers = b->onRelease; auto& f : handlers) f();
        Image* img = hit(scene, t.position);
        if (img && buttonFor(&img->gameObject()) == b && b->interactable)
            for (auto handlers = b->onClick; auto& f : handlers) f();
    }
}

// ---- drawing

namespace {
// The world images of the object's local x and y unit vectors, through every parent's scale
// and turn. A turned child of a squashed parent comes out skewed, which a rotated rectangle
// cannot show.
void worldAxes(const GameObject& o, Vec2& ax, Vec2& ay) {
    ax = {1, 0};
    ay = {0, 1};
    for (const GameObject* g = &o; g; g = g->parent()) {
        const float r = g->localRotation * 3.14159265f / 180.f, c = std::cos(r), sn = std::sin(r);
        auto apply = [&](Vec2 v) {
            v = {v.x * g->localScale.x, v.y * g->localScale.y};
            return Vec2{v.x * c - v.y * sn, v.x * sn + v.y * c};
        };
        ax = apply(ax);
        ay = apply(ay);
    }
}

// Whether the image hides every pixel of the output, and so everything drawn before it: whole,
// unrotated, at full alpha, over the whole output (and not clipped short of it), and with no
// see-through texel at the size it is drawn. A scene's black veil at the start of a fade-in is
// one: the first frame of the game is such a frame.
bool hidesTheOutput(Renderer& r, const Image& img, const Rect& canvasArea) {
    if (!img.enabled || !img.sprite || img.sprite->missing || img.color.a < 1.f ||
        img.fillAmount < 1.f || img.gameObject().rotation() != 0.f)
        return false;
    const float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
    auto covers = [&](const Rect& a) {
        return a.x <= 0 && a.y <= 0 && a.x + a.w >= w && a.y + a.h >= h;
    };
    const Rect dst = img.screenRect();
    return covers(dst) && covers(canvasArea) && r.opaqueSprite(r.loadSprite(img.sprite->path), dst);
}
}  // namespace

void drawScene(Scene& scene, Renderer& r) {
    // A scene made afresh may sit where the last one did, but it counts its frames from zero.
    if (r.lastScene != scene.serial()) r.sceneChanged();
    r.lastScene = scene.serial();
    r.beginFrame(Color::black());
    const float k = Canvas::scale();
    const Rect canvasArea = Canvas::screenRect();
    const std::vector<GameObject*> canvas = canvasObjects(scene);
    // What an opaque image over the whole output hides is not drawn at all: the same pixels,
    // without rasterising, uploading or (for a software GL) compiling anything for it. The
    // game's very first frame is all black veil, and it reaches the screen that much sooner.
    size_t firstCanvas = 0;
    const Image* cover = nullptr;
    for (size_t i = canvas.size(); i-- > 0 && !cover;) {
        const Image* img = canvas[i]->getComponent<Image>();
        if (img && hidesTheOutput(r, *img, canvasArea)) {
            cover = img;
            firstCanvas = i;
        }
    }
    Camera* cam = cover ? nullptr : scene.mainCamera;
    if (cam) {
        const Rect vp = pixelSnapped(cam->pixelRect());
        r.fillRect(vp, cam->background);
        // Scenery wider than the 9:16 view (clouds, reeds) would otherwise cover the bars.
        r.setClip(&vp);
        std::vector<SpriteRenderer*> list = scene.findComponents<SpriteRenderer>();
        std::stable_sort(list.begin(), list.end(), [](SpriteRenderer* a, SpriteRenderer* b) {
            return a->sortingLayer != b->sortingLayer ? a->sortingLayer < b->sortingLayer
                                                      : a->order < b->order;
        });
        const float ppu = cam->pixelsPerUnit();
        for (SpriteRenderer* s : list) {
            if (!s->enabled || !s->sprite || s->sprite->missing) continue;
            const Vec2 d = s->drawSize();
            const Vec2 c = cam->worldToScreen(s->gameObject().position());
            const float w = std::abs(d.x) * ppu, h = std::abs(d.y) * ppu;
            const Rect dst{c.x - w / 2, c.y - h / 2, w, h};
            if (dst.x > vp.x + vp.w || dst.y > vp.y + vp.h || dst.x + w < vp.x || dst.y + h < vp.y)
                continue;
            Vec2 ax, ay;
            worldAxes(s->gameObject(), ax, ay);
            const float lx = std::hypot(ax.x, ax.y), ly = std::hypot(ay.x, ay.y);
            if (!s->flipX && lx > 0 && ly > 0 &&
                std::abs(ax.x * ay.x + ax.y * ay.y) > 1e-3f * lx * ly) {
                const Vec2 base = d.x != 0 && d.y != 0 ? Vec2{d.x / s->gameObject().lossyScale().x,
                                                              d.y / s->gameObject().lossyScale().y}
                                                       : Vec2{};
                r.drawSpriteSkewed(r.loadSprite(s->sprite->path), c,
                                   {ax.x * base.x * ppu, -ax.y * base.x * ppu},
                                   {-ay.x * base.y * ppu, ay.y * base.y * ppu}, s->color);
                continue;
            }
            r.drawSprite(r.loadSprite(s->sprite->path), dst, s->gameObject().rotation(), s->color,
                         s->flipX != (d.x < 0));
        }
        r.setClip(nullptr);
    }
    r.setClip(&canvasArea);
    Button* focus = FocusNavigator::focused(scene);
    for (size_t i = firstCanvas; i < canvas.size(); ++i) {
        GameObject* o = canvas[i];
        // The cover's own object: its ring and any component before the image lie under it.
        bool hidden = cover && i == firstCanvas;
        if (focus && o == &focus->gameObject() && !hidden)
            if (auto* img = o->getComponent<Image>(); img && img->active())
                FocusNavigator::drawRing(r, *focus, *img);
        for (auto& comp : o->components()) {
            if (hidden && comp.get() == cover) hidden = false;
            if (!comp->enabled || hidden) continue;
            if (auto* img = componentCast<Image>(comp.get())) {
                if (!img->sprite || img->sprite->missing || img->color.a <= 0) continue;
                Rect dst = img->screenRect();
                if (img->fillAmount < 1.f) {
                    const Rect full = dst;
                    dst.w *= std::max(0.f, img->fillAmount);
                    const Rect filled = overlap(dst, canvasArea);
                    r.setClip(&filled);
                    r.drawSprite(r.loadSprite(img->sprite->path), full, o->rotation(), img->color,
                                 false);
                    r.setClip(&canvasArea);
                } else {
                    r.drawSprite(r.loadSprite(img->sprite->path), dst, o->rotation(), img->color,
                                 o->lossyScale().x < 0);
                }
            } else if (auto* t = componentCast<Text>(comp.get())) {
                if (t->text.empty() || t->color.a <= 0) continue;
                const Vec2 c = Canvas::toScreen(o->position());
                const Vec2 sc = o->lossyScale();
                const float w = t->size.x * std::abs(sc.x) * k, h = t->size.y * std::abs(sc.y) * k;
                const Rect box{c.x - w / 2, c.y - h / 2, w, h};
                const float px = t->fontSize * std::abs(sc.y) * k;
                if (t->shadow.a > 0) {
                    Color sh = t->shadow;
                    sh.a *= t->color.a;
                    const Rect sbox{box.x + t->shadowOffset.x * k, box.y - t->shadowOffset.y * k,
                                    box.w, box.h};
                    r.drawText(t->text, t->face, px, sh, sbox, t->hAlign, t->vAlign, t->wrap);
                }
                if (t->outline.a > 0) {
                    Color ol = t->outline;
                    ol.a *= t->color.a;
                    const float w0 = t->outlineWidth * k;
                    // Eight offset copies make a cheap, even ring at these sizes.
                    for (int i = 0; i < 8; ++i) {
                        const float a = static_cast<float>(i) * 0.785398f;
                        const Rect obox{box.x + std::cos(a) * w0, box.y + std::sin(a) * w0, box.w,
                                        box.h};
                        r.drawText(t->text, t->face, px, ol, obox, t->hAlign, t->vAlign, t->wrap);
                    }
                }
                r.drawText(t->text, t->face, px, t->color, box, t->hAlign, t->vAlign, t->wrap);
            }
        }
    }
    r.setClip(nullptr);
    r.endFrame();
}

}  // namespace engine

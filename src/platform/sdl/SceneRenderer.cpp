#include "platform/sdl/SceneRenderer.h"

#include "platform/sdl/PictureCache.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/Bar.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/InputField.h"
#include "platform/SceneObject.h"
#include "platform/SkeletonAnimation.h"
#include "platform/Sprite.h"
#include "platform/Text.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace plat::sdl {

namespace {
// Rounds and clamps: 0.5 gives 128, and values outside 0..1 stop at 0 or 255.
Uint8 channel(float v) { return static_cast<Uint8>(std::clamp(std::lround(v * 255.f), 0L, 255L)); }

SDL_Color sdlColor(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

Color times(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

std::vector<FillVertex> fullBox(Vec2 size) { return fillTriangles(size, FillMethod::Horizontal, 1.f); }

// The share p of a w x h box (box-local, y up, origin at the centre), its texture coordinates
// 0..1 over the share: a picture rasterised in part, drawn where that part lies.
std::vector<FillVertex> boxShare(Vec2 size, const PictureCache::UvRect& p) {
    const float x0 = -size.x / 2 + p.u0 * size.x, x1 = -size.x / 2 + p.u1 * size.x;
    const float yTop = size.y / 2 - p.v0 * size.y, yBottom = size.y / 2 - p.v1 * size.y;
    const FillVertex tl{{x0, yTop}, {0, 0}}, tr{{x1, yTop}, {1, 0}}, br{{x1, yBottom}, {1, 1}}, bl{{x0, yBottom}, {0, 1}};
    return {tl, tr, br, tl, br, bl};
}
}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, PictureCache& pictures, TextRenderer& texts)
    : renderer_(renderer), pictures_(pictures), texts_(texts), compositor_(renderer), clock_([] {
          return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
      }) {
    // Changes under an opaque picture (a dialog's panel) are not redrawn.
    compositor_.setOpaqueArea([this](SDL_Texture* t, SDL_Rect& texels) { return pictures_.opaqueArea(t, texels); });
}

// The renderer's side of the frame's steps: items drawn, layers as begin and end commands, the
// end command covering what was drawn into the layer.
class SceneRenderer::Steps final : public DrawSteps {
public:
    Steps(SceneRenderer& r, World& world) : r_(r), world_(world) {}
    void item(const DrawItem& it) override { r_.drawItem(world_, it); }
    void beginLayer(const DrawGroup& g) override {
        DrawCommand begin;
        begin.layer = DrawCommand::Layer::Begin;
        begin.color.a = channel(g.alpha);
        // The count before add() is the index the begin command is about to get. Layers can nest,
        // so the innermost open one is at the back.
        open_.push_back(r_.compositor_.commandCount());
        r_.compositor_.add(begin);
    }
    void endLayer(const DrawGroup& g) override {
        const size_t first = open_.back();
        open_.pop_back();
        Compositor& c = r_.compositor_;
        SDL_FRect box{0, 0, 0, 0};
        bool any = false;
        // Takes the union of the boxes drawn since the begin command. An inner layer's end command
        // carries its own box and is counted too; a layer with nothing visible gets an empty box.
        for (size_t i = first + 1; i < c.commandCount(); ++i) {
            const SDL_FRect b = c.boundsAt(i);
            if (!(b.w > 0.f) || !(b.h > 0.f)) continue;
            // The first box is copied, so the 0,0,0,0 start value never stretches the union
            // towards the window's corner.
            if (!any) box = b;
            else SDL_UnionFRect(&box, &b, &box);
            any = true;
        }
        DrawCommand end;
        end.layer = DrawCommand::Layer::End;
        end.color.a = channel(g.alpha);
        end.dst = box;
        // The begin command was added before its contents were known, so its box is filled in
        // here; both ends of the layer then carry the same one.
        c.setDst(first, box);
        c.add(end);
    }

private:
    SceneRenderer& r_;
    World& world_;
    std::vector<size_t> open_;   // each open layer's begin command
};

bool SceneRenderer::render(World& world, bool mayReuseWindow, bool mayHold) {
    stats_ = {};
    textWanted_ = false;
    if (world.activeScene() != scene_) {
        sceneChanged_ = true;
        holdSpent_ = false;   // a new scene's first frames are worth waiting for again
        scene_ = world.activeScene();
    }
    // Nothing can be held before a first frame is on the window.
    const bool hold = mayHold && drawnOnce_;
    pictures_.setFrameBudget(hold ? kHeldRasterSeconds : 0.0);
    texts_.setFrameBudget(hold ? kHeldRasterSeconds : 0.0);
    pictures_.beginFrame();
    texts_.beginFrame();

    const float s = box_.scale;
    // Reference screen (y down) to window pixels.
    Affine screenToWindow;
    screenToWindow.a = s;
    screenToWindow.d = s;
    screenToWindow.t = {box_.offsetX, box_.offsetY};
    // Canvas: origin at the screen centre, y up.
    Affine canvasToScreen;
    canvasToScreen.d = -1.f;
    canvasToScreen.t = {kReferenceWidth / 2, kReferenceHeight / 2};
    canvasToWindow_ = screenToWindow * canvasToScreen;
    Camera* cam = world.mainCamera();
    auto w2s = [&](Vec2 p) { return cam ? cam->worldToScreen(p) : Camera::worldToScreen(p, {0, 0}, 10.f); };
    worldToWindow_ = screenToWindow * Affine::fromPoints(w2s({0, 0}), w2s({1, 0}), w2s({0, 1}));

    // Bars around the reference screen are black; the screen itself has the camera's colour.
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0) {
        ow = box_.windowWidth;
        oh = box_.windowHeight;
    }
    outW_ = ow;
    outH_ = oh;
    // The world is drawn over the whole view, the reference screen and what the window shows
    // around it; bars only outside that.
    const Vec2 viewTopLeft = box_.toWindow({box_.view.view.left, box_.view.view.top});
    const Vec2 viewBottomRight = box_.toWindow({box_.view.view.right, box_.view.view.bottom});
    const int viewX = static_cast<int>(std::floor(viewTopLeft.x)), viewY = static_cast<int>(std::floor(viewTopLeft.y));
    const SDL_Rect screen{viewX, viewY, static_cast<int>(std::ceil(viewBottomRight.x)) - viewX,
                          static_cast<int>(std::ceil(viewBottomRight.y)) - viewY};
    compositor_.begin(screen, sdlColor(cam ? cam->background : Color{0, 0, 0, 1}), ow, oh);

    collectDrawItems(world, canvasToWindow_, worldToWindow_, items_, compositor_.layers() ? &groups_ : nullptr);
    stats_.items = static_cast<int>(items_.size());
    Steps steps(*this, world);
    visitDrawSteps(items_, groups_, steps);

    std::vector<SDL_Texture*> destroyed = std::exchange(destroyedWhileHeld_, {});
    for (SDL_Texture* t : pictures_.takeDestroyed()) destroyed.push_back(t);
    for (SDL_Texture* t : texts_.takeDestroyed()) destroyed.push_back(t);
    const bool missing = pictures_.missedThisFrame() > 0 || texts_.deferredThisFrame() > 0;
    if (!missing) holdSpent_ = false;
    // Once a hold has run out, what is still missing comes as it is ready: holding again at
    // once would freeze the window for another spell, and with pictures slower than that (the
    // wide art of a tall screen on a slow machine) it would show two frames a second.
    if (hold && missing && !holding_ && !holdSpent_) {
        holding_ = true;
        heldSince_ = clock_();
        heldFrames_ = 0;
    }
    const double heldSeconds = holding_ ? clock_() - heldSince_ : 0.0;
    if (hold && missing && holding_ && heldSeconds < kMaxHeldSeconds) {
        // Not ready: the window keeps what it shows; nothing of this frame is drawn.
        destroyedWhileHeld_ = std::move(destroyed);
        ++heldFrames_;
        ++framesHeld_;
        pictures_.endFrame();
        texts_.endFrame();
        return false;
    }
    if (holding_ && missing && heldSeconds >= kMaxHeldSeconds) holdSpent_ = true;
    if (holding_ && (sceneChanged_ || heldSeconds >= kMaxHeldSeconds))
        logInfo("scene " + scene_ + " drawn after " + std::to_string(static_cast<int>(heldSeconds * 1000.0)) + " ms (" +
                std::to_string(heldFrames_) + " frames) behind the last frame" +
                (heldSeconds >= kMaxHeldSeconds ? ", some pictures still on their way" : ""));
    holding_ = false;
    sceneChanged_ = false;
    drawnOnce_ = true;
    const bool drawn = compositor_.finish(destroyed, mayReuseWindow);
    stats_.drawCalls = static_cast<int>(compositor_.commandCount());
    stats_.redrawnCalls = static_cast<int>(compositor_.stats().redrawn);
    stats_.dirtyShare = compositor_.stats().dirtyShare;
    pictures_.endFrame();
    texts_.endFrame();
    return drawn;
}

void SceneRenderer::drawItem(World& world, const DrawItem& it) {
    // Written as a negation so that NaN is skipped too. An invisible item returns before any cache
    // lookup and so causes no rasterising.
    if (!(it.alpha > 0.f)) return;
    switch (it.kind) {
        case DrawItem::Kind::Image: drawImage(it); break;
        case DrawItem::Kind::Sprite: drawSprite(it); break;
        case DrawItem::Kind::Bar: drawBar(it); break;
        case DrawItem::Kind::Text: drawText(it); break;
        case DrawItem::Kind::Field: drawField(it); break;
        case DrawItem::Kind::Skeleton: drawSkeleton(world, it); break;
    }
}

void SceneRenderer::drawTriangles(SDL_Texture* tex, const std::vector<FillVertex>& v, const Affine& m, Color color) {
    if (v.empty() || !(color.a > 0.f)) return;
    const SDL_Color col = sdlColor(color);
    if (v.size() == 6 && m.axisAligned()) {
        // An upright rectangle: the blitter is much faster than the triangle path.
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f, u0 = 1e30f, v0 = 1e30f, u1 = -1e30f, v1 = -1e30f;
        for (const auto& p : v) {
            const Vec2 w = m.apply(p.local);
            x0 = std::min(x0, w.x); x1 = std::max(x1, w.x);
            y0 = std::min(y0, w.y); y1 = std::max(y1, w.y);
            u0 = std::min(u0, p.uv.x); u1 = std::max(u1, p.uv.x);
            v0 = std::min(v0, p.uv.y); v1 = std::max(v1, p.uv.y);
        }
        // The target is the bounding box of the mapped points, with the texture range gathered the
        // same way.
        const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        if (dst.w <= 0.f || dst.h <= 0.f) return;
        DrawCommand cmd;
        cmd.color = col;
        cmd.dst = dst;
        if (!tex) {
            compositor_.add(cmd);
            return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        // Texture fractions become texels: 0.25..0.75 of a 200 pixel wide texture gives x 50,
        // width 100. The minimum of 1 keeps a very thin strip from having an empty source.
        const SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))), static_cast<int>(std::lround(v0 * static_cast<float>(th))),
                           std::max(1, static_cast<int>(std::lround((u1 - u0) * static_cast<float>(tw)))),
                           std::max(1, static_cast<int>(std::lround((v1 - v0) * static_cast<float>(th))))};
        int flip = SDL_FLIP_NONE;
        // Taking minimum and maximum above lost any mirroring, so it is read back from the signs
        // of the map.
        if (m.a < 0.f) flip |= SDL_FLIP_HORIZONTAL;
        if (m.d > 0.f) flip |= SDL_FLIP_VERTICAL;   // local y is up, window y is down
        cmd.texture = tex;
        cmd.src = src;
        cmd.flip = flip;
        compositor_.add(cmd);
        return;
    }
    auto& out = compositor_.vertices();
    DrawCommand cmd;
    cmd.texture = tex;
    cmd.geometry = true;
    cmd.color = col;
    // Must be read before the loop below appends: it marks where this command's run starts in the
    // vertex buffer that all commands share.
    cmd.firstVertex = static_cast<uint32_t>(out.size());
    cmd.vertexCount = static_cast<uint32_t>(v.size());
    for (const auto& p : v) {
        const Vec2 w = m.apply(p.local);
        out.push_back(SDL_Vertex{{w.x, w.y}, col, {p.uv.x, p.uv.y}});
    }
    compositor_.add(cmd);
}

void SceneRenderer::drawBox(SDL_Texture* tex, Vec2 size, const Affine& m, Color color) {
    drawTriangles(tex, fullBox(size), m, color);
}

void SceneRenderer::drawPicture(const Picture& picture, Vec2 size, const Affine& m, Color color) {
    const Vec2 shown{size.x * m.scaleX(), size.y * m.scaleY()};
    // Upright and unmirrored (local y up is window y down), and far larger than the window.
    const bool upright = m.b == 0.f && m.c == 0.f && m.a > 0.f && m.d < 0.f;
    const float w = m.a * size.x, h = -m.d * size.y;
    if (upright && outW_ > 0 && outH_ > 0 &&
        (w >= kPartReach * static_cast<float>(outW_) || h >= kPartReach * static_cast<float>(outH_))) {
        const float left = m.t.x - w / 2, top = m.t.y - h / 2;
        const float x0 = std::max(left, 0.f), x1 = std::min(left + w, static_cast<float>(outW_));
        const float y0 = std::max(top, 0.f), y1 = std::min(top + h, static_cast<float>(outH_));
        if (!(x1 > x0) || !(y1 > y0)) return;   // wholly off the window
        const PictureCache::UvRect visible{(x0 - left) / w, (y0 - top) / h, (x1 - left) / w, (y1 - top) / h};
        const PictureCache::Covering c = pictures_.texturePart(picture, shown, visible);
        if (!c.texture) return;
        const PictureCache::UvRect& p = c.part;
        if (p.u0 == 0.f && p.v0 == 0.f && p.u1 == 1.f && p.v1 == 1.f) drawBox(c.texture, size, m, color);
        else drawTriangles(c.texture, boxShare(size, p), m, color);
        return;
    }
    SDL_Texture* tex = pictures_.texture(picture, shown);
    if (!tex) return;   // missing, or not rasterised yet
    drawBox(tex, size, m, color);
}

void SceneRenderer::drawImage(const DrawItem& it) {
    const auto& img = static_cast<const Image&>(*it.component);
    const Vec2 size = it.object->size();
    if (!img.picture.path.empty() && !img.filled) {
        drawPicture(img.picture, size, it.toTarget, times(img.color, it.alpha));
        return;
    }
    SDL_Texture* tex = nullptr;
    if (!img.picture.path.empty()) {
        tex = pictures_.texture(img.picture, {size.x * it.toTarget.scaleX(), size.y * it.toTarget.scaleY()});
        if (!tex) return;   // missing, or not rasterised yet
    }
    const Color color = times(img.color, it.alpha);
    if (img.filled) drawTriangles(tex, fillTriangles(size, img.fillMethod, img.fillAmount()), it.toTarget, color);
    else drawBox(tex, size, it.toTarget, color);
}

void SceneRenderer::drawSprite(const DrawItem& it) {
    const auto& sp = static_cast<const Sprite&>(*it.component);
    Affine m = it.toTarget;
    if (sp.flipX) {
        m.a = -m.a;
        m.c = -m.c;
    }
    drawPicture(sp.picture, sp.size, m, times(sp.color, it.alpha));
}

void SceneRenderer::drawBar(const DrawItem& it) {
    const auto& bar = static_cast<const Bar&>(*it.component);
    const Vec2 size = it.object->size();
    // A picture on the same object is the bar's own background.
    if (!it.object->getComponent<Image>()) drawBox(nullptr, size, it.toTarget, times(bar.backColor, it.alpha));
    const float t = bar.shownNormalizedValue();
    drawTriangles(nullptr, fillTriangles(size, FillMethod::Horizontal, t), it.toTarget, times(bar.fillColor, it.alpha));
    if (bar.interactable) {
        // A knob where the value is, so a slider reads as draggable.
        Affine knob = it.toTarget;
        // On a bar 200 wide, a value of 0.25 puts the knob's centre at -100 + 50 = -50.
        knob.t = it.toTarget.apply({-size.x / 2 + size.x * t, 0.f});
        // The faint grey box is drawn first and slightly larger: at height 20 it is 18 x 32 behind
        // a white 14 x 28, leaving a rim of 2 units.
        drawBox(nullptr, {size.y * 0.9f, size.y * 1.6f}, knob, times(Color{0.2f, 0.2f, 0.2f, 0.35f}, it.alpha));
        drawBox(nullptr, {size.y * 0.7f, size.y * 1.4f}, knob, times(Color{1, 1, 1, 1}, it.alpha));
    }
}

void SceneRenderer::drawLabel(const std::string& text, float fontSize, bool bold, Color color, TextAlign align, Vec2 box,
                              const Affine& m, float padding) {
    if (text.empty() || !(color.a > 0.f) || !(fontSize > 0.f)) return;
    const float sx = m.scaleX(), sy = m.scaleY();
    if (!(sx > 0.f) || !(sy > 0.f)) return;
    const float shown = fontSize * sy;
    const int px = fontPixelBucket(shown);
    // The text is rendered at the bucketed size and stretched by k to the exact one, so its
    // on-screen size changes smoothly while renders are reused.
    const float k = shown / static_cast<float>(px);   // window pixels per rendered pixel
    // Long texts wrap inside a wide box; short labels in small boxes may overflow as they are.
    int wrap = 0;
    const float inner = box.x - 2.f * padding;
    // The wrap width is in rendered pixels: 400 units at sx 0.5 are 200 window pixels, and with k
    // 0.8 that makes 250.
    if (inner >= 200.f && texts_.measure(text, fontSize, bold).x > inner) wrap = static_cast<int>(inner * sx / k);
    const TextRenderer::Rendered* r = texts_.render(text, px, bold, wrap, align);
    if (!r) return;
    // Back to box units, because drawBox() applies the map's scale again: 300 rendered pixels at k
    // 1 and sx 0.5 are 600 units.
    const float lw = static_cast<float>(r->width) * k / sx, lh = static_cast<float>(r->height) * k / sy;
    float left = -lw / 2;
    if (align == TextAlign::Left) left = -box.x / 2 + padding;
    else if (align == TextAlign::Right) left = box.x / 2 - padding - lw;
    Affine at = m;
    // The box is placed by its centre. For a text 100 wide in a box of 400 with padding 10, left
    // alignment gives -190 + 50 = -140 and right alignment 90 + 50 = 140.
    at.t = m.apply({left + lw / 2, 0.f});
    drawBox(r->texture, {lw, lh}, at, color);
}

void SceneRenderer::drawText(const DrawItem& it) {
    const auto& t = static_cast<const Text&>(*it.component);
    drawLabel(t.text, t.shownFontSize(), t.bold, times(t.color, it.alpha), t.align, it.object->size(), it.toTarget, 0.f);
}

void SceneRenderer::drawField(const DrawItem& it) {
    const auto& f = static_cast<const InputField&>(*it.component);
    const Vec2 size = it.object->size();
    // For a field 300 wide with font size 40, the padding is min(15, 20) = 15, the caret 2.8 wide
    // and its room 6.
    const float pad = std::min(size.x * 0.05f, f.fontSize * 0.5f);
    const float caretWidth = std::max(2.f, f.fontSize * 0.07f);
    const float caretRoom = caretWidth + f.fontSize * 0.08f;
    // Set before the early return below, so a focused field asks for text input even when its
    // scale leaves nothing to draw.
    if (f.focused()) textWanted_ = true;
    const Affine& m = it.toTarget;
    const float sx = m.scaleX(), sy = m.scaleY();
    if (!(sx > 0.f) || !(sy > 0.f) || !(f.fontSize > 0.f)) return;

    // One line, never wrapped: a text longer than the box shows its end and is cut at the
    // box's inner edges, so neither the letters nor the caret leave the field.
    const bool hint = f.text.empty();
    const std::string& shown = hint ? f.placeholder : f.text;
    Color color = f.color;
    if (hint) color.a *= 0.45f;
    color = times(color, it.alpha);
    float lineWidth = 0.f;
    const TextRenderer::Rendered* r = nullptr;
    float k = 1.f;
    if (!shown.empty() && color.a > 0.f) {
        const float px = f.fontSize * sy;
        const int bucket = fontPixelBucket(px);
        k = px / static_cast<float>(bucket);
        r = texts_.render(shown, bucket, false, 0, TextAlign::Left);
        if (r) lineWidth = static_cast<float>(r->width) * k / sx;
    }
    // Also needed when no text was rendered: the width is then 0 and the line still says where the
    // caret goes. Typed text keeps its end in view, a hint its start.
    const FieldLine line = fieldLine(lineWidth, size.x, pad, caretRoom, !hint);
    if (r) {
        const float lh = static_cast<float>(r->height) * k / sy;
        Affine at = m;
        // Centres the whole uncut line; boxColumns() keeps its cut columns in that line's
        // coordinates, so the visible part needs no shift of its own.
        at.t = m.apply({line.left + lineWidth / 2, 0.f});
        drawTriangles(r->texture, boxColumns({lineWidth, lh}, line.cutFrom, line.cutTo), at, color);
    }
    // SDL_GetTicks counts milliseconds: the caret shows for 530, then hides for 530.
    if (f.focused() && (SDL_GetTicks() / 530) % 2 == 0) {
        Affine caret = m;
        // Over a hint the caret stands where typing will begin, at the left inner edge: -150 + 15
        // + 3 = -132 with the numbers above.
        caret.t = m.apply({hint ? -size.x / 2 + pad + caretRoom / 2 : line.caretX, 0.f});
        drawBox(nullptr, {caretWidth, std::min(f.fontSize * 1.1f, size.y)}, caret, times(f.color, it.alpha));
    }
}

void SceneRenderer::drawSkeleton(World& world, const DrawItem& it) {
    const auto& sk = static_cast<const SkeletonAnimation&>(*it.component);
    for (const RigPicture& r : rigPictures(world, sk)) {
        // The pose is already in the space of the object's root: only the camera (or the
        // canvas) and the letterbox remain.
        const Affine m = (it.onCanvas ? canvasToWindow_ : worldToWindow_) * r.toRig;
        SDL_Texture* tex = pictures_.texture(r.picture, {r.bone->size.x * m.scaleX(), r.bone->size.y * m.scaleY()});
        // Only this bone's picture is left out while it isn't ready; the rest of the rig is still
        // drawn.
        if (!tex) continue;
        // The alphas multiply: an item at 0.5 with a rig picture at 0.5 shows at a quarter of the
        // skeleton colour's own alpha.
        drawBox(tex, r.bone->size, m, times(sk.color, it.alpha * r.alpha));
    }
}

}  // namespace plat::sdl

/*
 * Turns the world into one flat array of floats, kStride to a command, in painting order. build
 * sets the two transforms to the reference screen, has the shared sdl code collect the draw items
 * and groups, and visits them through Steps, which passes items to emit and turns groups into
 * layer markers. emit chooses commands by the kind of component and push appends them. The
 * commands are rebuilt each time, but string ids last until resetStrings, so new strings have to
 * be taken and delivered before the commands that use them are painted.
 */
#include "platform/web/CanvasDrawList.h"

#include "platform/Bar.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/SceneObject.h"
#include "platform/SkeletonAnimation.h"
#include "platform/Sprite.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace plat::web {

namespace {

using sdl::Affine;

// Scales alpha alone; the colour channels are not premultiplied.
Color times(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

}  // namespace

// Ids count up from 1, which leaves 0 free to mean a plain colour. For a known string the emplace
// inserts nothing and the old id is returned.
int CanvasDrawList::idOf(const std::string& s) {
    auto [it, added] = ids_.emplace(s, static_cast<int>(ids_.size()) + 1);
    if (added) fresh_.emplace_back(it->second, s);
    return it->second;
}

std::vector<std::pair<int, std::string>> CanvasDrawList::takeNewStrings() { return std::exchange(fresh_, {}); }

// Numbering starts at 1 again, so commands built earlier no longer match the table; build anew
// afterwards. Strings not yet taken go too, as their ids belong to the old numbering.
void CanvasDrawList::resetStrings() {
    ids_.clear();
    fresh_.clear();
}

// The order of the values is the format the page reads: 1 op, 6 for the transform, 2 for the box,
// 4 for the colour and 4 extras make 17, which is kStride. A new value needs a change of kStride
// and of the reader.
void CanvasDrawList::push(Op op, const Affine& m, Vec2 size, Color c, float e0, float e1, float e2, float e3) {
    const float v[kStride] = {static_cast<float>(op), m.a, m.b, m.c, m.d, m.t.x, m.t.y, size.x, size.y,
                              c.r, c.g, c.b, c.a, e0, e1, e2, e3};
    cmds_.insert(cmds_.end(), v, v + kStride);
}

class CanvasDrawList::Steps final : public sdl::DrawSteps {
public:
    Steps(CanvasDrawList& list, World& world) : list_(list), world_(world) {}
    void item(const sdl::DrawItem& it) override {
        // Fully faded items are dropped here, before emit can give their strings an id.
        if (it.alpha > 0.f) list_.emit(world_, it);
    }
    void beginLayer(const sdl::DrawGroup& g) override { layer(BeginLayer, g); }
    void endLayer(const sdl::DrawGroup& g) override { layer(EndLayer, g); }

private:
    // A layer's box is the whole screen, so the page repaints all of it while something fades.
    void layer(Op op, const sdl::DrawGroup& g) {
        list_.push(op, list_.canvasToScreen_, {kReferenceWidth, kReferenceHeight}, {1, 1, 1, 1}, g.alpha);
    }
    CanvasDrawList& list_;
    World& world_;
};

void CanvasDrawList::build(World& world) {
    cmds_.clear();
    // Canvas: origin at the screen centre, y up.
    canvasToScreen_ = Affine{};
    // The minus turns y up into y down: a canvas point 100 above the centre lands at y 960 - 100 =
    // 860.
    canvasToScreen_.d = -1.f;
    canvasToScreen_.t = {kReferenceWidth / 2, kReferenceHeight / 2};
    Camera* cam = world.mainCamera();
    auto w2s = [&](Vec2 p) { return cam ? cam->worldToScreen(p) : Camera::worldToScreen(p, {0, 0}, 10.f); };
    // The images of the origin and of the two unit points fix the whole affine transform, so the
    // camera is asked three times and not once per object.
    worldToScreen_ = Affine::fromPoints(w2s({0, 0}), w2s({1, 0}), w2s({0, 1}));
    background_ = cam ? cam->background : Color{0, 0, 0, 1};

    // Needs both transforms in place, since each item's toTarget is made from them.
    sdl::collectDrawItems(world, canvasToScreen_, worldToScreen_, items_, &groups_);
    Steps steps(*this, world);
    sdl::visitDrawSteps(items_, groups_, steps);
}

// The casts rely on kind matching the component's real type. One item may give no command, one or
// several.
void CanvasDrawList::emit(World& world, const sdl::DrawItem& it) {
    const Vec2 size = it.object->size();
    switch (it.kind) {
        case sdl::DrawItem::Kind::Image: {
            const auto& img = static_cast<const Image&>(*it.component);
            const Color color = times(img.color, it.alpha);
            if (!(color.a > 0.f)) return;
            // -1 marks a picture shown whole, so the page can ignore the fill amount.
            const float method = img.filled ? static_cast<float>(img.fillMethod) : -1.f;
            if (img.picture.path.empty()) {
                if (!img.filled) push(Rect, it.toTarget, size, color);
                else push(Picture, it.toTarget, size, color, 0.f, method, img.fillAmount());   // id 0: a plain colour
                return;
            }
            if (!img.picture.valid()) return;   // a missing picture draws nothing, as on the desktop
            push(Picture, it.toTarget, size, color, static_cast<float>(idOf(img.picture.file)), method, img.fillAmount());
            return;
        }
        case sdl::DrawItem::Kind::Sprite: {
            const auto& sp = static_cast<const Sprite&>(*it.component);
            if (!sp.picture.valid()) return;
            Affine m = it.toTarget;
            // The mirroring goes into the transform, so the box size stays positive and the
            // command needs no flag for it.
            if (sp.flipX) {
                m.a = -m.a;
                m.c = -m.c;
            }
            push(Picture, m, sp.size, times(sp.color, it.alpha), static_cast<float>(idOf(sp.picture.file)), -1.f, 1.f);
            return;
        }
        case sdl::DrawItem::Kind::Bar: {
            const auto& bar = static_cast<const Bar&>(*it.component);
            // A picture on the same object is the bar's own background.
            if (!it.object->getComponent<Image>()) push(Rect, it.toTarget, size, times(bar.backColor, it.alpha));
            const float t = bar.shownNormalizedValue();
            // The box keeps its full size and the horizontal fill method shows the share t of it.
            push(Picture, it.toTarget, size, times(bar.fillColor, it.alpha), 0.f, 0.f, t);
            if (bar.interactable) {
                // A knob where the value is, so a slider reads as draggable.
                Affine knob = it.toTarget;
                // The box's origin is its centre, so the value runs from the left edge: with width
                // 200 and t 0.75 the knob sits at -100 + 150 = 50, right of the centre.
                knob.t = it.toTarget.apply({-size.x / 2 + size.x * t, 0.f});
                // The dark rectangle goes first and is larger, leaving a rim round the white one:
                // at height 20 they are 18 x 32 and 14 x 28, so 2 shows on each side.
                push(Rect, knob, {size.y * 0.9f, size.y * 1.6f}, times(Color{0.2f, 0.2f, 0.2f, 0.35f}, it.alpha));
                push(Rect, knob, {size.y * 0.7f, size.y * 1.4f}, times(Color{1, 1, 1, 1}, it.alpha));
            }
            return;
        }
        case sdl::DrawItem::Kind::Text: {
            const auto& t = static_cast<const Text&>(*it.component);
            const Color c = times(t.color, it.alpha);
            if (t.text.empty() || !(c.a > 0.f) || !(t.shownFontSize() > 0.f)) return;
            // Weight and alignment share one number: bold and centred gives 1 + 2 * 1 = 3.
            push(Label, it.toTarget, size, c, static_cast<float>(idOf(t.text)), t.shownFontSize(),
                 static_cast<float>((t.bold ? 1 : 0) + 2 * static_cast<int>(t.align)), 0.f);
            return;
        }
        case sdl::DrawItem::Kind::Field: {
            const auto& f = static_cast<const InputField&>(*it.component);
            // The smaller of the two wins: a box 400 wide with font size 48 gets min(20, 24) = 20.
            const float pad = std::min(size.x * 0.05f, f.fontSize * 0.5f);
            // Comes before the test for empty text, so a focused field is sent even with nothing
            // typed.
            if (f.focused()) {
                // The page's own text input stands over the field and shows what is typed.
                push(Field, it.toTarget, size, times(f.color, it.alpha), static_cast<float>(idOf(f.text)), f.fontSize,
                     static_cast<float>(f.characterLimit));
                return;
            }
            Color c = f.color;
            const std::string* shown = &f.text;
            if (f.text.empty()) {
                shown = &f.placeholder;
                c.a *= 0.45f;
            }
            c = times(c, it.alpha);
            if (shown->empty() || !(c.a > 0.f)) return;
            // One line cut at the box's inner edges, its end in view (a hint shows its start).
            const int line = f.text.empty() ? kFieldHint : kFieldLine;
            push(Label, it.toTarget, size, c, static_cast<float>(idOf(*shown)), f.fontSize,
                 static_cast<float>(2 * static_cast<int>(TextAlign::Left) + line), pad);
            return;
        }
        case sdl::DrawItem::Kind::Skeleton: {
            const auto& sk = static_cast<const SkeletonAnimation&>(*it.component);
            // One command for each picture of the rig, in the order rigPictures returns them,
            // which decides what covers what.
            for (const sdl::RigPicture& r : sdl::rigPictures(world, sk)) {
                // The pose is already in the space of the object's root: only the camera (or the canvas) remains.
                const Affine m = (it.onCanvas ? canvasToScreen_ : worldToScreen_) * r.toRig;
                // The fades multiply: an item at 0.5 and a rig picture at 0.5 leave a quarter of
                // the skeleton colour's alpha.
                push(Picture, m, r.bone->size, times(sk.color, it.alpha * r.alpha), static_cast<float>(idOf(r.picture.file)),
                     -1.f, 1.f);
            }
            return;
        }
    }
}

}  // namespace plat::web

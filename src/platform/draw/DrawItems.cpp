/*
 * Turns the scene tree into a flat, sorted list of drawables, then replays that list as drawing
 * steps in which fading groups become nested layers. A depth-first walk hands transform, alpha,
 * layer and group down the tree, and the sort afterwards settles the drawing order. The replay
 * needs the items and groups of the same collecting run, because an item names its group by index.
 * The pictures inside a rig are worked out separately, from the rig's pose.
 */
#include "platform/draw/DrawItems.h"

#include "platform/Bar.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/SceneObject.h"
#include "platform/SkeletonAnimation.h"
#include "platform/Sprite.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace plat::sdl {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

// Scale is applied first, then rotation, then translation. At 90 degrees with scale (2, 1), a is
// about 0 and c is 2, so local x points along +y at double length.
Affine localAffine(const SceneObject& o) {
    const float r = o.localRotation() * kDegToRad;
    // No rotation skips the trigonometry and gives exactly 1 and 0, so b and c stay zero.
    const float c = r == 0.f ? 1.f : std::cos(r), s = r == 0.f ? 0.f : std::sin(r);
    // The drawn scale (a squash, a pressed button) shapes the picture, not the layout.
    const Vec2 drawn = o.drawnScale();
    const Vec2 sc{o.localScale().x * drawn.x, o.localScale().y * drawn.y};
    Affine a;
    a.a = c * sc.x;
    a.b = -s * sc.y;
    a.c = s * sc.x;
    a.d = c * sc.y;
    a.t = o.localPosition();
    return a;
}

// An empty result means the component draws nothing itself; the first cast that matches decides
// the kind.
std::optional<DrawItem::Kind> kindOf(const Component& c) {
    if (dynamic_cast<const Image*>(&c)) return DrawItem::Kind::Image;
    if (dynamic_cast<const Sprite*>(&c)) return DrawItem::Kind::Sprite;
    if (dynamic_cast<const Bar*>(&c)) return DrawItem::Kind::Bar;
    if (dynamic_cast<const Text*>(&c)) return DrawItem::Kind::Text;
    if (dynamic_cast<const InputField*>(&c)) return DrawItem::Kind::Field;
    if (dynamic_cast<const SkeletonAnimation*>(&c)) return DrawItem::Kind::Skeleton;
    return std::nullopt;
}

// Pictures (images, sprites, rigs) under bars under texts and fields.
int rankOf(DrawItem::Kind k) {
    switch (k) {
        case DrawItem::Kind::Bar: return 1;
        case DrawItem::Kind::Text:
        case DrawItem::Kind::Field: return 2;
        default: return 0;
    }
}
constexpr int kRankStride = 1 << 16;   // more components than this on one object never happen

// One Walk serves all roots, so index keeps counting across them and gives each object its own
// tree position. A null groups means no layers are made and alpha simply multiplies down the tree.
struct Walk {
    const Affine& canvasToTarget;
    const Affine& worldToTarget;
    std::vector<DrawItem>& out;
    std::vector<DrawGroup>* groups;
    int64_t index = 0;

    // Layer, canvas flag and group are passed by value: what an object changes here reaches its
    // subtree but not its siblings.
    void visit(const SceneObject& o, const Affine& parentSpace, float parentAlpha, int layer, bool onCanvas, int group) {
        if (!o.activeSelf()) return;
        // The position is taken before the destroy check, so an object pending destruction still
        // uses up a number while an inactive one does not. Both hide their whole subtree.
        const int64_t myIndex = index++;
        if (o.pendingDestroy()) return;
        float alpha = parentAlpha * o.alpha();
        // A canvas starts a tree in reference pixels; the nearest one decides the layer.
        const Affine space = parentSpace * localAffine(o);
        for (const auto& c : o.components())
            if (auto* cv = dynamic_cast<const Canvas*>(c.get()); cv) {
                // Sorting order 5 gives layer 1005, while objects outside a canvas stay on the
                // layer 0 they started with.
                layer = 1000 + cv->sortingOrder;
                onCanvas = true;
            }
        // The target mapping goes on last, over the full chain of parents, so entering a canvas
        // swaps only that mapping and keeps the parents' transforms.
        const Affine toTarget = (onCanvas ? canvasToTarget : worldToTarget) * space;
        const World::DrawKey key{layer, o.drawingOrder(), myIndex};
        // A fading group: its subtree goes into a layer of its own at full strength, and the
        // layer carries the alpha.
        if (groups && o.alphaGroup() && alpha < 1.f && alpha > 0.f) {
            // A parent at 0.5 and an object at 0.8 give a layer alpha of 0.4, and the subtree
            // restarts at 1 so the fade is not applied twice. At exactly 0 or 1 no layer is
            // opened. An outer group is pushed before its inner ones, so a parent's index is
            // always the smaller.
            groups->push_back({key, group, alpha});
            group = static_cast<int>(groups->size()) - 1;
            alpha = 1.f;
        }
        // On one object pictures go first, then bars, then texts (a label over its own pill,
        // whatever order the components were added in); in a rank, the components' order.
        int sub = 0;
        for (const auto& cp : o.components()) {
            const Component* c = cp.get();
            if (!c->enabled()) continue;
            // One counter runs over all kinds: a text added before an image gets 2 * 65536 + 0 and
            // the image gets 1, so the image still goes first.
            if (const auto kind = kindOf(*c))
                out.push_back({key, rankOf(*kind) * kRankStride + sub++, *kind, &o, c, toTarget, alpha, onCanvas, group});
        }
        for (size_t i = 0; i < o.childCount(); ++i) visit(*o.child(i), space, alpha, layer, onCanvas, group);
    }
};

}  // namespace

// The items hold plain pointers to objects and components, so the list must be used before any of
// those are destroyed.
void collectDrawItems(const World& world, const Affine& canvasToTarget, const Affine& worldToTarget,
                      std::vector<DrawItem>& out, std::vector<DrawGroup>* groups) {
    out.clear();
    if (groups) groups->clear();
    Walk walk{canvasToTarget, worldToTarget, out, groups};
    for (SceneObject* r : world.roots()) walk.visit(*r, Affine{}, 1.f, 0, false, -1);
    // Only the items are sorted. The groups stay in the order they were found, which keeps the
    // items' group indices valid.
    std::stable_sort(out.begin(), out.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.key != b.key) return a.key < b.key;
        return a.sub < b.sub;
    });
}

namespace {

// One block: the screen or a layer, with the items and the layers inside it.
struct StepWalk {
    const std::vector<DrawGroup>& groups;
    std::vector<std::vector<const DrawItem*>> members;   // slot 0 the screen, g + 1 group g
    std::vector<std::vector<int>> subgroups;
    DrawSteps& steps;

    // Merges the group's own items with the layers directly inside it, sorts them together and
    // recurses into each layer, so begin and end calls nest like brackets.
    void block(int group) {
        const size_t slot = static_cast<size_t>(group + 1);
        struct Entry {
            World::DrawKey key;
            int sub;
            const DrawItem* item;
            int group;
        };
        std::vector<Entry> entries;
        entries.reserve(members[slot].size() + subgroups[slot].size());
        for (const DrawItem* it : members[slot]) entries.push_back({it->key, it->sub, it, -1});
        // Items count sub from 0, so -1 puts a layer ahead of anything with the same key.
        for (int g : subgroups[slot]) entries.push_back({groups[static_cast<size_t>(g)].key, -1, nullptr, g});
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            if (a.key != b.key) return a.key < b.key;
            return a.sub < b.sub;
        });
        for (const Entry& e : entries) {
            if (e.item) {
                steps.item(*e.item);
                continue;
            }
            const DrawGroup& g = groups[static_cast<size_t>(e.group)];
            steps.beginLayer(g);
            // The recursion ends because a collected group's parent has a smaller index, so no
            // group can contain itself.
            block(e.group);
            steps.endLayer(g);
        }
    }
};

}  // namespace

void visitDrawSteps(const std::vector<DrawItem>& items, const std::vector<DrawGroup>& groups, DrawSteps& steps) {
    // Without groups the items are already in their final order and need no second sort.
    if (groups.empty()) {
        for (const DrawItem& it : items) steps.item(it);
        return;
    }
    StepWalk walk{groups, std::vector<std::vector<const DrawItem*>>(groups.size() + 1),
                  std::vector<std::vector<int>>(groups.size() + 1), steps};
    // Group -1 lands in slot 0. The slots keep pointers into items, which must not change until
    // the walk is done.
    for (const DrawItem& it : items) walk.members[static_cast<size_t>(it.group + 1)].push_back(&it);
    for (size_t g = 0; g < groups.size(); ++g)
        walk.subgroups[static_cast<size_t>(groups[g].parent + 1)].push_back(static_cast<int>(g));
    walk.block(-1);
}

std::vector<RigPicture> rigPictures(World& world, const SkeletonAnimation& rig) {
    std::vector<RigPicture> out;
    const SkeletonData* data = rig.skeleton();
    if (!data) return out;
    const std::vector<BonePose> pose = rig.pose();
    const auto& bones = data->bones();
    // Indices are sorted instead of bones because the pose is matched to a bone by its index.
    // Bones with equal drawOrder keep their order in the skeleton.
    std::vector<size_t> order(bones.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return bones[a].drawOrder < bones[b].drawOrder; });
    for (size_t i : order) {
        const BoneData& b = bones[i];
        // Hidden bones are dropped before their picture is looked up; the negated test also drops
        // a NaN alpha.
        if (b.picture.empty() || i >= pose.size() || !(pose[i].alpha > 0.f)) continue;
        const Picture pic = world.resources().picture(rig.picturePath(b));
        if (!pic.valid()) continue;
        const BonePose& p = pose[i];
        Affine bone;
        bone.a = p.a;
        bone.b = p.b;
        bone.c = p.c;
        bone.d = p.d;
        bone.t = p.t;
        // The entry points at the bone and does not copy it, so it is usable only while the
        // skeleton's data lives.
        out.push_back({&b, pic, p.alpha, bone});
    }
    return out;
}

}  // namespace plat::sdl

#pragma once
// The scene as a list of things to draw, in drawing order: every enabled drawable component of
// every shown object, with its object's transform to the target's pixels and its alpha.
// Free of SDL, so the desktop renderer and the browser's draw list walk the tree the same way.
// An object marked as an alpha group that is fading can be drawn as one layer: its subtree's
// items then belong to the group, at the alpha they have inside it.
#include "platform/Resources.h"
#include "platform/World.h"
#include "platform/draw/Geometry.h"

#include <cstdint>
#include <vector>

namespace plat {
class Component;
class SceneObject;
class SkeletonAnimation;
struct BoneData;
}

namespace plat::sdl {

struct DrawItem {
    enum class Kind { Image, Sprite, Bar, Text, Field, Skeleton };
    World::DrawKey key;
    int sub = 0;                  // its place among its object's drawables (by kind, then order)
    Kind kind = Kind::Image;
    const SceneObject* object = nullptr;
    const Component* component = nullptr;
    Affine toTarget;              // the object's local space to the target's pixels
    float alpha = 1.f;            // alpha of the object (inside its layer, if it has one)
    bool onCanvas = false;
    int group = -1;               // the fading group whose layer it is drawn into (-1: the target)
};

// A fading alpha group, drawn as one layer at its own place in the drawing order.
struct DrawGroup {
    World::DrawKey key;
    int parent = -1;              // the group whose layer holds this one (-1: the target)
    float alpha = 1.f;            // the layer's alpha over what is below it
};

// Fills `out` (cleared first) with the loaded scenes' drawables, sorted by layer, drawing order
// and tree order. A canvas's tree is in reference pixels (canvasToTarget), the rest in world
// units (worldToTarget). With `groups` (a target that can draw layers), fading alpha groups are
// collected there; without, every part of such a group fades alone.
void collectDrawItems(const World& world, const Affine& canvasToTarget, const Affine& worldToTarget,
                      std::vector<DrawItem>& out, std::vector<DrawGroup>* groups = nullptr);

// One picture of a rig as drawn: its bone, its picture, its alpha and its transform from the box
// of the bone's picture into the space of the rig's object (the pose is already there).
struct RigPicture {
    const BoneData* bone = nullptr;
    Picture picture;
    float alpha = 1.f;
    Affine toRig;
};

// The rig's pictures in its draw order; bones without a picture, hidden or whose picture is
// missing are left out.
std::vector<RigPicture> rigPictures(World& world, const SkeletonAnimation& rig);

// What a target does with the steps of a frame.
class DrawSteps {
public:
    virtual ~DrawSteps() = default;
    virtual void item(const DrawItem& item) = 0;
    // A fading group's layer: its items (and the layers inside it) come between the two calls.
    virtual void beginLayer(const DrawGroup& group) = 0;
    virtual void endLayer(const DrawGroup& group) = 0;
};

// Hands the collected items to `steps` in drawing order, each fading group's layer at its own
// place in the order (before the items of its key: the group's own pictures are inside it).
void visitDrawSteps(const std::vector<DrawItem>& items, const std::vector<DrawGroup>& groups, DrawSteps& steps);

}  // namespace plat::sdl

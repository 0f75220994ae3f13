#pragma once
// The scene as a list of things to draw, in drawing order: every enabled drawable component of
// every shown object, with its object's transform to the target's pixels and its group alpha.
// Free of SDL, so the desktop renderer and the browser's draw list walk the tree the same way.
#include "platform/World.h"
#include "platform/sdl/Geometry.h"

#include <cstdint>
#include <vector>

namespace plat {
class Component;
class SceneObject;
}

namespace plat::sdl {

struct DrawItem {
    enum class Kind { Image, Sprite, Bar, Text, Field, Skeleton };
    World::DrawKey key;
    int sub = 0;                  // the component's place among its object's drawables
    Kind kind = Kind::Image;
    const SceneObject* object = nullptr;
    const Component* component = nullptr;
    Affine toTarget;              // the object's local space to the target's pixels
    float alpha = 1.f;            // group alpha of the object
    bool onCanvas = false;
};

// Fills `out` (cleared first) with the loaded scenes' drawables, sorted by layer, drawing order
// and tree order. A canvas's tree is in reference pixels (canvasToTarget), the rest in world
// units (worldToTarget).
void collectDrawItems(const World& world, const Affine& canvasToTarget, const Affine& worldToTarget,
                      std::vector<DrawItem>& out);

}  // namespace plat::sdl

#pragma once
// Orthographic camera: its object's world position is the centre of the view;
// halfHeight world units from the centre to the top edge (20 units of height at 10).
#include "platform/Component.h"
#include "platform/Math.h"

namespace plat {

class Camera : public Component {
    PLAT_COMPONENT(Camera)
    PLAT_ENGINE_KIND(Camera)
public:
    float halfHeight = 10.f;
    Color background{0.f, 0.f, 0.f, 1.f};

    // Screen: reference pixels, origin top-left, y down.
    Vec2 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec2 world) const;
    // Reference pixels per world unit at this half-height (96 at 10).
    float pixelsPerUnit() const;
    // Helpers for a camera at a given centre (used when no camera exists).
    static Vec2 screenToWorld(Vec2 screen, Vec2 centre, float halfHeight);
    static Vec2 worldToScreen(Vec2 world, Vec2 centre, float halfHeight);
};

}  // namespace plat

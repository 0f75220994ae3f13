#pragma once
#include "platform/Collider.h"

namespace plat {

// Circle of `radius` local units around the offset; scaled by the larger world scale axis.
class CircleCollider : public Collider {
    PLAT_COMPONENT(CircleCollider)
public:
    CircleCollider() = default;
    explicit CircleCollider(float r) : radius(r) {}
    float radius = 0.5f;
    bool contains(Vec2 worldPoint) const override;
};

}  // namespace plat

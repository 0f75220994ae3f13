#pragma once
#include "platform/Collider.h"

namespace plat {

// Rectangle of `size` local units around the offset, rotated and scaled with the object.
class BoxCollider : public Collider {
    PLAT_COMPONENT(BoxCollider)
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec2 s) : size(s) {}
    Vec2 size{1.f, 1.f};
    bool contains(Vec2 worldPoint) const override;
};

}  // namespace plat

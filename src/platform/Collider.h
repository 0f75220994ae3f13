#pragma once
// Base of the world-space colliders. The hit tag is the object's tag.
#include "platform/Component.h"
#include "platform/Math.h"

namespace plat {

class Collider : public Component {
    PLAT_ENGINE_KIND(Collider)
public:
    Vec2 offset{};                         // local units, from the object's position
    // True when the world point lies inside the collider as the object is placed now.
    virtual bool contains(Vec2 worldPoint) const = 0;
    // Centre of the collider in world units (the driver's press-tag aims here).
    Vec2 worldCenter() const;
};

}  // namespace plat

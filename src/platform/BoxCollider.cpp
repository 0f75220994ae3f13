#include "platform/BoxCollider.h"
#include "platform/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace plat {

bool BoxCollider::contains(Vec2 p) const {
    // In the object's local space the box is axis-aligned.
    const Vec2 l = object().worldToLocal(p) - offset;
    return std::fabs(l.x) <= size.x * 0.5f && std::fabs(l.y) <= size.y * 0.5f;
}

}  // namespace plat

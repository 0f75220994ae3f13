/*
 * Tests a world point against a circle, its rim included, that stays round under uneven scaling.
 */
#include "platform/CircleCollider.h"
#include "platform/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace plat {

bool CircleCollider::contains(Vec2 p) const {
    const Vec2 s = object().worldScale();
    const float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
    return distance(p, worldCenter()) <= r;
}

}  // namespace plat

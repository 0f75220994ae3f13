/*
 * Tests a world point in the polygon's local space, flipping inside at each edge crossed towards
 * greater x.
 */
#include "platform/PolygonCollider.h"
#include "platform/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace plat {

bool PolygonCollider::contains(Vec2 p) const {
    if (points.size() < 3) return false;
    const Vec2 l = object().worldToLocal(p) - offset;
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vec2 a = points[i], b = points[j];
        // Horizontal edges fail the first test, so the division never meets zero.
        if ((a.y > l.y) != (b.y > l.y) && l.x < (b.x - a.x) * (l.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

}  // namespace plat

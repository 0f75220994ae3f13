// Hit tests of the world-space colliders.
#include "BoxCollider.h"
#include "CircleCollider.h"
#include "PolygonCollider.h"
#include "SceneObject.h"

#include <algorithm>
#include <cmath>

namespace plat {

Vec2 Collider::worldCenter() const { return object().localToWorld(offset); }

bool BoxCollider::contains(Vec2 p) const {
    // In the object's local space the box is axis-aligned.
    const Vec2 l = object().worldToLocal(p) - offset;
    // Half the size to either side, edges included.
    return std::fabs(l.x) <= size.x * 0.5f && std::fabs(l.y) <= size.y * 0.5f;
}

bool CircleCollider::contains(Vec2 p) const {
    const Vec2 s = object().worldScale();
    // The absolute values keep a mirrored object's radius positive: 0.5 at scale (-2, 1) gives 1.
    const float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
    return distance(p, worldCenter()) <= r;
}

bool PolygonCollider::contains(Vec2 p) const {
    // Also keeps size() - 1 below from wrapping round on an empty list.
    if (points.size() < 3) return false;
    const Vec2 l = object().worldToLocal(p) - offset;
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vec2 a = points[i], b = points[j];
        // Each edge crossed to the right of the point flips the answer, so an odd count means
        // inside. The first test skips level edges, which would divide by zero.
        if ((a.y > l.y) != (b.y > l.y) && l.x < (b.x - a.x) * (l.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

}  // namespace plat
